// The cloud copy of the saved state: the three slots and the tutorial flags as one ":"-separated text
// tagged "GPv2", kept as the saved game "PellmoorSav" of the game-services platform. A save goes through
// the platform's selection dialog, opens the saved game (conflicts resolved by the longest played time),
// and commits the text with a description and a picture of the screen; a load reads it back and writes
// it into the saved state only when every field of it is good. The menu shows how it went.
//
// The text: "GPv2", then for slot 0, 1 and 2 the 107 fields of CloudSlotFields() read under that slot's
// prefix, then the 17 tutorial flags: 339 fields.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

struct SavedGameInfo;
struct SavedGamesDialog;

// One field of a slot in the cloud text.
struct CloudField {
  enum class Kind : std::uint8_t { Reserved, Int, Long, Float, Text };
  Kind kind = Kind::Int;
  std::string name;  // the key after the slot prefix; empty for the reserved field
  std::string defaultText;
};

class CloudManager {
 public:
  static constexpr std::string_view kSavedGameName = "PellmoorSav";
  static constexpr std::string_view kTag = "GPv2";
  static constexpr int kSlotFieldCount = 107;
  static constexpr int kFieldCount = 1 + 3 * kSlotFieldCount + 17;

  static CloudManager& Instance();
  static void DestroyInstance();

  // The menu's two operations; the outcome comes back through the menu's OnCloudSaveState and
  // OnCloudLoadState.
  void SaveToCloud();
  void LoadFromCloud(bool bTemp);

  // The cloud text of the saved state as it is now.
  static std::string ToBytes();
  // Parses a cloud text and, only when every field is good, writes it into the saved state. False with
  // the reason in `why` when nothing was written. Tells the menu (when one is up and no save is running).
  bool LoadFromBytes(std::string_view bytes, std::string* why = nullptr);
  // A load's data: nothing for none, else LoadFromBytes.
  void ProcessCloudData(const std::vector<std::uint8_t>& data);
  // The screen as PNG into mScreenImage (empty when no picture could be taken).
  void CaptureScreenshot();

  // The description of a saved game written now.
  static std::string Description();

  bool bLoadForSave = false;
  std::vector<std::uint8_t> mScreenImage;
  std::string saveTempString;

 private:
  CloudManager() = default;
  void ChooseAndOpen(const SavedGamesDialog& dialog);
  void Opened(const SavedGameInfo& game);
  void Finished(bool save, bool ok);
};

// The 107 fields of one slot, in order.
const std::vector<CloudField>& CloudSlotFields();

}  // namespace pellmoor

namespace pellmoor {

// The command line's cloud options, taken out of the arguments before the rest is parsed:
// --cloud-dir DIR (the cloud folder instead of "cloud" in the data folder), --cloud-export FILE and
// --cloud-import FILE (write or read the cloud text of the saved state, then exit).
struct CloudFlags {
  std::string cloudDir;
  std::string exportFile;
  std::string importFile;
};
bool TakeCloudFlags(std::vector<std::string>& args, CloudFlags& flags, std::string& error);
std::string CloudFlagsUsage();

// --cloud-export: the cloud text of the saved state in `store` into `file`. --cloud-import: `file` into
// the saved state, all of it or nothing. Both print what they did or why not, and return the exit code.
int ExportCloudText(const std::string& file, std::ostream& out, std::ostream& err);
int ImportCloudText(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace pellmoor
