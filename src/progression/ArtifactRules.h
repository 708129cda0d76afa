// The artifacts' pure rules: what each of the twenty sets when worn at a level, the repair of stored
// ownership, levels and worn slots, the award draw, the level-up outcome, the HUD strip and the tooltip's
// values. The keeper (ArtifactKeeper.h) applies them to the saved slot and the scene.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CombatTypes.h"

namespace pellmoor {

inline constexpr int kArtifactTotal = 20;
inline constexpr int kArtifactMaxLevel = 10;
inline constexpr int kArtifactWornSlots = 3;

// The level of each artifact, 0 (never won) to 10, in artifact-number order.
struct ArtifactLevel {
  std::int32_t SkullRingLevel = 0, HeartStoneLevel = 0, RingStrengthLevel = 0, MagicBookLevel = 0,
               NecklaceDefenceLevel = 0, MushroomLifeLevel = 0, EyeTreaureLevel = 0, SkullAccessoryLevel = 0,
               ManaMarbleLevel = 0, MushroomManaLevel = 0, NecklaceManaLevel = 0, NecklaceTreasureLevel = 0,
               JewelProtectectionLevel = 0, SpellBookRecluseLevel = 0, SpellBookDestroyerLevel = 0,
               RingHealthLevel = 0, RingManaLevel = 0, FeatherGriffonLevel = 0, CandlestickLuckLevel = 0,
               LampMagicLevel = 0;

  // The level of artifact `num` (1..20); 0 for another number.
  int Of(int num) const;
  // Sets artifact `num`'s level; another number is ignored.
  void Set(int num, int level);
  int Sum() const;
};

// The name of artifact `num` (1..20), as its level key without "Level"; empty for another number.
std::string_view ArtifactName(int num);

// What artifact `num` worn at `level` adds to `ability`: each artifact sets only its own fields. Number 0
// or one outside 1..20 changes nothing.
void ApplyArtfact(ArtifactAbility& ability, int num, int level);
// The abilities of the three worn slots, from nothing.
ArtifactAbility AbilityOfWorn(const std::array<int, kArtifactWornSlots>& worn, const ArtifactLevel& levels);

// Stored values that do not make sense are mended; each mended value adds one line to `warnings`.
// Ownership: twenty characters of '0'/'1'. A text of another length keeps its first twenty valid
// characters and fills with '0'; any other character reads as '0'.
std::string RepairOwnership(std::string_view stored, std::vector<std::string>* warnings);
// A level below 0 reads as 0, above 10 as 10.
int RepairLevel(int num, int stored, std::vector<std::string>* warnings);
// A slot outside 0..20, naming an artifact not owned, or repeating an earlier slot's artifact is emptied.
std::array<int, kArtifactWornSlots> RepairWorn(const std::array<int, kArtifactWornSlots>& stored,
                                               std::string_view ownership,
                                               std::vector<std::string>* warnings);

bool IsOwned(std::string_view ownership, int num);
// Owned artifacts among numbers 1..cnt.
int OwnedCount(std::string_view ownership, int cnt = kArtifactTotal);
// The lowest artifact number whose level is not 10; 0 when all are.
int NotMaxNumber(const ArtifactLevel& levels);

// The artifact a win awards. `draw` is the uniform 1..20; `type` 0 a stage clear (draws of 12 or less
// give the stage's own artifact, `posStage` + 1), 2 a rebirth. One at level 10 gives way to the lowest not
// at 10; 0 means every artifact is at 10 and nothing is won.
int ArtifactForWin(int type, int draw, int posStage, const ArtifactLevel& levels);

// What a level up does to artifact `num`.
struct ArtifactLevelUp {
  int level = 0;      // the new level
  bool save = false;  // the new level is written
  enum class Message { None, Upgrade, MaxLevel } message = Message::None;
  float delay = 0;  // seconds until the message shows
};
ArtifactLevelUp LevelUp(int num, int level);

// The HUD strip: the worn artifacts in slot order from the left, empty slots skipped, each once.
std::array<int, kArtifactWornSlots> HudStrip(const std::array<int, kArtifactWornSlots>& worn);

// The "[%1]" and "[%2]" values of artifact `num`'s description at `level` (the second 0 when it has
// one field). SpellBookDestroyer's description reads its own pair, one level behind what it applies.
std::array<int, 2> TooltipValues(int num, int level);
// `text` with "[%1]" and "[%2]" replaced.
std::string FormatTooltip(std::string_view text, int num, int level);

}  // namespace pellmoor
