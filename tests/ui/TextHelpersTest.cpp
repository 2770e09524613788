// Labels that keep words together, turn bold by language, fit by stepping their size down and
// open the links they show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backends/headless/Doubles.h"
#include "backends/sdl/TextMeasure.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "ui/KitLocalization.h"
#include "ui/MyText.h"
#include "ui/TextHyperlink.h"
#include "ui/TextSet.h"

namespace {

constexpr float kDt = 1 / 60.f;

// Every character is half the size wide; lines wrap at the wrap width.
struct GridMeasure : engine::ITextMeasure {
  // Gives predictable layouts without fonts: 40 characters at size 40 are 800 wide, which at a
  // wrap width of 300 makes 3 lines, 144 high. A wrap width of 0 means one unwrapped line. Length
  // is counted in bytes and line breaks are not treated specially, so it suits plain single-byte
  // text.
  engine::TextMetrics Measure(const engine::TextMeasureRequest& r) override {
    const float total = static_cast<float>(r.text.size()) * r.size * 0.5f;
    const int lines = r.wrapWidth > 0 ? static_cast<int>(std::ceil(total / r.wrapWidth)) : 1;
    return {lines, r.wrapWidth > 0 ? std::min(total, r.wrapWidth) : total, static_cast<float>(lines) * r.size * 1.2f};
  }
  std::vector<engine::CharBox> CharBoxes(const engine::TextMeasureRequest&) override { return {}; }
};

// The world owns the node, so the returned label is valid only as long as its world and node are.
engine::Label* AddLabel(engine::World& w, std::string text, engine::Vec2 size, float fontSize = 40) {
  engine::Node* n = w.CreateNode("label");
  n->size = size;
  return n->AddComponent<engine::Label>(std::move(text), fontSize);
}

TEST(TextHelpers, TwoWordsJoinedByANoBreakSpaceStayOnOneLine) {
  backends::sdl::TextMeasure measure;
  if (!measure.HasFonts()) GTEST_SKIP() << "no fonts on this machine";
  engine::World w;
  engine::Label* label = AddLabel(w, "Hello world", {10, 10});
  auto* set = label->node()->AddComponent<TextSet>();
  const float oneWord = measure.Measure({"Hello", 40, false, 0}).width;
  // Wide enough for one word but not for both, so the ordinary space has to break. Once it is
  // replaced there is no break point left, and the text stays on one line even though it is wider
  // than the wrap width.
  const float wrap = oneWord + 10;
  EXPECT_EQ(measure.Measure({label->text, 40, false, wrap}).lines, 2);
  set->ReplaceSpace();
  EXPECT_EQ(label->text, "Hello\u00A0world");
  EXPECT_EQ(measure.Measure({label->text, 40, false, wrap}).lines, 1);
}

TEST(TextHelpers, BoldFollowsTheKitLanguageEachTimeTheLabelIsShown) {
  // The chosen language is shared state outside the world, so it is cleared first; otherwise a
  // choice left by another test would override the fake device's language.
  KV_Utility::FollowChosenLanguage("");  // follow the device
  engine::Localization::Table(KV_Utility::kKitLocalizationTable).LoadCsv("Key,English,Japanese,Russian\nk,a,b,c\n");
  engine::World w;
  backends::headless::FakeDevice device;
  w.platform.device = &device;
  device.language = "Japanese";
  engine::Label* label = AddLabel(w, "text", {200, 60});
  label->node()->AddComponent<MyBoldStyleText>();
  w.Step(kDt);
  EXPECT_TRUE(label->bold);
  device.language = "English";
  EXPECT_TRUE(label->bold);  // decided when shown, not while shown
  // Hiding and showing the label makes the component decide again, and only then does the change
  // to English take effect.
  label->node()->SetActive(false);
  label->node()->SetActive(true);
  EXPECT_FALSE(label->bold);
}

TEST(TextHelpers, BestFitStepsDownOneSizeAtATimeToTheFirstThatShowsEverything) {
  // 40 characters in a 300-wide box: 3 lines at any size from 40 to 23; the box height decides.
  struct Case {
    float boxHeight;
    float size;
    int lines;
  } cases[] = {{120, 33, 3}, {200, 40, 3}, {10, 20, 2}};
  for (auto c : cases) {
    engine::World w;
    GridMeasure grid;
    w.platform.text = &grid;
    engine::Label* label = AddLabel(w, std::string(40, 'x'), {300, c.boxHeight});
    auto* fit = label->node()->AddComponent<MyText>();
    fit->fontSizeMax = 40, fit->fontSizeMin = 20;
    w.Step(kDt);
    EXPECT_EQ(label->fontSize, c.size) << c.boxHeight;
    EXPECT_EQ(fit->VisibleLines, c.lines) << c.boxHeight;
    ASSERT_FALSE(fit->triedSizes().empty());
    EXPECT_EQ(fit->triedSizes().front(), 40);
    EXPECT_EQ(fit->triedSizes().back(), c.size);
    // The sizes tried run from 40 down to the chosen one, both included: 8 tries for 33, 1 for 40
    // and 21 for 20. A search that skipped sizes would give a smaller count.
    EXPECT_EQ(fit->triedSizes().size(), static_cast<size_t>(41 - c.size));
  }
}

TEST(TextHelpers, BestFitRedoesTheLayoutWhenTheTextChangesAndLaysOutOnceWithoutAMeasure) {
  engine::World w;
  GridMeasure grid;
  w.platform.text = &grid;
  engine::Label* label = AddLabel(w, "short", {300, 120});
  auto* fit = label->node()->AddComponent<MyText>();
  fit->fontSizeMax = 40, fit->fontSizeMin = 20;
  w.Step(kDt);
  // "short" is 100 wide and 48 high at size 40, so the largest size fits on the first try.
  EXPECT_EQ(label->fontSize, 40);
  // Only the label is changed; the fitting component has to notice the new text by itself on the
  // next step.
  label->text = std::string(40, 'x');
  w.Step(kDt);
  EXPECT_EQ(label->fontSize, 33);

  // With nothing to measure by, sizes can't be compared, so there is a single try and the visible
  // lines come from the line breaks in the text.
  w.platform.text = nullptr;
  label->text = "one\ntwo";
  w.Step(kDt);
  EXPECT_EQ(fit->triedSizes().size(), 1u);
  EXPECT_EQ(fit->VisibleLines, 2);
}

TEST(TextHelpers, LinkTagsParseIntoPlainTextAndCharacterRuns) {
  struct Case {
    const char* text;
    const char* shown;
    // Positions count characters of the shown text, with the end exclusive. "abcd " takes 0 to 4,
    // so "terms" runs from 5 to 10 and its colour tags count for nothing. In the last row the
    // no-break space is dropped from the output, so the link starts at 3, after a, b and the plain
    // space.
    int start, end;
    const char* name;
  } cases[] = {
      {"abcd <href=https://a.org/p><color=#3366ff>terms</color></href> and more", "abcd terms and more", 5, 10, "https://a.org/p"},
      {"<href=https://b.org>two\nlines</href>!", "two\nlines!", 0, 9, "https://b.org"},  // a link across a line end
      {"ab\n<href=https://b.org>x</href>", "abx", 2, 3, "https://b.org"},  // line ends before a link do not count
      {"a\u00A0b <href=http://c.org>x</href>", "ab x", 3, 4, "http://c.org"},
  };
  engine::World w;
  auto* link = AddLabel(w, "", {400, 100})->node()->AddComponent<TolvSDK::TextHyperlink>();
  for (auto c : cases) {
    EXPECT_EQ(link->GetOutputText(c.text), c.shown);
    // The same component parses every row, so a count of 1 also shows that each call replaces the
    // earlier links instead of adding to them.
    ASSERT_EQ(link->_hyperlinkInfoList.size(), 1u) << c.text;
    EXPECT_EQ(link->_hyperlinkInfoList[0].StartIndex, c.start) << c.text;
    EXPECT_EQ(link->_hyperlinkInfoList[0].EndIndex, c.end) << c.text;
    EXPECT_EQ(link->_hyperlinkInfoList[0].Name, c.name);
  }
  // A tag that is never completed stays in the text as it stands, and the call still empties the
  // list of links from the last row.
  EXPECT_EQ(link->GetOutputText("no links <href=bad"), "no links <href=bad");
  EXPECT_TRUE(link->_hyperlinkInfoList.empty());
}

TEST(TextHelpers, ATapOnALinksCharactersOpensOnlyWebAddresses) {
  engine::World w;
  backends::sdl::TextMeasure measure;
  if (!measure.HasFonts()) GTEST_SKIP() << "no fonts on this machine";
  backends::headless::FakeDevice device;
  w.platform.device = &device;
  w.platform.text = &measure;
  engine::Label* label = AddLabel(w, "", {600, 200});
  auto* link = label->node()->AddComponent<TolvSDK::TextHyperlink>();
  link->SetText("Read <href=https://a.org/p>the policy</href> or <href=javascript:x>this</href>");
  // The label gets no-break spaces in place of ordinary ones, so words aren't used as wrapping
  // points.
  EXPECT_EQ(label->text, "Read\u00A0the\u00A0policy\u00A0or\u00A0this");
  ASSERT_EQ(link->_hyperlinkInfoList.size(), 2u);
  ASSERT_EQ(link->_hyperlinkInfoList[0].BoxList.size(), 1u);
  const auto b = link->_hyperlinkInfoList[0].BoxList[0];
  EXPECT_GT(b.right - b.left, 50);
  // Boxes are in the label's local space. A point 5 units left of the first link's box lies
  // outside it, and the lookup answers with an empty string.
  EXPECT_EQ(link->LinkAt({b.left - 5, (b.top + b.bottom) / 2}), "");  // "Read" is not a link

  auto tap = [&](const TolvSDK::HyperlinkInfo::Box& box) {
    engine::PointerEventData e;
    // A click carries a world position, so the centre of the local box is converted before it is
    // sent.
    e.worldPosition = label->node()->LocalToWorldPoint({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    link->OnPointerClick(e);
  };
  tap(b);
  // This tap hits the link whose target is a script address. The list of opened addresses must
  // still hold just the first link, so such a target is found but not opened.
  tap(link->_hyperlinkInfoList[1].BoxList.at(0));
  EXPECT_EQ(device.openedUrls, std::vector<std::string>{"https://a.org/p"});
}

}  // namespace
