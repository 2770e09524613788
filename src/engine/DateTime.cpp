/*
 * Converts between calendar dates and a count of seconds. Both directions go through a day number:
 * FromCivil, which Parse and SystemNow also use, builds the count from it, and ToString splits the
 * count back into a day and a time of day.
 */
#include "engine/DateTime.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where plain division rounds toward zero: second -1 must fall on day -1, not on day
// 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Days since 1970-01-01 in the proleptic Gregorian calendar. Counting years from March puts the
// leap day last, so the day of the year follows from the month by one linear formula.
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February belong to the year that began the March before, so 1970-01-01 is worked
  // out in year 1969.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yearOfEra = y - era * 400;                                // [0, 399]
  // Five months from March span 153 days. March 1 gives 2 / 5 = 0 and April 1 gives (153 + 2) / 5
  // = 31.
  const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

constexpr Civil CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t dayOfEra = days - era * 146097;  // [0, 146096]
  // Takes the leap days out before dividing by 365. The last term matters only on day 146096,
  // which would otherwise come out as year 400 instead of 399.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Undoes the month formula of DaysFromCivil: day 30 gives 152 / 153 = 0, March, and day 31 gives
  // 157 / 153 = 1, April.
  const int64_t mp = (5 * dayOfYear + 2) / 153;  // March-based month [0, 11]
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 3, 1) == 11017);
static_assert(CivilFromDays(-1).year == 1969 && CivilFromDays(-1).day == 31);

constexpr bool IsLeap(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

constexpr int DaysInMonth(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `width` ASCII digits at text[pos].
bool ReadDigits(std::string_view text, size_t pos, size_t width, int& out) {
  out = 0;
  // Does no bounds check: the caller must ensure that pos + width lies within the text, as Parse
  // does by its length test.
  for (size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // Months past either end roll into the year, as days, hours, minutes and seconds roll naturally.
  const int64_t m0 = static_cast<int64_t>(month) - 1;
  // Month 13 has m0 = 12, giving January of the next year; month 0 has m0 = -1, giving December of
  // the year before.
  const int64_t y = year + FloorDiv(m0, 12);
  const int64_t m = m0 - FloorDiv(m0, 12) * 12 + 1;
  const int64_t days = DaysFromCivil(y, m, 1) + day - 1;
  return {days * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 +
          second};
}

std::string DateTime::ToString() const {
  const int64_t days = FloorDiv(seconds, kSecondsPerDay);
  // The floored day keeps this within 0 to 86399, so -1 prints as 1969-12-31T23:59:59.
  const int64_t rest = seconds - days * kSecondsPerDay;
  const Civil c = CivilFromDays(days);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(c.year), c.month,
                c.day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // Only the exact form ToString writes: saved data is never hand-typed, so anything else is damage.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int y, mo, d, h, mi, s;
  if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
      !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
    return std::nullopt;
  // The month must be tested before DaysInMonth uses it as a table index. Without these tests
  // FromCivil would roll February 30 into March instead of refusing it.
  if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

DateTime DateTime::SystemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {static_cast<int64_t>(now)};
  return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

}  // namespace engine
