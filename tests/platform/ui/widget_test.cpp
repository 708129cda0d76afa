/*
 * Follows UI widgets from scene JSON to draw commands: sprites, pictures, labels, panels, anchors
 * and the tooltip. The tests load a small scene, run a frame and read the draw list, or ask the
 * component directly. Drawn shows what the last frame put out, so a change to a widget needs
 * another Frames call before it can be seen there, while the component getters answer at once.
 * Expected positions are in UI units, with the origin at the centre of a 1280 by 720 screen.
 */
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Tooltip.h"

namespace pellmoor::testing {
namespace {

using WidgetTest = UiFixture;

TEST_F(WidgetTest, SpriteFillAmountAndModeReachTheDrawCommand) {
  WritePicture("ui/hpbar", 300, 20);
  LoadUi(R"([{"name": "Bar", "position": [-100, 200, 0], "components": [
     {"type": "Sprite", "name": "hpbar", "fillMode": "horizontal", "fillAmount": 0.25, "color": "#FF000080"}]}])");
  Frames(1);
  auto pictures = Drawn(DrawKind::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  const DrawCommand& d = *pictures[0];
  // The file is written as ui/hpbar but looked up as hpbar: sprites go by their name without the
  // folder.
  EXPECT_EQ(d.picture, engine().GetResources().Sprite("hpbar"));
  EXPECT_EQ(d.fill, FillMode::Horizontal);
  EXPECT_FLOAT_EQ(d.fillAmount, 0.25f);
  EXPECT_NEAR(d.size.x, 300, 1e-3);  // the picture's own size
  EXPECT_NEAR(d.size.y, 20, 1e-3);
  EXPECT_NEAR(d.center.x, -100, 1e-3);
  EXPECT_NEAR(d.center.y, 200, 1e-3);
  // The last byte of #FF000080 is the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(d.color.a, 0x80 / 255.0f, 1e-6);

  // The bar caps the amount: a charge past its time reads as full, never more; below zero as empty.
  auto* sprite = Find("UI/Bar").Get<Sprite>();
  // The in-range 0.6 comes last to show that the amount is not stuck at a bound after the two
  // capped values.
  for (auto [given, expected] : {std::pair{1.7f, 1.0f}, std::pair{-0.2f, 0.0f}, std::pair{0.6f, 0.6f}}) {
    sprite->SetFillAmount(given);
    Frames(1);
    EXPECT_FLOAT_EQ(Drawn(DrawKind::Picture).at(0)->fillAmount, expected);
  }
  // Renaming swaps the picture; a missing sprite draws nothing (and does not crash).
  WritePicture("ui/coin_2", 16, 16);
  // coin_2 was written after the scene had loaded, so the name has to be resolved at the time of
  // the rename.
  sprite->SetSpriteName("coin_2");
  Frames(1);
  EXPECT_EQ(Drawn(DrawKind::Picture).at(0)->picture, engine().GetResources().Sprite("coin_2"));
  sprite->SetSpriteName("no_such_sprite");
  Frames(1);
  EXPECT_TRUE(Drawn(DrawKind::Picture).empty());
}

