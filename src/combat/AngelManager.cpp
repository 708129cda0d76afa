/*
 * Flies the angel through one pass at a time and pays out for touches on the way. A call through
 * the run link wakes her object and Appear starts a random path; OnFrame then flaps her pictures
 * and watches for the left limit, where EndPass puts her back at rest and picks the next speed.
 * Presses and the pad both end in Take, which refuses touches that do not count and chooses
 * between the ordinary and the boss reward by iCounter.
 */
#include "combat/AngelManager.h"

#include <array>
#include <cmath>
#include <string>

#include "combat/TwoFrames.h"
#include "core/AchievementsManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/RunDrops.h"
#include "play/RunLinks.h"

namespace pellmoor {

namespace {

constexpr const char* kTouchSound = "sfx_se_touch_angel_01";
constexpr int kPathCount = 4;
constexpr int kGemChance = 20, kKeyChance = 30, kPotionChance = 10;
constexpr int kManaChance = 10, kBossManaChance = 25;
constexpr int kMeteorTexture = 1;

// "angel_pattern_1" to "angel_pattern_4", made once.
const std::array<std::string, kPathCount>& PathNames() {
  static const std::array<std::string, kPathCount> names = [] {
    std::array<std::string, kPathCount> n;
    for (int i = 0; i < kPathCount; ++i)
      n[static_cast<std::size_t>(i)] = "angel_pattern_" + std::to_string(i + 1);
    return n;
  }();
  return names;
}

// The run's link to her: the spawner and the Horned Demon call for her through the controller.
class AngelLink final : public RunAngel {
 public:
  // The angel's object rests inactive between passes, so she is reached through the controller's field.
  void Appear() override {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->objAngel) return;
    gm->objAngel->SetActive(true);
    if (auto* angel = gm->objAngel->Get<AngelManager>()) angel->Appear();
  }
  // Her tip stopped the clock while she waited; closed, it sends her on at the speed it names.
  void StartMoving(float speed) override {
    if (AngelManager* angel = AngelManager::Instance()) angel->ActiveSpeed(speed);
  }
  int Seen() const override { return AngelManager::Counts().seen; }
  int Touched() const override { return AngelManager::Counts().touched; }
};

AngelLink g_angelLink;

}  // namespace

AngelManager* AngelManager::instance_ = nullptr;

std::int64_t KeepTwoLeadingDigits(std::int64_t gold) {
  // Example: 2750 stops at unit 100, because 2750 / 100 = 27 is the first quotient below 100, and
  // 27 * 100 gives 2700. Integer division does the cutting, so the result is rounded down.
  if (gold < 1000) return gold;
  std::int64_t unit = 1;
  while (gold / unit >= 100) unit *= 10;
  return gold / unit * unit;
}

std::int64_t AngelGold(int dropMoney, Random& random) {
  const int lo = static_cast<int>(std::trunc(0.5 * dropMoney)) + 1;
  // A dropMoney of 101 gives lo 51 and hi 151; Range leaves out its upper end, hence hi + 1 in the
  // call.
  const int hi = static_cast<int>(std::trunc(1.5 * dropMoney));
  return KeepTwoLeadingDigits(random.Range(lo, hi + 1));
}

AngelManager::Tally& AngelManager::Counts() {
  // A function static and not a member, so the counts carry on when a new scene brings a new
  // angel.
  static Tally tally;
  return tally;
}

void AngelManager::Describe(TypeBuilder<AngelManager>& b) {
  b.Op("AngelButtonOK", &AngelManager::AngelButtonOK)
      .Op("ActiveTutorial", &AngelManager::ActiveTutorial)
      .Op("Appear", &AngelManager::Appear);
}

void InstallAngelLink() { runlinks::InstallAngel(&g_angelLink); }

void AngelManager::OnCreate() {
  instance_ = this;
  animator_ = Object().Get<Animator>();
  body_ = Object().Get<Drawable>();
  LBButton = Object().FindChild("LBButton");
  RBButton = Object().FindChild("RBButton");
}

void AngelManager::OnDestroy() {
  // Cleared only by its current owner: if another angel has taken over instance_, that one stays
  // reachable.
  if (instance_ == this) instance_ = nullptr;
}

void AngelManager::OnStart() {
  Resources& res = GetEngine().GetResources();
  aniTexture[0] = res.LoadPicture("texture/character/Angel_1");
  aniTexture[1] = res.LoadPicture("texture/character/Angel_2");
  ActiveSpeed(kPathSpeed);
  ShowHint(typeButton);
}

void AngelManager::Appear() {
  if (!animator_) return;
  Object().SetActive(true);
  // Range leaves out 5, so pattern is 1 to 4 and pattern - 1 is a valid index into PathNames.
  const int pattern = GetEngine().GetRandom().Range(1, kPathCount + 1);
  animator_->Play(PathNames()[static_cast<std::size_t>(pattern - 1)]);
  touchesThisAppearance_ = 0;
  ++Counts().seen;
}

