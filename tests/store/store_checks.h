#pragma once
// Checks of a store file made from its bytes alone, as an outside reader would.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "library/account_store.h"
#include "library/field_codec.h"
#include "library/store_file.h"
#include "library/store_key.h"
#include "library/store_path.h"

namespace ltc::test {

inline StoreKey DefaultKey() { return StoreKeyFromText(kDefaultStoreKey); }

// The lines of |bytes|, each of which must end in CR LF; a failure names the first that does not.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos || lf == start || bytes[lf - 1] != '\r') {
      ADD_FAILURE() << "line " << lines.size() + 1 << " does not end in CR LF";
      break;
    }
    lines.push_back(bytes.substr(start, lf - 1 - start));
    start = lf + 1;
  }
  return lines;
}

// Why |field| is not a well-formed encoded field; empty when it is.
inline std::string FieldFault(std::string_view field) {
  if (field.size() < 18 || (field.size() - 2) % 16 != 0) return "length " + std::to_string(field.size());
  const char key = field.back();
  if (NextLetter(field.front()) != key) return "opening letter is not the one before the key letter";
  for (char c : field.substr(1, field.size() - 2))
    if (c < 'A' || c > 'Z' || c == key) return std::string("inner letter ") + c;
  return {};
}

// The fields after the 18-letter marker, cut as the loader cuts them.
inline std::vector<std::string> FieldsAfterMarker(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 18;
  while (start < line.size()) {
    const std::size_t end = line.find(NextLetter(line[start]), start + 1);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end + 1;
    fields.emplace_back(line.substr(start, stop - start));
    start = stop;
  }
  return fields;
}

// The whole outside check: header, letters only, CR LF, field shapes, markers
// of 18 letters, 9 fields after an account marker and 5 after a proxy marker.
// Returns the decoded markers in file order.
inline std::vector<std::string> CheckStoreFile(const std::string& bytes, const StoreKey& key = DefaultKey()) {
  std::vector<std::string> markers;
  const std::vector<std::string> lines = CrLfLines(bytes);
  if (lines.empty()) {
    ADD_FAILURE() << "no header line";
    return markers;
  }
  EXPECT_EQ(FieldFault(lines[0]), "");
  EXPECT_EQ(lines[0].size(), 34u);
  EXPECT_EQ(DecodeField(lines[0], key), kStoreHeader);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    const std::string marker = DecodeField(std::string_view(line).substr(0, 18), key);
    EXPECT_EQ(FieldFault(std::string_view(line).substr(0, 18)), "");
    EXPECT_TRUE(marker.size() >= 1 && marker.size() <= 5) << marker;
    const bool account = !marker.empty() && marker[0] >= 'A' && marker[0] <= 'Y';
    const bool proxy = !marker.empty() && marker[0] >= 'a' && marker[0] <= 'y';
    EXPECT_TRUE(account || proxy) << marker;
    for (char c : marker) EXPECT_EQ(account ? (c >= 'A' && c <= 'Y') : (c >= 'a' && c <= 'y'), true) << marker;
    const std::vector<std::string> fields = FieldsAfterMarker(line);
    EXPECT_EQ(fields.size(), account ? 9u : 5u);
    for (const std::string& f : fields) EXPECT_EQ(FieldFault(f), "") << f;
    markers.push_back(marker);
  }
  return markers;
}

}  // namespace ltc::test
