/*
 * Turns a label's tagged text into plain text plus a list of links, and opens a link's address
 * when its characters are tapped. Parse strips the tags and records which range of the shown text
 * a link takes; InitHyperlinkBox lays that same text out and turns the ranges into rectangles, one
 * per line a link runs over; LinkAt searches those rectangles for the tapped point. The list and
 * label->text must come from the same parse before the boxes are built, and a new parse throws the
 * old boxes away.
 */
#include "ui/TextHyperlink.h"

#include <algorithm>
#include <random>

#include "engine/Log.h"
#include "engine/World.h"
#include "ui/TextSet.h"

namespace TolvSDK {

namespace {
// ECMAScript has no single-line flag: [\s\S] lets a link run across line ends.
std::string SingleLine(std::string_view pattern) {
  std::string p(pattern);
  // The replacement does not contain the searched group, so the loop ends once no lazy group is
  // left.
  for (size_t at; (at = p.find("(.*?)")) != std::string::npos;) p.replace(at, 5, "([\\s\\S]*?)");
  return p;
}

int CodePoints(std::string_view s) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped: the no-break space,
  // bytes C2 A0, counts as 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void DropBreaks(std::string& s) {
  const std::string nbsp(TextSet::no_breaking_space);
  for (size_t at; (at = s.find(nbsp)) != std::string::npos;) s.erase(at, nbsp.size());
  std::erase(s, '\n');
}

// The comparison is case-sensitive, so an address with its scheme in capitals is refused.
bool Openable(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }
}  // namespace

const std::regex& TextHyperlink::_hrefRegex() {
  static const std::regex r(SingleLine(kHrefPattern));
  return r;
}
const std::regex& TextHyperlink::_colorRegex() {
  static const std::regex r(SingleLine(kColorPattern));
  return r;
}

std::string TextHyperlink::Parse(const std::string& text, bool dropBreaks, bool log) {
  _hyperlinkInfoList.clear();
  if (log) {
    engine::Log::Info("1111" + text);
    engine::Log::Info("222" + std::string(kHrefPattern));
  }
  std::string out;
  size_t last = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), _hrefRegex()); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (log) engine::Log::Info("2222");
    out += text.substr(last, static_cast<size_t>(m.position(0)) - last);
    if (dropBreaks) {
      if (log) engine::Log::Info(out);
      // Runs before StartIndex is taken, so the breaks removed here are not counted in it.
      DropBreaks(out);
      if (log) engine::Log::Info(out);
    }
    HyperlinkInfo info;
    // With "ab" in front of a link whose text is "cd", out holds "ab" here: StartIndex is 2 and
    // EndIndex becomes 4.
    info.StartIndex = CodePoints(out);
    std::string linkText = m.str(2);
    std::smatch c;
    // When the link text holds a colour tag, what is inside the first one replaces the whole link
    // text.
    if (std::regex_search(linkText, c, _colorRegex())) linkText = c.str(2);
    out += linkText;
    info.EndIndex = info.StartIndex + CodePoints(linkText);
    info.Name = m.str(1);
    _hyperlinkInfoList.push_back(std::move(info));
    last = static_cast<size_t>(m.position(0) + m.length(0));
  }
  out += text.substr(last);
  return out;
}

std::string TextHyperlink::GetOutputText(const std::string& outputText) { return Parse(outputText, true, true); }

void TextHyperlink::Awake() {
  if (!label) label = node()->GetComponent<engine::Label>();
  if (label) label->raycastTarget = true;
}

void TextHyperlink::SetText(std::string text) {
  // The text may be set before Awake has run, so the label is looked up here too.
  if (!label) Awake();
  if (!label) return;
  // Kept whole-word: every character stays in the shown text so the boxes line up with it.
  label->text = Parse(TextSet::Joined(text), false, false);
  // Comes after the assignment because the boxes are measured from label->text.
  InitHyperlinkBox();
}

// Parses the label's current text but builds no boxes. Once the tags are stripped, another call
// finds no links and leaves the list empty.
void TextHyperlink::InitHyperlinkInfo() {
  if (!label) Awake();
  if (label) label->text = Parse(label->text, false, false);
}

