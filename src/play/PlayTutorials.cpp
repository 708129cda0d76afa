/*
 * Decides when each tutorial, tip and prompt window opens, remembers that it was seen, and stops
 * and restarts the run around it. The game reports events through the On... methods: some call
 * Offer and open a window at once, others set a bit in pending_ that OnFrame handles. Both routes
 * end in Open, which marks the window as seen and may pause the run; Hide undoes the pause. A
 * window's row in kWindows ties this together, since its index also picks the bit in pending_ and
 * the slot in resume_. Load has to run first, or the seen flags do not reflect the saved state.
 */
#include "play/PlayTutorials.h"

#include <array>
#include <iterator>
#include <string_view>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "play/GameManager.h"
#include "play/PlayWindows.h"
#include "play/RunDrops.h"
#include "play/RunLinks.h"
#include "play/SceneFields.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {

// objViral4, objViral5 and objShare are read here but have no row in kWindows, so Open, Close and
// TopWindow never deal with them.
constexpr ObjectField<PlayTutorials> kTipFields[] = {
    {"objTutorial", &PlayTutorials::objTutorial},     {"objCharacterUp", &PlayTutorials::objCharacterUp},
    {"objItemUp", &PlayTutorials::objItemUp},         {"objTipAbility", &PlayTutorials::objTipAbility},
    {"objTipPotion", &PlayTutorials::objTipPotion},   {"objTipAngel", &PlayTutorials::objTipAngel},
    {"objTipAir", &PlayTutorials::objTipAir},         {"objTipChest", &PlayTutorials::objTipChest},
    {"objTipTooltip", &PlayTutorials::objTipTooltip}, {"objTipShop", &PlayTutorials::objTipShop},
    {"objTipDeco", &PlayTutorials::objTipDeco},       {"objViral1", &PlayTutorials::objViral1},
    {"objViral2", &PlayTutorials::objViral2},         {"objViral3", &PlayTutorials::objViral3},
    {"objViral4", &PlayTutorials::objViral4},         {"objViral5", &PlayTutorials::objViral5},
    {"objShare", &PlayTutorials::objShare},           {"objTipCharge", &PlayTutorials::objTipCharge},
    {"objTipSpecial", &PlayTutorials::objTipSpecial},
};

using T = PlayTutorials;
// Every window with its flag and its rules: whether it pauses the run, and whether it refuses to open
// once the run has stopped (game over, the break, the pause).
constexpr T::Window kWindows[] = {
    {&T::objTutorial, &T::tutorialStart, keys::kTutorialStart, true, false},
    {&T::objCharacterUp, &T::tutorialCharacter, keys::kTutorialCharacter, true, true},
    {&T::objItemUp, &T::tutorialItem, keys::kTutorialItem, true, true},
    {&T::objTipAbility, &T::tutorialTipAbility, keys::kTutorialTipAbility, true, true},
    {&T::objTipPotion, &T::tutorialTipPotion, keys::kTutorialTipPotion, true, true},
    {&T::objTipAngel, &T::tutorialTipAngel, keys::kTutorialTipAngel, true, true},
    {&T::objTipAir, &T::tutorialTipAir, keys::kTutorialTipAir, true, true},
    {&T::objTipChest, &T::tutorialTipChest, keys::kTutorialTipChest, true, true},
    {&T::objTipTooltip, &T::tutorialTipTooltip, keys::kTutorialTipTooltip, false, false},
    {&T::objTipShop, &T::tutorialTipShop, keys::kTutorialTipShop, true, false},
    {&T::objTipDeco, &T::tutorialTipDeco, keys::kTutorialTipDeco, true, true},
    {&T::objTipCharge, &T::tutorialTipCharge, keys::kTutorialTipCharge, true, true},
    {&T::objTipSpecial, &T::tutorialTipSpecial, keys::kTutorialTipSpecial, true, true},
    {&T::objViral1, &T::tutorialViral1, keys::kTutorialViral1, true, false},
    {&T::objViral2, &T::tutorialViral2, keys::kTutorialViral2, true, false},
    {&T::objViral3, &T::tutorialViral3, keys::kTutorialViral3, false, false},
};
// Sixteen rows need sixteen bits of pending_ and as many slots in resume_; a new row has to fit
// both. Row order also decides which window wins in TopWindow and in OnFrame's queue.
constexpr std::size_t kWindowCount = std::size(kWindows);

