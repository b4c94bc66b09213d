// The published schema of the document's JSON text, checked by a JSON Schema
// validator from Debian (python3-jsonschema) against what cairn show --json prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cairn_runner.h"
#include "fuzz/seed_documents.h"
#include "test_env.h"

namespace ltc::test {
namespace {

namespace fs = std::filesystem;

// Checks JSON texts against the schema by way of a small Python script. One test collects
// documents, has cairn print each as JSON and expects "ok" for every printed text; the other
// writes JSON by hand and expects a given error for each fault. Both pass their files to Validate,
// which runs the script through the shell and returns its lines in the order of the files, so
// results are compared by position.
const std::string kSchema = std::string(LTPK_TEST_DATA_DIR) + "/cairn-document.schema.json";

// Validates each file against the schema: one line per file, "ok" or the first error.
constexpr const char* kValidator = R"(
import json, sys, jsonschema
schema = json.load(open(sys.argv[1], encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
for path in sys.argv[2:]:
    errors = sorted(validator.iter_errors(json.load(open(path, encoding="utf-8"))), key=lambda e: list(e.path))
    print("ok" if not errors else "invalid: /" + "/".join(str(p) for p in errors[0].path) + " " + errors[0].message)
)";

// Quotes a text for the shell. Inside single quotes only the quote itself is special, so it closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class SchemaTest : public ::testing::Test {
 protected:
  CairnResult Cairn(std::vector<std::string> args) {
    CairnCall call(std::move(args), user.root());
    // Keeps the output independent of the time zone of the host.
    call.env = {{"TZ", "UTC"}};
    return RunCairn(call);
  }
  // Full paths are needed because the validator starts in the test's own working directory, not in
  // the user's folder.
  std::string Path(const std::string& name) const { return user.root() + "/" + name; }

  // The validator's line for each of |files|, in order.
  std::vector<std::string> Validate(const std::vector<std::string>& files) {
    const std::string script = Path("validate.py"), out = Path("validated.txt");
    EXPECT_TRUE(WriteFileBytes(script, kValidator));
    // A validator that hangs is stopped after 120 seconds and gives a status other than 0.
    std::string command = "timeout 120 python3 " + Quoted(script) + " " + Quoted(kSchema);
    for (const std::string& file : files) command += " " + Quoted(file);
    // Errors from Python join the output, so a traceback appears in the failure message below.
    command += " >" + Quoted(out) + " 2>&1";
    const int status = std::system(command.c_str());
    // An invalid document still ends with status 0, as the script only prints it. Another status
    // means that the script itself failed, for example on a missing module or a faulty schema.
    EXPECT_EQ(status, 0) << ReadFileBytes(out).value_or("");
    std::vector<std::string> lines;
    std::istringstream text(ReadFileBytes(out).value_or(""));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  IsolatedUser user;
};

// The JSON of every fixture, every fuzz seed and an archive with attachments is valid.
TEST_F(SchemaTest, EveryShownDocumentIsValid) {
  std::vector<std::string> documents;
  for (const auto& entry : fs::recursive_directory_iterator(LTPK_TEST_FIXTURES))
    if (entry.is_regular_file() && entry.path().extension() == ".cr") documents.push_back(entry.path().string());
  int n = 0;
  for (const std::string& seed : fuzz::DocumentSeedsUtf8()) {
    documents.push_back(Path("seed" + std::to_string(n++) + ".cr"));
    ASSERT_TRUE(WriteFileBytes(documents.back(), Sjis(seed)));
  }
  ASSERT_TRUE(WriteFileBytes(Path("a.txt"), "attached\n"));
  // One file and one URL, so the archive's JSON covers an attachment next to a remote source.
  ASSERT_EQ(Cairn({"build", "-q", "-o", Path("carried.cra"), "--name", "n", Path("a.txt"), "http://example.com/x"}).status, 0);
  documents.push_back(Path("carried.cra"));

  // Both lists grow together, and files are numbered by the size of shown, so a skipped document
  // leaves no gap.
  std::vector<std::string> shown, expected;
  for (const std::string& document : documents) {
    const CairnResult r = Cairn({"show", "--json", document});
    if (r.status != 0) continue;  // an attachment list without its archive
    shown.push_back(Path("shown" + std::to_string(shown.size()) + ".json"));
    ASSERT_TRUE(WriteFileBytes(shown.back(), r.out));
    expected.push_back("ok");
  }
  EXPECT_EQ(Validate(shown), expected);
}

// Texts that build refuses for their keys, types and names are invalid by the schema too.
TEST_F(SchemaTest, RefusedTextsAreInvalid) {
  // The inside of a valid task without its braces, so that a case can append one more key.
  const std::string task = R"("folder": "d", "sources": [{"protocol": "ftp", "fileLists": [{}]}])";
  // The first case shows that the shared task is valid, so the cases built on it fail for their
  // one change. The place comes before the message: / is the document itself, /tasks/0/open a key
  // of the first task. The wording is the validator's own, and it prints texts with escapes: the
  // folder in the last case is a single backslash, shown doubled.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"tasks\": [{" + task + "}]}", "ok"},
      {"{}", "invalid: / 'tasks' is a required property"},
      {"{\"colour\": 1, \"tasks\": [{" + task + "}]}",
       "invalid: / Additional properties are not allowed ('colour' was unexpected)"},
      {"{\"tasks\": [{" + task + ", \"destination\": \"copy\"}]}",
       "invalid: /tasks/0/destination 'copy' is not one of ['save', 'zip']"},
      {"{\"tasks\": [{" + task + ", \"open\": \"yes\"}]}", "invalid: /tasks/0/open 'yes' is not of type 'boolean'"},
      {R"({"tasks": [{"folder": "d", "sources": [{"protocol": "ftp", "port": 70000, "fileLists": [{}]}]}]})",
       "invalid: /tasks/0/sources/0/port 70000 is greater than the maximum of 65535"},
      {R"({"tasks": [{"folder": "\\", "sources": [{"protocol": "ftp", "fileLists": [{}]}]}]})",
       "invalid: /tasks/0/folder '\\\\' does not match '[^\\\\\\\\ \\\\t\\\\n\\\\u000b\\\\f\\\\r]'"},
  };
  std::vector<std::string> files, expected;
  for (const auto& [text, result] : cases) {
    files.push_back(Path("case" + std::to_string(files.size()) + ".json"));
    ASSERT_TRUE(WriteFileBytes(files.back(), text));
    expected.push_back(result);
  }
  EXPECT_EQ(Validate(files), expected);
}

}  // namespace
}  // namespace ltc::test
