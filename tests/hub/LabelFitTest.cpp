// Every label of every screen, in every interface language, laid out by the desktop's own text
// engine in its real box at 1080x1920: no line starts inside a word, nothing overflows.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "backends/sdl/TextEngine.h"
#include "backends/sdl/TextLayout.h"
#include "core/Keys.h"
#include "core/Tolv.h"
#include "games/blockpuzzle/Game9_9.h"
#include "games/minesweeper/UIcontrol.h"
#include "games/shootmerge/ShootMerge.h"
#include "games/wood2048/Wood2048.h"
#include "games/shootmerge/ShootMergeSave.h"
#include "engine/Draw.h"
#include "engine/Localization.h"
#include "../numberriddle/RiddleSolver.h"
#include "HubFixture.h"
#include "games/numberriddle/ButtonsMother.h"
#include "games/numberriddle/RiddleDump.h"
#include "games/numberriddle/RiddleRules.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/KV_SocialServices.h"
#include "services/KV_UpdateServices.h"
#include "ui/KitLocalization.h"
#include "ui/MyAniUtility.h"

namespace {

using hub_test::HubFixture;
namespace sdl = backends::sdl;

// Glyph boxes (ascent + descent) are taller than the em the label's size names; a label's box
// is allowed that much slack in height before it counts as overflowing.
constexpr float kLineSlack = 1.3f;

backends::sdl::TextEngine& Engine() {
  // Built on first use and shared by the tests in this process. It keeps the last language it was
  // given, so Check sets the language before it lays anything out.
  static backends::sdl::TextEngine te;
  return te;
}

// Each paragraph's logical code points, to check where its lines start.
std::vector<std::u32string> Paragraphs(const std::string& s) {
  // Index i here has to match the paragraph number of a laid-out line, so empty paragraphs are
  // kept: "a\n" gives two entries, "a" and an empty one, and an empty string gives one.
  std::vector<std::u32string> out;
  size_t from = 0;
  for (;;) {
    size_t nl = s.find('\n', from);
    out.push_back(sdl::text::DecodeUtf8(s.substr(from, nl == std::string::npos ? std::string::npos : nl - from)));
    // Tested after the push, so the text behind the last newline is included.
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return out;
}

std::string ButtonOf(const std::string& language) {
  // The names cannot be derived from the language, as Thai has "thailandBtn" and ChineseSimplified
  // "chineseSimBtn". A new language needs an entry here.
  static const std::map<std::string, std::string> buttons = {
      {"English", "englishBtn"},       {"Russian", "russianBtn"},        {"Spanish", "spanishBtn"},
      {"Turkish", "turkishBtn"},       {"Arabic", "arabicBtn"},          {"French", "frenchBtn"},
      {"Indonesian", "indonesianBtn"}, {"Ukrainian", "ukrainianBtn"},    {"Vietnamese", "vietnameseBtn"},
      {"Thai", "thailandBtn"},         {"Portuguese", "portugueseBtn"},  {"Japanese", "japaneseBtn"},
      {"Korean", "koreanBtn"},         {"ChineseSimplified", "chineseSimBtn"},
      {"ChineseTraditional", "chineseTraBtn"}, {"Persian", "persianBtn"}, {"Uzbek", "uzbekBtn"},
      {"German", "germanBtn"}};
  auto it = buttons.find(language);
  // An unknown language yields a text that is no node's path, so the Tap that follows fails and
  // names the language in its message.
  return it == buttons.end() ? "no button for " + language : it->second;
}

std::string PathOf(const engine::Node* n) {
  std::string path;
  for (; n; n = n->parent()) path = "/" + n->name + path;
  return path;
}

// Two Latin letters in a row: a word a player reads, not a number or a sign.
bool HasWord(const std::string& s) {
  for (size_t i = 1; i < s.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(s[i - 1])) && std::isalpha(static_cast<unsigned char>(s[i]))) return true;
  return false;
}

// `word` inside `s`, not as part of a longer Latin word.
bool ContainsWord(const std::string& s, const std::string& word) {
  auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) {
    const bool before = at > 0 && letter(s[at - 1]) && letter(word.front());
    const bool after = at + word.size() < s.size() && letter(s[at + word.size()]) && letter(word.back());
    if (!before && !after) return true;
  }
  return false;
}

