/*
 * Fills and shows three panels of the menu scene with data from GameServices: the achievements,
 * one leaderboard at a time, and the saved-game dialog. OnCreate looks up the panels and registers
 * the component as screen host; the Show methods then write a panel's labels by child name before
 * making it visible. The first two panels only display, while the dialog also keeps its request,
 * its list and a callback. Picking, creating, cancelling, replacing the dialog and destroying the
 * component all go through Answer, which hides the dialog and runs the callback at most once.
 */
#include "frontend/ServicesScreens.h"

#include <algorithm>

#include "core/Achievements.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/Economy.h"
#include "play/PlayHelpers.h"

namespace pellmoor {

ServicesScreens* ServicesScreens::instance_ = nullptr;

namespace {

constexpr Color kUnlockedColor{1, 1, 1, 1};
constexpr Color kLockedColor{0.45f, 0.45f, 0.5f, 1};
constexpr Color kLockedText{0.62f, 0.64f, 0.7f, 1};
constexpr Color kGold{1, 0.85f, 0.3f, 1};
// Used both as the number of scores asked for and as the number of row children looked up, so the
// two always match.
constexpr int kRows = 10;

// Gives null when the root, the child or its Label is missing, so a scene may leave a label out
// and SetLabel then does nothing.
Label* LabelOf(SceneObject* root, std::string_view path) {
  SceneObject* o = root ? root->FindChild(path) : nullptr;
  return o ? o->Get<Label>() : nullptr;
}

void SetLabel(SceneObject* root, std::string_view path, std::string_view text) {
  if (Label* l = LabelOf(root, path)) l->SetText(text);
}

std::string Texts(std::string_view key) { return TextTable::Instance().Get(key); }

}  // namespace

// The clear-time score is in milliseconds and its parts are cut, not rounded: 83456 gives 1
// minute, 83 % 60 = 23 seconds and 8345 % 100 = 45 hundredths, so "1:23.45". A negative score
// shows as "0:00.00", and minutes run on past 59 because there is no hours part.
std::string BoardScoreText(std::string_view boardId, std::int64_t score) {
  if (boardId != settings::kBoardCleartime) return GroupThousands(score);
  const std::int64_t ms = std::max<std::int64_t>(score, 0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%02lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms / 10 % 100));
  return buf;
}

void ServicesScreens::Describe(TypeBuilder<ServicesScreens>& b) {
  b.Op("CloseAchievements", &ServicesScreens::CloseAchievements)
      .Op("CloseLeaderboard", &ServicesScreens::CloseLeaderboard)
      .Op("NextBoard", &ServicesScreens::NextBoard)
      .Op("PickSavedGame", &ServicesScreens::PickSavedGame)
      .Op("CreateSavedGame", &ServicesScreens::CreateSavedGame)
      .Op("DeleteSavedGame", &ServicesScreens::DeleteSavedGame)
      .Op("CancelSavedGames", &ServicesScreens::CancelSavedGames);
}

void ServicesScreens::OnCreate() {
  instance_ = this;
  achievements_ = Object().FindChild("Achievements");
  leaderboard_ = Object().FindChild("Leaderboard");
  savedGames_ = Object().FindChild("SavedGames");
  // Registered last, so the panel pointers are set before a Show call can come in.
  GameServices::Current().SetScreenHost(this);
}

void ServicesScreens::OnStart() {
  for (SceneObject* o : {achievements_, leaderboard_, savedGames_}) SetShown(o, false);
}

void ServicesScreens::OnDestroy() {
  GameServices::Current().ClearScreenHost(this);
  // A dialog that goes with its scene answers, so that no one waits for it.
  if (answer_) Answer(ServiceStatus::Canceled, {});
  // Another instance may have set the pointer in its own OnCreate; clearing it then would lose the
  // newer one.
  if (instance_ == this) instance_ = nullptr;
}

bool ServicesScreens::AnyShown() const {
  return Shown(achievements_) || Shown(leaderboard_) || Shown(savedGames_);
}

