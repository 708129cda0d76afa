/*
 * Holds a label's text and turns it into coloured runs, a printed size and a draw command. Setters
 * mostly mark cached results stale; Refresh, which Text, Runs, PrintedSize, ShownFontSize and
 * Collect call first, brings them up to date: text from the key, font, parsing, measuring. The
 * runs are views into text_, so they hold only until the text changes. The caches are rewritten
 * from const methods, so even a getter may change them.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"
#include "platform/ui/NodeValues.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of a colour code "[RRGGBB]" or "[RRGGBBAA]" at `at`, with its colour; 0 when there is none.
std::size_t MatchColorCode(std::string_view s, std::size_t at, Color& out) {
  // "[FF8000]" has its closing bracket 7 places after the opening one, so the first try takes it
  // and returns 8. "[FF800080]" has a digit there and falls to the second try, which returns 10.
  // Without alpha digits the alpha stays 255.
  for (std::size_t digits : {std::size_t{6}, std::size_t{8}}) {
    if (at + digits + 2 > s.size() || s[at] != '[' || s[at + digits + 1] != ']') continue;
    int bytes[4] = {0, 0, 0, 255};
    bool ok = true;
    for (std::size_t b = 0; b < digits / 2 && ok; ++b) {
      const int hi = HexValue(s[at + 1 + b * 2]), lo = HexValue(s[at + 2 + b * 2]);
      ok = hi >= 0 && lo >= 0;
      bytes[b] = hi * 16 + lo;
    }
    if (!ok) continue;
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return digits + 2;
  }
  return 0;
}

// What the null renderer estimates, for labels drawn without a renderer.
Vec2 EstimateText(float size, std::string_view text) {
  float width = 0;
  for (std::size_t i = 0; i < text.size();) {
    // The lead byte gives the length of a UTF-8 character. Those of three or four bytes count as a
    // full font size wide, shorter ones as 0.55 of it: "ab" at size 20 is 22 wide and 24 high.
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += len >= 3 ? size : size * 0.55f;
    i += len;
  }
  return {width, size * 1.2f};
}

}  // namespace

void Label::SetText(std::string_view text) {
  // A keyed label keeps a text set by code until the language or the table changes.
  if (!key_.empty()) keyRevision_ = TextTable::Instance().Revision();
  if (text == text_) return;
  text_.assign(text.data(), text.size());
  parsed_ = measured_ = false;
}

const std::string& Label::Text() const {
  Refresh();
  return text_;
}

void Label::SetKey(std::string_view key) {
  // Clearing the key keeps the text shown last, since Refresh then no longer asks the table.
  if (key == key_) return;
  key_.assign(key.data(), key.size());
  keyRevision_ = 0;  // resolve on next use
}

void Label::SetFont(FontId font) {
  // A font set by id cancels a name still waiting to be resolved; otherwise ResolveFont would
  // later replace the id.
  fontName_.clear();
  if (font == font_) return;
  font_ = font;
  measured_ = false;
}

void Label::SetFont(std::string_view name) {
  fontName_.assign(name.data(), name.size());
  ResolveFont();
}

FontId Label::Font() const {
  ResolveFont();
  return font_;
}

void Label::ResolveFont() const {
  if (fontName_.empty()) return;
  const Resources& res = GetEngine().GetResources();
  const FontId id = res.FindFont(fontName_);
  // An id of 0 can be the first font or a failed search, so the name of font 0 decides. While the
  // name is unknown it is kept, and the next use searches again.
  if (id == 0 && (res.FontCount() == 0 || res.Font(0).name != fontName_)) return;  // not registered yet
  fontName_.clear();
  if (id != font_) {
    font_ = id;
    measured_ = false;
  }
}

void Label::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  measured_ = false;
}

void Label::SetFitWidth(float width) {
  if (width == fitWidth_) return;
  fitWidth_ = width;
  measured_ = false;
}

float Label::ShownFontSize() const {
  Refresh();
  return shownSize_;
}

void Label::SetMaxWidth(float width) {
  if (width == maxWidth_) return;
  maxWidth_ = width;
  measured_ = false;
}

Vec2 Label::PrintedSize() const {
  Refresh();
  return printed_;
}

std::span<const TextRun> Label::Runs() const {
  Refresh();
  return ParsedRuns();
}

// Left-aligned text starts at the object's position, so its centre lies half the printed width to
// the right: a width of 200 gives +100, and right alignment gives -100.
Vec2 Label::LocalCenterOffset() const {
  switch (align_) {
    case TextAlign::Left:
      return {PrintedSize().x * 0.5f, 0};
    case TextAlign::Right:
      return {-PrintedSize().x * 0.5f, 0};
    default:
      return {};
  }
}

void Label::Refresh() const {
  if (!key_.empty()) {
    TextTable& table = TextTable::Instance();
    // The table is asked once per revision, not on every call, and a translation equal to the
    // present text keeps the parsed runs and the size.
    if (keyRevision_ != table.Revision()) {
      keyRevision_ = table.Revision();
      const std::string& text = table.Get(key_);
      if (text != text_) {
        text_ = text;
        parsed_ = measured_ = false;
      }
    }
  }
  // The order matters: measuring needs the resolved font and the runs, and parsing marks the size
  // stale again.
  ResolveFont();
  if (!parsed_) Parse();
  if (!measured_) Measure();
}

void Label::Parse() const {
  runs_.clear();
  stack_.clear();
  const std::string_view s = text_;
  // Text without a '[' can hold no colour code, so a single run covers it and runs_ stays empty.
  // Empty text takes the long way and ends with no run at all.
  oneRun_ = !s.empty() && s.find('[') == std::string_view::npos;
  if (oneRun_) {
    firstRun_ = {s, Color{}};
    parsed_ = true;
    measured_ = false;
    return;
  }
  std::size_t start = 0;
  // Closes the run that began at `start`, in the colour on top of the stack or the default one. It
  // has to come before the stack changes: "[FF0000]a[-]b" gives "a" in red, then "b" in the
  // default colour.
  auto flush = [&](std::size_t end) {
    if (end <= start) return;
    runs_.push_back({s.substr(start, end - start), stack_.empty() ? Color{} : stack_.back()});
  };
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '[') {
      if (s.compare(i, 3, "[-]") == 0) {
        flush(i);
        // A "[-]" with nothing to close is still left out of the printed text.
        if (!stack_.empty()) stack_.pop_back();
        i += 3;
        start = i;
        continue;
      }
      Color c;
      if (const std::size_t len = MatchColorCode(s, i, c)) {
        flush(i);
        stack_.push_back(c);
        i += len;
        start = i;
        continue;
      }
    }
    // A '[' that opens no valid code falls through to here and is printed like other characters.
    ++i;
  }
  flush(s.size());
  parsed_ = true;
  measured_ = false;
}

void Label::Measure() const {
  shownSize_ = fontSize_;
  MeasureAt(fontSize_);
  // A label with a maxWidth wraps and is not shrunk; one that already fits keeps its size.
  if (fitWidth_ <= 0 || maxWidth_ > 0 || printed_.x <= fitWidth_) return;
  // Text grows with its font size nearly in proportion; hinting may round a size up, so a few steps down
  // settle it. Never below a size a player can still read.
  constexpr float kSmallest = 10;
  // Size 40 printing 400 wide with a fitWidth of 300 starts at floor(40 * 300 / 400) = 30. If 30
  // still prints 302, 29 is tried next.
  float size = std::max(kSmallest, std::floor(fontSize_ * fitWidth_ / printed_.x));
  for (int step = 0; step < 4; ++step) {
    MeasureAt(size);
    if (printed_.x <= fitWidth_ || size <= kSmallest) break;
    size = std::max(kSmallest, size - 1);
  }
  shownSize_ = size;
}

void Label::MeasureAt(float fontSize) const {
  Renderer* renderer = GetEngine().GetRenderer();
  auto measure = [&](std::string_view piece) {
    return renderer ? renderer->MeasureText(font_, fontSize, piece) : EstimateText(fontSize, piece);
  };
  float lineWidth = 0, widest = 0, lineHeight = 0;
  int lines = 1;
  auto endLine = [&] {
    // Wrapping is estimated from the width alone, without looking at word breaks: a line of 250 at
    // a maxWidth of 100 counts as 3 lines, 2 of them added here, and as 100 wide.
    if (maxWidth_ > 0 && lineWidth > maxWidth_) {
      lines += static_cast<int>(std::ceil(lineWidth / maxWidth_)) - 1;
      lineWidth = maxWidth_;
    }
    widest = std::max(widest, lineWidth);
    lineWidth = 0;
  };
  const std::span<const TextRun> runs = ParsedRuns();
  // A change of colour does not end a line, so lineWidth carries over from run to run until a line
  // break or the end of the text.
  for (const TextRun& run : runs) {
    std::string_view rest = run.text;
    while (true) {
      const std::size_t nl = rest.find('\n');
      const std::string_view piece = rest.substr(0, nl);
      if (!piece.empty()) {
        const Vec2 m = measure(piece);
        lineWidth += m.x;
        lineHeight = std::max(lineHeight, m.y);
      }
      if (nl == std::string_view::npos) break;
      endLine();
      ++lines;
      rest.remove_prefix(nl + 1);
    }
  }
  endLine();
  if (runs.empty()) {
    printed_ = {};
  } else {
    // Text made of line breaks alone has no piece to measure, so the height of a line comes from
    // the font size.
    if (lineHeight <= 0) lineHeight = fontSize * 1.2f;
    printed_ = {widest, lineHeight * static_cast<float>(lines)};
  }
  measured_ = true;
}

void Label::Collect(DrawList& list) {
  Refresh();
  const std::span<const TextRun> runs = ParsedRuns();
  if (runs.empty()) return;
  DrawCommand* d = AddCommand(list, printed_);
  if (!d) return;
  const Vec3 scale = Object().LossyScale();
  d->kind = DrawKind::Text;
  // The command points at the label's own runs, so the text must stay unchanged until the list has
  // been drawn.
  d->runs = runs.data();
  // Capped because a bare cast would wrap: 65537 runs would become 1.
  d->runCount = static_cast<std::uint16_t>(std::min<std::size_t>(runs.size(), 0xFFFF));
  d->font = font_;
  // The font follows the vertical scale and the wrap width the horizontal one; fabs keeps both
  // positive on a mirrored object.
  d->fontSize = shownSize_ * std::fabs(scale.y) * kPixelsPerWorldUnit;
  d->align = align_;
  d->maxWidth = maxWidth_ * std::fabs(scale.x) * kPixelsPerWorldUnit;
  d->outline = outline_;
  d->outlineColor = outlineColor_;  // the renderer takes its alpha from the text's
  d->shadow = shadow_;
  d->shadowColor = shadowColor_;
}

struct Label::Values {
  WidgetValues widget;
  std::optional<std::string> text, key, font;
  std::optional<float> size;
  std::optional<TextAlign> align;
  std::optional<float> maxWidth;
  std::optional<bool> outline;
  std::optional<Color> outlineColor;
  std::optional<bool> shadow;
  std::optional<Color> shadowColor;
  std::optional<float> fitWidth;
};

void Label::Configure(const Props& props) {
  Values scratch;
  const Values& v = NodeValues(props, scratch, [](const Props& p, Values& out) {
    CheckPropertyKeys(
        p, {"visible", "depth", "world", "color", "alpha", "text", "key", "font", "size", "align", "maxWidth",
            "outline", "outlineColor", "shadow", "shadowColor", "fitWidth"});
    ReadWidget(p, out.widget);
    auto text = [&p](std::string_view k) { return p.Text(k); };
    auto number = [&p](std::string_view k) { return p.Float(k); };
    auto flag = [&p](std::string_view k) { return p.Bool(k); };
    auto colour = [&p](std::string_view k) { return p.ColorValue(k); };
    out.text = IfGiven<std::string>(p, "text", text);
    out.key = IfGiven<std::string>(p, "key", text);
    out.font = IfGiven<std::string>(p, "font", text);
    out.size = IfGiven<float>(p, "size", number);
    out.align = IfGiven<TextAlign>(p, "align", [&p](std::string_view k) {
      const std::string a = p.Text(k);
      if (a == "left") return TextAlign::Left;
      if (a == "center" || a == "centre") return TextAlign::Center;
      if (a == "right") return TextAlign::Right;
      p.Fail(k, "expected left, center or right");
    });
    out.maxWidth = IfGiven<float>(p, "maxWidth", number);
    out.outline = IfGiven<bool>(p, "outline", flag);
    out.outlineColor = IfGiven<Color>(p, "outlineColor", colour);
    out.shadow = IfGiven<bool>(p, "shadow", flag);
    out.shadowColor = IfGiven<Color>(p, "shadowColor", colour);
    out.fitWidth = IfGiven<float>(p, "fitWidth", number);
  });
  ApplyWidget(props, v.widget);
  // Text goes before key: when a node gives both and the key is new, SetKey resets the revision
  // and the table's text replaces this one at the next use.
  if (v.text) SetText(*v.text);
  if (v.key) SetKey(*v.key);
  if (v.font) SetFont(std::string_view(*v.font));
  if (v.size) SetFontSize(*v.size);
  if (v.align) align_ = *v.align;
  if (v.maxWidth) SetMaxWidth(*v.maxWidth);
  if (v.outline) outline_ = *v.outline;
  if (v.outlineColor) outlineColor_ = *v.outlineColor;
  if (v.shadow) shadow_ = *v.shadow;
  if (v.shadowColor) shadowColor_ = *v.shadowColor;
  if (v.fitWidth) SetFitWidth(*v.fitWidth);
}

}  // namespace pellmoor
