#include "cli/code_source.h"

#include <cstdlib>

#include "cli/cli_text.h"
#include "cli/terminal.h"

namespace ltpk::cli {

std::optional<Secret> ObtainCode(const std::optional<std::string>& codeFile, bool confirm, std::string* error) {
  if (codeFile) {
    std::optional<std::string> code = ReadFirstLine(*codeFile, error);
    if (!code) return std::nullopt;
    return Secret{*code, *code};
  }
  if (const char* variable = std::getenv(kCodeVariable)) return Secret{variable, variable};

  std::optional<std::string> code = AskHidden(msg::kCodePrompt);
  if (!code) {
    *error = msg::kNoTerminal;
    return std::nullopt;
  }
  if (!confirm) return Secret{*code, *code};
  std::optional<std::string> again = AskHidden(msg::kCodeAgainPrompt);
  if (!again) {
    *error = msg::kNoTerminal;
    return std::nullopt;
  }
  return Secret{*code, *again};
}

std::optional<std::string> ObtainPassword(const std::optional<std::string>& passwordFile, const std::string& name,
                                          std::string* error) {
  if (passwordFile) return ReadFirstLine(*passwordFile, error);
  std::optional<std::string> password = AskHidden(msg::Format(msg::kPasswordPrompt, name));
  std::optional<std::string> again = password ? AskHidden(msg::kPasswordAgainPrompt) : std::nullopt;
  if (!password || !again) {
    *error = msg::kNoTerminalForPassword;
    return std::nullopt;
  }
  if (*password != *again) {
    *error = msg::kPasswordsDiffer;
    return std::nullopt;
  }
  return password;
}

}  // namespace ltpk::cli
