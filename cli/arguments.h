#pragma once
// Options and operands of one command line, parsed by CLI11 as GNU tools take
// them: "--name value", "--name=value", "-x value", "-xvalue", bundled flags
// ("-qo OUT"), "--" ends the options, a lone "-" is an operand.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_text.h"

namespace ltpk::cli {

struct CommandOption {
  std::string_view name;  // long name without the dashes
  char shortName = 0;     // 0 when the option has no short form
  bool takesValue = false;
};

// Two options that cannot be given together, and what the user is told when they are.
struct Exclusion {
  std::string_view first;
  std::string_view second;
  msg::Text message;
};

class Arguments {
 public:
  // Nothing, with the usage error in |error| (UTF-8), for an unknown option (with
  // the likely meant one, when there is one), a missing value, a value given to a
  // flag or two options that exclude each other. Options may stand before, between
  // and after operands.
  static std::optional<Arguments> Parse(std::span<const std::string> words, std::span<const CommandOption> accepted,
                                        std::span<const Exclusion> exclusions, std::string* error);
  // The options before the first operand only (the program's, before a command's
  // name); that operand and every word after it are the operands, as they are.
  static std::optional<Arguments> ParseLeading(std::span<const std::string> words,
                                               std::span<const CommandOption> accepted,
                                               std::string* error);

  bool Has(std::string_view name) const { return values_.contains(name); }
  // The last value given for |name|.
  std::optional<std::string> Value(std::string_view name) const;
  // Every value given for |name|, in command-line order.
  std::vector<std::string> Values(std::string_view name) const;
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  enum class Scope { kEverywhere, kLeading };
  static std::optional<Arguments> Parse(std::span<const std::string> words, std::span<const CommandOption> accepted,
                                        std::span<const Exclusion> exclusions, Scope scope, std::string* error);

  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  std::vector<std::string> operands_;
};

}  // namespace ltpk::cli
