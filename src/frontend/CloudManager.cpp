/*
 * Turns the saved state into one colon-separated text and back, and carries that text to and from
 * the platform's saved games or a plain file. The text is the tag, the fields of each slot in the
 * order of one table, then the tutorial flags; writer and reader both walk that table, so position
 * alone says what a value is. SaveToCloud and LoadFromCloud set bLoadForSave and share one chain
 * of callbacks: dialog, open, then Opened commits or reads. Finished passes success or failure to
 * the menu.
 */
#include "frontend/CloudManager.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <variant>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SocialManager.h"
#include "frontend/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/GameServices.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {

namespace keys = prefkeys;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<CloudManager> g_cloud;

using Kind = CloudField::Kind;

// Position is the format: names are not written into the text, so adding, removing or moving an
// entry shifts the later values of texts already saved.
std::vector<CloudField> MakeSlotFields() {
  namespace s = keys::slot;
  std::vector<CloudField> f;
  const auto add = [&f](Kind kind, std::string name, std::string def) {
    f.push_back({kind, std::move(name), std::move(def)});
  };
  // Holds a place only: written as 0 and ignored on reading.
  add(Kind::Reserved, "", "0");
  add(Kind::Int, std::string(s::kSelectCharacter), "0");
  add(Kind::Text, std::string(s::kStateStage), std::string(keys::kDefaultStateStage));
  add(Kind::Text, std::string(s::kGameState), std::string(keys::kDefaultStateStage));
  add(Kind::Text, std::string(s::kArtifact), std::string(keys::kDefaultArtifacts));
  for (std::string_view k : s::kCharArtifacts) add(Kind::Int, std::string(k), "0");
  for (std::string_view k : s::kArtifactLevels) add(Kind::Int, std::string(k), "0");
  add(Kind::Int, std::string(s::kCountDragonArtifact), "0");
  for (std::string_view k : {s::kHaveDecoArtifact, s::kHaveDeathArtifact, s::kHaveChestArtifact,
                             s::kHavePotionArtifact, s::kHaveTechnicArtifact, s::kHaveSkyArtifact})
    add(Kind::Int, std::string(k), "0");
  // Stages run from 1 to kStageCount in these keys, but from 0 to kStageCount - 1 in the retry and
  // boss keys at the end. Giving both loops the same range would read and write other keys.
  for (int stage = 1; stage <= keys::kStageCount; ++stage)
    add(Kind::Int, std::to_string(stage) + std::string(keys::stage::kHighscore), "0");
  // The one number here whose default is 1, so a slot without it is exported with 1.
  add(Kind::Int, std::string(s::kMonLv), "1");
  // Long, because an Int is parsed into 32 bits: a value of 3000000000 would make the whole load
  // fail there.
  add(Kind::Long, std::string(s::kGold), "0");
  for (std::string_view k : {s::kGem, s::kKey, s::kRebirthCount, s::kHpPotion, s::kManaPotion})
    add(Kind::Int, std::string(k), "0");
  for (std::string_view k : {s::kStr, s::kDex, s::kInt, s::kEnd}) add(Kind::Int, std::string(k), "0");
  for (std::string_view k : {s::kArmor, s::kHelmet, s::kPants, s::kShield, s::kShoes, s::kWeapon})
    add(Kind::Int, std::string(k), "0");
  // Weapon comes first here, unlike in the list above. Each item gives two fields in a row,
  // option1 then option2.
  for (std::string_view item : {s::kWeapon, s::kArmor, s::kHelmet, s::kPants, s::kShield, s::kShoes}) {
    const s::Equipment* e = s::FindEquipment(item);
    add(Kind::Int, std::string(e->option1), "0");
    add(Kind::Int, std::string(e->option2), "0");
  }
  add(Kind::Int, std::string(s::kDeathCount), "0");
  add(Kind::Long, std::string(s::kGoldAmount), "0");
  for (std::string_view k : {s::kMaxKill, s::kKillTotal, s::kSaveKingdom})
    add(Kind::Int, std::string(k), "0");
  add(Kind::Float, std::string(s::kPlayTime), "0");
  add(Kind::Int, std::string(s::kCountKillDragon), "0");
  for (int stage = 0; stage < keys::kStageCount; ++stage) {
    add(Kind::Int, std::to_string(stage) + std::string(keys::stage::kRetryCount), "0");
    add(Kind::Int, std::to_string(stage) + std::string(keys::stage::kCallBoss), "0");
  }
  return f;
}

