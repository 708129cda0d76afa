// The controller's gold, score, combos and floating texts: it keeps the guarded
// numbers, the labels and the saved values; the rules of what changes and how a
// text looks are in Economy.h.
#include <algorithm>
#include <charconv>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Widget.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/RunLinks.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {

float Now(const GameManager& gm) { return static_cast<float>(gm.GetEngine().GetTime().GameTime()); }

// White is handled after the switch, so a value without a case of its own also comes out white.
Color MessageColorOf(MessageColor c) {
  switch (c) {
    case MessageColor::Orange:
      return GameManager::orangeColor;
    case MessageColor::Red:
      return GameManager::redColor;
    case MessageColor::Green:
      return GameManager::greenColor;
    case MessageColor::White:
      break;
  }
  return GameManager::whiteColor;
}

// Korean alone has its own font; English and Pickup share the Latin one.
std::string_view FontName(MessageFont f) {
  switch (f) {
    case MessageFont::Korean:
      return "cjk-kr-bold";
    case MessageFont::English:
    case MessageFont::Pickup:
      break;
  }
  return "latin-bold";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Gold

void GameManager::AddGold(std::int64_t amount) {
  // The rule takes the held gold, the acquired total and the two flags, and returns the new
  // numbers with the label's text. The amount may be negative: SpendMoney pays through here.
  const AddGoldResult r =
      pellmoor::AddGold(run.coinAmount.Get(), run.resultData.goldAmount, amount, run.isMillion, run.isRich);
  run.coinAmount = r.held;
  if (r.goldAmount != run.resultData.goldAmount) run.resultData.goldAmount = r.goldAmount;
  // The achievement reports belong to the achievements work; the flags keep
  // them to once per scene.
  if (r.reportMillion) log::Info("a million gold acquired in this game");
  if (r.reportRich) log::Info("a billion gold acquired in this game");
  if (coinLabel) coinLabel->SetText(r.label);
  // In the shop each change of gold is saved at once; in other states the caller has to call
  // SaveGold.
  if (gameState == GameState::SHOP) SaveGold();
}

// Raises the acquired total without touching the gold in hand: the rule is given 0 as held gold,
// and its held result, label and reports are ignored. The flags are still stored back.
void GameManager::AddAcquiredGold(std::int64_t gold) {
  bool million = run.isMillion, rich = run.isRich;
  const AddGoldResult r = pellmoor::AddGold(0, run.resultData.goldAmount, gold, million, rich);
  run.resultData.goldAmount = r.goldAmount;
  run.isMillion = million;
  run.isRich = rich;
}

// Replaces the gold in hand outright. The acquired total and its flags don't move, and nothing is
// saved.
void GameManager::SetHaveGold(std::int64_t amount) {
  run.coinAmount = amount;
  if (coinLabel) coinLabel->SetText(GoldLabelText(amount));
}

// Asks the rule first, shows its refusal text if it gives one, and takes the gold only on success.
// A granted price of 200 becomes AddGold(-200), so the label and the shop's save follow by
// themselves.
bool GameManager::SpendMoney(std::int64_t price) {
  const SpendResult r = pellmoor::SpendMoney(run.coinAmount.Get(), price);
  if (!r.messageKey.empty())
    PickupMessage(TextTable::Instance().Get(r.messageKey), {}, kRefusalMessageType, kRefusalMessageSeconds);
  if (r.ok) AddGold(-price);
  return r.ok;
}

// Just the question: it neither spends nor shows a message.
bool GameManager::CheckMoney(std::int64_t money) const {
  return pellmoor::CheckMoney(run.coinAmount.Get(), money);
}

void GameManager::ShowNoGoldMessage() {
  PickupMessage(TextTable::Instance().Get(kNoGoldKey), {}, kRefusalMessageType, kRefusalMessageSeconds);
}

// Without a hero the gems count as 0. A granted price of 0 returns true and leaves the hero alone.
bool GameManager::SpendGem(int amount) {
  RunHero* hero = runlinks::Hero();
  const SpendResult r = pellmoor::SpendGem(hero ? hero->GetGem() : 0, amount);
  if (!r.messageKey.empty())
    PickupMessage(TextTable::Instance().Get(r.messageKey), {}, kRefusalMessageType, kRefusalMessageSeconds);
  if (r.ok && hero && amount != 0) hero->AddGem(-amount);
  return r.ok;
}

// Unlike SpendGem, this shows no message on refusal; a caller that wants one must show it.
bool GameManager::SpendKey(int amount) {
  RunHero* hero = runlinks::Hero();
  const SpendResult r = pellmoor::SpendKey(hero ? hero->GetKey() : 0, amount);
  if (r.ok && hero && amount != 0) hero->AddKey(-amount);
  return r.ok;
}

void GameManager::SaveGold() {
  SecurePrefs::SetLong(keys::SlotKey(saveTempString, keys::slot::kGold), run.coinAmount.Get());
}

// The acquired total has its own key in the save slot, apart from the gold in hand, so SaveGold
// doesn't cover it.
void GameManager::SaveAcquiredGold() {
  SecurePrefs::SetLong(keys::SlotKey(saveTempString, keys::slot::kGoldAmount), run.resultData.goldAmount);
}

// ---------------------------------------------------------------------------------------------------
// Score

void GameManager::AddScore(int amount, Vec3 position) {
  const AddScoreResult r = pellmoor::AddScore(run.curScore.Get(), run.highScore.Get(), amount);
  run.curScore = r.curScore;
  if (r.saveHighscore) {
    // Stored before the save, because SaveHighscore writes what run.highScore holds.
    run.highScore = r.highScore;
    SaveHighscore();
  }
  if (labelScore) labelScore->SetText(r.label);
  // The floating text shows the points just added, while the label shows the text the rule
  // returned.
  PickupMessage(std::to_string(amount), position, kScoreMessageType, kScoreMessageSeconds);
}

// The key joins the save slot and posStage, so posStage must still be the stage the score was made
// on.
void GameManager::SaveHighscore() {
  SecurePrefs::SetInt(keys::StageHighscoreKey(saveTempString, posStage), run.highScore.Get());
}

// The present value is passed as the default, so a stage with no saved score leaves it unchanged.
void GameManager::LoadHighscore() {
  run.highScore = SecurePrefs::GetInt(keys::StageHighscoreKey(saveTempString, posStage), run.highScore.Get());
}

void GameManager::UpdateScore() {
  if (labelScore) labelScore->SetText(std::to_string(run.curScore.Get()));
}

// ---------------------------------------------------------------------------------------------------
// Combos

int GameManager::GetDecoDropRate() {
  // Despite its name this is no plain getter: a call is one step of the combo, so call it once per
  // event. Drops, kills and hits each have their own window, last time and count.
  return ComboStep(Now(*this), kDecoDropWindow, run.timeDrop, run.countDecoDrop);
}

int GameManager::GetMonsterKillCount() {
  return ComboStep(Now(*this), kKillWindow, run.timeKill, run.killCount);
}

int GameManager::GetMonsterHitCount() { return ComboStep(Now(*this), kHitWindow, run.timeHit, run.hitCount); }

void GameManager::DisplayHitCombo(SceneObject* objTrans) {
  if (!objTrans) return;
  // Counts this hit, and so must run once per hit. The label goes 300 to the right of the target,
  // and run.tempPos keeps that place for the score text shown when the combo ends.
  const int h = GetMonsterHitCount();
  run.tempHitCount = h;
  const Vec3 p = objTrans->LocalPosition();
  run.tempPos = {p.x + 300, p.y, p.z};
  if (hitLabel) {
    hitLabel->SetText(HitComboText(h));
    SceneObject& label = hitLabel->Object();
    // The label keeps its own depth; only x and y follow the target.
    label.SetLocalPosition({run.tempPos.x, run.tempPos.y, label.LocalPosition().z});
    // A label already on show is switched off and on, so that each hit activates it afresh.
    if (hitLabelShown_) label.SetActive(false);
    label.SetActive(true);
  }
  // The pending end is cancelled before a new one is set, so the combo ends kHitComboShowSeconds
  // after its last hit and is paid once, not once per hit. The name must match the method below.
  if (hitLabelShown_) CancelCall("DisappearHitCount");
  hitLabelShown_ = true;
  CallLater("DisappearHitCount", kHitComboShowSeconds);
}

void GameManager::DisappearHitCount() {
  // Runs when the hits stop and turns their count into score. The text stands 500 left of the
  // stored place: a target at x 100 stored 400, so the score appears at -100, which is 200 left of
  // the target.
  const int h = run.hitCount;
  AddScore(HitComboScore(h), {run.tempPos.x - 500, run.tempPos.y, run.tempPos.z});
  // Zeroed after the payment, so the next combo starts from nothing and these hits aren't paid
  // again.
  run.hitCount = 0;
  hitLabelShown_ = false;
  if (hitLabel) hitLabel->Object().SetActive(false);
}

// ---------------------------------------------------------------------------------------------------
// Floating texts

void GameManager::PickupDamage(int dmg, SceneObject* target, bool bCritical, bool bReturn) {
  // A damage number is decoration: with no target, no pool or no free object it is skipped and the
  // damage itself is unaffected.
  if (!target || !Pool(PoolId::Damage).IsCreated()) return;
  SceneObject* number = Pool(PoolId::Damage).pop();
  if (!number) return;
  NoteTaken(PoolId::Damage, number);
  const DamageNumber look =
      pellmoor::PickupDamage(dmg, target->Name() == "Character", bCritical, bReturn, GetEngine().GetRandom());
  if (Label* label = number->GetInChildren<Label>(true)) {
    label->SetText(look.text);
    label->SetColor(look.color == DamageColor::Critical ? cirticalColor
                    : look.color == DamageColor::Return ? returnColor
                                                        : whiteColor);
  }
  const Vec3 at = target->LocalPosition();
  number->SetLocalPosition({at.x, at.y, kDamageNumberDepth});
  // Scale and speed are reset because a pooled number may still carry those of its last use.
  number->SetLocalScale(Size1);
  RigidBody* body = number->Get<RigidBody>();
  if (body) body->velocity = {0, 0};
  number->SetActive(true);
  if (body) body->AddForce({look.force.x, look.force.y});
  ReleaseAfter(Pool(PoolId::Damage), number, kDamageNumberSeconds);
}

// Takes a message object from the pool, dresses it in the style chosen for its type, position and
// language, and returns it after the given seconds. With no object to be had, the text is dropped
// without notice.
void GameManager::PickupMessage(std::string_view text, Vec3 position, int type, float seconds) {
  if (!Pool(PoolId::Message).IsCreated()) return;
  SceneObject* message = Pool(PoolId::Message).pop();
  if (!message) return;
  NoteTaken(PoolId::Message, message);
  // Callers pass either a text or a text key; a key shows its text in the
  // player's language.
  TextTable& table = TextTable::Instance();
  const std::string shown = table.Has(text) ? table.Get(text) : std::string(text);
  const bool korean = table.Language() == "Korean";
  const MessageStyle look = PickupMessageStyle(position, shown, type, korean);
  message->SetLocalPosition(look.position);
  RigidBody* body = message->Get<RigidBody>();
  if (body) body->velocity = {0, 0};
  message->SetActive(true);
  SceneObject* labelObj = message->FindChild("Label");
  // The label may sit on a child named Label or on the message object itself.
  Label* label = labelObj ? labelObj->Get<Label>() : message->Get<Label>();
  if (label) {
    label->SetText(shown);
    label->SetFontSize(static_cast<float>(look.fontSize));
    // Font, colour and depth are optional in the style; one that isn't set stays as the label has
    // it.
    if (look.font) label->SetFont(FontName(*look.font));
    if (look.color) label->SetColor(MessageColorOf(*look.color));
    if (look.labelDepth) label->depth = static_cast<float>(*look.labelDepth);
  }
  if (look.background)
    if (SceneObject* background = message->FindChild("background")) background->SetActive(*look.background);
  if (body && look.upwardForce > 0) body->AddForce({0, look.upwardForce});
  ReleaseAfter(Pool(PoolId::Message), message, seconds);
}

// Mind the order of arguments: here the time comes before the type, in PickupMessage the type
// comes first.
void GameManager::DisplayError(std::string_view data, float time, int type) {
  PickupMessage(data, {}, type, time);
}

// ---------------------------------------------------------------------------------------------------
// Grade

std::string GameManager::GetGrade() const { return TextTable::Instance().Get(GradeKey(run.GradeCount)); }

void GameManager::LoadGradeCount() {
  // The key is used without a save slot, unlike gold and scores, so the slots share one grade
  // count. With nothing saved, the present count stays.
  run.GradeCount = SecurePrefs::GetInt(keys::kGradeCount, run.GradeCount);
}

}  // namespace pellmoor
