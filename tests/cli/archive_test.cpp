// cairn check and cairn extract on archives built by cairn build: round trips,
// codes that are missing or wrong, and damaged files.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

#include "cairn_runner.h"
#include "test_env.h"

namespace ltc::test {
namespace {

// Bytes that gzip cannot shrink much, so that the record's data is long.
std::string Scrambled(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Path("a.txt"), std::string(1000, 'a')));
    ASSERT_TRUE(WriteFileBytes(Path("b.bin"), Scrambled(70000)));
    ASSERT_TRUE(WriteFileBytes(Path("code"), "open sesame\n"));
    ASSERT_TRUE(WriteFileBytes(Path("wrong"), "open simsim\n"));
  }
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }
  CairnResult Cairn(std::vector<std::string> args,
                    std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
    CairnCall call(std::move(args), user.root());
    call.env = std::move(env);
    return RunCairn(call);
  }
  // An archive of a.txt and b.bin; with |code|, encrypted under the code file.
  void BuildArchive(bool code) {
    std::vector<std::string> args = {"build", "-o", "doc", "--name", "Doc", "a.txt", "b.bin"};
    if (code) args.insert(args.end(), {"--code-file", "code"});
    ASSERT_EQ(Cairn(args).status, 0);
  }
  // Flips one byte of doc.cra, |fromEnd| bytes before its end.
  void Damage(std::size_t fromEnd) {
    std::string bytes = ReadFileBytes(Path("doc.cra")).value();
    bytes[bytes.size() - fromEnd] ^= 0x40;
    ASSERT_TRUE(WriteFileBytes(Path("doc.cra"), bytes));
  }

  IsolatedUser user;
};

TEST_F(ArchiveTest, CheckAndExtractGiveTheFilesBack) {
  struct Way {
    const char* label;
    bool encrypted;
    std::vector<std::string> codeArgs;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
  };
  for (const Way& way : {Way{"plain", false, {}, {}}, Way{"code file", true, {"--code-file", "code"}, {}},
                         Way{"environment", true, {}, {{"LTPK_CODE", "open sesame"}}}}) {
    SCOPED_TRACE(way.label);
    BuildArchive(way.encrypted);
    std::vector<std::string> check = {"check", "doc.cra"}, extract = {"extract", "doc.cra", "out"};
    check.insert(check.end(), way.codeArgs.begin(), way.codeArgs.end());
    extract.insert(extract.end(), way.codeArgs.begin(), way.codeArgs.end());

    const CairnResult checked = Cairn(check, way.env);
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out, "doc.cra: ok\n");
    EXPECT_EQ(WithoutLoadNotes(checked.err), "");

    const CairnResult extracted = Cairn(extract, way.env);
    EXPECT_EQ(extracted.status, 0);
    EXPECT_EQ(extracted.out, "out/a.txt\nout/b.bin\n");
    EXPECT_EQ(ReadFileBytes(Path("out/a.txt")), ReadFileBytes(Path("a.txt")));
    EXPECT_EQ(ReadFileBytes(Path("out/b.bin")), ReadFileBytes(Path("b.bin")));
    EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});
    std::filesystem::remove_all(Path("out"));
  }
}

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

// The gzip stream length of the first record of a one-task archive.
std::uint32_t FirstStreamLength(const std::string& archive) {
  const std::uint32_t recordAt = U32At(archive, 32);  // the index's first offset
  return U32At(archive, recordAt + 1);
}

TEST_F(ArchiveTest, ThreadsChooseTheEngineAndTheFilesComeBackTheSame) {
  // Several deflate blocks: one thread writes one deflate run, more threads a run per block.
  ASSERT_TRUE(WriteFileBytes(Path("big.txt"), std::string(3 << 20, 'x') + Scrambled(1 << 20)));
  std::vector<std::uint32_t> lengths;
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(threads);
    std::filesystem::remove(Path("big.cra"));
    ASSERT_EQ(Cairn({"build", "-o", "big", "--name", "Big", "--threads", threads, "big.txt"}).status, 0);
    lengths.push_back(FirstStreamLength(ReadFileBytes(Path("big.cra")).value()));
    for (const char* unpacking : {"1", "4"}) {
      const CairnResult checked = Cairn({"check", "-q", "--threads", unpacking, "big.cra"});
      EXPECT_EQ(checked.status, 0) << checked.err;
      EXPECT_EQ(checked.out, "big.cra: ok\n");
      const CairnResult extracted = Cairn({"extract", "--threads", unpacking, "big.cra", "out"});
      EXPECT_EQ(extracted.status, 0) << extracted.err;
      EXPECT_EQ(ReadFileBytes(Path("out/big.txt")), ReadFileBytes(Path("big.txt")));
      std::filesystem::remove_all(Path("out"));
    }
  }
  EXPECT_NE(lengths[0], lengths[1]);
}

