#pragma once
// A label that understands link tags: <href=ADDRESS>text</href>, the link text optionally in
// a <color=...> tag. The label shows the text without tags; a tap on a link's characters
// opens its address (http and https only).
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Presentation.h"

namespace TolvSDK {

struct HyperlinkInfo {
  struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;  // the label's local coordinates
  };
  int StartIndex = 0, EndIndex = 0;  // code points of the shown text, end excluded
  std::string Name;                  // the address
  std::vector<Box> BoxList;
};

class TextHyperlink : public engine::Component, public engine::IPointerClickHandler {
 public:
  static constexpr std::string_view kHrefPattern = "<href=([^>\\n\\s]+)>(.*?)(</href>)";
  static constexpr std::string_view kColorPattern = "<color=([^>\\n\\s]+)>(.*?)(</color>)";
  static const std::regex& _hrefRegex();
  static const std::regex& _colorRegex();

  engine::Label* label = nullptr;  // its own label when unset
  bool _showTestBound = false;
  std::vector<HyperlinkInfo> _hyperlinkInfoList;

  // The text without link tags, and the links found; line ends and no-break spaces do not
  // count as characters.
  std::string GetOutputText(const std::string& outputText);
  // Shows `text` (spaces made no-break) without its tags and rebuilds the links and boxes.
  void SetText(std::string text);
  void InitHyperlinkInfo();
  void InitHyperlinkBox();
  // The address under a point of the label's local space; empty when none.
  std::string LinkAt(engine::Vec2 local) const;

  void OnPointerClick(const engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::string Parse(const std::string& text, bool dropBreaks, bool log);
  void ShowTestBounds();
};

}  // namespace TolvSDK
