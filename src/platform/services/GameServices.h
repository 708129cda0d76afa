// The game-services platform as the game sees it: a signed-in player, achievement progress, leaderboard
// scores, the platform's own achievement and leaderboard screens, and saved games with a selection dialog,
// conflict resolution, metadata and a cover picture. A phone's platform would answer later; every answer
// therefore comes through a callback, which the local platform calls at once (or when the player has
// answered one of its dialogs).
//
// The desktop build ships LocalGameServices: the player is a local profile, signed in unless they sign out;
// achievements and scores are records in the preference store (keys under "GameServices.", so they are
// committed and survive a kill like the rest of the saved state); saved games are files in a cloud folder
// that a sync tool or a network drive may share between machines.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"

namespace pellmoor {

class PrefStore;

// An achievement as the platform records it.
struct AchievementRecord {
  std::string id;
  double progress = 0;     // percent, 100 once unlocked
  std::string unlockedAt;  // local date and time of the unlock ("2026-12-24 21:05"), empty while locked
  bool Unlocked() const { return progress >= 100; }
};

// Which scores a board ranks first.
enum class BoardOrder : std::uint8_t { HigherFirst, LowerFirst };

struct ScoreEntry {
  std::string player;
  std::int64_t score = 0;
  std::string postedAt;  // local date and time
};

// What the game may change when it commits a saved game.
struct SavedGameUpdate {
  double playedSeconds = 0;
  std::string description;
  std::vector<std::uint8_t> coverPng;  // empty: no cover
};

struct SavedGameInfo {
  std::string name;
  std::string description;
  double playedSeconds = 0;
  std::string modifiedAt;  // local date and time of the last commit
  bool hasCover = false;
};

enum class ServiceStatus : std::uint8_t {
  Success,
  NotSignedIn,
  Canceled,     // the player backed out of a dialog
  NotFound,     // no saved game of that name, or no data in it
  Damaged,      // the file is not a saved game of this game, or it is broken
  WriteFailed,  // the folder could not be written (full disk, no rights)
  Unavailable,  // the platform cannot do this here (no dialog can be drawn)
};
std::string_view ServiceStatusName(ServiceStatus status);

// How two copies of one saved game are reconciled when the folder holds more than one.
enum class ConflictStrategy : std::uint8_t { LongestPlaytime, MostRecentlySaved };
enum class DataSource : std::uint8_t { ReadCacheOrNetwork, ReadNetworkOnly };

// The selection dialog's request.
struct SavedGamesDialog {
  std::string title;
  int maxListed = 1;
  bool allowCreate = false;
  bool allowDelete = false;
};

// The platform's screens are drawn by the game's UI, which installs a host while a scene that can show them
// is up. Without one the screens cannot open.
class ServicesScreenHost {
 public:
  virtual ~ServicesScreenHost() = default;
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboard(std::string_view boardId) = 0;
  // Lists up to `request.maxListed` of `games`; answers with the picked game, or a new one's name when the
  // player creates one, or Canceled.
  virtual void ShowSavedGames(const SavedGamesDialog& request, const std::vector<SavedGameInfo>& games,
                              std::function<void(ServiceStatus, const SavedGameInfo&)> answer) = 0;
};

class GameServices {
 public:
  using Done = std::function<void(bool ok)>;
  virtual ~GameServices() = default;

  // --- Sign-in -----------------------------------------------------------------------------------------
  virtual bool SignedIn() const = 0;
  // The quiet sign-in at start: it fails while the player has chosen to stay signed out.
  virtual void SignIn(Done done) = 0;
  // The player asks to sign in (a platform's own sign-in screen): it also ends a choice to stay out.
  virtual void SignInByPlayer(Done done) = 0;
  // Signs out and stays so across runs until the player signs in again.
  virtual void SignOut() = 0;
  virtual std::string PlayerName() const = 0;

