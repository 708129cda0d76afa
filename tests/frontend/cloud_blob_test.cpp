// The cloud text of the saved state: its fields in their order with their defaults (written out here by
// hand, not taken from the code), a round trip of three filled slots, the last flag that may be missing,
// and every refusal leaving the store exactly as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/CloudManager.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace pellmoor::testing {
namespace {

namespace keys = prefkeys;

// The key names of one slot's 107 fields, in their order; "" is the reserved field.
const std::vector<std::string> kSlotKeys = {"",  // 0
                                            "SelectCharacter",
                                            "StateStage",
                                            "GameState",
                                            "artifact",  // 1-4
                                            "charArtifact1",
                                            "charArtifact2",
                                            "charArtifact3",  // 5-7
                                            "SkullRingLevel",
                                            "HeartStoneLevel",
                                            "RingStrengthLevel",
                                            "MagicBookLevel",
                                            "NecklaceDefenceLevel",
                                            "MushroomLifeLevel",
                                            "EyeTreaureLevel",
                                            "SkullAccessoryLevel",
                                            "ManaMarbleLevel",
                                            "MushroomManaLevel",
                                            "NecklaceManaLevel",
                                            "NecklaceTreasureLevel",
                                            "JewelProtectectionLevel",
                                            "SpellBookRecluseLevel",
                                            "SpellBookDestroyerLevel",
                                            "RingHealthLevel",
                                            "RingManaLevel",
                                            "FeatherGriffonLevel",
                                            "CandlestickLuckLevel",
                                            "LampMagicLevel",       // 8-27
                                            "countDragonArtifact",  // 28
                                            "HaveDecoArtifact",
                                            "HaveDeathArtifact",
                                            "HaveChestArtifact",
                                            "HavePotionArtifact",
                                            "HaveTechnicArtifact",
                                            "HaveSkyArtifact",  // 29-34
                                            "1highscore",
                                            "2highscore",
                                            "3highscore",
                                            "4highscore",
                                            "5highscore",
                                            "6highscore",
                                            "7highscore",
                                            "8highscore",
                                            "9highscore",
                                            "10highscore",
                                            "11highscore",
                                            "12highscore",  // 35-46
                                            "monLv",
                                            "gold",  // 47-48
                                            "gem",
                                            "key",
                                            "RebirthCount",
                                            "hpPotion",
                                            "manaPotion",  // 49-53
                                            "str",
                                            "dex",
                                            "int",
                                            "end",  // 54-57
                                            "armor",
                                            "helmet",
                                            "pants",
                                            "shield",
                                            "shoes",
                                            "weapon",  // 58-63
                                            "weaponOption1",
                                            "weaponOption2",
                                            "armorOption1",
                                            "armorOption2",
                                            "helmetOption1",
                                            "helmetOption2",
                                            "pantsOption1",
                                            "pantsOption2",
                                            "shieldOption1",
                                            "shieldOption2",
                                            "shoesOption1",
                                            "shoesOption2",  // 64-75
                                            "deathCount",
                                            "goldAmount",
                                            "maxKill",
                                            "killTotal",
                                            "saveKingdom",
                                            "playTime",
                                            "countKillDragon",  // 76-82
                                            "0retryCount",
                                            "0bCallBoss",
                                            "1retryCount",
                                            "1bCallBoss",
                                            "2retryCount",
                                            "2bCallBoss",
                                            "3retryCount",
                                            "3bCallBoss",
                                            "4retryCount",
                                            "4bCallBoss",
                                            "5retryCount",
                                            "5bCallBoss",
                                            "6retryCount",
                                            "6bCallBoss",
                                            "7retryCount",
                                            "7bCallBoss",
                                            "8retryCount",
                                            "8bCallBoss",
                                            "9retryCount",
                                            "9bCallBoss",
                                            "10retryCount",
                                            "10bCallBoss",
                                            "11retryCount",
                                            "11bCallBoss"};  // 83-106

// The flags belong to the whole installation, not to a slot. They follow the three slots in the
// text, so flag i is field 1 + 3 * 107 + i: tutorialTipAir, number 6, is field 328, and
// tutorialViral4 is the last, field 338.
const std::vector<std::string> kFlags = {
    "tutorialStart",      "tutorialCharacter", "tutorialItem",     "tutorialTipAbility", "tutorialTipPotion",
    "tutorialTipAngel",   "tutorialTipAir",    "tutorialTipChest", "tutorialTipTooltip", "tutorialTipCharge",
    "tutorialTipSpecial", "tutorialTipShop",   "tutorialTipDeco",  "tutorialViral1",     "tutorialViral2",
    "tutorialViral3",     "tutorialViral4"};

// Cuts at every colon and keeps empty fields, so n colons give n + 1 fields; an empty text gives
// one empty field. The tests rely on this to count fields exactly.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  // The start moves to just behind the colon found, and the loop ends when there is no further
  // one; the rest of the text is then the last field.
  for (std::size_t at; (at = text.find(':', from)) != std::string::npos; from = at + 1)
    out.push_back(text.substr(from, at - from));
  out.push_back(text.substr(from));
  return out;
}

