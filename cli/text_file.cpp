/*
 * Loads a whole text into memory from a named file or standard input, and works out the folder its
 * relative paths start from. Read failures are printed here, so a caller need only stop when it
 * gets nothing.
 */
#include "cli/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/cli_text.h"
#include "cli/printable.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"

namespace ltpk::cli {
namespace {

constexpr std::size_t kReadChunkBytes = 1 << 16;

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path) {
  const bool standardInput = path == kStandardInputName;
  // GuardStandardStreams has put /dev/null on the closed descriptor, so a read would fail with a
  // bare EBADF; this gives a clearer message.
  if (standardInput && StandardInputClosed()) {
    PrintError(msg::kStandardInputClosed);
    return std::nullopt;
  }
  // Only a file opened here is owned and closed; stdin stays open.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(
      standardInput ? nullptr : std::fopen(path.c_str(), "rb"), [](std::FILE* f) { return f ? std::fclose(f) : 0; });
  std::FILE* in = standardInput ? stdin : opened.get();
  auto fail = [&](int error) {
    PrintError(msg::Format(msg::kCannotRead, PrintablePath(InputName(path)), std::strerror(error)));
    return std::nullopt;
  };
  if (!in) return fail(errno);
  std::string text;
  char buffer[kReadChunkBytes];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
    text.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  // A short read means end or error, and only ferror tells which.
  if (std::ferror(in)) return fail(errno != 0 ? errno : EIO);
  return text;
}

std::string FolderOfText(const std::string& path) {
  if (path == kStandardInputName) return ".";
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a.json" gives "/" rather than an empty text; "docs/a.json" gives "docs".
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace ltpk::cli