// The table gives `text` (or its words without the number) as `language`'s own text.
bool TranslatesToItself(const std::string& text, const std::string& language) {
  const auto& game = engine::Localization::Table("Localization");
  for (const auto& key : game.Keys()) {
    const std::string own = game.Get(key, language);
    if (own == game.Get(key, "English") && ContainsWord(text, own)) return true;
  }
  return false;
}

class LabelFitTest : public HubFixture {
 protected:
  std::map<std::string, std::string> englishTexts_;
  static std::string L(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

  // Problems of the labels on screen now, one line each, prefixed with `where`.
  std::vector<std::string> Check(const std::string& where, const std::string& language) {
    std::vector<std::string> bad;
    engine::DrawList list = w().CollectDrawList();
    Engine().SetLanguage(language);
    for (const auto& it : list.items) {
      // Only text items count, and an empty label has nothing that could overflow.
      if (it.kind != engine::DrawItem::Kind::Text || !it.label || it.label->text.empty()) continue;
      if (it.color.a <= 0.01f) continue;  // faded out: nobody reads it
      const engine::Label& lb = *it.label;
      // Pixels per local unit (the canvas is the screen here).
      float k = std::hypot(it.toWorld.c, it.toWorld.d);
      // One factor scales both sides, which suits labels that are scaled evenly: a box of 300 by
      // 60 units at k = 0.5 is 150 by 30 pixels.
      float boxW = (it.rectMax.x - it.rectMin.x) * k, boxH = (it.rectMax.y - it.rectMin.y) * k;
      sdl::TextRequest rq;
      rq.text = lb.text;
      // The size is rounded to whole pixels and kept at 1 or more: a font size of 41 at k = 0.5 is
      // 20.5, which rounds to 21.
      rq.pixelSize = std::max(1, static_cast<int>(std::lround(lb.fontSize * k)));
      rq.bold = lb.bold;
      // Zero means no wrapping, so a label that does not wrap stays on one line and shows up in
      // the width check if it is too long.
      rq.wrapWidth = lb.wrap ? boxW : 0;
      rq.shrink = lb.shrinkToFit;
      rq.boxWidth = boxW;
      rq.boxHeight = boxH;
      // The lower limit for shrinking, scaled like the font size. A text that still does not fit
      // at this size is reported below.
      rq.minPixelSize = std::max(1, static_cast<int>(std::lround(lb.minFontSize * k)));
      auto result = Engine().Layout(rq);
      std::string name = it.node ? it.node->name : std::string("?");
      std::ostringstream head;
      head << where << " [" << language << "] " << name << " \"" << lb.text << "\": ";
      auto paras = Paragraphs(lb.text);
      // Starts at the second line, because the first cannot begin inside a word.
      for (size_t i = 1; i < result.lines.size(); ++i) {
        const auto& line = result.lines[i];
        // A line that opens a new paragraph follows a newline, so it needs no break position.
        if (line.paragraph != result.lines[i - 1].paragraph) continue;
        const auto& p = paras[static_cast<size_t>(line.paragraph)];
        auto breaks = sdl::text::BreakPositions(p);
        // line.begin is an index into the paragraph's code points, not its bytes, which is why the
        // text was decoded. If the allowed breaks hold 6, a line beginning at 6 passes and one
        // beginning at 8 is reported.
        if (std::find(breaks.begin(), breaks.end(), line.begin) == breaks.end())
          bad.push_back(head.str() + "line " + std::to_string(i + 1) + " starts inside a word");
      }
      // Half a pixel is allowed for rounding.
      if (result.width > boxW + 0.5f)
        bad.push_back(head.str() + "width " + std::to_string(result.width) + " > box " + std::to_string(boxW));
      int lines = static_cast<int>(result.lines.size());
      // The slack grows with the number of lines and uses the size after shrinking. With a box 100
      // high and two lines at 40 pixels, the limit is 100 + 0.3 * 40 * 2 + 0.5 = 124.5.
      float allowed = boxH + (kLineSlack - 1) * result.pixelSize * std::max(lines, 1) + 0.5f;
      if (result.height > allowed)
        bad.push_back(head.str() + "height " + std::to_string(result.height) + " > box " + std::to_string(boxH));
    }
    return bad;
  }

  // Labels that show English while `language` has its own words. Two ways to tell: a label
  // holds a table text's English wording where the table translates it, or a label reads
  // exactly as it did at the same place in English (words built in the code, never looked up).
  // The walks visit English first, so the English texts are known by then.
  std::vector<std::string> Leaks(const std::string& where, const std::string& language) {
    std::vector<std::string> bad;
    engine::DrawList list = w().CollectDrawList();
    const auto& game = engine::Localization::Table("Localization");
    const auto& kit = engine::Localization::Table(KV_Utility::kKitLocalizationTable);
    const std::string kitLanguage = KV_Utility::KitLanguageName(language);
    for (const auto& it : list.items) {
      if (it.kind != engine::DrawItem::Kind::Text || !it.label || it.label->text.empty() || !it.node) continue;
      if (it.color.a <= 0.01f) continue;
      const std::string& text = it.label->text;
      const std::string path = PathOf(it.node);
      if (path.find("/LanguageGrid/") != std::string::npos) continue;  // each language's own name
      if (path.find("/AdBanner/") != std::string::npos) continue;      // the ad network's creative
      const std::string head = where + " [" + language + "] " + path + " \"" + text + "\": ";
      if (language == "English") {
        englishTexts_[where + "|" + path] = text;
        continue;
      }
      bool leaked = false;
      auto lookFor = [&](const engine::LocalizationTable& table, const std::string& lang) {
        for (const auto& key : table.Keys()) {
          const std::string english = table.Get(key, "English"), own = table.Get(key, lang);
          if (own == english || !HasWord(english) || !ContainsWord(text, english)) continue;
          if (text.find(own) != std::string::npos) continue;  // the English words are part of its own
          bad.push_back(head + "shows the English \"" + english + "\" of " + key);
          leaked = true;
        }
      };
      lookFor(game, language);
      if (kit.HasLanguage(kitLanguage)) lookFor(kit, kitLanguage);
      auto english = englishTexts_.find(where + "|" + path);
      if (!leaked && english != englishTexts_.end() && english->second == text && HasWord(text) && !TranslatesToItself(text, language))
        bad.push_back(head + "reads as in English");
    }
    return bad;
  }

  // Fit and language together.
  std::vector<std::string> Problems(const std::string& where, const std::string& language) {
    auto bad = Check(where, language);
    for (auto& b : Leaks(where, language)) bad.push_back(std::move(b));
    return bad;
  }

  void Expect(const std::vector<std::string>& bad) {
    // These failures are not fatal, so one run lists the problems of each screen it reaches in
    // each language.
    for (const auto& b : bad) ADD_FAILURE() << b;
  }

  void TapIfActive(const std::string& path) {
    // Tap fails the test when its node is not active, so this is for dialogs that may not be
    // showing.
    if (Active(path)) Tap(path);
  }

  // Picks the language in the settings and closes them.
  void ChooseLanguage(const std::string& language) {
    // The hub must be the current scene with no panel over it, and it is left that way for the
    // next step.
    Tap("settingBtn");
    RunFor(1);
    Tap(ButtonOf(language));
    Tap("closeSettingBtn");
    RunFor(1);
  }

  // Back to the hub by `button`; false when the hub does not come.
  bool BackHome(const std::string& button) {
    Tap(button);
    // Returns the failure instead of asserting it, because a fatal assertion here would leave only
    // this helper. Callers wrap the call in ASSERT_TRUE to end the test.
    if (FramesUntilScene("Home") <= 0) return false;
    Frames(2);
    return true;
  }
};

TEST_F(LabelFitTest, EveryLabelFitsInEveryLanguage) {
  ASSERT_TRUE(Engine().HasFonts());
  LaunchToHub();
  ASSERT_EQ(w().CollectDrawList().canvasSize.x, 1080);
  for (auto language : TolvSDK::MyLanguage::AllLanguages()) {
    const std::string name = TolvSDK::MyLanguage::LanguageName(language);
    Tap("settingBtn");
    RunFor(1);
    Tap(ButtonOf(name));
    Frames(2);
    Expect(Problems("settings", name));
    Tap("keysBtn");
    RunFor(1);
    Expect(Problems("keys", name));
    Tap("closeKeysBtn");
    RunFor(1);
    Tap("closeSettingBtn");
    RunFor(1);
    Expect(Problems("hub", name));
    Tap("minesweeperBtn");
    RunFor(1);
    Expect(Problems("size chooser", name));
    Tap("minsweeperBackBtn");
    RunFor(1);
    w().QueueBack();
    RunFor(1);
    Expect(Problems("quit dialog", name));
    Tap("noQuitBtn");
    RunFor(1);
    Tap("addMoneyBtn");
    RunFor(1);
    Expect(Problems("shop", name));
    // The diamonds of the shop's video, a second after it was watched.
    GameData::RwdPlacement = GameData::AdPlacement::RwdGet100Diamond;
    KV_AdServices::rwdAdCompletedEvent.Invoke();
    RunFor(1.5);
    EXPECT_TRUE(Active("claimDiamondUI")) << name;
    Expect(Problems("claim", name));
    TapIfActive("claimDiamondBtn");
    RunFor(4);  // the burst flies, the balance counts up, the panel closes
    EXPECT_FALSE(Active("claimDiamondUI")) << name;
    TapIfActive("closeShopBtn");
    RunFor(1);
    Tap("settingBtn");
    RunFor(1);
    Tap("privacyBtn");
    RunFor(1);
    Expect(Problems("privacy", name));
    TapIfActive("acceptBtn");
    RunFor(1);
    Tap("closeSettingBtn");
    RunFor(1);
    // Minesweeper, each size, then back: the language lives on in memory.
    for (const char* size : {"easyBtn", "mediumBtn", "hardBtn"}) {
      Tap("minesweeperBtn");
      RunFor(1);
      Tap(size);
      ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
      RunFor(1);
      Expect(Problems(std::string("minesweeper ") + size, name));
      ASSERT_TRUE(BackHome("backBtn"));
    }
    // Wood 2048 and its dialogs with their longest texts: the offer, the final view, the unlock.
    Tap("wood2048Btn");
    ASSERT_GT(FramesUntilScene("Wood2048"), 0);
    RunFor(1);
    // The game left on the visit before is offered again.
    if (Active("continueLastTimeUI")) {
      Expect(Problems("wood2048 saved game", name));
      Tap("continueLastTimeBtn");
      RunFor(0.5);
    }
    Expect(Problems("wood2048", name));
    auto text = [&](const char* path, const std::string& t) {
      w().FindPath(path, false)->GetComponent<engine::Label>()->text = t;
    };
    // The two offers as the screen opens them: help while the game runs, then continue.
    auto* wood = Find("Wood2048Canvas")->GetComponent<Wood2048>();
    ASSERT_NE(wood, nullptr);
    KV_AdServices::instance->rwdAdLoaded = true;
    wood->ShowGameTipsUI();
    RunFor(0.5);
    ASSERT_TRUE(Active("continueUI")) << name;
    Expect(Problems("wood2048 help offer", name));
    wood->isGameOver = true;
    wood->ShowGameTipsUI();
    RunFor(0.5);
    Expect(Problems("wood2048 continue offer", name));
    text("continueTimeCounterText", "10");
    text("unlockNumText", "4096");
    text("getMoneyCountText", "100");
    text("unlockNumTipsText", engine::Localization::Table("Localization").Get("Game.Beautiful"));
    for (const char* view : {"continueUI", "notContinueUI", "unlockNewNumUI"}) {
      engine::Node* end = w().FindPath("wood2048GameOverUI", false);
      end->SetActive(view != std::string("unlockNewNumUI"));
      w().FindPath("continueUI", false)->SetActive(view == std::string("continueUI"));
      w().FindPath("notContinueUI", false)->SetActive(view == std::string("notContinueUI"));
      w().FindPath("unlockNewNumUI", false)->SetActive(view == std::string("unlockNewNumUI"));
      RunFor(0.5);
      Expect(Problems(std::string("wood2048 ") + view, name));
    }
    w().FindPath("unlockNewNumUI", false)->SetActive(false);
    ASSERT_TRUE(BackHome("backHomeBtn"));
    // The block puzzle: mode panel, play, the end-of-game dialog and its button row.
    Tap("blockPuzleBtn");
    ASSERT_GT(FramesUntilScene("BlockPuzzle"), 0);
    RunFor(1);
    Expect(Problems("block puzzle modes", name));
    Tap("classicModeBtn");
    RunFor(1);
    Expect(Problems("block puzzle", name));
    ASSERT_NE(Game9_9::instance, nullptr);
    Game9_9::instance->GameOver();
    RunFor(1);
    Expect(Problems("block puzzle game over", name));
    Tap("claimMoneyBtn");
    RunFor(1);
    Expect(Problems("block puzzle game over buttons", name));
    ASSERT_TRUE(BackHome("menuBtn"));
  }
}

TEST_F(LabelFitTest, ShootMergeScreenAndDialogsFitInEveryLanguage) {
  ASSERT_TRUE(Engine().HasFonts());
  OpenStores();
  ShootMergeSave::SavedGame saved;
  saved.values[0] = 4096;
  saved.score = 123456;
  saved.step = 999;
  ShootMergeSave::Save(saved);
  ASSERT_TRUE(host->Launch());
  RunFor(3);
  for (auto language : TolvSDK::MyLanguage::AllLanguages()) {
    const std::string name = TolvSDK::MyLanguage::LanguageName(language);
    ChooseLanguage(name);
    Tap("shootMergeBtn");
    ASSERT_GT(FramesUntilScene("ShootMerge"), 0);
    RunFor(1);
    ASSERT_TRUE(Active("continueLastTimeUI")) << name;
    Expect(Problems("shoot merge continue offer", name));
    Tap("continueLastTimeBtn");
    RunFor(1);
    Expect(Problems("shoot merge", name));
    // The dialogs as the game opens them, without playing a whole game to each.
    auto* ui = Find("ShootMergeCanvas")->GetComponent<ShootMerge>();
    ui->ShowUnlockNumUI(1024);
    RunFor(1);
    Expect(Problems("shoot merge new number", name));
    Tap("claimMoneyBtn");
    RunFor(1);
    ui->GameOver();
    RunFor(1);
    Expect(Problems("shoot merge game over", name));
    ASSERT_TRUE(BackHome("menuBtn"));
    ShootMergeSave::Save(saved);
  }
}

// A balance of seven digits shows whole on every screen that shows one: inside its box and
// clear of the diamond before it and the "+" after it, tall and on a narrow phone.
TEST_F(LabelFitTest, ASevenDigitBalanceShowsInFullOnEveryScreen) {
  ASSERT_TRUE(Engine().HasFonts());
  struct Screen {
    const char* scene;
    std::vector<const char*> open;  // taps from the hub
    const char* text;
    const char* plus;
    const char* back;  // the way to the hub
  };
  const std::vector<Screen> screens = {
      {"Home", {}, "moneyCountText", "addMoneyBtn", nullptr},
      {"Home", {"numberRiddleBtn", "Easy33Btn"}, "levelHasMoneyCountText", "levelAddMoneyBtn", "numberRiddleBackHomeBtn"},
      {"BlockPuzzle", {"blockPuzleBtn"}, "moneyCountText", "addMoneyBtn", "backHomeBtn"},
      {"Wood2048", {"wood2048Btn"}, "moneyCountText", "addMoneyBtn", "backHomeBtn"},
      {"ShootMerge", {"shootMergeBtn"}, "moneyCountText", "addMoneyBtn", "backHomeBtn"}};
  OpenStores();
  engine::PlayerPrefs::SetInt(Keys::moneyCount, 9999999);
  ASSERT_TRUE(host->Launch());
  ASSERT_GT(FramesUntilScene("Home"), 0);
  const float pixelsPerUnit = w().WorldToScreen({1, 0}).x;
  // A node's drawn box, screen pixels: left and right edges.
  auto span = [&](const engine::Node* n) {
    const float l = w().WorldToScreen(n->LocalToWorldPoint(n->RectMin())).x;
    const float r = w().WorldToScreen(n->LocalToWorldPoint(n->RectMax())).x;
    return std::pair{std::min(l, r), std::max(l, r)};
  };
  for (const engine::Vec2 size : {engine::Vec2{1080, 1920}, engine::Vec2{720, 1280}}) {
    w().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    RunFor(1);
    for (const Screen& screen : screens) {
      const std::string where = std::string(screen.text) + " on " + screen.scene + " at " + std::to_string(static_cast<int>(size.x));
      SCOPED_TRACE(where);
      for (const char* button : screen.open) {
        Tap(button);
        ASSERT_GT(FramesUntilScene(screen.scene), 0);
        RunFor(1);
      }
      if (Active("continueLastTimeUI")) Tap("newGameBtn");  // a game kept from the visit before
      RunFor(1);
      engine::Node* textNode = Find(screen.text);
      ASSERT_NE(textNode, nullptr);
      const engine::Label& label = *textNode->GetComponent<engine::Label>();
      ASSERT_EQ(label.text, "9999999");
      const auto [boxL, boxR] = span(textNode);
      const float k = textNode->LocalToWorld().d * pixelsPerUnit;  // pixels per label unit
      sdl::TextRequest rq;
      rq.text = label.text;
      rq.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * k)));
      rq.bold = label.bold;
      rq.shrink = label.shrinkToFit;
      rq.boxWidth = boxR - boxL;
      rq.boxHeight = (textNode->RectMax().y - textNode->RectMin().y) * k;
      rq.minPixelSize = std::max(1, static_cast<int>(std::lround(label.minFontSize * k)));
      const float width = Engine().Layout(rq).width;
      const float centre = (boxL + boxR) / 2;
      const float textL = label.align == engine::TextAlign::Left ? boxL : label.align == engine::TextAlign::Right ? boxR - width : centre - width / 2;
      const float textR = textL + width;
      EXPECT_LE(width, boxR - boxL + 0.5f) << "the digits overflow their box";
      // The "+" shows its face; its touch area may reach wider.
      engine::Node* plus = textNode->parent()->Find(screen.plus);
      ASSERT_NE(plus, nullptr);
      if (engine::Node* face = plus->Find("Face")) plus = face;
      EXPECT_LE(textR, span(plus).first + 0.5f) << "the last digits run under the +";
      for (const auto& sibling : textNode->parent()->children()) {
        engine::Node* icon = sibling.get();
        if (icon == textNode || icon->name == screen.plus || !icon->GetComponent<engine::Image>()) continue;
        EXPECT_GE(textL, span(icon).second - 0.5f) << "the first digits run under " << icon->name;
      }
      if (screen.back) {
        Tap(screen.back);
        RunFor(1);
      }
    }
  }
}

