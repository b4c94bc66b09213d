#pragma once
// Reading a loaded document back into what the window's Save writes it from:
// the main dialog's fields and the item list.
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/item_entry.h"

namespace ltpk {

// The fields and items of one document, in the order the Save writes them.
struct ListedDocument {
  DocumentFields fields;  // the code fields stay empty: the document does not hold the code
  std::vector<ItemEntry> items;
};

// One record of the archive the document was loaded from (its index and heads).
struct RecordFacts {
  std::string name;  // CP932, as the record gives it
  long long offset = 0;
  long long restoredSize = -1;  // -1 when encrypted or not compressed
  bool encrypted = false;
};

// Reads the document loaded in |library| (from |archivePath|, CP932, with |records|
// when it is an archive) back into fields and items: name, title and subtitle from the
// creator and the display name, the temporary-folder choice from the task folder, FTP
// and HTTP files as URLs, attachments as carried items. Nothing, with what the document
// holds that the list cannot represent in |holds| (UTF-8 phrases), when the Save of
// those fields and items would not write it again.
std::optional<ListedDocument> ReadListedDocument(const LibraryLink& library, const std::string& archivePath,
                                                 const std::vector<RecordFacts>& records,
                                                 std::vector<std::string>* holds);

}  // namespace ltpk
