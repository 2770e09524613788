#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local wall-clock date-time with whole-second resolution. The count is seconds since
// 1970-01-01T00:00:00 of the local calendar (no time zone is attached).
struct DateTime {
  int64_t seconds = 0;

  constexpr auto operator<=>(const DateTime&) const = default;
  constexpr DateTime AddSeconds(int64_t s) const { return {seconds + s}; }
  constexpr int64_t SecondsSince(DateTime earlier) const { return seconds - earlier.seconds; }

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // "YYYY-MM-DDTHH:MM:SS"
  std::string ToString() const;
  static std::optional<DateTime> Parse(std::string_view text);
  // The machine's local time now; the app normally reads World::Now() instead.
  static DateTime SystemNow();
};

}  // namespace engine
