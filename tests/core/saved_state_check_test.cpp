// --check-prefs: a sound store passes; a changed value, a lost digest, a digest without its value and a
// damaged file are each reported by key and fail the check.
#include <gtest/gtest.h>

#include <sstream>

#include "core/SavedStateCheck.h"
#include "core/SecurePrefs.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace pellmoor {
namespace {

// A missing digest is reported in the same words as a wrong one, under the value's key; a digest
// whose value is gone is reported under the digest's own key.
TEST(SavedStateCheck, EveryValueMustCarryAMatchingDigest) {
  struct Case {
    const char* name;
    const char* spoil;  // SQL run on the file after the game wrote it
    int status;
    const char* reported;
  } cases[] = {
      {"as the game wrote it", "", 0, "5 values, every digest matches"},
      {"a changed int", "UPDATE entries SET value = 99 WHERE key = 'Slot0_killTotal'", 1,
       "Slot0_killTotal: the digest does not match"},
      {"a changed long", "UPDATE entries SET value = '7' WHERE key = 'Slot0_gold'", 1,
       "Slot0_gold: the digest does not match"},
      {"a lost digest", "DELETE FROM entries WHERE key = 'name_encryption_check'", 1,
       "name: the digest does not match"},
      {"a digest without its value", "DELETE FROM entries WHERE key = 'Slot0_playTime'", 1,
       "Slot0_playTime_encryption_check: a digest entry without its value"},
      {"a row of no kind", "INSERT INTO entries VALUES('odd', 'blob', x'00')", 1,
       "odd: an entry of unknown kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps one case's damage out of the next.
    testing::ScratchDir dir;
    std::string db = PrefsDatabasePath(dir.Path());
    {
      // The store lives only in this block, so that its changes are in the file and its connection
      // is gone before the SQL below edits the rows.
      SqlitePrefStore store(db);
      SecurePrefs::SetStore(&store);
      SecurePrefs::InstallKeys();
      SecurePrefs::SetInt("Slot0_killTotal", 40);
      // A long is stored as decimal text, here "5000000000", so the case that spoils it writes a
      // quoted '7' where the int case writes a bare 99.
      SecurePrefs::SetLong("Slot0_gold", 5'000'000'000LL);
      SecurePrefs::SetFloat("Slot0_playTime", 12.5f);
      SecurePrefs::SetFloat("zero", 0.0f);
      SecurePrefs::SetString("name", "Knight");
      // SecurePrefs holds the address of this local store, so it is detached before the block ends
      // and destroys the store.
      SecurePrefs::SetStore(nullptr);
    }
    ASSERT_EQ(testing::ExecSql(db, c.spoil), SQLITE_OK);
    testing::LogCapture log;
    std::ostringstream out;
    EXPECT_EQ(CheckSavedState(dir.Path(), out), c.status);
    EXPECT_NE(out.str().find(c.reported), std::string::npos) << out.str();
  }
}

TEST(SavedStateCheck, ADamagedFileFailsAndIsLeftAlone) {
  testing::ScratchDir dir;
  std::string db = PrefsDatabasePath(dir.Path());
  testing::WriteFile(db, std::string(3000, 'x'));
  testing::LogCapture log;
  std::ostringstream out;
  EXPECT_EQ(CheckSavedState(dir.Path(), out), 1);
  EXPECT_NE(out.str().find(db + ": cannot be read"), std::string::npos) << out.str();
  // The same 3000 bytes must still be there: a check that repaired, replaced or emptied the file
  // would fail here.
  EXPECT_EQ(testing::ReadFile(db), std::string(3000, 'x'));
}

}  // namespace
}  // namespace pellmoor
