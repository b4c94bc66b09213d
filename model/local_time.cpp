#include "model/local_time.h"

#include <optional>

namespace ltc {
namespace {

constexpr std::time_t kDay = 24 * 60 * 60;

std::optional<long> OffsetAt(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::nullopt;
  return local.tm_gmtoff;
}

bool SameFields(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

}  // namespace

long long LocalToUtcSeconds(const std::tm& fields) {
  // mktime rereads the zone on every call (without TZ, a stat of
  // /etc/localtime each time). Away from any change of the zone's offset the
  // local time has exactly one instant, found with localtime_r alone: the
  // fields read as UTC, less the offset there. Near a change (within a day),
  // and for fields out of their ranges, mktime decides.
  std::tm utc = fields;
  const std::time_t asUtc = timegm(&utc);
  if (asUtc != static_cast<std::time_t>(-1) && SameFields(utc, fields)) {
    if (const auto offset = OffsetAt(asUtc)) {
      const std::time_t t = asUtc - *offset;
      std::tm back{};
      if (localtime_r(&t, &back) && back.tm_gmtoff == *offset && SameFields(back, fields) &&
          OffsetAt(t - kDay) == offset && OffsetAt(t + kDay) == offset)
        return static_cast<long long>(t);
    }
  }
  std::tm local = fields;
  local.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&local));
}

}  // namespace ltc
