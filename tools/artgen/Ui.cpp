// Interface sprites under "ui/<name>": buttons, panels, bars, frames, icons, pad and key hints,
// checkboxes and arrows. Panels keep a 4-pixel border (12 on screen) so they can be sliced.
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "Art.h"
#include "Pen.h"

namespace pellmoor::artgen {

namespace {

constexpr float kPi = 3.14159265f;

// A rounded box with a dark rim, a light top edge and a shadow under it.
void Box(Image& img, int x0, int y0, int x1, int y1, const Ramp& r, bool pressed = false, bool bevel = true) {
  // Both ends are inclusive: x1 and y1 are the last column and row drawn.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      bool corner = (x == x0 || x == x1) && (y == y0 || y == y1);
      // The four corner pixels are left as they were, which is what rounds the box.
      if (corner) continue;
      bool edge = x == x0 || x == x1 || y == y0 || y == y1;
      // The first matching case wins, so the rim beats the bevel and the top and bottom rows beat
      // the left column. A raised box over rows 0 to 15 has ink in row 0, light in row 1, shade in
      // rows 13 and 14 and ink in row 15. A pressed one has shade in row 1 and no shade at the
      // bottom.
      Rgba c = r[2];
      if (edge)
        c = kInk;
      else if (bevel && !pressed && y == y0 + 1)
        c = r[4];
      else if (bevel && !pressed && y >= y1 - 2)
        c = r[1];
      else if (bevel && pressed && y == y0 + 1)
        c = r[1];
      else if (bevel && (x == x0 + 1))
        c = r[3];
      img.Set(x, y, c);
    }
}

// A pressed button keeps the size of the raised one but starts its box one row lower, so the two
// pictures can be swapped in place and the face seems to sink.
Image Button(int w, int h, const Ramp& r, bool pressed) {
  Image img(w, h);
  Box(img, 0, pressed ? 1 : 0, w - 1, h - 1, r, pressed);
  if (!pressed) {
    // The glint sits in row 2, just below the light bevel row, and only a raised button has it.
    img.Set(2, 2, kWhite);
    img.Set(3, 2, r[4]);
  }
  return img;
}

// Draws a shaded disc of diameter `d` with a lighter rim and a glint at the upper left. The radius
// stops one pixel short of the canvas edge to leave room for the outline. For d = 24 the centre is
// 12, the radius 11, the rim lies between 9.8 and 11, and the glint is centred at (7.2, 6.6).
Image Round(int d, const Ramp& r) {
  Image img(d, d);
  float c = d / 2.0f;
  ShadeEllipse(img, c, c, c - 1, c - 1, r);
  Ring(img, c, c, c - 2.2f, c - 1, r[3]);
  FillEllipse(img, c - c * 0.4f, c - c * 0.45f, c * 0.2f, c * 0.12f, kWhite);
  Outline(img, kInk);
  return img;
}

enum class PanelStyle { Stone, Dark, Parchment, Wood, Tooltip };

// Builds a panel from rings around a face. The style picks one ramp for the face and one for the
// frame; the last branch of the face choice is the tooltip, and stone, dark and wood share the
// gold frame.
Image Panel(int w, int h, PanelStyle s) {
  Image img(w, h);
  Ramp face = s == PanelStyle::Stone       ? R(Hue::Slate)
              : s == PanelStyle::Dark      ? R(Hue::Shadow)
              : s == PanelStyle::Parchment ? R(Hue::Bone)
              : s == PanelStyle::Wood      ? R(Hue::Brown)
                                           : R(Hue::Charcoal);
  Ramp frame = s == PanelStyle::Parchment ? R(Hue::Brown)
               : s == PanelStyle::Tooltip ? R(Hue::Gray)
                                          : R(Hue::Gold);
  // Only the face takes this alpha. The rings use their colours as they are, so a tooltip lets the
  // scene through in its middle and not in its frame.
  uint8_t alpha = s == PanelStyle::Tooltip ? 225 : 255;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool corner = (x < 1 || x >= w - 1) && (y < 1 || y >= h - 1);
      if (corner) continue;
      // `e` is the distance to the nearest edge. Values 0 to 3 are the four border rings and 4
      // starts the face, so a 96 x 64 panel has its face in columns 4 to 91 and rows 4 to 59.
      // Changing the number of rings changes the border that slicing relies on.
      int e = std::min({x, y, w - 1 - x, h - 1 - y});
      // On the face the dither threshold is compared with y / h, which grows downward, so the
      // darker face[1] gets more pixels toward the bottom.
      Rgba c;
      if (e == 0)
        c = kInk;
      else if (e == 1)
        c = frame[3];
      else if (e == 2)
        c = frame[1];
      else if (e == 3)
        c = kInk;
      else
        c = WithAlpha(Bayer(x, y) < float(y) / h ? face[1] : face[2], alpha);
      // Every sixth row of a wooden face becomes a dark seam between planks: rows 6, 12 and so on
      // to 54 in a 64-row panel. It replaces the dithered colour, so it has to come after it.
      if (e >= 4 && s == PanelStyle::Wood && (y % 6) == 0) c = face[0];

      img.Set(x, y, c);
    }
  // rivets in the corners of the frame
  if (s != PanelStyle::Tooltip)
    for (auto [x, y] : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}}) img.Set(x, y, frame[4]);
  return img;
}

// Draws either a bar's trough, with an ink border, or its filling, which has no border and runs to
// the edges. A filling is made two pixels smaller each way to fit inside the border: 62 x 6 goes
// into 64 x 8.
Image Bar(int w, int h, const Ramp& r, bool fill) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!fill && (x == 0 || x == w - 1 || y == 0 || y == h - 1)) {
        // Corner pixels are skipped here but still reach the `continue`, so they stay unpainted
        // and no band colour gets into them.
        if (!((x == 0 || x == w - 1) && (y == 0 || y == h - 1))) img.Set(x, y, kInk);
        continue;
      }
      // Three bands from light to dark, cut with integer division. Six rows give two rows to each
      // band. With two rows the light band is empty: row 0 falls into the middle band and is then
      // brightened below, and row 1 is dark.
      Rgba c = y < h / 3 ? r[3] : y < h * 2 / 3 ? r[2] : r[1];
      if (fill && y == 0) c = r[4];
      img.Set(x, y, c);
    }
  return img;
}

