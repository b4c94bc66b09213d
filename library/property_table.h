#pragma once
// The property table: one row for each pair of object kind (1 to 7) and property
// number, saying what the property reaches and how its value is given and read
// back. The set and get operations, the tools' reads, the folder text and the
// link checks all go through these rows; a pair without a row is no property.
#include <optional>
#include <string>

#include "library/library.h"
#include "model/uadata.h"

namespace ltc {

enum class PropertyForm { kInt, kText };

// What may be done with a row, as bits.
enum PropertyReach : unsigned {
  kReachSet = 1,       // SetIntProperty / SetTextProperty
  kReachGet = 2,       // GetIntProperty / GetTextProperty (and so the tools' reads)
  kReachToolRead = 4,  // ReadIntProperty / ReadTextProperty only
};

struct PropertyRow {
  int kind;
  int property;
  PropertyForm form;
  unsigned reach;
  // The CLTCException row a refused value raises (4, a link's row, 13).
  int errorRow;
  // The row's field through its codec. A setter answers false for a refused
  // value and then has stored nothing; a getter answers nothing when the field
  // holds no value to read. Each is null where the row does not reach.
  bool (*setInt)(CLibrary& library, ObjectEntry& entry, int value);
  bool (*setText)(CLibrary& library, ObjectEntry& entry, const char* text);
  std::optional<int> (*getInt)(const CLibrary& library, const ObjectEntry& entry);
  std::optional<std::string> (*getText)(const CLibrary& library, const ObjectEntry& entry);
  // The folder chain that GetFolderText reads beside the row's text; null for none.
  const FolderChain* (*folders)(const CLibrary& library, const ObjectEntry& entry);
};

// The row of |property| for objects of |kind|; null when there is none.
const PropertyRow* FindPropertyRow(int kind, int property);

}  // namespace ltc
