/*
 * Parses the play flags from the command line, then stores the chosen run in the saved preferences
 * and prepares the text table. TakePlayFlags leaves unknown arguments in the list for another
 * parser; StartPlay later writes the result. SecurePrefs needs its keys before that, because both
 * WriteRunChoice and the language choice go through it.
 */
#include "play/PlayStart.h"

#include <charconv>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {

namespace {

// "--name N" or "--name=N" at args[i], a whole number from `low` to `high`; moves i past a separate value.
bool TakeNumber(const std::vector<std::string>& args, std::size_t& i, std::string_view name, int low,
                int high, std::string_view what, int& out, std::string& error) {
  const std::string& a = args[i];
  std::string value;
  if (a == name) {
    if (i + 1 >= args.size()) {
      error = std::string(name) + " needs " + std::string(what);
      return false;
    }
    // The next word is taken whatever it looks like: "--stage --endless" fails below, since
    // "--endless" is no number.
    value = args[++i];
  } else {
    // The caller has matched "--stage=", so skipping the name and the equals sign leaves "7" from
    // "--stage=7".
    value = a.substr(name.size() + 1);
  }
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole value has to be read: "7x" stops early, an empty value and "+7" do not parse, and a
  // number too big for int sets ec.
  if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) {
    error = std::string(name) + ": '" + value + "' is not " + std::string(what);
    return false;
  }
  out = n;
  return true;
}

}  // namespace

bool TakePlayFlags(std::vector<std::string>& args, PlayFlags& flags, std::string& error) {
  std::vector<std::string> rest;
  // Parsing works on copies, so a bad value late in the line leaves flags as well as args as they
  // came. Flags not given keep the caller's values, and of a repeated one the last counts.
  PlayFlags out = flags;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--endless") {
      out.endless = true;
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--pad") {
      out.pad = true;
    } else if (a == "--hero" || a.starts_with("--hero=")) {
      if (a == "--hero" && i + 1 >= args.size()) {
        error = "--hero needs knight or sorcerer";
        return false;
      }
      const std::string value = a == "--hero" ? args[++i] : a.substr(7);
      if (value == "knight") {
        out.hero = 1;
      } else if (value == "sorcerer") {
        out.hero = 2;
      } else {
        error = "--hero: '" + value + "' is not knight or sorcerer";
        return false;
      }
    } else if (a == "--stage" || a.starts_with("--stage=")) {
      // The limit comes from a constant, but the message and the usage text spell out 12, so they
      // have to change together; the slot's 2 likewise.
      if (!TakeNumber(args, i, "--stage", 1, prefkeys::kStageCount, "a stage number from 1 to 12", out.stage,
                      error))
        return false;
    } else if (a == "--slot" || a.starts_with("--slot=")) {
      if (!TakeNumber(args, i, "--slot", 0, prefkeys::kSlotCount - 1, "a save slot from 0 to 2", out.slot,
                      error))
        return false;
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  flags = out;
  return true;
}

std::string PlayFlagsUsage() {
  return "Play:\n"
         "  --stage N     start on stage N (1 to 12)\n"
         "  --endless     play the endless mode\n"
         "  --hero H      play the knight or the sorcerer\n"
         "  --slot N      play on save slot N (0 to 2; default 0)\n"
         "  --autoplay    let a simple player press go and attack (headless runs)\n"
         "  --pad         with --autoplay: the player uses only a game controller, from the menu to a game\n"
         "                over, a retry and back to the menu\n";
}

void WriteRunChoice(const PlayFlags& flags) {
  SecurePrefs::SetInt(prefkeys::kSlotPos, flags.slot);
  // Stages count from 1 on the command line and from 0 in storage: 3 is saved as 2. Zero leaves
  // the saved stage alone, whereas the slot and the mode are written each time.
  if (flags.stage > 0) SecurePrefs::SetInt(prefkeys::kStagePos, flags.stage - 1);
  SecurePrefs::SetString(prefkeys::kGameMode, flags.endless ? prefkeys::kModeEndless : prefkeys::kModeStory);
  // The hero the menu's character choice would have written for the slot.
  if (flags.hero > 0)
    SecurePrefs::SetInt(prefkeys::SlotKey(flags.slot, prefkeys::slot::kSelectCharacter), flags.hero);
}

std::string PlayLanguage(const std::string& systemLanguage, const std::string& chineseFont) {
  if (systemLanguage != "Chinese") return systemLanguage;
  return chineseFont == prefkeys::kChineseTraditional ? "ChineseTraditional" : "ChineseSimplified";
}

void StartPlay(Engine& engine, const PlayFlags& flags) {
  // The boot scene installs the key table before anything reads the saved state; until it exists, here.
  if (!SecurePrefs::KeysInstalled()) SecurePrefs::InstallKeys();
  WriteRunChoice(flags);
  TextTable& texts = TextTable::Instance();
  // A table that is already filled keeps its language too. Load errors are logged and the start
  // goes on.
  if (texts.Size() == 0) {
    for (const std::string& e : texts.LoadFolder(engine.GetResources())) log::Warning(e);
    texts.SetLanguage(
        PlayLanguage(engine.App().SystemLanguage(), SecurePrefs::GetString(prefkeys::kChineseFont)));
  }
}

}  // namespace pellmoor
