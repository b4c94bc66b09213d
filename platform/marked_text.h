#pragma once
// An English text of the library that a program shows in its user's language:
// marked for the program's message catalogue (xgettext --keyword=N_) and handed
// up as it is, so that the caller can look it up whole.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ltc {

constexpr std::string_view N_(std::string_view english) { return english; }

// |pattern| with each "%s" replaced by the next of |values|.
template <class Values>
std::string FormatText(std::string_view pattern, const Values& values) {
  std::string out;
  auto value = std::begin(values);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && value != std::end(values)) {
      out += *value++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace ltc
