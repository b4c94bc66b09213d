#pragma once
// Local calendar time and seconds since 1970-01-01 00:00 UTC.
#include <ctime>

namespace ltc {

// What mktime gives for |fields| with the daylight flag -1: the seconds of
// that local time, daylight saving time decided by the zone's rules; -1 when
// it cannot be converted. The zone is the one of the last tzset (or mktime).
long long LocalToUtcSeconds(const std::tm& fields);

}  // namespace ltc
