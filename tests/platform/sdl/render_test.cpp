// What the off-screen renderer draws: pictures with their texture offset, tiling, mirroring, rotation, fills
// and tint, rectangles, cameras, and text in several scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SdlTestSupport.h"

namespace pellmoor::test {
namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kBlack{0, 0, 0};
// The same black as raw bytes, the background the text tests hand to FindInk.
const std::uint8_t kBlackBytes[3] = {0, 0, 0};

::testing::AssertionResult ColourNear(const Image& image, int x, int y, Rgb want, int tolerance = 3) {
  // Compares red, green and blue and leaves alpha out. The subtraction is done in int, so a
  // channel darker than expected does not wrap round. On a mismatch the message gives the pixel
  // and both colours, which is why this returns an AssertionResult and not a bool.
  const std::uint8_t* p = image.Pixel(x, y);
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - want[c]) > tolerance)
      return ::testing::AssertionFailure()
             << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2])
             << ", expected " << want[0] << "," << want[1] << "," << want[2];
  return ::testing::AssertionSuccess();
}

class RenderTest : public OffscreenTest {
 protected:
  // The 4 x 4 test picture: red top left, green top right, blue bottom left, yellow bottom right.
  DrawCommand& Quads(DrawList& list) {
    // The command is already in the list when it is returned, so callers change it in place and
    // then draw.
    DrawCommand& d = list.Add();
    d.kind = DrawKind::Picture;
    d.picture = Res().LoadPicture("texture/quads");
    // Scaled to 200 pixels and centred on (640, 360), the picture covers 540 to 740 across and 260
    // to 460 down. Its quarters are 100 pixels wide, with centres at 590 and 690, 310 and 410.
    d.size = {200, 200};
    return d;
  }
};

// Probes at the centres of the quad's four quarters when it sits at the screen's centre.
constexpr int kLeft = 590, kRight = 690, kTop = 310, kBottom = 410;

