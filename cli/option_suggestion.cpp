/*
 * Picks at most one name to suggest for a mistyped option. A name that the typed text begins wins
 * if it is alone, and several such names end the search with nothing. Only when no name begins
 * that way does a second pass compare edit distances.
 */
#include "cli/option_suggestion.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace ltpk::cli {
namespace {

// Insertions, deletions, substitutions and swaps of neighbours that turn |a| into |b|.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  std::iota(d[0].begin(), d[0].end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap costs one edit: for "ab" and "ba" the line above gives 2, and this one lowers it to
      // d[0][0] + 1 = 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string_view> SuggestOption(std::string_view typed, std::span<const std::string_view> names) {
  if (typed.empty()) return std::nullopt;
  std::optional<std::string_view> prefixed;
  std::size_t prefixes = 0;
  for (const std::string_view name : names) {
    if (!name.starts_with(typed)) continue;
    prefixed = name;
    ++prefixes;
  }
  if (prefixes == 1) return prefixed;
  if (prefixes > 1) return std::nullopt;

  std::optional<std::string_view> closest;
  // Starting at 3 keeps out names more than 2 edits away. Names at exactly 3 may set the tie flag,
  // but a closer name clears it.
  std::size_t best = kSuggestionDistance + 1;
  bool tied = false;
  for (const std::string_view name : names) {
    const std::size_t distance = EditDistance(typed, name);
    if (distance < best) {
      best = distance;
      closest = name;
      tied = false;
    } else if (distance == best) {
      tied = true;
    }
  }
  return tied ? std::nullopt : closest;
}

}  // namespace ltpk::cli
