/*
 * Gets a code or password from a file, the environment or a prompt without echo, and returns it as
 * a Secret whose two texts are the same unless a code was asked twice. Each of the three readers
 * calls HoldSecretsUntilExit before it touches a secret. A NUL is refused in what a file or the
 * terminal gives, while an environment value cannot hold one. Callers convert the result with
 * Cp932Secret before it goes to the library.
 */
#include "cli/code_source.h"

#include <cstdlib>

#include "cli/cli_text.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"

namespace ltpk::cli {

namespace {

// Nothing stays nothing, so a failed ReadSecret keeps the reason it left in |error|.
std::optional<Secret> Twice(const std::optional<ltclib::SecretText>& text) {
  if (!text) return std::nullopt;
  return Secret{*text, *text, {}};
}

// A NUL typed on the terminal.
std::optional<Secret> Refused(std::string* error) {
  *error = msg::Format(msg::kSecretHoldsNul, msg::kTheTerminal);
  return std::nullopt;
}

// A secret goes to the library as a C string: a NUL would silently cut it short.
std::optional<ltclib::SecretText> WithoutNul(std::optional<ltclib::SecretText> text, std::string_view shown,
                                             std::string* error) {
  if (!text || text->find('\0') == std::string::npos) return text;
  *error = msg::Format(msg::kSecretHoldsNul, shown);
  return std::nullopt;
}

}  // namespace

std::optional<ltclib::SecretText> ReadSecret(const std::string& path, std::string_view prompt, std::string* error) {
  ltclib::HoldSecretsUntilExit();
  // The prompt needs both conditions; with a pipe behind "-" the first line is read like a file's.
  if (!IsTerminal(stdin) || !ReadsStandardInput(path)) return WithoutNul(ReadFirstLine(path, error), InputName(path), error);
  // Ended before a line, the answer is empty, as an empty file's first line is.
  return WithoutNul(AskHidden(prompt).value_or(ltclib::SecretText()), msg::kTheTerminal, error);
}

std::optional<Secret> ObtainCode(const std::optional<std::string>& codeFile, bool confirm, std::string* error) {
  ltclib::HoldSecretsUntilExit();
  if (codeFile) return Twice(ReadSecret(*codeFile, msg::kCodePrompt, error));
  // A variable that is set but empty counts: the code is then empty, and the terminal is not
  // asked.
  if (const char* variable = std::getenv(kCodeVariable)) return Twice(ltclib::SecretText(variable));

  const std::optional<ltclib::SecretText> code = AskHidden(msg::kCodePrompt);
  if (code && code->find('\0') != std::string::npos) return Refused(error);
  if (!code) {
    *error = msg::kNoTerminal;
    return std::nullopt;
  }
  if (!confirm) return Twice(code);
  const std::optional<ltclib::SecretText> again = AskHidden(msg::kCodeAgainPrompt);
  if (again && again->find('\0') != std::string::npos) return Refused(error);
  if (!again) {
    *error = msg::kNoTerminal;
    return std::nullopt;
  }
  // Returned without comparing them; a caller that asked for confirmation has to do that.
  return Secret{*code, *again, {}};
}

std::optional<Secret> ObtainPassword(const std::optional<std::string>& passwordFile, const std::string& name,
                                     std::string* error) {
  ltclib::HoldSecretsUntilExit();
  if (passwordFile) return Twice(ReadSecret(*passwordFile, msg::Format(msg::kPasswordPrompt, name), error));
  const std::optional<ltclib::SecretText> password = AskHidden(msg::Format(msg::kPasswordPrompt, name));
  const std::optional<ltclib::SecretText> again = password ? AskHidden(msg::kPasswordAgainPrompt) : std::nullopt;
  // Looked at before a missing answer, so a NUL in the first gets its own reason even when the
  // second never came.
  for (const auto* typed : {&password, &again})
    if (*typed && (*typed)->find('\0') != std::string::npos) return Refused(error);
  if (!password || !again) {
    *error = msg::kNoTerminalForPassword;
    return std::nullopt;
  }
  if (*password != *again) {
    *error = msg::kPasswordsDiffer;
    return std::nullopt;
  }
  return Twice(password);
}

std::optional<Secret> Cp932Secret(const Secret& secret) {
  // Converted in place: no plain string ever holds the code page 932 bytes.
  std::optional<ltclib::SecretText> text = ltclib::Utf8ToCp932Secret(secret.text);
  std::optional<ltclib::SecretText> confirmation = ltclib::Utf8ToCp932Secret(secret.confirmation);
  // A text that cannot be converted makes the whole Secret fail, so no half-converted one is
  // returned.
  if (!text || !confirmation) return std::nullopt;
  return Secret{*text, *confirmation, {}};
}

}  // namespace ltpk::cli