TEST_F(RenderTest, PicturesFollowTheirCommand) {
  struct Case {
    const char* name;
    // A plain function pointer, so the setups must be lambdas that capture nothing.
    void (*setup)(DrawCommand&);
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  };
  // The radial cases follow from the quarters: a quarter turn clockwise from the top uncovers the
  // top right, and three quarters add the bottom right and bottom left, leaving the top left
  // black. A quarter turn the other way uncovers the top left alone.
  const Case cases[] = {
      {"plain", [](DrawCommand&) {}, kRed, kGreen, kBlue, kYellow},
      {"negative width mirrors", [](DrawCommand& d) { d.size.x = -200; }, kGreen, kRed, kYellow, kBlue},
      {"negative height flips", [](DrawCommand& d) { d.size.y = -200; }, kBlue, kYellow, kRed, kGreen},
      {"90 degrees turn anticlockwise", [](DrawCommand& d) { d.rotation = 90; }, kGreen, kYellow, kRed,
       kBlue},
      {"-90 degrees turn clockwise", [](DrawCommand& d) { d.rotation = -90; }, kBlue, kRed, kYellow, kGreen},
      {"offset half a width wraps around",
       [](DrawCommand& d) {
         // The left probe sits a quarter of the way across, so it samples 0.25 + 0.5 = 0.75, the
         // green half. The right probe samples 1.25, which wraps to 0.25, the red half.
         d.uvOffset = {0.5f, 0};
       },
       kGreen, kRed, kYellow, kBlue},
      {"offset half a height wraps around",
       [](DrawCommand& d) {
         // Half a height swaps the rows whichever way the offset runs, so this case pins the
         // wrapping and not the direction.
         d.uvOffset = {0, 0.5f};
       },
       kBlue, kYellow, kRed, kGreen},
      {"offset of whole widths changes nothing",
       [](DrawCommand& d) {
         // One value is negative on purpose: the wrap has to bring -3 back to the same place as 0.
         d.uvOffset = {-3, 2};
       },
       kRed, kGreen, kBlue, kYellow},
      {"horizontal fill keeps the left",
       [](DrawCommand& d) { d.fill = FillMode::Horizontal, d.fillAmount = 0.5f; }, kRed, kBlack, kBlue,
       kBlack},
      {"inverted horizontal fill keeps the right",
       [](DrawCommand& d) { d.fill = FillMode::Horizontal, d.fillAmount = 0.5f, d.fillInvert = true; },
       kBlack, kGreen, kBlack, kYellow},
      {"vertical fill keeps the bottom",
       [](DrawCommand& d) { d.fill = FillMode::Vertical, d.fillAmount = 0.5f; }, kBlack, kBlack, kBlue,
       kYellow},
      {"empty fill draws nothing", [](DrawCommand& d) { d.fill = FillMode::Vertical, d.fillAmount = 0; },
       kBlack, kBlack, kBlack, kBlack},
      {"radial quarter runs clockwise from the top",
       [](DrawCommand& d) { d.fill = FillMode::Radial, d.fillAmount = 0.25f; }, kBlack, kGreen, kBlack,
       kBlack},
      {"inverted radial quarter runs anticlockwise",
       [](DrawCommand& d) { d.fill = FillMode::Radial, d.fillAmount = 0.25f, d.fillInvert = true; }, kRed,
       kBlack, kBlack, kBlack},
      {"radial three quarters", [](DrawCommand& d) { d.fill = FillMode::Radial, d.fillAmount = 0.75f; },
       kBlack, kGreen, kBlue, kYellow},
      {"tint multiplies",
       [](DrawCommand& d) {
         // Yellow is red plus green, so a red tint leaves red at the bottom right, while green and
         // blue have no red to keep and turn black.
         d.color = {1, 0, 0, 1};
       },
       kRed, kBlack, kBlack, kRed},
      {"transparent draws nothing",
       [](DrawCommand& d) {
         d.color = {1, 1, 1, 0};
       },
       kBlack, kBlack, kBlack, kBlack},
      {"a rectangle is its colour",
       [](DrawCommand& d) {
         // Quads has already set a picture on this command; as a rectangle it has to be drawn
         // without it.
         d.kind = DrawKind::Rect, d.color = {0, 1, 0, 1};
       },
       kGreen, kGreen, kGreen, kGreen},
      {"a missing picture draws nothing", [](DrawCommand& d) { d.picture = 9999; }, kBlack, kBlack, kBlack,
       kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty list, so no command carries over from the one before.
    DrawList list;
    c.setup(Quads(list));
    const Image image = Draw(list);
    EXPECT_TRUE(ColourNear(image, kLeft, kTop, c.topLeft));
    EXPECT_TRUE(ColourNear(image, kRight, kTop, c.topRight));
    EXPECT_TRUE(ColourNear(image, kLeft, kBottom, c.bottomLeft));
    EXPECT_TRUE(ColourNear(image, kRight, kBottom, c.bottomRight));
  }
}

TEST_F(RenderTest, TilingRepeatsThePicture) {
  DrawList list;
  // Two copies share the 200 pixels, so each is 100 wide and each colour 50. The first stripe runs
  // from 540 to 590 with its centre at 565, and the others follow every 50 pixels.
  Quads(list).uvScale = {2, 1};
  const Image image = Draw(list);
  // Across the top: each of the two copies shows red then green.
  EXPECT_TRUE(ColourNear(image, 565, kTop, kRed));
  EXPECT_TRUE(ColourNear(image, 615, kTop, kGreen));
  EXPECT_TRUE(ColourNear(image, 665, kTop, kRed));
  EXPECT_TRUE(ColourNear(image, 715, kTop, kGreen));
}

TEST_F(RenderTest, AlphaBlendsOverWhatIsBehind) {
  DrawList list;
  DrawCommand& back = list.Add();
  back.kind = DrawKind::Rect;
  back.size = {400, 400};
  back.color = {0, 0, 1, 1};
  back.depthMajor = -1;  // world: farther first
  Quads(list).color = {1, 1, 1, 0.5f};
  const Image image = Draw(list);
  // Half of red over blue is 127.5 in both channels, so either rounding has to pass.
  EXPECT_TRUE(ColourNear(image, kLeft, kTop, {128, 0, 127}, 4));
  // The rectangle starts at x 440 and the picture at 540, so this point shows the rectangle alone.
  EXPECT_TRUE(ColourNear(image, 450, 360, kBlue));  // outside the picture
}

TEST_F(RenderTest, CamerasOffsetTheirPassOnly) {
  DrawList list;
  Quads(list);  // world
  DrawCommand& ui = Quads(list);
  ui.pass = DrawPass::Ui;
  // Positions count upwards from the screen's centre: y 250 is row 360 - 250 = 110. At 100 pixels
  // wide the picture covers 590 to 690 and 60 to 160, which puts its quarter centres at 615 and
  // 665, 85 and 135.
  ui.center = {0, 250};
  ui.size = {100, 100};
  // Only the probes of the world picture shift, by 100 to the left and 50 down the screen.
  list.worldCamera = {100, 50};  // the world moves left and down
  list.uiCamera = {0, 0};
  const Image image = Draw(list);
  EXPECT_TRUE(ColourNear(image, kLeft - 100, kTop + 50, kRed));
  EXPECT_TRUE(ColourNear(image, kRight - 100, kBottom + 50, kYellow));
  EXPECT_TRUE(ColourNear(image, 615, 85, kRed));  // the UI picture stays where it was put
  EXPECT_TRUE(ColourNear(image, 665, 135, kYellow));
}

// A capture keeps only a drawn frame: before the first one it fails and leaves whatever file is there,
// so the stage's snapshot and a cloud save's cover go without a picture rather than with a black one.
TEST_F(RenderTest, ACaptureWritesTheDrawnFrameAndRefusesBeforeTheFirst) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pellmoor-capture-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "shot.png").string();
  // Known content, so that a capture that opened or emptied the file before refusing would be
  // noticed.
  std::ofstream(file) << "kept";
  EXPECT_FALSE(renderer_->Capture(file));
  {
    // The inner scope closes this reader before the file is written again below.
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
  }

  DrawList list;
  Quads(list).color = {1, 1, 1, 0.5f};  // half see-through: the file is opaque all the same
  DrawCommand& bar = list.Add();
  bar.kind = DrawKind::Rect;
  // A second shape well off centre, at column 140 and row 660, so a mirrored or flipped file
  // cannot match the drawn frame.
  bar.center = {-500, -300};
  bar.size = {120, 40};
  bar.color = {0.2f, 0.6f, 0.9f, 1};
  const Image drawn = Draw(list);
  ASSERT_TRUE(renderer_->Capture(file));
  Image read;
  std::string error;
  ASSERT_TRUE(LoadPng(file, read, error)) << error;
  // Sizes are compared first, because equal byte counts alone would not prove the same shape.
  ASSERT_EQ(read.width, drawn.width);
  ASSERT_EQ(read.height, drawn.height);
  EXPECT_TRUE(read.rgba == drawn.rgba) << "the file holds the screen's pixels";
  // Half of red over the black background gives 128, and the capture stores that blended colour
  // with full alpha.
  EXPECT_TRUE(ColourNear(read, kLeft, kTop, {128, 0, 0}));
  EXPECT_EQ(read.Pixel(kLeft, kTop)[3], 255);
  std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, UiDrawsOverTheWorld) {
  DrawList list;
  // The UI command goes into the list before the world picture, so its place on top cannot come
  // from the order of adding.
  DrawCommand& ui = list.Add();
  ui.kind = DrawKind::Rect;
  ui.pass = DrawPass::Ui;
  ui.size = {60, 60};
  ui.color = {0, 0, 1, 1};
  Quads(list).depthMajor = -100;  // nearest of the world, still under the UI
  const Image image = Draw(list);
  // The 60-pixel square covers 610 to 670 across and 330 to 390 down. The centre must show it,
  // while the probe at (590, 310) lies outside and must still show the picture.
  EXPECT_TRUE(ColourNear(image, 640, 360, kBlue));
  EXPECT_TRUE(ColourNear(image, kLeft, kTop, kRed));
}

