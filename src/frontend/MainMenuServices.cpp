// The menu's game-services panel (ranking, achievements, sign-in and the cloud folder), its cloud panel
// with the save confirmation, and the messages of a cloud save or load.
#include <filesystem>
#include <utility>

#include "core/SocialManager.h"
#include "frontend/CloudManager.h"
#include "frontend/MainMenuManager.h"
#include "frontend/ServicesScreens.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {

namespace {

// A message that outlives the menu's reload after a cloud load: the new menu shows it.
std::string g_messageAfterReload;

// The cast gives null when the current platform is another implementation, so each caller checks
// the result. It is looked up on every call and never cached.
LocalGameServices* Local() { return dynamic_cast<LocalGameServices*>(&GameServices::Current()); }

std::string Texts(std::string_view key) { return TextTable::Instance().Get(key); }

// A missing root, child or label is passed over silently, so a panel may lack some of these lines.
void SetLabelText(SceneObject* root, std::string_view path, std::string_view text) {
  if (!root) return;
  if (SceneObject* o = root->FindChild(path))
    if (Label* l = o->Get<Label>()) l->SetText(text);
}

}  // namespace

void MainMenuManager::DescribeServices(TypeBuilder<MainMenuManager>& b) {
  // The registered name is a string separate from the method pointer, so renaming a method does
  // not change the name it is registered under.
  b.Op("OpenGameServices", &MainMenuManager::OpenGameServices)
      .Op("CloseGameServices", &MainMenuManager::CloseGameServices)
      .Op("ClickRanking", &MainMenuManager::ClickRanking)
      .Op("ClickAchivement", &MainMenuManager::ClickAchivement)
      .Op("ToggleSignIn", &MainMenuManager::ToggleSignIn)
      .Op("UseClipboardCloudFolder", &MainMenuManager::UseClipboardCloudFolder)
      .Op("UseDefaultCloudFolder", &MainMenuManager::UseDefaultCloudFolder)
      .Op("OpenCloud", &MainMenuManager::OpenCloud)
      .Op("CloseCloud", &MainMenuManager::CloseCloud)
      .Op("ActiveSaveCloudDialog", &MainMenuManager::ActiveSaveCloudDialog)
      .Op("AcceptSaveCloud", &MainMenuManager::AcceptSaveCloud)
      .Op("DeactiveSaveCloudDialog", &MainMenuManager::DeactiveSaveCloudDialog)
      .Op("SaveToCloud", &MainMenuManager::SaveToCloud)
      .Op("LoadFromCloud", &MainMenuManager::LoadFromCloud);
}

void MainMenuManager::RefreshServicesPanel() {
  // The platform is signed in with the menu's first start, as the services manager starts.
  SocialManager& social = SocialManager::Instance();
  // The exchange empties the stored text as it is read, so the message is shown once and not on
  // each later refresh. It comes before the panel test, so a menu without a services panel still
  // shows it.
  if (!g_messageAfterReload.empty()) DisplayMessage(std::exchange(g_messageAfterReload, {}));
  if (!objServicesPanel) return;
  const bool in = social.Authenticated();
  GameServices& platform = GameServices::Current();
  SetLabelText(objServicesPanel, "Profile",
               platform.PlayerName() + "  -  " + Texts(in ? "GS_SignedIn" : "GS_SignedOut"));
  SetLabelText(objServicesPanel, "SignIn/Label", Texts(in ? "GS_SignOut" : "GS_SignIn"));
  // On a platform other than the local one the folder is left empty, and both panels then get an
  // empty folder text.
  const std::string folder = Local() ? Local()->CloudDir().string() : std::string();
  SetLabelText(objServicesPanel, "Folder", Texts("GS_CloudFolder") + "\n[C8D2EA]" + folder + "[-]");
  SetLabelText(objCloudPanel, "Folder", folder);
}

void MainMenuManager::OpenGameServices() {
  // A refused press leaves here before it is counted or heard.
  if (!CanUseMenu()) return;
  CountAction();
  PlaySound("sfx_se_ui_main_menu_select_01");
  // The texts are filled in before the panel appears, so it opens with the current name, sign-in
  // state and folder.
  RefreshServicesPanel();
  SetShown(objServicesPanel, true);
}

void MainMenuManager::CloseGameServices() { SetShown(objServicesPanel, false); }

// The press is counted before the sign-in test, so one that only brings up the "not signed in"
// message counts too.
void MainMenuManager::ClickRanking() {
  CountAction();
  SocialManager& social = SocialManager::Instance();
  if (!social.Authenticated()) return DisplayMessage(Texts("UI_NotSignedIn"));
  // The high score is posted before the ranking is opened, so the request to show it follows the
  // newest score.
  social.PostToLeaderboardHighscore(highscore.Get(), 0);
  social.ShowRanking();
}

