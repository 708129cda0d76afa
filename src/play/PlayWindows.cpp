/*
 * Opens and closes the windows of the play scene and moves the controller's gameState along with
 * them. Buttons reach the operations by name through Describe, while OnFrame turns key presses
 * into clicks on whichever listed button is showing. Opening operations first check the state or
 * other windows and return without effect when they may not open. The pause and the potion offer
 * also set the time scale to 0, so every way out of them has to set it back to 1. The shop
 * remembers whether it was opened from play, because that decides the state it leaves behind.
 */
#include "play/PlayWindows.h"

#include <string_view>

#include "core/PlayerOptions.h"
#include "core/SoundManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayTutorials.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"
#include "play/RunLinks.h"
#include "play/SceneFields.h"

namespace pellmoor {

namespace {

// Pairs each scene property with the member it fills. Configure reads the whole table in one call,
// so a new window needs a line here as well as a member.
constexpr ObjectField<PlayWindows> kWindowFields[] = {
    {"objShop", &PlayWindows::objShop},
    {"objGameover", &PlayWindows::objGameover},
    {"objBreaktime", &PlayWindows::objBreaktime},
    {"objBuyPotion", &PlayWindows::objBuyPotion},
    {"objGotoMenu", &PlayWindows::objGotoMenu},
    {"objEnding", &PlayWindows::objEnding},
    {"objCredit", &PlayWindows::objCredit},
    {"objResult", &PlayWindows::objResult},
    {"objRealEnding", &PlayWindows::objRealEnding},
    {"objBadEnding", &PlayWindows::objBadEnding},
    {"objOptionWindow", &PlayWindows::objOptionWindow},
    {"objGoButton", &PlayWindows::objGoButton},
    {"objPause", &PlayWindows::objPause},
    {"objClearPanel", &PlayWindows::objClearPanel},
    {"objRebirth", &PlayWindows::objRebirth},
};

void PlayEffectSound(std::string_view name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play_Effect_Sound(name, false, 0.65f);
}

}  // namespace

void PlayWindows::Describe(TypeBuilder<PlayWindows>& b) {
  b.Op("OpenShop", &PlayWindows::OpenShop)
      .Op("CloseShop", &PlayWindows::CloseShop)
      .Op("ActivePause", &PlayWindows::ActivePause)
      .Op("DisablePause", &PlayWindows::DisablePause)
      .Op("OpenOption", &PlayWindows::OpenOption)
      .Op("CloseOption", &PlayWindows::CloseOption)
      .Op("CancelMainMenu", &PlayWindows::CancelMainMenu)
      .Op("CancelRebirth", &PlayWindows::CancelRebirth)
      .Op("GotoMainMenu", &PlayWindows::GotoMainMenu)
      .Op("ActiveBuyPotion", &PlayWindows::ActiveBuyPotion)
      .Op("AcceptBuyPotion", &PlayWindows::AcceptBuyPotion)
      .Op("CancelBuyPotion", &PlayWindows::CancelBuyPotion)
      .Op("EnablePlauButton", &PlayWindows::EnablePlauButton)
      .Op("DisablePlayButton", &PlayWindows::DisablePlayButton)
      .Op("EnableShopButton", &PlayWindows::EnableShopButton)
      .Op("DisableShopButton", &PlayWindows::DisableShopButton)
      .Op("CloseGoAndShop", &PlayWindows::CloseGoAndShop)
      .Op("HideGoAndShop", &PlayWindows::HideGoAndShop);
}

void PlayWindows::Configure(const Props& props) {
  // Every operation below uses game_ without a null check and relies on this refusal.
  game_ = props.Owner().Get<GameManager>();
  if (!game_) props.Fail("type", "the play windows stand beside the play controller (GameManager)");
  // The three extra keys are not plain object fields; the lines below read them by hand.
  ReadObjectFields(props, *this, kWindowFields, {"labelShop", "zKeyButtons", "returnKeyButtons"});
  if (props.Has("labelShop")) labelShop = props.Get<Label>("labelShop");
  for (auto [key, list] :
       {std::pair{"zKeyButtons", &zKeyButtons_}, std::pair{"returnKeyButtons", &returnKeyButtons_}})
    for (SceneObject* o : props.Objects(key)) {
      // A missing object or one without a Button is refused here, so the lists hold no null and
      // ClickFirstShown can use their entries unchecked. The scene's order is kept, as it decides
      // which button wins.
      Button* button = o ? o->Get<Button>() : nullptr;
      if (!button) props.Fail(key, "the object '" + (o ? o->Path() : std::string("?")) + "' is no button");
      list->push_back(button);
    }
}

// A key clicks the first of its buttons that shows and takes presses: the scene lists them topmost first.
bool PlayWindows::ClickFirstShown(const std::vector<Button*>& buttons) {
  for (Button* b : buttons)
    if (b->Object().ActiveInScene() && b->IsEnabled()) {
      // The search has to stop at the first click: a click may close its window and uncover a
      // lower one, whose button would then be pressed by the same key.
      b->Click();
      return true;
    }
  return false;
}

void PlayWindows::OnFrame(float) {
  // The controller's Escape chain went first; a window it closed takes no other key this frame.
  if (game_->EscapeTookThisFrame()) return;
  // While the options wait for a key, the press belongs to them and must not also click a button.
  if (const PlayerOptions* options = PlayerOptions::Current(); options && options->WaitingForKey()) return;
  const Input& input = GetEngine().GetInput();
  // Z tries only its own list. Confirm tries the return list first, and a false result lets a
  // connected pad fall through to the Z list; without a pad, Return then clicks nothing.
  if (input.KeyDown(Key::Z)) ClickFirstShown(zKeyButtons_);
  // Return or the controller's A: the window's own choice, else the go control.
  if (GetEngine().Nav().Fired(NavCommand::Confirm) && !ClickFirstShown(returnKeyButtons_) &&
      input.PadConnected())
    ClickFirstShown(zKeyButtons_);
}

bool PlayWindows::IsOptionOpen() const {
  // OpenOption leaves the window to the options manager when there is one, so its own state is
  // asked first and the scene object only without it.
  if (const PlayerOptions* options = PlayerOptions::Current()) return options->IsOpend();
  return Shown(objOptionWindow);
}

void PlayWindows::OpenShop() {
  if (game_->gameState == GameState::GETARTIFACT || AnimationPlaying(objGameover) ||
      Shown(game_->Tip(&PlayTutorials::objTipShop)) || Shown(objRebirth))
    return;
  // Skipped when the shop is already open. A second call would otherwise see SHOP instead of PLAY
  // and turn the flag false, and CloseShop would then end a shop opened from play in GAMEOVER.
  if (game_->gameState != GameState::SHOP) shopFromPlay_ = game_->gameState == GameState::PLAY;
  game_->gameState = GameState::SHOP;
  SetShown(objShop, true);
  runlinks::Shop().CharacterUpdate();
  runlinks::Shop().PotionUpdate();
  // Called at every opening; the tutorials' own flag decides whether the tip appears.
  if (game_->tutorials) game_->tutorials->OnShopOpened();
}

void PlayWindows::CloseShop() {
  // Opened from the start-of-run button, the shop must not leave the run in a game over.
  if (shopFromPlay_)
    game_->gameState = GameState::PLAY;
  else
    game_->gameState = game_->isEndlessMode ? GameState::BREAKTIME : GameState::GAMEOVER;
  shopFromPlay_ = false;
  SetShown(objShop, false);
  SetShown(objPause, false);
  PlayEffectSound("sfx_se_ui_menu_01");
}

void PlayWindows::ActivePause() {
  // DisablePause goes to PLAY whatever came before, so a pause must not open over these states:
  // GAMEOVER, then PAUSE, then PLAY would set a finished run going again.
  switch (game_->gameState) {
    case GameState::SHOP:
    case GameState::GAMEOVER:
    case GameState::BREAKTIME:
    case GameState::CLEAR:
      return;
    default:
      break;
  }
  if (game_->isGetArtifact) return;
  if (game_->labelStage && AnimationPlaying(&game_->labelStage->Object())) return;
  game_->gameState = GameState::PAUSE;
  SetShown(objPause, true);
  GetEngine().GetTime().SetTimeScale(0);
  runlinks::Ads().ShowBanner();
}

void PlayWindows::DisablePause() {
  game_->gameState = GameState::PLAY;
  SetShown(objPause, false);
  runlinks::Ads().CloseBanner();
  GetEngine().GetTime().SetTimeScale(1);
  PlayEffectSound("sfx_se_ui_menu_01");
}

void PlayWindows::OpenOption() {
  // PAUSE is not refused, so the options can open over a pause. Neither gameState nor the time
  // scale changes here, and closing the options returns to the run still paused.
  if (game_->gameState == GameState::SHOP || game_->gameState == GameState::GAMEOVER ||
      game_->gameState == GameState::BREAKTIME)
    return;
  SetShown(game_->objMainUI, false);
  // The scene's options manager draws the window; without one it is shown as it stands.
  if (PlayerOptions* options = PlayerOptions::Current())
    options->OpenOption();
  else
    SetShown(objOptionWindow, true);
}

void PlayWindows::CloseOption() {
  // Closing saves the options, whichever way the window is closed.
  if (PlayerOptions* options = PlayerOptions::Current())
    options->CloseOption();
  else
    SetShown(objOptionWindow, false);
  // Shown again on both paths, because OpenOption hides the main UI before it chooses between
  // them.
  SetShown(game_->objMainUI, true);
  PlayEffectSound("sfx_se_ui_menu_01");
}

void PlayWindows::CancelMainMenu() {
  SetShown(objGotoMenu, false);
  game_->gameState = GameState::PLAY;
}

void PlayWindows::CancelRebirth() { SetShown(objRebirth, false); }

void PlayWindows::GotoMainMenu() {
  if (game_->gameState == GameState::SHOP || AnimationPlaying(objGameover) ||
      Shown(game_->Tip(&PlayTutorials::objTipShop)) || Shown(objRebirth))
    return;
  // Saved first, while gameState is still what the player left; DisablePause changes it to PLAY.
  game_->finish->Autosave();
  // Used here for its time scale: leaving from a pause would otherwise start loading the menu with
  // time still at 0.
  DisablePause();
  if (SoundManager* sound = SoundManager::Instance()) sound->StopAmbient();
  runlinks::Ads().CloseBanner();
  runlinks::Ads().ShowTitleInterstitial();
  game_->LoadMenuScene();
}

// No potion drops on a stage cleared before, so the gems would buy nothing there.
bool PlayWindows::RefusePotionOnClearedStage() {
  // Both a test and an announcement: true means the message has already been shown, so callers
  // just stop.
  if (!game_->finish->IsClearedStage()) return false;
  game_->economy->PickupMessage(kNoPotionOnClearedStageKey, {}, kRefusalMessageType, kRefusalMessageSeconds);
  return true;
}

void PlayWindows::ActiveBuyPotion() {
  if (RefusePotionOnClearedStage()) return;
  SetShown(objBuyPotion, true);
  game_->gameState = GameState::PAUSE;
  GetEngine().GetTime().SetTimeScale(0);
}

void PlayWindows::AcceptBuyPotion() {
  game_->gameState = GameState::PLAY;
  SetShown(objBuyPotion, false);
  // The order matters: a refusal short-circuits before SpendGem, and the potion drops only once
  // the 2 gems are paid. PickupPotion has the same cleared-stage rule, but by then the gems would
  // be gone.
  if (!RefusePotionOnClearedStage() && game_->economy->SpendGem(2)) game_->drops->PickupPotion({0, 0, 0});
  // Reached whether the purchase was refused, unaffordable or made, so the run resumes in each
  // case.
  GetEngine().GetTime().SetTimeScale(1);
}

void PlayWindows::CancelBuyPotion() {
  game_->gameState = GameState::PLAY;
  SetShown(objBuyPotion, false);
  GetEngine().GetTime().SetTimeScale(1);
}

void PlayWindows::EnablePlauButton() { SetShown(objGoButton, true); }
void PlayWindows::DisablePlayButton() { SetShown(objGoButton, false); }
void PlayWindows::EnableShopButton() {
  // The button is reached as the parent of its label, so the label has to stay its direct child.
  if (labelShop) SetShown(labelShop->Object().Parent(), true);
}
void PlayWindows::DisableShopButton() {
  if (labelShop) SetShown(labelShop->Object().Parent(), false);
}

void PlayWindows::CloseGoAndShop() {
  if (objGoButton)
    if (auto* a = objGoButton->Get<Animator>(); a && a->HasClip("GoButton_Close")) a->Play("GoButton_Close");
  if (labelShop)
    if (SceneObject* shop = labelShop->Object().Parent())
      if (auto* a = shop->Get<Animator>(); a && a->HasClip("ShopButton_Close")) a->Play("ShopButton_Close");
  // The delay gives the closing clips time to play. It is set even when a button has no Animator
  // or clip, so both buttons are hidden either way. The operation is passed by name, so a rename
  // must be matched here.
  CallLater("HideGoAndShop", 0.5f);
}

void PlayWindows::HideGoAndShop() {
  DisablePlayButton();
  DisableShopButton();
}

}  // namespace pellmoor
