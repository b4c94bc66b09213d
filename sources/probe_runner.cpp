// The multi loop: probes started per server as room allows, finished ones read,
// redirected and refused ones asked again on the same transfer.
#include "sources/probe_runner.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>

#include "sources/curl_handles.h"
#include "sources/probe_transfer.h"
#include "sources/source_messages.h"
#include "sources/source_url.h"

namespace ltc {
namespace {

// Indexes of the probes not yet started, in input order, and the number started but not yet done.
// A probe counts against the server of its first URL, even after a redirect elsewhere.
struct ServerQueue {
  std::deque<std::size_t> waiting;
  int active = 0;
};

// One run over a fixed list. Start raises the server's and the run's active counts and Done lowers
// both, so each probe must pass through Done exactly once for done_ to reach the total and end the
// loop. The probes and settings are held by reference and must outlive the object.
class ProbeRun {
 public:
  ProbeRun(const std::vector<Probe>& probes, const ProbeSettings& settings)
      : probes_(probes), settings_(settings), results_(probes.size()), transfers_(probes.size()),
        serverOf_(probes.size()), finished_(probes.size()) {
    jobs_ = std::clamp(settings.jobs, 1, kMaxProbeJobs);
    for (std::size_t i = 0; i < probes.size(); ++i) {
      auto [at, added] = servers_.try_emplace(ServerOf(probes[i].url));
      // Map nodes keep their address when others are added, so these pointers stay valid.
      if (added) order_.push_back(&*at);
      at->second.waiting.push_back(i);
      serverOf_[i] = &at->second;
    }
  }

  std::vector<ProbeResult> Run() {
    if (!CurlReady() || !(multi_ = MultiHandle(curl_multi_init()))) return FailAll(source_message::kNoSetUp);
    curl_multi_setopt(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(kProbesPerHost));
    curl_multi_setopt(multi_.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(jobs_));
    // Room for at least one kept connection per server: 8 jobs over 20 servers keep up to 20.
    curl_multi_setopt(multi_.get(), CURLMOPT_MAXCONNECTS, static_cast<long>(std::max<std::size_t>(
                                                             static_cast<std::size_t>(jobs_), order_.size())));
    while (done_ < probes_.size()) {
      StartWaiting();
      int running = 0;
      curl_multi_perform(multi_.get(), &running);
      ReadFinished();
      // Asked on every turn, even when nothing finished, so a stop is noticed after at most about
      // one poll interval.
      if (settings_.progress && !settings_.progress(done_, probes_.size())) {
        StopAll();
        break;
      }
      // With nothing in flight there is nothing to wait for, as when each probe just started
      // failed at once; the loop then goes straight on to start more.
      if (active_ > 0 && done_ < probes_.size())
        curl_multi_poll(multi_.get(), nullptr, 0, kProbePollMilliseconds, nullptr);
    }
    return std::move(results_);
  }

 private:
  std::vector<ProbeResult> FailAll(std::string_view why) {
    for (ProbeResult& r : results_) r.outcome = ProbeOutcome::kFailed, r.failure = ProbeFailure{why};
    return std::move(results_);
  }

  // As many waiting probes as the room in flight and per server allows, taking
  // the servers in turn.
  void StartWaiting() {
    bool started = true;
    // Each round takes at most one probe per server. With 3 jobs, room for two per server, five
    // probes waiting for A and one for B, the order is A, B, A. A round that starts nothing ends
    // the loop.
    while (started && active_ < jobs_) {
      started = false;
      for (auto* server : order_) {
        ServerQueue& queue = server->second;
        if (active_ >= jobs_) break;
        if (queue.waiting.empty() || queue.active >= kProbesPerHost) continue;
        const std::size_t i = queue.waiting.front();
        queue.waiting.pop_front();
        Start(i);
        started = true;
      }
    }
  }

  void Start(std::size_t i) {
    transfers_[i] = std::make_unique<ProbeTransfer>(probes_[i], i, settings_);
    ++serverOf_[i]->active;
    ++active_;
    // A probe that cannot be added frees its place at once, so the same round can use it.
    if (!Add(*transfers_[i])) Done(i, source_message::kNotAsked);
  }

  bool Add(ProbeTransfer& transfer) {
    return transfer.Prepare() && curl_multi_add_handle(multi_.get(), transfer.easy()) == CURLM_OK;
  }