void MainMenuManager::ClickAchivement() {
  CountAction();
  SocialManager& social = SocialManager::Instance();
  if (!social.Authenticated()) return DisplayMessage(Texts("UI_NotSignedIn"));
  social.ShowAchievementsUI();
}

void MainMenuManager::ToggleSignIn() {
  CountAction();
  GameServices& platform = GameServices::Current();
  if (platform.SignedIn()) {
    platform.SignOut();
    log::Info("game services: signed out");
  } else {
    // The callback captures nothing and only logs, so it does not depend on this menu still
    // existing when it runs.
    platform.SignInByPlayer(
        [](bool ok) { log::Info(ok ? "Login successful!" : "game services: no sign-in"); });
  }
  RefreshServicesPanel();
}

void MainMenuManager::UseClipboardCloudFolder() {
  CountAction();
  LocalGameServices* local = Local();
  if (!local) return;
  std::string named = local->FolderFromSource();
  // Only trailing line ends and spaces are cut: "saves \r\n" loses three characters, while leading
  // spaces and tabs stay. The empty test stops the loop on a text of nothing but such characters,
  // which then goes on to the folder check as an empty name.
  while (!named.empty() && (named.back() == '\n' || named.back() == '\r' || named.back() == ' '))
    named.pop_back();
  std::string why;
  // The reason for a refusal goes to the log and the player gets a general message. The return
  // comes before SetCloudDir, so the folder in use stays unchanged.
  if (!LocalGameServices::UsableFolder(named, &why)) {
    log::Warning("the cloud folder '" + named + "' is refused: " + why);
    return DisplayMessage(Texts("GS_FolderRefused"));
  }
  local->SetCloudDir(named);
  RefreshServicesPanel();
  DisplayMessage(Texts("GS_FolderChosen"));
}

void MainMenuManager::UseDefaultCloudFolder() {
  CountAction();
  if (LocalGameServices* local = Local()) local->SetCloudDir({});
  RefreshServicesPanel();
}

void MainMenuManager::OpenCloud() {
  if (!CanUseMenu()) return;
  CountAction();
  PlaySound("sfx_se_ui_main_menu_select_01");
  // The refresh also writes the folder line of the cloud panel, which is why it is needed here
  // although the services panel stays closed.
  RefreshServicesPanel();
  SetShown(objCloudPanel, true);
}

void MainMenuManager::CloseCloud() { SetShown(objCloudPanel, false); }

// The cloud panel is closed as the confirmation opens, and neither answer opens it again.
void MainMenuManager::ActiveSaveCloudDialog() {
  CountAction();
  SetShown(objCloudPanel, false);
  SetShown(objDialogSaveCloud, true);
}

void MainMenuManager::AcceptSaveCloud() {
  CountAction();
  SetShown(objDialogSaveCloud, false);
  SaveToCloud();
}

void MainMenuManager::DeactiveSaveCloudDialog() { SetShown(objDialogSaveCloud, false); }

// No action is counted here because AcceptSaveCloud has already counted the press. LoadFromCloud
// has no confirmation before it and counts its own.
void MainMenuManager::SaveToCloud() { CloudManager::Instance().SaveToCloud(); }

void MainMenuManager::LoadFromCloud() {
  CountAction();
  CloudManager::Instance().LoadFromCloud(false);
  SetShown(objCloudPanel, false);
}

void MainMenuManager::OnCloudSaveState(bool ok) {
  DisplayMessage(Texts(ok ? "SaveCompleted" : "SaveFailed"));
  OffLoadingProgress();
}

// The progress display is taken down first, on success and failure alike. A success message is not
// shown at once, because loading the scene replaces this menu and its label; it waits in the
// file's own variable, which no menu object owns, until the new menu calls RefreshServicesPanel.
void MainMenuManager::OnCloudLoadState(bool ok) {
  OffLoadingProgress();
  if (!ok) return DisplayMessage(Texts("LoadFailed"));
  // The slots show what was loaded once the menu comes again.
  g_messageAfterReload = Texts("LoadCompleted");
  GetEngine().Scenes().Load("MenuScene");
}

void MainMenuManager::OnCloudNoData() {
  OffLoadingProgress();
  DisplayMessage(Texts("GS_NoCloudData"));
}

// At most one layer is closed per call, the platform's screens before the cloud confirmation, and
// true tells the caller that the key has been used. The services and cloud panels themselves are
// not handled here.
bool MainMenuManager::CloseServicesLayer() {
  if (ServicesScreens* screens = ServicesScreens::Instance(); screens && screens->CloseTop()) return true;
  if (Shown(objDialogSaveCloud)) {
    DeactiveSaveCloudDialog();
    return true;
  }
  return false;
}

}  // namespace pellmoor
