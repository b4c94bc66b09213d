/*
 * Finds the first argument that asks for printed text and makes that text. The two steps meet in
 * Request, and an empty result means the window opens.
 */
#include "app/window/command_line.h"

#include <array>
#include <string_view>

#include "app/authoring/messages.h"

namespace ltpk {
namespace {

struct Option {
  std::string_view longName;
  std::string_view shortName;
  Request request;
};

constexpr std::array kOptions = {Option{"--help", "-h", Request::kHelp}, Option{"--version", "-V", Request::kVersion}};
constexpr std::string_view kEndOfOptions = "--";
// Three characters: "--" would begin both long names, while the third letter tells them apart. A
// new option sharing that letter would need a longer prefix.
constexpr std::size_t kShortestPrefix = std::string_view("--h").size();

}  // namespace

std::optional<Request> PrintRequest(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    if (argument == kEndOfOptions) break;
    // The name must begin with the argument, not the reverse: "--vers" matches, "--versions" does
    // not.
    for (const Option& option : kOptions)
      if (argument == option.shortName ||
          (argument.size() >= kShortestPrefix && option.longName.starts_with(argument)))
        return option.request;
  }
  return std::nullopt;
}

std::string PrintedText(Request request) {
  if (request == Request::kHelp) return text::Tr(text::kWindowHelp);
  return text::Format(text::kWindowVersion, text::kVersion, text::kCopyrightNotice) +
         text::Format(text::kWindowLicence, text::kLicenceName);
}

}  // namespace ltpk
