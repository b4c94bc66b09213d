#pragma once
// Reading the program's own small files (the settings file, the store): opened
// without blocking (a FIFO or a device at the path must not hang the program),
// taken only when they are regular files, and bounded in size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/temp_file.h"

namespace ltc {

enum class SmallFileOpen { kOpened, kMissing, kNotRegular, kTooLarge, kUnreadable };

struct SmallFile {
  SmallFileOpen result = SmallFileOpen::kUnreadable;
  UniqueFile file;  // open for reading when kOpened
  int error = 0;    // errno of a failed open for kUnreadable
};

// Opens |path| (file-system path) to read a file of at most |maxBytes|.
SmallFile OpenSmallFile(const std::string& path, std::uint64_t maxBytes);

// Why a file could not be read, in English, for a result other than kOpened and
// kMissing (|error|: the errno of kUnreadable).
std::string SmallFileReason(SmallFileOpen result, int error, std::uint64_t maxBytes);

}  // namespace ltc
