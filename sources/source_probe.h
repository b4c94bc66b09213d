#pragma once
// One question asked of a server about one file (or one folder's listing), and
// its answer. Texts are UTF-8; a password is held only here and in libcurl.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/secret_memory.h"

namespace ltc {

// A user and password for a server or a proxy; the password is wiped when it goes,
// and while one is held the process is not dumpable.
struct ServerLogin {
  std::string user;
  std::string password;
  SecretHold hold;

  ServerLogin() = default;
  ServerLogin(std::string u, std::string p) : user(std::move(u)), password(std::move(p)) {}
  ServerLogin(const ServerLogin& other) : user(other.user), password(other.password) {}
  ServerLogin& operator=(const ServerLogin& other) {
    if (this != &other) {
      WipeText(password);
      user = other.user;
      password = other.password;
    }
    return *this;
  }
  ~ServerLogin() { WipeText(password); }
};

// A proxy server every request goes through.
struct ProxyServer {
  std::string host;
  std::uint16_t port = 0;
  std::optional<ServerLogin> login;
};

enum class ProbeKind {
  kHttp,     // HEAD (GET of byte 0 where HEAD is refused), redirects followed
  kFtp,      // SIZE and MDTM of the file
  kFtpList,  // NLST of a folder (the URL ends with "/")
};

struct Probe {
  ProbeKind kind = ProbeKind::kHttp;
  std::string url;  // never with a user or password in it
  std::optional<ServerLogin> login;  // FTP: the account's; none: anonymous
};

enum class ProbeOutcome {
  kOk,
  kRefused,          // the server answered with an error status
  kLoginRefused,     // the FTP server refused the login
  kTimedOut,
  kNoHost,           // the server's name does not resolve
  kNoConnection,     // refused, reset or closed before an answer
  kTooManyRedirects,
  kProxyFailed,      // the proxy cannot be resolved or reached
  kStopped,          // the check was stopped before this one was asked
  kFailed,           // anything else: |detail| says what
};

// Why a question failed without the server's answer: one of source_message's
// texts, and the errno of the system call beneath it (0 when none).
struct ProbeFailure {
  std::string_view text;
  int systemError = 0;
};

struct ProbeResult {
  ProbeOutcome outcome = ProbeOutcome::kFailed;
  int status = 0;            // the last HTTP status or FTP reply code; 0 when none came
  std::string statusLine;    // the server's words: "404 Not Found", "550 No such file"
  long long size = -1;       // bytes; -1 unknown
  long long time = -1;       // seconds since 1970 (UTC); -1 unknown
  std::vector<std::string> redirects;  // each URL followed, in order
  std::vector<std::string> names;      // kFtpList: the listing
  ProbeFailure failure;      // for a failure without a status
};

}  // namespace ltc
