#include "core/LocalizedText.h"

#include "engine/Localization.h"

std::string LocalizedText::Text(std::string_view key) { return engine::Localization::Text(key); }

LocalizedText* LocalizedText::Bind(engine::Label* label, std::string_view key) {
  auto* t = label->node()->AddComponent<LocalizedText>();
  t->key = std::string(key);
  t->label = label;
  t->Refresh();
  return t;
}

void LocalizedText::Refresh() {
  if (!label) label = node()->GetComponent<engine::Label>();
  if (!label || key.empty()) return;
  std::string text = engine::Localization::Table(table).Get(key);
  if (!value.empty()) text = engine::FillPlaceholder(text, value);
  label->text = prefix + text + suffix;
}

void LocalizedText::Awake() {
  Refresh();
  token_ = engine::Localization::Table(table).onLanguageChanged.Subscribe([this] { Refresh(); });
}

void LocalizedText::Unsubscribe() {
  // The tables may have been reset (tests) while the label lived: only a live table is touched.
  if (token_ && engine::Localization::HasTable(table)) engine::Localization::Table(table).onLanguageChanged.Unsubscribe(token_);
  token_ = 0;
}

LocalizedText::~LocalizedText() { Unsubscribe(); }