// Searches by member, not by object, so the row is found even when the scene has no such window.
const T::Window& WindowOf(SceneObject* T::*window) {
  for (const auto& w : kWindows)
    if (w.window == window) return w;
  // A member without a row would get the start tutorial's row, so callers pass only members listed
  // in kWindows.
  return kWindows[0];
}

}  // namespace

void PlayTutorials::Describe(TypeBuilder<PlayTutorials>& b) {
  b.Op("ActiveTutorialStart", &T::ActiveTutorialStart)
      .Op("ActiveTutorialCharacter", &T::ActiveTutorialCharacter)
      .Op("ActiveTutorialItem", &T::ActiveTutorialItem)
      .Op("ActiveTutorialTipAbility", &T::ActiveTutorialTipAbility)
      .Op("ActiveTutorialTipPotion", &T::ActiveTutorialTipPotion)
      .Op("ActiveTutorialTipAngel", &T::ActiveTutorialTipAngel)
      .Op("ActiveTutorialTipAir", &T::ActiveTutorialTipAir)
      .Op("ActiveTutorialTipChest", &T::ActiveTutorialTipChest)
      .Op("ActiveTutorialTipTooltip", &T::ActiveTutorialTipTooltip)
      .Op("ActiveTutorialTipShop", &T::ActiveTutorialTipShop)
      .Op("ActiveTutorialTipDeco", &T::ActiveTutorialTipDeco)
      .Op("ActiveTutorialTipCharge", &T::ActiveTutorialTipCharge)
      .Op("ActiveTutorialTipSpecial", &T::ActiveTutorialTipSpecial)
      .Op("ActiveTutorialViral1", &T::ActiveTutorialViral1)
      .Op("ActiveTutorialViral2", &T::ActiveTutorialViral2)
      .Op("ActiveTutorialViral3", &T::ActiveTutorialViral3)
      .Op("ActiveTutorialViral4", &T::ActiveTutorialViral4)
      .Op("ActiveTutorialViral5", &T::ActiveTutorialViral5)
      .Op("DeactiveTutorialStart", &T::DeactiveTutorialStart)
      .Op("DeactiveTutorialCharacter", &T::DeactiveTutorialCharacter)
      .Op("DeactiveTutorialItem", &T::DeactiveTutorialItem)
      .Op("DeactiveTutorialTipAbility", &T::DeactiveTutorialTipAbility)
      .Op("DeactiveTutorialTipPotion", &T::DeactiveTutorialTipPotion)
      .Op("DeactiveTutorialTipAngel", &T::DeactiveTutorialTipAngel)
      .Op("DeactiveTutorialTipAir", &T::DeactiveTutorialTipAir)
      .Op("DeactiveTutorialTipChest", &T::DeactiveTutorialTipChest)
      .Op("DeactiveTutorialTipTooltip", &T::DeactiveTutorialTipTooltip)
      .Op("DeactiveTutorialShop", &T::DeactiveTutorialShop)
      .Op("DeactiveTutorialDeco", &T::DeactiveTutorialDeco)
      .Op("DeactiveTutorialTipCharge", &T::DeactiveTutorialTipCharge)
      .Op("DeactiveTutorialTipSpecial", &T::DeactiveTutorialTipSpecial)
      .Op("DeactiveTutorialViral1", &T::DeactiveTutorialViral1)
      .Op("DeactiveTutorialViral2", &T::DeactiveTutorialViral2)
      .Op("DeactiveTutorialViral3", &T::DeactiveTutorialViral3)
      .Op("AcceptTutorialCharacter", &T::AcceptTutorialCharacter)
      .Op("CancelTutorialCharacter", &T::CancelTutorialCharacter)
      .Op("AcceptTutorialItem", &T::AcceptTutorialItem)
      .Op("CancelTutorialItem", &T::CancelTutorialItem)
      .Op("AcceptTutorialPotion", &T::AcceptTutorialPotion)
      .Op("AcceptTutorialViral1", &T::AcceptTutorialViral1)
      .Op("AcceptTutorialViral2", &T::AcceptTutorialViral2)
      .Op("AcceptTutorialViral3", &T::AcceptTutorialViral3);
}

