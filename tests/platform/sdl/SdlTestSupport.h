// An off-screen SDL renderer with the game's fonts and an engine on it, for tests of what is drawn.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Image.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"

namespace pellmoor::test {

inline std::string SdlAssetDir() { return std::string(PELLMOOR_TEST_DATA_DIR) + "/sdl"; }

// The build's asset folder (the tests run with PELLMOOR_ASSET_DIR set to it).
inline std::string BuildAssetDir() {
  // getenv returns null for an unset variable, and a std::string must not be built from null, so
  // that case becomes an empty path.
  const char* dir = std::getenv("PELLMOOR_ASSET_DIR");
  return dir ? dir : "";
}

// Builds session, renderer and engine in that order, each needing the one before, and takes them
// down in reverse. A failed ASSERT in SetUp skips the test body but TearDown still runs, which is
// fine with empty pointers.
class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before the session starts, since SDL reads the driver name when audio is
    // initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(session_.Start(true, error)) << error;
    renderer_ = SdlRenderer::CreateOffscreen(error);
    ASSERT_TRUE(renderer_) << error;
    EngineConfig config;
    config.assetRoot = SdlAssetDir();
    config.seed = 3;
    engine_ = std::make_unique<Engine>(config, renderer_.get(), nullptr, nullptr);
    ASSERT_TRUE(RegisterFonts(engine_->GetResources(), GameFonts(), error)) << error;
    renderer_->SetResources(&engine_->GetResources());
  }
  void TearDown() override {
    // The engine was given a raw pointer to the renderer, so it goes first. session_ outlives both
    // as a member.
    engine_.reset();
    renderer_.reset();
  }

  Resources& Res() { return engine_->GetResources(); }
  FontId FontNamed(const char* name) {
    const FontId id = Res().FindFont(name);
    // Reading the name back catches an id that belongs to another font.
    EXPECT_EQ(Res().Font(id).name, name);
    return id;
  }
  Image Draw(DrawList& list) {
    // Sorts the caller's list in place, hence the non-const reference.
    list.Sort();
    renderer_->Render(list, Res());
    Image image;
    EXPECT_TRUE(renderer_->ReadPixels(image));
    return image;
  }

  SdlSession session_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<Engine> engine_;
};

// Pixels whose colour differs from `background` inside a rectangle (window pixels, y down).
struct Ink {
  int count = 0;
  // With no ink the box stays inverted (min above max), so check count first. The maxima are
  // inclusive: a width is maxX - minX + 1.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
// x1 and y1 are exclusive, and a negative one means the image's edge. Alpha is not compared.
inline Ink FindInk(const Image& image, const std::uint8_t background[3], int x0 = 0, int y0 = 0, int x1 = -1,
                   int y1 = -1) {
  if (x1 < 0) x1 = image.width;
  if (y1 < 0) y1 = image.height;
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      if (p[0] == background[0] && p[1] == background[1] && p[2] == background[2]) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  return ink;
}

}  // namespace pellmoor::test
