#pragma once
// An operation table that forwards to the library and records the calls a build
// makes, one line each: "6", "9 <kind> =<id>", "10 <id> <property> <value>",
// "11 <id> <property> <text as UTF-8>", "17 <id> <path as UTF-8> <kind>".
#include <functional>
#include <string>
#include <vector>

#include "library/ltclib.h"

namespace ltpk::test {

struct OperationLog {
  std::vector<std::string> calls;
  // When set, operation 17 runs this instead of the library's save.
  std::function<int(LTCHandle, int, const char*, int)> save;
};

// The bound table with its entries 6, 9, 10, 11 and 17 recording into |log|.
// One log at a time: the table's functions reach it through a process-wide pointer.
LTCOperationTable RecordingTable(OperationLog* log);

}  // namespace ltpk::test