void PlayTutorials::Configure(const Props& props) {
  ReadObjectFields(props, *this, kTipFields);
  itemTipGold = props.Int("itemTipGold", itemTipGold);
}

void PlayTutorials::Load() {
  // A key never saved falls back to the flag's present value, and any nonzero value becomes 1.
  for (const auto& w : kWindows) this->*w.flag = SecurePrefs::GetInt(w.key, this->*w.flag) != 0 ? 1 : 0;
  // Makes OnFrame wait for the scroll again and take a new gem count to compare with.
  started_ = false;
}

GameManager* PlayTutorials::Game() const { return GameManager::Instance(); }

bool PlayTutorials::Shown(const SceneObject* tip) const { return tip && tip->ActiveInScene(); }

SceneObject* PlayTutorials::FirstShownTip() const {
  SceneObject* const tips[] = {objTutorial, objTipDeco, objTipAngel,  objTipAir,
                               objTipChest, objTipShop, objTipTooltip};
  for (SceneObject* tip : tips)
    if (Shown(tip)) return tip;
  return nullptr;
}

bool PlayTutorials::AnyShown() const { return TopWindow() != nullptr; }

// Picks one window when several show: the tips of FirstShownTip win in their own order, then the
// row order decides. With the ability tip and the shop tip both up it returns the shop tip,
// although the ability tip's row comes earlier.
SceneObject* PlayTutorials::TopWindow() const {
  if (SceneObject* tip = FirstShownTip()) return tip;
  for (const auto& w : kWindows)
    if (Shown(this->*w.window)) return this->*w.window;
  return nullptr;
}

const PlayTutorials::Window* PlayTutorials::Find(const SceneObject* window) const {
  // Windows the scene lacks are null members too, so a null argument would match the first of
  // them.
  if (!window) return nullptr;
  for (const auto& w : kWindows)
    if (this->*w.window == window) return &w;
  return nullptr;
}

bool PlayTutorials::Refused() const {
  const GameManager* gm = Game();
  if (!gm) return false;
  const GameState s = gm->gameState;
  // PAUSE is on the list, so a refusing window cannot open on top of one that has paused the run.
  return s == GameState::GAMEOVER || s == GameState::BREAKTIME || s == GameState::PAUSE;
}

// Shows the window without looking at its flag; that check is the caller's. A refusal returns
// false before the flag is set, so the window can be offered again later.
bool PlayTutorials::Open(const Window& w) {
  SceneObject* window = this->*w.window;
  if (!window || (w.refuses && Refused())) return false;
  // Works only because w is an element of kWindows itself; a copied row would give a meaningless
  // index.
  const std::size_t index = static_cast<std::size_t>(&w - kWindows);
  window->SetActive(true);
  this->*w.flag = 1;
  // Saved on opening, not on closing, so leaving the game with the window up still counts as seen.
  SecurePrefs::SetInt(w.key, 1);
  if (w.pauses) {
    // The state goes into the window's own slot: a prompt opened at GAMEOVER brings back GAMEOVER
    // when it closes. If the run is already paused the slot gets PLAY, as storing PAUSE would make
    // Hide leave the run paused.
    GameManager* gm = Game();
    // A window opened over another one keeps the state the first found.
    if (gm && gm->gameState != GameState::PAUSE)
      resume_[index] = gm->gameState;
    else if (gm)
      resume_[index] = GameState::PLAY;
    if (gm) gm->gameState = GameState::PAUSE;
    GetEngine().GetTime().SetTimeScale(0);
  }
  return true;
}

bool PlayTutorials::Offer(SceneObject* T::*window) {
  const Window& w = WindowOf(window);
  if (this->*w.flag != 0) return false;
  return Open(w);
}

