#pragma once
// The text of the progress bar, laid out for a terminal of a given width:
// "[####......]  42%  12.3 MiB / 40.0 MiB  8.1 MiB/s  0:04 left".
#include <optional>
#include <string>

namespace ltpk::cli {

// What the progress counts: bytes ("12.3 MiB"), or things such as files ("1234").
enum class ProgressUnit { kBytes, kCount };

struct ProgressFacts {
  long long done = 0;
  long long total = 0;
  int columns = 0;                              // the terminal's width
  std::optional<long long> bytesPerSecond;      // once it is known
  std::optional<long long> secondsLeft;         // once the rate is known
  ProgressUnit unit = ProgressUnit::kBytes;
};

inline constexpr int kDefaultColumns = 80;   // a terminal whose width is unknown
inline constexpr int kMinimumBarWidth = 10;  // narrower, the details go first, then the bar

// One line, at most |columns| - 1 characters (the last column stays free, where a
// full line would wrap): the bar fills what the percentage and the details leave.
// Details that do not fit beside a bar of kMinimumBarWidth are left out, the
// sizes first, then the rate, then the time left; then the bar.
std::string ProgressLine(const ProgressFacts& facts);

// "512 B", "12.3 MiB".
std::string SizeText(long long bytes);
// "0:12", "12:34", "1:02:03".
std::string DurationText(long long seconds);

}  // namespace ltpk::cli
