/*
 * Turns navigation commands into actions on the play scene's windows, and switches the on-screen
 * hints between controller and keyboard. OnFrame drives it in a fixed order: hints, cursors of
 * newly opened panels, tutorial windows, confirm, directions, shoulder buttons, trigger and pause.
 * The entry lists are held here, but the cursor positions over them live in GameManager. Confirm
 * and Back are consumed once handled, so that one press does not act twice.
 */
#include "frontend/PlayPad.h"

#include <algorithm>
#include <string>

#include "combat/AngelManager.h"
#include "combat/CharacterManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "frontend/OptionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Render.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"
#include "play/RunDrops.h"
#include "progression/AdManager.h"
#include "progression/ArtifactWindow.h"
#include "progression/ShopManager.h"

namespace pellmoor {

PlayPad* PlayPad::instance_ = nullptr;

namespace {
constexpr const char* kMoveSound = "sfx_se_ui_shop_tab_touch_01";
constexpr const char* kEntrySound = "sfx_se_ui_menu_02";
// Each of these holds a "Button" child for play with a controller and a "Hint" child for play
// without one.
constexpr const char* kHudButtons[] = {"HPPotionButton", "ManaPotionButton", "WSkillButton",
                                       "SkillButton",    "SpecialButton",    "PauseButton"};

// True only if a shown, enabled button was really clicked. The callers build on that:
// CursorConfirm's result decides whether Confirm is used up, and a failed cancel click closes the
// tutorial window another way. A null object is allowed.
bool ClickButton(SceneObject* obj) {
  Button* b = obj && obj->ActiveInScene() ? obj->Get<Button>() : nullptr;
  if (!b || !b->IsEnabled()) return false;
  b->Click();
  return true;
}

// The cursor moves over the entries that show (the endless game over has no shop entry).
int Step(const std::vector<SceneObject*>& entries, int pos, int dir) {
  const int n = static_cast<int>(entries.size());
  // Hidden entries are passed over: with entry 1 of three hidden, a step down from 0 lands on 2.
  // dir has to be 1 or -1, as 0 would never leave a hidden entry.
  for (int p = pos + dir; p >= 0 && p < n; p += dir)
    if (Shown(entries[static_cast<std::size_t>(p)])) return p;
  // Nothing shows in that direction, so the cursor stays; it does not wrap round.
  return pos;
}
}  // namespace

void PlayPad::Describe(TypeBuilder<PlayPad>& b) {
  b.Op("ChangeUpMenu", &PlayPad::ChangeUpMenu)
      .Op("ChangeDownMenu", &PlayPad::ChangeDownMenu)
      .Op("ChangeLeftMenu", &PlayPad::ChangeLeftMenu)
      .Op("ChangeRightMenu", &PlayPad::ChangeRightMenu)
      .Op("PressedRT", &PlayPad::PressedRT)
      .Op("SetUIforJoyPad", &PlayPad::SetUIforJoyPad);
}

PlayPad::~PlayPad() {
  if (instance_ == this) instance_ = nullptr;
}

void PlayPad::Configure(const Props& props) {
  CheckPropertyKeys(props, {"overMenu", "pauseMenu", "padHints"});
  if (props.Has("overMenu")) overMenu = props.Objects("overMenu");
  if (props.Has("pauseMenu")) pauseMenu = props.Objects("pauseMenu");
  if (props.Has("padHints")) padHints = props.Objects("padHints");
}

void PlayPad::OnCreate() { instance_ = this; }

GameManager* PlayPad::Game() const { return GameManager::Instance(); }

void PlayPad::OnStart() { SetUIforJoyPad(); }

void PlayPad::PlaySound(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play_Effect_Sound(name, false, 0.65f);
}

// --- Controller hints ---------------------------------------------------------------------------------

bool PlayPad::CheckJoyPad() const { return GetEngine().GetInput().PadConnected(); }

void PlayPad::SetUIforJoyPad() {
  const bool pad = CheckJoyPad();
  // Remembered so that OnFrame calls this again only when a controller comes or goes.
  padShown_ = pad;
  GameManager* gm = Game();
  if (!gm) return;
  // The picture depends on the chosen character and not on the controller: character 1 gets the
  // sword, any other the fire.
  if (gm->objFireballButton)
    if (SceneObject* texture = gm->objFireballButton->FindChild("Texture"))
      if (Drawable* d = texture->Get<Drawable>())
        d->SetPictureId(GetEngine().GetResources().LoadPicture(gm->selectedChar == 1 ? "texture/sk_sword"
                                                                                     : "texture/sk_fire"));
  if (gm->objMainUI)
    for (const char* name : kHudButtons) {
      SetChildShown(gm->objMainUI, std::string(name) + "/Button", pad);
      SetChildShown(gm->objMainUI, std::string(name) + "/Hint", !pad);
    }
  SceneObject* shop = gm->windows->objShop;
  // A shop with a separate close button for keyboard play swaps the two whole buttons; otherwise
  // only the controller picture on the one button changes.
  if (shop && shop->FindChild("CloseButtonNoPad")) {
    SetChildShown(shop, "CloseButton", pad);
    SetChildShown(shop, "CloseButtonNoPad", !pad);
  }
  SetChildShown(shop, "CloseButton/Button", pad);
  SetChildShown(gm->windows->objOptionWindow, "CloseButton/Texture", pad);
  for (SceneObject* hint : padHints)
    if (hint) hint->SetActive(pad);
  if (gm->tutorials)
    for (SceneObject* w :
         {gm->tutorials->objTutorial, gm->tutorials->objCharacterUp, gm->tutorials->objItemUp,
          gm->tutorials->objTipAbility, gm->tutorials->objTipPotion, gm->tutorials->objTipAngel,
          gm->tutorials->objTipAir, gm->tutorials->objTipChest, gm->tutorials->objTipTooltip,
          gm->tutorials->objTipShop, gm->tutorials->objTipDeco, gm->tutorials->objTipCharge,
          gm->tutorials->objTipSpecial, gm->tutorials->objViral1, gm->tutorials->objViral2,
          gm->tutorials->objViral3}) {
      SetChildShown(w, "OkButton/Button", pad);
      SetChildShown(w, "CancelButton/Button", pad);
    }
  if (ArtifactEquipManager* artifacts = ArtifactEquipManager::Instance()) {
    if (pad)
      artifacts->SetJoyPad();
    else
      artifacts->SetKeyPad();
  }
}

// --- Each frame ---------------------------------------------------------------------------------------

void PlayPad::OnFrame(float) {
  // Stands before the early returns, so the hints follow a controller even while an advert screen
  // holds the input.
  if (padShown_ != CheckJoyPad()) SetUIforJoyPad();
  if (AdManager::HoldsScreen()) return;  // the question or the card answers the controller
  GameManager* gm = Game();
  if (!gm) return;
  PlayWindows& w = *gm->windows;
  // A panel that just came up starts its cursor on the choice Return always made: retry, resume.
  const bool overShown = Shown(w.objGameover), pauseShown = Shown(w.objPause);
  // The cursor is set only in the frame in which the panel appears; setting it every frame would
  // undo the player's moves.
  if (overShown && !overWasShown_) ChangeOverMenu(gm->posOverMenu = 1);
  if (pauseShown && !pauseWasShown_) ChangePauseMenu(gm->posPauseMenu = 0);
  // Noted before the tutorial check can return. Otherwise a panel that came up beneath a tutorial
  // window would count as new when that window closes, and its cursor would jump back.
  overWasShown_ = overShown;
  pauseWasShown_ = pauseShown;

  Navigation& nav = GetEngine().Nav();
  // While a tutorial window is up, nothing below runs: no cursor moves, no attack, no pause.
  if (TutorialCommands()) return;
  // Confirm is consumed only if an entry was clicked; if not, it is still there for the shop
  // below.
  if (nav.Fired(NavCommand::Confirm) && CursorConfirm()) nav.Consume(NavCommand::Confirm);
  if (nav.Fired(NavCommand::Confirm) && gm->gameState == GameState::SHOP && Shown(w.objShop)) {
    ShopConfirm();
    // Used up even if the purchase came to nothing.
    nav.Consume(NavCommand::Confirm);
  }
  if (nav.Fired(NavCommand::Up)) ChangeUpMenu();
  if (nav.Fired(NavCommand::Down)) ChangeDownMenu();
  if (nav.Fired(NavCommand::Left)) ChangeLeftMenu();
  if (nav.Fired(NavCommand::Right)) ChangeRightMenu();
  if (gm->gameState == GameState::SHOP && Shown(w.objShop))
    if (ShopManager* shop = ShopManager::Instance()) {
      if (nav.Fired(NavCommand::TabLeft)) shop->ChangeLeftTab();
      if (nav.Fired(NavCommand::TabRight)) shop->ChangeRightTab();
      if (nav.Fired(NavCommand::TabLeft) || nav.Fired(NavCommand::TabRight)) PlaySound(kMoveSound);
    }
  // The angel asks for one shoulder: the right one takes her gift.
  if (gm->gameState == GameState::PLAY)
    if (AngelManager* angel = AngelManager::Instance(); angel && angel->Flying())
      for (auto [command, type] : {std::pair{NavCommand::TabLeft, 1}, std::pair{NavCommand::TabRight, 2}})
        if (nav.Fired(command) && angel->IsCorrectButton(type)) angel->AngelButtonOK();
  if (nav.Fired(NavCommand::Trigger)) PressedRT();
  if (nav.Fired(NavCommand::Pause)) {
    // Goes by the state at the top of the frame. Pause closes the open pause window or opens it
    // from play; in the shop or after the game is over it does nothing.
    if (pauseShown) {
      w.DisablePause();
      gm->gameState = GameState::PLAY;
    } else if (gm->gameState == GameState::PLAY) {
      w.ActivePause();
    }
  }
}

// True whenever a tutorial window is on top, even with no command fired, because its presence
// alone blocks the rest of the frame.
bool PlayPad::TutorialCommands() {
  GameManager* gm = Game();
  SceneObject* window = gm && gm->tutorials ? gm->tutorials->TopWindow() : nullptr;
  if (!window) return false;
  Navigation& nav = GetEngine().Nav();
  if (nav.Fired(NavCommand::Confirm)) {
    ClickButton(window->FindChild("OkButton"));
    // Consumed whether or not the button could be clicked, so the press cannot reach a window
    // below.
    nav.Consume(NavCommand::Confirm);
  } else if (nav.Fired(NavCommand::Back)) {
    // A window without a usable cancel button is closed directly, so Back works on every tutorial
    // window.
    if (!ClickButton(window->FindChild("CancelButton"))) gm->tutorials->Close(window);
    nav.Consume(NavCommand::Back);
  }
  return true;
}

bool PlayPad::CursorConfirm() {
  GameManager* gm = Game();
  PlayWindows& w = *gm->windows;
  // A position outside the list gives null, which ClickButton answers with false.
  const auto entry = [](const std::vector<SceneObject*>& list, int pos) -> SceneObject* {
    return pos >= 0 && pos < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(pos)] : nullptr;
  };
  // The pause window and the game over take Return only while nothing stands over them.
  if (Shown(w.objPause) && !w.IsOptionOpen() &&
      !(ArtifactEquipManager::Instance() && ArtifactEquipManager::Instance()->IsOpened()))
    return ClickButton(entry(pauseMenu, gm->posPauseMenu));
  // Return is ignored until the game over panel has finished its animation, so a press meant for
  // the fight does not choose an entry.
  if (gm->gameState == GameState::GAMEOVER && Shown(w.objGameover) && !AnimationPlaying(w.objGameover) &&
      !Shown(w.objGotoMenu) && !Shown(w.objRebirth))
    return ClickButton(entry(overMenu, gm->posOverMenu));
  return false;
}

