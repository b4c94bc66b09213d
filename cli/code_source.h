#pragma once
// Where an encryption code or a password comes from. Never from an argument
// (other users can read those): from the first line of a file, from the
// environment, or asked on the terminal without echo.
#include <optional>
#include <string>
#include <string_view>

#include "library/ltclib_tools.h"

namespace ltpk::cli {

inline constexpr const char* kCodeVariable = "LTPK_CODE";

// A code or password as typed, with its confirmation when it was asked twice
// (else the same text). Its texts are wiped when it goes; from the first read
// of a secret on, cairn is not dumpable until it ends (HoldSecretsUntilExit), so
// that no core file holds any copy.
struct Secret {
  ltclib::SecretText text;
  ltclib::SecretText confirmation;
  ltclib::SecretHold hold;
};

// The code from |codeFile| when given, else from LTPK_CODE when set, else asked on
// the terminal, twice when |confirm|. Nothing, with the reason (UTF-8) in |error|,
// when none can be had.
std::optional<Secret> ObtainCode(const std::optional<std::string>& codeFile, bool confirm, std::string* error);

// A password from |passwordFile| when given, else asked twice on the terminal
// for |name|. Two different answers are refused.
std::optional<Secret> ObtainPassword(const std::optional<std::string>& passwordFile, const std::string& name,
                                          std::string* error);

// The first line of the file at |path|; when |path| is standard input ("-",
// /dev/stdin) and that is a terminal, the answer to |prompt| asked there without
// echo (read as a file, what is typed would show).
// Nothing, with the reason (UTF-8) in |error|, when the file cannot be read.
std::optional<ltclib::SecretText> ReadSecret(const std::string& path, std::string_view prompt, std::string* error);

// |secret| in code page 932, as the library takes it; nothing when it cannot be represented.
std::optional<Secret> Cp932Secret(const Secret& secret);

}  // namespace ltpk::cli
