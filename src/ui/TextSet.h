#pragma once
// Small helpers on one label each: keep a label's words on one line, turn it bold for the
// scripts that read better bold, and turn a rich label into a plain bold one.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Presentation.h"

// Keeps a label from breaking lines at its spaces.
class TextSet : public engine::Component {
 public:
  static constexpr std::string_view no_breaking_space = "\u00A0";
  engine::Label* text = nullptr;  // its own label when unset

  void ReplaceSpace();
  // Every space of `s` as a no-break space.
  static std::string Joined(std::string_view s);

 protected:
  void Start() override;
};

// Bold while the kit table's language is one of the listed ones, normal otherwise; decided
// each time the label becomes active.
class MyBoldStyleText : public engine::Component {
 public:
  static constexpr std::string_view kBoldLanguages[] = {"Chinese", "Chinese (Traditional)", "Japanese", "Russian"};
  engine::Label* text = nullptr;  // its own label when unset

  static bool IsBoldLanguage(std::string_view language);

 protected:
  void OnEnable() override;
};

// A design-time conversion: the label becomes a plain bold label in `font` at its size cut
// to a whole number, its rich tags removed. Nothing calls it while the game runs.
class TMP2Text : public engine::Component {
 public:
  std::string font;  // the plain font's name (design data)
  std::string labelFont;  // the font the converted label uses
  void ChangeText();
  static std::string StripTags(std::string_view rich);
};
