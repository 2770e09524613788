#pragma once
// Text layout decisions that need no pixels: which font face draws each character, bidi
// levels and visual run order, where lines may break (Thai by dictionary words), and greedy
// wrapping against a measuring callback.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace backends::sdl::text {

enum class Script { Common, Space, Latin, Arabic, Thai, Han, Kana, Hangul };
Script ScriptOf(char32_t c);

// Font faces: one Latin face (Latin, Cyrillic, Greek, Vietnamese), Arabic, Thai, and the four
// regional faces of the CJK collection.
enum class Face : uint8_t { Latin, Arabic, Thai, CjkJP, CjkKR, CjkSC, CjkTC };
inline constexpr int kFaceCount = 7;
const char* FaceName(Face f);

// The CJK face for a language name ("Japanese", "Korean", "ChineseTraditional", ...);
// Simplified Chinese for any other.
Face CjkFaceFor(std::string_view language);

std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

// The face of each code point. Han follows the language, kana forces Japanese, Hangul
// Korean; spaces join the face of the letters before them; digits and ASCII marks use Latin.
std::vector<Face> AssignFaces(std::u32string_view text, std::string_view language);

// Unicode bidi embedding levels, paragraph direction from the first strong letter.
std::vector<uint8_t> BidiLevels(std::u32string_view text, bool* rtlParagraph = nullptr);

// Positions (1..n-1) where a new line may start: after spaces, around CJK ideographs and
// kana, and between Thai words.
std::vector<int> BreakPositions(std::u32string_view text);

struct Run {
  int begin = 0, end = 0;  // logical code point range
  Face face = Face::Latin;
  uint8_t level = 0;       // odd: right to left
  bool operator==(const Run&) const = default;
};
// The runs of the line [begin, end) in visual order, left to right.
std::vector<Run> VisualRuns(const std::vector<Face>& faces, const std::vector<uint8_t>& levels, int begin, int end);
// The code points of a run as they are handed to the shaper: Arabic-face runs stay logical
// (the shaper lays them right to left); other right-to-left runs are reversed and mirrored.
std::u32string RunText(std::u32string_view text, const Run& run);

struct Line {
  int begin = 0, end = 0;  // end excludes the spaces where the line broke
};
// Greedy wrap; `measure(b, e)` gives the width of the logical range. A word wider than the
// line stays whole on a line of its own (the caller shrinks the text until it fits), unless
// `cutWords`, the last resort, cuts it between characters. maxWidth <= 0: no wrapping.
std::vector<Line> WrapLines(std::u32string_view text, const std::vector<int>& breaks, float maxWidth,
                            const std::function<float(int, int)>& measure, bool cutWords = false);

}  // namespace backends::sdl::text
