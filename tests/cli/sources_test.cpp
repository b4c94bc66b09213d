// cairn check --sources against servers of the test's own on the loopback: an
// HTTP server, an FTP server with an account and anonymous, an HTTP proxy.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "cairn_runner.h"
#include "loopback_server.h"
#include "test_env.h"

namespace ltc::test {
namespace {

constexpr const char* kPassword = "Zq8-s3cret-pw";
constexpr const char* kProxyPassword = "Yp7-proxy-pw";
// SetUp stamps the FTP files with this time, and the HTTP answers are expected to carry it too.
// The number and its text must change together, and the JSON test repeats both as literals.
constexpr long long kFileTime = 1796119200;  // 2026-12-01 10:00:00 UTC
constexpr const char* kFileTimeText = "2026-12-01 10:00:00 UTC";

// The proxy variables of the test's own environment play no part.
const std::vector<std::pair<std::string, std::optional<std::string>>> kNoProxyVariables = {
    {"http_proxy", std::nullopt}, {"HTTP_PROXY", std::nullopt}, {"https_proxy", std::nullopt},
    {"HTTPS_PROXY", std::nullopt}, {"ftp_proxy", std::nullopt}, {"FTP_PROXY", std::nullopt},
    {"all_proxy", std::nullopt}, {"ALL_PROXY", std::nullopt}, {"no_proxy", std::nullopt},
    {"NO_PROXY", std::nullopt}};

struct FileListText {
  // Copied as it stands into the start tag, for example method="get" remotefolder="/pub"; an empty
  // text is fine.
  std::string attributes;  // of the filelist element
  std::vector<std::string> remoteNames;
};
struct SourceText {
  std::string protocol;
  int port;
  std::string account;  // "" for none
  std::vector<FileListText> lists;
};

// A Cairn of one task with |sources|.
std::string Document(const std::vector<SourceText>& sources) {
  // Nothing put into this text is escaped and the header declares Shift-JIS, so callers should
  // pass plain ASCII without & or < in names and accounts.
  std::string xml =
      "<?xml version='1.0' encoding=\"Shift-JIS\"?>\n<Lattice xmlns=\"x-schema:lattice\"><version>1</version>"
      "<location>local</location><name>D</name><tasklist><task><name>t</name><destination><type>save</type>"
      "<folder>D</folder></destination><sourcelist>";
  // Sources are numbered through the whole document from s1; the JSON test expects that name in
  // its "source" fields.
  int n = 0;
  for (const SourceText& s : sources) {
    xml += "<source><name>s" + std::to_string(++n) + "</name><protocol>" + s.protocol +
           "</protocol><server><name>127.0.0.1</name></server><port>" + std::to_string(s.port) + "</port>";
    // With no account the element is left out altogether, which differs from an account named
    // "anonymous". The first test covers both forms.
    if (!s.account.empty()) xml += "<account>" + s.account + "</account>";
    for (const FileListText& list : s.lists) {
      xml += "<filelist " + list.attributes + "><name>l</name>";
      for (const std::string& name : list.remoteNames) xml += "<file><remote>" + name + "</remote></file>";
      xml += "</filelist>";
    }
    xml += "</source>";
  }
  return xml + "</sourcelist></task></tasklist></Lattice>\n";
}

class SourcesTest : public testing::Test {
 protected:
  // The order matters: the password files must exist before the FTP server and the accounts
  // commands are given them, and both servers must be running before a test asks for their ports.
  void SetUp() override {
    http_ = LoopbackServer::Start("http_server.py", {logs_.path()});
    ASSERT_TRUE(http_);
    const std::string home = Path("ftp");
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((home + "/pub").c_str(), 0755), 0);
    for (const char* name : {"/pub/a.zip", "/pub/b.zip", "/pub/readme.txt"}) {
      ASSERT_TRUE(WriteFileBytes(home + name, "zip data\n"));
      // The time is set after the write, because writing would move it to the present. The content
      // is 9 bytes long, the size that the FTP lines expect.
      const utimbuf times{static_cast<time_t>(kFileTime), static_cast<time_t>(kFileTime)};
      ASSERT_EQ(utime((home + name).c_str(), &times), 0);
    }
    ASSERT_TRUE(WriteFileBytes(Path("pw"), std::string(kPassword) + "\n"));
    ASSERT_TRUE(WriteFileBytes(Path("wrong"), "not-the-password\n"));
    ASSERT_TRUE(WriteFileBytes(Path("proxy-pw"), std::string(kProxyPassword) + "\n"));
    ftp_ = LoopbackServer::Start("ftp_server.py", {home, "alice", Path("pw")});
    ASSERT_TRUE(ftp_);
    // cairn runs in the user's root and so takes the bare name "pw", while the server above gets
    // the full path of the same file. Both sides therefore hold the same password.
    Cairn({"accounts", "add", "ftp-main", "--server", "127.0.0.1", "--user", "alice", "--protocol", "ftp",
           "--password-file", "pw"});
    // Same server and user as ftp-main with another password, so a refused login can only come
    // from the password.
    Cairn({"accounts", "add", "ftp-wrong", "--server", "127.0.0.1", "--user", "alice", "--protocol", "ftp",
           "--password-file", "wrong"});
  }