// Closes one panel per call, the saved-game dialog first. That one goes through CancelSavedGames
// rather than a plain hide, because its caller waits for an answer.
bool ServicesScreens::CloseTop() {
  if (Shown(savedGames_)) return CancelSavedGames(), true;
  if (Shown(leaderboard_)) return CloseLeaderboard(), true;
  if (Shown(achievements_)) return CloseAchievements(), true;
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Achievements

void ServicesScreens::ShowAchievements() {
  if (!achievements_) return;
  const std::vector<AchievementRecord> records = GameServices::Current().Achievements();
  int unlocked = 0;
  // In the order of their record positions, which groups the families roughly as the players meet them.
  std::vector<const AchievementInfo*> order;
  for (const AchievementInfo& info : kAchievementTable) order.push_back(&info);
  // The place in this sorted list picks the scene entry, so the lowest value goes to "Entry1"
  // wherever it stands in the table. Equal values keep their table order.
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    return static_cast<int>(a->value) < static_cast<int>(b->value);
  });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const AchievementInfo& info = *order[i];
    SceneObject* entry = achievements_->FindChild("Entry" + std::to_string(i + 1));
    if (!entry) continue;
    const std::string key = AchievementKey(info.position);
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.id == key; });
    // An achievement without a record counts as locked. The end check must come first, as there is
    // no record to read in that case.
    const bool done = found != records.end() && found->Unlocked();
    unlocked += done ? 1 : 0;
    SetLabel(entry, "Name", Texts(info.name));
    SetLabel(entry, "Desc", Texts(std::string(info.name) + "_Desc"));
    // Shows the first 16 characters of the unlock time; substr keeps a shorter text whole.
    SetLabel(entry, "Date", done ? found->unlockedAt.substr(0, 16) : Texts("GS_Locked"));
    if (SceneObject* icon = entry->FindChild("Icon"))
      if (Sprite* s = icon->Get<Sprite>()) s->SetColor(done ? kUnlockedColor : kLockedColor);
    if (Label* n = LabelOf(entry, "Name")) n->SetColor(done ? kGold : kLockedText);
    if (Label* d = LabelOf(entry, "Date")) d->SetColor(done ? kUnlockedColor : kLockedText);
    SetShown(entry->FindChild("Lock"), !done);
  }
  SetLabel(achievements_, "Summary",
           std::to_string(unlocked) + " / " + std::to_string(kAchievementCount) + "  " +
               GameServices::Current().PlayerName());
  SetShown(achievements_, true);
}

void ServicesScreens::CloseAchievements() { SetShown(achievements_, false); }

// ---------------------------------------------------------------------------------------------------
// Leaderboards

void ServicesScreens::ShowLeaderboard(std::string_view boardId) {
  if (!leaderboard_) return;
  // Kept after the call because NextBoard reads it to choose the other board.
  board_ = std::string(boardId);
  GameServices& platform = GameServices::Current();
  const bool clearTime = board_ == settings::kBoardCleartime;
  SetLabel(leaderboard_, "Board", Texts(clearTime ? "LB_Cleartime" : "LB_Highscore"));
  const std::vector<ScoreEntry> top = platform.TopScores(board_, kRows);
  for (int i = 0; i < kRows; ++i) {
    SceneObject* row = leaderboard_->FindChild("Rows/Row" + std::to_string(i + 1));
    if (!row) continue;
    const bool has = static_cast<std::size_t>(i) < top.size();
    // The rows are reused between boards, so those past the end of a shorter list are hidden;
    // otherwise they would keep the old scores.
    SetShown(row, has);
    if (!has) continue;
    const ScoreEntry& e = top[static_cast<std::size_t>(i)];
    SetLabel(row, "Rank", std::to_string(i + 1));
    SetLabel(row, "Player", e.player);
    SetLabel(row, "Score", BoardScoreText(board_, e.score));
    SetLabel(row, "Date", e.postedAt.substr(0, 16));
  }
  SetShown(leaderboard_->FindChild("Empty"), top.empty());
  // Asked for separately from the top list, so the player's best can show even when it is not
  // among the rows. Without one, the empty text clears what the previous board left.
  const std::optional<ScoreEntry> best = platform.PlayerBest(board_);
  SetLabel(leaderboard_, "Best",
           best ? Texts("GS_YourBest") + "  " + BoardScoreText(board_, best->score) : std::string());
  // The switch names the board it leads to, not the one shown.
  SetLabel(leaderboard_, "Switch/Next", Texts(clearTime ? "LB_Highscore" : "LB_Cleartime"));
  SetShown(leaderboard_, true);
}

