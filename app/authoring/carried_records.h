#pragma once
// The records an opened archive carries into the next save: refused at the open when
// one could not be carried (a name no unpack may write, a record its document does
// not name). The library's save restores each into nothing before it copies them.
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/document_read.h"
#include "app/authoring/item_entry.h"

namespace ltpk {

// Why the archive of |records| cannot be opened, in the words the archive's check
// uses in the language in use ("attachment ../x, record 1 at offset 773: name is not
// a plain file name");
// nothing when every record has a name an unpack may write.
std::optional<std::string> UnsafeRecordName(const std::vector<RecordFacts>& records);
// The same for the first of |records| that no carried item of |items| (read from the
// archive's document) names; nothing when the document names them all.
std::optional<std::string> UnnamedRecord(const std::vector<RecordFacts>& records, const std::vector<ItemEntry>& items);

}  // namespace ltpk
