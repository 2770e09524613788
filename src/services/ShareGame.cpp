#include "services/ShareGame.h"

#include "engine/World.h"
#include "services/GameConfig.h"
#include "services/MyDebug.h"

namespace {
std::shared_ptr<IShareSheet>& BoundSheet() {
  static std::shared_ptr<IShareSheet> sheet;
  return sheet;
}
}  // namespace

const char* ShareResultCodeName(ShareResultCode code) {
  switch (code) {
    case ShareResultCode::Completed: return "Completed";
    case ShareResultCode::Cancelled: return "Cancelled";
    case ShareResultCode::Failed: return "Failed";
  }
  return "Unknown";
}

void ClipboardShareSheet::Show(Request request) {
  auto* w = engine::World::Current();
  std::string text = request.text;
  // The line break goes in only between two non-empty parts; with an empty text the clipboard gets
  // the address alone.
  if (!request.url.empty()) text += (text.empty() ? "" : "\n") + request.url;
  const bool copied = w && w->platform.device && w->platform.device->SetClipboard(text);
  if (request.onClosed) request.onClosed(copied ? ShareResultCode::Completed : ShareResultCode::Failed);
}

bool ShareGame::IsChinese(std::string_view lang) {
  return lang == "Chinese" || lang == "ChineseSimplified" || lang == "ChineseTraditional" ||
         lang == "Chinese (Simplified)" || lang == "Chinese (Traditional)";
}

std::string_view ShareGame::ShareText(std::string_view systemLanguage) {
  return IsChinese(systemLanguage) ? kChineseText : kOtherText;
}

IShareSheet& ShareGame::Sheet() {
  auto& sheet = BoundSheet();
  // Covers both the first use and the time after SetSheet(null), so the reference returned is
  // never to an empty slot.
  if (!sheet) sheet = std::make_shared<ClipboardShareSheet>();
  return *sheet;
}

void ShareGame::SetSheet(std::shared_ptr<IShareSheet> sheet) { BoundSheet() = std::move(sheet); }

void ShareGame::Run(std::function<void()> onCopied) {
  auto* w = engine::World::Current();
  // Without a world or device the language is empty, which matches no Chinese name, so ShareText
  // picks the English line.
  const std::string language = w && w->platform.device ? w->platform.device->Language() : std::string();
  IShareSheet::Request request;
  request.text = std::string(ShareText(language));
  request.url = GameConfig::StoreUrl();
  IShareSheet& sheet = Sheet();
  // Read before Show, so the closure keeps a plain bool and needs no sheet when the result
  // arrives.
  const bool copies = sheet.CopiesToClipboard();
  request.onClosed = [copies, onCopied = std::move(onCopied)](ShareResultCode code) {
    KV_Utility::MyDebug::Log(std::string("Share Sheet was closed. Result code: ") + ShareResultCodeName(code));
    if (copies && code == ShareResultCode::Completed && onCopied) onCopied();
  };
  sheet.Show(std::move(request));
}