TEST_F(LabelFitTest, ConsentDialogFitsInEveryDeviceLanguage) {
  ASSERT_TRUE(Engine().HasFonts());
  for (auto language : TolvSDK::MyLanguage::AllLanguages()) {
    TearDown();
    SetUp();
    const std::string name = TolvSDK::MyLanguage::LanguageName(language);
    device->language = KV_Utility::KitLanguageName(name);
    OpenStores(false);
    ASSERT_TRUE(host->Launch());
    RunFor(1);
    ASSERT_TRUE(Active("acceptBtn")) << name;
    // Persian and Uzbek devices start in English: the game's texts follow the table's language.
    Expect(Check("consent", name));
    Expect(Leaks("consent", engine::Localization::Table("Localization").currentLanguage()));
  }
}

TEST_F(LabelFitTest, OfflineNoticeFitsAndSpeaksTheChosenLanguage) {
  ASSERT_TRUE(Engine().HasFonts());
  LaunchToHub();
  device->reachability = engine::Reachability::NotReachable;
  for (auto language : TolvSDK::MyLanguage::AllLanguages()) {
    const std::string name = TolvSDK::MyLanguage::LanguageName(language);
    ChooseLanguage(name);
    // The notice comes from the second offline start on.
    for (int i = 0; i < 2 && !Active("OfflineUi/panel"); ++i) {
      Tap("minesweeperBtn");
      RunFor(0.5);
      Tap("easyBtn");
      RunFor(1);
      if (Active("OfflineUi/panel")) break;
      ASSERT_TRUE(BackHome("backBtn"));
    }
    ASSERT_TRUE(Active("OfflineUi/panel")) << name;
    Expect(Problems("offline notice", name));
    // The kit's title follows the player's choice, not the English device.
    EXPECT_EQ(KV_Utility::KitText("OfflineTitle"),
              engine::Localization::Table(KV_Utility::kKitLocalizationTable).Get("OfflineTitle", KV_Utility::KitLanguageName(name)))
        << name;
    device->reachability = engine::Reachability::ViaLocalAreaNetwork;
    TapIfActive("checkBtn");
    RunFor(4);
    ASSERT_FALSE(Active("OfflineUi/panel")) << name;
    device->reachability = engine::Reachability::NotReachable;
    ASSERT_TRUE(BackHome("backBtn"));
  }
}