void PlayTutorials::Hide(const Window& w) {
  SceneObject* window = this->*w.window;
  // A second close does nothing; otherwise it would put an old state from resume_ over the present
  // one.
  if (!Shown(window)) return;
  window->SetActive(false);
  // The tooltip tip and objViral3 leave state and time alone on opening, so closing them must not
  // lift a pause that another window set.
  if (!w.pauses) return;
  const std::size_t index = static_cast<std::size_t>(&w - kWindows);
  // The run goes on in the state the window found: play, or the game over a reward prompt came in.
  if (GameManager* gm = Game()) gm->gameState = resume_[index];
  GetEngine().GetTime().SetTimeScale(1);
}

// True means the window has a row, even if it was not showing. The three with work to do after
// closing go through their own methods; a new one of that kind needs its branch here, or closing
// it this way skips that work.
bool PlayTutorials::Close(SceneObject* window) {
  const Window* w = Find(window);
  if (!w) return false;
  if (window == objTutorial) {
    DeactiveTutorialStart();
  } else if (window == objTipShop) {
    DeactiveTutorialShop();
  } else if (window == objTipAngel) {
    DeactiveTutorialTipAngel();
  } else {
    Hide(*w);
  }
  return true;
}

// --- Opening --------------------------------------------------------------------------------------------

// The go control's binding: the run sets off, and a new player is taught it first.
void PlayTutorials::ActiveTutorialStart() {
  if (tutorialStart == 0) Open(WindowOf(&T::objTutorial));
}
// From here on the openers skip the seen flag, so a binding can show a window again; Open's
// refusal still applies.
void PlayTutorials::ActiveTutorialCharacter() { Open(WindowOf(&T::objCharacterUp)); }
void PlayTutorials::ActiveTutorialItem() { Open(WindowOf(&T::objItemUp)); }
void PlayTutorials::ActiveTutorialTipAbility() { Open(WindowOf(&T::objTipAbility)); }
void PlayTutorials::ActiveTutorialTipPotion() { Open(WindowOf(&T::objTipPotion)); }
void PlayTutorials::ActiveTutorialTipAngel() { Open(WindowOf(&T::objTipAngel)); }
void PlayTutorials::ActiveTutorialTipAir() { Open(WindowOf(&T::objTipAir)); }
void PlayTutorials::ActiveTutorialTipChest() { Open(WindowOf(&T::objTipChest)); }
void PlayTutorials::ActiveTutorialTipTooltip() { Open(WindowOf(&T::objTipTooltip)); }
void PlayTutorials::ActiveTutorialTipShop() { Open(WindowOf(&T::objTipShop)); }
void PlayTutorials::ActiveTutorialTipDeco() { Open(WindowOf(&T::objTipDeco)); }
void PlayTutorials::ActiveTutorialTipCharge() { Open(WindowOf(&T::objTipCharge)); }
void PlayTutorials::ActiveTutorialTipSpecial() { Open(WindowOf(&T::objTipSpecial)); }
void PlayTutorials::ActiveTutorialViral1() { Open(WindowOf(&T::objViral1)); }
void PlayTutorials::ActiveTutorialViral2() { Open(WindowOf(&T::objViral2)); }
void PlayTutorials::ActiveTutorialViral3() { Open(WindowOf(&T::objViral3)); }

// --- Closing --------------------------------------------------------------------------------------------

