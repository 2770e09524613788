/*
 * Answers the engine's measuring requests by laying the text out on its own TextEngine. Both
 * public calls convert through Request first, so a language change takes hold before anything is
 * measured.
 */
#include "backends/sdl/TextMeasure.h"

#include <cmath>

#include "engine/Localization.h"

namespace backends::sdl {

TextRequest TextMeasure::Request(const engine::TextMeasureRequest& r) {
  using engine::Localization;
  if (Localization::HasTable(Localization::kGameTable)) {
    const std::string& lang = Localization::Table(Localization::kGameTable).currentLanguage();
    // An empty name is ignored, and an unchanged one does not set the language again.
    if (!lang.empty() && lang != text_.language()) text_.SetLanguage(lang);
  }
  TextRequest q;
  q.text = r.text;
  // Rounds to whole pixels but never to zero: 0.4 rounds to 0 and becomes 1.
  q.pixelSize = std::max(1, static_cast<int>(std::lround(r.size)));
  q.bold = r.bold;
  q.wrapWidth = r.wrapWidth;
  q.align = r.align;
  return q;
}

engine::TextMetrics TextMeasure::Measure(const engine::TextMeasureRequest& r) {
  TextLayoutResult l = text_.LayoutOnce(Request(r));
  return {static_cast<int>(l.lines.size()), static_cast<float>(l.width), static_cast<float>(l.height)};
}

std::vector<engine::CharBox> TextMeasure::CharBoxes(const engine::TextMeasureRequest& r) {
  std::vector<engine::CharBox> out;
  for (const auto& g : text_.GlyphBoxes(Request(r)))
    out.push_back({static_cast<float>(g.x0), static_cast<float>(g.y0), static_cast<float>(g.x1), static_cast<float>(g.y1), g.laid});
  return out;
}

}  // namespace backends::sdl
