// cairn show: the document of a .cr or .cra file as a tree and as JSON.
#include <gtest/gtest.h>

#include <ostream>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Runs cairn show and compares its exit status, stdout and stderr with literal text. The first
// group of tests goes through a Cairn() helper that starts the program in the root folder of the
// test's own IsolatedUser and reads either full.cr or a file that a build in the same test has
// just made. The parameterized group covers the failures: a missing or broken file "f" must give
// status 1, an empty stdout and the reason on stderr.
const std::string kFixture = std::string(LTPK_TEST_FIXTURES) + "/cli/full.cr";

class ShowTest : public ::testing::Test {
 protected:
  // The time zone is fixed so that printed times such as 2002-11-11 00:00:00 do not depend on the
  // zone of the machine that runs the test.
  CairnResult Cairn(std::vector<std::string> args) {
    CairnCall call(std::move(args), user.root());
    call.env = {{"TZ", "UTC"}};
    return RunCairn(call);
  }
  IsolatedUser user;
};

// Every part of the format that a reader keeps, once.
TEST_F(ShowTest, TreeOfEveryPart) {
  const CairnResult r = Cairn({"show", kFixture});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(WithoutLoadNotes(r.err), "");
  // The comparison is exact, so indentation and line order count. The second line of the comment
  // is indented two columns deeper than its label, and the file without a name leaves a bare
  // "file:" with no trailing space. Being a raw string, data\in holds one backslash.
  EXPECT_EQ(r.out, R"(format: cairn
name: 見本
description: A sample
location: remote
information:
  creator: 山田
  comment: line one
    line two
  date: 2002-11-11
  version: 2.1
  digest:
    url: http://example.com/d
    name: digest.txt
browse: Home
  target: http://example.com/
  description: the home page
  remote: yes
browse: Local
  target: index.htm
  favorite: yes
task: 取得
  destination: zip
  folder: data\in
  zip file: all.zip
  open: yes
  synchronize: yes
  update: force
  source: mirror
    protocol: ftp
    server: ftp.example.com
    port: 2121
    account: anonymous
    input mail: yes
    file list: list
      method: mget
      mode: binary
      remote folder: /pub
      local folder: pub\sub
      file: a.tgz
        remote: /pub/a.tgz
        browse id: b1
        mode: ascii
        synchronize: yes
        time: 2002-11-11 00:00:00
        update: up2date
        uncompress: gz
  source: web
    protocol: http
    server: www.example.com
    file list: pages
      synchronize: yes
      update: ifnotexist
      file:
        remote: /index.html
)");
}

TEST_F(ShowTest, JsonOfABuiltCairn) {
  // The URL supplies most of what is expected below: ftp.example.com becomes the source's name and
  // server, /pub/a.zip the remote name and a.zip the file's name. --name S also fills the creator
  // and the folder.
  ASSERT_EQ(Cairn({"build", "-o", "s", "--name", "S", "ftp://ftp.example.com/pub/a.zip"}).status, 0);
  const CairnResult r = Cairn({"show", "--json", "s.cr"});
  EXPECT_EQ(r.status, 0);
  // Empty strings, false and empty arrays are written out, but the source has no "port" key, as
  // the URL names no port.
  EXPECT_EQ(r.out, R"({
  "format": "cairn",
  "name": "S",
  "description": "",
  "location": "local",
  "encrypt": false,
  "information": {
    "creator": "S",
    "comment": "LatticePackwrightProで作成したケルンです。",
    "version": ""
  },
  "browse": [],
  "tasks": [
    {
      "name": "タスク",
      "destination": "save",
      "folder": "S",
      "zipFile": "",
      "open": true,
      "synchronize": false,
      "update": "",
      "sources": [
        {
          "name": "ftp.example.com",
          "protocol": "ftp",
          "server": "ftp.example.com",
          "account": "",
          "inputMail": false,
          "fileLists": [
            {
              "name": "ファイルリスト",
              "method": "get",
              "mode": "auto",
              "remoteFolder": "",
              "localFolder": "",
              "synchronize": false,
              "update": "",
              "files": [
                {
                  "name": "a.zip",
                  "remote": "/pub/a.zip",
                  "browseId": "",
                  "mode": "auto",
                  "synchronize": false,
                  "update": "",
                  "uncompress": ""
                }
              ]
            }
          ]
        }
      ],
      "attachments": []
    }
  ]
}
)");
}