  CairnResult Cairn(std::vector<std::string> args,
                    std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) const {
    CairnCall call(std::move(args), user_.root());
    call.env = kNoProxyVariables;
    // The caller's variables go after the removals. The proxy tests set http_proxy, which is also
    // in the list of removals, and rely on the later entry counting.
    call.env.insert(call.env.end(), env.begin(), env.end());
    return RunCairn(call);
  }
  std::string Write(const std::string& name, const std::string& xml) const {
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns a string. The bare name is returned, ready to be an argument of
    // Cairn().
    EXPECT_TRUE(WriteFileBytes(Path(name), xml));
    return name;
  }
  std::string Path(const std::string& name) const { return user_.root() + "/" + name; }
  std::string Http(const std::string& path) const { return http_->Origin("http") + path; }
  std::string Ftp(const std::string& path) const { return ftp_->Origin("ftp") + path; }
  // A log that cannot be read counts as empty, so a test may poll it before the server has written
  // its first line.
  std::string Log(const std::string& name) const { return ReadFileBytes(logs_ / name).value_or(""); }

  IsolatedUser user_;
  ScopedTempDir logs_;
  // Declared after the folders: members are destroyed in reverse order, so the server objects go
  // before the folders that hold their logs and files.
  std::unique_ptr<LoopbackServer> http_, ftp_;
};

TEST_F(SourcesTest, EachFileGetsTheLineOfItsAnswer) {
  const int h = http_->port(), f = ftp_->port();
  // A name such as a.zip is joined to the list's remotefolder and reported as /pub/a.zip, while
  // the lists without a folder give full paths. The six sources cover HTTP, a good account, no
  // account, anonymous, a wrong password and an account that is not stored.
  const std::string doc = Write(
      "all.cr",
      Document({{"http", h, "", {{"", {"/ok/a.zip", "/missing", "/moved/2", "/loop/a", "/nohead/b.bin", "/slow/c"}}}},
                {"ftp", f, "ftp-main", {{"method=\"get\" remotefolder=\"/pub\"", {"a.zip", "gone.zip"}},
                                        {"method=\"mget\" remotefolder=\"/pub\"", {"*.zip", "*.tar"}}}},
                {"ftp", f, "", {{"method=\"get\"", {"/pub/readme.txt", "/nodir/x"}}}},
                {"ftp", f, "anonymous", {{"method=\"get\"", {"/pub/b.zip"}}}},
                {"ftp", f, "ftp-wrong", {{"method=\"get\"", {"/pub/a.zip"}}}},
                {"ftp", f, "ftp-unknown", {{"method=\"get\"", {"/pub/a.zip"}}}}}));
  // One second keeps /slow/c, which has to run into the timeout, from holding up the test.
  const CairnResult r = Cairn({"check", "--sources", "--timeout", "1", doc});
  const std::string ok = std::string(": ok, 12 bytes, ") + kFileTimeText + "\n";
  const std::string ftpOk = std::string(": ok, 9 bytes, ") + kFileTimeText + "\n";
  // The lines must come in the order of the document, although the checks run side by side.
  // /moved/2 leads over /moved/1 and /moved/0 to /ok/final, hence 3 redirects, and the line still
  // begins with the URL that the document names.
  EXPECT_EQ(r.out,
            Http("/ok/a.zip") + ok +                                            //
            Http("/missing") + ": 404 Not Found\n" +                              //
            Http("/moved/2") + ": ok, 12 bytes, " + kFileTimeText + " (redirected 3 times: " + Http("/moved/1") +
            " -> " + Http("/moved/0") + " -> " + Http("/ok/final") + ")\n" +  //
            Http("/loop/a") + ": more than 10 redirects\n" +                     //
            Http("/nohead/b.bin") + ": ok, 5000 bytes, " + kFileTimeText + "\n" +  //
            Http("/slow/c") + ": timed out after 1 s\n" +                       //
            Ftp("/pub/a.zip") + ftpOk +                                           //
            Ftp("/pub/gone.zip") + ": 550 /pub/gone.zip is not retrievable.\n" +  //
            Ftp("/pub/*.zip") + ": ok, 2 names match\n" +                         //
            Ftp("/pub/*.tar") + ": nothing in the folder's listing matches *.tar\n" +  //
            Ftp("/pub/readme.txt") + ftpOk +                                      //
            Ftp("/nodir/x") + ": 550 No such file or directory.\n" +              //
            Ftp("/pub/b.zip") + ftpOk +                                           //
            Ftp("/pub/a.zip") + ": login refused for account ftp-wrong\n" +       //
            Ftp("/pub/a.zip") + ": account ftp-unknown is not in the store\n");
  // The sources hold 6 + 4 + 2 + 1 + 1 + 1 = 15 files. The 8 failures are /missing, /loop/a,
  // /slow/c, gone.zip, *.tar, /nodir/x, the refused login and the unknown account. A pattern
  // counts as one file, however many names it matches.
  EXPECT_EQ(r.err, "cairn: 8 of 15 files did not answer\n");
  EXPECT_EQ(r.status, 1);
  // HEAD, then GET of byte 0 where HEAD was refused; the program names itself.
  EXPECT_NE(Log("requests").find("HEAD /nohead/b.bin cairn/"), std::string::npos);
  EXPECT_NE(Log("requests").find("GET /nohead/b.bin cairn/"), std::string::npos);
}

// A failure without the server's answer in the run's language: a text of cairn's own,
// or the system's reason where a system call failed.
TEST_F(SourcesTest, FailuresWithoutAnAnswerAreToldInTheRunsLanguage) {
  // A port with no listener makes the connection fail in the system call itself, which brings in
  // the system's own reason; the two files on the live server bring in cairn's texts.
  const int closed = ClosedLoopbackPort();
  const std::string doc =
      Write("fail.cr", Document({{"http", http_->port(), "", {{"", {"/hangup/a", "/offweb/b"}}}},
                                 {"http", closed, "", {{"", {"/c"}}}}}));
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed) + "/c";
  struct Language {
    const char* lang;
    std::string lines;
  };
  // URLs stay the same in both languages and only the words around them change. The redirect to
  // file: is counted and named but ends the check as a failure.
  const Language languages[] = {
      {"C", Http("/hangup/a") + ": no connection: the server closed the connection without an answer\n" +
                Http("/offweb/b") + ": failed: a redirect names a URL that is not http, https, ftp or ftps" +
                " (redirected 1 times: file:///etc/passwd)\n" + refused + ": no connection: Connection refused\n"},
      {"ja_JP.UTF-8", Http("/hangup/a") + ": 接続できません: サーバーが応答せずに接続を閉じました\n" +
                          Http("/offweb/b") +
                          ": 失敗しました: リダイレクト先の URL が http、https、ftp、ftps のどれでもありません" +
                          " (転送 1 回: file:///etc/passwd)\n" + refused +
                          ": 接続できません: 接続を拒否されました\n"},
  };
  for (const Language& language : languages) {
    SCOPED_TRACE(language.lang);
    const CairnResult r = Cairn({"check", "--sources", doc}, {{"LANG", language.lang}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, language.lines);
  }
}

TEST_F(SourcesTest, EveryFileAnsweringIsSuccess) {
  const std::string doc = Write("good.cr", Document({{"http", http_->port(), "", {{"", {"/ok/1", "/ok/2"}}}},
                                                     {"ftp", ftp_->port(), "ftp-main", {{"method=\"get\"", {"/pub/a.zip"}}}}}));
  const CairnResult r = Cairn({"check", "--sources", doc});
  EXPECT_EQ(r.status, 0) << r.err;
  // The summary line appears only when a file fails; here even stderr must stay empty.
  EXPECT_EQ(r.err, "");
}

TEST_F(SourcesTest, ThePasswordNeverShowsNotEvenInTheTrace) {
  // The proxy's port is closed, so the third run below cannot get through. Its password must stay
  // hidden on that error path as well.
  Cairn({"accounts", "add", "--proxy", "office", "--server", "127.0.0.1", "--port",
         std::to_string(ClosedLoopbackPort()), "--user", "carol", "--password-file", "proxy-pw"});
  const std::string doc = Write("ftp.cr", Document({{"ftp", ftp_->port(), "ftp-main", {{"method=\"get\"", {"/pub/a.zip"}}}},
                                                    {"ftp", ftp_->port(), "ftp-wrong", {{"method=\"mget\"", {"/pub/*"}}}}}));
  // Three ways to print: plain lines, JSON, and a run through the stored proxy. The searches cover
  // stdout and stderr together, and the password of ftp-wrong is looked for too, since a refused
  // login must not reveal it either.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", "--sources", "--verbose", doc},
        std::vector<std::string>{"check", "--sources", "--verbose", "--json", doc},
        std::vector<std::string>{"check", "--sources", "--verbose", "--proxy", "office", doc}}) {
    const CairnResult r = Cairn(args);
    const std::string all = r.out + r.err;
    EXPECT_EQ(all.find(kPassword), std::string::npos) << all;
    EXPECT_EQ(all.find(kProxyPassword), std::string::npos) << all;
    EXPECT_EQ(all.find("not-the-password"), std::string::npos) << all;
    // Only the first command has 4 arguments; the others have 5 and 6. Finding the masked PASS
    // line there proves that the login was traced at all, without which the searches above would
    // pass on an empty trace.
    if (args.size() == 4) {
      EXPECT_NE(r.err.find("> PASS ****"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("> USER alice"), std::string::npos) << r.err;
    }
  }
}