void PlayTutorials::DeactiveTutorialStart() {
  // Without this, a call with the window closed would still offer the charge tip.
  if (!Shown(objTutorial)) return;
  Hide(WindowOf(&T::objTutorial));
  // Has to follow Hide: the charge tip refuses while the state is PAUSE, and Hide has just put
  // back the state from before. If that was PLAY, the tip opens and pauses the run anew.
  Offer(&T::objTipCharge);
}
void PlayTutorials::DeactiveTutorialCharacter() { Hide(WindowOf(&T::objCharacterUp)); }
void PlayTutorials::DeactiveTutorialItem() { Hide(WindowOf(&T::objItemUp)); }
void PlayTutorials::DeactiveTutorialTipAbility() { Hide(WindowOf(&T::objTipAbility)); }
void PlayTutorials::DeactiveTutorialTipPotion() { Hide(WindowOf(&T::objTipPotion)); }
void PlayTutorials::DeactiveTutorialTipAngel() {
  // Only a real close may set the angel moving.
  if (!Shown(objTipAngel)) return;
  Hide(WindowOf(&T::objTipAngel));
  runlinks::Angel().StartMoving(0.5f);
}
void PlayTutorials::DeactiveTutorialTipAir() { Hide(WindowOf(&T::objTipAir)); }
void PlayTutorials::DeactiveTutorialTipChest() { Hide(WindowOf(&T::objTipChest)); }
void PlayTutorials::DeactiveTutorialTipTooltip() { Hide(WindowOf(&T::objTipTooltip)); }
void PlayTutorials::DeactiveTutorialShop() {
  // A repeated call must not throw a running game into GAMEOVER and open the shop.
  if (!Shown(objTipShop)) return;
  Hide(WindowOf(&T::objTipShop));
  // The shop tip hands the game over to the shop.
  if (GameManager* gm = Game()) {
    // Set after Hide, which writes the resumed state and would overwrite it.
    gm->gameState = GameState::GAMEOVER;
    gm->windows->OpenShop();
  }
}
void PlayTutorials::DeactiveTutorialDeco() { Hide(WindowOf(&T::objTipDeco)); }
void PlayTutorials::DeactiveTutorialTipCharge() { Hide(WindowOf(&T::objTipCharge)); }
void PlayTutorials::DeactiveTutorialTipSpecial() { Hide(WindowOf(&T::objTipSpecial)); }
void PlayTutorials::DeactiveTutorialViral1() { Hide(WindowOf(&T::objViral1)); }
void PlayTutorials::DeactiveTutorialViral2() { Hide(WindowOf(&T::objViral2)); }
void PlayTutorials::DeactiveTutorialViral3() { Hide(WindowOf(&T::objViral3)); }

// --- Buttons --------------------------------------------------------------------------------------------
// The shop's tabs, the automatic item choice and the potion are bound beside these in the scene, so the
// window's button does what the shop's or the hero's own button does.

void PlayTutorials::AcceptTutorialCharacter() {
  // Closed first, because Hide writes the game state and the time scale and would otherwise
  // overwrite whatever opening the shop set.
  DeactiveTutorialCharacter();
  if (GameManager* gm = Game()) gm->windows->OpenShop();
}

void PlayTutorials::AcceptTutorialItem() {
  DeactiveTutorialItem();
  if (GameManager* gm = Game()) gm->windows->OpenShop();
}

void PlayTutorials::AcceptTutorialPotion() { DeactiveTutorialTipPotion(); }

void PlayTutorials::GiveGems(int count) {
  GameManager* gm = Game();
  if (!gm) return;
  for (int i = 0; i < count; ++i) gm->drops->PickupGem({0, 0, 0});
}

void PlayTutorials::AcceptTutorialViral1() {
  DeactiveTutorialViral1();
  GiveGems(1);
}

void PlayTutorials::AcceptTutorialViral2() {
  DeactiveTutorialViral2();
  GiveGems(3);
}

std::string_view PlayTutorials::StorePage() const {
  return settings::kPaidEdition ? settings::kStoreUrlPaid : settings::kStoreUrl;
}

void PlayTutorials::AcceptTutorialViral3() {
  const std::string page(StorePage());
  // A failed open is only logged, and the window closes either way.
  if (!GetEngine().App().OpenAddress(page)) log::Info("the store page could not be opened: " + page);
  DeactiveTutorialViral3();
}

// --- First meetings -------------------------------------------------------------------------------------

// Hits, knock-backs and spawns happen inside the fixed steps: their windows open at the next frame, so a
// pause never lands in the middle of a physics step.
void PlayTutorials::OfferSoon(SceneObject* T::*window) {
  const Window& w = WindowOf(window);
  // One bit per row, so several hits in one frame queue the tip once. The potion tip is row 4, so
  // its bit is 16. OnFrame tests the flag again, since the window may have opened by another way
  // in between.
  if (this->*w.flag == 0 && this->*w.window) pending_ |= 1u << static_cast<unsigned>(&w - kWindows);
}

void PlayTutorials::OnHeroHit(int hpLeft) {
  // Covers 1 to 99: neither a dead hero nor one with 100 or more left gets the potion tip.
  if (hpLeft > 0 && hpLeft < 100) OfferSoon(&T::objTipPotion);
}

