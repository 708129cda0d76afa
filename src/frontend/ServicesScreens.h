// The game-services platform's own screens, drawn by the game in the menu: the achievements (all 25 with
// their names, descriptions, locked or unlocked look and unlock dates), a leaderboard (its top 10 with
// dates and the player's own best, and a switch to the other board) and the saved-game selection dialog
// (at most one saved game listed, with create and delete where the request offers them). It is the
// platform's screen host while the menu is up.
//
// Scene: children "Achievements" (with "Summary" and "Entry1".."Entry25", each holding "Icon", "Name",
// "Desc" and "Date"), "Leaderboard" (with "Board", "Rows/Row1".."Row10" each holding "Rank", "Player",
// "Score" and "Date", "Best" and "Empty") and "SavedGames" (with "Title", "Entry" holding "Description",
// "Date" and "Delete", "Create", "Empty").
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/GameServices.h"

namespace pellmoor {

class ServicesScreens : public Component, public ServicesScreenHost {
 public:
  static ServicesScreens* Instance() { return instance_; }
  static void Describe(TypeBuilder<ServicesScreens>& b);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void ShowAchievements() override;
  void ShowLeaderboard(std::string_view boardId) override;
  void ShowSavedGames(const SavedGamesDialog& request, const std::vector<SavedGameInfo>& games,
                      std::function<void(ServiceStatus, const SavedGameInfo&)> answer) override;

  void CloseAchievements();
  void CloseLeaderboard();
  void NextBoard();
  void PickSavedGame();
  void CreateSavedGame();
  void DeleteSavedGame();
  void CancelSavedGames();

  // Whether one of the screens is up.
  bool AnyShown() const;
  // Closes the topmost screen (Escape); false when none was up.
  bool CloseTop();
  const std::string& BoardShown() const { return board_; }

 private:
  void Answer(ServiceStatus status, const SavedGameInfo& game);
  void FillSavedGames();

  SceneObject* achievements_ = nullptr;
  SceneObject* leaderboard_ = nullptr;
  SceneObject* savedGames_ = nullptr;
  std::string board_;
  SavedGamesDialog request_;
  std::vector<SavedGameInfo> games_;
  std::function<void(ServiceStatus, const SavedGameInfo&)> answer_;
  static ServicesScreens* instance_;
};

// How a board shows a score: the clear-time board as minutes, seconds and hundredths, the others as a
// number with thousands separated.
std::string BoardScoreText(std::string_view boardId, std::int64_t score);

}  // namespace pellmoor