// Gives the shortest plain decimal that reads back as the same float, without an exponent and with
// a point in any locale: 0.1f becomes 0.1, 1e10f becomes 10000000000. Even the longest float needs
// fewer than 64 characters, so the error code can go unread.
std::string FloatText(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

// The number must fill the text: 12 and -5 pass; 12x, +5, a leading space and a value outside T's
// range do not.
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Takes plain and exponent forms, 90.5 or 9.05e1. from_chars also accepts inf and nan, which
// isfinite turns away.
bool ParseFloat(std::string_view text, float& out) {
  if (text.empty()) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so two bytes. A continuation
    // byte such as 0xA9 in this place gives 0 and fails.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The second test catches a text cut off inside its last character, before the loop below
    // would read past the end.
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Keeps a log entry on one line and of bounded length: control and non-ASCII bytes become a
// question mark each, and whatever follows byte 200 becomes three dots.
std::string ShownForLog(std::string_view text) {
  constexpr std::size_t kMax = 200;
  std::string out(text.substr(0, kMax));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  if (text.size() > kMax) out += "...";
  return out;
}

std::string Text(std::string_view key) { return TextTable::Instance().Get(key); }

}  // namespace

const std::vector<CloudField>& CloudSlotFields() {
  static const std::vector<CloudField> fields = MakeSlotFields();
  return fields;
}

CloudManager& CloudManager::Instance() {
  if (!g_cloud) g_cloud.reset(new CloudManager());
  return *g_cloud;
}

void CloudManager::DestroyInstance() { g_cloud.reset(); }

// Each field is preceded by a colon, so none trails the last. A key that is not stored yields its
// default, so the number of fields does not depend on how much a slot holds.
std::string CloudManager::ToBytes() {
  std::string out(kTag);
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    const std::string prefix = keys::SlotPrefix(slot);
    for (const CloudField& f : CloudSlotFields()) {
      out += ':';
      const std::string key = prefix + f.name;
      switch (f.kind) {
        case Kind::Reserved:
          out += '0';
          break;
        case Kind::Int:
          out += std::to_string(SecurePrefs::GetInt(key, std::stoi(f.defaultText)));
          break;
        case Kind::Long:
          out += std::to_string(SecurePrefs::GetLong(key, std::stoll(f.defaultText)));
          break;
        case Kind::Float:
          out += FloatText(SecurePrefs::GetFloat(key, 0));
          break;
        case Kind::Text:
          // A stored text holding the separator would shift every later field: the default goes instead.
          if (std::string v = SecurePrefs::GetString(key, f.defaultText); v.find(':') == std::string::npos)
            out += v;
          else
            out += f.defaultText;
          break;
      }
    }
  }
  // These flags belong to no slot, so their keys take no prefix and they appear once, after the
  // last slot.
  for (std::string_view flag : keys::kTutorialFlags) {
    out += ':';
    out += std::to_string(SecurePrefs::GetInt(flag, 0));
  }
  return out;
}

