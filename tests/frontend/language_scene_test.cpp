// Each scene picks its language and font when it starts: from the system's language name, this
// computer's setting or the command line; a Chinese system asks once in the menu for the script.
#include <gtest/gtest.h>

#include <tuple>

#include "MenuSceneFixture.h"
#include "frontend/OptionManager.h"
#include "platform/sdl/Fonts.h"
#include "play/GameSceneFixture.h"

namespace pellmoor::testing {
namespace {

// Resolves the font a label holds to its registered name through the engine's resources. The Label
// is dereferenced unchecked, so the object passed in must carry one.
std::string FontOf(Engine& engine, SceneObject& o) {
  return engine.GetResources().Font(o.Get<Label>()->Font()).name;
}

class MenuLanguageTest : public MenuSceneFixture {
 protected:
  // Only the fonts are registered here; booting is left to each test, which must choose its system
  // language first.
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no font check runs without
    // the fonts.
    ASSERT_TRUE(RegisterFonts(engine().GetResources(), GameFonts(), error)) << error;
  }
  // The text table is a singleton that outlives the test, so a language left in it would carry
  // over into the next one.
  void TearDown() override { TextTable::Instance().SetLanguage("English"); }
  // The dialog's buttons draw their own sprites.
  void Start(const char* system) {
    // Must come before Boot, because the scene reads the language as it starts.
    engine().App().SetSystemLanguage(system);
    Boot();
  }
};

TEST_F(MenuLanguageTest, EachLanguageTakesItsFontOnTheMenusLabels) {
  struct Row {
    const char* system;
    const char* language;
    const char* bold;  // the title's font, bold in every script
  };
  // The rows boot one after another in the same fixture, so each must also replace the language of
  // the row before. French falls back to English.
  for (const Row& r :
       {Row{"French", "English", "latin-bold"}, Row{"koreana", "Korean", "cjk-kr-bold"},
        Row{"japanese", "Japanese", "cjk-jp-bold"}, Row{"schinese", "ChineseSimplified", "cjk-sc-bold"},
        Row{"tchinese", "ChineseTraditional", "cjk-tc-bold"}, Row{"russian", "Russian", "latin-bold"},
        Row{"Vietnamese", "Vietnamese", "latin-bold"}}) {
    SCOPED_TRACE(r.system);
    Start(r.system);
    EXPECT_EQ(TextTable::Instance().Language(), r.language);
    EXPECT_EQ(FontOf(engine(), Ui("Menu/Start/Label")), r.bold);
    // pickupFont holds the family without its weight: "cjk-kr" plus "-bold" gives "cjk-kr-bold".
    EXPECT_EQ(Menu().pickupFont + "-bold", r.bold);
    // "schinese" and "tchinese" already name the script, so they open no question either.
    EXPECT_FALSE(Shown("DialogSelectFont"));
  }
}

TEST_F(MenuLanguageTest, AChineseSystemAsksOnceForTheScriptAndRemembersTheAnswer) {
  Start("Chinese");
  EXPECT_TRUE(Shown("DialogSelectFont"));
  EXPECT_FALSE(Menu().CanUseMenu()) << "the menu waits for the answer";
  EXPECT_EQ(TextTable::Instance().Language(), "English") << "the labels keep their language meanwhile";
  Tap("DialogSelectFont/Traditional");
  EXPECT_FALSE(Shown("DialogSelectFont"));
  // The bare script name is stored, and the language is derived from it: "Traditional" becomes
  // "ChineseTraditional".
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::kChineseFont), "Traditional");
  EXPECT_EQ(TextTable::Instance().Language(), "ChineseTraditional");
  EXPECT_EQ(FontOf(engine(), Ui("Menu/Start/Label")), "cjk-tc-bold");
  // The next menu starts in it without asking.
  engine().Scenes().LoadNow("MenuScene");
  Frames(2);
  EXPECT_FALSE(Shown("DialogSelectFont"));
  EXPECT_EQ(TextTable::Instance().Language(), "ChineseTraditional");
  // Simplified likewise.
  SecurePrefs::SetString(prefkeys::kChineseFont, "");
  engine().Scenes().LoadNow("MenuScene");
  Frames(2);
  // The table still holds ChineseTraditional from the first half, so the checks below pass only if
  // this answer replaces it.
  Tap("DialogSelectFont/Simplified");
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::kChineseFont), "Simplified");
  EXPECT_EQ(TextTable::Instance().Language(), "ChineseSimplified");
  EXPECT_EQ(FontOf(engine(), Ui("Menu/Start/Label")), "cjk-sc-bold");
}