// Undoes Split as long as the first field is not empty, because the colon is left out while
// nothing has been written yet. Here the first field is the tag.
std::string Join(const std::vector<std::string>& fields) {
  std::string out;
  for (const std::string& f : fields) out += (out.empty() ? "" : ":") + f;
  return out;
}

// Gives each test an empty store in memory and a CloudManager of its own. Snapshot sees the raw
// entries while Fill goes through SecurePrefs, so a test can compare both the stored bytes and the
// values read back.
class CloudBlobTest : public ::testing::Test {
 protected:
  CloudBlobTest() {
    // The store is put in place before the keys are installed, and the fixed seed keeps one run
    // like the next. A manager left by an earlier test is dropped.
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    SecurePrefs::SeedKeyChoice(11);
    CloudManager::DestroyInstance();
  }
  // The manager goes while the store is still set. The store itself is a member, so it is
  // destroyed only after this body has let go of it.
  ~CloudBlobTest() override {
    CloudManager::DestroyInstance();
    SecurePrefs::SetStore(nullptr);
  }

  // Every entry of the store as it is held, for byte-for-byte comparisons.
  std::map<std::string, std::tuple<int, std::int32_t, float, std::string>> Snapshot() {
    std::map<std::string, std::tuple<int, std::int32_t, float, std::string>> out;
    // Walks the raw entries without SecurePrefs, so whatever is stored beside a value is compared
    // too, not only what the getters would return.
    store_.ForEach([&](std::string_view key, const PrefEntry& e) {
      // The key is copied because the view is only handed in for the call. All value fields are
      // taken whatever the kind, so a change of kind shows as well.
      out[std::string(key)] = {static_cast<int>(e.kind), e.intValue, e.floatValue, e.text};
    });
    return out;
  }