bool CloudManager::LoadFromBytes(std::string_view bytes, std::string* why) {
  // The shared way out for a bad text: it logs, hands over the reason and, when this is a load,
  // tells the menu. The log comes first because the reason is moved away after it.
  const auto fail = [&](std::string reason) {
    log::Warning("Failed to parse game progress from: " + ShownForLog(bytes) + " (" + reason + ")");
    if (why) *why = std::move(reason);
    if (!bLoadForSave) Finished(false, false);
    return false;
  };
  if (!ValidUtf8(bytes)) return fail("the text is not UTF-8");
  std::string text(bytes);
  // A text one field short (without the last tutorial flag) still reads it, as 0.
  text += ":0";
  // The entries are views into text, which must therefore stay unchanged from here on. An empty
  // field keeps its place: a::b gives three entries, so later positions hold.
  std::vector<std::string_view> fields;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(':', from);
    fields.push_back(
        std::string_view(text).substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  if (fields[0] != kTag) return fail("the tag is not " + std::string(kTag));
  // The count includes the tag and the field added above, so a text with one field missing passes;
  // the message takes the added one off again. Surplus fields at the end are not read.
  if (fields.size() < static_cast<std::size_t>(kFieldCount))
    return fail(std::to_string(fields.size() - 1) + " fields where " + std::to_string(kFieldCount) +
                " are needed");

  // Everything is parsed before anything is written.
  using Value = std::variant<std::monostate, std::int32_t, std::int64_t, float, std::string>;
  std::vector<Value> values;
  values.reserve(kFieldCount);
  std::size_t at = 1;
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    for (const CloudField& f : CloudSlotFields()) {
      const std::string_view v = fields[at];
      // The number in the message counts the tag as field 0, so the first slot's reserved field is
      // 1.
      const auto bad = [&] {
        return fail("field " + std::to_string(at) + " (slot " + std::to_string(slot) + " " +
                    (f.name.empty() ? std::string("reserved") : f.name) + ") is not a number: '" +
                    ShownForLog(v) + "'");
      };
      switch (f.kind) {
        case Kind::Reserved:
          // An empty value keeps the list in step with the table for the writing pass.
          values.emplace_back();
          break;
        case Kind::Int: {
          std::int32_t n = 0;
          if (!ParseWhole(v, n)) return bad();
          values.emplace_back(n);
          break;
        }
        case Kind::Long: {
          std::int64_t n = 0;
          if (!ParseWhole(v, n)) return bad();
          values.emplace_back(n);
          break;
        }
        case Kind::Float: {
          float n = 0;
          if (!ParseFloat(v, n)) return bad();
          values.emplace_back(n);
          break;
        }
        case Kind::Text:
          values.emplace_back(std::string(v));
          break;
      }
      ++at;
    }
  }
  for (std::string_view flag : keys::kTutorialFlags) {
    std::int32_t n = 0;
    if (!ParseWhole(fields[at], n))
      return fail("the tutorial flag " + std::string(flag) + " is not a number: '" + ShownForLog(fields[at]) +
                  "'");
    values.emplace_back(n);
    ++at;
  }

  // Walks the values in the order they were filled. The tag has no entry, so i runs one behind the
  // field number.
  std::size_t i = 0;
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    saveTempString = keys::SlotPrefix(slot);
    for (const CloudField& f : CloudSlotFields()) {
      const Value& v = values[i++];
      const std::string key = saveTempString + f.name;
      // The type held picks the setter. A reserved entry holds none of the four and writes
      // nothing.
      if (const auto* n = std::get_if<std::int32_t>(&v))
        SecurePrefs::SetInt(key, *n);
      else if (const auto* l = std::get_if<std::int64_t>(&v))
        SecurePrefs::SetLong(key, *l);
      else if (const auto* x = std::get_if<float>(&v))
        SecurePrefs::SetFloat(key, *x);
      else if (const auto* s = std::get_if<std::string>(&v))
        SecurePrefs::SetString(key, *s);
    }
  }
  for (std::string_view flag : keys::kTutorialFlags)
    SecurePrefs::SetInt(flag, std::get<std::int32_t>(values[i++]));
  log::Info("the cloud copy was loaded into the saved state");
  if (!bLoadForSave) Finished(false, true);
  return true;
}