// An HTTP source's account logs in with Basic credentials, which the trace masks.
TEST_F(SourcesTest, AnHttpAccountLogsIn) {
  ScopedTempDir webLogs;
  // The password file given as second argument sets this server apart from the one of SetUp, which
  // is started without it. It needs a log folder of its own as well.
  const auto web = LoopbackServer::Start("http_server.py", {webLogs.path(), Path("pw")});
  ASSERT_TRUE(web);
  Cairn({"accounts", "add", "web-main", "--server", "127.0.0.1", "--user", "alice", "--protocol", "http",
         "--password-file", "pw"});
  Cairn({"accounts", "add", "web-wrong", "--server", "127.0.0.1", "--user", "alice", "--protocol", "http",
         "--password-file", "wrong"});
  const std::string doc = Write("web.cr", Document({{"http", web->port(), "web-main", {{"", {"/auth/a"}}}},
                                                    {"http", web->port(), "web-wrong", {{"", {"/auth/b"}}}},
                                                    {"http", web->port(), "", {{"", {"/auth/c"}}}}}));
  const CairnResult r = Cairn({"check", "--sources", "--verbose", doc});
  const std::string origin = web->Origin("http");
  // A wrong password and no account at all must end in the same 401 line.
  EXPECT_EQ(r.out, origin + "/auth/a: ok, 12 bytes, " + kFileTimeText + "\n" + origin +
                       "/auth/b: 401 Unauthorized\n" + origin + "/auth/c: 401 Unauthorized\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("> Authorization: Basic ****"), std::string::npos) << r.err;
  // Base64 turns 3 bytes into 4 characters. "alice:" has 6 bytes, so its 8 characters are the same
  // whatever password follows, and finding them would mean that the credentials were printed in
  // encoded form.
  for (const char* secret : {kPassword, "not-the-password", "YWxpY2U6"})  // base64 of "alice:" begins so
    EXPECT_EQ(r.err.find(secret), std::string::npos) << secret;
}

TEST_F(SourcesTest, JsonGivesTheSameAsObjects) {
  const std::string doc = Write("j.cr", Document({{"http", http_->port(), "", {{"", {"/ok/a", "/moved/0", "/missing"}}}}}));
  const CairnResult r = Cairn({"check", "--sources", "--json", doc});
  EXPECT_EQ(r.status, 1);
  // A failed file has -1 for size and time and no "timeText" key, while "statusLine" is filled
  // only for it. For the redirected file, "url" keeps the address from the document and
  // "redirects" lists where it led.
  EXPECT_EQ(r.out,
            "[\n"
            "  {\n    \"url\": \"" + Http("/ok/a") + "\",\n    \"source\": \"s1\",\n    \"remoteName\": \"/ok/a\",\n"
            "    \"protocol\": \"http\",\n    \"account\": \"\",\n    \"ok\": true,\n    \"result\": \"ok\",\n"
            "    \"status\": 200,\n    \"statusLine\": \"\",\n    \"size\": 12,\n    \"time\": 1796119200,\n"
            "    \"timeText\": \"2026-12-01 10:00:00 UTC\",\n    \"redirects\": [],\n    \"reason\": \"\"\n  },\n"
            "  {\n    \"url\": \"" + Http("/moved/0") + "\",\n    \"source\": \"s1\",\n    \"remoteName\": \"/moved/0\",\n"
            "    \"protocol\": \"http\",\n    \"account\": \"\",\n    \"ok\": true,\n    \"result\": \"ok\",\n"
            "    \"status\": 200,\n    \"statusLine\": \"\",\n    \"size\": 12,\n    \"time\": 1796119200,\n"
            "    \"timeText\": \"2026-12-01 10:00:00 UTC\",\n    \"redirects\": [\n      \"" + Http("/ok/final") +
            "\"\n    ],\n    \"reason\": \"\"\n  },\n"
            "  {\n    \"url\": \"" + Http("/missing") + "\",\n    \"source\": \"s1\",\n    \"remoteName\": \"/missing\",\n"
            "    \"protocol\": \"http\",\n    \"account\": \"\",\n    \"ok\": false,\n    \"result\": \"refused\",\n"
            "    \"status\": 404,\n    \"statusLine\": \"404 Not Found\",\n    \"size\": -1,\n    \"time\": -1,\n"
            "    \"redirects\": [],\n    \"reason\": \"404 Not Found\"\n  }\n"
            "]\n");
}

TEST_F(SourcesTest, ThroughAStoredProxyOrTheEnvironmentsProxy) {
  ScopedTempDir proxyLogs;
  const auto proxy = LoopbackServer::Start("proxy_server.py", {proxyLogs.path(), "carol", Path("proxy-pw")});
  ASSERT_TRUE(proxy);
  // The proxy picks its own port, so the entry can be stored only once the proxy is running. It
  // has the same user and password file that the proxy was started with.
  Cairn({"accounts", "add", "--proxy", "office", "--server", "127.0.0.1", "--port", std::to_string(proxy->port()),
         "--user", "carol", "--password-file", "proxy-pw"});
  const std::string doc = Write("p.cr", Document({{"http", http_->port(), "", {{"", {"/ok/a", "/missing"}}}}}));
  const CairnResult r = Cairn({"check", "--sources", "--proxy", "office", doc});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Http("/ok/a") + ": ok, 12 bytes, " + kFileTimeText + "\n" + Http("/missing") + ": 404 Not Found\n");
  // The checks run side by side: the proxy sees both requests, in either order.
  std::vector<std::string> proxied;
  std::istringstream logged(ReadFileBytes(proxyLogs / "proxied").value_or(""));
  for (std::string line; std::getline(logged, line);) proxied.push_back(line);
  std::sort(proxied.begin(), proxied.end());
  // The full URLs show that the requests went through the proxy rather than straight to the
  // server. One HEAD for each file is enough here; no GET follows the 404.
  EXPECT_EQ(proxied, (std::vector<std::string>{"HEAD " + Http("/missing"), "HEAD " + Http("/ok/a")}));

  // Without --proxy, libcurl's variables; this proxy wants credentials it is not given.
  const CairnResult env = Cairn({"check", "--sources", doc}, {{"http_proxy", proxy->Origin("http")}});
  EXPECT_EQ(env.status, 1);
  EXPECT_EQ(env.out, Http("/ok/a") + ": 407 Proxy Authentication Required\n" + Http("/missing") +
                         ": 407 Proxy Authentication Required\n");
  // no_proxy names the server's address, so the requests bypass the proxy and the output must
  // equal that of the first run.
  const CairnResult bypass = Cairn({"check", "--sources", doc},
                                   {{"http_proxy", proxy->Origin("http")}, {"no_proxy", "127.0.0.1"}});
  EXPECT_EQ(bypass.out, r.out);
}

