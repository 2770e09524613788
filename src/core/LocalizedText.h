#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"

// Keeps a label's text in the current language of a localization table: set at once and
// again whenever the table's language changes, also while the label is hidden.
class LocalizedText : public engine::Component {
 public:
  std::string key;
  // Language-free parts around the key's text (a size).
  std::string prefix, suffix;
  // Fills the text's "{0}", which each language places itself (a count).
  std::string value;
  std::string table{engine::Localization::kGameTable};
  engine::Label* label = nullptr;  // the node's own label unless set

  void Refresh();

  // Adds the component to the label's node and fills the text now.
  static LocalizedText* Bind(engine::Label* label, std::string_view key);
  // The text of key in the game's table, in its current language.
  static std::string Text(std::string_view key);

  ~LocalizedText() override;

 protected:
  void Awake() override;

 private:
  void Unsubscribe();
  int token_ = 0;
};
