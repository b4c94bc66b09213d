#include "cli/arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "cli/option_suggestion.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kEndOfOptions = "--";
// The positional slot that takes the operands.
constexpr const char* kOperandSlot = "operand";

const CommandOption* FindLong(std::span<const CommandOption> accepted, std::string_view name) {
  const auto it =
      std::find_if(accepted.begin(), accepted.end(), [&](const CommandOption& o) { return o.name == name; });
  return it == accepted.end() ? nullptr : &*it;
}

// The words as CLI11 takes them, last first. "--name=" gives |name| an empty value
// (CLI11 would take the next word instead).
std::vector<std::string> ParserWords(std::span<const std::string> words, std::span<const CommandOption> accepted) {
  std::vector<std::string> out;
  bool optionsEnded = false;
  for (const std::string& word : words) {
    optionsEnded = optionsEnded || word == kEndOfOptions;
    const CommandOption* option = !optionsEnded && word.starts_with("--") && word.ends_with('=')
                                   ? FindLong(accepted, std::string_view(word).substr(2, word.size() - 3))
                                   : nullptr;
    if (option && option->takesValue) {
      out.push_back(word.substr(0, word.size() - 1));
      out.emplace_back();
    } else {
      out.push_back(word);
    }
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// True when the option word |word| ("--name", "-o", "-qo") leaves its value to the next word.
bool TakesNextWord(const std::string& word, std::span<const CommandOption> accepted) {
  const CommandOption* option = nullptr;
  if (word.starts_with("--")) {
    if (word.find('=') == std::string::npos) option = FindLong(accepted, std::string_view(word).substr(2));
  } else if (word.size() >= 2 && word[0] == '-') {
    // The first letter of a bundle that takes a value takes the rest of the word as it.
    for (std::size_t i = 1; i < word.size() && !option; ++i) {
      const auto it = std::find_if(accepted.begin(), accepted.end(),
                                   [&](const CommandOption& o) { return o.shortName == word[i]; });
      if (it == accepted.end() || !it->takesValue) continue;
      if (i + 1 < word.size()) return false;
      option = &*it;
    }
  }
  return option && option->takesValue;
}

// Options that name the file of a secret: taken only when spelt out, since a
// beginning such as --code or --pass may be meant as the secret itself (which is
// never an argument) and would then be read, and shown, as a file name.
constexpr std::string_view kSpeltOutOnly[] = {"code-file", "new-code-file", "password-file"};

// The options a long option word (without dashes and value) names: the one it
// spells out, or else every one it begins, as getopt_long takes them.
std::vector<const CommandOption*> Named(std::span<const CommandOption> accepted, std::string_view typed) {
  if (const CommandOption* exact = FindLong(accepted, typed)) return {exact};
  std::vector<const CommandOption*> begun;
  if (typed.empty()) return begun;
  for (const CommandOption& option : accepted)
    if (option.name.starts_with(typed) && std::ranges::find(kSpeltOutOnly, option.name) == std::end(kSpeltOutOnly))
      begun.push_back(&option);
  return begun;
}

// The words with each unique beginning of a long option written out ("--outp=x" as
// "--output=x"); nothing, with the usage error naming the candidates, for a
// beginning that several options share. Values and operands stay as they are
// (with |leading|, every word from the first operand on).
std::optional<std::vector<std::string>> WrittenOut(std::span<const std::string> words,
                                                   std::span<const CommandOption> accepted, bool leading,
                                                   std::string* error) {
  std::vector<std::string> out;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    optionsEnded = optionsEnded || word == kEndOfOptions || (leading && !(word.size() > 1 && word[0] == '-'));
    if (!optionsEnded && word.starts_with("--")) {
      const std::size_t equals = word.find('=');
      const std::string typed = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const std::vector<const CommandOption*> named = Named(accepted, typed);
      if (named.size() > 1) {
        std::string candidates;
        for (const CommandOption* option : named) candidates += (candidates.empty() ? "--" : " --") + std::string(option->name);
        *error = msg::Format(msg::kAmbiguousOption, "--" + typed, candidates);
        return std::nullopt;
      }
      if (named.size() == 1)
        word = "--" + std::string(named.front()->name) + (equals == std::string::npos ? "" : word.substr(equals));
    }
    out.push_back(word);
    // A value, whatever it looks like.
    if (!optionsEnded && TakesNextWord(word, accepted) && i + 1 < words.size()) out.push_back(words[++i]);
  }
  return out;
}

// The first flag written "--flag=value" (an empty value too), as a usage error.
std::optional<std::string> FlagWithValue(std::span<const std::string> words, std::span<const CommandOption> accepted) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == kEndOfOptions) break;
    if (TakesNextWord(word, accepted)) {
      ++i;  // a value, whatever it looks like
      continue;
    }
    const std::size_t equals = word.find('=');
    if (!word.starts_with("--") || equals == std::string::npos) continue;
    const CommandOption* option = FindLong(accepted, std::string_view(word).substr(2, equals - 2));
    if (option && !option->takesValue) return msg::Format(msg::kUnexpectedValue, word);
  }
  return std::nullopt;
}