void PlayPad::ShopConfirm() {
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  // The tab picks the purchase: 0 raises a character stat, 1 buys an item, 2 buys a potion.
  switch (shop->GetTabType()) {
    case 0:
      shop->UpCharacterStat();
      break;
    case 1:
      shop->BuyItem();
      break;
    case 2:
      shop->BuyPotion();
      break;
    default:
      break;
  }
}

// --- Directions ---------------------------------------------------------------------------------------

void PlayPad::ChangeUpMenu() { ChangeVertical(-1); }
void PlayPad::ChangeDownMenu() { ChangeVertical(1); }

// Up (-1) and down (1) move the same cursors the opposite ways; in play either is an air attack.
void PlayPad::ChangeVertical(int dir) {
  GameManager* gm = Game();
  if (!gm) return;
  PlayWindows& w = *gm->windows;
  // Blocks up and down everywhere while the game over panel is still moving, windows over it
  // included.
  if (AnimationPlaying(w.objGameover)) return;
  // Options and artifacts are asked before the game state, since both can stand over the pause
  // window; otherwise the pause cursor would move beneath them.
  if (OptionManager* o = OpenOptions()) return dir < 0 ? o->UpMenu() : o->DownMenu();
  if (ArtifactEquipManager* a = ArtifactEquipManager::Instance(); a && a->IsOpened())
    return dir < 0 ? a->UpMenu() : a->DownMenu();
  switch (gm->gameState) {
    case GameState::PLAY:
      if (CharacterManager* hero = CharacterManager::Instance()) hero->AttackMonsterAir();
      break;
    case GameState::SHOP:
      if (ShopManager* shop = ShopManager::Instance()) {
        const int tab = shop->GetTabType();
        if (tab == 0) dir < 0 ? shop->UpInCharacterTab() : shop->DownInCharacterTab();
        if (tab == 1) dir < 0 ? shop->UpInItemTab() : shop->DownInItemTab();
        if (tab == 2) dir < 0 ? shop->UpInPotionTab() : shop->DownInPotionTab();
        PlaySound(kMoveSound);
      }
      break;
    case GameState::GAMEOVER:
      if (!Shown(w.objGameover)) break;
      // Step starts from the stored position and the result is stored again before it is drawn.
      // The sound plays even if the cursor could not move.
      ChangeOverMenu(gm->posOverMenu = Step(overMenu, gm->posOverMenu, dir));
      PlaySound(kEntrySound);
      break;
    case GameState::PAUSE:
      if (!Shown(w.objPause)) break;
      ChangePauseMenu(gm->posPauseMenu = Step(pauseMenu, gm->posPauseMenu, dir));
      PlaySound(kEntrySound);
      break;
    default:
      break;
  }
}

