// The rules of the run's economy: gold held and acquired, spending gold, gems and keys, the score and the
// stage's high score, the three combo counters, damage numbers, floating messages and the grade.
//
// Everything here is plain values in, plain values out. GameManager keeps the guarded numbers, the labels,
// the pools and the saved state; it asks these functions what to change and what to show, then does it.
// Texts that depend on the language come back as text keys for the controller to look up.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace pellmoor {

class Random;

// Base scores.
struct SCORE {
  static constexpr int Deco = 10;
  static constexpr int Monster = 500;  // a kill, before the monster's own factors
};

// --- Gold -------------------------------------------------------------------------------------------

// Digits grouped by thousands with commas: 1234567 -> "1,234,567", -1234 -> "-1,234", 0 -> "0".
std::string GroupThousands(std::int64_t value);
// The gold label: "1,234,567 G", "0 G" for nothing held, "-800 G" for a debt.
std::string GoldLabelText(std::int64_t gold);

inline constexpr std::int64_t kMillionGold = 1'000'000;
inline constexpr std::int64_t kRichGold = 1'000'000'000;

struct AddGoldResult {
  std::int64_t held = 0;        // the new gold held
  std::int64_t goldAmount = 0;  // the new gold acquired in the slot's game
  std::string label;            // what the gold label shows
  bool reportMillion = false;   // report the million-gold achievement now
  bool reportRich = false;      // report the billion-gold achievement now
};

// AddGold: `amount` may be negative (spending); only a positive amount counts as acquired gold. `isMillion`
// and `isRich` are the scene's "already reported" flags: they are set when the result asks for a report,
// so each achievement is reported once per scene. Sums saturate instead of wrapping. The caller also
// writes the gold at once in the shop.
AddGoldResult AddGold(std::int64_t held, std::int64_t goldAmount, std::int64_t amount, bool& isMillion,
                      bool& isRich);

// --- Spending ----------------------------------------------------------------------------------------

inline constexpr std::string_view kNoGoldKey = "NoGold";
inline constexpr std::string_view kNoPotionOnClearedStageKey = "Play_NoPotionOnClearedStage";
inline constexpr std::string_view kNoGemKey = "NoGem";
// Refusal messages: information type, one second, at the origin.
inline constexpr int kRefusalMessageType = 0;
inline constexpr float kRefusalMessageSeconds = 1;

struct SpendResult {
  bool ok = false;
  std::int64_t remaining = 0;   // what is held afterwards (unchanged when refused)
  std::string_view messageKey;  // text key of the refusal message; empty for none
};

// SpendMoney: a price of 0 is refused without a message (nothing to buy); a price above the gold held is
// refused with "NoGold". A negative price is refused without a message: it would turn a purchase into
// free gold counted as acquired.
SpendResult SpendMoney(std::int64_t held, std::int64_t money);
// The same answer as SpendMoney, without spending and without a message.
bool CheckMoney(std::int64_t held, std::int64_t money);
// SpendGem: 0 gems is allowed (true); more than held is refused with "NoGem"; negative is refused silently.
SpendResult SpendGem(int gems, int amount);
// SpendKey: more than held, or negative, is refused without a message.
SpendResult SpendKey(int keys, int amount);

// --- Score -------------------------------------------------------------------------------------------

struct AddScoreResult {
  int curScore = 0;
  int highScore = 0;
  bool saveHighscore = false;  // the high score rose: write it under the stage's "highscore" key
  std::string label;           // what labelScore shows
};
// AddScore: the floating score text of `score` is the caller's (ScoreMessageStyle, type 3 for 1 s). The
// score saturates at the int range instead of wrapping, so a long combo cannot turn it negative.
AddScoreResult AddScore(int curScore, int highScore, int score);
inline constexpr int kScoreMessageType = 3;
inline constexpr float kScoreMessageSeconds = 1;

// Size and upward push of a floating score text: above 9999 size 50 and force 30, from 1000 size 40 and
// force 20, otherwise size 30 and force 10.
struct ScoreTextStyle {
  int fontSize = 30;
  float force = 10;
};
ScoreTextStyle ScoreTextSize(std::int64_t value);

// --- Combos ------------------------------------------------------------------------------------------

inline constexpr float kDecoDropWindow = 0.5f;
inline constexpr float kKillWindow = 1;
inline constexpr float kHitWindow = 1;
// How long the hit combo stays up after the last hit.
inline constexpr float kHitComboShowSeconds = 1;
// Before the first event: any first event starts a count at 1, even in the scene's first second.
inline constexpr float kNoEventYet = -1e30f;

// One event inside the window of the previous one raises the count, otherwise it restarts at 1. `time` is
// updated on every event.
int ComboStep(float now, float window, float& time, int& count);