// --- Text -------------------------------------------------------------------------------------------------

class TextTest : public RenderTest {
 protected:
  // Adds a UI text command with default placement, which the tests find centred on (640, 360). The
  // command holds on to the runs pointer, so the array must outlive the drawing. The count is
  // stored in 16 bits, so more than 65535 runs would not fit.
  DrawCommand& Text(DrawList& list, const TextRun* runs, std::size_t count, const char* font, float size) {
    DrawCommand& d = list.Add();
    d.kind = DrawKind::Text;
    d.pass = DrawPass::Ui;
    d.runs = runs;
    d.runCount = static_cast<std::uint16_t>(count);
    d.font = FontNamed(font);
    d.fontSize = size;
    return d;
  }
};

// Korean in its own font, Russian and Latin in DejaVu, and each in a font that lacks it: the text is drawn,
// centred, and inside the size MeasureText gives.
TEST_F(TextTest, ScriptsAreDrawnWithinTheirMeasuredSize) {
  struct Case {
    const char* text;
    const char* font;
  };
  const Case cases[] = {
      {"펠무어에 오신 것을 환영합니다", "cjk-kr"},
      {"Добро пожаловать в Пеллмур", "latin"},
      {"Добро пожаловать", "cjk-kr"},   // Cyrillic from the CJK face
      {"펠무어에 오신 것을", "latin"},  // Hangul through the fallback
      {"Pellmoor 펠무어 Пеллмур", "latin-bold"},
      {"日本語のテキスト", "cjk-jp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextRun run{c.text, {1, 1, 1, 1}};
    DrawList list;
    Text(list, &run, 1, c.font, 40);
    const Image image = Draw(list);
    const Vec2 measured = renderer_->MeasureText(FontNamed(c.font), 40, c.text);
    const Ink ink = FindInk(image, kBlackBytes);
    // Stops here when too little was drawn, since the bounds of an almost empty picture would mean
    // nothing below.
    ASSERT_GT(ink.count, 400) << "the text is blank";
    // Both bounds are pixels with ink, hence the plus one.
    const float inkWidth = static_cast<float>(ink.maxX - ink.minX + 1);
    EXPECT_LE(inkWidth, measured.x + 2);
    // The lower limit catches a measurement far wider than the text, and also glyphs that were
    // left out.
    EXPECT_GE(inkWidth, measured.x * 0.85f);
    EXPECT_LE(static_cast<float>(ink.maxY - ink.minY + 1), measured.y);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 640, 4);
    // The text is centred on row 360, so its ink may reach half the measured height up and down,
    // with a pixel to spare.
    EXPECT_GE(ink.minY, 360 - measured.y / 2 - 1);
    EXPECT_LE(ink.maxY, 360 + measured.y / 2 + 1);
  }
}

