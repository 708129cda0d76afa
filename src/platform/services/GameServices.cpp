/*
 * Keeps game services on the local machine: sign-in state, achievements and leaderboards are text
 * records in a preference store, and saved games are checksummed files in a folder that a sync
 * tool may share between machines. Callers go through one current services object, which is either
 * an installed one or a built-in local fallback. Operations that change or open something need the
 * player signed in and report through a callback. Reads parse the stored text or scan the folder
 * anew, so no copy of the records is held between calls. A commit replaces a saved game through a
 * temporary file and a rename, and a later open or read accepts it only if its header and checksum
 * agree.
 */
#include "platform/services/GameServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"

namespace pellmoor {

namespace fs = std::filesystem;

namespace {

// Not owned: whoever installs an object keeps it alive until another one or null is installed.
// Null makes Current() return the local fallback.
GameServices* g_services = nullptr;

constexpr std::string_view kFormatLine = "PellmoorSavedGame 1";
constexpr std::size_t kMaxSavedGameBytes = 16u << 20;  // far above any saved state; a bigger file is foreign
constexpr std::string_view kCoverSuffix = ".cover.png";

std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// Zero padding makes text order equal time order for four-digit years, as in "2024-03-07
// 09:05:02". The saved-game code compares these texts with > to find the newest, and without
// padding month 10 would sort before month 9.
std::string DateText(const LocalDateTime& t) {
  return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " +
         TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

// Record fields are separated by '|' and entries by newlines; a text from outside never carries either.
std::string Clean(std::string_view text) {
  // Each separator becomes one space, so the length stays the same: "a|b" turns into "a b".
  std::string out(text);
  for (char& c : out)
    if (c == '|' || c == '\n' || c == '\r') c = ' ';
  return out;
}

// Gives at least one piece, even for empty text, so callers may read element 0 unchecked. Empty
// fields are kept: "5||x" gives "5", "" and "x". The pieces are views into the text, which has to
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(sep, from);
    out.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return out;
}

// The whole text must be a number in range: "12x", " 12" and "+12" fail. The output may already
// have been changed when this returns false, as "12x" stores 12 first.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Copies the text because strtod needs a terminating null, which a view does not promise. A text
// that fails to parse can still overwrite the output, so callers that go on after a failure set
// their own default again.
bool ParseDouble(std::string_view text, double& out) {
  if (text.empty() || text.size() > 40) return false;
  const std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && out == out;  // rejects NaN
}

// The flag tells an empty file, which reads well, from one that could not be read, as both return
// an empty string.
std::string ReadFile(const fs::path& path, bool& ok) {
  ok = false;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // The 4096 bytes on top of the data limit leave room for the header, matching the longest header
  // Decode accepts.
  if (ec || size > kMaxSavedGameBytes + 4096) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken delivers fewer bytes and counts as unreadable.
  ok = static_cast<std::size_t>(in.gcount()) == bytes.size();
  return bytes;
}

// Accepts an empty callback, and returns void so that callers can write "return Answer(...)" as
// their early exit.
void Answer(const std::function<void(ServiceStatus, const SavedGameInfo&)>& answer, ServiceStatus status,
            const SavedGameInfo& info = {}) {
  if (answer) answer(status, info);
}

}  // namespace

// The switch has no default case, so a compiler can warn when a new status is left out. A value
// outside the enum falls through to "unknown".
std::string_view ServiceStatusName(ServiceStatus status) {
  switch (status) {
    case ServiceStatus::Success:
      return "success";
    case ServiceStatus::NotSignedIn:
      return "not signed in";
    case ServiceStatus::Canceled:
      return "canceled";
    case ServiceStatus::NotFound:
      return "not found";
    case ServiceStatus::Damaged:
      return "damaged or not a saved game of this game";
    case ServiceStatus::WriteFailed:
      return "could not be written";
    case ServiceStatus::Unavailable:
      return "unavailable";
  }
  return "unknown";
}

// The fallback is built on the first call. The store is declared before the services that point to
// it, so it is also destroyed after them.
GameServices& GameServices::Current() {
  static MemoryPrefStore memory;
  static LocalGameServices local(
      &memory, fs::temp_directory_path() / "pellmoor-cloud",
      {{"highscore", BoardOrder::HigherFirst}, {"cleartime", BoardOrder::LowerFirst}});
  return g_services ? *g_services : local;
}

void GameServices::Install(GameServices* services) { g_services = services; }

// ---------------------------------------------------------------------------------------------------
// The local platform

LocalGameServices::LocalGameServices(PrefStore* store, fs::path cloudDir, std::vector<BoardDefinition> boards)
    : store_(store), defaultCloudDir_(std::move(cloudDir)), boards_(std::move(boards)) {
  // Reads the member, since the parameter has been moved from by now. The first board is the one
  // ShowLeaderboardUI opens for an empty id.
  if (!boards_.empty()) defaultBoard_ = boards_.front().id;
}

// Joins kind and id with a dot after the common prefix: kind "Board" and id "highscore" end in
// "Board.highscore". An empty id adds no dot, which is how the single settings such as "Player"
// are named.
std::string LocalGameServices::Key(std::string_view kind, std::string_view id) const {
  std::string k(kKeyPrefix);
  k += kind;
  if (!id.empty()) {
    k += '.';
    k += id;
  }
  return k;
}

// A clock set on this object wins, then the running engine's application, then a temporary
// Application, so a date can be had without an engine.
std::string LocalGameServices::Now() const {
  if (clock_) return DateText(clock_());
  if (Engine::HasCurrent()) return DateText(Engine::Current().App().Now());
  return DateText(Application().Now());
}

// Looked up on each use, so a newly chosen folder takes effect with the next operation. An empty
// or absent setting means the default folder.
fs::path LocalGameServices::CloudDir() const {
  if (store_) {
    const std::string_view chosen = store_->GetString(Key("CloudDir", {}));
    if (!chosen.empty()) return fs::path(std::string(chosen));
  }
  return defaultCloudDir_;
}

// An empty path removes the setting and so brings back the default folder. Without a store the
// call does nothing.
void LocalGameServices::SetCloudDir(const fs::path& dir) {
  if (!store_) return;
  if (dir.empty())
    store_->DeleteKey(Key("CloudDir", {}));
  else
    store_->SetString(Key("CloudDir", {}), dir.string());
}

// Creates the folder if it is missing, then writes a real file into it, because permissions alone
// do not reveal a read-only mount or a full disk. The reason is filled in only on failure and may
// be null.
bool LocalGameServices::UsableFolder(const fs::path& dir, std::string* why) {
  const auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (dir.empty() || !dir.is_absolute()) return fail("not an absolute path");
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The result of the creation is not looked at: whatever went wrong there, what counts is whether
  // a folder stands at this path now.
  if (!fs::is_directory(dir, ec)) return fail("not a folder");
  const fs::path probe = dir / ".pellmoor-probe";
  {
    std::ofstream out(probe, std::ios::binary);
    // The flush pushes the buffered bytes out, so a failed write shows here instead of going
    // unnoticed when the stream closes. The enclosing block closes the probe before it is removed.
    if (!(out << "probe") || !out.flush()) return fail("the folder takes no files");
  }
  fs::remove(probe, ec);
  return true;
}

bool LocalGameServices::StaysSignedOut() const { return store_ && store_->GetInt(Key("SignedOut", {})) != 0; }

// Respects an earlier sign-out by the player: while that mark is stored, this answers false.
// SignInByPlayer is the way to lift it.
void LocalGameServices::SignIn(Done done) {
  signedIn_ = !StaysSignedOut();
  if (done) done(signedIn_);
}

void LocalGameServices::SignInByPlayer(Done done) {
  // The mark has to go before SignIn runs, because SignIn reads it to decide the outcome.
  if (store_) store_->DeleteKey(Key("SignedOut", {}));
  SignIn(std::move(done));
}

void LocalGameServices::SignOut() {
  signedIn_ = false;
  // Stored as well as set in memory, so the next automatic SignIn also stays signed out.
  if (store_) store_->SetInt(Key("SignedOut", {}), 1);
}

std::string LocalGameServices::PlayerName() const {
  if (store_) {
    const std::string_view name = store_->GetString(Key("Player", {}));
    if (!name.empty()) return std::string(name);
  }
  return "Player";
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double percent, Done done) {
  // Written as !(percent >= 0) so that NaN is refused along with negative values; percent < 0
  // would let NaN through.
  if (!SignedIn() || !store_ || achievementId.empty() || !(percent >= 0)) {
    if (done) done(false);
    return;
  }
  // Progress is reported at kills and pick-ups: the key and the record are built in buffers kept for
  // the next report.
  std::string& key = keyScratch_;
  key.assign(kKeyPrefix).append("Achievement.");
  // The same replacement as Clean, done while appending so that no temporary string is needed.
  for (const char c : achievementId) key += c == '|' || c == '\n' || c == '\r' ? ' ' : c;
  double before = 0;
  const std::string_view stored = store_->GetString(key);
  const std::size_t bar = stored.find('|');
  // A first report finds an empty text. There is no bar, the parse fails, and the progress before
  // counts as 0.
  if (!ParseDouble(stored.substr(0, bar), before)) before = 0;
  std::string& record = recordScratch_;
  record.clear();
  // Progress never goes back, and an unlock keeps its first date.
  const double now = std::min(100.0, std::max(before, percent));
  char text[32];
  std::snprintf(text, sizeof text, "%g", now);
  record.append(text).append("|");
  // Only the step from below 100 to 100 unlocks. With 60 stored, a report of 100 writes "100|" and
  // the date; a second report of 100 finds 100 stored, takes the other branch and keeps that date.
  if (now >= 100 && before < 100) {
    record.append(Now());
    unlockedThisRun_.emplace_back(achievementId);
    notices_.emplace_back(achievementId);
    log::Info("game services: achievement unlocked " + std::string(achievementId));
  } else if (bar != std::string_view::npos) {
    // Copies the date between the first bar and a second one, or the end. With no second bar the
    // computed length is larger than what is left, and substr cuts it to the rest.
    record.append(stored.substr(bar + 1, stored.find('|', bar + 1) - bar - 1));
  }
  // An unchanged record is not written again. The key test lets a first report of 0 percent
  // through, so the achievement still gets a record and is listed.
  if (now != before || !store_->HasKey(key)) store_->SetString(key, record);
  if (done) done(true);
}

// The pointer leads into boards_ and is null for an unknown id, which is how ReportScore refuses
// boards that were not defined.
const BoardDefinition* LocalGameServices::Board(std::string_view id) const {
  for (const BoardDefinition& b : boards_)
    if (b.id == id) return &b;
  return nullptr;
}

// One line per entry, as in "1200|2024-03-07 09:05:02|Player", in the order ReportScore stored
// them: best first. TopScores and PlayerBest rely on that order and do not sort again.
std::vector<ScoreEntry> LocalGameServices::ReadBoard(std::string_view id) const {
  std::vector<ScoreEntry> out;
  if (!store_) return out;
  const std::string_view text = store_->GetString(Key("Board", id));
  if (text.empty()) return out;
  for (std::string_view line : Split(text, '\n')) {
    const std::vector<std::string_view> f = Split(line, '|');
    ScoreEntry e;
    if (f.size() != 3 || !ParseNumber(f[0], e.score)) continue;  // a damaged line is dropped, not the board
    e.postedAt = std::string(f[1]);
    e.player = std::string(f[2]);
    out.push_back(std::move(e));
  }
  return out;
}

void LocalGameServices::ReportScore(std::string_view boardId, std::int64_t score, Done done) {
  const BoardDefinition* board = Board(boardId);
  if (!SignedIn() || !store_ || !board) {
    if (done) done(false);
    return;
  }
  // Counts each accepted report, including scores that then fall off the end of the board.
  ++scoresPosted_;
  std::vector<ScoreEntry> entries = ReadBoard(boardId);
  // Appended last on purpose: the stable sort below then places the new score behind older equal
  // ones.
  entries.push_back({PlayerName(), score, Now()});
  const bool higher = board->order == BoardOrder::HigherFirst;
  // Equal scores keep the earlier post first, as boards rank ties.
  std::stable_sort(entries.begin(), entries.end(), [higher](const ScoreEntry& a, const ScoreEntry& b) {
    return higher ? a.score > b.score : a.score < b.score;
  });
  // Cut after sorting, so the worst entries go. The new score may be among them, and the report
  // still answers true.
  if (entries.size() > static_cast<std::size_t>(kBoardSize)) entries.resize(kBoardSize);
  std::string text;
  for (const ScoreEntry& e : entries) {
    if (!text.empty()) text += '\n';
    // A bar inside the name would make four fields, and ReadBoard drops any line that does not
    // have exactly three.
    text += std::to_string(e.score) + "|" + Clean(e.postedAt) + "|" + Clean(e.player);
  }
  store_->SetString(Key("Board", boardId), text);
  if (done) done(true);
}

std::vector<AchievementRecord> LocalGameServices::Achievements() const {
  std::vector<AchievementRecord> out;
  if (!store_) return out;
  // The closing dot keeps out keys whose kind merely begins with the same letters, and marks where
  // the id starts.
  const std::string prefix = Key("Achievement", {}) + ".";
  store_->ForEach([&](std::string_view key, const PrefEntry& entry) {
    if (key.substr(0, prefix.size()) != prefix || entry.kind != PrefKind::Text) return;
    AchievementRecord r;
    r.id = std::string(key.substr(prefix.size()));
    const std::vector<std::string_view> f = Split(entry.text, '|');
    if (!ParseDouble(f[0], r.progress)) r.progress = 0;
    if (f.size() > 1) r.unlockedAt = std::string(f[1]);
    out.push_back(std::move(r));
  });
  // Sorted by id, so the result does not depend on the order in which the store visits its keys.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return out;
}

std::vector<ScoreEntry> LocalGameServices::TopScores(std::string_view boardId, int count) const {
  std::vector<ScoreEntry> entries = ReadBoard(boardId);
  // A negative count returns the whole board. The test on the sign comes first because the cast
  // would turn -1 into a huge number.
  if (count >= 0 && entries.size() > static_cast<std::size_t>(count)) entries.resize(count);
  return entries;
}

std::optional<ScoreEntry> LocalGameServices::PlayerBest(std::string_view boardId) const {
  const std::string me = PlayerName();
  // The board is kept best first, so the first entry under the player's name is the best one: the
  // highest on "highscore", the lowest on "cleartime".
  for (const ScoreEntry& e : ReadBoard(boardId))
    if (e.player == me) return e;
  return std::nullopt;
}

bool LocalGameServices::ShowAchievementsUI() {
  if (!SignedIn() || !ScreenHost()) return false;
  ScreenHost()->ShowAchievements();
  return true;
}

bool LocalGameServices::ShowLeaderboardUI(std::string_view boardId) {
  if (!SignedIn() || !ScreenHost()) return false;
  ScreenHost()->ShowLeaderboard(boardId.empty() ? std::string_view(defaultBoard_) : boardId);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Saved games in the cloud folder

std::vector<SavedGameInfo> LocalGameServices::SavedGames() const {
  std::vector<SavedGameInfo> out;
  std::error_code ec;
  const fs::path dir = CloudDir();
  // The error code overloads keep a missing folder from throwing. The loop then ends at once and
  // the list is empty.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Only the last suffix counts, so "PellmoorSav.pmsave.bak" has the extension ".bak" and
    // backups and temporary files are passed over.
    if (it->path().extension() != savedgames::kExtension) continue;
    bool ok = false;
    const std::string bytes = ReadFile(it->path(), ok);
    if (!ok) continue;
    if (auto c = savedgames::Decode(bytes)) {
      // A sync tool's copies ("PellmoorSav (conflicted copy).pmsave") name the same game: listed once.
      if (std::none_of(out.begin(), out.end(), [&](const auto& g) { return g.name == c->info.name; }))
        out.push_back(c->info);
    }
  }
  // Newest first, by comparing the date texts.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.modifiedAt > b.modifiedAt; });
  return out;
}

void LocalGameServices::ShowSelectSavedGame(const SavedGamesDialog& request,
                                            std::function<void(ServiceStatus, const SavedGameInfo&)> answer) {
  if (!SignedIn()) return Answer(answer, ServiceStatus::NotSignedIn);
  if (!ScreenHost()) return Answer(answer, ServiceStatus::Unavailable);
  std::vector<SavedGameInfo> games = SavedGames();
  // The list is sorted newest first, so the cut drops the oldest. A negative limit lists them all.
  if (request.maxListed >= 0 && games.size() > static_cast<std::size_t>(request.maxListed))
    games.resize(request.maxListed);
  // From here the screen host has the callback, so the answer comes from the host and not from
  // this method.
  ScreenHost()->ShowSavedGames(request, games, std::move(answer));
}

void LocalGameServices::OpenSavedGame(std::string_view name, DataSource, ConflictStrategy conflict,
                                      std::function<void(ServiceStatus, const SavedGameInfo&)> answer) {
  if (!SignedIn()) return Answer(answer, ServiceStatus::NotSignedIn);
  if (!savedgames::IsValidName(name)) return Answer(answer, ServiceStatus::NotFound);
  // Every copy of this game in the folder takes part: the game's own file and those a sync tool made when
  // two machines saved at once. The strategy picks one; a damaged copy never wins.
  std::optional<SavedGameInfo> best;
  bool damaged = false;
  std::error_code ec;
  const fs::path dir = CloudDir();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != savedgames::kExtension) continue;
    const std::string stem = it->path().stem().string();
    // A cheap test before any file is read. It is wide on purpose, since a sync tool adds to the
    // end of the name; "Sav2" also passes when "Sav" is wanted, and the name inside the header
    // sorts it out below.
    if (stem.rfind(std::string(name), 0) != 0) continue;
    bool ok = false;
    const std::string bytes = ReadFile(it->path(), ok);
    std::string why;
    auto c = ok ? savedgames::Decode(bytes, &why) : std::nullopt;
    if (!c || c->info.name != name) {
      // Only the game's own file raises the damage warning. Other files with the same beginning
      // may belong to another game and are skipped silently.
      if (stem == name) {
        damaged = true;
        if (ok && c) why = "it holds another saved game";
        log::Warning("game services: the saved game " + it->path().string() + " is not usable (" +
                     (ok ? why : std::string("unreadable")) + ")");
      }
      continue;
    }
    // With LongestPlaytime, 900 seconds beats 600 whatever the dates are. Equal playtimes, and the
    // other strategies, go by the later date. On a full tie the copy met first stays.
    const bool better = !best || (conflict == ConflictStrategy::LongestPlaytime &&
                                          c->info.playedSeconds != best->playedSeconds
                                      ? c->info.playedSeconds > best->playedSeconds
                                      : c->info.modifiedAt > best->modifiedAt);
    if (better) best = c->info;
  }
  if (best) return Answer(answer, ServiceStatus::Success, *best);
  // Not there yet, or only a damaged file: opened as a new saved game, which a commit creates (or
  // replaces the damaged file with) and whose read reports the damage.
  if (damaged) log::Warning("game services: " + std::string(name) + " is opened as a new saved game");
  SavedGameInfo fresh;
  fresh.name = std::string(name);
  Answer(answer, ServiceStatus::Success, fresh);
}