void AngelManager::ActiveSpeed(float s) {
  // One speed serves all four paths.
  if (animator_) animator_->SetSpeed(s);
}

bool AngelManager::Flying() const {
  if (!animator_ || !Object().ActiveInScene()) return false;
  for (const std::string& path : PathNames())
    if (animator_->IsPlaying(path)) return true;
  return false;
}

void AngelManager::OnFrame(float step) {
  StepTwoFrames(aniTexture, aniKey, delayTime, aniSpeed, step, body_);
  if (Object().LocalPosition().x <= kPassEndX) EndPass();
}

void AngelManager::EndPass() {
  touchesThisAppearance_ = 0;
  if (AchievementsManager* am = AchievementsManager::Instance()) am->InitTouchAngel();
  const Vec3 p = Object().LocalPosition();
  // Left at the end line, she would meet the test in OnFrame again, which could cut her next pass
  // short.
  Object().SetLocalPosition({kRestPosition.x, kRestPosition.y, p.z});
  if (animator_) animator_->Stop();
  GameManager* gm = GameManager::Instance();
  const bool slow = gm && gm->IsChance(kSlowChance);
  // This speed serves the next pass and also undoes the kHurrySpeed that a boss reward set.
  ActiveSpeed(slow ? kSlowSpeed : kPathSpeed);
  iCounter = 0;
  // Out of sight until she is called again.
  Object().SetActive(false);
}

void AngelManager::OnPress(bool isDown) {
  if (isDown) Take();
}

void AngelManager::AngelButtonOK() {
  Take();
  // Gives 1 or 2, drawn anew even when Take refused the touch.
  const int next = GetEngine().GetRandom().Range(1, 3);
  typeButton = next;
  ShowHint(next);
}

void AngelManager::ShowHint(int type) {
  // The shoulder she asks for is a controller's hint: without one connected there is nothing to show.
  const bool pad = GetEngine().GetInput().PadConnected();
  SetShown(LBButton, pad && type == 1);
  SetShown(RBButton, pad && type == 2);
}

void AngelManager::Take() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const GameState s = gm->GetState();
  if (s == GameState::SHOP || s == GameState::PAUSE || s == GameState::GAMEOVER) return;
  // A stopped clock or an angel off her path refuses the touch before it makes a sound or is
  // counted.
  if (GetEngine().GetTime().TimeScale() == 0 || !Flying()) return;
  PlayEffectSound(kTouchSound, 0.65f);
  // The first two boss-mode touches go to Reward and the third to BossReward, which sets iCounter
  // back to 0, so a sixth touch in the same pass would earn the meteor again. Outside boss mode
  // iCounter does not rise.
  if (gm->isBossMode) ++iCounter;
  if (iCounter < kBossRewardTouch)
    Reward();
  else
    BossReward();
  ++touchesThisAppearance_;
  if (AchievementsManager* am = AchievementsManager::Instance()) am->AddTouchAngel();
  ++Counts().touched;
  gm->DisableAngelStone();
}

void AngelManager::Reward() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->drops || gm->GetState() == GameState::PAUSE) return;
  const Vec3 at = Object().LocalPosition();
  const int level = gm->GetMonsterLevel();
  if (!gm->isBossMode) {
    // Levels count from 1 and rows from 0; a level outside the table drops no coin, but the rolls
    // below still take place.
    if (level >= 1 && static_cast<std::size_t>(level) <= gm->monsterArray.size()) {
      const int d = gm->monsterArray[static_cast<std::size_t>(level - 1)].drop_money;
      gm->drops->DropCoin(AngelGold(d, GetEngine().GetRandom()), at);
    }
    // Integer division: levels 1 to 14 pass 1 and level 30 passes 3.
    if (gm->IsChance(kGemChance)) gm->drops->DropGem(level / 15 + 1, at);
    if (gm->IsChance(kKeyChance)) gm->drops->PickupKey(at);
    if (gm->IsChance(kPotionChance)) gm->drops->PickupPotion(at);
  }
  // In boss mode this is the only roll, at the higher of the two chances.
  if (gm->IsChance(gm->isBossMode ? kBossManaChance : kManaChance)) gm->drops->PickupManaPotion(at);
}

void AngelManager::BossReward() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->drops) gm->drops->PickupSpecailItem(kMeteorTexture, Object().LocalPosition());
  SetShown(LBButton, false);
  SetShown(RBButton, false);
  ActiveSpeed(kHurrySpeed);
  iCounter = 0;
  ++Counts().bossRewards;
}

}  // namespace pellmoor
