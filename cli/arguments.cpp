#include "cli/arguments.h"

#include "cli/cli_text.h"

namespace ltpk::cli {
namespace {

const OptionSpec* FindLong(std::span<const OptionSpec> specs, std::string_view name) {
  for (const OptionSpec& option : specs)
    if (option.name == name) return &option;
  return nullptr;
}

const OptionSpec* FindShort(std::span<const OptionSpec> specs, char name) {
  for (const OptionSpec& option : specs)
    if (option.shortName != 0 && option.shortName == name) return &option;
  return nullptr;
}

}  // namespace

std::optional<Arguments> Arguments::Parse(std::span<const std::string> words, std::span<const OptionSpec> specs,
                                          std::string* error) {
  Arguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnded || word == "-" || word.size() < 2 || word[0] != '-') {
      parsed.operands_.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }

    const OptionSpec* option = nullptr;
    std::optional<std::string> inlineValue;
    if (word[1] == '-') {
      std::string_view name = std::string_view(word).substr(2);
      if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
        inlineValue = std::string(name.substr(equals + 1));
        name = name.substr(0, equals);
      }
      option = FindLong(specs, name);
    } else if (word.size() == 2) {
      option = FindShort(specs, word[1]);
    }
    if (!option) {
      *error = msg::Format(msg::kUnknownOption, word);
      return std::nullopt;
    }

    std::string value;
    if (option->takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < words.size()) {
        value = words[++i];
      } else {
        *error = msg::Format(msg::kMissingValue, word);
        return std::nullopt;
      }
    } else if (inlineValue) {
      *error = msg::Format(msg::kUnexpectedValue, word);
      return std::nullopt;
    }
    parsed.values_[std::string(option->name)].push_back(std::move(value));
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