// Draws a square slot with a three-pixel border and a see-through middle. With `glow` the middle
// is a faint wash of the ramp's lightest colour at alpha 60; without it, a dark backing at alpha
// 200.
Image Frame(int s, const Ramp& r, bool glow) {
  Image img(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      int e = std::min({x, y, s - 1 - x, s - 1 - y});
      if ((x == 0 || x == s - 1) && (y == 0 || y == s - 1)) continue;
      if (e == 0)
        img.Set(x, y, kInk);
      else if (e == 1)
        img.Set(x, y, r[3]);
      else if (e == 2)
        img.Set(x, y, r[1]);
      else
        img.Set(x, y, glow ? WithAlpha(r[4], 60) : WithAlpha(R(Hue::Shadow)[1], 200));
    }
  return img;
}

// --- icons, 16 x 16 ---
using IconFn = std::function<void(const Pen&)>;

// Runs one drawing function on a fresh canvas and outlines the result. The outline comes after the
// drawing so that the parts share one contour and get no lines between them.
Image Icon(const IconFn& fn, int size = 16) {
  Image img(size, size);
  // At k = 1 a design unit is one pixel. The pen holds a reference to `img`, so it must not
  // outlive it.
  Pen p{img, 1};
  fn(p);
  Outline(img, kInk);
  return img;
}

// Bottle body, neck, cork and glint, in that order: the neck reaches down to y = 6 and covers the
// top of the body, which starts at y = 5.
void Potion(const Pen& p, const Ramp& c) {
  p.E(8, 10, 5, 5, c, true);
  p.R(6, 2, 10, 6, R(Hue::White), true);
  p.R(5.5f, 1, 10.5f, 2.5f, R(Hue::Brown));
  p.D(6, 8, kWhite);
}

// Ten points 36 degrees apart, in turn at the full radius and at 0.45 of it, make the five tips
// and five notches. The first angle is -90 degrees, which points up because y grows downward: with
// the defaults the first tip is at (8, 1) and the first notch near (9.9, 5.5).
void Star(const Pen& p, Rgba c, float cx = 8, float cy = 8, float r = 7) {
  std::vector<Pt> pts;
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? r * 0.45f : r;
    pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
  }
  p.PF(pts, c);
}

// Eight spokes run from the centre to 6.5 units. The disc of radius 5 then hides their inner
// parts, so only the ends show as teeth, and the hole is cut last because the disc would fill it
// again.
void Gear(const Pen& p) {
  for (int i = 0; i < 8; ++i) {
    float a = i * kPi / 4;
    p.C(8, 8, 8 + std::cos(a) * 6.5f, 8 + std::sin(a) * 6.5f, 1.3f, R(Hue::Gray));
  }
  p.E(8, 8, 5, 5, R(Hue::Gray), true);
  p.EF(8, 8, 2, 2, kClear);
}

void Speaker(const Pen& p, bool on) {
  p.R(2, 6, 6, 10, R(Hue::White), true);
  p.P({{5, 6}, {10, 2}, {10, 14}, {5, 10}}, R(Hue::White), true);
  if (on) {
    // The sound wave starts as a full ring around (9, 8). Clearing columns 0 to 10 leaves only the
    // arc on the right, but it wipes out the speaker as well, so the speaker is drawn a second
    // time.
    Ring(p.img, 9, 8, 3.5f, 4.5f, R(Hue::White)[3]);
    FillRect(p.img, 0, 0, 10, 15, kClear);
    p.R(2, 6, 6, 10, R(Hue::White), true);
    p.P({{5, 6}, {10, 2}, {10, 14}, {5, 10}}, R(Hue::White), true);
  } else {
    // Muted: a red cross takes the place of the wave, to the right of the cone, which ends at x =
    // 10.
    p.L(11, 5, 15, 11, R(Hue::Red)[3]);
    p.L(15, 5, 11, 11, R(Hue::Red)[3]);
  }
}

// Two stems, a slanted beam that joins their tops, and two heads. The red slash for "off" goes
// last so that it lies over the note.
void Note(const Pen& p, bool on) {
  p.C(5, 12, 5, 3, 0.6f, R(Hue::White));
  p.C(11, 10, 11, 1, 0.6f, R(Hue::White));
  p.C(5, 3, 11, 1, 1.0f, R(Hue::White));
  p.E(4, 12.5f, 2, 1.6f, R(Hue::White));
  p.E(10, 10.5f, 2, 1.6f, R(Hue::White));
  if (!on) p.L(1, 1, 15, 15, R(Hue::Red)[3]);
}

// Draws a 12 x 12 hint cap, round or square, with its label centred. An odd remainder goes to the
// right: a label 7 wide starts at 2 and leaves 3 behind it. Labels have to stay short, one or two
// characters in the calls below.
Image KeyCap(const std::string& label, const Ramp& r, bool round) {
  Image img(12, 12);
  if (round) {
    ShadeEllipse(img, 6, 6, 5.5f, 5.5f, r);
  } else {
    Box(img, 0, 0, 11, 11, r);
  }
  int w = TextWidth(label);
  DrawText(img, (12 - w) / 2, 4, label, kWhite);
  // The square cap already has an ink rim from Box, so only the round one is outlined.
  if (round) Outline(img, kInk);
  return img;
}

