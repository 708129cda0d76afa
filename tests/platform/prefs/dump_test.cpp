/*
 * Checks the text dump of a saved preference store: its line format, and its return code and
 * output when the store is absent, damaged or still held open. Each test has its own scratch
 * folder, prepared where needed through SqlitePrefStore or with raw bytes, and compares the whole
 * output string.
 */
#include "platform/prefs/Dump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace pellmoor {
namespace {

TEST(DumpPrefs, PrintsEveryEntrySortedByKeyOnePerLine) {
  testing::ScratchDir dir;
  {
    SqlitePrefStore store(PrefsDatabasePath(dir.Path()));
    store.SetInt("optionBGM", 1);
    store.SetInt("Slot0_gem", -40);
    store.SetFloat("Slot0_playTime", 12.75f);
    // 0.1f is not exactly 0.1, yet the dump must print 0.1 rather than the digits of the widened
    // value.
    store.SetFloat("tiny", 0.1f);
    store.SetString("Slot0_gold", "5000000000");
    store.SetString("odd\tkey", "two\nlines\\and\x01");
    store.SetString("empty", "");
    store.Commit();
    store.SetInt("pending", 5);  // the dump sees what is committed; the destructor commits this one first
  }
  std::ostringstream out;
  EXPECT_EQ(DumpPrefs(dir.Path(), out), 0);
  // Sorting is by byte value, so keys with a capital S precede the lower-case ones; tab, newline,
  // backslash and the control byte are escaped, which keeps one entry on one line.
  EXPECT_EQ(out.str(),
            "Slot0_gem\tint\t-40\n"
            "Slot0_gold\ttext\t5000000000\n"
            "Slot0_playTime\tfloat\t12.75\n"
            "empty\ttext\t\n"
            "odd\\tkey\ttext\ttwo\\nlines\\\\and\\x01\n"
            "optionBGM\tint\t1\n"
            "pending\tint\t5\n"
            "tiny\tfloat\t0.1\n");
}

TEST(DumpPrefs, AFolderWithoutAStorePrintsNothing) {
  testing::ScratchDir dir;
  testing::LogCapture log;
  std::ostringstream out;
  // A missing store counts as success with no output, unlike the 1 returned for a damaged one.
  EXPECT_EQ(DumpPrefs(dir.Path(), out), 0);
  EXPECT_EQ(out.str(), "");
}

// The dump only reads: a damaged file is reported, left as it is, and not replaced by the backup.
TEST(DumpPrefs, ADamagedStoreIsReportedAndLeftAlone) {
  testing::ScratchDir dir;
  std::string db = PrefsDatabasePath(dir.Path());
  testing::WriteFile(db, std::string(3000, 'x'));
  testing::LogCapture log;
  std::ostringstream out;
  EXPECT_EQ(DumpPrefs(dir.Path(), out), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(log.Has(LogLevel::Error, {"Cannot read the saved state", db})) << log.All();
  EXPECT_EQ(testing::ReadFile(db), std::string(3000, 'x'));
}

TEST(DumpPrefs, WorksWhileTheGameHoldsTheStoreOpen) {
  testing::ScratchDir dir;
  SqlitePrefStore store(PrefsDatabasePath(dir.Path()));
  store.SetInt("gold", 10);
  store.Commit();
  store.SetInt("gold", 11);  // not committed yet
  std::ostringstream out;
  EXPECT_EQ(DumpPrefs(dir.Path(), out), 0);
  EXPECT_EQ(out.str(), "gold\tint\t10\n");
}

}  // namespace
}  // namespace pellmoor