  // The transfer must be out of the multi handle by now, because the reset destroys it. Its result
  // is moved out first.
  void Done(std::size_t i, std::string_view failure = {}) {
    ProbeTransfer& transfer = *transfers_[i];
    results_[i] = std::move(transfer.result());
    if (!failure.empty()) results_[i].outcome = ProbeOutcome::kFailed, results_[i].failure = ProbeFailure{failure};
    transfers_[i].reset();
    finished_[i] = true;
    --serverOf_[i]->active;
    --active_;
    ++done_;
  }

  void ReadFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* const easy = message->easy_handle;
      // The message is no longer valid once its handle is removed, so the code and handle are
      // copied before that.
      const CURLcode code = message->data.result;
      char* owner = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
      // Removal comes before Finish and Add because Prepare replaces the easy handle, which must
      // not be destroyed while the multi handle still uses it.
      curl_multi_remove_handle(multi_.get(), easy);
      auto* transfer = reinterpret_cast<ProbeTransfer*>(owner);
      const std::size_t i = transfer->index();
      if (transfer->Finish(code) == ProbeTransfer::Next::kAgain) {
        // Asking again keeps the probe's place in flight, so the active counts stay as they are.
        if (!Add(*transfer)) Done(i, source_message::kNotAsked);
      } else {
        Done(i);
      }
    }
  }

  void StopAll() {
    for (std::size_t i = 0; i < transfers_.size(); ++i) {
      if (transfers_[i]) {
        // Transfers still held are those in flight; each leaves the multi handle before it is
        // destroyed. Results already finished are kept below.
        curl_multi_remove_handle(multi_.get(), transfers_[i]->easy());
        transfers_[i].reset();
      }
    }
    for (std::size_t i = 0; i < results_.size(); ++i)
      if (!Finished(i)) results_[i] = ProbeResult{}, results_[i].outcome = ProbeOutcome::kStopped;
  }

  bool Finished(std::size_t i) const { return finished_[i]; }

  const std::vector<Probe>& probes_;
  const ProbeSettings& settings_;
  std::vector<ProbeResult> results_;
  std::vector<std::unique_ptr<ProbeTransfer>> transfers_;
  std::map<std::string, ServerQueue> servers_;
  std::vector<std::pair<const std::string, ServerQueue>*> order_;  // first seen first
  std::vector<ServerQueue*> serverOf_;
  std::vector<bool> finished_;
  MultiHandle multi_;
  int jobs_ = kDefaultProbeJobs;
  int active_ = 0;
  std::size_t done_ = 0;
};

}  // namespace

std::vector<ProbeResult> RunProbes(const std::vector<Probe>& probes, const ProbeSettings& settings) {
  if (probes.empty()) return {};
  return ProbeRun(probes, settings).Run();
}

std::optional<ProbeFailure> ProxyUnreachable(const ProxyServer& proxy, int timeoutSeconds) {
  if (!CurlReady()) return ProbeFailure{source_message::kNoSetUp};
  const EasyHandle easy(curl_easy_init());
  if (!easy) return ProbeFailure{source_message::kNoSetUp};
  const std::string url = ProxyUrl(proxy) + "/";
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  // An empty proxy turns off the environment's proxies; otherwise the test could go through the
  // very proxy it is meant to reach.
  curl_easy_setopt(easy.get(), CURLOPT_PROXY, "");
  // The proxy is addressed as if it were the server, and the transfer ends once connected, with no
  // request sent.
  curl_easy_setopt(easy.get(), CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
  const CURLcode code = curl_easy_perform(easy.get());
  if (code == CURLE_OK) return std::nullopt;
  long systemError = 0;
  if (code == CURLE_COULDNT_CONNECT) curl_easy_getinfo(easy.get(), CURLINFO_OS_ERRNO, &systemError);
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return ProbeFailure{source_message::kNoProxyHost};
    case CURLE_OPERATION_TIMEDOUT: return ProbeFailure{source_message::kTimedOut};
    case CURLE_COULDNT_CONNECT: return ProbeFailure{source_message::kNotConnected, static_cast<int>(systemError)};
    default: return ProbeFailure{source_message::kFailed};
  }
}

}  // namespace ltc
