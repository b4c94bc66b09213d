// Probes against a loopback HTTP server: what each kind of answer gives, the
// limit per server, the timeout, stopping.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "loopback_server.h"
#include "sources/probe_runner.h"
#include "sources/source_messages.h"
#include "test_env.h"

namespace ltc {
namespace {

using test::LoopbackServer;
using test::ScopedTempDir;

// Each test has its own server and log folder. SetUp hands the folder's path to the server, and
// the tests read back from the files there what the server saw. When the server does not start,
// the fatal failure in SetUp keeps the test body from running.
class ProbeRunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    server_ = LoopbackServer::Start("http_server.py", {logs_.path()});
    ASSERT_TRUE(server_);
  }
  std::string Url(const std::string& path) const { return server_->Origin("http") + path; }
  // The file is read anew at each call, and a missing one counts as 0.
  int Connections() const {
    const auto text = test::ReadFileBytes(logs_ / "connections");
    return text ? std::atoi(text->c_str()) : 0;
  }
  ProbeSettings Settings() const {
    ProbeSettings settings;
    settings.userAgent = "cairn/test";
    return settings;
  }

  // Declared before server_ and so destroyed after it: the folder outlives the server that writes
  // there.
  ScopedTempDir logs_;
  // The proxy variables of the test's own environment play no part.
  test::ScopedEnv http_{"http_proxy", std::nullopt}, all_{"all_proxy", std::nullopt}, ALL_{"ALL_PROXY", std::nullopt};
  std::unique_ptr<LoopbackServer> server_;
};

struct AnswerCase {
  const char* path;
  ProbeOutcome outcome;
  int status;
  const char* statusLine;  // for a refusal
  // In bytes; -1 where no size is expected.
  long long size;
  // Seconds since 1970 in UTC; -1 where no time is expected.
  long long time;
  // How many redirects are followed before the probe ends.
  std::size_t redirects;
};

constexpr long long kLastModified = 1796119200;  // 2026-12-01 10:00:00 UTC

TEST_F(ProbeRunnerTest, EachAnswerReadAsTheClientReadsIt) {
  // /moved/3 takes 4 redirects and /moved/9 takes 10, the most that are followed. /moved/10 would
  // need an eleventh, so the probe ends with the 301 it got last and has neither size nor time;
  // the endless /loop/a stops at the same count. The 206 of /nohead/b.bin is the answer to a GET
  // for a part of the file, which counts as success like a 200.
  const AnswerCase cases[] = {
      {"/ok/a.zip", ProbeOutcome::kOk, 200, "", 12, kLastModified, 0},
      {"/missing", ProbeOutcome::kRefused, 404, "404 Not Found", -1, -1, 0},
      {"/moved/3", ProbeOutcome::kOk, 200, "", 12, kLastModified, 4},
      {"/moved/9", ProbeOutcome::kOk, 200, "", 12, kLastModified, 10},
      {"/moved/10", ProbeOutcome::kTooManyRedirects, 301, "301 Moved Permanently", -1, -1, 10},
      {"/loop/a", ProbeOutcome::kTooManyRedirects, 301, "301 Moved Permanently", -1, -1, 10},
      {"/nohead/b.bin", ProbeOutcome::kOk, 206, "", 5000, kLastModified, 0},
  };
  std::vector<Probe> probes;
  for (const AnswerCase& c : cases) probes.push_back(Probe{ProbeKind::kHttp, Url(c.path), std::nullopt});
  const std::vector<ProbeResult> results = RunProbes(probes, Settings());
  ASSERT_EQ(results.size(), std::size(cases));
  // Results stand in the order of the probes, so one index serves both lists.
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(results[i].outcome, cases[i].outcome) << results[i].failure.text;
    EXPECT_EQ(results[i].status, cases[i].status);
    // The table leaves the status line empty for successful rows, where it is not compared.
    if (cases[i].outcome != ProbeOutcome::kOk) {
      EXPECT_EQ(results[i].statusLine, cases[i].statusLine);
    }
    EXPECT_EQ(results[i].size, cases[i].size);
    EXPECT_EQ(results[i].time, cases[i].time);
    EXPECT_EQ(results[i].redirects.size(), cases[i].redirects);
  }
  // Index 2 is /moved/3. The last entry is the address that finally answered, not the last one
  // that redirected.
  EXPECT_EQ(results[2].redirects.back(), Url("/ok/final"));
  const auto log = test::ReadFileBytes(logs_ / "requests");
  ASSERT_TRUE(log);
  // Both methods appear for the one probe, so the GET came in addition to the HEAD. The lines also
  // show that the user agent from Settings is sent with each.
  EXPECT_NE(log->find("HEAD /nohead/b.bin cairn/test"), std::string::npos);
  EXPECT_NE(log->find("GET /nohead/b.bin cairn/test"), std::string::npos);
}

