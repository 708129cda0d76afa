// Every scene in every language, drawn by the real renderer with the game's fonts: each label that shows
// text has a font that holds every character of it (no missing-glyph boxes, no borrowed shapes), and no
// label runs out of its panel or off the 1280 x 720 screen. The worst overflow is printed. With
// PELLMOOR_SHOT_DIR set, the scenes are also written there as pictures, with the options window open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "frontend/OptionManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullBackend.h"
#include "platform/engine/Render.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "play/PlayWindows.h"
#include "progression/ShopManager.h"

namespace pellmoor::testing {
namespace {

constexpr float kScreenW = 1280, kScreenH = 720;
constexpr float kTolerance = 4;  // pixels of outline and rounding (a count badge may sit on a rim)

struct Problem {
  std::string where;
  float overflow = 0;
};

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(session_.Start(true, error)) << error;
    renderer_ = SdlRenderer::CreateOffscreen(error);
    ASSERT_TRUE(renderer_) << error;
    log::SetMinimumLevel(LogLevel::Warning);
    RegisterFrontendTypes();
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    SecurePrefs::SeedKeyChoice(4);
  }
  void TearDown() override {
    engine_.reset();
    renderer_.reset();
    SecurePrefs::SetStore(nullptr);
    log::SetMinimumLevel(LogLevel::Info);
  }

  // A fresh engine on the built assets, the scene loaded in `language` and a few frames run.
  void Open(const std::string& scene, std::string_view language) {
    engine_.reset();
    // A renderer of its own for each engine: its pictures are the engine's resources'.
    std::string error;
    renderer_ = SdlRenderer::CreateOffscreen(error);
    ASSERT_TRUE(renderer_) << error;
    EngineConfig config;
    const char* dir = std::getenv("PELLMOOR_ASSET_DIR");
    config.assetRoot = dir ? dir : "";
    config.seed = 5;
    engine_ = std::make_unique<Engine>(config, renderer_.get(), &audio_, &events_);
    ASSERT_TRUE(RegisterFonts(engine_->GetResources(), GameFonts(), error)) << error;
    renderer_->SetResources(&engine_->GetResources());
    TextTable& texts = TextTable::Instance();
    if (texts.Size() == 0) texts.LoadFolder(engine_->GetResources());
    SecurePrefs::SetString(prefkeys::kDeviceLanguage, language);
    engine_->Scenes().LoadNow(scene);
    for (int i = 0; i < 3; ++i) engine_->RunFrame(1.0 / 60);
  }

  // The rectangle a label must stay in: the button or box it sits on, the frame of its window, else the
  // screen. A caption beside an icon or under a round button does not sit on it.
  static PixelRect Container(const Label& label) {
    const Vec2 at = label.ScreenRect().center;
    auto boxOf = [at](const SceneObject& o) -> const Sprite* {
      const Sprite* s = o.Get<Sprite>();
      if (!s || s->world) return nullptr;
      const Vec2 size = s->LocalSize();
      if (size.x <= 0 || size.y <= 0 || size.x >= kScreenW) return nullptr;  // a dim, not a box
      return s->ScreenRect().Contains(at) ? s : nullptr;
    };
    for (const SceneObject* o = label.Object().Parent(); o; o = o->Parent()) {
      if (const Sprite* s = boxOf(*o)) return s->ScreenRect();
      for (const char* name : {"Background", "Frame", "Box"})
        if (const SceneObject* c = o->FindChild(name))
          if (const Sprite* s = boxOf(*c)) return s->ScreenRect();
    }
    return {{0, 0}, {kScreenW, kScreenH}};
  }

  static float Outside(const PixelRect& inner, const PixelRect& outer) {
    const float l = (outer.center.x - outer.size.x / 2) - (inner.center.x - inner.size.x / 2);
    const float r = (inner.center.x + inner.size.x / 2) - (outer.center.x + outer.size.x / 2);
    const float b = (outer.center.y - outer.size.y / 2) - (inner.center.y - inner.size.y / 2);
    const float t = (inner.center.y + inner.size.y / 2) - (outer.center.y + outer.size.y / 2);
    return std::max({l, r, b, t, 0.0f});
  }

  static std::string PathOf(const SceneObject& o) {
    std::string p;
    for (const SceneObject* s = &o; s; s = s->Parent()) p = "/" + s->Name() + p;
    return p;
  }

