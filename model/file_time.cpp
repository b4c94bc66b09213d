/*
 * Converts between seconds and a file's local calendar fields; storing sets hasTime, but reading
 * does not consult it, so that check is the caller's.
 */
#include "model/file_time.h"

#include "model/local_time.h"

namespace ltc {

bool SetFileTime(File& file, std::time_t seconds) {
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return false;
  // std::tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
  file.year = local.tm_year + 1900;
  file.month = local.tm_mon + 1;
  file.day = local.tm_mday;
  file.hour = local.tm_hour;
  file.minute = local.tm_min;
  file.second = local.tm_sec;
  file.hasTime = 1;
  return true;
}

long long FileTimeOf(const File& file) {
  std::tm local{};
  local.tm_year = file.year - 1900;
  local.tm_mon = file.month - 1;
  local.tm_mday = file.day;
  local.tm_hour = file.hour;
  local.tm_min = file.minute;
  local.tm_sec = file.second;
  local.tm_isdst = -1;
  return LocalToUtcSeconds(local);
}

}  // namespace ltc
