#pragma once
// A file's time: kept as local calendar fields, given and read as seconds since
// 1970-01-01 00:00:00 UTC.
#include <ctime>

#include "model/uadata.h"

namespace ltc {

// Stores |seconds| as the local calendar time of the system and sets the has-time
// flag; false, and the file unchanged, when the time has no local calendar form.
bool SetFileTime(File& file, std::time_t seconds);

// The stored local time as seconds, daylight saving time decided by the zone's
// rules (mktime with the daylight flag -1); -1 when it cannot be converted.
long long FileTimeOf(const File& file);

}  // namespace ltc
