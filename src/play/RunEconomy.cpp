/*
 * Applies the outcomes of the pure economy rules to the shared RunState, then to labels, saved
 * values and achievements. Configure sets game_ and run_, which the other methods use without a
 * check, so it has to come first. Gold is paid through AddGold with a negative amount, so the
 * label and the shop's saving follow in one place. DisplayHitCombo schedules DisappearHitCount by
 * name, which turns a finished chain into score. Damage numbers and messages borrow pooled objects
 * and share textLayout_, so both kinds are placed by the same layout.
 */
#include "play/RunEconomy.h"

#include <algorithm>
#include <charconv>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SocialManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Props.h"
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

// Combo windows run on game time, while the floating-text layout is given real time; the two
// clocks must not be mixed.
float Now(const Component& c) { return static_cast<float>(c.GetEngine().GetTime().GameTime()); }

// White leaves the switch and shares the final return, which also covers a value outside the enum.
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

// Pickup gets here only when the controller names no pickupBoldFont, and then falls back to the
// Latin font.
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

void RunEconomy::AddGold(std::int64_t amount) {
  // The namespace is needed: inside the class the plain name would find this method instead of the
  // rule.
  const AddGoldResult r = pellmoor::AddGold(run_->coinAmount.Get(), run_->resultData.goldAmount, amount,
                                            run_->isMillion, run_->isRich);
  run_->coinAmount = r.held;
  if (r.goldAmount != run_->resultData.goldAmount) run_->resultData.goldAmount = r.goldAmount;
  // The flags keep each report to once per scene.
  if (r.reportRich) SocialManager::Instance().UnlockProgressRichAchievement();
  if (r.reportMillion) SocialManager::Instance().UnlockProgressMilionAchievement();
  if (game_->coinLabel) game_->coinLabel->SetText(r.label);
  // In the shop the held gold is written on each change, so a purchase is stored at once. The
  // acquired total is not written here.
  if (game_->gameState == GameState::SHOP) SaveGold();
}

// Runs the same rule with a holding of 0 and ignores the held amount and label it returns, so only
// the acquired total, the two flags and their achievements can change.
void RunEconomy::AddAcquiredGold(std::int64_t gold) {
  bool million = run_->isMillion, rich = run_->isRich;
  const AddGoldResult r = pellmoor::AddGold(0, run_->resultData.goldAmount, gold, million, rich);
  run_->resultData.goldAmount = r.goldAmount;
  run_->isMillion = million;
  run_->isRich = rich;
  if (r.reportRich) SocialManager::Instance().UnlockProgressRichAchievement();
  if (r.reportMillion) SocialManager::Instance().UnlockProgressMilionAchievement();
}

// Replaces the holding outright: the acquired total, the achievement flags and the saved value are
// left alone, even in the shop.
void RunEconomy::SetHaveGold(std::int64_t amount) {
  run_->coinAmount = amount;
  if (game_->coinLabel) game_->coinLabel->SetText(GoldLabelText(amount));
}

// The rule only judges; the payment is the AddGold call below. An accepted price of 200 becomes
// AddGold(-200), and a refusal leaves the gold untouched.
bool RunEconomy::SpendMoney(std::int64_t price) {
  const SpendResult r = pellmoor::SpendMoney(run_->coinAmount.Get(), price);
  if (!r.messageKey.empty())
    PickupMessage(TextTable::Instance().Get(r.messageKey), {}, kRefusalMessageType, kRefusalMessageSeconds);
  if (r.ok) AddGold(-price);
  return r.ok;
}

bool RunEconomy::CheckMoney(std::int64_t money) const {
  return pellmoor::CheckMoney(run_->coinAmount.Get(), money);
}

void RunEconomy::ShowNoGoldMessage() {
  PickupMessage(TextTable::Instance().Get(kNoGoldKey), {}, kRefusalMessageType, kRefusalMessageSeconds);
}

// Without a hero the rule judges a count of 0, and nothing is deducted even if it accepts. An
// amount of 0 also skips the hero's AddGem.
bool RunEconomy::SpendGem(int amount) {
  RunHero* hero = runlinks::Hero();
  const SpendResult r = pellmoor::SpendGem(hero ? hero->GetGem() : 0, amount);
  if (!r.messageKey.empty())
    PickupMessage(TextTable::Instance().Get(r.messageKey), {}, kRefusalMessageType, kRefusalMessageSeconds);
  if (r.ok && hero && amount != 0) hero->AddGem(-amount);
  return r.ok;
}

// Works like SpendGem, but a refusal shows no message here; the caller learns of it only from the
// result.
bool RunEconomy::SpendKey(int amount) {
  RunHero* hero = runlinks::Hero();
  const SpendResult r = pellmoor::SpendKey(hero ? hero->GetKey() : 0, amount);
  if (r.ok && hero && amount != 0) hero->AddKey(-amount);
  return r.ok;
}