TEST_F(MenuLanguageTest, TheMessagesOfTheMenuTakeTheLanguagesFontEachTime) {
  Start("Korean");
  Menu().DisplayMessage("안녕");
  EXPECT_EQ(FontOf(engine(), Menu().labelMessage->Object()), "cjk-kr-bold");
}

class PlayLanguageTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(RegisterFonts(engine().GetResources(), GameFonts(), error)) << error;
    Hand(0, 0);
  }
  void TearDown() override {
    // These tests set the system language on the application directly, so it is put back along
    // with the table.
    engine().App().SetSystemLanguage("English");
    TextTable::Instance().SetLanguage("English");
  }
};

TEST_F(PlayLanguageTest, ChineseNeverAsksInPlayAndTheStoredScriptDecides) {
  // Set once for all rows, so only the stored script differs between them.
  engine().App().SetSystemLanguage("Chinese");
  // std::tuple deduces const char* from each literal, which gives the rows the single type a
  // braced list needs.
  for (const auto& [stored, language, font] : {std::tuple{"", "ChineseSimplified", "cjk-sc"},
                                               std::tuple{"Simplified", "ChineseSimplified", "cjk-sc"},
                                               std::tuple{"Traditional", "ChineseTraditional", "cjk-tc"}}) {
    SCOPED_TRACE(stored);
    SecurePrefs::SetString(prefkeys::kChineseFont, stored);
    Start();
    EXPECT_EQ(TextTable::Instance().Language(), language);
    EXPECT_EQ(Gm().pickupFont, font);
    EXPECT_EQ(FontOf(engine(), Ui("StageInfo/StageTitle")), std::string(font) + "-bold");
    // substr counts bytes, not characters: bytes 0 to 2 stay, bytes 3 to 5 give way to "1", and
    // the rest follows from byte 6. A translation with its number elsewhere needs other offsets,
    // and one shorter than six bytes makes substr throw.
    EXPECT_EQ(Ui("StageInfo/StageTitle").Get<Label>()->Text(),
              TextTable::Instance().Get("Play_Stage").substr(0, 3) + "1" +
                  TextTable::Instance().Get("Play_Stage").substr(6));
  }
}

TEST_F(PlayLanguageTest, TheSettingOutranksTheSystemAndALanguageChangeRedrawsTheKeyedLabels) {
  engine().App().SetSystemLanguage("German");
  // Setting and system disagree on purpose, so the result shows which one won.
  SecurePrefs::SetString(prefkeys::kDeviceLanguage, "Japanese");
  Start();
  EXPECT_EQ(TextTable::Instance().Language(), "Japanese");
  EXPECT_EQ(FontOf(engine(), Ui("Pause/ResumeButton/Label")), "cjk-jp-bold");
  EXPECT_EQ(Ui("Pause/ResumeButton/Label").Get<Label>()->Text(), TextTable::Instance().Get("Play_Resume"));
  // The setting back to System while playing: the labels that carry keys follow at once.
  OptionManager::Instance()->SetLanguageSetting("System");
  // No Start comes between, so the running scene itself must drop Japanese and fall back to the
  // system's German.
  EXPECT_EQ(TextTable::Instance().Language(), "German");
  EXPECT_EQ(Ui("Pause/ResumeButton/Label").Get<Label>()->Text(), TextTable::Instance().Get("Play_Resume", 1));
  // The font has to change with the text, here from "cjk-jp-bold" to "latin-bold".
  EXPECT_EQ(FontOf(engine(), Ui("Pause/ResumeButton/Label")), "latin-bold");
}

}  // namespace
}  // namespace pellmoor::testing
