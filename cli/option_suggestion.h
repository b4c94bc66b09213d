#pragma once
// The option a user likely meant by an unknown long option.
#include <optional>
#include <span>
#include <string_view>

namespace ltpk::cli {

// Of |names| (long names without dashes), the one that |typed| (without dashes
// and value) begins, when only one does; else the one closest to it, when it
// is at most kSuggestionDistance edits away and no other is as close.
std::optional<std::string_view> SuggestOption(std::string_view typed, std::span<const std::string_view> names);

inline constexpr std::size_t kSuggestionDistance = 2;

}  // namespace ltpk::cli