// SDL2_ttf has no fallback of its own: Hangul asked of the Latin font must come out exactly as the CJK face
// draws it, not as missing-glyph boxes.
TEST_F(TextTest, MissingGlyphsComeFromTheFallbackFace) {
  const TextRun run{"펠무어", {1, 1, 1, 1}};
  DrawList viaLatin, direct;
  Text(viaLatin, &run, 1, "latin", 32);
  Text(direct, &run, 1, "cjk-sc", 32);
  const Image a = Draw(viaLatin);
  const Image b = Draw(direct);
  EXPECT_GT(FindInk(a, kBlackBytes).count, 200);
  // Equality of the whole frame checks size, position and glyph shapes together; a box or a
  // shifted baseline would differ somewhere.
  EXPECT_EQ(a.rgba, b.rgba);
  // A bold label falls back to the bold face.
  DrawList boldLatin, boldCjk;
  Text(boldLatin, &run, 1, "latin-bold", 32);
  Text(boldCjk, &run, 1, "cjk-sc-bold", 32);
  EXPECT_EQ(Draw(boldLatin).rgba, Draw(boldCjk).rgba);
}

TEST_F(TextTest, RunsKeepTheirColours) {
  const TextRun runs[] = {{"HHHH", {1, 0, 0, 1}}, {"HHHH", {0, 1, 0, 1}}};
  DrawList list;
  Text(list, runs, 2, "latin", 48);
  const Image image = Draw(list);
  const Ink ink = FindInk(image, kBlackBytes);
  ASSERT_GT(ink.count, 200);
  int redLeft = 0, greenLeft = 0, redRight = 0, greenRight = 0;
  for (int y = ink.minY; y <= ink.maxY; ++y)
    for (int x = ink.minX; x <= ink.maxX; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      // Both runs are the same four letters in the same font, so the border between them falls at
      // the centre of the screen.
      const bool left = x < 640;
      // The wide gap between 200 and 50 skips the blended pixels at glyph edges, which are darker
      // than either run's colour.
      if (p[0] > 200 && p[1] < 50) ++(left ? redLeft : redRight);
      if (p[1] > 200 && p[0] < 50) ++(left ? greenLeft : greenRight);
    }
  EXPECT_GT(redLeft, 50);
  EXPECT_GT(greenRight, 50);
  // No pixel of one run's colour may appear in the other's half, so a single colour for the whole
  // text fails here.
  EXPECT_EQ(redRight, 0);
  EXPECT_EQ(greenLeft, 0);
}