  // A slot that has played: every field of the table gets a value of its own.
  void Fill(int slot) {
    // Values depend on both the field number and the slot, so a value that lands in the wrong
    // field or slot can be noticed. Field 0 is reserved, has no key and is not written.
    const std::string p = keys::SlotPrefix(slot);
    // Gives 2, 1 and 2 for slots 0, 1 and 2.
    SecurePrefs::SetInt(p + "SelectCharacter", 2 - slot % 2);
    SecurePrefs::SetString(p + "StateStage", slot == 0 ? "111100000000" : "111111111111");
    SecurePrefs::SetString(p + "GameState", "continue");
    SecurePrefs::SetString(p + "artifact", slot == 2 ? "11111111111111111111" : "10100000001000000001");
    // Fields 5 to 46, from the worn artifacts to the last high score. Field 8 of slot 1 becomes 8
    // + 100 = 108.
    for (std::size_t i = 5; i < 47; ++i)
      SecurePrefs::SetInt(p + kSlotKeys[i], static_cast<int>(i) + 100 * slot);
    SecurePrefs::SetInt(p + "monLv", 37 + slot);
    // Five thousand million does not fit in 32 bits, so gold cut down to an int anywhere on the
    // way would be caught.
    SecurePrefs::SetLong(p + "gold", 5'000'000'000LL + slot);
    // Fields 49 to 76; the weapon, field 63, of slot 1 becomes 1000 + 63 + 1 = 1064.
    for (std::size_t i = 49; i < 77; ++i)
      SecurePrefs::SetInt(p + kSlotKeys[i], 1000 + static_cast<int>(i) + slot);
    // Field 77 is the other 64-bit number, 14246913578 for slot 1.
    SecurePrefs::SetLong(p + "goldAmount", 7'123'456'789LL * (slot + 1));
    // Fields 78 to 80 are negative, so that the sign has to survive as well: field 78 of slot 1 is
    // -79.
    for (std::size_t i = 78; i < 81; ++i) SecurePrefs::SetInt(p + kSlotKeys[i], -static_cast<int>(i) - slot);
    // Slot 0 gets a number a float holds exactly, while the other slots get ones it can only come
    // near, which tests how the text is rounded.
    SecurePrefs::SetFloat(p + "playTime", 3601.25f + 0.1f * static_cast<float>(slot));
    // Fields 82 to 106 stay small: the last one of slot 1 is 106 % 3 + 1 = 2.
    for (std::size_t i = 82; i < 107; ++i)
      SecurePrefs::SetInt(p + kSlotKeys[i], static_cast<int>(i % 3) + slot);
  }

  MemoryPrefStore store_;
};

TEST_F(CloudBlobTest, TheSlotTableNamesTheFieldsInOrder) {
  ASSERT_EQ(kSlotKeys.size(), 107u);
  const std::vector<CloudField>& fields = CloudSlotFields();
  // Has to stop the test on a difference, since the loop below uses one index for both lists.
  ASSERT_EQ(fields.size(), kSlotKeys.size());
  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].name, kSlotKeys[i]) << "field " << i;
}

TEST_F(CloudBlobTest, AFreshInstallationGivesTheDefaults) {
  // Built by hand as 1 tag + 3 slots of 107 fields + 17 flags = 339 fields.
  std::vector<std::string> expected = {"GPv2"};
  for (int slot = 0; slot < 3; ++slot) {
    // Fields 0 to 4. The game state of an unused slot has the same text as the default stage
    // state, not a word such as "continue".
    expected.insert(expected.end(), {"0", "0", "100000000000", "100000000000", "00000000000000000000"});
    // 42 zeros for fields 5 to 46.
    expected.insert(expected.end(), 3 + 20 + 1 + 6 + 12, "0");  // worn, levels, dragon artifact, found, best
    // The only number in a slot that does not start at zero, field 47.
    expected.push_back("1");                                    // monLv
    // 28 zeros for fields 48 to 75.
    expected.insert(expected.end(), 1 + 5 + 4 + 6 + 12, "0");   // gold, kit, attributes, items, options
    // 7 zeros for fields 76 to 82; the play time is written as "0" although it is a float.
    expected.insert(expected.end(), 1 + 1 + 3 + 1 + 1, "0");    // deaths, acquired, kills, play time, dragons
    // Two for each of the 12 stages, fields 83 to 106, which completes the 107.
    expected.insert(expected.end(), 24, "0");                   // retries and boss calls
  }
  expected.insert(expected.end(), 17, "0");
  // Checks the hand-made list itself, so that a slip in the sums above is not taken for an error
  // in the text.
  ASSERT_EQ(expected.size(), 339u);
  const std::string blob = CloudManager::ToBytes();
  EXPECT_EQ(Split(blob), expected);
  // Reading the saved state wrote nothing, and loading the blob makes every slot an empty one.
  EXPECT_EQ(store_.Size(), 0u);
  ASSERT_TRUE(CloudManager::Instance().LoadFromBytes(blob));
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_EQ(SecurePrefs::GetString(keys::SlotKey(slot, "GameState")), "100000000000");
}