void LocalGameServices::ReadSavedGame(
    const SavedGameInfo& game, std::function<void(ServiceStatus, const std::vector<std::uint8_t>&)> answer) {
  // Captures by reference, which holds because it is called only before this method returns.
  const auto reply = [&](ServiceStatus s, const std::vector<std::uint8_t>& data = {}) {
    if (answer) answer(s, data);
  };
  if (!SignedIn()) return reply(ServiceStatus::NotSignedIn);
  if (!savedgames::IsValidName(game.name)) return reply(ServiceStatus::NotFound);
  // The copy the open chose: the one whose date matches, else the game's own file.
  std::error_code ec;
  const fs::path dir = CloudDir();
  // The own file is kept aside and not answered at once, because a copy with the matching date may
  // come later in the scan.
  std::optional<savedgames::FileContents> own;
  bool sawOwn = false;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != savedgames::kExtension) continue;
    if (it->path().stem().string().rfind(game.name, 0) != 0) continue;
    bool ok = false;
    const std::string bytes = ReadFile(it->path(), ok);
    auto c = ok ? savedgames::Decode(bytes) : std::nullopt;
    // Noted before the decode result is checked, so an own file that cannot be decoded ends as
    // Damaged and is not mistaken for a new, empty saved game.
    if (it->path().stem() == game.name) sawOwn = true;
    if (!c || c->info.name != game.name) continue;
    // An empty date, as a newly opened game has, selects no copy here, and the game's own file
    // decides.
    if (!game.modifiedAt.empty() && c->info.modifiedAt == game.modifiedAt)
      return reply(ServiceStatus::Success, c->data);
    if (it->path().stem() == game.name) own = std::move(c);
  }
  if (own) return reply(ServiceStatus::Success, own->data);
  if (sawOwn) return reply(ServiceStatus::Damaged);
  // A saved game opened new and never committed holds no data.
  reply(ServiceStatus::Success, {});
}

