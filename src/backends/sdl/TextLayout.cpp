#include "backends/sdl/TextLayout.h"

#include <fribidi.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <memory>

namespace backends::sdl::text {

// The order of the tests matters: spaces go first, so U+3000 is Space although it also lies in a
// Han range below. Setting bit 0x20 folds ASCII capitals, as 'A' 0x41 becomes 0x61. Whatever no
// range claims ends as Latin.
Script ScriptOf(char32_t c) {
  if (c == ' ' || c == '\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B)) return Script::Space;
  if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::Latin : Script::Common;
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return Script::Arabic;
  if (c >= 0x0E00 && c <= 0x0E7F) return Script::Thai;
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
      (c >= 0xAC00 && c <= 0xD7FF))
    return Script::Hangul;
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) return Script::Kana;
  if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3190 && c <= 0x319F) ||
      (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0xFF00 && c <= 0xFF65) || (c >= 0xFFE0 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF))
    return Script::Han;
  if ((c >= 0x2010 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20CF) || (c >= 0x00A1 && c <= 0x00BF && c != 0xAA && c != 0xBA) ||
      c == 0xD7 || c == 0xF7)
    return Script::Common;
  return Script::Latin;
}

// Indexed by the enum value, so the names must keep the order of Face.
const char* FaceName(Face f) {
  static constexpr const char* kNames[] = {"Latin", "Arabic", "Thai", "CjkJP", "CjkKR", "CjkSC", "CjkTC"};
  return kNames[static_cast<int>(f)];
}

Face CjkFaceFor(std::string_view language) {
  if (language == "Japanese") return Face::CjkJP;
  if (language == "Korean") return Face::CjkKR;
  if (language == "ChineseTraditional" || language == "Chinese (Traditional)") return Face::CjkTC;
  return Face::CjkSC;
}

// Bad input never stops the decoding: it yields U+FFFD and moves on one byte, so the next valid
// character survives. C3 41 gives U+FFFD and then 'A'.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: E2 >> 4 is 14, so three bytes. A stray
    // continuation byte matches nothing and gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

// Example: U+20AC takes the three-byte branch and becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<Face> AssignFaces(std::u32string_view text, std::string_view language) {
  Face han = CjkFaceFor(language);
  // Kana anywhere makes the Han of the text Japanese; Hangul with Han makes it Korean.
  for (char32_t c : text) {
    // Kana wins wherever it stands: it overrides an earlier Hangul, and a later Hangul cannot undo
    // it. This needs a full pass before any face is assigned.
    Script s = ScriptOf(c);
    if (s == Script::Kana) han = Face::CjkJP;
    else if (s == Script::Hangul && han != Face::CjkJP) han = Face::CjkKR;
  }
  std::vector<Face> faces(text.size(), Face::Latin);
  std::vector<bool> space(text.size(), false);
  for (size_t i = 0; i < text.size(); ++i) {
    switch (ScriptOf(text[i])) {
      case Script::Arabic: faces[i] = Face::Arabic; break;
      case Script::Thai: faces[i] = Face::Thai; break;
      case Script::Han:
      case Script::Kana: faces[i] = han; break;
      // With kana in the text, Hangul moves to the Japanese face too, so all its CJK letters share
      // one face.
      case Script::Hangul: faces[i] = han == Face::CjkJP ? Face::CjkJP : Face::CjkKR; break;
      case Script::Space: space[i] = true; break;
      default: break;
    }
  }
  // Spaces take the face before them (or after, at the start) so runs stay whole.
  int firstLetter = -1;
  // Any non-space counts here, digits and marks included. The index stays -1 when the text is all
  // spaces, which then keep Latin.
  for (size_t i = 0; i < text.size(); ++i)
    if (!space[i]) {
      firstLetter = static_cast<int>(i);
      break;
    }
  // Going left to right means faces[i - 1] is already settled, so a row of spaces passes the same
  // face along.
  for (size_t i = 0; i < text.size(); ++i)
    if (space[i]) faces[i] = i == 0 || static_cast<int>(i) < firstLetter ? (firstLetter >= 0 ? faces[firstLetter] : Face::Latin)
                                                                           : faces[i - 1];
  return faces;
}

