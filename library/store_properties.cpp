#include "library/store_properties.h"

#include "library/model/exceptions.h"

namespace ltc {

void SetStoreIntProperty(CLibrary&, ObjectEntry&, int, int) { throw CLTCException(ltc_error::kBadProperty); }

void SetStoreTextProperty(CLibrary&, ObjectEntry&, int, const char*) {
  throw CLTCException(ltc_error::kBadProperty);
}

bool GetStoreIntProperty(const ObjectEntry&, int, int*) { return false; }

bool GetStoreTextProperty(const ObjectEntry&, int, std::string*) { return false; }

int StoreChildCount(int childKind) { return childKind == kKindAccount || childKind == kKindProxy ? 0 : -1; }

int GetStoreRecordOperation(CLibrary&, int, int, int, int) { return 0; }

}  // namespace ltc