// The Number Riddle's chooser, board screen (hard countdown included) and result panel.
TEST_F(LabelFitTest, NumberRiddleScreensFitInEveryLanguage) {
  ASSERT_TRUE(Engine().HasFonts());
  OpenStores();
  engine::PlayerPrefs::SetInt(Keys::NumberRiddleUnlock(8, false), 1);
  ASSERT_TRUE(host->Launch());
  ASSERT_GT(FramesUntilScene("Home"), 0);
  Frames(1);
  for (auto language : TolvSDK::MyLanguage::AllLanguages()) {
    const std::string name = TolvSDK::MyLanguage::LanguageName(language);
    ChooseLanguage(name);
    Tap("numberRiddleBtn");
    RunFor(0.5);
    Expect(Problems("riddle chooser", name));
    Tap("Hard33Btn");
    RunFor(0.5);
    Expect(Problems("riddle hard countdown", name));
    Tap("numberRiddleBackHomeBtn");
    Tap("numberRiddleBtn");
    Tap("Easy33Btn");
    ButtonsMother* board = riddle::OpenBoard();
    ASSERT_NE(board, nullptr);
    RunFor(riddle::ScrambleSeconds(board->randomMoveStepNum) + 0.1);
    riddle_test::Dumped d{3, {}, 0};
    for (int p = 0; p < 9; ++p) d.cells.push_back(board->board().tiles[static_cast<size_t>(p)]);
    auto presses = riddle_test::Solve(d);
    ASSERT_TRUE(presses);
    Tap("3_3/" + std::to_string(presses->front()));
    RunFor(0.2);
    Expect(Problems("riddle board", name));
    for (size_t i = 1; i < presses->size(); ++i) {
      Tap("3_3/" + std::to_string((*presses)[i]));
      RunFor(0.15);
    }
    RunFor(1.2);
    ASSERT_TRUE(Active("numberRiddlePassLevelUI")) << name;
    Expect(Problems("riddle result", name));
    Tap("numberRiddleMenuBtn");
    RunFor(0.5);
  }
}

}  // namespace