// The sizes of an archive's attachments come from its records: the restored
// length, the stored bytes and the gzip stream's length.
TEST_F(ShowTest, AttachmentSizesOfAnArchive) {
  ASSERT_TRUE(WriteFileBytes(user.root() + "/a.txt", std::string(1000, 'a')));
  ASSERT_TRUE(WriteFileBytes(user.root() + "/code", "key\n"));
  // Both rounds write p.cra in the same folder, so the second build also has to replace the first
  // round's archive without --force.
  for (const bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted);
    std::vector<std::string> build = {"build", "-o", "p", "--name", "P", "a.txt"};
    if (encrypted) build.insert(build.end(), {"--code-file", "code"});
    ASSERT_EQ(Cairn(build).status, 0);
    // No code file is passed here, even for the encrypted archive: show must succeed without the
    // key.
    const CairnResult r = Cairn({"show", "p.cra"});
    EXPECT_EQ(r.status, 0);
    const std::size_t at = r.out.find("  attachment: a.txt\n");
    // Without this stop, substr below would throw on npos.
    ASSERT_NE(at, std::string::npos) << r.out;
    // Cutting off the text before the attachment keeps the "size:" and "encrypted" searches from
    // matching lines that stand earlier in the tree.
    const std::string attachment = r.out.substr(at);
    if (encrypted) {
      EXPECT_NE(r.out.find("\nencrypt: yes\n"), std::string::npos);
      // The restored length is inside the encrypted stream; the stored bytes are whole blocks.
      EXPECT_EQ(attachment.find("size:"), std::string::npos);
      EXPECT_NE(attachment.find("\n    encrypted: yes\n"), std::string::npos);
    } else {
      // The 40 characters are 20 for the attachment line, 15 for the size line and 5 for the start
      // of the next one. The compared text ends there, which leaves the compressed lengths open.
      EXPECT_EQ(attachment.substr(0, 40), "  attachment: a.txt\n    size: 1000\n    s");
      EXPECT_EQ(attachment.find("encrypted"), std::string::npos);
    }
  }
}

struct RefusalCase {
  const char* label;
  std::string file;   // written into the test's folder as "f"; empty: none
  std::string error;  // after "cairn: f: "
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. It prints the label in place of a dump of the struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class ShowRefusalTest : public ::testing::TestWithParam<RefusalCase> {
 protected:
  IsolatedUser user;
};

TEST_P(ShowRefusalTest, TellsWhy) {
  const RefusalCase& c = GetParam();
  // An empty text means that "f" is not created at all, which is how the "missing" case gets its
  // error; an empty file cannot be expressed as a case.
  if (!c.file.empty()) {
    ASSERT_TRUE(WriteFileBytes(user.root() + "/f", c.file));
  }
  const CairnResult r = RunCairn({{"show", "f"}, user.root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // Only the first line gets its prefix here. A case whose message has a second line must spell
  // out that line's "cairn: " itself, as cut_archive does.
  EXPECT_EQ(WithoutLoadNotes(r.err), "cairn: f: " + c.error + "\n");
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores. The cut archive needs its explicit length: 4 letters, one \1 and 7 zero bytes make
// 12, whereas a plain C string would end after 5. That 12 is also the offset in the expected
// message.
INSTANTIATE_TEST_SUITE_P(
    Cli, ShowRefusalTest,
    ::testing::Values(RefusalCase{"missing", "", "No such file or directory"},
                      RefusalCase{"not_xml", "plain text", "the Cairn file is not valid"},
                      RefusalCase{"wrong_version",
                                  "<?xml version='1.0'?><Lattice xmlns=\"x-schema:lattice\"><version>2</version>"
                                  "<location>local</location><tasklist/></Lattice>",
                                  "the Cairn file is not valid"},
                      // The reader's reason and where it found it follow the message.
                      RefusalCase{"cut_archive", std::string("CRAR\1\0\0\0\0\0\0\0", 12),
                                  "the Cairn archive file is not valid\n"
                                  "cairn: at offset 12: the file ends early"}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace ltc::test
