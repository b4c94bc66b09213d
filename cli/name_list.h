#pragma once
// Lists of item names in a file or on standard input: one name per line, or each
// name ended by a NUL byte (find -print0), so that a name may hold line feeds.
#include <cstdio>
#include <string>
#include <vector>

namespace ltpk::cli {

enum class NameEnd { kLineFeed, kNul };

// Appends every name of |stream| to |names|, empty names skipped; with kLineFeed a
// carriage return before the line feed is dropped. False, with the message naming
// |shown| in |error|, when a name is longer than kInputLineBytes or the stream
// cannot be read.
bool ReadNames(std::FILE* stream, NameEnd end, const std::string& shown, std::vector<std::string>* names,
               std::string* error);

// The same for the file at |path|; "-" reads standard input.
bool ReadNameFile(const std::string& path, NameEnd end, std::vector<std::string>* names, std::string* error);

}  // namespace ltpk::cli