void PlayPad::ChangeLeftMenu() { ChangeHorizontal(-1); }
void PlayPad::ChangeRightMenu() { ChangeHorizontal(1); }

// Left (-1) and right (1): the item tab's slots, an option's on/off, the artifact cursor; in play either is
// an air attack.
void PlayPad::ChangeHorizontal(int dir) {
  GameManager* gm = Game();
  if (!gm) return;
  // Unlike up and down, the state comes first here: in play and in the shop, left and right do not
  // look for an open window.
  if (gm->gameState == GameState::PLAY) {
    if (CharacterManager* hero = CharacterManager::Instance()) hero->AttackMonsterAir();
  } else if (gm->gameState == GameState::SHOP) {
    ShopManager* shop = ShopManager::Instance();
    // Only the item tab has slots side by side; in the other tabs left and right do nothing.
    if (shop && shop->GetTabType() == 1) {
      dir < 0 ? shop->LeftInItemTab() : shop->RightInItemTab();
      PlaySound(kMoveSound);
    }
  } else if (OptionManager* o = OpenOptions()) {
    // Left switches the marked option on and right switches it off, matching the order of the two
    // buttons' codes in ChangeOption.
    o->ChangeOption(dir < 0 ? 0 : 1);
  } else if (ArtifactEquipManager* a = ArtifactEquipManager::Instance(); a && a->IsOpened()) {
    dir < 0 ? a->LeftMenu() : a->RightMenu();
  }
}

OptionManager* PlayPad::OpenOptions() const {
  OptionManager* o = OptionManager::Instance();
  return o && o->IsOpend() ? o : nullptr;
}

void PlayPad::PressedRT() {
  GameManager* gm = Game();
  // Tests the state itself, because the operation is also registered by name and so can be called
  // from outside OnFrame.
  if (gm && gm->gameState == GameState::PLAY) gm->drops->UseSpecialItem();
}

void PlayPad::Highlight(const std::vector<SceneObject*>& entries, int pos) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SceneObject* e = entries[i];
    if (!e) continue;
    // Compares the place in the list, counting null entries too, so positions stay the same as in
    // Step. A position outside the list leaves every entry dimmed.
    const bool on = static_cast<int>(i) == pos;
    if (SceneObject* label = e->FindChild("Label"))
      if (Label* l = label->Get<Label>())
        l->SetColor(on ? GameManager::activeColor : GameManager::disableColor);
    SetChildShown(e, "Cursor", on);
  }
}

void PlayPad::ChangeOverMenu(int pos) { Highlight(overMenu, pos); }
void PlayPad::ChangePauseMenu(int pos) { Highlight(pauseMenu, pos); }

}  // namespace pellmoor