  // --- Achievements and leaderboards ------------------------------------------------------------------
  // Progress in percent; 100 unlocks. Refused while signed out.
  virtual void ReportProgress(std::string_view achievementId, double percent, Done done) = 0;
  virtual void ReportScore(std::string_view boardId, std::int64_t score, Done done) = 0;
  virtual std::vector<AchievementRecord> Achievements() const = 0;
  // The best `count` entries of a board, best first.
  virtual std::vector<ScoreEntry> TopScores(std::string_view boardId, int count) const = 0;
  virtual std::optional<ScoreEntry> PlayerBest(std::string_view boardId) const = 0;
  // The board screen shown when none is named.
  virtual void SetDefaultBoard(std::string_view boardId) = 0;
  virtual bool ShowAchievementsUI() = 0;
  virtual bool ShowLeaderboardUI(std::string_view boardId = {}) = 0;

  // --- Saved games ------------------------------------------------------------------------------------
  virtual void ShowSelectSavedGame(const SavedGamesDialog& request,
                                   std::function<void(ServiceStatus, const SavedGameInfo&)> answer) = 0;
  virtual void OpenSavedGame(std::string_view name, DataSource source, ConflictStrategy conflict,
                             std::function<void(ServiceStatus, const SavedGameInfo&)> answer) = 0;
  virtual void ReadSavedGame(const SavedGameInfo& game,
                             std::function<void(ServiceStatus, const std::vector<std::uint8_t>&)> answer) = 0;
  virtual void CommitSavedGame(const SavedGameInfo& game, const std::vector<std::uint8_t>& data,
                               const SavedGameUpdate& update,
                               std::function<void(ServiceStatus, const SavedGameInfo&)> answer) = 0;
  virtual void DeleteSavedGame(const SavedGameInfo& game, Done done) = 0;
  virtual std::vector<SavedGameInfo> SavedGames() const = 0;

  // --- Screens ----------------------------------------------------------------------------------------
  void SetScreenHost(ServicesScreenHost* host) { host_ = host; }
  void ClearScreenHost(const ServicesScreenHost* host) {
    if (host_ == host) host_ = nullptr;
  }
  ServicesScreenHost* ScreenHost() const { return host_; }

  // Posts and unlocks of this process, for the run report.
  int ScoresPosted() const { return scoresPosted_; }
  const std::vector<std::string>& UnlockedThisRun() const { return unlockedThisRun_; }
  // Unlocks not yet shown as a notice; whichever scene is up takes them, as a platform's overlay would.
  std::vector<std::string> TakeUnlockNotices() { return std::exchange(notices_, {}); }

  // The platform the game uses; a local one on an in-memory store unless another is installed.
  static GameServices& Current();
  static void Install(GameServices* services);

 protected:
  int scoresPosted_ = 0;
  std::vector<std::string> unlockedThisRun_;
  std::vector<std::string> notices_;

 private:
  ServicesScreenHost* host_ = nullptr;
};

// A board of the local platform: its identifier and which scores rank first.
struct BoardDefinition {
  std::string id;
  BoardOrder order = BoardOrder::HigherFirst;
};

class LocalGameServices final : public GameServices {
 public:
  static constexpr std::string_view kKeyPrefix = "GameServices.";
  static constexpr int kBoardSize = 10;

  // `store` keeps the records (null: the preference store the game uses must be given later with SetStore);
  // `cloudDir` is the folder of saved games.
  LocalGameServices(PrefStore* store, std::filesystem::path cloudDir, std::vector<BoardDefinition> boards);

  void SetStore(PrefStore* store) { store_ = store; }
  // Local date and time for records; the application's clock by default.
  void SetClock(std::function<LocalDateTime()> clock) { clock_ = std::move(clock); }

  // The cloud folder: the one given at start, unless the player named another in the services panel
  // (kept in the store).
  std::filesystem::path CloudDir() const;
  void SetCloudDir(const std::filesystem::path& dir);  // empty: back to the one given at start
  const std::filesystem::path& DefaultCloudDir() const { return defaultCloudDir_; }
  void SetDefaultCloudDir(std::filesystem::path dir) { defaultCloudDir_ = std::move(dir); }
  // Checks that `dir` can hold saved games (an absolute path to a folder that exists or can be made, and
  // takes a file); the reason in `why` when not.
  static bool UsableFolder(const std::filesystem::path& dir, std::string* why);
  // Where the services panel takes a folder the player names (the desktop's clipboard).
  void SetFolderSource(std::function<std::string()> source) { folderSource_ = std::move(source); }
  std::string FolderFromSource() const { return folderSource_ ? folderSource_() : std::string(); }

