#pragma once
// One account and one proxy of the account and proxy store.
#include <cstdint>
#include <string>

#include "library/ltclib_tools.h"
#include "model/field_values.h"

namespace ltc {

struct AccountRecord {
  std::string name;      // 1011, key of the account table
  std::string userName;  // 2001
  ltclib::SecretText password;  // 1016: in clear in the account object, encoded in the store table
  int number2002 = 0;      // 2002
  std::string serverName;  // 1302
  Protocol protocol = Protocol::kHttp;  // 1301
  std::uint16_t port = 0;  // 1305
  int number2003 = 0;      // 2003
  std::string text2004;    // 2004

  void Reset() { *this = AccountRecord(); }
};

struct ProxyRecord {
  std::string name;        // 1011, key of the proxy table
  std::string serverName;  // 1302
  int number = 0;          // reached by no property
  std::uint16_t port = 0;  // 1305
  std::string userName;    // 2001
  ltclib::SecretText password;  // 1016, held in clear

  void Reset() { *this = ProxyRecord(); }
};

}  // namespace ltc