TEST_F(TextTest, WrapsAtTheWidthAndAligns) {
  const char* text = "The angel brings a potion when the hero is low on health";
  const TextRun run{text, {1, 1, 1, 1}};
  const float oneLine = renderer_->MeasureText(FontNamed("latin"), 30, text).x;
  // Makes sure the sentence is far too long for the 400-pixel box; otherwise the wrapping checks
  // would prove nothing.
  ASSERT_GT(oneLine, 600);
  const float lineHeight = renderer_->MeasureText(FontNamed("latin"), 30, "A").y;
  struct Case {
    TextAlign align;
    // A 400-pixel box centred on 640 has its edges at 440 and 840, where left and right aligned
    // ink has to end. Centred text has no fixed edge, so only its width and height are checked.
    int expectMinX, expectMaxX;  // -1: not checked
  };
  for (const Case c :
       {Case{TextAlign::Left, 440, -1}, Case{TextAlign::Right, -1, 840}, Case{TextAlign::Center, -1, -1}}) {
    DrawList list;
    DrawCommand& d = Text(list, &run, 1, "latin", 30);
    d.maxWidth = 400;
    d.align = c.align;
    const Ink ink = FindInk(Draw(list), kBlackBytes);
    EXPECT_LE(ink.maxX - ink.minX + 1, 400);
    // Ink leaves out the space above the first line's glyphs and below the last line's, so two
    // lines cannot be taller than two line heights.
    EXPECT_GT(ink.maxY - ink.minY, 2 * lineHeight) << "at least three lines";
    if (c.expectMinX >= 0) {
      EXPECT_NEAR(ink.minX, c.expectMinX, 4);
    }
    if (c.expectMaxX >= 0) {
      EXPECT_NEAR(ink.maxX, c.expectMaxX, 4);
    }
  }
  // Text without spaces (CJK) still wraps.
  const TextRun cjk{"ペルモアの世界へようこそ勇者よ剣を取れ", {1, 1, 1, 1}};
  DrawList list;
  Text(list, &cjk, 1, "cjk-jp", 30).maxWidth = 200;
  const Ink ink = FindInk(Draw(list), kBlackBytes);
  EXPECT_LE(ink.maxX - ink.minX + 1, 200);
  EXPECT_GT(ink.maxY - ink.minY, lineHeight);
  // Korean has spaces between its words and breaks only there: in a box wider than one word and a
  // syllable, the second word goes whole to the next line.
  const char* word = "가나다라마바";
  const float wordWidth = renderer_->MeasureText(FontNamed("cjk-kr"), 30, word).x;
  const TextRun korean{"가나다라마바 가나다라마바", {1, 1, 1, 1}};
  DrawList koreanList;
  // The word has six syllables, so the box holds about 8.4. Word, space and one more syllable
  // would fit, and a break at any syllable would leave ink wider than the word on the first line.
  Text(koreanList, &korean, 1, "cjk-kr", 30).maxWidth = wordWidth * 1.4f;
  const Ink koreanInk = FindInk(Draw(koreanList), kBlackBytes);
  EXPECT_LE(koreanInk.maxX - koreanInk.minX + 1, wordWidth + 2) << "no word is cut";
  EXPECT_GT(koreanInk.maxY - koreanInk.minY, lineHeight);
}

TEST_F(TextTest, NewlinesStackLines) {
  const Vec2 one = renderer_->MeasureText(FontNamed("latin"), 24, "Gold");
  const Vec2 two = renderer_->MeasureText(FontNamed("latin"), 24, "Gold\nGems and keys");
  // Height adds up over the lines, while width is that of the widest line, here the second.
  EXPECT_FLOAT_EQ(two.y, 2 * one.y);
  EXPECT_FLOAT_EQ(two.x, renderer_->MeasureText(FontNamed("latin"), 24, "Gems and keys").x);
}

TEST_F(TextTest, OutlineSurroundsTheText) {
  const TextRun run{"Boss", {1, 1, 1, 1}};
  DrawList plain, outlined;
  Text(plain, &run, 1, "latin", 48);
  DrawCommand& d = Text(outlined, &run, 1, "latin", 48);
  d.outline = true;
  d.outlineColor = {1, 0, 0, 1};
  const Ink a = FindInk(Draw(plain), kBlackBytes);
  const Image image = Draw(outlined);
  const Ink b = FindInk(image, kBlackBytes);
  // Ink has to grow on both sides, so an outline that is merely a shifted copy fails.
  EXPECT_LT(b.minX, a.minX);
  EXPECT_GT(b.maxX, a.maxX);
  int red = 0;
  // Four bytes a pixel. Low green next to high red picks the outline and leaves out the white
  // text.
  for (std::size_t i = 0; i < image.rgba.size(); i += 4)
    if (image.rgba[i] > 200 && image.rgba[i + 1] < 60) ++red;
  EXPECT_GT(red, 100) << "the outline has its own colour";
}