TEST_F(CloudBlobTest, EachValueLandsInItsPlace) {
  // Only the middle slot is filled, so a value written one slot off would be missing from its
  // place.
  Fill(1);
  SecurePrefs::SetInt("tutorialTipAir", 1);
  const std::vector<std::string> f = Split(CloudManager::ToBytes());
  ASSERT_EQ(f.size(), 339u);
  // The tag and the 107 fields of slot 0 come first, so slot 1 starts at 108 and its field 63 is
  // at 171.
  const std::size_t slot1 = 1 + 107;
  EXPECT_EQ(f[slot1 + 0], "0");
  EXPECT_EQ(f[slot1 + 1], "1");
  EXPECT_EQ(f[slot1 + 2], "111111111111");
  EXPECT_EQ(f[slot1 + 3], "continue");
  EXPECT_EQ(f[slot1 + 4], "10100000001000000001");
  // 8 + 100 * 1 from Fill; that slot1 is 108 too is chance.
  EXPECT_EQ(f[slot1 + 8], "108");  // SkullRingLevel
  EXPECT_EQ(f[slot1 + 47], "38");  // monLv
  EXPECT_EQ(f[slot1 + 48], "5000000001");
  EXPECT_EQ(f[slot1 + 63], "1064");  // weapon
  EXPECT_EQ(f[slot1 + 77], "14246913578");
  // The nearest float is about 3601.350098, which std::to_string would show in full, so the text
  // has to use the shorter form.
  EXPECT_EQ(f[slot1 + 81], "3601.35");  // the float as plain decimal text
  EXPECT_EQ(f[slot1 + 106], "2");       // 11bCallBoss
  EXPECT_EQ(f[1 + 3 * 107 + 6], "1");   // tutorialTipAir
  EXPECT_EQ(f[1], "0");                 // slot 0 untouched
}

TEST_F(CloudBlobTest, ARoundTripRestoresTheSlotsAndLeavesTheRestAlone) {
  for (int slot = 0; slot < 3; ++slot) Fill(slot);
  // Neighbouring flags differ, so a shift by one place would change them.
  for (std::size_t i = 0; i < kFlags.size(); ++i) SecurePrefs::SetInt(kFlags[i], static_cast<int>(i % 2));
  const std::string blob = CloudManager::ToBytes();
  const auto before = Snapshot();
  std::map<std::string, std::string> values;
  // Reads the covered values through the getters as text. The default of -1 makes a missing number
  // differ from a stored 0.
  const auto read = [&] {
    std::map<std::string, std::string> out;
    for (int slot = 0; slot < 3; ++slot) {
      const std::string p = keys::SlotPrefix(slot);
      // The two 64-bit numbers and the float need their own getters and are therefore left out of
      // the loop below.
      out[p + "gold"] = std::to_string(SecurePrefs::GetLong(p + "gold", -1));
      out[p + "goldAmount"] = std::to_string(SecurePrefs::GetLong(p + "goldAmount", -1));
      out[p + "playTime"] = std::to_string(SecurePrefs::GetFloat(p + "playTime", -1));
      for (const char* text : {"StateStage", "GameState", "artifact"})
        out[p + text] = SecurePrefs::GetString(p + text);
      for (std::size_t i = 5; i < 107; ++i)
        if (kSlotKeys[i] != "gold" && kSlotKeys[i] != "goldAmount" && kSlotKeys[i] != "playTime")
          out[p + kSlotKeys[i]] = std::to_string(SecurePrefs::GetInt(p + kSlotKeys[i], -1));
      // Field 1 is a number among the texts at the front, before the loop's start at 5, so it is
      // read by itself.
      out[p + "SelectCharacter"] = std::to_string(SecurePrefs::GetInt(p + "SelectCharacter", -1));
    }
    for (const std::string& flag : kFlags) out[flag] = std::to_string(SecurePrefs::GetInt(flag, -1));
    return out;
  };
  values = read();

  // The device moves on: other gold, items and stages; options, records and what the cloud leaves out.
  for (int slot = 0; slot < 3; ++slot) {
    const std::string p = keys::SlotPrefix(slot);
    // These are fields the text carries, and the load has to overwrite them.
    SecurePrefs::SetLong(p + "gold", 1);
    SecurePrefs::SetInt(p + "weapon", 2001);
    SecurePrefs::SetString(p + "artifact", "00000000000000000000");
    SecurePrefs::SetString(p + "StateStage", "100000000000");
    SecurePrefs::SetFloat(p + "playTime", 1);
    // From here to the high score without a stage number, the keys are in no field of the text, so
    // the load must leave them as set here.
    SecurePrefs::SetString(p + "achievements", "1000000000000000000000001");
    SecurePrefs::SetInt(p + "countAddOption", 44);
    SecurePrefs::SetInt(p + "gloves", 3012);
    SecurePrefs::SetInt(p + "highscore", 999);
  }
  SecurePrefs::SetInt("optionBGM", 0);
  // This flag was 1 in the text, being number 1 in the list, so it has to come back as 1.
  SecurePrefs::SetInt("tutorialCharacter", 0);
  // If the changes had not reached the store, the restored values below would prove nothing.
  ASSERT_NE(Snapshot(), before);

  ASSERT_TRUE(CloudManager::Instance().LoadFromBytes(blob));
  const auto after = read();
  // The getters are compared rather than the snapshot, because the keys outside the text are meant
  // to differ from before.
  for (const auto& [key, value] : values) EXPECT_EQ(after.at(key), value) << key;
  for (int slot = 0; slot < 3; ++slot) {
    const std::string p = keys::SlotPrefix(slot);
    EXPECT_EQ(SecurePrefs::GetString(p + "achievements"), "1000000000000000000000001");
    EXPECT_EQ(SecurePrefs::GetInt(p + "countAddOption"), 44);
    EXPECT_EQ(SecurePrefs::GetInt(p + "gloves"), 3012);
    EXPECT_EQ(SecurePrefs::GetInt(p + "highscore"), 999);
  }
  // The default is 1, so a 0 can only be the stored choice.
  EXPECT_EQ(SecurePrefs::GetInt("optionBGM", 1), 0);
  // The same state gives the same text again.
  EXPECT_EQ(CloudManager::ToBytes(), blob);
}

