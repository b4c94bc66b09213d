// cairn accounts: one user's store through a sequence of command lines.
#include <gtest/gtest.h>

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
       "cairn: アカウントデータの追加でエラーが生じました\n"},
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
      {{"accounts", "remove", "main"}, 1, "", "cairn: アカウントデータの削除でエラーが生じました\n"},
      {{"accounts", "remove", "--proxy", "nothing"}, 1, "", "cairn: PROXYデータの削除でエラーが生じました\n"},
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

}  // namespace
}  // namespace ltc::test