void LocalGameServices::CommitSavedGame(const SavedGameInfo& game, const std::vector<std::uint8_t>& data,
                                        const SavedGameUpdate& update,
                                        std::function<void(ServiceStatus, const SavedGameInfo&)> answer) {
  if (!SignedIn()) return Answer(answer, ServiceStatus::NotSignedIn);
  // The size limit is the one Decode applies, so a file too large to be read back is never
  // written.
  if (!savedgames::IsValidName(game.name) || data.size() > kMaxSavedGameBytes)
    return Answer(answer, ServiceStatus::WriteFailed);
  const fs::path dir = CloudDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  SavedGameInfo info;
  info.name = game.name;
  info.description = Clean(update.description);
  info.playedSeconds = update.playedSeconds;
  info.modifiedAt = Now();
  info.hasCover = !update.coverPng.empty();
  std::string why;
  // The cover first: a crash between the two leaves the old data with a newer cover, never broken data.
  if (info.hasCover) {
    const std::string_view png(reinterpret_cast<const char*>(update.coverPng.data()), update.coverPng.size());
    if (!savedgames::WriteAtomically(dir / (game.name + std::string(kCoverSuffix)), png, false, &why)) {
      log::Warning("game services: the cover of " + game.name + " was not written (" + why + ")");
      // A missing cover does not stop the commit. The header is encoded after this point and
      // therefore records that there is none.
      info.hasCover = false;
    }
  }
  // A damaged file is not worth a backup: the backup it would replace may be the last good copy.
  const fs::path file = dir / (game.name + std::string(savedgames::kExtension));
  bool oldIsGood = false;
  {
    bool ok = false;
    const std::string old = ReadFile(file, ok);
    // A missing file also gives false here, and WriteAtomically then leaves an existing backup
    // untouched.
    oldIsGood = ok && savedgames::Decode(old).has_value();
  }
  if (!savedgames::WriteAtomically(file, savedgames::Encode(info, data), oldIsGood, &why)) {
    log::Warning("game services: the saved game " + game.name + " was not written (" + why + ")");
    return Answer(answer, ServiceStatus::WriteFailed);
  }
  // The info carries the new date, by which a later ReadSavedGame finds exactly this copy.
  Answer(answer, ServiceStatus::Success, info);
}

