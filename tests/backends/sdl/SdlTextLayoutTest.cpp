// Text layout decisions, checked without pixels.
#include <gtest/gtest.h>

#include "backends/sdl/TextLayout.h"

namespace text = backends::sdl::text;
using text::Face;

namespace {

// Checks text layout on decoded code points with made-up widths: where lines may break, which
// level and face each character gets, and how runs and lines form from those. Break positions,
// runs and lines index code points, not bytes, so results are sliced from the decoded string and
// encoded again to compare. Pieces cuts at each break position and adds the tail after the last,
// so a break reported at 0 or at the end would show up as an empty piece.
std::vector<std::string> Pieces(const std::string& s) {
  auto u = text::DecodeUtf8(s);
  std::vector<std::string> out;
  int prev = 0;
  for (int p : text::BreakPositions(u)) {
    out.push_back(text::EncodeUtf8(u.substr(prev, p - prev)));
    prev = p;
  }
  out.push_back(text::EncodeUtf8(u.substr(prev)));
  return out;
}

}  // namespace

TEST(TextLayout, ThaiBreaksBetweenWordsOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"สวัสดีครับ", {"สวัสดี", "ครับ"}},
      {"การตั้งค่า", {"การ", "ตั้ง", "ค่า"}},
      {"เล่นเกมปริศนาทุกวัน", {"เล่น", "เกม", "ปริศนา", "ทุก", "วัน"}},
      {"ด่าน 12", {"ด่าน ", "12"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Pieces(c.text), c.words) << c.text;
}

TEST(TextLayout, LatinAndCjkBreakPositions) {
  // The space stays with the word before it, so the breaks fall at 5 and 9.
  EXPECT_EQ(Pieces("Play the game"), (std::vector<std::string>{"Play ", "the ", "game"}));
  // Ideographs break anywhere, but never before closing punctuation.
  EXPECT_EQ(Pieces("设置。好"), (std::vector<std::string>{"设", "置。", "好"}));
}

TEST(TextLayout, ArabicLevelPutsDigitsOnTheLeft) {
  auto u = text::DecodeUtf8("المستوى 12");
  // Starts as the opposite of the expected answer, so the check passes only if BidiLevels writes
  // it.
  bool rtl = false;
  auto levels = text::BidiLevels(u, &rtl);
  auto faces = text::AssignFaces(u, "Arabic");
  EXPECT_TRUE(rtl);
  auto runs = text::VisualRuns(faces, levels, 0, static_cast<int>(u.size()));
  // Runs come in screen order, left to right, so the digits that end the text are run 0. RunText
  // keeps reading order, which leaves the space after the Arabic word.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(text::EncodeUtf8(text::RunText(u, runs[0])), "12");
  EXPECT_EQ(runs[0].face, Face::Latin);
  EXPECT_EQ(runs[0].level % 2, 0);
  EXPECT_EQ(text::EncodeUtf8(text::RunText(u, runs[1])), "المستوى ");
  EXPECT_EQ(runs[1].face, Face::Arabic);
  EXPECT_EQ(runs[1].level % 2, 1);
}

TEST(TextLayout, LeftToRightTextWithArabicWordKeepsOrder) {
  auto u = text::DecodeUtf8("Level مرحبا end");
  bool rtl = true;
  auto levels = text::BidiLevels(u, &rtl);
  EXPECT_FALSE(rtl);
  auto runs = text::VisualRuns(text::AssignFaces(u, "English"), levels, 0, static_cast<int>(u.size()));
  // The space after the Arabic word takes the paragraph's level 0, so it cannot join the word's
  // level 1 run; it stays apart from "end" too, which makes four runs.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(text::EncodeUtf8(text::RunText(u, runs.front())), "Level ");
  EXPECT_EQ(runs[1].face, Face::Arabic);
  EXPECT_EQ(runs[1].level, 1);
  EXPECT_EQ(text::EncodeUtf8(text::RunText(u, runs.back())), "end");
}

