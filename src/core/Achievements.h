// The twenty-five achievements and the thresholds that unlock them. Each achievement has a position in the
// slot's 25-character record ("achievements") and an identifier on the game-services platform (the build's
// prefix followed by the achievement's name, so the name also keys its texts: name and name + "_Desc").
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pellmoor {

enum class Achievement : std::uint8_t {
  ACH_Monster_Hunter,
  ACH_Monster_Slayer,
  ACH_Monster_Destroyer,
  ACH_Dragon_Hunter,
  ACH_Dragon_Slayer,
  ACH_Dragon_Destroyer,
  ACH_Artifact_Collector,
  ACH_Artifact_Expert,
  ACH_Artifact_Master,
  ACH_Enchant_Beginner,
  ACH_Enchant_Expert,
  ACH_Enchant_Master,
  ACH_Newbie,
  ACH_Well_Done,
  ACH_Real_Ending,
  ACH_Air_Combo_Beginner,
  ACH_Air_Combo_Expert,
  ACH_Air_Combo_Master,
  ACH_Fairy_Beginner,
  ACH_Fairy_Expert,
  ACH_Fairy_Master,
  ACH_Candle_In_The_Wind,
  ACH_Death,
  ACH_The_Rich,
  ACH_Millionaire,
};
inline constexpr int kAchievementCount = 25;

struct AchievementInfo {
  Achievement value;
  std::string_view name;  // also the text key of its name
  int position;           // in the slot's record and in achievementsKey
};

// In enum order.
inline constexpr std::array<AchievementInfo, kAchievementCount> kAchievementTable = {{
    {Achievement::ACH_Monster_Hunter, "ACH_Monster_Hunter", 5},
    {Achievement::ACH_Monster_Slayer, "ACH_Monster_Slayer", 23},
    {Achievement::ACH_Monster_Destroyer, "ACH_Monster_Destroyer", 8},
    {Achievement::ACH_Dragon_Hunter, "ACH_Dragon_Hunter", 4},
    {Achievement::ACH_Dragon_Slayer, "ACH_Dragon_Slayer", 22},
    {Achievement::ACH_Dragon_Destroyer, "ACH_Dragon_Destroyer", 7},
    {Achievement::ACH_Artifact_Collector, "ACH_Artifact_Collector", 1},
    {Achievement::ACH_Artifact_Expert, "ACH_Artifact_Expert", 17},
    {Achievement::ACH_Artifact_Master, "ACH_Artifact_Master", 11},
    {Achievement::ACH_Enchant_Beginner, "ACH_Enchant_Beginner", 13},
    {Achievement::ACH_Enchant_Expert, "ACH_Enchant_Expert", 16},
    {Achievement::ACH_Enchant_Master, "ACH_Enchant_Master", 2},
    {Achievement::ACH_Newbie, "ACH_Newbie", 15},
    {Achievement::ACH_Well_Done, "ACH_Well_Done", 18},
    {Achievement::ACH_Real_Ending, "ACH_Real_Ending", 12},
    {Achievement::ACH_Air_Combo_Beginner, "ACH_Air_Combo_Beginner", 9},
    {Achievement::ACH_Air_Combo_Expert, "ACH_Air_Combo_Expert", 19},
    {Achievement::ACH_Air_Combo_Master, "ACH_Air_Combo_Master", 0},
    {Achievement::ACH_Fairy_Beginner, "ACH_Fairy_Beginner", 3},
    {Achievement::ACH_Fairy_Expert, "ACH_Fairy_Expert", 10},
    {Achievement::ACH_Fairy_Master, "ACH_Fairy_Master", 21},
    {Achievement::ACH_Candle_In_The_Wind, "ACH_Candle_In_The_Wind", 24},
    {Achievement::ACH_Death, "ACH_Death", 6},
    {Achievement::ACH_The_Rich, "ACH_The_Rich", 14},
    {Achievement::ACH_Millionaire, "ACH_Millionaire", 20},
}};

const AchievementInfo& InfoOf(Achievement a);
// The achievement at a record position (0..24); null for another position.
const AchievementInfo* AtPosition(int position);
// The platform identifier of the achievement at a position (the build's prefix + its name).
std::string AchievementKey(int position);
// The achievement whose platform identifier this is; null for a foreign one.
const AchievementInfo* FindByKey(std::string_view key);

// The threshold tables: positions and the counts that unlock them, and how a count is compared.
enum class Compare : std::uint8_t { Equal, AtLeast };
struct ThresholdTable {
  std::span<const int> positions;
  std::span<const int> required;
  Compare compare;
};

namespace Achievements {
inline constexpr int ForDragon[] = {4, 22, 7};
inline constexpr int DragonRequired[] = {1, 5, 10};
inline constexpr int ForArtifact[] = {1, 17};
inline constexpr int ArtifactRequired[] = {10, 20};
inline constexpr int ForOption[] = {13, 16, 2};
inline constexpr int OptionRequired[] = {10, 50, 100};
inline constexpr int ForAir[] = {9, 19, 0};
inline constexpr int AirRequired[] = {5, 20, 30};
inline constexpr int ForKill[] = {5, 23, 8};
inline constexpr int KillRequired[] = {100, 500, 1000};
inline constexpr int ForAngel[] = {3, 10, 21};
inline constexpr int AngelRequired[] = {5, 7, 10};
inline constexpr int ForCandle[] = {24};
inline constexpr int CandleRequired[] = {3};
inline constexpr int ArtifactMaster = 11;
inline constexpr int ItsBeginning = 15;
inline constexpr int Newbie = 15;
inline constexpr int Princess = 12;
inline constexpr int Welldone = 18;
inline constexpr int NotAfraid = 6;
inline constexpr int Rich = 14;
inline constexpr int Million = 20;
// All twenty artifacts at level 10.
inline constexpr int ArtifactMasterLevels = 200;

inline constexpr ThresholdTable Dragon{ForDragon, DragonRequired, Compare::Equal};
inline constexpr ThresholdTable Artifact{ForArtifact, ArtifactRequired, Compare::AtLeast};
inline constexpr ThresholdTable Option{ForOption, OptionRequired, Compare::Equal};
inline constexpr ThresholdTable Air{ForAir, AirRequired, Compare::Equal};
inline constexpr ThresholdTable Angel{ForAngel, AngelRequired, Compare::Equal};
inline constexpr ThresholdTable Candle{ForCandle, CandleRequired, Compare::Equal};
}  // namespace Achievements

}  // namespace pellmoor
