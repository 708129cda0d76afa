// A small fixture scene drawn off-screen and compared with the picture kept in tests/data. On a mismatch
// the picture drawn now is written next to the test program, to look at or to take as the new reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SdlTestSupport.h"
#include "platform/ui/UiTypes.h"

namespace pellmoor::test {
namespace {

struct Difference {
  int pixels = 0;  // pixels with a channel off by more than the tolerance
  int worst = 0;
};

Difference Compare(const Image& a, const Image& b, int tolerance) {
  Difference d;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int off = 0;
    for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    d.worst = std::max(d.worst, off);
    if (off > tolerance) ++d.pixels;
  }
  return d;
}

class ScreenshotTest : public OffscreenTest {};

TEST_F(ScreenshotTest, TheFixtureSceneLooksAsKept) {
  RegisterUiTypes();
  engine_->Scenes().LoadNow("Fixture");
  engine_->RunFrame(1.0 / 60);
  Image actual;
  ASSERT_TRUE(renderer_->ReadPixels(actual));

  const std::string expectedFile = std::string(PELLMOOR_TEST_DATA_DIR) + "/sdl_fixture.png";
  const std::string actualFile = (std::filesystem::current_path() / "sdl_fixture.actual.png").string();
  Image expected;
  std::string error;
  const bool have = LoadPng(expectedFile, expected, error);
  bool same = have && expected.width == actual.width && expected.height == actual.height;
  Difference diff;
  if (same) {
    diff = Compare(expected, actual, 24);
    // Antialiased glyph edges may shift with a font library's update; shapes and colours may not.
    same = diff.pixels <= actual.width * actual.height / 500;
  }
  if (!same) {
    ASSERT_TRUE(SavePng(actualFile, actual, error)) << error;
    FAIL() << (have ? "the fixture differs from " + expectedFile + " in " + std::to_string(diff.pixels) +
                          " pixels (worst channel difference " + std::to_string(diff.worst) + ")"
                    : error)
           << "; the picture drawn now is " << actualFile;
  }
}

}  // namespace
}  // namespace pellmoor::test