// Copies of a template take what the first copy read from each node: every copy, and a copy patched
// afterwards, must come out as if its nodes were read anew; a node with a fault fails every copy.
TEST_F(WidgetTest, CopiesOfATemplateConfigureAsIfEachReadItsNodes) {
  WritePicture("ui/slot", 40, 30);
  WritePicture("texture/map", 64, 64);
  // Patched is made during the load, before the copies in the loop below. Its width of 20 and its
  // right alignment would turn up in those copies if a patch changed what the copies share.
  Scene& scene = Load(R"({"templates": {
       "Entry": {"name": "Entry", "components": [
           {"type": "Sprite", "name": "slot", "height": 12, "fillMode": "radial", "fillAmount": 0.5,
            "color": "#FF000080", "alpha": 0.25, "depth": 3, "invert": true}],
         "children": [
           {"name": "Caption", "components": [{"type": "Label", "text": "7 G", "size": 18, "align": "left",
              "outline": true, "outlineColor": "#102030", "fitWidth": 90, "world": true}]},
           {"name": "Map", "components": [{"type": "Picture", "picture": "texture/map", "uvScale": 2,
              "uvOffset": [0.5, 0.25], "visible": false}]}]},
       "Bad": {"name": "Bad", "components": [{"type": "Sprite", "fillMode": "sideways"}]}},
     "objects": [{"name": "UI", "components": [{"type": "UiRoot"}], "children": [
       {"name": "Patched", "template": "Entry", "patch": [
         {"path": "Caption", "type": "Label", "color": "#00FF00", "align": "right"},
         {"path": ".", "type": "Sprite", "width": 20}]}]}]})");
  SceneObject& ui = Find("UI");
  for (int copy = 0; copy < 3; ++copy) {
    SceneObject& e = scene.Instantiate(*scene.FindTemplate("Entry"), &ui);
    SCOPED_TRACE(copy);
    const auto* sprite = e.Get<Sprite>();
    EXPECT_EQ(sprite->SpriteName(), "slot");
    EXPECT_EQ(sprite->PictureHandle(), engine().GetResources().Sprite("slot"));
    // Entry gives a height and no width, so 40 comes from the 40 by 30 picture while the given 12
    // replaces its 30.
    EXPECT_FLOAT_EQ(sprite->LocalSize().x, 40) << "the picture's own width";
    EXPECT_FLOAT_EQ(sprite->LocalSize().y, 12);
    EXPECT_EQ(sprite->GetFillMode(), FillMode::Radial);
    EXPECT_FLOAT_EQ(sprite->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->GetColor().r, 1);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.25f) << "alpha over the colour's own";
    EXPECT_FLOAT_EQ(sprite->depth, 3);
    const auto* label = e.FindChild("Caption")->Get<Label>();
    EXPECT_EQ(label->Text(), "7 G");
    EXPECT_FLOAT_EQ(label->FontSize(), 18);
    EXPECT_EQ(label->Align(), TextAlign::Left);
    EXPECT_TRUE(label->Outline());
    EXPECT_FLOAT_EQ(label->FitWidth(), 90);
    EXPECT_TRUE(label->world);
    EXPECT_FLOAT_EQ(label->GetColor().g, 1) << "white unless given";
    const auto* map = e.FindChild("Map")->Get<PictureWidget>();
    // The name is the last part of the path texture/map.
    EXPECT_EQ(map->PictureName(), "map");
    // A single number for uvScale fills both axes.
    EXPECT_FLOAT_EQ(map->uvScale.x, 2);
    EXPECT_FLOAT_EQ(map->uvScale.y, 2);
    EXPECT_FLOAT_EQ(map->uvOffset.y, 0.25f);
    EXPECT_FALSE(map->Visible());
  }
  // The patch applies its own keys over the template's, once the copy is made.
  SceneObject& patched = Find("UI/Patched");
  const auto* caption = patched.FindChild("Caption")->Get<Label>();
  EXPECT_EQ(caption->Align(), TextAlign::Right);
  EXPECT_FLOAT_EQ(caption->GetColor().r, 0);
  EXPECT_EQ(caption->Text(), "7 G");
  // The patch names only the width; the height of 12 still comes from the template.
  EXPECT_FLOAT_EQ(patched.Get<Sprite>()->LocalSize().x, 20);
  EXPECT_FLOAT_EQ(patched.Get<Sprite>()->LocalSize().y, 12);
  // Tried twice because the second copy meets whatever the first attempt left behind, and it must
  // fail too instead of passing on a half-read node.
  for (int copy = 0; copy < 2; ++copy)
    EXPECT_THROW(scene.Instantiate(*scene.FindTemplate("Bad"), &ui), SceneError) << copy;
}

TEST_F(WidgetTest, UiPassOrdersByPanelDepthThenWidgetDepth) {
  // Each sprite's width serves as its label in the result: 4 is Loose, 3 is B1, 2 is B2 and 1 is
  // F.
  LoadUi(R"([
     {"name": "Front", "components": [{"type": "Panel", "depth": 10}], "children": [
       {"name": "F", "components": [{"type": "Sprite", "width": 1, "height": 1, "depth": -5}]}]},
     {"name": "Back", "components": [{"type": "Panel", "depth": 2}], "children": [
       {"name": "B2", "components": [{"type": "Sprite", "width": 2, "height": 2, "depth": 7}]},
       {"name": "B1", "components": [{"type": "Sprite", "width": 3, "height": 3, "depth": 1}]}]},
     {"name": "Loose", "components": [{"type": "Sprite", "width": 4, "height": 4, "depth": 100}]}])");
  Frames(1);
  std::vector<int> order;
  // F has the lowest widget depth, -5, yet comes last because its panel's 10 outranks Back's 2.
  // Widget depth decides only inside a panel: B1 at 1 comes before B2 at 7.
  for (const DrawCommand* d : engine().LastDrawList().Sorted())
    order.push_back(static_cast<int>(std::lround(d->size.x)));
  // No panel is depth 0: below both panels, whatever its widget depth.
  EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(WidgetTest, WidgetSizeFollowsScaleAndWorldWidgetsDrawInTheWorld) {
  // Stage's scale is 1/360, so 360 of its units make one world unit, which is half the screen
  // height of 720.
  Load(R"({"objects": [
     {"name": "UI", "components": [{"type": "UiRoot"}], "children": [
       {"name": "S", "scale": [2, -1, 1], "components": [{"type": "Sprite", "width": 200, "height": 50}]}]},
     {"name": "Stage", "scale": 0.0027777778, "children": [
       {"name": "Damage", "position": [300, 100, -10], "components": [
         {"type": "Label", "text": "12", "world": true}]}]}]})");
  Frames(1);
  const auto rects = Drawn(DrawKind::Rect);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_NEAR(rects[0]->size.x, 400, 1e-2);  // 200 x 2
  // The sign of the scale survives in the size, which is how the command carries the mirroring.
  EXPECT_NEAR(rects[0]->size.y, -50, 1e-2);  // mirrored
  const auto texts = Drawn(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->pass, DrawPass::World);
  // z = -10 under Stage is -10 / 360 in the world if scaled like x and y; with the sign turned
  // that equals 10 * 2 / 720, about 0.028.
  EXPECT_NEAR(texts[0]->depthMajor, 10 * 2 / 720.0f, 1e-4);
  // In the world the node stands at x = 300 / 360, yet the command holds 300: centres are in
  // screen units in this pass as well.
  EXPECT_NEAR(texts[0]->center.x, 300, 0.01);
}

