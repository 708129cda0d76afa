// The saved state's notice in the real play scene: a start that restored the backup or began from the
// defaults is told for a few seconds, once a session, with where the damaged file was kept; a store that
// cannot save is told for as long as that lasts.
#include <gtest/gtest.h>

#include "core/StoreNotice.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/TextTable.h"
#include "play/GameSceneFixture.h"

namespace pellmoor {
namespace {

// A store that says what the test wants it to say about itself.
class TellingStore final : public CachedPrefStore {
 public:
  void Commit() override { FinishCommit(); }
  StoreStart Start() const override { return start; }
  std::string_view DamagedFileKeptAs() const override { return kept; }
  bool SavingFails() const override { return failing; }
  bool SavingHeldElsewhere() const override { return failing && held; }

  StoreStart start = StoreStart::Normal;
  std::string kept;
  bool failing = false;
  bool held = true;
};

class StoreNoticeScene : public testing::GameSceneFixture {
 protected:
  StoreNoticeScene() {
    StoreNotice::ForgetToldStart();
    SecurePrefs::SetStore(&telling_);
    TextTable::Instance().Clear();
    TextTable::Instance().LoadFolder(engine().GetResources(), "text");
    Hand(0, 0);
  }
  ~StoreNoticeScene() override { TextTable::Instance().Clear(); }

  std::string Shown() { return std::string(Ui("StoreNotice").Get<StoreNotice>()->Shown()); }
  bool BoxShown() { return Ui("StoreNotice/Box").ActiveInScene(); }
  static std::string Text(std::string_view key) { return TextTable::Instance().Get(key); }

  TellingStore telling_;
};

TEST_F(StoreNoticeScene, AStartFromTheBackupIsToldForAFewSecondsOnceASession) {
  struct Case {
    StoreStart start;
    const char* key;
  } cases[] = {{StoreStart::RestoredFromBackup, "Store_Restored"},
               {StoreStart::StartedFromDefaults, "Store_StartedFromDefaults"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    StoreNotice::ForgetToldStart();
    telling_.start = c.start;
    telling_.kept = "/home/ann/.local/share/pellmoor/prefs.sqlite.damaged-20261224-101500";
    Start();
    const std::string shown = Shown();
    EXPECT_TRUE(BoxShown());
    EXPECT_NE(shown.find(Text(c.key)), std::string::npos) << shown;
    EXPECT_NE(shown.find(Text("Store_DamagedKept")), std::string::npos) << shown;
    EXPECT_NE(shown.find(telling_.kept), std::string::npos) << shown;
    Frames(60 * 7);
    EXPECT_TRUE(BoxShown());
    Frames(60 * 2);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(BoxShown());
    // A retry loads the scene again: the start is not told twice.
    Start();
    Frames(2);
    EXPECT_FALSE(BoxShown());
  }
}

TEST_F(StoreNoticeScene, WithoutADamagedFileOnlyTheSentenceIsShown) {
  telling_.start = StoreStart::RestoredFromBackup;  // the file was missing
  Start();
  EXPECT_EQ(Shown(), Text("Store_Restored"));
}

TEST_F(StoreNoticeScene, ASessionThatCannotSaveIsToldForAsLongAsItLasts) {
  Start();
  Frames(2);
  EXPECT_FALSE(BoxShown());
  telling_.failing = true;
  Frames(1);
  EXPECT_EQ(Shown(), Text("Store_CannotSave"));
  Frames(60 * 30);
  EXPECT_TRUE(BoxShown());
  // A file that takes no writes is no other program's doing, and waiting will not help.
  telling_.held = false;
  Frames(1);
  EXPECT_EQ(Shown(), Text("Store_CannotWrite"));
  telling_.failing = false;
  Frames(1);
  EXPECT_FALSE(BoxShown());

  // A store that could not be opened at all says so instead.
  StoreNotice::ForgetToldStart();
  telling_.start = StoreStart::NotSaved;
  telling_.failing = true;
  Start();
  EXPECT_EQ(Shown(), Text("Store_NotSaved"));
}

}  // namespace
}  // namespace pellmoor