// The shadow falls below and right of the text, in its own colour, and reuses the text's texture.
TEST_F(TextTest, ShadowFallsBelowAndRightWithoutATextureOfItsOwn) {
  const TextRun run{"Meteor", {1, 1, 1, 1}};
  for (bool outline : {false, true}) {
    SCOPED_TRACE(outline ? "outlined" : "plain");
    DrawList plain, shadowed;
    Text(plain, &run, 1, "latin-bold", 42).outline = outline;
    DrawCommand& d = Text(shadowed, &run, 1, "latin-bold", 42);
    d.outline = outline;
    d.shadow = true;
    d.shadowColor = {0, 0, 1, 1};
    const Ink a = FindInk(Draw(plain), kBlackBytes);
    // Counted after the plain text is drawn, when its texture is already in the cache. Any texture
    // made for the shadow would then raise the number.
    const std::size_t textures = renderer_->CachedTexts();
    const Image image = Draw(shadowed);
    EXPECT_EQ(renderer_->CachedTexts(), textures) << "no texture is made for the shadow";
    const Ink b = FindInk(image, kBlackBytes);
    // The left and top edges stay where they were because the shadow moves only right and down;
    // the other two must grow by at least 3 pixels.
    EXPECT_EQ(b.minX, a.minX);
    EXPECT_EQ(b.minY, a.minY);
    EXPECT_GE(b.maxX, a.maxX + 3);
    EXPECT_GE(b.maxY, a.maxY + 3);
    int blue = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
      if (image.rgba[i + 2] > 200 && image.rgba[i] < 60) ++blue;
    EXPECT_GT(blue, 100) << "the shadow has its own colour";
  }
}

TEST_F(TextTest, BrokenTextStillDraws) {
  // Four kinds of damage: a lead byte without its continuation, a four-byte sequence cut short, an
  // encoded surrogate, and a zero byte in the middle. The zero is added as a character, so it is
  // part of the string and "tail" follows it.
  const std::string broken = std::string("ok \xC3\x28 \xF0\x9F bad \xED\xA0\x80 end") + '\0' + "tail";
  const TextRun run{broken, {1, 1, 1, 1}};
  DrawList list;
  Text(list, &run, 1, "latin", 30);
  EXPECT_GT(FindInk(Draw(list), kBlackBytes).count, 100);
  EXPECT_GT(renderer_->MeasureText(0, 30, broken).x, 0);
}

// A font whose file is missing, empty or not a font draws its text in the default font, at any size.
TEST_F(TextTest, AnUnreadableFontFileFallsBackToTheDefault) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pellmoor-fonts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Opening the stream and closing it at once leaves a file of zero bytes.
  std::ofstream(dir / "empty.ttf");
  std::ofstream(dir / "text.ttf") << "not a font, only some words in a file";
  for (const char* file : {"missing.ttf", "empty.ttf", "text.ttf"}) {
    SCOPED_TRACE(file);
    // The name differs for each file, so every pass registers a font of its own.
    const FontId id = Res().AddFont({std::string("bad-") + file, (dir / file).string(), 0});
    // The second size checks that the fallback also works once the same font has failed at another
    // size.
    for (float size : {18.0f, 30.0f}) {
      const TextRun run{"Fallback", {1, 1, 1, 1}};
      DrawList list;
      DrawCommand& d = Text(list, &run, 1, "latin", size);
      // Replaces the Latin font that Text has just set.
      d.font = id;
      EXPECT_GT(FindInk(Draw(list), kBlackBytes).count, 50);
      // Font 0 is the default; exactly equal widths show that measuring falls back as drawing
      // does.
      EXPECT_EQ(renderer_->MeasureText(id, size, "Fallback").x,
                renderer_->MeasureText(0, size, "Fallback").x);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(TextTest, TheTextCacheIsBounded) {
  for (int i = 0; i < 700; ++i) {
    // Each number makes a new text, so 700 different ones pass through the cache.
    const std::string text = "Score " + std::to_string(i);
    const TextRun run{text, {1, 1, 1, 1}};
    DrawList list;
    Text(list, &run, 1, "latin", 20);
    // Render is called directly here, so the list is sorted first.
    list.Sort();
    renderer_->Render(list, Res());
  }
  EXPECT_LE(renderer_->CachedTexts(), TextRenderer::kCacheLimit);
  // A text whose texture was dropped is made again.
  const TextRun run{"Score 0", {1, 1, 1, 1}};
  DrawList list;
  Text(list, &run, 1, "latin", 20);
  EXPECT_GT(FindInk(Draw(list), kBlackBytes).count, 50);
}

}  // namespace
}  // namespace pellmoor::test
