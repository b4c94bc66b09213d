#pragma once
// A test server on the loopback interface: one of the Python scripts in
// tests/fixtures/servers, started with Debian's python3, listening on a port
// the system chose, and killed when the object goes (also when the test
// process dies first).
#include <memory>
#include <string>
#include <vector>

namespace ltc::test {

class LoopbackServer {
 public:
  // Starts |script| with |args| and waits (at most 10 s) for the port it prints;
  // nothing, with the failure added to the test, when it does not come.
  static std::unique_ptr<LoopbackServer> Start(const std::string& script, const std::vector<std::string>& args);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" and the like.
  std::string Origin(const std::string& scheme) const { return scheme + "://127.0.0.1:" + std::to_string(port_); }

 private:
  LoopbackServer(int pid, int port) : pid_(pid), port_(port) {}
  int pid_;
  int port_;
};

// A port on the loopback interface that nothing listens on (bound, then released).
int ClosedLoopbackPort();

}  // namespace ltc::test
