#pragma once
// The numbered property table: every field of every document object by number.
#include <string>

#include "library/library.h"

namespace ltc {

// Who reads a property: the get operations, or the tools, which also read the
// fields that only the set operations reach (ReadIntProperty, ReadTextProperty).
enum class PropertyReader { kOperation, kTool };

// Raise CLTCException with the table's row on refusal; a refused set stores nothing.
void SetIntProperty(CLibrary& library, int id, int property, int value);
void SetTextProperty(CLibrary& library, int id, int property, const char* text);
// True when the property is readable for the object's kind; raise 1 for a bad id.
bool GetIntProperty(CLibrary& library, int id, int property, int* value,
                    PropertyReader reader = PropertyReader::kOperation);
bool GetTextProperty(CLibrary& library, int id, int property, std::string* text,
                     PropertyReader reader = PropertyReader::kOperation);
// Task property 1202: the destination folder (n < 0) or the n-th folder of its chain.
bool GetFolderText(CLibrary& library, int id, int property, int n, std::string* text);

}  // namespace ltc
