#pragma once
// The records an opened archive carries into the next save: refused at the open when
// one could not be carried (a name no unpack may write, a record its document does
// not name), and restored into nothing, every one, before a save copies them.
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/document_read.h"
#include "app/authoring/item_entry.h"

namespace ltpk {

// Why the archive of |records|, whose document gave |items|, cannot be opened, in the
// words the archive's check uses ("attachment ../x, record 1 at offset 773: name is
// not a plain file name"); nothing when every record can be carried.
std::optional<std::string> RecordsRefusal(const std::vector<RecordFacts>& records, const std::vector<ItemEntry>& items);

// A carried record of |items| that does not restore with |code| (CP932; empty: none).
struct DamagedRecord {
  std::string saveName;  // UTF-8
  std::string reason;    // what the archive's check finds, UTF-8
};
// The first carried record of |items| that does not restore soundly, or nothing.
std::optional<DamagedRecord> FirstDamagedRecord(const std::vector<ItemEntry>& items, const std::string& code);

}  // namespace ltpk
