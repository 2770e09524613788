#pragma once
// The engine's text measuring on the SDL text engine, for desktop and headless runs. Follows
// the game table's language so it picks the faces the renderer picks.
#include "backends/sdl/TextEngine.h"
#include "engine/TextMeasure.h"

namespace backends::sdl {

class TextMeasure : public engine::ITextMeasure {
 public:
  engine::TextMetrics Measure(const engine::TextMeasureRequest& r) override;
  std::vector<engine::CharBox> CharBoxes(const engine::TextMeasureRequest& r) override;
  bool HasFonts() { return text_.HasFonts(); }

 private:
  TextRequest Request(const engine::TextMeasureRequest& r);
  TextEngine text_;
};

}  // namespace backends::sdl
