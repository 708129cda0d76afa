/*
 * Computes gold, gems, keys, score, combos and the look of floating texts. Most functions take the
 * current values and return the new ones with any message key, label or report flag, leaving the
 * caller to store and show them. AddGold and ComboStep also update state through their reference
 * parameters, and ComboCounters keeps the hit count and position between showing a combo and
 * ending it. Sums of gold and score stop at the limits of their type instead of wrapping.
 */
#include "play/Economy.h"

#include <charconv>
#include <limits>

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) {
    // An addition can only overflow when both numbers have the same sign, so the sign of b tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return out;
}

}  // namespace

std::string GroupThousands(std::int64_t value) {
  // Work on the magnitude as unsigned so the most negative value has one too.
  const bool negative = value < 0;
  // Subtracting from 0 in unsigned arithmetic gives the magnitude even for the lowest value, whose
  // negation does not fit a signed 64-bit integer.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come form whole groups of three: in 1234567
    // that is before the 2 and the 5, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string GoldLabelText(std::int64_t gold) { return GroupThousands(gold) + " G"; }

AddGoldResult AddGold(std::int64_t held, std::int64_t goldAmount, std::int64_t amount, bool& isMillion,
                      bool& isRich) {
  AddGoldResult r;
  r.held = SaturatingAdd(held, amount);
  r.goldAmount = goldAmount;
  // Only gains raise goldAmount, while held follows every change, so a negative amount lowers held
  // and leaves goldAmount as it was.
  if (amount > 0) {
    r.goldAmount = SaturatingAdd(goldAmount, amount);
    // The flags belong to the caller and make each report happen once. One large gain can set both
    // in the same call.
    if (!isRich && r.goldAmount >= kRichGold) {
      isRich = true;
      r.reportRich = true;
    }
    if (!isMillion && r.goldAmount >= kMillionGold) {
      isMillion = true;
      r.reportMillion = true;
    }
  }
  r.label = GoldLabelText(r.held);
  return r;
}

SpendResult SpendMoney(std::int64_t held, std::int64_t money) {
  // A price of zero or less is refused without a message; a price equal to the held gold is
  // accepted and leaves 0.
  if (money <= 0) return {false, held, {}};
  if (money > held) return {false, held, kNoGoldKey};
  return {true, held - money, {}};
}

bool CheckMoney(std::int64_t held, std::int64_t money) { return SpendMoney(held, money).ok; }

SpendResult SpendGem(int gems, int amount) {
  if (amount < 0) return {false, gems, {}};
  // Widened to 64 bits so the subtraction cannot overflow. Unlike SpendMoney, an amount of 0
  // succeeds here.
  if (static_cast<std::int64_t>(gems) - amount < 0) return {false, gems, kNoGemKey};
  return {true, gems - amount, {}};
}

SpendResult SpendKey(int keys, int amount) {
  // Too few keys fails without a message key, unlike gold and gems.
  if (amount < 0 || static_cast<std::int64_t>(keys) - amount < 0) return {false, keys, {}};
  return {true, keys - amount, {}};
}

AddScoreResult AddScore(int curScore, int highScore, int score) {
  AddScoreResult r;
  r.curScore = ClampToInt(static_cast<std::int64_t>(curScore) + score);
  r.highScore = highScore;
  // Equalling the high score is not a new record and asks for no save.
  if (r.curScore > highScore) {
    r.highScore = r.curScore;
    r.saveHighscore = true;
  }
  r.label = std::to_string(r.curScore);
  return r;
}

ScoreTextStyle ScoreTextSize(std::int64_t value) {
  if (value > 9999) return {50, 30};
  if (value >= 1000) return {40, 20};
  return {30, 10};
}

int ComboStep(float now, float window, float& time, int& count) {
  // The window runs from the previous hit, not the first. With a window of 2, hits at 10, 11.5 and
  // 13 count 1, 2, 3, and one at 15 starts again at 1 because the gap must be shorter than the
  // window.
  if (now - time < window) {
    if (count < std::numeric_limits<int>::max()) ++count;
  } else {
    count = 1;
  }
  time = now;
  return count;
}

HitComboShow ComboCounters::DisplayHitCombo(float now, Vec3 monsterLocal) {
  const int h = GetMonsterHitCount(now);
  tempHitCount = h;
  // Kept for DisappearHitCount, which places the score 500 to the left of it. For a monster at x
  // 100 the combo shows at 400 and its score at -100.
  tempPos = {monsterLocal.x + 300, monsterLocal.y, monsterLocal.z};
  return {h, HitComboText(h), tempPos};
}

HitComboEnd ComboCounters::DisappearHitCount() {
  // The score is taken before the count is cleared on the next line; the other order would always
  // give 0.
  HitComboEnd end{HitComboScore(hitCount), {tempPos.x - 500, tempPos.y, tempPos.z}};
  hitCount = 0;
  return end;
}

int HitComboScore(int hits) {
  if (hits <= 0) return 0;
  const std::int64_t h = hits;
  // The integer division makes the multiplier rise every ten hits: 9 hits give 900, 10 give 1 * 10
  // * 1000 = 10,000 and 25 give 2 * 25 * 1000 = 50,000.
  return ClampToInt(h < 10 ? h * 100 : (h / 10) * h * 1000);
}

std::string HitComboText(int hits) { return std::to_string(hits) + "HIT"; }
std::string KillComboText(int kills) { return std::to_string(kills) + "KILL"; }

DamageNumber PickupDamage(int dmg, bool targetIsHero, bool bCritical, bool bReturn, Random& rng) {
  DamageNumber d;
  // A critical hit takes its own colour even when bReturn is set.
  if (bCritical) {
    d.text = "CRITICAL\n" + std::to_string(dmg);
    d.color = DamageColor::Critical;
  } else {
    d.text = std::to_string(dmg);
    d.color = bReturn ? DamageColor::Return : DamageColor::White;
  }
  // The hero's numbers fly to the left and all others to the right. x is rolled before y, which
  // keeps seeded runs repeatable.
  const int x = targetIsHero ? rng.Range(-30, -10) : rng.Range(20, 40);
  const int y = rng.Range(80, 150);
  d.force = {static_cast<float>(x), static_cast<float>(y), 0};
  return d;
}

MessageStyle PickupMessageStyle(Vec3 pos, std::string_view data, int type, bool korean) {
  MessageStyle s;
  // A notice ignores the given height, and the z of pos is replaced for every type.
  s.position = {pos.x, type == kMessageNotice ? kNoticeY : pos.y, kMessageZ};
  const MessageFont byLanguage = korean ? MessageFont::Korean : MessageFont::Pickup;
  switch (type) {
    case kMessageInformation:
      s.font = byLanguage;
      s.color = MessageColor::White;
      s.background = true;
      break;
    case kMessageDecoCombo:
      s.font = MessageFont::English;
      s.color = MessageColor::Orange;
      s.background = false;
      break;
    case kMessageWarning:
      s.fontSize = 40;
      s.font = MessageFont::English;
      s.color = MessageColor::Red;
      s.background = false;
      break;
    case kMessageScore: {
      s.labelDepth = 4;
      s.font = MessageFont::English;
      s.color = MessageColor::Green;
      s.background = false;
      std::int64_t value = 0;
      const auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), value);
      // The whole text must be a plain number. "1,000" stops at the comma and counts as 0, which
      // gives the smallest style.
      if (ec != std::errc{} || end != data.data() + data.size()) value = 0;
      const ScoreTextStyle size = ScoreTextSize(value);
      s.fontSize = size.fontSize;
      s.upwardForce = size.force;
      break;
    }
    case kMessageNotice:
      s.font = byLanguage;
      s.color = MessageColor::Green;
      s.background = true;
      break;
    default:
      // An unknown type keeps the style's default values apart from the position.
      break;
  }
  return s;
}

std::string_view GradeKey(int gradeCount) {
  // The limits are checked in rising order and each belongs to the next grade: 9 is Grade1 and 10
  // is Grade2. Negative counts fall into Grade1.
  if (gradeCount < 10) return "Grade1";
  if (gradeCount < 20) return "Grade2";
  if (gradeCount < 30) return "Grade3";
  if (gradeCount < 45) return "Grade4";
  if (gradeCount < 60) return "Grade5";
  if (gradeCount < 80) return "Grade6";
  if (gradeCount < 103) return "Grade7";
  return "Grade8";
}

// Compares grades, not counts: 9 to 10 is a change, 10 to 19 is not, and a drop back to a lower
// grade counts too.
bool GradeChanges(int before, int after) { return GradeKey(before) != GradeKey(after); }

}  // namespace pellmoor