TEST_F(SourcesTest, AProxyThatDoesNotAnswerIsOneError) {
  const int closed = ClosedLoopbackPort();
  Cairn({"accounts", "add", "--proxy", "dead", "--server", "127.0.0.1", "--port", std::to_string(closed),
         "--no-password"});
  std::vector<std::string> many;
  // With 200 files, an error told once for each file could not be missed: the run must give up
  // with a single line and print no results.
  for (int i = 0; i < 200; ++i) many.push_back("/ok/" + std::to_string(i));
  const std::string doc = Write("many.cr", Document({{"http", http_->port(), "", {{"", many}}}}));
  const CairnResult r = Cairn({"check", "--sources", "--proxy", "dead", doc});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // rfind with position 0 matches only at the very start, so this tests the prefix and leaves the
  // system's reason after it open.
  EXPECT_EQ(r.err.rfind("cairn: proxy dead cannot be reached: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // The environment's proxy too, named by its variable.
  const std::string dead = "http://127.0.0.1:" + std::to_string(closed);
  const CairnResult env = Cairn({"check", "--sources", doc}, {{"http_proxy", dead}});
  EXPECT_EQ(env.status, 1);
  EXPECT_EQ(env.out, "");
  EXPECT_EQ(env.err.rfind("cairn: proxy http_proxy=" + dead + " cannot be reached: ", 0), 0u) << env.err;
  EXPECT_EQ(std::count(env.err.begin(), env.err.end(), '\n'), 1) << env.err;
  // A name that is not stored is an error of its own, told apart from a proxy that cannot be
  // reached.
  const CairnResult unknown = Cairn({"check", "--sources", "--proxy", "nobody", doc});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "cairn: --proxy nobody: no such proxy in the store\n");
}

TEST_F(SourcesTest, ADocumentWithoutServersSaysSo) {
  ASSERT_TRUE(WriteFileBytes(Path("local.txt"), "local\n"));
  // The archive holds only a local file, so there is nothing to ask a server for. That counts as
  // success and is told on stdout.
  ASSERT_EQ(Cairn({"build", "-q", "-o", "local.cra", "--name", "L", "local.txt"}).status, 0);
  const CairnResult r = Cairn({"check", "--sources", "local.cra"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "local.cra: no HTTP or FTP sources\n");
  EXPECT_EQ(r.err, "");
}

// Ctrl-C while a server keeps it waiting: the program ends by the signal at once
// (a shell shows status 130), not after the timeout.
TEST_F(SourcesTest, AnInterruptStopsTheCheck) {
  const std::string doc = Write("slow.cr", Document({{"http", http_->port(), "", {{"", {"/slow/a", "/slow/b"}}}}}));
  const std::string program = std::string(LTPK_TEST_BIN_DIR) + "/cairn";
  const std::string folder = user_.root();
  const pid_t child = fork();
  if (child == 0) {
    // A blocked signal mask and ignored signals survive exec. Unless both are reset, a SIGINT that
    // the test runner blocks or ignores would never end the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGINT, SIG_DFL);
    // These are the variables libcurl reads for an http URL; it ignores an upper-case HTTP_PROXY.
    // A proxy would keep the request from reaching the slow server directly.
    for (const char* name : {"http_proxy", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    if (chdir(folder.c_str()) != 0) _exit(126);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(program.c_str(), "cairn", "check", "--sources", "--timeout", "60", doc.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit leaves without running the exit handlers or flushing the
    // buffers that the child has copied from the test process.
    _exit(127);
  }
  // Must come before the kill calls: a failed fork gives -1, and kill(-1, ...) signals every
  // process that the user may signal.
  ASSERT_GT(child, 0);
  const auto start = std::chrono::steady_clock::now();
  const auto guard = start + std::chrono::seconds(20);
  // Waits until the server has logged a request, so that the signal arrives while cairn is waiting
  // for an answer and not during its start.
  while (Log("requests").find("/slow/") == std::string::npos && std::chrono::steady_clock::now() < guard)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(child, SIGINT);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    // The guard of 20 s counts from the fork and covers both loops. It is well below the 60 s
    // timeout, so a program that sits out its timeout fails here. After SIGKILL the child is still
    // waited for, so that no zombie remains.
    if (std::chrono::steady_clock::now() > guard) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "cairn did not stop on SIGINT";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The process must have died from the signal itself; a normal exit with status 130 would not
  // pass.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST_F(SourcesTest, OptionsOfTheCheckOfSources) {
  const std::string doc = Write("u.cr", Document({{"http", http_->port(), "", {{"", {"/ok/a"}}}}}));
  const std::string seeHelp = "cairn: try \"cairn check --help\"\n";
  // Wrong usage gives status 2, unlike the 1 of a check that fails. The values 0 and 65 lie just
  // outside the range of --jobs, and "soon" is no number at all.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"check", "--jobs", "4", doc}, "cairn: --jobs is given only with --sources\n" + seeHelp},
      {{"check", "--json", doc}, "cairn: --json is given only with --sources\n" + seeHelp},
      {{"check", "--sources", "--jobs", "0", doc}, "cairn: --jobs 0: expected a number from 1 to 64\n" + seeHelp},
      {{"check", "--sources", "-j", "65", doc}, "cairn: --jobs 65: expected a number from 1 to 64\n" + seeHelp},
      {{"check", "--sources", "--timeout", "soon", doc},
       "cairn: --timeout soon: expected a number of seconds from 1 to 3600\n" + seeHelp},
  };
  for (const auto& c : cases) {
    const CairnResult r = Cairn(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
  // The counterpart of the refusals: a value attached to the short option, the long form with "=",
  // and the lowest permitted number of jobs.
  EXPECT_EQ(Cairn({"check", "--sources", "-j1", "--timeout=5", doc}).status, 0);
}

}  // namespace
}  // namespace ltc::test