  // Every label of the scene's interface, shown or waiting in a closed window.
  void Check(const std::string& scene, std::string_view language, std::vector<Problem>& glyphs,
             std::vector<Problem>& overflows) {
    SceneObject* ui = engine_->Scenes().Active()->Find("UIRoot");
    ASSERT_NE(ui, nullptr);
    std::vector<Label*> labels;
    ui->GetAllInChildren(labels, true);
    std::vector<char32_t> cps;
    for (Label* l : labels) {
      if (!l->Visible() || l->world || l->Text().empty()) continue;
      // A title in the middle of its zoom is left out of the overflow check.
      bool moving = false;
      for (const SceneObject* o = &l->Object(); o && !moving; o = o->Parent())
        if (const Animator* a = o->Get<Animator>()) moving = a->IsPlaying();
      const std::string where = scene + " " + std::string(language) + " " + PathOf(l->Object());
      for (const TextRun& run : l->Runs()) {
        cps.clear();
        DecodeUtf8(run.text, cps);
        for (char32_t cp : cps) {
          if (cp == ' ' || cp == '\n' || cp == '\t' || cp == 0x00A0) continue;
          if (!renderer_->FontHasGlyph(l->Font(), cp)) {
            std::ostringstream s;
            s << where << ": U+" << std::hex << static_cast<unsigned>(cp) << " not in font '"
              << engine_->GetResources().Font(l->Font()).name << "' (\"" << l->Text() << "\")";
            glyphs.push_back({s.str(), 0});
            break;
          }
        }
      }
      const float out = moving ? 0 : Outside(l->ScreenRect(), Container(*l));
      if (out > kTolerance) overflows.push_back({where + " (\"" + l->Text().substr(0, 60) + "\")", out});
    }
  }

  SdlSession session_;
  std::unique_ptr<SdlRenderer> renderer_;
  NullAudio audio_;
  NullEvents events_;
  MemoryPrefStore store_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(TextFitTest, EveryLabelHasItsGlyphsAndStaysInItsPanelInEveryLanguage) {
  std::vector<Problem> glyphs, overflows;
  for (const std::string scene : {"MenuScene", "MainScene"})
    for (std::string_view language : TextTable::kLanguages) {
      SCOPED_TRACE(scene + " " + std::string(language));
      Open(scene, language);
      ASSERT_EQ(TextTable::Instance().Language(), language);
      Check(scene, language, glyphs, overflows);
    }
  for (const Problem& p : glyphs) ADD_FAILURE() << p.where;
  std::sort(overflows.begin(), overflows.end(),
            [](const Problem& a, const Problem& b) { return a.overflow > b.overflow; });
  for (const Problem& p : overflows) ADD_FAILURE() << p.where << " runs " << p.overflow << " px out";
  std::cout << "worst overflow: "
            << (overflows.empty() ? std::string("none")
                                  : overflows[0].where + ", " + std::to_string(overflows[0].overflow) + " px")
            << "\n";
}

TEST_F(TextFitTest, PicturesOfTheOptionsWindowAndThePlaySceneWhenAsked) {
  const char* dir = std::getenv("PELLMOOR_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "set PELLMOOR_SHOT_DIR to write the pictures";
  for (const std::string scene : {"MenuScene", "MainScene"})
    for (std::string_view language : TextTable::kLanguages) {
      Open(scene, language);
      const std::string base = std::string(dir) + "/" + scene + "-" + std::string(language);
      ASSERT_TRUE(renderer_->Capture(base + ".png"));
      if (GameManager* gm = GameManager::Instance())
        gm->windows->OpenOption();
      else
        OptionManager::Instance()->OpenOption();
      engine_->RunFrame(1.0 / 60);
      ASSERT_TRUE(renderer_->Capture(base + "-options.png"));
      if (GameManager* gm = GameManager::Instance()) {
        // The shop's character tab with the strength tooltip held: its title and its row side by side.
        OptionManager::Instance()->CloseOption();
        gm->windows->OpenShop();
        ShopManager::Instance()->ClickCharTab();
        engine_->RunFrame(1.0 / 60);
        SceneObject* hold =
            engine_->Scenes().Active()->FindPath("/UIRoot/Shop/CharPanel/strLabel/TooltipStr");
        ASSERT_TRUE(hold);
        engine_->GetInput().TouchDown(0, WorldToPixels(hold->Position()));
        engine_->RunFrame(1.0 / 60);
        ASSERT_TRUE(renderer_->Capture(base + "-shop.png"));
        engine_->GetInput().TouchUp(0, WorldToPixels(hold->Position()));
        engine_->RunFrame(1.0 / 60);
        // The monster-level panel at the run's level, then near the end of the table, where the prices
        // are longest.
        ShopManager::Instance()->ClickMonsterTab();
        engine_->RunFrame(1.0 / 60);
        ASSERT_TRUE(renderer_->Capture(base + "-monsters.png"));
        gm->SetMonsterLevel(static_cast<int>(gm->monsterArray.size()) - 2);
        ShopManager::Instance()->LayoutMonsterGrid();
        engine_->RunFrame(1.0 / 60);
        ASSERT_TRUE(renderer_->Capture(base + "-monsters-last.png"));
      }
    }
  // A Chinese system's first menu asks for the script.
  SecurePrefs::SetString(prefkeys::kChineseFont, "");
  Open("MenuScene", "System");
  engine_->App().SetSystemLanguage("Chinese");
  engine_->Scenes().LoadNow("MenuScene");
  for (int i = 0; i < 3; ++i) engine_->RunFrame(1.0 / 60);
  ASSERT_TRUE(renderer_->Capture(std::string(dir) + "/MenuScene-Chinese-script.png"));
}

}  // namespace
}  // namespace pellmoor::testing
