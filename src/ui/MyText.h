#pragma once
// A label that fits its text by stepping its size down one at a time, and tells how many
// lines it shows.
#include <vector>

#include "engine/Component.h"
#include "engine/Presentation.h"

class MyText : public engine::Component {
 public:
  engine::Label* label = nullptr;  // its own label when unset
  bool bestFit = true;
  float fontSizeMax = 48, fontSizeMin = 16;
  int VisibleLines = 0;  // lines of the last layout

  // Lays the text out now (also done each frame when the text, box or style changed); returns
  // the size chosen. Without a text measure it lays out once at the label's own size.
  float Layout();
  // The sizes the last layout tried, largest first.
  const std::vector<float>& triedSizes() const { return tried_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Key {
    std::string text;
    engine::Vec2 box;
    bool bold = false, wrap = false;
    float maxSize = 0, minSize = 0;
    bool operator==(const Key&) const = default;
  };
  Key KeyNow() const;
  Key laid_;
  std::vector<float> tried_;
};
