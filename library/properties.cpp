#include "library/properties.h"

#include "library/property_table.h"
#include "library/store_properties.h"
#include "model/exceptions.h"

namespace ltc {
namespace {

// Being noreturn, it lets Coded read the optional straight after its test.
[[noreturn]] void Raise(int index) { throw CLTCException(index); }

// These kinds are handled by the store functions, so the accessors test for them before their own
// switch, which has no case for them.
bool IsStanding(int kind) { return kind == kKindStore || kind == kKindAccount || kind == kKindProxy; }

// The row through which |entry| is set by |property| of |form|; raises 2 for a
// kind without properties and 3 when the kind has no such settable property.
const PropertyRow& SetRow(const ObjectEntry& entry, int property, PropertyForm form) {
  if (entry.kind < kKindDocument || entry.kind > kKindBrowse) Raise(ltc_error::kNoProperties);
  const PropertyRow* row = FindPropertyRow(entry.kind, property);
  if (!row || row->form != form || !(row->reach & kReachSet)) Raise(ltc_error::kBadProperty);
  return *row;
}

// The row through which |property| of |form| reads |entry| for |reader|; null when it is not readable.
const PropertyRow* ReadRow(const ObjectEntry& entry, int property, PropertyForm form, PropertyReader reader) {
  const unsigned reach = reader == PropertyReader::kTool ? kReachGet | kReachToolRead : kReachGet;
  const PropertyRow* row = FindPropertyRow(entry.kind, property);
  return row && row->form == form && (row->reach & reach) ? row : nullptr;
}

}  // namespace

void SetIntProperty(CLibrary& library, int id, int property, int value) {
  ObjectEntry& entry = library.Entry(id);
  if (IsStanding(entry.kind)) return SetStoreIntProperty(library, entry, property, value);
  const PropertyRow& row = SetRow(entry, property, PropertyForm::kInt);
  if (!row.setInt(library, entry, value)) Raise(row.errorRow);
}

void SetTextProperty(CLibrary& library, int id, int property, const char* text) {
  ObjectEntry& entry = library.Entry(id);
  if (IsStanding(entry.kind)) return SetStoreTextProperty(library, entry, property, text);
  const PropertyRow& row = SetRow(entry, property, PropertyForm::kText);
  if (!row.setText(library, entry, text)) Raise(row.errorRow);
}

bool GetIntProperty(CLibrary& library, int id, int property, int* value, PropertyReader reader) {
  const ObjectEntry& entry = library.Entry(id);
  if (IsStanding(entry.kind)) return GetStoreIntProperty(entry, property, value);
  const PropertyRow* row = ReadRow(entry, property, PropertyForm::kInt, reader);
  const std::optional<int> result = row ? row->getInt(library, entry) : std::nullopt;
  if (!result) return false;
  if (value) *value = *result;
  return true;
}

bool GetTextProperty(CLibrary& library, int id, int property, std::string* text, PropertyReader reader) {
  const ObjectEntry& entry = library.Entry(id);
  if (IsStanding(entry.kind)) return GetStoreTextProperty(entry, property, text);
  const PropertyRow* row = ReadRow(entry, property, PropertyForm::kText, reader);
  std::optional<std::string> result = row ? row->getText(library, entry) : std::nullopt;
  if (!result) return false;
  if (text) *text = std::move(*result);
  return true;
}

bool GetFolderText(CLibrary& library, int id, int property, int n, std::string* text) {
  const ObjectEntry& entry = library.Entry(id);
  const PropertyRow* row = ReadRow(entry, property, PropertyForm::kText, PropertyReader::kOperation);
  if (!row || !row->folders) return false;
  if (n < 0) {
    *text = *row->getText(library, entry);
    return true;
  }
  const FolderChain& chain = *row->folders(library, entry);
  if (static_cast<std::size_t>(n) >= chain.size()) return false;
  *text = chain[static_cast<std::size_t>(n)].name;
  return true;
}

}  // namespace ltc
