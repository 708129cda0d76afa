#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace pellmoor::testing {
namespace {

class LabelTest : public UiFixture {
 protected:
  Label& MakeLabel(const std::string& props = "") {
    LoadUi(R"([{"name": "L", "components": [{"type": "Label")" + props + "}]}]");
    return *Find("UI/L").Get<Label>();
  }
};

struct RunCase {
  const char* text;
  std::vector<std::pair<std::string, Color>> runs;  // expected pieces and colours (white label)
};

const Color kWhite{1, 1, 1, 1};
const Color kRed = Color::FromBytes(255, 0, 0);
const Color kGreen = Color::FromBytes(0, 255, 0);
const Color kYellow = Color::FromBytes(0xFF, 0xFF, 0x00);

TEST_F(LabelTest, ColourCodesSplitTheTextIntoRuns) {
  const std::vector<RunCase> cases = {
      {"plain", {{"plain", kWhite}}},
      {"[FF0000]red", {{"red", kRed}}},
      {"a[ff0000]b[-]c", {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
      // Nested codes return to the outer colour, not to the label's.
      {"[FF0000]r[00FF00]g[-]r2[-]w", {{"r", kRed}, {"g", kGreen}, {"r2", kRed}, {"w", kWhite}}},
      // "[-]" with nothing open is dropped.
      {"[-]x[-]y", {{"x", kWhite}, {"y", kWhite}}},
      // Anything that is not a code stays as text.
      {"[GG0000]x", {{"[GG0000]x", kWhite}}},
      {"[12345]x", {{"[12345]x", kWhite}}},
      {"[FF0000", {{"[FF0000", kWhite}}},
      {"[b]bold[/b]", {{"[b]bold[/b]", kWhite}}},
      {"[]", {{"[]", kWhite}}},
      // Eight digits carry an alpha.
      {"[FF000080]h", {{"h", Color::FromBytes(255, 0, 0, 0x80)}}},
      // A text of codes only draws nothing.
      {"[FFFF00][-]", {}},
      // The grade codes of the item descriptions, lower case, with a line break.
      {"[FFFF00]Slime\n[-]Atk : 5", {{"Slime\n", kYellow}, {"Atk : 5", kWhite}}},
  };
  Label& label = MakeLabel();
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.text);
    label.SetText(c.text);
    const auto& runs = label.Runs();
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first);
      EXPECT_EQ(runs[i].color, c.runs[i].second);
    }
  }
}

TEST_F(LabelTest, LabelColourTintAndPanelAlphaGoOnTheCommand) {
  LoadUi(R"([{"name": "P", "components": [{"type": "Panel", "alpha": 0.5}], "children": [
               {"name": "L", "components": [{"type": "Label", "text": "a[FF0000]b", "color": [0, 0, 1, 0.5]}]}]}])");
  Find("UI/P/L").Get<Label>()->SetTint({0.5f, 0.5f, 0.5f, 1});
  Frames(1);
  auto texts = Drawn(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  // The renderer multiplies each run's colour by the command's.
  EXPECT_EQ(texts[0]->color, (Color{0, 0, 0.5f, 0.25f}));
  ASSERT_EQ(texts[0]->runCount, 2);
  EXPECT_EQ(texts[0]->runs[0].color, kWhite);
  EXPECT_EQ(texts[0]->runs[1].color, kRed);
}