void LocalGameServices::DeleteSavedGame(const SavedGameInfo& game, Done done) {
  if (!SignedIn() || !savedgames::IsValidName(game.name)) {
    if (done) done(false);
    return;
  }
  const fs::path dir = CloudDir();
  std::error_code ec;
  const fs::path file = dir / (game.name + std::string(savedgames::kExtension));
  // The backup stays: a deleted saved game can still be brought back by hand.
  const bool removed = fs::remove(file, ec);
  // The cover may not exist, so its removal has no part in the answer, which speaks of the saved
  // game's file alone.
  fs::remove(dir / (game.name + std::string(kCoverSuffix)), ec);
  if (done) done(removed);
}

// Plain text lines in a fixed order: player, achievements, boards, cloud folder, saved games. A
// board line reads "board highscore #1 1200 Player 2024-03-07 09:05:02", with ranks counted from 1
// on each board.
std::vector<std::string> LocalGameServices::DescribeRecords() const {
  std::vector<std::string> lines;
  lines.push_back(std::string("player ") + PlayerName() +
                  (StaysSignedOut() ? " (signed out by the player)" : " (signed in at start)"));
  for (const AchievementRecord& r : Achievements()) {
    char progress[32];
    std::snprintf(progress, sizeof progress, "%g", r.progress);
    lines.push_back("achievement " + r.id + " " + progress + "%" +
                    (r.unlockedAt.empty() ? "" : " unlocked " + r.unlockedAt));
  }
  for (const BoardDefinition& b : boards_) {
    int rank = 0;
    for (const ScoreEntry& e : ReadBoard(b.id))
      lines.push_back("board " + b.id + " #" + std::to_string(++rank) + " " + std::to_string(e.score) + " " +
                      e.player + " " + e.postedAt);
  }
  lines.push_back("cloud folder " + CloudDir().string());
  for (const SavedGameInfo& g : SavedGames())
    lines.push_back("saved game " + g.name + " \"" + g.description + "\" " + g.modifiedAt +
                    (g.hasCover ? " with cover" : ""));
  return lines;
}

