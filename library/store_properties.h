#pragma once
// Properties of the standing objects: the store (id 0), the account (id 1) and the proxy (id 2).
#include <string>

#include "library/library.h"

namespace ltc {

// Raise CLTCException with the store's rows on refusal.
void SetStoreIntProperty(CLibrary& library, ObjectEntry& entry, int property, int value);
void SetStoreTextProperty(CLibrary& library, ObjectEntry& entry, int property, const char* text);
// True when the property is readable for the entry's kind.
bool GetStoreIntProperty(const ObjectEntry& entry, int property, int* value);
bool GetStoreTextProperty(const ObjectEntry& entry, int property, std::string* text);
// Accounts (10) or proxies (11) in the store; -1 for any other kind.
int StoreChildCount(int childKind);
// Operation 15 after the id checks.
int GetStoreRecordOperation(CLibrary& library, int storeId, int selector, int n, int targetId);

}  // namespace ltc