TEST(TextLayout, FacePerScript) {
  struct Case {
    const char* text;
    const char* language;
    Face face;
  } cases[] = {
      {"A", "English", Face::Latin},        {"Ж", "Russian", Face::Latin},      {"ế", "Vietnamese", Face::Latin},
      {"ب", "Arabic", Face::Arabic},        {"۱", "Persian", Face::Arabic},     {"ก", "Thai", Face::Thai},
      {"한", "English", Face::CjkKR},       {"か", "English", Face::CjkJP},     {"中", "ChineseTraditional", Face::CjkTC},
      {"中", "ChineseSimplified", Face::CjkSC}, {"中", "Japanese", Face::CjkJP}, {"中", "English", Face::CjkSC},
      {"7", "Arabic", Face::Latin},
  };
  for (const auto& c : cases) {
    auto faces = text::AssignFaces(text::DecodeUtf8(c.text), c.language);
    ASSERT_EQ(faces.size(), 1u) << c.text;
    EXPECT_EQ(faces[0], c.face) << c.text << " in " << c.language;
  }
  // Kana makes the Han of the same text Japanese whatever the language.
  auto jp = text::AssignFaces(text::DecodeUtf8("設定します"), "ChineseSimplified");
  // The Han at index 0 comes before the first kana at index 2, so its face depends on text further
  // on.
  EXPECT_EQ(jp[0], Face::CjkJP);
}

TEST(TextLayout, WrapKeepsWordsWholeAndCutsOnlyOverlongOnesWhenAsked) {
  // Each code point is 10 wide.
  auto measure = [](int b, int e) { return 10.f * (e - b); };
  auto u = text::DecodeUtf8("aaa bbb cccccccc");
  auto lines = text::WrapLines(u, text::BreakPositions(u), 75, measure, true);
  // "aaa bbb" is 70 wide and fits in 75 because the space at the break is not counted; eight c's
  // are 80, so they are cut after seven.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(text::EncodeUtf8(u.substr(lines[0].begin, lines[0].end - lines[0].begin)), "aaa bbb");
  EXPECT_EQ(text::EncodeUtf8(u.substr(lines[1].begin, lines[1].end - lines[1].begin)), "ccccccc");
  EXPECT_EQ(text::EncodeUtf8(u.substr(lines[2].begin, lines[2].end - lines[2].begin)), "c");
  EXPECT_EQ(text::WrapLines(u, {}, 0, measure).size(), 1u);
}

TEST(TextLayout, Utf8RoundTrip) {
  const std::string s = "Aé中😀ก";
  auto u = text::DecodeUtf8(s);
  // Thirteen bytes (1 + 2 + 3 + 4 + 3) make five code points.
  EXPECT_EQ(u.size(), 5u);
  EXPECT_EQ(text::EncodeUtf8(u), s);
  // The byte 0xFF never occurs in UTF-8; it becomes the replacement character instead of
  // vanishing.
  EXPECT_EQ(text::DecodeUtf8("\xff")[0], U'\uFFFD');
}

TEST(TextLayout, AWordWiderThanTheLineStaysWholeUnlessCuttingIsAsked) {
  // Every character 10 px wide.
  auto measure = [](int b, int e) { return 10.f * static_cast<float>(e - b); };
  struct Case {
    const char* text;
    float width;
    bool cut;
    std::vector<std::string> lines;
  } cases[] = {
      {"Конфиденциальность", 100, false, {"Конфиденциальность"}},
      {"Бесплатно x", 50, false, {"Бесплатно", "x"}},
      {"ab Бесплатно", 50, false, {"ab", "Бесплатно"}},
      {"abcdef", 30, true, {"abc", "def"}},
  };
  for (const auto& c : cases) {
    auto u = text::DecodeUtf8(c.text);
    // A line may fill the width exactly: "abc" is 30 wide in 30.
    auto lines = text::WrapLines(u, text::BreakPositions(u), c.width, measure, c.cut);
    std::vector<std::string> got;
    for (const auto& l : lines) got.push_back(text::EncodeUtf8(u.substr(l.begin, l.end - l.begin)));
    EXPECT_EQ(got, c.lines) << c.text;
  }
}