  bool SignedIn() const override { return signedIn_; }
  void SignIn(Done done) override;
  void SignInByPlayer(Done done) override;
  void SignOut() override;
  // Whether the player chose to stay signed out.
  bool StaysSignedOut() const;
  std::string PlayerName() const override;

  void ReportProgress(std::string_view achievementId, double percent, Done done) override;
  void ReportScore(std::string_view boardId, std::int64_t score, Done done) override;
  std::vector<AchievementRecord> Achievements() const override;
  std::vector<ScoreEntry> TopScores(std::string_view boardId, int count) const override;
  std::optional<ScoreEntry> PlayerBest(std::string_view boardId) const override;
  void SetDefaultBoard(std::string_view boardId) override { defaultBoard_ = boardId; }
  const std::string& DefaultBoard() const { return defaultBoard_; }
  bool ShowAchievementsUI() override;
  bool ShowLeaderboardUI(std::string_view boardId = {}) override;

  void ShowSelectSavedGame(const SavedGamesDialog& request,
                           std::function<void(ServiceStatus, const SavedGameInfo&)> answer) override;
  void OpenSavedGame(std::string_view name, DataSource source, ConflictStrategy conflict,
                     std::function<void(ServiceStatus, const SavedGameInfo&)> answer) override;
  void ReadSavedGame(const SavedGameInfo& game,
                     std::function<void(ServiceStatus, const std::vector<std::uint8_t>&)> answer) override;
  void CommitSavedGame(const SavedGameInfo& game, const std::vector<std::uint8_t>& data,
                       const SavedGameUpdate& update,
                       std::function<void(ServiceStatus, const SavedGameInfo&)> answer) override;
  void DeleteSavedGame(const SavedGameInfo& game, Done done) override;
  std::vector<SavedGameInfo> SavedGames() const override;

  // Lines describing every record, for --dump-prefs.
  std::vector<std::string> DescribeRecords() const;

 private:
  std::string Now() const;
  std::string Key(std::string_view kind, std::string_view id) const;
  const BoardDefinition* Board(std::string_view id) const;
  std::vector<ScoreEntry> ReadBoard(std::string_view id) const;

  PrefStore* store_ = nullptr;
  std::filesystem::path defaultCloudDir_;
  std::vector<BoardDefinition> boards_;
  std::string defaultBoard_;
  std::function<LocalDateTime()> clock_;
  std::function<std::string()> folderSource_;
  bool signedIn_ = false;
  std::string keyScratch_, recordScratch_;  // reused by ReportProgress
};

// --- The cloud folder's files -------------------------------------------------------------------------
// One saved game is "<name>.pmsave": a header of text lines (format, name, played seconds, description,
// date, cover flag, data size and CRC-32), a blank line, then the data. Its cover is "<name>.cover.png".
// Writes go to a temporary file that is flushed and renamed over the old one, which is kept first as
// "<name>.pmsave.bak"; so the folder always holds a whole old copy or a whole new one.
namespace savedgames {

inline constexpr std::string_view kExtension = ".pmsave";

struct FileContents {
  SavedGameInfo info;
  std::vector<std::uint8_t> data;
};

// A saved game's name is used as a file name: letters, digits, '_', '-' and '.', not starting with '.',
// at most 64 characters.
bool IsValidName(std::string_view name);

std::string Encode(const SavedGameInfo& info, const std::vector<std::uint8_t>& data);
// Fails (nullopt, with the reason in `why`) on anything that is not a whole saved game of this game.
std::optional<FileContents> Decode(std::string_view bytes, std::string* why = nullptr);

// Writes `bytes` to `path` atomically (temporary file, flush, rename), keeping the old file as a backup
// when `backup` is set. False with the reason in `why` when nothing was replaced.
bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, bool backup,
                     std::string* why);

std::uint32_t Crc32(std::string_view bytes);

}  // namespace savedgames

}  // namespace pellmoor
