#pragma once
// What the library knows about its latest failure, printed after its message:
// the file and the system's reason, what a reader found, and for a refused item
// the item as the user gave it and how to fix it.
#include <functional>
#include <string>
#include <string_view>

namespace ltpk::cli {

// How an item the library names (a CP932 text of the document) reads to the user.
struct ItemLookup {
  std::string shown;       // the item as the user gave it (UTF-8)
  bool isSaveName = false; // the library's text is that item's save name
};
using FindItem = std::function<ItemLookup(std::string_view cp932)>;

// The name (UTF-8) of an archive's record, counted from 0; empty when unknown.
using NameRecord = std::function<std::string(int record)>;

// Prints the detail of the latest failed save or load, if the library keeps any.
// |findItem| may be empty: the library's text is then shown as it is. A reason
// found in an archive record is shown with that record's name by |nameRecord|.
void PrintFailureDetail(const FindItem& findItem = {}, const NameRecord& nameRecord = {});

}  // namespace ltpk::cli