namespace {

TEST_F(LabelFitTest, UpdateDialogFitsInEveryLanguage) {
  ASSERT_TRUE(Engine().HasFonts());
  LaunchToHub();
  ASSERT_NE(KV_UpdateServices::instance, nullptr);
  for (auto language : TolvSDK::MyLanguage::AllLanguages()) {
    const std::string name = TolvSDK::MyLanguage::LanguageName(language);
    Tap("settingBtn");
    RunFor(1);
    Tap(ButtonOf(name));
    Frames(2);
    Tap("closeSettingBtn");
    RunFor(1);
    for (bool forced : {false, true}) {
      GameConfig::ForceUpdate = forced;
      KV_UpdateServices::instance->ShowUpdateUi();
      RunFor(1);
      ASSERT_TRUE(Active("UpdateUi/panel")) << name;
      // Without an announcement's own words the prompt has the table's.
      EXPECT_EQ(TextOf("UpdateUi/panel/updateTitle"), L("Update.Title")) << name;
      Expect(Problems(forced ? "forced update dialog" : "update dialog", name));
      KV_UpdateServices::instance->dialog()->Destroy();
      Frames(2);
    }
    // An announcement's text is one for every player: it only has to fit.
    GameConfig::UpdateTitle = "A new version";
    GameConfig::UpdateTips = "Faster boards and new levels";
    KV_UpdateServices::instance->ShowUpdateUi();
    RunFor(1);
    EXPECT_EQ(TextOf("UpdateUi/panel/updateTitle"), "A new version") << name;
    Expect(Check("announced update dialog", name));
    KV_UpdateServices::instance->dialog()->Destroy();
    Frames(2);
    GameConfig::UpdateTitle.clear();
    GameConfig::UpdateTips.clear();
  }
  GameConfig::ResetToDefaults();
}

}  // namespace