void TextHyperlink::InitHyperlinkBox() {
  engine::ITextMeasure* measure = world().platform.text;
  if (!label || !measure) return;
  const engine::Vec2 lo = node()->RectMin(), hi = node()->RectMax();
  engine::TextMeasureRequest rq{label->text, label->fontSize, label->bold, label->wrap ? hi.x - lo.x : 0, label->align};
  const engine::TextMetrics m = measure->Measure(rq);
  // Indexed below by code point, the unit of StartIndex and EndIndex, not by byte.
  const std::vector<engine::CharBox> chars = measure->CharBoxes(rq);
  // The block placed in the rect as the renderer places it.
  const float bx = label->align == engine::TextAlign::Left    ? lo.x
                   : label->align == engine::TextAlign::Right ? hi.x - m.width
                                                              : (lo.x + hi.x - m.width) * 0.5f;
  const float by = label->valign == engine::TextVAlign::Top      ? hi.y - m.height
                   : label->valign == engine::TextVAlign::Bottom ? lo.y
                                                                 : (lo.y + hi.y - m.height) * 0.5f;
  const float top = by + m.height;
  for (auto& info : _hyperlinkInfoList) {
    info.BoxList.clear();
    bool open = false;
    HyperlinkInfo::Box cur;
    for (int i = info.StartIndex; i < info.EndIndex && i < static_cast<int>(chars.size()); ++i) {
      const engine::CharBox& c = chars[static_cast<size_t>(i)];
      if (!c.laid) continue;
      // Character boxes measure y down from the block's top, node space measures it up: with top
      // 20, a character from y0 0 to y1 12 spans 8 to 20.
      HyperlinkInfo::Box b{bx + c.x0, top - c.y1, bx + c.x1, top - c.y0};
      // A character left of the box, or on another line: the link goes on on a new line.
      if (open && (b.left < cur.left || b.top != cur.top)) {
        info.BoxList.push_back(cur);
        open = false;
      }
      if (!open) {
        cur = b;
        open = true;
      } else {
        cur.right = std::max(cur.right, b.right);
        cur.bottom = std::min(cur.bottom, b.bottom);
      }
    }
    // The last line's box is still open when the loop ends; a link on a single line gets its one
    // box here.
    if (open) info.BoxList.push_back(cur);
  }
}

std::string TextHyperlink::LinkAt(engine::Vec2 p) const {
  // Left and bottom edges belong to a box, right and top do not, so a point on the border of two
  // touching boxes matches one of them.
  for (const auto& info : _hyperlinkInfoList)
    for (const auto& b : info.BoxList)
      if (b.left <= p.x && p.x < b.right && b.bottom <= p.y && p.y < b.top) return info.Name;
  return {};
}

void TextHyperlink::OnPointerClick(const engine::PointerEventData& e) {
  const std::string url = LinkAt(node()->WorldToLocal(e.worldPosition));
  if (url.empty()) return;
  engine::Log::Info("TextHyperlink" + url);
  if (!Openable(url)) {
    engine::Log::Warning("(TextHyperlink) not opened: only http and https addresses are opened");
    return;
  }
  if (engine::IDevice* device = world().platform.device) device->OpenURL(url);
}

void TextHyperlink::Start() {
  if (_showTestBound) ShowTestBounds();
}

void TextHyperlink::ShowTestBounds() {
  // Seeded from the number of links, so the same count gives the same colours on every run.
  std::minstd_rand colours(static_cast<unsigned>(_hyperlinkInfoList.size()) + 1u);
  std::uniform_real_distribution<float> d(0.f, 1.f);
  // Children sit relative to this node's centre; the boxes are relative to its pivot.
  const engine::Vec2 centre{(node()->RectMin().x + node()->RectMax().x) * 0.5f, (node()->RectMin().y + node()->RectMax().y) * 0.5f};
  for (const auto& info : _hyperlinkInfoList)
    for (const auto& b : info.BoxList) {
      engine::Node* n = node()->CreateChild("GOBoundBox[" + info.Name + "]");
      n->size = {b.right - b.left, b.top - b.bottom};
      // With a rect from x 0 to 200 the centre is 100; a box from 40 to 80 has its middle at 60,
      // so the child sits at -40.
      n->localPosition = {(b.left + b.right) * 0.5f - centre.x, (b.bottom + b.top) * 0.5f - centre.y, 0};
      auto* img = n->AddComponent<engine::Image>(std::string{}, engine::Color{d(colours), d(colours), d(colours), 0.2f});
      // Keeps the overlay from taking the taps meant for the label below it.
      img->raycastTarget = false;
    }
}

}  // namespace TolvSDK
