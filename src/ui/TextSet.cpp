/*
 * Rewrites a label's text or style in place: spaces become no-break spaces at start, boldness
 * follows the language on enable, and a rich label is flattened on request. Without a label to
 * work on, these steps do nothing.
 */
#include "ui/TextSet.h"

#include <cmath>
#include <regex>

#include "ui/KitLocalization.h"

namespace {
engine::Label* OwnOr(engine::Label* set, engine::Node* node) { return set ? set : node->GetComponent<engine::Label>(); }
}  // namespace

std::string TextSet::Joined(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == ' ')
      out += no_breaking_space;
    else
      out += c;
  }
  return out;
}

void TextSet::ReplaceSpace() {
  text = OwnOr(text, node());
  if (text && text->text.find(' ') != std::string::npos) text->text = Joined(text->text);
}

void TextSet::Start() { ReplaceSpace(); }

bool MyBoldStyleText::IsBoldLanguage(std::string_view language) {
  for (std::string_view l : kBoldLanguages)
    if (l == language) return true;
  return false;
}

void MyBoldStyleText::OnEnable() {
  text = OwnOr(text, node());
  if (!text) return;
  text->bold = IsBoldLanguage(KV_Utility::KitLocalization().currentLanguage());
}

std::string TMP2Text::StripTags(std::string_view rich) {
  // A letter must follow the bracket or slash, so text such as "a < b" or "<3" is kept.
  static const std::regex kTag("</?[A-Za-z][^>]*>");
  return std::regex_replace(std::string(rich), kTag, "");
}

void TMP2Text::ChangeText() {
  auto* label = node()->GetComponent<engine::Label>();
  if (!label) return;
  // Cuts toward zero instead of rounding: 23.9 becomes 23.
  const float size = std::trunc(label->fontSize);
  label->text = StripTags(label->text);
  label->fontSize = size;
  label->bold = true;
  label->shrinkToFit = false;
  labelFont = font;
}