// Returns one level per code point. If FriBidi fails, the levels are all 0 and rtlParagraph is not
// written.
std::vector<uint8_t> BidiLevels(std::u32string_view text, bool* rtlParagraph) {
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  std::vector<uint8_t> out(text.size(), 0);
  if (n == 0) {
    if (rtlParagraph) *rtlParagraph = false;
    return out;
  }
  std::vector<FriBidiChar> str(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(str.data(), n, types.data());
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  // Both input and output: it asks for detection, and the call replaces it with the direction
  // found.
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data())) return out;
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<uint8_t>(levels[i]);
  if (rtlParagraph) *rtlParagraph = FRIBIDI_IS_RTL(base);
  return out;
}

namespace {

// Marks and small kana that must not start a line. BreakPositions asks this only where a Han or
// kana character is on one side.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosing = U"、。，．！？）」』〉》】〕ーぁぃぅぇぉっゃゅょァィゥェォッャュョ…・：；,.!?)]}";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『〈《【〔([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// Owns the libthai breaker with its default dictionary; brk is null when that cannot be loaded.
struct ThaiBreaker {
  ThBrk* brk = th_brk_new(nullptr);
  ~ThaiBreaker() {
    if (brk) th_brk_delete(brk);
  }
};

// Appends the word breaks inside one Thai run. The breaker is created on the first call and shared
// by later ones; without it the run gets no breaks and stays whole.
void ThaiBreaks(std::u32string_view text, size_t begin, size_t end, std::vector<int>& out) {
  static ThaiBreaker breaker;
  if (!breaker.brk) return;
  std::wstring run(text.begin() + begin, text.begin() + end);
  std::vector<int> pos(run.size() + 1);
  int k = th_brk_wc_find_breaks(breaker.brk, run.c_str(), pos.data(), pos.size());
  // Positions count from the start of the run, so begin is added: 3 in a run starting at 5 becomes
  // 8. The run's own edges are left out.
  for (int i = 0; i < k; ++i)
    if (pos[i] > 0 && pos[i] < static_cast<int>(run.size())) out.push_back(static_cast<int>(begin) + pos[i]);
}

}  // namespace

// A position i means a line may start at text[i]; "ab cd" gives 3.
std::vector<int> BreakPositions(std::u32string_view text) {
  std::vector<int> out;
  const size_t n = text.size();
  for (size_t i = 1; i < n; ++i) {
    Script prev = ScriptOf(text[i - 1]), cur = ScriptOf(text[i]);
    if (prev == Script::Space && cur != Script::Space) {
      // A no-break space joins the words on either side.
      const char32_t sp = text[i - 1];
      if (sp != 0x00A0 && sp != 0x2007 && sp != 0x202F) out.push_back(static_cast<int>(i));
      continue;
    }
    // Hangul is not counted, so Korean words break at spaces and not between syllables.
    bool cjkPrev = prev == Script::Han || prev == Script::Kana, cjkCur = cur == Script::Han || cur == Script::Kana;
    // The second branch breaks after a hyphen before a letter: "well-known" gives 5, while "-5"
    // gives nothing because a digit is Common.
    if ((cjkPrev || cjkCur) && cur != Script::Space && !NoBreakBefore(text[i]) && !NoBreakAfter(text[i - 1]))
      out.push_back(static_cast<int>(i));
    else if (text[i - 1] == '-' && cur == Script::Latin && prev != Script::Space)
      out.push_back(static_cast<int>(i));
  }
  // Thai has no spaces between words, so each unbroken Thai stretch goes to the dictionary as a
  // whole.
  for (size_t i = 0; i < n;) {
    if (ScriptOf(text[i]) != Script::Thai) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && ScriptOf(text[j]) == Script::Thai) ++j;
    ThaiBreaks(text, i, j, out);
    i = j;
  }
  // Thai positions were appended after the others, and WrapLines walks the list once in ascending
  // order.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A run ends where the face or the level changes. Only whole runs are reordered here; the
