#pragma once
// Text measuring for labels that fit their text: the backend that draws the text lays it out
// the same way here, so a label can choose its size before it is drawn.
#include <string_view>
#include <vector>

#include "engine/Presentation.h"

namespace engine {

struct TextMeasureRequest {
  std::string_view text;
  float size = 48;       // canvas units
  bool bold = false;
  float wrapWidth = 0;   // canvas units; 0: one line per paragraph
  TextAlign align = TextAlign::Center;
};

struct TextMetrics {
  int lines = 0;
  float width = 0, height = 0;  // the laid-out block, canvas units
};

// One box per code point of the text, in the block's coordinates (origin at its top-left,
// y downward); `laid` is false for line ends and what the layout dropped.
struct CharBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool laid = false;
};

class ITextMeasure {
 public:
  virtual ~ITextMeasure() = default;
  virtual TextMetrics Measure(const TextMeasureRequest& r) = 0;
  virtual std::vector<CharBox> CharBoxes(const TextMeasureRequest& r) = 0;
};

}  // namespace engine