void CloudManager::ProcessCloudData(const std::vector<std::uint8_t>& data) {
  // An empty game is an answer of its own, not a failed load, so Finished is not called.
  if (data.empty()) {
    log::Info("the cloud saved game holds no data");
    if (MainMenuManager* menu = MainMenuManager::Instance()) menu->OnCloudNoData();
    return;
  }
  // The bytes are viewed in place as characters; LoadFromBytes reports the result to the menu
  // itself.
  LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::string CloudManager::Description() {
  // Without a running engine a fresh Application supplies the clock.
  const LocalDateTime t = Engine::HasCurrent() ? Engine::Current().App().Now() : Application().Now();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return std::string("Saved Game at ") + buf;
}

void CloudManager::CaptureScreenshot() {
  // Emptied first, so a capture that fails leaves no cover instead of the one from the last save.
  mScreenImage.clear();
  if (!Engine::HasCurrent()) return;
  std::error_code ec;
  // The process id keeps two running games from writing to the same file.
  const fs::path file =
      fs::temp_directory_path(ec) / ("pellmoor-cover-" + std::to_string(::getpid()) + ".png");
  if (ec || !Engine::Current().App().CaptureScreen(file.string())) return;
  std::ifstream in(file, std::ios::binary);
  mScreenImage.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  in.close();
  // With an error code instead of an exception, a file that cannot be removed does not stop the
  // save.
  fs::remove(file, ec);
}

// Without a menu the outcome is dropped, so callers need not check for one.
void CloudManager::Finished(bool save, bool ok) {
  MainMenuManager* menu = MainMenuManager::Instance();
  if (!menu) return;
  if (save)
    menu->OnCloudSaveState(ok);
  else
    menu->OnCloudLoadState(ok);
}

void CloudManager::SaveToCloud() {
  if (!SocialManager::Instance().Authenticated()) return Finished(true, false);
  // Set before the dialog opens, because the callbacks read it later to tell a save from a load.
  bLoadForSave = true;
  ChooseAndOpen(SavedGamesDialog{Text("UI_CloudSaveDialogTitle"), 1, true, true});
}

void CloudManager::LoadFromCloud(bool /*bTemp*/) {
  if (!SocialManager::Instance().Authenticated()) return Finished(false, false);
  bLoadForSave = false;
  ChooseAndOpen(SavedGamesDialog{Text("UI_CloudLoadDialogTitle"), 1, false, true});
}

// Saving and loading both go through the platform's dialog, then open the one saved game.
void CloudManager::ChooseAndOpen(const SavedGamesDialog& dialog) {
  // The callbacks hold this, so the manager must still exist when the last of them runs. The menu
  // is looked up afresh at each step, since it may have come or gone in the meantime.
  GameServices::Current().ShowSelectSavedGame(dialog, [this](ServiceStatus status, const SavedGameInfo&) {
    // A dialog that ends without success is only logged; the menu has heard of no progress yet.
    // From the open step on, a failure goes to Finished.
    if (status != ServiceStatus::Success) {
      log::Warning("the saved-game dialog ended: " + std::string(ServiceStatusName(status)));
      return;
    }
    if (MainMenuManager* menu = MainMenuManager::Instance()) menu->OnLoadingProgress();
    GameServices::Current().OpenSavedGame(
        kSavedGameName, DataSource::ReadCacheOrNetwork, ConflictStrategy::LongestPlaytime,
        [this](ServiceStatus s, const SavedGameInfo& game) {
          if (s != ServiceStatus::Success) {
            log::Warning("Error opening game: " + std::string(ServiceStatusName(s)));
            return Finished(bLoadForSave, false);
          }
          Opened(game);
        });
  });
}

void CloudManager::Opened(const SavedGameInfo& game) {
  GameServices& platform = GameServices::Current();
  if (bLoadForSave) {
    CaptureScreenshot();
    // The state is taken now, once the game is open, so changes made while the dialog was up are
    // included.
    const std::string blob = ToBytes();
    SavedGameUpdate update;
    update.playedSeconds = 0;
    update.description = Description();
    update.coverPng = mScreenImage;
    platform.CommitSavedGame(game, std::vector<std::uint8_t>(blob.begin(), blob.end()), update,
                             [this](ServiceStatus s, const SavedGameInfo&) {
                               if (s != ServiceStatus::Success)
                                 log::Warning("Error saving game: " + std::string(ServiceStatusName(s)));
                               Finished(true, s == ServiceStatus::Success);
                             });
    return;
  }
  // Once the data has arrived, ProcessCloudData sees to the report, so Finished is called here
  // only for a failed read.
  platform.ReadSavedGame(game, [this](ServiceStatus s, const std::vector<std::uint8_t>& data) {
    if (s != ServiceStatus::Success) {
      log::Warning("Error reading game: " + std::string(ServiceStatusName(s)));
      return Finished(false, false);
    }
    if (MainMenuManager* menu = MainMenuManager::Instance()) menu->OnLoadingProgress();
    ProcessCloudData(data);
  });
}

}  // namespace pellmoor

