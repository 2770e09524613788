/*
 * Turns a system locale string into one of the game's language names. The string is cut at its
 * codeset or modifier and split into lower-case subtags, and the first subtag is looked up in a
 * fixed table. Chinese is settled before the table, because its script or region picks the name.
 * Unknown or empty input ends as English.
 */
#include "engine/Locale.h"

#include <cctype>
#include <vector>

namespace engine {
namespace {

struct Code {
  const char* code;
  const char* name;
};
// Language codes (ISO 639) to the device-language names the game uses.
constexpr Code kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"}, {"eu", "Basque"}, {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"}, {"cs", "Czech"}, {"da", "Danish"}, {"nl", "Dutch"}, {"en", "English"},
    {"et", "Estonian"}, {"fo", "Faroese"}, {"fi", "Finnish"}, {"fr", "French"}, {"de", "German"},
    {"el", "Greek"}, {"he", "Hebrew"}, {"iw", "Hebrew"}, {"hu", "Hungarian"}, {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"}, {"ko", "Korean"},
    {"lv", "Latvian"}, {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"}, {"no", "Norwegian"},
    {"pl", "Polish"}, {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"}, {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"}, {"th", "Thai"}, {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"hi", "Hindi"}, {"fa", "Persian"}, {"uz", "Uzbek"}, {"ms", "Malay"},
};

std::string Lower(std::string_view s) {
  std::string o(s);
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which
  // non-ASCII bytes have where char is signed.
  for (auto& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 dashes too ("zh-Hant-TW").
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  std::string cur;
  for (char c : locale) {
    if (c == '_' || c == '-') {
      parts.push_back(Lower(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last subtag has no separator after it, so it is pushed here. This also guarantees
  // parts[0], even for an empty locale.
  parts.push_back(Lower(cur));
  const std::string& lang = parts[0];
  if (lang == "zh") {
    // The first deciding subtag wins: "zh-Hans-HK" is Simplified from "hans" before "hk" is
    // reached.
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "Chinese (Traditional)";
      if (p == "hans" || p == "cn" || p == "sg") return "Chinese (Simplified)";
    }
    return "Chinese";
  }
  for (const auto& c : kLanguages)
    if (lang == c.code) return c.name;
  return "English";
}

}  // namespace engine
