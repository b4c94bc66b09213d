#pragma once
// One probe's transfer: its easy handle set up for the question, what the server
// said gathered by libcurl's callbacks, and the answer read when it is done.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sources/curl_handles.h"
#include "sources/probe_runner.h"
#include "sources/source_probe.h"

namespace ltc {

class ProbeTransfer {
 public:
  ProbeTransfer(const Probe& probe, std::size_t number, const ProbeSettings& settings);
  ProbeTransfer(const ProbeTransfer&) = delete;
  ProbeTransfer& operator=(const ProbeTransfer&) = delete;

  // A fresh easy handle for the current URL and method; false when libcurl refused it.
  bool Prepare();
  CURL* easy() const { return easy_.get(); }

  enum class Next { kDone, kAgain };
  // Reads the finished request: kAgain when it must be asked again (a redirect
  // to follow, HEAD refused), after which Prepare is due.
  Next Finish(CURLcode code);
  // The transfer was never finished.
  void Stop();

  ProbeResult& result() { return result_; }
  std::size_t index() const { return number_; }

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnTrace(CURL* easy, curl_infotype type, char* data, std::size_t size, void* self);
  void Trace(char direction, std::string_view text);
  void Fail(CURLcode code);
  Next FinishHttp();
  void FinishFtp();

  const Probe& probe_;
  const std::size_t number_;
  const ProbeSettings& settings_;
  std::vector<std::string_view> secrets_;
  EasyHandle easy_;
  HeaderList headers_;
  std::string url_;
  bool rangeGet_ = false;  // HEAD was refused: GET of byte 0
  bool bodyCut_ = false;   // the body was cut off on purpose
  std::size_t discarded_ = 0;
  std::string body_;
  std::string statusLine_;
  long long rangeTotal_ = -1;  // from Content-Range
  ProbeResult result_;
};

}  // namespace ltc
