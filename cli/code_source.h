#pragma once
// Where an encryption code or a password comes from. Never from an argument
// (other users can read those): from the first line of a file, from the
// environment, or asked on the terminal without echo.
#include <optional>
#include <string>

namespace ltpk::cli {

inline constexpr const char* kCodeVariable = "LTPK_CODE";

// A code as typed, with its confirmation when it was asked twice (else the same text).
struct Secret {
  std::string text;
  std::string confirmation;
};

// The code from |codeFile| when given, else from LTPK_CODE when set, else asked on
// the terminal, twice when |confirm|. Nothing, with the reason (UTF-8) in |error|,
// when none can be had.
std::optional<Secret> ObtainCode(const std::optional<std::string>& codeFile, bool confirm, std::string* error);

// A password from |passwordFile| when given, else asked twice on the terminal
// for |name|. Two different answers are refused.
std::optional<std::string> ObtainPassword(const std::optional<std::string>& passwordFile, const std::string& name,
                                          std::string* error);

}  // namespace ltpk::cli