// Draws the title at three pixels per font pixel. The canvas adds four pixels on each side of the
// letters, which gives room for the drop shadow and both outlines.
Image Logo() {
  const std::string text = "PELLMOOR";
  int w = TextWidth(text, 3) + 8, h = 5 * 3 + 8;
  Image img(w, h);
  // The crimson copy goes first and one row lower, so the gold copy covers all of it but a lower
  // edge that reads as a shadow.
  DrawText(img, 4, 5, text, R(Hue::Crimson)[1], 3);
  DrawText(img, 4, 4, text, R(Hue::Gold)[2], 3);
  // Gold pixels above row 8 turn to the lightest gold for a shine along the top of the letters.
  // The test compares exact colours, so it must use the same ramp entry as the gold text, and the
  // crimson is left alone.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (img.Get(x, y) == R(Hue::Gold)[2] && y < 8) img.Set(x, y, R(Hue::Gold)[4]);
  // The order sets the nesting: ink hugs the letters, and the second call puts a crimson line
  // around the ink.
  Outline(img, kInk);
  Outline(img, R(Hue::Crimson)[0]);
  return img;
}

}  // namespace

// Draws the interface sprites group by group and hands each to `out`. The `add` helper puts "ui/"
// before the name and passes the shared scale, so the calls below give only the short name, the
// picture and its sheet. The names are what the rest of the program can look a sprite up by, so
// changing one here changes it in the output.
void MakeUi(Output& out) {
  auto add = [&](const std::string& name, const Image& img, const char* sheet) {
    out.Add("ui/" + name, img, kUiScale, sheet);
  };
  // Pairs the word used in sprite names with the ramp behind it. The two can differ: "yellow" is
  // painted with the amber ramp.
  struct Color {
    const char* name;
    Hue hue;
  };
  const Color colors[] = {{"green", Hue::Green},  {"red", Hue::Red},   {"blue", Hue::Blue},
                          {"yellow", Hue::Amber}, {"gray", Hue::Gray}, {"purple", Hue::Purple}};
  // Each colour yields four sprites: normal, pressed, wide and round.
  for (auto& c : colors) {
    add(std::string("button_") + c.name, Button(48, 16, R(c.hue), false), "ui-buttons");
    add(std::string("button_") + c.name + "_pressed", Button(48, 16, R(c.hue), true), "ui-buttons");
    add(std::string("button_") + c.name + "_wide", Button(80, 16, R(c.hue), false), "ui-buttons");
    add(std::string("button_round_") + c.name, Round(20, R(c.hue)), "ui-buttons");
  }
  // Grey with its saturation cut to a fifth and its lightness lowered by 0.1. The pressed form is
  // used because it has no glint or raised edge.
  add("button_disabled", Button(48, 16, Tint(R(Hue::Gray), 0, 0.2f, -0.1f), true), "ui-buttons");
  add("button_tab", Button(32, 12, R(Hue::Slate), false), "ui-buttons");
  add("button_tab_active", Button(32, 12, R(Hue::Teal), false), "ui-buttons");
  // Round action buttons with their symbol: the scene lays them out, the picture says what they do.
  struct Action {
    const char* name;
    Hue hue;
    // Draws in a 16 x 16 space of its own, not in the coordinates of the button.
    IconFn symbol;
  };
  const Action actions[] = {
      {"button_attack", Hue::Crimson,
       [](const Pen& p) {
         // The blade rises from lower left to upper right, and the gold guard is laid across its
         // lower end.
         p.C(4, 12, 11, 4, 1.0f, R(Hue::White), true);
         p.C(3, 10, 6, 13, 0.8f, R(Hue::Gold));
       }},
      {"button_skill", Hue::Navy,
       [](const Pen& p) {
         p.PF({{9, 1}, {13, 1}, {10, 7}, {13, 7}, {6, 15}, {8, 9}, {5, 9}}, R(Hue::Yellow)[4]);
       }},
      {"button_special", Hue::Purple, [](const Pen& p) { Star(p, R(Hue::Yellow)[4]); }},
      {"button_close", Hue::Red,
       [](const Pen& p) {
         p.C(4, 4, 12, 12, 1.2f, R(Hue::White));
         p.C(12, 4, 4, 12, 1.2f, R(Hue::White));
       }},
      {"button_pause", Hue::Slate,
       [](const Pen& p) {
         p.R(4, 3, 7, 13, R(Hue::White));
         p.R(9, 3, 12, 13, R(Hue::White));
       }},
      {"button_play", Hue::Green,
       [](const Pen& p) {
         p.P({{5, 3}, {13, 8}, {5, 13}}, R(Hue::White));
       }},
      {"button_option", Hue::Slate, [](const Pen& p) { Gear(p); }},
      {"button_shop", Hue::Amber,
       [](const Pen& p) {
         p.E(8, 10, 5.5f, 4.5f, R(Hue::Brown), true);
         p.C(6, 5, 10, 5, 1.0f, R(Hue::Brown));
         p.D(8, 10, R(Hue::Gold)[4]);
       }},
      {"button_home", Hue::Blue,
       [](const Pen& p) {
         p.P({{8, 2}, {14, 8}, {2, 8}}, R(Hue::White));
         p.R(4, 8, 12, 14, R(Hue::White));
         p.R(7, 10, 9, 14, R(Hue::Brown));
       }},
      {"button_retry", Hue::Green,
       [](const Pen& p) {
         // A ring loses its upper right part to the cleared rectangle, and the arrow head is then
         // set into the gap. Drawn before the clearing, the head would be cut away with it.
         Ring(p.img, 8, 8, 3.5f, 5.5f, R(Hue::White)[4]);
         FillRect(p.img, 9, 2, 15, 7, kClear);
         p.P({{8, 0.5f}, {13, 3}, {8, 6}}, R(Hue::White));
       }},
      {"button_next", Hue::Green,
       [](const Pen& p) {
         p.P({{3, 3}, {9, 8}, {3, 13}}, R(Hue::White));
         p.P({{8, 3}, {14, 8}, {8, 13}}, R(Hue::White));
       }},
      {"button_back", Hue::Slate,
       [](const Pen& p) {
         p.P({{2, 8}, {8, 3}, {8, 6}, {14, 6}, {14, 10}, {8, 10}, {8, 13}}, R(Hue::White));
       }},
      {"button_info", Hue::Sky,
       [](const Pen& p) {
         p.R(7, 6, 9, 13, R(Hue::White));
         p.R(7, 2, 9, 4, R(Hue::White));
       }},
      {"button_auto", Hue::Teal, [](const Pen& p) { DrawText(p.img, 2, 6, "AUTO", kWhite); }},
      {"button_boss", Hue::Crimson,
       [](const Pen& p) {
         // The skull is a round head with a narrower jaw below; the eyes are single pixels, and
         // the horns run from the head to the top of the canvas.
         p.E(8, 7, 5, 4.5f, R(Hue::Bone), true);
         p.R(5, 10, 11, 14, R(Hue::Bone));
         p.D(6, 7, kInk), p.D(10, 7, kInk);
         p.C(4, 4, 1, 0, 0.8f, R(Hue::Bone));
         p.C(12, 4, 15, 0, 0.8f, R(Hue::Bone));
       }},
  };
  for (const auto& a : actions) {
    Image img = Round(24, R(a.hue));
    // The symbol gets its own canvas so that the outline follows the symbol alone. Drawn straight
    // onto the disc it would have no free contour to trace.
    Image sym(16, 16);
    Pen sp{sym, 1};
    a.symbol(sp);
    Outline(sym, kInk);
    // An offset of 4 centres the 16-pixel symbol on the 24-pixel disc: (24 - 16) / 2.
    Blit(img, sym, 4, 4);
    add(a.name, img, "ui-buttons");
  }

  add("panel", Panel(96, 64, PanelStyle::Stone), "ui-panels");
  add("panel_dark", Panel(96, 64, PanelStyle::Dark), "ui-panels");
  add("panel_light", Panel(96, 64, PanelStyle::Parchment), "ui-panels");
  add("panel_wood", Panel(96, 64, PanelStyle::Wood), "ui-panels");
  add("panel_tooltip", Panel(48, 24, PanelStyle::Tooltip), "ui-panels");
  add("panel_slot", Panel(80, 28, PanelStyle::Dark), "ui-panels");
  {
    Image t = Panel(80, 16, PanelStyle::Wood);
    Pen p{t, 1};
    p.P({{0, 4}, {-6 + 6, 8}, {0, 12}}, R(Hue::Crimson));
    add("panel_title", t, "ui-panels");
  }
  {
    Image b = Panel(48, 24, PanelStyle::Parchment);
    // The canvas is six rows taller than the panel, and the tail hangs into those rows.
    Image out2(48, 30);
    Blit(out2, b, 0, 0);
    Pen p{out2, 1};
    // The ink triangle goes first and the smaller bone one on top, which leaves ink along the
    // tail's sides. The bone part starts at row 22, inside the panel, and so breaks the panel's
    // ink edge in row 23 where the tail leaves it.
    p.PF({{10, 23}, {16, 23}, {9, 29}}, kInk);
    p.PF({{11, 22}, {15, 22}, {10.5f, 27}}, R(Hue::Bone)[1]);
    add("bubble", out2, "ui-panels");
  }
  // With three rows each band is a single row, so the divider is a light, a middle and a dark
  // line.
  add("divider", Bar(64, 3, R(Hue::Gold), true), "ui-panels");
  {
    // Flat colour needs no more than a tiny tile. Alpha 170 of 255 makes it about two thirds
    // opaque.
    Image shade(4, 4, WithAlpha(Hex(0x0c0814), 170));
    add("dim", shade, "ui-panels");
    add("white", Image(4, 4, kWhite), "ui-panels");
    Image sh(24, 8);
    FillEllipse(sh, 12, 4, 11, 3.5f, WithAlpha(Hex(0x0c0814), 110));
    add("shadow", sh, "ui-panels");
  }

  // The fillings below are two pixels smaller each way than these, to sit inside the one-pixel
  // border. Change the sizes together.
  add("bar_bg", Bar(64, 8, R(Hue::Charcoal), false), "ui-bars");
  add("bar_frame", Bar(64, 8, R(Hue::Shadow), false), "ui-bars");
  add("bar_hp_fill", Bar(62, 6, R(Hue::Red), true), "ui-bars");
  add("bar_mp_fill", Bar(62, 6, R(Hue::Blue), true), "ui-bars");
  add("bar_charge_fill", Bar(62, 6, R(Hue::Yellow), true), "ui-bars");
  add("bar_exp_fill", Bar(62, 6, R(Hue::Gold), true), "ui-bars");
  add("bar_progress_fill", Bar(62, 6, R(Hue::Teal), true), "ui-bars");
  // The same rule holds for the small bar: 32 x 4 outside, 30 x 2 inside.
  add("bar_mini_hp_bg", Bar(32, 4, R(Hue::Charcoal), false), "ui-bars");
  add("bar_mini_hp_fill", Bar(30, 2, R(Hue::Red), true), "ui-bars");

  add("frame_slot", Frame(24, R(Hue::Slate), false), "ui-frames");
  // Only the selected slot and the highlight glow; the other frames keep the dark backing.
  add("frame_slot_selected", Frame(24, R(Hue::Yellow), true), "ui-frames");
  add("frame_artifact", Frame(24, R(Hue::Gold), false), "ui-frames");
  add("frame_item", Frame(24, R(Hue::Amber), false), "ui-frames");
  add("frame_portrait", Frame(32, R(Hue::Gold), false), "ui-frames");
  add("frame_highlight", Frame(24, R(Hue::White), true), "ui-frames");
  {
    Image c(24, 24);
    // Each entry is a corner pixel and the step that leads inward from it, so one loop body serves
    // the four corners.
    for (auto [x, y, dx, dy] : {std::tuple{0, 0, 1, 1}, {23, 0, -1, 1}, {0, 23, 1, -1}, {23, 23, -1, -1}})
      for (int i = 0; i < 6; ++i) {
        // Two arms of six pixels run from the corner in yellow, with an amber line one pixel
        // further in. Step 0 puts amber on the two pixels beside the corner and step 1 paints them
        // yellow, so the yellow must be set before the amber only within a step, and the steps
        // must run upward.
        c.Set(x + dx * i, y, R(Hue::Yellow)[4]);
        c.Set(x, y + dy * i, R(Hue::Yellow)[4]);
        c.Set(x + dx * i, y + dy, R(Hue::Amber)[2]);
        c.Set(x + dx, y + dy * i, R(Hue::Amber)[2]);
      }
    add("cursor", c, "ui-frames");
  }

  // Each entry pairs a sprite name with the function that draws it on a 16 x 16 canvas. The
  // functions add no outline themselves, because Icon does that afterwards. Within a function
  // later parts cover earlier ones.
  const std::pair<const char*, IconFn> icons[] = {
      {"icon_gold",
       [](const Pen& p) {
         // The inner disc is the same gold made slightly darker, so the outer one stays visible as
         // the raised edge of the coin.
         p.E(8, 8, 6.5f, 6.5f, R(Hue::Gold), true);
         p.E(8, 8, 4.5f, 4.5f, Tint(R(Hue::Gold), 0, 1, -0.05f));
         p.L(7, 5, 7, 11, R(Hue::Gold)[4]);
       }},
      {"icon_gem",
       [](const Pen& p) {
         // A cut stone: the table on top, facets down to the point and a glint, so a drop reads as a gem.
         p.P({{2, 6}, {5, 2}, {11, 2}, {14, 6}, {8, 14}}, R(Hue::Cyan), true);
         // The line at y = 6 parts the flat top from the lower facets, whose two edges both run
         // down to (8, 13).
         p.L(2, 6, 14, 6, R(Hue::Cyan)[4]);
         p.L(5, 6, 8, 13, R(Hue::Cyan)[2]);
         p.L(11, 6, 8, 13, R(Hue::Cyan)[2]);
         p.L(6, 2, 5, 6, R(Hue::Cyan)[4]);
         p.L(10, 2, 11, 6, R(Hue::Cyan)[3]);
         p.D(5, 4, kWhite);
       }},
      {"icon_key",
       [](const Pen& p) {
         // A bow, a shaft and two bold teeth, with a glint on the bow.
         Ring(p.img, 5, 5, 1.5f, 4.2f, R(Hue::Gold)[3]);
         p.C(7, 7, 14, 14, 1.2f, R(Hue::Gold));
         // The teeth start on the shaft's line at (10.5, 10.5) and (13, 13) and leave it at a
         // right angle.
         p.C(10.5f, 10.5f, 13, 8, 1.0f, R(Hue::Gold));
         p.C(13, 13, 15.5f, 10.5f, 1.0f, R(Hue::Gold));
         p.D(3, 3, R(Hue::Yellow)[4]);
       }},
      {"icon_potion_hp", [](const Pen& p) { Potion(p, R(Hue::Red)); }},
      {"icon_potion_mp", [](const Pen& p) { Potion(p, R(Hue::Blue)); }},
      {"icon_lock",
       [](const Pen& p) {
         // The shackle is a whole ring; the body, drawn next from y = 7 down, hides its lower
         // part.
         Ring(p.img, 8, 6, 2.5f, 4, R(Hue::Gray)[3]);
         p.R(3, 7, 13, 15, R(Hue::Gold), true);
         p.R(7, 9, 9, 12, R(Hue::Charcoal));
       }},
      {"icon_star", [](const Pen& p) { Star(p, R(Hue::Yellow)[3]); }},
      {"icon_star_empty", [](const Pen& p) { Star(p, R(Hue::Charcoal)[2]); }},
      {"icon_heart",
       [](const Pen& p) {
         p.P({{8, 14}, {2, 8}, {2, 4}, {5, 2}, {8, 4.5f}, {11, 2}, {14, 4}, {14, 8}}, R(Hue::Red), true);
       }},
      {"icon_sword",
       [](const Pen& p) {
         p.C(4, 12, 13, 3, 1.0f, R(Hue::White), true);
         p.C(2.5f, 10, 6.5f, 14, 0.8f, R(Hue::Gold));
       }},
      {"icon_staff",
       [](const Pen& p) {
         p.C(3, 14, 11, 5, 0.7f, R(Hue::Brown));
         p.E(12, 4, 2.5f, 2.5f, R(Hue::Cyan), true);
       }},
      {"icon_shield",
       [](const Pen& p) {
         p.P({{2, 2}, {14, 2}, {14, 8}, {8, 15}, {2, 8}}, R(Hue::Slate), true);
       }},
      {"icon_armor",
       [](const Pen& p) {
         p.P({{4, 2}, {12, 2}, {15, 5}, {12, 7}, {12, 14}, {4, 14}, {4, 7}, {1, 5}}, R(Hue::Gray), true);
       }},
      {"icon_helmet",
       [](const Pen& p) {
         // A full ellipse is cut to a dome by clearing rows 10 to 14, since RF leaves out its far
         // edge, and the brim is then laid over the cut.
         p.E(8, 8, 6, 6, R(Hue::Gray), true);
         p.RF(2, 10, 14, 15, kClear);
         p.R(2, 9, 14, 12, R(Hue::Gray), true);
       }},
      {"icon_pants",
       [](const Pen& p) {
         p.P({{3, 2}, {13, 2}, {14, 14}, {10, 14}, {8, 6}, {6, 14}, {2, 14}}, R(Hue::Navy), true);
       }},
      {"icon_gloves",
       [](const Pen& p) {
         p.R(4, 8, 12, 14, R(Hue::Brown), true);
         p.P({{4, 9}, {3, 3}, {12, 3}, {13, 9}}, R(Hue::Brown), true);
       }},
      {"icon_shoes",
       [](const Pen& p) {
         p.P({{4, 2}, {9, 2}, {9, 9}, {14, 11}, {14, 14}, {3, 14}}, R(Hue::Rust), true);
       }},
      {"icon_str",
       [](const Pen& p) {
         p.C(3, 12, 8, 8, 1.8f, R(Hue::Skin));
         p.E(9, 6, 3.5f, 3, R(Hue::Skin), true);
       }},
      {"icon_dex",
       [](const Pen& p) {
         p.P({{2, 14}, {8, 2}, {9, 8}, {14, 2}, {8, 14}}, R(Hue::Lime), true);
       }},
      {"icon_int",
       [](const Pen& p) {
         // The cover comes first and the pale strip of pages over its right edge.
         p.R(3, 2, 13, 14, R(Hue::Blue), true);
         p.R(11, 3, 14, 14, R(Hue::Bone));
         p.D(7, 8, R(Hue::Cyan)[4]);
       }},
      {"icon_end",
       [](const Pen& p) {
         // The same contour as icon_heart, with two crossing white bars on top.
         p.P({{8, 14}, {2, 8}, {2, 4}, {5, 2}, {8, 4.5f}, {11, 2}, {14, 4}, {14, 8}}, R(Hue::Crimson), true);
         p.R(7, 5, 9, 11, R(Hue::White));
         p.R(5, 7, 11, 9, R(Hue::White));
       }},
      {"icon_skull",
       [](const Pen& p) {
         p.E(8, 7, 6, 5.5f, R(Hue::Bone), true);
         p.R(5, 10, 11, 14, R(Hue::Bone));
         p.EF(6, 7, 1.5f, 1.5f, kInk);
         p.EF(10, 7, 1.5f, 1.5f, kInk);
       }},
      {"icon_trophy",
       [](const Pen& p) {
         p.P({{3, 2}, {13, 2}, {12, 8}, {8, 10}, {4, 8}}, R(Hue::Gold), true);
         p.R(7, 9, 9, 12, R(Hue::Gold));
         p.R(4, 12, 12, 14, R(Hue::Gold), true);
       }},
      {"icon_leaderboard",
       [](const Pen& p) {
         // Three columns on one baseline at y = 15, with heights of 7, 12 and 9, so the middle one
         // stands as first place.
         p.R(1, 8, 5, 15, R(Hue::White), true);
         p.R(6, 3, 10, 15, R(Hue::Gold), true);
         p.R(11, 6, 15, 15, R(Hue::Amber), true);
       }},
      {"icon_cloud",
       [](const Pen& p) {
         p.E(6, 9, 4, 3.5f, R(Hue::White), true);
         p.E(10, 7, 4.5f, 4.5f, R(Hue::White), true);
         // The flat rectangle joins the two puffs and gives the cloud a straight base.
         p.R(3, 9, 13, 12.5f, R(Hue::White));
       }},
      {"icon_share",
       [](const Pen& p) {
         p.E(12, 4, 2.5f, 2.5f, R(Hue::Sky), true);
         p.E(4, 8, 2.5f, 2.5f, R(Hue::Sky), true);
         p.E(12, 12, 2.5f, 2.5f, R(Hue::Sky), true);
         // The links run from centre to centre and are drawn after the discs, so they cross over
         // them.
         p.L(4, 8, 12, 4, R(Hue::Sky)[3]);
         p.L(4, 8, 12, 12, R(Hue::Sky)[3]);
       }},
      {"icon_video",
       [](const Pen& p) {
         p.R(1, 3, 15, 13, R(Hue::Red), true);
         p.P({{6, 5}, {11, 8}, {6, 11}}, R(Hue::White));
       }},
      {"icon_sound_on", [](const Pen& p) { Speaker(p, true); }},
      {"icon_sound_off", [](const Pen& p) { Speaker(p, false); }},
      {"icon_music_on", [](const Pen& p) { Note(p, true); }},
      {"icon_music_off", [](const Pen& p) { Note(p, false); }},
      {"icon_vibrate",
       [](const Pen& p) {
         p.R(5, 2, 11, 14, R(Hue::Slate), true);
         p.L(2, 5, 2, 11, R(Hue::White)[3]);
         p.L(14, 5, 14, 11, R(Hue::White)[3]);
       }},
      {"icon_weather",
       [](const Pen& p) {
         p.E(6, 6, 4, 3.5f, R(Hue::White), true);
         p.E(10, 5, 4, 4, R(Hue::White), true);
         // Three slanted drops four pixels apart: from x = 4 to 3, from 8 to 7 and from 12 to 11.
         for (int i = 0; i < 3; ++i) p.L(4 + i * 4, 11, 3 + i * 4, 14, R(Hue::Sky)[4]);
       }},
      {"icon_info",
       [](const Pen& p) {
         p.E(8, 8, 7, 7, R(Hue::Sky), true);
         p.R(7, 7, 9, 13, R(Hue::White));
         p.R(7, 3, 9, 5, R(Hue::White));
       }},
      {"icon_check",
       [](const Pen& p) {
         // Both strokes share the point (6, 12), so their round ends close the corner of the tick.
         p.C(2, 8, 6, 12, 1.2f, R(Hue::Lime));
         p.C(6, 12, 14, 3, 1.2f, R(Hue::Lime));
       }},
      {"icon_cross",
       [](const Pen& p) {
         p.C(3, 3, 13, 13, 1.3f, R(Hue::Red));
         p.C(13, 3, 3, 13, 1.3f, R(Hue::Red));
       }},
      {"icon_plus",
       [](const Pen& p) {
         p.R(6, 2, 10, 14, R(Hue::Lime), true);
         p.R(2, 6, 14, 10, R(Hue::Lime), true);
       }},
      {"icon_minus", [](const Pen& p) { p.R(2, 6, 14, 10, R(Hue::Red), true); }},
      {"icon_timer",
       [](const Pen& p) {
         p.E(8, 9, 6, 6, R(Hue::White), true);
         // Both hands start at (8, 9), the centre of the face, and must move with it.
         p.L(8, 9, 8, 5, kInk);
         p.L(8, 9, 11, 10, kInk);
         p.R(6, 1, 10, 3, R(Hue::Gray));
       }},
      {"icon_distance",
       [](const Pen& p) {
         p.C(3, 14, 3, 2, 0.7f, R(Hue::Brown));
         p.P({{4, 2}, {14, 5}, {4, 8}}, R(Hue::Red), true);
       }},
      {"icon_gear", [](const Pen& p) { Gear(p); }},
      {"icon_bag",
       [](const Pen& p) {
         p.E(8, 10, 6, 5, R(Hue::Brown), true);
         p.C(6, 4, 10, 4, 1.2f, R(Hue::Brown));
         p.D(8, 10, R(Hue::Gold)[4]);
       }},
      {"icon_crown",
       [](const Pen& p) {
         p.P({{2, 13}, {2, 4}, {5, 8}, {8, 2}, {11, 8}, {14, 4}, {14, 13}}, R(Hue::Gold), true);
         p.D(8, 10, R(Hue::Red)[4]);
       }},
      {"icon_book",
       [](const Pen& p) {
         p.R(3, 2, 13, 14, R(Hue::Crimson), true);
         p.R(11, 3, 14, 14, R(Hue::Bone));
       }},
      {"icon_flag",
       [](const Pen& p) {
         p.C(3, 15, 3, 1, 0.7f, R(Hue::Gray));
         p.P({{4, 1}, {14, 3}, {11, 5.5f}, {14, 8}, {4, 8}}, R(Hue::Red), true);
       }},
      {"icon_lightning",
       [](const Pen& p) {
         // The same points as the symbol of button_skill; change both to keep them alike.
         p.PF({{9, 1}, {13, 1}, {10, 7}, {13, 7}, {6, 15}, {8, 9}, {5, 9}}, R(Hue::Yellow)[4]);
       }},
      {"icon_fire",
       [](const Pen& p) {
         p.PF({{8, 15}, {3, 11}, {4, 6}, {6, 8}, {7, 2}, {10, 6}, {12, 4}, {13, 10}}, R(Hue::Orange)[3]);
         // The yellow core lies inside the orange flame and so has to follow it.
         p.PF({{8, 14}, {6, 11}, {7, 8}, {9, 10}, {10, 8}, {11, 11}}, R(Hue::Yellow)[4]);
       }},
      {"icon_artifact",
       [](const Pen& p) {
         // The hole turns the gold disc into a band, and the gem comes last to cover the top of
         // it.
         p.E(8, 10, 5.5f, 4.5f, R(Hue::Gold), true);
         p.EF(8, 10, 3.3f, 2.4f, kClear);
         p.P({{5, 5}, {8, 1}, {11, 5}, {8, 7}}, R(Hue::Cyan), true);
       }},
      {"icon_monster",
       [](const Pen& p) {
         p.E(8, 9, 6.5f, 5.5f, R(Hue::Lime), true);
         p.D(5, 8, kInk), p.D(9, 8, kInk);
       }},
      {"icon_gamepad",
       [](const Pen& p) {
         p.E(8, 9, 7, 4.5f, R(Hue::Slate), true);
         // Two crossing bars form the direction pad; the red and green pixels stand for the
         // buttons.
         p.R(3, 8, 6, 9, R(Hue::White));
         p.R(4, 7, 5, 10, R(Hue::White));
         p.D(11, 8, R(Hue::Red)[4]);
         p.D(13, 9, R(Hue::Lime)[4]);
       }},
      {"icon_new",
       [](const Pen& p) {
         // A radius of 8 instead of the default 7 gives the letter more room; the top tip then
         // touches y = 0.
         Star(p, R(Hue::Red)[3], 8, 8, 8);
         DrawText(p.img, 4, 6, "N", kWhite);
       }},
      {"icon_home",
       [](const Pen& p) {
         p.P({{8, 1}, {15, 8}, {1, 8}}, R(Hue::Red), true);
         p.R(3, 8, 13, 15, R(Hue::Bone), true);
         p.R(7, 10, 9, 15, R(Hue::Brown));
       }},
      {"icon_pause",
       [](const Pen& p) {
         p.R(3, 2, 7, 14, R(Hue::White), true);
         p.R(9, 2, 13, 14, R(Hue::White), true);
       }},
      {"icon_play",
       [](const Pen& p) {
         p.P({{3, 2}, {14, 8}, {3, 14}}, R(Hue::White), true);
       }},
      {"icon_retry",
       [](const Pen& p) {
         // Built like button_retry, with a slightly larger ring: clear the upper right, then add
         // the arrow head.
         Ring(p.img, 8, 8, 3.5f, 6, R(Hue::White)[4]);
         FillRect(p.img, 9, 1, 15, 7, kClear);
         p.P({{8, 0.5f}, {14, 3.5f}, {8, 7}}, R(Hue::White));
       }},
      {"icon_angel",
       [](const Pen& p) {
         Ring(p.img, 8, 3, 1.5f, 2.8f, R(Hue::Gold)[3]);
         p.E(8, 10, 3, 3, R(Hue::Skin), true);
         // The wings mirror each other about x = 8: 5 and 11, 1 and 15, 2 and 14.
         p.P({{5, 9}, {1, 6}, {2, 12}}, R(Hue::White));
         p.P({{11, 9}, {15, 6}, {14, 12}}, R(Hue::White));
       }},
      {"icon_chest",
       [](const Pen& p) {
         p.R(2, 7, 14, 14, R(Hue::Brown), true);
         p.P({{2, 7}, {3, 3}, {13, 3}, {14, 7}}, R(Hue::Brown), true);
         // The clasp spans y = 6 to 9 and so bridges the seam between lid and body at y = 7.
         p.R(7, 6, 9, 9, R(Hue::Gold));
       }},
      {"icon_deco",
       [](const Pen& p) {
         p.E(8, 10, 5, 5, R(Hue::Rust), true);
         p.R(6, 2, 10, 6, R(Hue::Rust), true);
       }},
  };
  for (const auto& [name, fn] : icons) add(name, Icon(fn), "ui-icons");

  // Hints for the gamepad's buttons and the keys that act in play.
  add("pad_a", KeyCap("A", R(Hue::Green), true), "ui-icons");
  add("pad_b", KeyCap("B", R(Hue::Red), true), "ui-icons");
  add("pad_x", KeyCap("X", R(Hue::Blue), true), "ui-icons");
  add("pad_y", KeyCap("Y", R(Hue::Amber), true), "ui-icons");
  add("pad_lb", KeyCap("LB", R(Hue::Slate), false), "ui-icons");
  add("pad_rb", KeyCap("RB", R(Hue::Slate), false), "ui-icons");
  add("pad_lt", KeyCap("LT", R(Hue::Charcoal), false), "ui-icons");
  add("pad_rt", KeyCap("RT", R(Hue::Charcoal), false), "ui-icons");
  // These seven letters are left out of the string in the loop further down, and together the two
  // lists cover the alphabet once. A letter in both would add the same name twice.
  for (const char* k : {"V", "S", "Z", "J", "K", "Q", "E"})
    add(std::string("key_") + char(std::tolower(k[0])), KeyCap(k, R(Hue::Gray), false), "ui-icons");
  // The label is cut to two letters to fit the cap, while the sprite name keeps the full "esc".
  add("key_esc", KeyCap("ES", R(Hue::Gray), false), "ui-icons");
  // The caps of the other letters and digits, for play keys the player binds anew.
  for (const char c : std::string_view("ABCDFGHILMNOPRTUWXY0123456789")) {
    // KeyCap takes a string, so the single character gets a terminator. Lowering the case for the
    // name leaves digits as they are.
    const char text[2] = {c, '\0'};
    add(std::string("key_") + char(std::tolower(c)), KeyCap(text, R(Hue::Gray), false), "ui-icons");
  }

  // Checkboxes, toggles and arrows.
  {
    Image box(16, 16);
    // The box covers pixels 1 to 14, which leaves a one-pixel margin around it.
    Box(box, 1, 1, 14, 14, R(Hue::Bone), false);
    add("checkbox", box, "ui-icons");
    // The tick is drawn on a copy, so the ticked and the empty box match pixel for pixel outside
    // it.
    Image ticked = box;
    Pen p{ticked, 1};
    p.C(4, 8, 7, 11, 1.2f, R(Hue::Green));
    p.C(7, 11, 12, 4, 1.2f, R(Hue::Green));
    add("checkbox_checked", ticked, "ui-icons");
    add("check", Icon([](const Pen& q) {
          q.C(2, 8, 6, 12, 1.2f, R(Hue::Lime));
          q.C(6, 12, 14, 3, 1.2f, R(Hue::Lime));
        }),
        "ui-icons");
    for (int on = 0; on < 2; ++on) {
      Image t(24, 12);
      // The pressed form makes the track look sunken under the knob.
      Box(t, 0, 0, 23, 11, on ? R(Hue::Green) : R(Hue::Gray), true);
      // The knob's two places mirror each other about the middle of the 24-pixel track: 6.5 + 17.5
      // = 24.
      ShadeEllipse(t, on ? 17.5f : 6.5f, 6, 4.5f, 4.5f, R(Hue::White));
      Outline(t, kInk);
      add(on ? "toggle_on" : "toggle_off", t, "ui-icons");
    }
    for (int on = 0; on < 2; ++on) {
      Image r(12, 12);
      ShadeEllipse(r, 6, 6, 5, 5, R(Hue::Bone));
      // The dot is the only difference between the two states.
      if (on) FillEllipse(r, 6, 6, 2.5f, 2.5f, R(Hue::Green)[2]);
      Outline(r, kInk);
      add(on ? "radio_on" : "radio", r, "ui-icons");
    }
  }
  // Seven points per arrow, starting at the tip. Left and right mirror each other about x = 8, up
  // and down about y = 8, so an edit to one needs the mirrored edit in its partner.
  const std::pair<const char*, std::vector<Pt>> arrows[] = {
      {"arrow_left", {{2, 8}, {9, 2}, {9, 5.5f}, {14, 5.5f}, {14, 10.5f}, {9, 10.5f}, {9, 14}}},
      {"arrow_right", {{14, 8}, {7, 2}, {7, 5.5f}, {2, 5.5f}, {2, 10.5f}, {7, 10.5f}, {7, 14}}},
      {"arrow_up", {{8, 2}, {2, 9}, {5.5f, 9}, {5.5f, 14}, {10.5f, 14}, {10.5f, 9}, {14, 9}}},
      {"arrow_down", {{8, 14}, {2, 7}, {5.5f, 7}, {5.5f, 2}, {10.5f, 2}, {10.5f, 7}, {14, 7}}},
  };
  // In the lambda `pts = pts` makes a copy under the same name, because a structured binding
  // cannot be captured by its plain name before C++20.
  for (const auto& [name, pts] : arrows)
    add(name, Icon([pts = pts](const Pen& p) { p.P(pts, R(Hue::Gold), true); }), "ui-icons");

  // Stage map markers and the title.
  add("stage_node", Icon([](const Pen& p) { p.E(8, 8, 6, 6, R(Hue::Gold), true); }), "ui-icons");
  add("stage_node_locked", Icon([](const Pen& p) {
        p.E(8, 8, 6, 6, R(Hue::Gray), true);
        p.R(6, 7, 10, 11, R(Hue::Charcoal));
      }),
      "ui-icons");
  add("stage_node_cleared", Icon([](const Pen& p) {
        p.E(8, 8, 6, 6, R(Hue::Green), true);
        // A radius of 4 keeps the star inside the disc of radius 6, so the green still shows
        // around it.
        Star(p, R(Hue::Yellow)[4], 8, 8, 4);
      }),
      "ui-icons");
  add("logo", Logo(), "ui-panels");
}

}  // namespace pellmoor::artgen