// A fit width shrinks the drawn font of a text that would run out of its button, and only then; the size
// that was set stays, so a shorter text (another language) grows back.
TEST_F(LabelTest, AFitWidthShrinksOnlyATextThatWouldNotFit) {
  Label& label = MakeLabel(R"(, "size": 20, "fitWidth": 120)");
  label.SetText("Rebirth");
  EXPECT_EQ(label.ShownFontSize(), 20);
  const float fits = label.PrintedWidth();
  EXPECT_LE(fits, 120);

  label.SetText("Wiedergeburt und mehr");
  EXPECT_LT(label.ShownFontSize(), 20);
  EXPECT_GE(label.ShownFontSize(), 10);
  EXPECT_LE(label.PrintedWidth(), 120);
  EXPECT_GT(label.PrintedWidth(), 100) << "shrunk no more than needed";
  EXPECT_EQ(label.FontSize(), 20);
  Frames(1);
  auto texts = Drawn(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_LT(texts[0]->fontSize, 20 * Find("UI/L").LossyScale().y * kPixelsPerWorldUnit);

  label.SetText("Rebirth");
  EXPECT_EQ(label.ShownFontSize(), 20);
  EXPECT_EQ(label.PrintedWidth(), fits);

  // Never below a readable size, and a wrapping label wraps instead.
  label.SetText(std::string(80, 'W'));
  EXPECT_EQ(label.ShownFontSize(), 10);
  label.SetMaxWidth(120);
  EXPECT_EQ(label.ShownFontSize(), 20);
}

TEST_F(LabelTest, TheShadowGoesOnTheCommand) {
  Label& label = MakeLabel(R"(, "text": "Meteor", "shadow": true, "shadowColor": "#102030")");
  EXPECT_TRUE(label.Shadow());
  Frames(1);
  auto texts = Drawn(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0]->shadow);
  EXPECT_EQ(texts[0]->shadowColor, Color::FromBytes(0x10, 0x20, 0x30));
  label.SetShadow(false);
  Frames(1);
  texts = Drawn(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FALSE(texts[0]->shadow);
}

TEST_F(LabelTest, PrintedWidthGrowsWithTextAndIgnoresCodes) {
  Label& label = MakeLabel(R"(, "size": 30)");
  label.SetText("Art");
  const float shortWidth = label.PrintedWidth();
  label.SetText("Artifact");
  const float longWidth = label.PrintedWidth();
  EXPECT_GT(shortWidth, 0);
  EXPECT_GT(longWidth, shortWidth);
  label.SetText("[FF0000]Art[-]ifact");
  EXPECT_FLOAT_EQ(label.PrintedWidth(), longWidth);
  // The widest line counts; two lines are twice as tall.
  const float oneLine = label.PrintedSize().y;
  label.SetText("Artifact\nArt");
  EXPECT_FLOAT_EQ(label.PrintedWidth(), longWidth);
  EXPECT_FLOAT_EQ(label.PrintedSize().y, 2 * oneLine);
  // A bigger font prints wider.
  label.SetFontSize(60);
  EXPECT_GT(label.PrintedWidth(), longWidth);
}

TEST_F(LabelTest, DrawsTextCommandWithPixelSizesAndAlignment) {
  LoadUi(R"([{"name": "L", "position": [100, 50, 0], "scale": 2,
              "components": [{"type": "Label", "text": "Hello", "size": 20, "align": "left", "depth": 4}]}])");
  Frames(1);
  Label& label = *Find("UI/L").Get<Label>();
  auto texts = Drawn(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  const DrawCommand& d = *texts[0];
  EXPECT_EQ(d.pass, DrawPass::Ui);
  EXPECT_EQ(d.depthMinor, 4);
  EXPECT_EQ(RunText(d), "Hello");
  EXPECT_NEAR(d.fontSize, 40, 1e-3);  // doubled by the object's scale
  EXPECT_NEAR(d.size.x, label.PrintedWidth() * 2, 1e-3);
  // Left-aligned: the text starts at the object's position.
  EXPECT_NEAR(d.center.x - d.size.x / 2, 100, 1e-3);
  EXPECT_NEAR(d.center.y, 50, 1e-3);
}

TEST_F(LabelTest, KeyedLabelFollowsTheLanguage) {
  auto& table = TextTable::Instance();
  table.Set("Title", "English", "Castle");
  table.Set("Title", "German", "Burg");
  Label& label = MakeLabel(R"(, "key": "Title")");
  EXPECT_EQ(label.Text(), "Castle");
  table.SetLanguage("German");
  EXPECT_EQ(label.Text(), "Burg");
  Frames(1);
  ASSERT_EQ(Drawn(DrawKind::Text).size(), 1u);
  EXPECT_EQ(RunText(*Drawn(DrawKind::Text)[0]), "Burg");
  // An empty cell falls back to English.
  table.SetLanguage("Korean");
  EXPECT_EQ(label.Text(), "Castle");
  // A text set by code stays until the next change of language.
  label.SetText("42");
  EXPECT_EQ(label.Text(), "42");
  table.SetLanguage("German");
  EXPECT_EQ(label.Text(), "Burg");
  // A new key resolves at once.
  table.Set("Other", "German", "Anders");
  label.SetKey("Other");
  EXPECT_EQ(label.Text(), "Anders");
}

TEST_F(LabelTest, KeyedLabelOnAnInactiveObjectIsCurrentWhenShown) {
  TextTable::Instance().Set("Hi", "English", "Hello");
  TextTable::Instance().Set("Hi", "Russian", "Privet");
  LoadUi(R"([{"name": "L", "active": false, "components": [{"type": "Label", "key": "Hi"}]}])");
  TextTable::Instance().SetLanguage("Russian");
  Find("UI/L").SetActive(true);
  Frames(1);
  ASSERT_EQ(Drawn(DrawKind::Text).size(), 1u);
  EXPECT_EQ(RunText(*Drawn(DrawKind::Text)[0]), "Privet");
}

TEST_F(LabelTest, MissingKeyShowsTheKeyAndWarnsOnce) {
  Label& label = MakeLabel(R"(, "key": "NoSuchKey")");
  EXPECT_EQ(label.Text(), "NoSuchKey");
  TextTable::Instance().SetLanguage("German");
  EXPECT_EQ(label.Text(), "NoSuchKey");
  int warnings = 0;
  for (const auto& line : Logs()) warnings += line.find("NoSuchKey") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(LabelTest, UnknownPropertyOrAlignmentIsALoadError) {
  EXPECT_THROW(MakeLabel(R"(, "txt": "x")"), SceneError);
  try {
    MakeLabel(R"(, "align": "middle")");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("UI/L"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("align"), std::string::npos);
  }
}

TEST_F(LabelTest, FontByNameResolvesEvenWhenRegisteredLater) {
  Label& label = MakeLabel(R"(, "font": "cjk-kr", "text": "x")");
  engine().GetResources().AddFont({"latin", "/x/latin.ttf", 0});
  const FontId kr = engine().GetResources().AddFont({"cjk-kr", "/x/cjk.ttc", 1});
  EXPECT_EQ(label.Font(), kr);
  Frames(1);
  ASSERT_EQ(Drawn(DrawKind::Text).size(), 1u);
  EXPECT_EQ(Drawn(DrawKind::Text)[0]->font, kr);
}

TEST_F(LabelTest, UnchangedTextDrawsWithoutAllocating) {
  Label& label = MakeLabel(R"(, "text": "[FF0000]Gold[-] 100")");
  Frames(3);
  alloc::Scope scope;
  for (int i = 0; i < 10; ++i) {
    label.SetText("[FF0000]Gold[-] 100");
    Frames(1);
  }
  EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace
}  // namespace pellmoor::testing
