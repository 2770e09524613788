/*
 * Fits a label's text to its node by choosing a font size and counting lines. Start lays out once;
 * Update repeats the work only when the key of inputs differs from the last one.
 */
#include "ui/MyText.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

MyText::Key MyText::KeyNow() const {
  return {label->text, node()->size, label->bold, label->wrap, fontSizeMax, fontSizeMin};
}

float MyText::Layout() {
  if (!label) label = node()->GetComponent<engine::Label>();
  if (!label) return 0;
  // The key leaves out label->fontSize, so the size written below does not cause another layout.
  laid_ = KeyNow();
  tried_.clear();
  const engine::Vec2 box = node()->size;
  engine::ITextMeasure* measure = world().platform.text;
  if (!measure) {
    // Nothing can measure here: the label keeps its own settings and counts its paragraphs.
    tried_.push_back(label->fontSize);
    VisibleLines = label->text.empty() ? 0 : 1 + static_cast<int>(std::count(label->text.begin(), label->text.end(), '\n'));
    return label->fontSize;
  }
  engine::TextMeasureRequest rq{label->text, label->fontSize, label->bold, label->wrap ? box.x : 0, label->align};
  // Half a unit of slack lets a width of 100.4 pass in a box of 100.
  auto fits = [&](const engine::TextMetrics& m) { return m.width <= box.x + 0.5f && m.height <= box.y + 0.5f; };
  engine::TextMetrics m;
  if (!bestFit) {
    tried_.push_back(rq.size);
    m = measure->Measure(rq);
  } else {
    const float hi = std::floor(std::max(fontSizeMax, fontSizeMin)), lo = std::floor(std::max(1.f, fontSizeMin));
    // Bounds of 40.7 and 20.2 try 40, 39 and so on down to 20; if nothing fits, the last size
    // tried stays.
    for (float s = hi; s >= lo; s -= 1) {
      rq.size = s;
      tried_.push_back(s);
      m = measure->Measure(rq);
      if (fits(m)) break;
    }
    label->fontSize = rq.size;
    // The renderer must not shrink it again; it draws what was chosen here.
    label->shrinkToFit = false;
  }
  VisibleLines = m.lines;
  return rq.size;
}

void MyText::Start() { Layout(); }

void MyText::Update() {
  if (!label || !(KeyNow() == laid_)) Layout();
}