void RunEconomy::SaveGold() {
  SecurePrefs::SetLong(keys::SlotKey(game_->saveTempString, keys::slot::kGold), run_->coinAmount.Get());
}

void RunEconomy::SaveAcquiredGold() {
  SecurePrefs::SetLong(keys::SlotKey(game_->saveTempString, keys::slot::kGoldAmount),
                       run_->resultData.goldAmount);
}

// ---------------------------------------------------------------------------------------------------
// Score

void RunEconomy::AddScore(int amount, Vec3 position) {
  const AddScoreResult r = pellmoor::AddScore(run_->curScore.Get(), run_->highScore.Get(), amount);
  run_->curScore = r.curScore;
  if (r.saveHighscore) {
    // Must be set before SaveHighscore, which writes run_->highScore and takes no argument.
    run_->highScore = r.highScore;
    SaveHighscore();
  }
  if (game_->labelScore) game_->labelScore->SetText(r.label);
  PickupMessage(std::to_string(amount), position, kScoreMessageType, kScoreMessageSeconds);
}

// Saved on every score past the best: the key is built on the stack.
void RunEconomy::SaveHighscore() {
  SecurePrefs::SetInt(keys::StageHighscoreKey(game_->saveTempString, game_->posStage), run_->highScore.Get());
}

// The value now in the run is passed as the default for a stage with nothing stored.
void RunEconomy::LoadHighscore() {
  run_->highScore = SecurePrefs::GetInt(keys::StageHighscoreKey(game_->saveTempString, game_->posStage),
                                        run_->highScore.Get());
}

void RunEconomy::UpdateScore() {
  if (game_->labelScore) game_->labelScore->SetText(std::to_string(run_->curScore.Get()));
}

// ---------------------------------------------------------------------------------------------------
// Combos

int RunEconomy::GetDecoDropRate() {
  // Each call counts one break despite the name, so call it once per break; a second call would
  // lengthen the chain.
  return ComboStep(Now(*this), kDecoDropWindow, run_->timeDrop, run_->countDecoDrop);
}

// Kills at 10.0, 10.8 and 12.5 s return 1, 2 and 1 when no other kill came shortly before.
int RunEconomy::GetMonsterKillCount() {
  return ComboStep(Now(*this), kKillWindow, run_->timeKill, run_->killCount);
}

int RunEconomy::GetMonsterHitCount() {
  return ComboStep(Now(*this), kHitWindow, run_->timeHit, run_->hitCount);
}

void RunEconomy::DisplayHitCombo(SceneObject* objTrans) {
  if (!objTrans) return;
  const int h = GetMonsterHitCount();
  run_->tempHitCount = h;
  const Vec3 p = objTrans->LocalPosition();
  // Kept in the run because DisappearHitCount places the score text from it later, without needing
  // the target again.
  run_->tempPos = {p.x + 300, p.y, p.z};
  if (game_->hitLabel) {
    game_->hitLabel->SetText(HitComboText(h));
    SceneObject& label = game_->hitLabel->Object();
    // Measured after SetText, since the printed size depends on the new text.
    const Vec2 at =
        FloatingTextLayout::InsideScreen({run_->tempPos.x, run_->tempPos.y}, game_->hitLabel->PrintedSize());
    label.SetLocalPosition({at.x, at.y, label.LocalPosition().z});
    // A label already showing is switched off first, so every hit activates it anew.
    if (hitLabelShown_) label.SetActive(false);
    label.SetActive(true);
  }
  // Each hit restarts the wait. Without the cancel, the call from an earlier hit would score and
  // end the chain while hits still land.
  if (hitLabelShown_) CancelCall("DisappearHitCount");
  hitLabelShown_ = true;
  CallLater("DisappearHitCount", kHitComboShowSeconds);
  SocialManager::Instance().UnlockProgressAirAchievements(h);
}

void RunEconomy::DisappearHitCount() {
  const int h = run_->hitCount;
  // The count is scored before it is cleared. For a target at x 700, tempPos.x is 1000 and the
  // score is placed from 500, which is 200 left of the target.
  AddScore(HitComboScore(h), {run_->tempPos.x - 500, run_->tempPos.y, run_->tempPos.z});
  run_->hitCount = 0;
  hitLabelShown_ = false;
  if (game_->hitLabel) game_->hitLabel->Object().SetActive(false);
}

// ---------------------------------------------------------------------------------------------------
// Floating texts

