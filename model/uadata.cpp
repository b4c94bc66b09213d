/*
 * Clearing empties the lists of plain pointers first, then the store owning their objects.
 */
#include "model/uadata.h"

namespace ltc {

CUAData::CUAData() : date(std::time(nullptr)) {}

CUAData::~CUAData() = default;

void CUAData::ClearContent() {
  tasks.clear();
  browseList.clear();
  browseIds.clear();
  store_.clear();
}

}  // namespace ltc