void ServicesScreens::CloseLeaderboard() { SetShown(leaderboard_, false); }

// Any board other than clear time, or none shown yet, leads to the clear-time board.
void ServicesScreens::NextBoard() {
  ShowLeaderboard(board_ == settings::kBoardCleartime ? settings::kBoardHighscore
                                                      : settings::kBoardCleartime);
}

// ---------------------------------------------------------------------------------------------------
// Saved games

void ServicesScreens::ShowSavedGames(const SavedGamesDialog& request, const std::vector<SavedGameInfo>& games,
                                     std::function<void(ServiceStatus, const SavedGameInfo&)> answer) {
  // With no panel in the scene the caller is answered at once, as no button could answer it later.
  if (!savedGames_) {
    if (answer) answer(ServiceStatus::Unavailable, {});
    return;
  }
  // A dialog still up is answered first: a new request replaces it.
  if (answer_) Answer(ServiceStatus::Canceled, {});
  request_ = request;
  games_ = games;
  // Set only after the old dialog was answered, since Answer empties answer_ and would drop the
  // new callback.
  answer_ = std::move(answer);
  FillSavedGames();
  SetShown(savedGames_, true);
}

void ServicesScreens::FillSavedGames() {
  SetLabel(savedGames_, "Title", request_.title);
  // Only the first game is listed, however many there are. Picking and deleting also act on
  // games_.front(), so all three must keep using the same element.
  const bool any = !games_.empty() && request_.maxListed > 0;
  SceneObject* entry = savedGames_->FindChild("Entry");
  SetShown(entry, any);
  if (any) {
    const SavedGameInfo& g = games_.front();
    SetLabel(entry, "Description", g.description.empty() ? g.name : g.description);
    SetLabel(entry, "Date", g.modifiedAt);
    SetShown(entry->FindChild("Delete"), request_.allowDelete);
  }
  SetShown(savedGames_->FindChild("Create"), request_.allowCreate);
  SetShown(savedGames_->FindChild("Empty"), !any);
}

void ServicesScreens::Answer(ServiceStatus status, const SavedGameInfo& game) {
  SetShown(savedGames_, false);
  // The callback is taken out before it runs, so it can open a new dialog without that dialog's
  // callback being wiped afterwards. The null assignment is needed because a moved-from
  // std::function has no guaranteed state, and answer_ is tested to see whether a dialog still
  // waits.
  auto answer = std::move(answer_);
  answer_ = nullptr;
  if (answer) answer(status, game);
}

void ServicesScreens::PickSavedGame() {
  if (games_.empty()) return;
  Answer(ServiceStatus::Success, games_.front());
}

void ServicesScreens::CreateSavedGame() {
  if (!request_.allowCreate) return;
  // A new saved game has no name yet: the game names the one it opens.
  SavedGameInfo fresh;
  Answer(ServiceStatus::Success, fresh);
}

void ServicesScreens::DeleteSavedGame() {
  if (!request_.allowDelete || games_.empty()) return;
  // The callback captures nothing, so it does not depend on this component still existing when it
  // runs.
  GameServices::Current().DeleteSavedGame(games_.front(), [](bool ok) {
    if (!ok) log::Warning("the saved game could not be deleted");
  });
  // The dialog stays open after a delete: the list is read again and redrawn, and the caller gets
  // no answer yet.
  games_ = GameServices::Current().SavedGames();
  FillSavedGames();
}

void ServicesScreens::CancelSavedGames() { Answer(ServiceStatus::Canceled, {}); }

}  // namespace pellmoor