void RunEconomy::PickupDamage(int dmg, SceneObject* target, bool bCritical, bool bReturn) {
  if (!target) return;
  // With no object to take, the number is simply not shown; nothing else depends on it.
  SceneObject* number = game_->Take(PoolId::Damage);
  if (!number) return;
  // The object's name is what tells the rule whether the hero or a monster was hit.
  const DamageNumber look =
      pellmoor::PickupDamage(dmg, target->Name() == "Character", bCritical, bReturn, GetEngine().GetRandom());
  Label* label = number->GetInChildren<Label>(true);
  if (label) {
    label->SetText(look.text);
    label->SetColor(look.color == DamageColor::Critical ? GameManager::cirticalColor
                    : look.color == DamageColor::Return ? GameManager::returnColor
                                                        : GameManager::whiteColor);
  }
  const Vec3 at = target->LocalPosition();
  const Vec2 start = textLayout_.Place({at.x, at.y}, label ? label->PrintedSize() : Vec2{},
                                       GetEngine().GetTime().RealTime());
  number->SetLocalPosition({start.x, start.y, kDamageNumberDepth});
  number->SetLocalScale(GameManager::Size1);
  RigidBody* body = number->Get<RigidBody>();
  // A pooled object may still move from its last use. Clearing the velocity before the push makes
  // each number start alike.
  if (body) body->velocity = {0, 0};
  number->SetActive(true);
  if (body) body->AddForce({look.force.x, look.force.y});
  // Hands the object back to its pool after the delay, so no pointer to it should be kept past
  // this call.
  game_->ReleaseAfter(game_->Pool(PoolId::Damage), number, kDamageNumberSeconds);
}

void RunEconomy::PickupMessage(std::string_view text, Vec3 position, int type, float seconds) {
  SceneObject* message = game_->Take(PoolId::Message);
  if (!message) return;
  // Callers pass either a text or a text key; a key shows its text in the
  // player's language.
  TextTable& table = TextTable::Instance();
  const std::string_view shown = table.Has(text) ? std::string_view(table.Get(text)) : text;
  const bool korean = table.Language() == "Korean";
  const MessageStyle look = PickupMessageStyle(position, shown, type, korean);
  // A first position only; it is corrected below once the label can be measured.
  message->SetLocalPosition(look.position);
  RigidBody* body = message->Get<RigidBody>();
  if (body) body->velocity = {0, 0};
  message->SetActive(true);
  // The label may be a child named "Label" or sit on the message object itself.
  SceneObject* labelObj = message->FindChild("Label");
  Label* label = labelObj ? labelObj->Get<Label>() : message->Get<Label>();
  if (label) {
    label->SetText(shown);
    label->SetFontSize(static_cast<float>(look.fontSize));
    // The language's own font for the words of the run; numbers and English notices keep theirs.
    if (look.font && *look.font == MessageFont::Pickup && !game_->pickupBoldFont.empty())
      label->SetFont(std::string_view(game_->pickupBoldFont));
    else if (look.font)
      label->SetFont(FontName(*look.font));
    // An optional the style leaves unset keeps the label's current value.
    if (look.color) label->SetColor(MessageColorOf(*look.color));
    if (look.labelDepth) label->depth = static_cast<float>(*look.labelDepth);
  }
  if (look.background)
    if (SceneObject* background = message->FindChild("background")) background->SetActive(*look.background);
  // Text, size and font are final here, so the printed size is right for the layout. Placing
  // earlier would measure the previous text.
  if (label) {
    const Vec2 start = textLayout_.Place({look.position.x, look.position.y}, label->PrintedSize(),
                                         GetEngine().GetTime().RealTime());
    message->SetLocalPosition({start.x, start.y, look.position.z});
  }
  if (body && look.upwardForce > 0) body->AddForce({0, look.upwardForce});
  game_->ReleaseAfter(game_->Pool(PoolId::Message), message, seconds);
}

// Takes time before type, the reverse of PickupMessage, and passes a zero position.
void RunEconomy::DisplayError(std::string_view data, float time, int type) {
  PickupMessage(data, {}, type, time);
}

// ---------------------------------------------------------------------------------------------------
// Grade

std::string RunEconomy::GetGrade() const { return TextTable::Instance().Get(GradeKey(run_->GradeCount)); }

// Call it before GetGrade, which reads this count. Unlike the gold keys, this key is not built
// from the slot's string.
void RunEconomy::LoadGradeCount() {
  run_->GradeCount = SecurePrefs::GetInt(keys::kGradeCount, run_->GradeCount);
}

// The name must match the string given to CallLater and CancelCall.
void RunEconomy::Describe(TypeBuilder<RunEconomy>& b) {
  b.Op("DisappearHitCount", &RunEconomy::DisappearHitCount);
}

// The empty list means that no property is accepted.
void RunEconomy::Configure(const Props& props) {
  CheckPropertyKeys(props, {});
  game_ = props.Owner().Get<GameManager>();
  if (!game_) props.Fail("type", "the run's economy stands beside the play controller (GameManager)");
  // Points into the controller, so it is valid only as long as game_ is.
  run_ = &game_->run;
}

}  // namespace pellmoor