namespace {

// The review prompt, the rating sheet and the Minesweeper dialogs (saved game, win, loss, the
// hint offer), opened as their screens open them.
TEST_F(LabelFitTest, ReviewAndMinesweeperDialogsFitAndSpeakEveryLanguage) {
  ASSERT_TRUE(Engine().HasFonts());
  LaunchToHub();
  ASSERT_NE(KV_SocialServices::instance, nullptr);
  for (auto language : TolvSDK::MyLanguage::AllLanguages()) {
    const std::string name = TolvSDK::MyLanguage::LanguageName(language);
    ChooseLanguage(name);
    auto* social = KV_SocialServices::instance;
    engine::Node* prompt = w().Instantiate(social->reviewUi, social->node());
    RunFor(1);
    ASSERT_TRUE(prompt->activeInHierarchy()) << name;
    Expect(Problems("review prompt", name));
    prompt->Destroy();
    Frames(2);
    engine::PlayerPrefs::DeleteKey(KV_SocialServices::ReviewShow);  // the sheet comes on the first rating only
    Tap("rateBtn");
    RunFor(1);
    EXPECT_TRUE(Active("RatingSheet")) << name;
    Expect(Problems("rating sheet", name));
    if (engine::Node* sheet = w().FindPath("RatingSheet", false)) sheet->Destroy();
    Frames(2);

    Tap("minesweeperBtn");
    RunFor(1);
    Tap("easyBtn");
    ASSERT_GT(FramesUntilScene("MinesLevel"), 0);
    RunFor(1);
    auto* ui = Find("MinesCanvas")->GetComponent<UIcontrol>();
    ASSERT_NE(ui, nullptr);
    for (bool won : {true, false}) {
      ui->GameOver(won);
      RunFor(1);
      ASSERT_TRUE(Active("gameOverUI")) << name;
      Expect(Problems(won ? "minesweeper won" : "minesweeper lost", name));
      if (engine::Node* p = w().FindPath("ReviewUi", false)) p->Destroy();
      ui->gameOverUI->SetActive(false);
    }
    for (engine::Node* dialog : {ui->ContinueUI, ui->videoAddTipsUI}) {
      dialog->SetActive(true);
      KV_Utility::MyAniUtility::ShowObj(dialog->Find("Panel"));
      RunFor(1);
      Expect(Problems("minesweeper " + dialog->name, name));
      dialog->SetActive(false);
    }
    GameData::isGameOver = false;
    ASSERT_TRUE(BackHome("backBtn"));
  }
}

}  // namespace