namespace pellmoor {

// Takes the three flags with their values out of args and leaves the rest in order. A repeated
// flag keeps its last value. On an error args stays as it was, but flags may already hold values
// read earlier.
bool TakeCloudFlags(std::vector<std::string>& args, CloudFlags& flags, std::string& error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string* target = a == "--cloud-dir"      ? &flags.cloudDir
                          : a == "--cloud-export" ? &flags.exportFile
                          : a == "--cloud-import" ? &flags.importFile
                                                  : nullptr;
    if (!target) {
      rest.push_back(a);
      continue;
    }
    // A value may not start with two dashes: --cloud-export followed by --cloud-dir is reported as
    // needing a file, instead of writing to a file of that name.
    if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
      error = a + " needs a " + (a == "--cloud-dir" ? "folder" : "file");
      return false;
    }
    *target = args[++i];
  }
  if (!flags.exportFile.empty() && !flags.importFile.empty()) {
    error = "--cloud-export and --cloud-import go one at a time";
    return false;
  }
  args = std::move(rest);
  return true;
}

std::string CloudFlagsUsage() {
  return "Cloud copy:\n"
         "  --cloud-dir DIR        the cloud folder (default: \"cloud\" in the data folder)\n"
         "  --cloud-export FILE    write the saved state as a cloud text (GPv2) to FILE and exit\n"
         "  --cloud-import FILE    read a cloud text from FILE into the saved state and exit; a bad file\n"
         "                         is refused with the reason and changes nothing\n";
}

// Needs neither a sign-in nor a CloudManager instance. Returns 0 when the file was written and 1
// when not.
int ExportCloudText(const std::string& file, std::ostream& out, std::ostream& err) {
  const std::string text = CloudManager::ToBytes();
  const std::filesystem::path path(file);
  std::string why;
  if (!savedgames::WriteAtomically(path, text, false, &why)) {
    err << "pellmoor: the cloud text was not written: " << why << "\n";
    return 1;
  }
  out << "pellmoor: the saved state was written to " << file << " (" << CloudManager::kFieldCount
      << " fields, " << text.size() << " bytes)\n";
  return 0;
}

int ImportCloudText(const std::string& file, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // The limit, 1 << 20, is 1048576 bytes, and a file of just that size still passes. Asking for
  // the size before reading keeps a huge file out of memory.
  const auto size = std::filesystem::file_size(file, ec);
  // A cloud text is a few kilobytes; anything far bigger is not one.
  if (ec || size > (1u << 20)) {
    err << "pellmoor: " << file << " is " << (ec ? "not a readable file" : "far too big for a cloud text")
        << "; nothing was changed\n";
    return 1;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Catches a file that did not open, which has failbit set and eofbit clear.
  if (!in.good() && !in.eof()) {
    err << "pellmoor: " << file << " cannot be read; nothing was changed\n";
    return 1;
  }
  // A text file's final line break is not part of the last field.
  std::string_view body(text);
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
  std::string why;
  CloudManager& cloud = CloudManager::Instance();
  // An import counts as a load, so LoadFromBytes also tells a menu if there is one.
  cloud.bLoadForSave = false;
  // LoadFromBytes parses every field before it writes the first, which is what lets the message
  // say that nothing was changed.
  if (!cloud.LoadFromBytes(body, &why)) {
    err << "pellmoor: " << file << " is refused: " << why << "; nothing was changed\n";
    return 1;
  }
  out << "pellmoor: the saved state was read from " << file << "\n";
  return 0;
}

}  // namespace pellmoor