TEST_F(ProbeRunnerTest, AThousandFilesOnOneServerUseTwoConnections) {
  std::vector<Probe> probes;
  for (int i = 0; i < 1000; ++i) probes.push_back(Probe{ProbeKind::kHttp, Url("/ok/" + std::to_string(i)), std::nullopt});
  ProbeSettings settings = Settings();
  // Far more jobs than the two connections allowed below, so it is the limit per server that holds
  // the count down and not the number of jobs.
  settings.jobs = 16;
  const std::vector<ProbeResult> results = RunProbes(probes, settings);
  ASSERT_EQ(results.size(), probes.size());
  for (const ProbeResult& r : results) ASSERT_EQ(r.outcome, ProbeOutcome::kOk) << r.failure.text;
  // The lower bound catches a log that was not written, for which Connections gives 0 and the
  // upper bound alone would pass.
  EXPECT_GE(Connections(), 1);
  EXPECT_LE(Connections(), 2);
}

TEST_F(ProbeRunnerTest, ASlowServerTimesOutAndTheRestStillAnswer) {
  ProbeSettings settings = Settings();
  // The limit counts for each probe by itself: /slow/a runs into it while /ok/b still gets its
  // answer.
  settings.timeoutSeconds = 1;
  const std::vector<Probe> probes = {{ProbeKind::kHttp, Url("/slow/a"), std::nullopt},
                                     {ProbeKind::kHttp, Url("/ok/b"), std::nullopt}};
  const std::vector<ProbeResult> results = RunProbes(probes, settings);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].outcome, ProbeOutcome::kTimedOut);
  EXPECT_EQ(results[1].outcome, ProbeOutcome::kOk);
}

TEST_F(ProbeRunnerTest, UnreachableAndUnknownServers) {
  const int closed = test::ClosedLoopbackPort();
  // The first address has a port where nothing listens, so the connection is refused at once.
  // Names under .invalid are reserved and never resolve, so no real host can make the second probe
  // succeed.
  const std::vector<Probe> probes = {
      {ProbeKind::kHttp, "http://127.0.0.1:" + std::to_string(closed) + "/a", std::nullopt},
      {ProbeKind::kHttp, "http://no-such-host.invalid/a", std::nullopt},
      // A redirect may not lead off the web protocols.
      {ProbeKind::kHttp, "file:///etc/passwd", std::nullopt}};
  const std::vector<ProbeResult> results = RunProbes(probes, Settings());
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].outcome, ProbeOutcome::kNoConnection);
  EXPECT_EQ(results[1].outcome, ProbeOutcome::kNoHost);
  EXPECT_EQ(results[2].outcome, ProbeOutcome::kFailed);
  // Each failure in a text of our own, the system's reason beside it where there is one.
  EXPECT_EQ(results[0].failure.text, source_message::kNotConnected);
  EXPECT_EQ(results[0].failure.systemError, ECONNREFUSED);
  EXPECT_EQ(results[1].failure.text, source_message::kNoHost);
  // A failed name lookup leaves no errno value to report, and 0 stands for none.
  EXPECT_EQ(results[1].failure.systemError, 0);
  EXPECT_EQ(results[2].failure.text, source_message::kProtocol);
}

TEST_F(ProbeRunnerTest, StoppingLeavesTheRestUnasked) {
  std::vector<Probe> probes;
  for (int i = 0; i < 50; ++i) probes.push_back(Probe{ProbeKind::kHttp, Url("/slow/" + std::to_string(i)), std::nullopt});
  ProbeSettings settings = Settings();
  int calls = 0;
  // The return value says whether to go on: true for calls 1 and 2, false from the third.
  settings.progress = [&](std::size_t, std::size_t) { return ++calls < 3; };
  const std::vector<ProbeResult> results = RunProbes(probes, settings);
  ASSERT_EQ(results.size(), probes.size());
  // Every probe still has its result, and those under way when the run stops are reported just
  // like those never begun.
  for (const ProbeResult& r : results) EXPECT_EQ(r.outcome, ProbeOutcome::kStopped);
}

TEST_F(ProbeRunnerTest, AProxyThatDoesNotAnswerIsFoundBeforehand) {
  ProxyServer proxy;
  proxy.host = "127.0.0.1";
  proxy.port = static_cast<std::uint16_t>(test::ClosedLoopbackPort());
  // A value is the reason why the proxy cannot be reached; an empty optional means that it can.
  const std::optional<ProbeFailure> why = ProxyUnreachable(proxy, 2);
  ASSERT_TRUE(why);
  EXPECT_EQ(why->text, source_message::kNotConnected);
  EXPECT_EQ(why->systemError, ECONNREFUSED);
  // Only the port changes, to one where the test's server listens, so the different answer comes
  // from that alone.
  proxy.port = static_cast<std::uint16_t>(server_->port());
  EXPECT_FALSE(ProxyUnreachable(proxy, 2));
}

}  // namespace
}  // namespace ltc
