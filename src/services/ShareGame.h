#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The platform share sheet: text, an address, a completion callback with a result code.
enum class ShareResultCode { Completed, Cancelled, Failed };
const char* ShareResultCodeName(ShareResultCode code);

class IShareSheet {
 public:
  struct Request {
    std::string text;
    std::string url;
    std::function<void(ShareResultCode)> onClosed;
  };
  virtual ~IShareSheet() = default;
  virtual void Show(Request request) = 0;
  // True when "completed" means the text went to the clipboard (the player is then told).
  virtual bool CopiesToClipboard() const { return false; }
};

// Desktop stand-in: copies the text and the address to the clipboard (IDevice::SetClipboard);
// Completed when the clipboard took it, Failed otherwise.
class ClipboardShareSheet : public IShareSheet {
 public:
  void Show(Request request) override;
  bool CopiesToClipboard() const override { return true; }
};

class ShareGame {
 public:
  static constexpr std::string_view kChineseText = "我在玩一款好玩的游戏，你也去试试吧。";
  static constexpr std::string_view kOtherText = "Play this game!";

  // The text for a system language: the Chinese one for any Chinese variant.
  static std::string_view ShareText(std::string_view systemLanguage);
  static bool IsChinese(std::string_view systemLanguage);

  static IShareSheet& Sheet();
  static void SetSheet(std::shared_ptr<IShareSheet> sheet);  // null: back to the clipboard

  // Shows the sheet with the device language's text and GameConfig::StoreUrl(); the close is
  // logged to the debug log as "Share Sheet was closed. Result code: <name>". `onCopied` runs
  // when the sheet put the text on the clipboard, so the player can be told.
  static void Run(std::function<void()> onCopied = {});
};
