// A line or block of text. The text may carry inline colour codes: "[RRGGBB]" (or "[RRGGBBAA]") starts a
// colour, "[-]" returns to the one before; codes nest, and anything else in brackets is shown as written.
// A label may carry a text key instead of a text: it then shows the key's text in the text table's current
// language and follows every change of language.
//
// Drawing: one DrawKind::Text command whose `runs` are the pieces of text between codes, which may hold line
// breaks. A run's colour is its code's colour (white outside codes) and the renderer multiplies it by the
// command's colour, the label's own colour with tint and panel alpha: a white label shows codes exactly.
// `center` is the centre of the printed block and `size` its printed size in pixels; `align` says how the
// lines sit inside the block. The label's own position is the left edge, the centre or the right edge of the
// block, as its alignment says. The text is parsed when it changes, never per frame.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Widget.h"

namespace pellmoor {

class Label : public Widget {
 public:
  static constexpr float kDefaultFontSize = 24;

  void SetText(std::string_view text);
  // The text shown, codes included (a keyed label's text in the current language).
  const std::string& Text() const;
  // Shows the text of `key` in the current language, now and after every language change; an empty key
  // keeps the current text and stops following the table.
  void SetKey(std::string_view key);
  const std::string& Key() const { return key_; }

  void SetFont(FontId font);
  // A font registered in Resources by name ("latin", "cjk-kr"); unknown names are looked up again when the
  // label is drawn, so fonts may be registered after the scene loads.
  void SetFont(std::string_view name);
  FontId Font() const;
  void SetFontSize(float size);
  float FontSize() const { return fontSize_; }
  void SetAlign(TextAlign align) { align_ = align; }
  TextAlign Align() const { return align_; }
  // Wrap width in local units; 0 for none.
  void SetMaxWidth(float width);
  float MaxWidth() const { return maxWidth_; }
  void SetOutline(bool on) { outline_ = on; }
  bool Outline() const { return outline_; }
  void SetOutlineColor(Color c) { outlineColor_ = c; }
  // A drop shadow: the text (with its outline) once more, offset down and right in a dark colour, so that
  // coloured text reads on a busy background.
  void SetShadow(bool on) { shadow_ = on; }
  bool Shadow() const { return shadow_; }
  void SetShadowColor(Color c) { shadowColor_ = c; }
  // A width in local units that a one-line text must fit: a longer text is drawn in a smaller font (the
  // font size stays what was set). 0 for none.
  void SetFitWidth(float width);
  float FitWidth() const { return fitWidth_; }
  // The font size the text is drawn in: the set size, or less where the fit width asks for it.
  float ShownFontSize() const;

  // Printed size in local units, measured by the renderer (codes take no room), in the shown font size.
  // With a wrap width the width is at most that and the height counts the wrapped lines (estimated).
  Vec2 PrintedSize() const;
  float PrintedWidth() const { return PrintedSize().x; }
  // The pieces between colour codes, in their codes' colours.
  std::span<const TextRun> Runs() const;

  Vec2 LocalSize() const override { return PrintedSize(); }
  Vec2 LocalCenterOffset() const override;
  void Collect(DrawList& list) override;
  void Configure(const Props& props) override;

 private:
  struct Values;
  // Brings the text up to date with the table, then the runs and the measurement with the text.
  void Refresh() const;
  void Parse() const;
  void Measure() const;
  void MeasureAt(float fontSize) const;
  void ResolveFont() const;

  mutable std::string text_;
  std::string key_;
  mutable std::uint32_t keyRevision_ = 0;  // the table revision the keyed text was taken at
  // Most texts have no colour code and so one run, which is kept here: a pooled label's first text (a
  // damage number) needs no room of its own. Texts with codes keep their runs in the list.
  std::span<const TextRun> ParsedRuns() const {
    return oneRun_ ? std::span<const TextRun>(&firstRun_, 1) : std::span<const TextRun>(runs_);
  }
  mutable TextRun firstRun_;
  mutable bool oneRun_ = false;
  mutable std::vector<TextRun> runs_;
  mutable std::vector<Color> stack_;
  mutable Vec2 printed_;
  mutable bool parsed_ = false;
  mutable bool measured_ = false;
  mutable FontId font_ = 0;
  mutable std::string fontName_;  // set while a named font is not registered yet
  float fontSize_ = kDefaultFontSize;
  float maxWidth_ = 0;
  TextAlign align_ = TextAlign::Center;
  bool outline_ = false;
  Color outlineColor_{0, 0, 0, 1};
  bool shadow_ = false;
  Color shadowColor_{0, 0, 0, 0.75f};
  float fitWidth_ = 0;
  mutable float shownSize_ = kDefaultFontSize;
};

}  // namespace pellmoor