TEST_F(CloudBlobTest, ATextOneFieldShortReadsTheLastFlagAsZero) {
  Fill(0);
  // Both flags are on when the text is made. The last field is then cut off, leaving 338.
  SecurePrefs::SetInt("tutorialViral4", 1);
  SecurePrefs::SetInt("tutorialViral3", 1);
  std::vector<std::string> f = Split(CloudManager::ToBytes());
  f.pop_back();
  // Turned off on the device only, so that the 1 read below must have come from the text and shows
  // that the shorter text did not shift the flags.
  SecurePrefs::SetInt("tutorialViral3", 0);
  ASSERT_TRUE(CloudManager::Instance().LoadFromBytes(Join(f)));
  // The device held 1 and the default is -1, so 0 means the load wrote the missing flag instead of
  // leaving it alone.
  EXPECT_EQ(SecurePrefs::GetInt("tutorialViral4", -1), 0);
  EXPECT_EQ(SecurePrefs::GetInt("tutorialViral3", -1), 1);
  EXPECT_EQ(SecurePrefs::GetLong(keys::SlotKey(0, "gold")), 5'000'000'000LL);
}

TEST_F(CloudBlobTest, TheCommandLineWritesAndReadsTheSameText) {
  namespace fs = std::filesystem;
  // The process number keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("pellmoor-cloud-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Fill(1);
  std::ostringstream out, err;
  ASSERT_EQ(ExportCloudText((dir / "backup.txt").string(), out, err), 0) << err.str();
  EXPECT_NE(out.str().find("339 fields"), std::string::npos);
  // The stream lives inside the lambda, so the file is closed again before the test goes on.
  const std::string exported = [&] {
    std::ifstream in(dir / "backup.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  EXPECT_EQ(exported, CloudManager::ToBytes());
  // Refused files change nothing and say why.
  const auto before = Snapshot();
  // The right tag but only 4 fields, so it is turned down although it starts well.
  std::ofstream(dir / "bad.txt") << "GPv2:0:1:oops";
  // missing.txt is never written; a file that cannot be read has to end like a bad one, with 1 and
  // a reason.
  for (const std::string file : {"bad.txt", "missing.txt"}) {
    std::ostringstream o, e;
    EXPECT_EQ(ImportCloudText((dir / file).string(), o, e), 1) << file;
    EXPECT_NE(e.str().find("nothing was changed"), std::string::npos) << e.str();
    EXPECT_EQ(Snapshot(), before) << file;
  }
  // The player's copy, with the line break an editor adds, brings the slot back.
  std::ofstream(dir / "edited.txt") << exported << "\n";
  // The slot now differs from the file, so an import that did nothing would be caught.
  SecurePrefs::SetLong(keys::SlotKey(1, "gold"), 3);
  std::ostringstream o, e;
  // The last field arrives as "0" and a line break. The break has to be dropped before the numbers
  // are checked, or the flag would be refused.
  EXPECT_EQ(ImportCloudText((dir / "edited.txt").string(), o, e), 0) << e.str();
  EXPECT_EQ(SecurePrefs::GetLong(keys::SlotKey(1, "gold")), 5'000'000'001LL);
  fs::remove_all(dir);
}

// One way to spoil a good text: either a single field gets another value, or, with whole set,
// value is the entire text.
struct Refusal {
  const char* what;
  // An index past the end, such as 9999, asks for a shortened text instead.
  std::size_t field;  // index in the full text; 0 with `whole` set replaces the whole text
  const char* value;
  bool whole = false;
};

// Takes over the store and helpers of CloudBlobTest, so each case starts from an empty store of
// its own.
class CloudRefusals : public CloudBlobTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CloudRefusals, LeaveTheStoreByteForByte) {
  // Slot 1 stays empty, so the good text mixes filled and default slots.
  Fill(0);
  Fill(2);
  const std::string good = CloudManager::ToBytes();
  // The store moves away from the text after it was made: the gold is 77 where the text has
  // 5000000000, and the shop flag is 1 where it has 0. A load that wrote even the first slot
  // before finding a fault further on would show in the snapshot.
  SecurePrefs::SetLong(keys::SlotKey(0, "gold"), 77);
  SecurePrefs::SetInt("tutorialTipShop", 1);
  const auto before = Snapshot();
  std::string bad;
  const Refusal& r = GetParam();
  if (r.whole) {
    bad = r.value;
  } else {
    std::vector<std::string> f = Split(good);
    // Drops three fields, leaving 336, because a text with only the last one missing is accepted.
    if (r.field >= f.size())
      f.resize(f.size() - 3);  // too few fields
    else
      f[r.field] = r.value;
    bad = Join(f);
  }
  std::string why;
  EXPECT_FALSE(CloudManager::Instance().LoadFromBytes(bad, &why));
  // A refusal has to come with a reason, since the command line passes one on to the player.
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(Snapshot(), before) << r.what;
}

// The index is 1 for the tag + 107 per slot + the field, so slot 2's weapon is 1 + 214 + 63 = 278.
// The faults are spread from the tag to the flags; the late ones matter most, as everything before
// them is good and could already have been written. 3000000000 is above the 32-bit limit of
// 2147483647, and "inf" is a word that number parsers commonly take for a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudRefusals,
    ::testing::Values(Refusal{"a wrong tag", 0, "GPv1"}, Refusal{"a lower-case tag", 0, "gpv2"},
                      Refusal{"too few fields", 9999, ""}, Refusal{"an empty text", 0, "", true},
                      Refusal{"the tag alone", 0, "GPv2", true},
                      Refusal{"a letter in an int (slot 2's weapon)", 1 + 2 * 107 + 63, "20a1"},
                      Refusal{"an empty int", 1 + 107 + 1, ""},
                      Refusal{"an int beyond 32 bits", 1 + 50, "3000000000"},
                      Refusal{"a fraction in the gold", 1 + 48, "12.5"},
                      Refusal{"a word for the play time", 1 + 81, "long"},
                      Refusal{"an endless play time", 1 + 81, "inf"},
                      Refusal{"a bad tutorial flag", 1 + 3 * 107 + 4, "yes"},
                      Refusal{"a sign alone", 1 + 2 * 107 + 76, "-"}, Refusal{"not UTF-8", 1 + 2, "10\xff"}));

}  // namespace
}  // namespace pellmoor::testing