// ---------------------------------------------------------------------------------------------------
// Files

namespace savedgames {

// The name becomes a file name and a header line, so path separators and newlines are out, and a
// leading dot is refused, which rules out "..". The ranges are spelled out so that the locale has
// no say. Encode writes the name as it is and depends on this check.
bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

// The common CRC-32 with the reflected polynomial: "123456789" gives 0xCBF43926 and empty input
// gives 0. The value is stored in each file, so a change here would make existing saved games fail
// to decode.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    // Entry i is the remainder of the single byte i after eight shifts, which lets the loop below
    // take a whole byte per step.
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string Encode(const SavedGameInfo& info, const std::vector<std::uint8_t>& data) {
  const std::string_view body(reinterpret_cast<const char*>(data.data()), data.size());
  char played[48];
  // Three decimals are kept, so 12.3456 seconds come back as 12.346.
  std::snprintf(played, sizeof played, "%.3f", info.playedSeconds);
  std::ostringstream out;
  // The header ends at the first blank line. Cleaning the free texts keeps newlines out of them,
  // so a description cannot end the header early; the data after it may hold any bytes.
  out << kFormatLine << "\n"
      << "name=" << info.name << "\n"
      << "played=" << played << "\n"
      << "description=" << Clean(info.description) << "\n"
      << "modified=" << Clean(info.modifiedAt) << "\n"
      << "cover=" << (info.hasCover ? 1 : 0) << "\n"
      << "size=" << data.size() << "\n"
      << "crc=" << Crc32(body) << "\n\n";
  std::string text = out.str();
  text.append(body);
  return text;
}

// Checks everything before returning anything: the result is either a complete saved game or
// nullopt, with the reason in why if that is not null.
std::optional<FileContents> Decode(std::string_view bytes, std::string* why) {
  const auto fail = [why](const char* reason) -> std::optional<FileContents> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const std::size_t headerEnd = bytes.find("\n\n");
  // The limit keeps a foreign file, whose first blank line may lie far inside, from being split
  // into lines.
  if (headerEnd == std::string_view::npos || headerEnd > 4096) return fail("no header");
  const std::vector<std::string_view> lines = Split(bytes.substr(0, headerEnd), '\n');
  if (lines.empty() || lines[0] != kFormatLine) return fail("not a saved game of this game");
  FileContents c;
  std::size_t size = 0;
  std::uint32_t crc = 0;
  bool haveName = false, haveSize = false, haveCrc = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t eq = lines[i].find('=');
    if (eq == std::string_view::npos) return fail("a header line without '='");
    // Cut at the first '=', so a description may contain more of them: "description=a=b" gives
    // "a=b".
    const std::string_view k = lines[i].substr(0, eq), v = lines[i].substr(eq + 1);
    // Keys that match no branch are ignored, so an extra header line does not make a file
    // unreadable. The order of the lines is free.
    if (k == "name") {
      if (!IsValidName(v)) return fail("a bad name");
      c.info.name = std::string(v);
      haveName = true;
    } else if (k == "played") {
      if (!ParseDouble(v, c.info.playedSeconds)) return fail("a bad played time");
    } else if (k == "description") {
      c.info.description = std::string(v);
    } else if (k == "modified") {
      c.info.modifiedAt = std::string(v);
    } else if (k == "cover") {
      c.info.hasCover = v == "1";
    } else if (k == "size") {
      if (!ParseNumber(v, size) || size > kMaxSavedGameBytes) return fail("a bad size");
      haveSize = true;
    } else if (k == "crc") {
      if (!ParseNumber(v, crc)) return fail("a bad checksum");
      haveCrc = true;
    }
  }
  // Without these three the data cannot be identified or verified. The other fields are optional
  // and keep their defaults.
  if (!haveName || !haveSize || !haveCrc) return fail("the header is incomplete");
  const std::string_view body = bytes.substr(headerEnd + 2);
  // Compared before the checksum, so that a file cut off halfway gets a reason of its own. The
  // data must fill the rest of the file exactly.
  if (body.size() != size) return fail("the data is cut short or too long");
  if (Crc32(body) != crc) return fail("the data does not match its checksum");
  c.data.assign(body.begin(), body.end());
  return c;
}

