// The share window on the real play scene: it pauses, its buttons (tapped through the touch input) save the
// stage's last picture among the player's screenshots and put the share text with its path on the
// clipboard, and closing it gives the run back as it was; the recording panel switches its looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Input.h"
#include "platform/services/Share.h"
#include "platform/ui/Label.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"
#include "play/PlayWindows.h"
#include "play/RunFinish.h"

namespace pellmoor::testing {
namespace {

namespace fs = std::filesystem;

class ShareSceneTest : public GameSceneFixture {
 protected:
  ShareSceneTest() : share_(clipboard_) {
    ShareService::Install(&share_);
    dir_ = fs::temp_directory_path() /
           ("pellmoor-share-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine().App().SetDataDir(dir_.string());
  }
  ~ShareSceneTest() override {
    ShareService::Install(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Tap(SceneObject& obj) {
    const Vec2 at = WorldToPixels(obj.Position());
    engine().GetInput().TouchDown(6, at);
    Frames(1);
    engine().GetInput().TouchUp(6, at);
    Frames(1);
  }
  // The picture the stage's end kept (the null back end draws none, so a file stands in for it).
  std::string KeepPicture(GameManager& gm) {
    fs::create_directories(dir_ / "screenshots");
    const fs::path p = dir_ / "screenshots" / "last-stage-end.png";
    std::ofstream(p) << "png";
    gm.playScrShot = p.string();
    return p.string();
  }
  int SavedPictures() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_ / "screenshots"))
      n += e.path().filename().string().rfind("pellmoor-", 0) == 0;
    return n;
  }

  MemoryClipboard clipboard_;
  ClipboardShare share_;
  fs::path dir_;
};

TEST_F(ShareSceneTest, TheWindowPausesSavesThePictureCopiesTheTextAndGivesTheRunBack) {
  for (int stage : {0, 3}) {
    SCOPED_TRACE(stage);
    Hand(0, stage);
    GameManager& gm = Start();
    PastTitle();
    const std::string kept = KeepPicture(gm);
    gm.ActiveShare();
    EXPECT_TRUE(Find("/UIRoot/Share").ActiveInScene());
    EXPECT_EQ(gm.gameState, GameState::PAUSE);
    EXPECT_EQ(engine().GetTime().TimeScale(), 0);
    const int before = SavedPictures();
    Tap(Find("/UIRoot/Share/FeedButton"));
    EXPECT_EQ(SavedPictures(), before + 1);
    const std::string text = clipboard_.GetText();
    EXPECT_NE(text.find(std::to_string(stage + 1)), std::string::npos) << text;
    EXPECT_NE(text.find((dir_ / "screenshots").string()), std::string::npos) << "the picture's path";
    Tap(Find("/UIRoot/Share/CloseButton"));
    EXPECT_FALSE(Find("/UIRoot/Share").ActiveInScene());
    EXPECT_EQ(gm.gameState, GameState::PLAY);
    EXPECT_EQ(engine().GetTime().TimeScale(), 1);
    EXPECT_FALSE(fs::exists(kept)) << "the kept picture goes with the window";
    EXPECT_TRUE(gm.playScrShot.empty());
  }
}

TEST_F(ShareSceneTest, FromTheClearPanelTheWindowReturnsToIt) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  gm.finish->ClearStage();
  ASSERT_EQ(gm.gameState, GameState::CLEAR);
  Tap(Find("/UIRoot/ClearPanel/ShareButton"));
  ASSERT_TRUE(Find("/UIRoot/Share").ActiveInScene());
  // Without a picture the text is still shared, and the message says so.
  Tap(Find("/UIRoot/Share/PostButton"));
  EXPECT_FALSE(clipboard_.GetText().empty());
  gm.DeactiveShare();
  EXPECT_EQ(gm.gameState, GameState::CLEAR);
  EXPECT_TRUE(Find("/UIRoot/ClearPanel").ActiveInScene());
}

TEST_F(ShareSceneTest, ScreenshotPauseTwiceGivesTheTimeScaleBack) {
  Hand(0, 0);
  GameManager& gm = Start();
  for (float scale : {0.0f, 1.0f}) {
    engine().GetTime().SetTimeScale(scale);
    gm.ScreenshotPause();
    EXPECT_EQ(engine().GetTime().TimeScale(), 1 - scale);
    gm.ScreenshotPause();
    EXPECT_EQ(engine().GetTime().TimeScale(), scale);
  }
}

TEST_F(ShareSceneTest, TheRecordingPanelSwitchesItsLooks) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  gm.ActiveShare();
  auto shown = [&](const char* name) {
    return Find(std::string("/UIRoot/Share/RecordingPanel/") + name).ActiveSelf();
  };
  EXPECT_TRUE(shown("RecordStart"));
  EXPECT_FALSE(shown("Recording"));
  Tap(Find("/UIRoot/Share/RecordingPanel/RecordStart"));
  EXPECT_TRUE(shown("Recording"));
  EXPECT_FALSE(shown("RecordStart"));
  EXPECT_FALSE(shown("RecordReplay"));
  Tap(Find("/UIRoot/Share/RecordingPanel/Recording"));
  EXPECT_TRUE(shown("RecordStart"));
  EXPECT_TRUE(shown("RecordReplay"));
  EXPECT_FALSE(shown("Recording"));
}

}  // namespace
}  // namespace pellmoor::testing