// The usage error of the option CLI11 found no value for: the last one of the
// line, as the user wrote it; of a bundle ("-qo"), its last letter.
std::string MissingValue(std::span<const std::string> words) {
  std::string last;
  for (const std::string& word : words) {
    if (word == kEndOfOptions) break;
    if (word.size() >= 2 && word[0] == '-') last = word[1] == '-' ? word : std::string("-") + word.back();
  }
  return msg::Format(msg::kMissingValue, last);
}

std::string UnknownOption(const std::string& word, std::span<const CommandOption> accepted) {
  if (!word.starts_with("--")) return msg::Format(msg::kUnknownOption, word);
  std::vector<std::string_view> names;
  for (const CommandOption& option : accepted) names.push_back(option.name);
  const std::string_view typed = std::string_view(word).substr(2, word.find('=') - 2);
  const std::optional<std::string_view> meant = SuggestOption(typed, names);
  return meant ? msg::Format(msg::kUnknownOptionMeant, word, "--" + std::string(*meant))
               : msg::Format(msg::kUnknownOption, word);
}

}  // namespace

std::optional<Arguments> Arguments::Parse(std::span<const std::string> words, std::span<const CommandOption> accepted,
                                          std::span<const Exclusion> exclusions, std::string* error) {
  return Parse(words, accepted, exclusions, Scope::kEverywhere, error);
}

std::optional<Arguments> Arguments::ParseLeading(std::span<const std::string> words,
                                                 std::span<const CommandOption> accepted,
                                                 std::string* error) {
  return Parse(words, accepted, {}, Scope::kLeading, error);
}

std::optional<Arguments> Arguments::Parse(std::span<const std::string> words, std::span<const CommandOption> accepted,
                                          std::span<const Exclusion> exclusions, Scope scope, std::string* error) {
  CLI::App app;
  app.set_help_flag();  // each command prints its own help
  app.allow_extras();   // unknown options are told here, in cairn's words
  // Leading options only: the first operand and what follows stay as they are.
  app.prefix_command(scope == Scope::kLeading);
  std::map<std::string_view, CLI::Option*> options;
  for (const CommandOption& option : accepted) {
    std::string names = "--" + std::string(option.name);
    if (option.shortName != 0) names = std::string("-") + option.shortName + "," + names;
    options[option.name] = option.takesValue
                               ? app.add_option(names)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                               : app.add_flag(names)->disable_flag_override();
  }
  for (const Exclusion& exclusion : exclusions) options.at(exclusion.first)->excludes(options.at(exclusion.second));
  Arguments parsed;
  if (scope == Scope::kEverywhere) app.add_option(kOperandSlot, parsed.operands_);

  const std::optional<std::vector<std::string>> written = WrittenOut(words, accepted, scope == Scope::kLeading, error);
  if (!written) return std::nullopt;
  if (std::optional<std::string> flagError = FlagWithValue(*written, accepted)) {
    *error = std::move(*flagError);
    return std::nullopt;
  }
  std::vector<std::string> parserWords = ParserWords(*written, accepted);
  try {
    app.parse(parserWords);
  } catch (const CLI::ExcludesError& failure) {
    const auto given = std::find_if(exclusions.begin(), exclusions.end(), [&](const Exclusion& e) {
      return options.at(e.first)->count() > 0 && options.at(e.second)->count() > 0;
    });
    *error = given == exclusions.end() ? std::string(failure.what()) : std::string(given->message);
    return std::nullopt;
  } catch (const CLI::ArgumentMismatch&) {
    *error = MissingValue(*written);
    return std::nullopt;
  } catch (const CLI::ParseError& failure) {
    *error = failure.what();
    return std::nullopt;
  }
  std::vector<std::string> rest = app.remaining();
  if (scope == Scope::kLeading) {
    // What CLI11 left begins with the first operand, or an option it does not know.
    const bool ended = !rest.empty() && rest.front() == kEndOfOptions;
    if (!ended && !rest.empty() && rest.front().size() > 1 && rest.front().starts_with('-')) {
      *error = UnknownOption(rest.front(), accepted);
      return std::nullopt;
    }
    parsed.operands_.assign(rest.begin() + (ended ? 1 : 0), rest.end());
    rest.clear();
  }
  for (const std::string& word : rest) {
    if (word == kEndOfOptions) continue;
    *error = UnknownOption(word, accepted);
    return std::nullopt;
  }
  for (const auto& [name, option] : options) {
    if (option->count() == 0) continue;
    std::vector<std::string>& values = parsed.values_[std::string(name)];
    if (option->get_expected_min() > 0) values = option->results();
    else values.resize(option->count());
  }
  return parsed;
}

std::optional<std::string> Arguments::Value(std::string_view name) const {
  const auto it = values_.find(name);
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::vector<std::string> Arguments::Values(std::string_view name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace ltpk::cli