bool WriteAtomically(const fs::path& path, std::string_view bytes, bool backup, std::string* why) {
  const auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // Placed beside the target because a rename replaces a file in one step only within one file
  // system. O_TRUNC below clears what an interrupted write may have left.
  const fs::path tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp.string());
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One write may take fewer bytes than asked. If 4 of 10 go out, the next round starts at
    // offset 4 with 6 left.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      std::error_code ec;
      fs::remove(tmp, ec);
      return fail("cannot write " + tmp.string() + " (the disk may be full)");
    }
    done += static_cast<std::size_t>(n);
  }
  // The data has to reach the disk before the rename; otherwise a power cut could leave the final
  // name on a file with missing contents.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::error_code ec;
    fs::remove(tmp, ec);
    return fail("cannot flush " + tmp.string());
  }
  std::error_code ec;
  if (backup && fs::exists(path, ec)) {
    // The backup is a second name for the old file, so the old copy is never out of place: the rename
    // below replaces the main name in one step.
    const fs::path bak = path.string() + ".bak";
    // A hard link cannot be made over an existing name, so the previous backup goes first.
    fs::remove(bak, ec);
    fs::create_hard_link(path, bak, ec);
    // Some file systems have no hard links; there the old file is copied. If that fails too, the
    // write goes on without a backup and only logs it.
    if (ec) fs::copy_file(path, bak, fs::copy_options::overwrite_existing, ec);
    if (ec) log::Warning("game services: no backup of " + path.string() + " (" + ec.message() + ")");
  }
  // Readers see either the old file or the new one, never a partial one. If the rename fails, the
  // old file is still in place and only the temporary one is removed.
  fs::rename(tmp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return fail("cannot rename " + tmp.string() + " (" + ec.message() + ")");
  }
  // The rename itself reaches the disk with the folder's entry.
  const int dirFd =
      ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
  // The new file already stands under its name, so a folder that cannot be opened does not turn
  // the result into a failure.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace savedgames

}  // namespace pellmoor