TEST_F(ArchiveTest, MissingOrWrongCodeIsAnErrorThatSaysSo) {
  BuildArchive(true);
  const std::string needed = "cairn: doc.cra: this Cairn needs an encryption code\n";
  const std::string noTerminal = "cairn: no terminal to ask on: give --code-file FILE or set LTPK_CODE\n";

  CairnResult r = Cairn({"check", "doc.cra"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(WithoutLoadNotes(r.err), noTerminal + needed);

  // The record the code does not open is named, with its offset.
  const std::string wrong = "cairn: doc.cra: the encryption code is wrong\n"
                            "cairn: attachment a.txt, record 1 at offset ";
  const std::string doesNotOpen = ": the encryption code does not open it\n";
  r = Cairn({"check", "--code-file", "wrong", "doc.cra"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(WithoutLoadNotes(r.err).starts_with(wrong)) << r.err;
  EXPECT_TRUE(r.err.ends_with(doesNotOpen)) << r.err;

  r = Cairn({"extract", "doc.cra", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(WithoutLoadNotes(r.err), noTerminal + needed);

  r = Cairn({"extract", "doc.cra", "out"}, {{"LTPK_CODE", "open simsim"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(WithoutLoadNotes(r.err).starts_with(wrong)) << r.err;
  EXPECT_TRUE(r.err.ends_with(doesNotOpen)) << r.err;
  // Nothing was unpacked with the wrong code.
  EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

// The document is judged before a code is asked for: a document section the
// reader refuses is told as such, and no code is asked for or needed.
TEST_F(ArchiveTest, CheckTellsARefusedDocumentBeforeAskingForTheCode) {
  BuildArchive(true);
  std::string bytes = ReadFileBytes(Path("doc.cra")).value();
  const std::size_t task = bytes.find("<task");
  ASSERT_NE(task, std::string::npos);
  bytes[task + 2] = 'u';  // <tusk: no element of the format
  ASSERT_TRUE(WriteFileBytes(Path("doc.cra"), bytes));
  const std::string refused = "cairn: doc.cra: the Cairn file is not valid\n"
                              "cairn: document section is not a valid Cairn\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", "doc.cra"}, {"check", "--code-file", "code", "doc.cra"}}) {
    const CairnResult r = Cairn(args);
    EXPECT_EQ(r.status, 1) << args.size();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(WithoutLoadNotes(r.err), refused);
  }
}

struct DamageCase {
  const char* label;
  bool encrypted;
  std::size_t fromEnd;   // the byte flipped, counted back from the end; 0: the last byte cut off
  std::string checkErr;  // check's message, after the file's name
  std::string detail;    // how the line of detail after it begins and ends
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class ArchiveDamageTest : public ArchiveTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ArchiveDamageTest, CheckReportsTheFirstProblem) {
  const DamageCase& c = GetParam();
  BuildArchive(c.encrypted);
  if (c.fromEnd == 0) {
    std::string bytes = ReadFileBytes(Path("doc.cra")).value();
    bytes.pop_back();
    ASSERT_TRUE(WriteFileBytes(Path("doc.cra"), bytes));
  } else {
    Damage(c.fromEnd);
  }
  const std::vector<std::pair<std::string, std::optional<std::string>>> env = {{"LTPK_CODE", "open sesame"}};
  const CairnResult checked = Cairn({"check", "doc.cra"}, env);
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(checked.out, "");
  const std::string err = WithoutLoadNotes(checked.err);
  const std::string first = "cairn: doc.cra: " + c.checkErr + "\n";
  EXPECT_TRUE(err.starts_with(first + "cairn: " + c.detail.substr(0, c.detail.find('*')))) << err;
  EXPECT_TRUE(err.ends_with(c.detail.substr(c.detail.find('*') + 1) + "\n")) << err;

  // Extract says the same, and nothing is left: no file, no folder.
  const CairnResult extracted = Cairn({"extract", "doc.cra", "out"}, env);
  EXPECT_EQ(extracted.status, 1);
  const std::string said = WithoutLoadNotes(extracted.err);
  EXPECT_TRUE(said.starts_with("cairn: doc.cra: the Cairn archive file is not valid\ncairn: " +
                               c.detail.substr(0, c.detail.find('*'))))
      << said;
  EXPECT_TRUE(said.ends_with(c.detail.substr(c.detail.find('*') + 1) + "\n")) << said;
  EXPECT_FALSE(std::filesystem::exists(Path("out")));
  EXPECT_EQ(user.TempEntries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ArchiveDamageTest,
    ::testing::Values(
        // b.bin is the last record: 100 bytes before the final check lie in its data.
        // In a detail, * stands for the offset.
        DamageCase{"data", false, 104, "an attachment is not valid",
                   "attachment b.bin, record 2 at offset *: gzip data damaged, or its check value or length does not match"},
        DamageCase{"encrypted_data", true, 104, "an attachment is not valid",
                   "attachment b.bin, record 2 at offset *: gzip data damaged, or its check value or length does not match"},
        DamageCase{"final_check", false, 2, "the Cairn archive file is not valid",
                   "at offset *: position check does not match"},
        DamageCase{"cut", false, 0, "the Cairn archive file is not valid", "at offset *: the file ends early"}),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(ArchiveTest, CheckOfAPlainCairnAndWhatExtractRefuses) {
  ASSERT_EQ(Cairn({"build", "-o", "doc", "--name", "Doc", "http://example.com/a.zip"}).status, 0);
  CairnResult r = Cairn({"check", "doc.cr"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "doc.cr: ok\n");

  r = Cairn({"extract", "doc.cr", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "cairn: doc.cr is not a Cairn archive\n");

  BuildArchive(false);
  r = Cairn({"extract", "doc.cra", "a.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(WithoutLoadNotes(r.err), "cairn: a.txt: Not a directory\n");
}

}  // namespace
}  // namespace ltc::test
