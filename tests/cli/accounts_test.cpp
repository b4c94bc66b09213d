// cairn accounts: one user's store through a sequence of command lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

struct Step {
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};

TEST(AccountsTest, AddListRemove) {
  IsolatedUser user;
  ASSERT_TRUE(WriteFileBytes(user.root() + "/pw", "pa55word\n"));
  const std::string seeHelp = "cairn: try \"cairn accounts --help\"\n";
  const std::vector<Step> steps = {
      {{"accounts", "list"}, 0, "no accounts or proxies stored\n", ""},
      {{"accounts", "add", "main", "--server", "ftp.example.com", "--user", "alice", "--port", "2121",
        "--password-file", "pw"},
       0, "", ""},
      {{"accounts", "add", "main", "--server", "other.example.com", "--no-password"}, 1, "",
       "cairn: the account could not be added\n"},
      {{"accounts", "add", "web", "--server", "www.example.com", "--user", "bob", "--protocol", "http",
        "--no-password"},
       0, "", ""},
      {{"accounts", "add", "--proxy", "office", "--server", "proxy.example.com", "--port", "8080", "--user",
        "carol", "--password-file", "pw"},
       0, "", ""},
      {{"accounts", "add", "--proxy", "p", "--server", "s", "--protocol", "http"}, 2, "",
       "cairn: a proxy has no protocol\n" + seeHelp},
      {{"accounts", "add", "x", "--user", "u"}, 2, "", "cairn: no server: give --server HOST\n" + seeHelp},
      {{"accounts", "add", "x", "--server", "s", "--protocol", "gopher"}, 2, "",
       "cairn: --protocol gopher: expected ftp or http\n" + seeHelp},
      {{"accounts", "add", "x", "--server", "s", "--no-password", "--password-file", "pw"}, 2, "",
       "cairn: --password-file and --no-password exclude each other\n" + seeHelp},
      {{"accounts", "add", "x", "--server", "s"}, 1, "",
       "cairn: no terminal to ask on: give --password-file FILE or --no-password\n"},
      {{"accounts", "list"},
       0,
       "account main\n  server: ftp.example.com\n  protocol: ftp\n  port: 2121\n  user: alice\n"
       "account web\n  server: www.example.com\n  protocol: http\n  user: bob\n"
       "proxy office\n  port: 8080\n  user: carol\n",
       ""},
      {{"accounts", "remove", "main"}, 0, "", ""},
      {{"accounts", "remove", "main"}, 1, "", "cairn: the account could not be removed\n"},
      {{"accounts", "remove", "--proxy", "nothing"}, 1, "", "cairn: the proxy could not be removed\n"},
      {{"accounts", "list", "--json"},
       0,
       "{\n  \"accounts\": [\n    {\n      \"name\": \"web\",\n      \"server\": \"www.example.com\",\n"
       "      \"protocol\": \"http\",\n      \"user\": \"bob\"\n    }\n  ],\n  \"proxies\": [\n    {\n"
       "      \"name\": \"office\",\n      \"port\": 8080,\n      \"user\": \"carol\"\n    }\n  ]\n}\n",
       ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.args.size() > 2 ? step.args[1] + " " + step.args[2] : step.args[1]);
    const CairnResult r = RunCairn({step.args, user.root()});
    EXPECT_EQ(r.status, step.status);
    EXPECT_EQ(r.out, step.out);
    EXPECT_EQ(r.err, step.err);
  }
  // The password is in the store file only in its encoded form.
  const std::optional<std::string> store = ReadFileBytes(user.data() + "/Harbourline/Lattice/ant");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->find("pa55word"), std::string::npos);
  EXPECT_EQ(store->find("carol"), std::string::npos);
}

// The store as a new user meets it: no data folder yet, one that cannot be
// made, a store key changed after the file was written.
struct StoreCase {
  const char* label;
  std::vector<std::pair<std::string, std::optional<std::string>>> env;  // %R: the user's root folder
  std::string setting;                                                  // a store key set after the first add
  int status;
  std::string err;                                                      // %R as above
  std::string listed;  // empty: list fails, as the store cannot be read
};

TEST(AccountsTest, StoreOnAFreshAccount) {
  const std::string added = "account a\n  server: s\n  protocol: ftp\n  user: \n";
  const std::string cannotAdd = "cairn: the account could not be added\n";
  const StoreCase cases[] = {
      {"no data folder yet", {{"XDG_DATA_HOME", std::nullopt}}, "", 0, "", added + "account b\n  server: s\n"
       "  protocol: ftp\n  user: \n"},
      {"data folder below a file", {{"XDG_DATA_HOME", "%R/plain/share"}}, "", 1,
       cannotAdd + "cairn: %R/plain: Not a directory\n", "no accounts or proxies stored\n"},
      {"store key changed", {}, "another key", 1,
       cannotAdd + "cairn: %R/data/Harbourline/Lattice/ant: the store file does not open under the store key now "
                   "set ([store] StoreKey); it is left as it is\n",
       ""},
  };
  const auto fill = [](std::string text, const std::string& root) {
    for (std::size_t at; (at = text.find("%R")) != std::string::npos;) text.replace(at, 2, root);
    return text;
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.label);
    IsolatedUser user;
    ASSERT_TRUE(WriteFileBytes(user.root() + "/plain", "a file"));
    const auto run = [&](std::vector<std::string> args) {
      CairnCall call(std::move(args), user.root());
      for (const auto& [name, value] : c.env) call.env.emplace_back(name, value ? fill(*value, user.root()) : value);
      return RunCairn(call);
    };
    const bool first = c.setting.empty() || run({"accounts", "add", "a", "--server", "s", "--no-password"}).status == 0;
    ASSERT_TRUE(first);
    if (!c.setting.empty()) {
      mkdir((user.config() + "/Harbourline").c_str(), 0700);
      ASSERT_TRUE(WriteFileBytes(user.config() + "/Harbourline/Lattice.conf", "[store]\nStoreKey=" + c.setting + "\n"));
    }
    const CairnResult add =
        run({"accounts", "add", c.setting.empty() ? "a" : "b", "--server", "s", "--no-password"});
    EXPECT_EQ(add.status, c.status);
    EXPECT_EQ(add.err, fill(c.err, user.root()));
    if (c.status == 0) {
      EXPECT_EQ(run({"accounts", "add", "b", "--server", "s", "--no-password"}).status, 0);
    }
    EXPECT_EQ(run({"accounts", "list"}).out, c.listed);
  }
}

}  // namespace
}  // namespace ltc::test
