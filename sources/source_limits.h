#pragma once
// The limits of asking servers about a document's files, in one place.
#include <cstddef>

namespace ltc {

inline constexpr int kDefaultProbeJobs = 8;         // requests in flight at once
inline constexpr int kMaxProbeJobs = 64;
inline constexpr int kProbesPerHost = 2;            // connections to one server
inline constexpr int kDefaultProbeTimeoutSeconds = 10;
inline constexpr int kMaxProbeTimeoutSeconds = 3600;
inline constexpr int kMaxRedirects = 10;
inline constexpr std::size_t kMaxListingBytes = 8u << 20;  // an FTP folder's listing
inline constexpr std::size_t kMaxDiscardedBytes = 64u << 10;  // of a body nobody asked for
inline constexpr std::size_t kMaxHeaderLineBytes = 8192;  // a status line kept for the report
inline constexpr int kProbePollMilliseconds = 100;    // how often progress is told while waiting
inline constexpr const char* kMaskedSecret = "****";   // what verbose output shows for a password

}  // namespace ltc
