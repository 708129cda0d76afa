// The play scene's words in every language: button labels stay inside their buttons, neighbouring
// captions do not run into each other, and the counters keep clear of the next icon at their largest
// values. Widths are the null renderer's estimates, which scale with the text as the real fonts do.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/Economy.h"

namespace pellmoor::testing {
namespace {

class HudTextFitTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    TextTable& table = TextTable::Instance();
    if (table.Size() == 0) table.LoadFolder(engine().GetResources());
    Hand(0, 0);
    Start();
  }
  void TearDown() override { TextTable::Instance().SetLanguage("English"); }

  // Left and right edge of a label as drawn, in its parent's units.
  static std::pair<float, float> Span(const SceneObject& o) {
    const Label& label = *o.Get<Label>();
    const float w = label.PrintedWidth() * o.LocalScale().x;
    const float x = o.LocalPosition().x;
    switch (label.Align()) {
      case TextAlign::Left:
        return {x, x + w};
      case TextAlign::Right:
        return {x - w, x};
      default:
        return {x - w / 2, x + w / 2};
    }
  }
};

TEST_F(HudTextFitTest, ButtonWordsAndCaptionsFitInEveryLanguage) {
  // The buttons' rims take some pixels on each side.
  constexpr float kRim = 4;
  const char* buttons[] = {"Gameover/RetryButton", "Gameover/ShopButton", "Gameover/RebirthButton",
                           "Gameover/MenuButton",  "Rebirth/YesButton",   "Rebirth/NoButton"};
  for (std::string_view language : TextTable::kLanguages) {
    SCOPED_TRACE(std::string(language));
    TextTable::Instance().SetLanguage(language);
    for (const char* path : buttons) {
      SceneObject& button = Ui(path);
      const float width = button.Get<Sprite>()->LocalSize().x;
      const auto [left, right] = Span(*button.FindChild("Label"));
      EXPECT_LE(right - left, width - 2 * kRim)
          << path << ": " << button.FindChild("Label")->Get<Label>()->Text();
    }
    const SceneObject& autoButton = Ui("MainUI/AutoButton");
    const SceneObject& speedButton = Ui("MainUI/SpeedButton");
    const float autoRight = autoButton.LocalPosition().x + Span(*autoButton.FindChild("Caption")).second;
    const float speedLeft = speedButton.LocalPosition().x + Span(*speedButton.FindChild("Caption")).first;
    const float speedRight = speedButton.LocalPosition().x + Span(*speedButton.FindChild("Caption")).second;
    EXPECT_LT(autoRight, speedLeft) << "the two captions run into each other";
    EXPECT_LE(speedRight, kScreenWidth / 2) << "the caption runs off the screen";
  }
}

TEST_F(HudTextFitTest, CountersKeepClearOfTheNextIconAtTheirLargestValues) {
  SceneObject& gold = Ui("MainUI/GoldLabel");
  SceneObject& gem = Ui("MainUI/Gem");
  SceneObject& key = Ui("MainUI/Key");
  gold.Get<Label>()->SetText(GoldLabelText(999'999'999));
  gem.Get<Label>()->SetText("999999");
  key.Get<Label>()->SetText("999");
  auto iconLeft = [](const SceneObject& counter) {
    const SceneObject& icon = *counter.FindChild("Icon");
    return counter.LocalPosition().x + icon.LocalPosition().x - icon.Get<Sprite>()->LocalSize().x / 2;
  };
  EXPECT_LE(Span(gold).second, iconLeft(gem));
  EXPECT_LE(Span(gem).second, iconLeft(key));
  // Endless mode's distance stands right of the keys.
  SceneObject& distance = Ui("StageInfo/Distance");
  EXPECT_LE(Span(key).second, iconLeft(distance));
  // Each counter has room for its largest value at its own size: nothing shrinks to fit.
  for (const SceneObject* counter : {&gold, &gem, &key})
    EXPECT_EQ(counter->Get<Label>()->ShownFontSize(), counter->Get<Label>()->FontSize()) << counter->Name();
  for (const char* potion : {"MainUI/HPPotionButton", "MainUI/ManaPotionButton"}) {
    SceneObject& count = *Ui(potion).FindChild("Count");
    count.Get<Label>()->SetText("999");
    const auto [left, right] = Span(count);
    EXPECT_LE(right - left, 34) << potion << ": the count stays on its button";
  }
}

}  // namespace
}  // namespace pellmoor::testing
