#include "play/PlayStart.h"

#include <charconv>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {

bool TakePlayFlags(std::vector<std::string>& args, PlayFlags& flags, std::string& error) {
  std::vector<std::string> rest;
  PlayFlags out = flags;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--endless") {
      out.endless = true;
    } else if (a == "--autoplay") {
      out.autoplay = true;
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
      std::string value;
      if (a == "--stage") {
        if (i + 1 >= args.size()) {
          error = "--stage needs a stage number from 1 to 12";
          return false;
        }
        value = args[++i];
      } else {
        value = a.substr(8);
      }
      int n = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > prefkeys::kStageCount) {
        error = "--stage: '" + value + "' is not a stage number from 1 to 12";
        return false;
      }
      out.stage = n;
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
         "  --hero H      play the knight or the sorcerer (slot 0)\n"
         "  --autoplay    let a simple player press go and attack (headless runs)\n";
}

void WriteRunChoice(const PlayFlags& flags) {
  SecurePrefs::SetInt(prefkeys::kSlotPos, 0);
  if (flags.stage > 0) SecurePrefs::SetInt(prefkeys::kStagePos, flags.stage - 1);
  SecurePrefs::SetString(prefkeys::kGameMode, flags.endless ? prefkeys::kModeEndless : prefkeys::kModeStory);
  // The hero the menu's character choice would have written for the slot.
  if (flags.hero > 0) SecurePrefs::SetInt(prefkeys::SlotKey(0, prefkeys::slot::kSelectCharacter), flags.hero);
}

void StartPlay(Engine& engine, const PlayFlags& flags) {
  // The boot scene installs the key table before anything reads the saved state; until it exists, here.
  if (!SecurePrefs::KeysInstalled()) SecurePrefs::InstallKeys();
  WriteRunChoice(flags);
  TextTable& texts = TextTable::Instance();
  if (texts.Size() == 0) {
    for (const std::string& e : texts.LoadFolder(engine.GetResources())) log::Warning(e);
    texts.SetLanguage(engine.App().SystemLanguage());
  }
}

}  // namespace pellmoor
