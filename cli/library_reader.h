#pragma once
// Reading the library through its operation table, texts as UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "library/ltclib_tools.h"

namespace ltpk::cli {

// UTF-8 of a library text (code page 932); unconvertible bytes are kept as they are.
std::string Utf8(std::string_view cp932);
// Code page 932 of a UTF-8 text; nothing when it cannot be written in that code page.
std::optional<std::string> Cp932(std::string_view utf8);

class LibraryReader {
 public:
  LibraryReader(const LTCOperationTable& ops, LTCHandle handle) : ops_(ops), handle_(handle) {}

  // The text property as UTF-8; nothing when it is not readable for the object.
  std::optional<std::string> Text(int id, int property) const;
  std::optional<int> Int(int id, int property) const;
  // The same through the facts for tools, which also read what only the set operations reach.
  std::optional<std::string> FactText(int id, int property) const;
  std::optional<int> FactInt(int id, int property) const;
  int ChildCount(int id, int childKind) const { return ops_.GetChildCount(handle_, id, childKind); }
  int ChildId(int parentId, int childKind, int n) const { return ops_.GetChildId(handle_, parentId, childKind, n); }
  LTCHandle handle() const { return handle_; }

 private:
  const LTCOperationTable& ops_;
  LTCHandle handle_;
};

// The last-error text of the library, as UTF-8.
std::string LastLibraryError();

}  // namespace ltpk::cli
