#pragma once
// The terminal side of the command-line program: where output and errors go,
// lines read from standard input and files, and questions asked on the
// controlling terminal without echo.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "library/ltclib_tools.h"

namespace ltpk::cli {

inline constexpr std::size_t kInputLineBytes = 4096;  // a line read from input or a file (items, codes)
// What a long listing gathers before it writes to standard output: one write for many lines.
inline constexpr std::size_t kOutputBatchBytes = 64 * 1024;

// True when |stream| is a terminal.
bool IsTerminal(std::FILE* stream);
// The width of the terminal |stream| writes to; kDefaultColumns when it is unknown.
int TerminalColumns(std::FILE* stream);

// "cairn: " and |utf8| on standard error, one line; bytes that are no UTF-8
// (a file name in another encoding) show as U+FFFD.
void PrintError(std::string_view utf8);

enum class LineRead { kLine, kEnd, kTooLong };

// One line of |stream| without its line feed (and a carriage return before it),
// at most kInputLineBytes bytes.
LineRead ReadLine(std::FILE* stream, std::string* line);

// The first line of the file at |path| (UTF-8; "-" is standard input): a code or a
// password. Nothing, with
// the reason in |error|, when the file cannot be read or its first line is too long.
std::optional<ltclib::SecretText> ReadFirstLine(const std::string& path, std::string* error);

// Asks |prompt| on the controlling terminal (not standard input, which may carry
// items) and reads the answer with echo off; echo comes back also when the program
// is interrupted. Nothing when there is no terminal or it ends before a line.
std::optional<ltclib::SecretText> AskHidden(std::string_view prompt);

}  // namespace ltpk::cli