void PlayTutorials::OnKnockback(int monsterLevel) {
  if (monsterLevel > 1) OfferSoon(&T::objTipAir);
}

bool PlayTutorials::OnSpecialItem() {
  // Read again: another scene of this run may have shown it meanwhile.
  tutorialTipSpecial = SecurePrefs::GetInt(keys::kTutorialTipSpecial, tutorialTipSpecial) != 0 ? 1 : 0;
  if (tutorialTipSpecial != 0) return false;
  // Without a window to show it in (or once the run has stopped) the item is announced as usual, and the
  // tip waits for the next one.
  return Offer(&T::objTipSpecial);
}

void PlayTutorials::OnShareClosed() {
  const GameManager* gm = Game();
  if (gm && gm->posStage == 0) Offer(&T::objViral3);
}

void PlayTutorials::OnGameOverPanel() {
  const GameManager* gm = Game();
  // Endless runs get no shop tip. Its row does not refuse, which lets it open when the state is
  // already GAMEOVER.
  if (gm && !gm->isEndlessMode) Offer(&T::objTipShop);
}

// The tooltip's row neither pauses nor refuses, so it can appear over the shop in any game state.
void PlayTutorials::OnShopOpened() { Offer(&T::objTipTooltip); }
void PlayTutorials::OnAttributeUp() { Offer(&T::objTipAbility); }
void PlayTutorials::OnAngel() { OfferSoon(&T::objTipAngel); }
void PlayTutorials::OnChest() { OfferSoon(&T::objTipChest); }
void PlayTutorials::OnDecoration() { OfferSoon(&T::objTipDeco); }

// Called each frame but acts only at GAMEOVER. With level 12 and neither prompt seen, the first
// opens and turns the state to PAUSE, so the following frames return early; once it closes, Hide
// restores GAMEOVER and the next frame opens the second.
void PlayTutorials::CheckTutorialViral() {
  const GameManager* gm = Game();
  if (!gm || gm->gameState != GameState::GAMEOVER) return;
  const int level = gm->GetMonsterLevel();
  // When Open fails, for instance without the window, the second prompt still gets its chance.
  if (level > 4 && tutorialViral1 == 0 && Open(WindowOf(&T::objViral1))) return;
  if (level > 11 && tutorialViral2 == 0) Open(WindowOf(&T::objViral2));
}

void PlayTutorials::OnFrame(float) {
  GameManager* gm = Game();
  if (!gm) return;
  CheckTutorialViral();
  if (pending_ != 0) {
    // What the run met while it could not be taught (a pause, the shop) is forgotten: the next meeting
    // teaches it.
    const unsigned pending = pending_;
    pending_ = 0;
    // Goes through the rows in order, and once a window is up AnyShown blocks the rest: with the
    // air and chest tips both queued, air opens and chest is dropped unseen.
    for (std::size_t i = 0; i < kWindowCount; ++i)
      if ((pending & (1u << i)) != 0 && !AnyShown() && this->*kWindows[i].flag == 0) Open(kWindows[i]);
  }
  // Also ends the frame when a window above has just paused the run.
  if (gm->gameState != GameState::PLAY) return;
  // The start tutorial comes once the run has set off; the equipment tip once the gold would buy a piece.
  RunHero* hero = runlinks::Hero();
  if (!started_ && gm->IsScroll()) {
    started_ = true;
    // Gems held when the scroll begins are the baseline, so only new ones count: with 3 at the
    // start the tip waits for a fourth. A missing hero gives 0.
    startGems_ = hero ? hero->GetGem() : 0;
  }
  if (!started_ || AnyShown()) return;
  // If this opens, the run is paused and the attribute tip below refuses, so the two never come up
  // in the same frame; its flag stays 0 and it gets another try once play goes on.
  if (tutorialItem == 0 && gm->GetHaveGold() >= itemTipGold) Offer(&T::objItemUp);
  // The first gem found in the run buys an attribute point: the attribute tip says where.
  if (tutorialCharacter == 0 && hero && hero->GetGem() > startGems_) Offer(&T::objCharacterUp);
}

}  // namespace pellmoor