TEST_F(WidgetTest, PictureTakesItsOwnSizeAndName) {
  WritePicture("texture/item/Sword_3", 64, 32);
  LoadUi(
      R"([{"name": "P", "components": [{"type": "Picture", "picture": "texture/item/Sword_3", "height": 40}]}])");
  auto* p = Find("UI/P").Get<PictureWidget>();
  EXPECT_EQ(p->PictureName(), "Sword_3");
  // Only the missing side is taken from the 64 by 32 picture. The given height of 40 does not
  // stretch the width, so the picture's proportions are not kept.
  EXPECT_EQ(p->LocalSize(), (Vec2{64, 40}));
  p->SetPicture("texture/item/none");
  Frames(1);
  EXPECT_TRUE(Drawn(DrawKind::Picture).empty());
}

TEST_F(WidgetTest, AnchorPinsToScreenSidesAndReanchorsOnRequest) {
  LoadUi(R"([{"name": "Pause", "position": [0, 0, 5], "components": [
       {"type": "Anchor", "side": "topRight", "offset": [-60, -40]}]},
     {"name": "Bar", "components": [{"type": "Anchor", "side": "bottom", "offset": [0, 30], "runOnlyOnce": false}]}])");
  Frames(1);
  SceneObject& pause = Find("UI/Pause");
  // The right edge is at 640, less 60 gives 580; the top is at 360, less 40 gives 320. The anchor
  // leaves z alone.
  EXPECT_NEAR(pause.LocalPosition().x, 580, 1e-2);
  EXPECT_NEAR(pause.LocalPosition().y, 320, 1e-2);
  EXPECT_NEAR(pause.LocalPosition().z, 5, 1e-4);
  // Moved by the game, it stays moved until asked to anchor again.
  pause.SetLocalPosition({0, 0, 5});
  Frames(1);
  // Pause gives no runOnlyOnce, so this also pins the default: anchor once, then leave the node to
  // the game.
  EXPECT_EQ(pause.LocalPosition().x, 0);
  pause.Get<Anchor>()->Reanchor();
  // No frame runs in between, so Reanchor has to move the node before it returns.
  EXPECT_NEAR(pause.LocalPosition().x, 580, 1e-2);
  // An anchor that runs every frame wins over moves.
  Find("UI/Bar").SetLocalPosition({100, 100, 0});
  Frames(1);
  EXPECT_NEAR(Find("UI/Bar").LocalPosition().x, 0, 1e-2);
  // The bottom edge at -360 plus the offset of 30 gives -330, and x goes back to the middle.
  EXPECT_NEAR(Find("UI/Bar").LocalPosition().y, -330, 1e-2);
}

TEST_F(WidgetTest, TooltipShowsTextAboveThePointerAndStaysOnScreen) {
  LoadUi(R"([{"name": "Tip", "components": [{"type": "Tooltip", "offset": [0, 20]}], "children": [
       {"name": "Bg", "components": [{"type": "Sprite", "depth": 0}]},
       {"name": "Text", "components": [{"type": "Label", "size": 20, "depth": 1}]}]}])");
  Frames(1);
  // The instance must be reachable while its node is inactive, or nothing could ask a hidden
  // tooltip to show.
  Tooltip* tip = Tooltip::Instance();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(Find("UI/Tip").ActiveSelf());  // hidden until asked
  tip->ShowAt("[FFFF00]Slime[-]\nAtk : 5", {0, 0});
  Frames(1);
  ASSERT_TRUE(tip->IsShown());
  auto texts = Drawn(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  // [FFFF00] and [-] are colour markup and do not appear in the drawn text, while the line break
  // does.
  EXPECT_EQ(RunText(*texts[0]), "Slime\nAtk : 5");
  // Its box sits above the point.
  EXPECT_NEAR(texts[0]->center.x, 0, 0.01);
  // Centre less half the height is the text's lower edge, here 28 units above the requested y of
  // 0.
  EXPECT_NEAR(texts[0]->center.y - texts[0]->size.y / 2, 20 + 8, 0.5);  // offset + padding
  // Near the right edge it slides back onto the screen.
  tip->ShowAt("A long line of tooltip text", {630, 0});
  Frames(1);
  texts = Drawn(DrawKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  // Text centred on x = 630 would cross the screen edge at 640; the extra 0.01 only absorbs
  // rounding.
  EXPECT_LE(texts[0]->center.x + texts[0]->size.x / 2, 640.01f);
  tip->Hide();
  Frames(1);
  EXPECT_TRUE(Drawn(DrawKind::Text).empty());
}

}  // namespace
}  // namespace pellmoor::testing
