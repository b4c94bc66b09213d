// Moving a loaded document from one handle to another.
#include <new>

#include "library/library_handle.h"
#include "library/ltclib_tools.h"

namespace ltclib {

bool MoveDocument(LTCHandle from, LTCHandle to) {
  if (!from || !to) return false;
  if (from == to) return true;
  ltc::CLibrary& source = from->library;
  ltc::CLibrary& target = to->library;
  target.ClearDocument();
  target.document = std::move(source.document);
  source.document = ltc::CUAData();
  source.RebuildIds();
  try {
    target.RebuildIds();
  } catch (const std::bad_alloc&) {
    target.ClearDocument();
    return false;
  }
  return true;
}

}  // namespace ltclib