struct HitComboShow {
  int count = 0;     // tempHitCount
  std::string text;  // "5HIT"
  Vec3 position;     // tempPos: the monster's local position, 300 to the right
};
struct HitComboEnd {
  int score = 0;  // the score to add (0 when no hit was counted)
  Vec3 position;  // where: 200 to the left of the monster
};

// The controller's three combo counters, with their game-time stamps. Times are game time in seconds.
struct ComboCounters {
  float timeDrop = kNoEventYet, timeKill = kNoEventYet, timeHit = kNoEventYet;
  int countDecoDrop = 1, killCount = 1, hitCount = 1;
  int tempHitCount = 0;
  Vec3 tempPos;

  // A decoration broke: the decoration combo count.
  int GetDecoDropRate(float now) { return ComboStep(now, kDecoDropWindow, timeDrop, countDecoDrop); }
  // A monster died: the kill chain.
  int GetMonsterKillCount(float now) { return ComboStep(now, kKillWindow, timeKill, killCount); }
  // A monster was hit: the hit combo.
  int GetMonsterHitCount(float now) { return ComboStep(now, kHitWindow, timeHit, hitCount); }
  // A monster at `monsterLocal` was hit: counts the hit and says what the hit label shows and where. The
  // caller hides the label if shown, cancels the pending DisappearHitCount, shows the label, schedules
  // DisappearHitCount kHitComboShowSeconds later and reports the count as air-achievement progress.
  HitComboShow DisplayHitCombo(float now, Vec3 monsterLocal);
  // The hit combo ended: its score and where to show it; the hit count goes back to 0. The caller adds the
  // score (AddScore) and hides the label.
  HitComboEnd DisappearHitCount();
};

// The score of a hit combo of h hits: h × 100 below 10, else (h / 10) × h × 1000 (10 -> 10000, 25 -> 50000).
// Saturates at the int range.
int HitComboScore(int hits);
// "5HIT", "5KILL".
std::string HitComboText(int hits);
std::string KillComboText(int kills);

// --- Damage numbers ----------------------------------------------------------------------------------

enum class DamageColor { Critical, Return, White };  // cirticalColor, returnColor, whiteColor

struct DamageNumber {
  std::string text;  // "CRITICAL\n120" or "120"
  DamageColor color = DamageColor::White;
  Vec3 force;  // the push it flies off with
};
inline constexpr float kDamageNumberSeconds = 0.6f;  // back to its pool after this (real time)
inline constexpr float kDamageNumberDepth = -10;

// The target named "Character" is the hero: its numbers fly left, x in [-30, -10); a monster's fly right,
// x in [20, 40). y is in [80, 150) for both. A critical hit wins over a reflected one.
DamageNumber PickupDamage(int dmg, bool targetIsHero, bool bCritical, bool bReturn, Random& rng);

// --- Floating messages -------------------------------------------------------------------------------

enum class MessageColor { White, Orange, Red, Green };
// Pickup is pickupFont, Korean krFont, English enFont.
enum class MessageFont { Pickup, Korean, English };

enum MessageType : int {
  kMessageInformation = 0,
  kMessageDecoCombo = 1,
  kMessageWarning = 2,
  kMessageScore = 3,
  kMessageNotice = 4
};

// How a floating message looks. Unset fields are left as the pooled object has them (unknown types).
struct MessageStyle {
  Vec3 position;  // (pos x, pos y, -3); y 75 for a notice
  int fontSize = 30;
  std::optional<MessageFont> font;
  std::optional<MessageColor> color;
  std::optional<bool> background;  // the child "background"
  std::optional<int> labelDepth;   // 4 for a score
  float upwardForce = 0;           // only a score text is pushed up
  int panelDepth = 7;
};
inline constexpr float kMessageZ = -3;
inline constexpr float kNoticeY = 75;

// PickupMessage's look for `type`; `korean` is whether the UI language is Korean; for a score the size
// follows the value written in `data` (a text that is not a number keeps the smallest size).
MessageStyle PickupMessageStyle(Vec3 pos, std::string_view data, int type, bool korean);

// --- Grade -------------------------------------------------------------------------------------------

// "Grade1" below 10, "Grade2" below 20, "Grade3" below 30, "Grade4" below 45, "Grade5" below 60,
// "Grade6" below 80, "Grade7" below 103, otherwise "Grade8".
std::string_view GradeKey(int gradeCount);
// Whether a change of the grade counter changes the grade shown. Nothing raises the counter during a run
// (AddGradeCount has no effect), so the grade only changes when the counter is loaded.
bool GradeChanges(int before, int after);

}  // namespace pellmoor