// characters inside them are left to RunText.
std::vector<Run> VisualRuns(const std::vector<Face>& faces, const std::vector<uint8_t>& levels, int begin, int end) {
  std::vector<Run> runs;
  for (int i = begin; i < end; ++i) {
    if (!runs.empty() && runs.back().face == faces[i] && runs.back().level == levels[i]) runs.back().end = i + 1;
    else runs.push_back({i, i + 1, faces[i], levels[i]});
  }
  if (runs.empty()) return runs;
  // lowOdd stays 255 when no level is odd, so the loop below does nothing and the logical order
  // stands. Example: runs A0 B1 C2 D1 turn C alone at level 2, then B C D at level 1, giving A D C
  // B.
  uint8_t hi = 0, lowOdd = 255;
  for (auto& r : runs) {
    hi = std::max(hi, r.level);
    if (r.level % 2) lowOdd = std::min(lowOdd, r.level);
  }
  // Reverse every maximal sequence at or above each level, highest first.
  for (int lv = hi; lv >= lowOdd && lv > 0; --lv)
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < lv) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= lv) ++j;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  return runs;
}

std::u32string RunText(std::u32string_view text, const Run& run) {
  std::u32string s(text.substr(run.begin, run.end - run.begin));
  if (run.level % 2 == 1 && run.face != Face::Arabic) {
    std::reverse(s.begin(), s.end());
    for (auto& c : s) {
      // Reversing alone would leave brackets facing the wrong way: "(!" reversed is "!(", and
      // mirroring makes it "!)".
      FriBidiChar m;
      if (fribidi_get_mirror_char(c, &m)) c = m;
    }
  }
  return s;
}

namespace {
// The last index in [first, end) for which `fits` holds, given that it holds at `first` and,
// once false, stays false.
template <class Fits>
size_t LastFitting(size_t first, size_t end, const Fits& fits) {
  size_t lo = first, hi = end, step = 1;
  while (lo + step < end) {
    if (!fits(lo + step)) {
      hi = lo + step;
      break;
    }
    lo += step;
    step *= 2;
  }
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid;
  }
  return lo;
}
}  // namespace

std::vector<Line> WrapLines(std::u32string_view text, const std::vector<int>& breaks, float maxWidth,
                            const std::function<float(int, int)>& measure, bool cutWords) {
  const int n = static_cast<int>(text.size());
  auto trimEnd = [&](int b, int e) {
    while (e > b && ScriptOf(text[e - 1]) == Script::Space) --e;
    return e;
  };
  std::vector<Line> lines;
  if (maxWidth <= 0) {
    lines.push_back({0, trimEnd(0, n)});
    return lines;
  }
  std::vector<int> cuts(breaks.begin(), breaks.end());
  cuts.push_back(n);
  int start = 0;
  size_t k = 0;
  while (start < n) {
    while (k < cuts.size() && cuts[k] <= start) ++k;
    // The line ends at the last cut that fits. Widths grow with the range, so the cut is
    // found by doubling then halving: a line costs a few measures of about its own length,
    // never one per word or letter.
    int lastFit = -1;
    auto cutFits = [&](size_t i) { return measure(start, trimEnd(start, cuts[i])) <= maxWidth; };
    if (k < cuts.size() && cutFits(k)) {
      size_t lo = LastFitting(k, cuts.size(), cutFits);
      lastFit = cuts[lo];
      k = lo + 1;
    }
    if (lastFit < 0 && !cutWords) {
      // Not even one word fits: it keeps its letters together and overflows the line.
      lastFit = k < cuts.size() ? cuts[k++] : n;
    } else if (lastFit < 0) {
      // At least one letter a line; as many more as fit.
      auto endFits = [&](size_t e) { return measure(start, static_cast<int>(e)) <= maxWidth; };
      lastFit = static_cast<int>(LastFitting(static_cast<size_t>(start) + 1, static_cast<size_t>(n) + 1, endFits));
    }
    lines.push_back({start, trimEnd(start, lastFit)});
    start = lastFit;
    while (start < n && ScriptOf(text[start]) == Script::Space) ++start;
  }
  if (lines.empty()) lines.push_back({0, 0});
  return lines;
}

}  // namespace backends::sdl::text
