// libcurl's global set-up, once per process.
#include "sources/curl_handles.h"

namespace ltc {

bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

}  // namespace ltc
