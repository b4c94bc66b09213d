// The Cairn writer: element tree, attribute order, value texts, refusals, whole-file writes.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "file_size_limit.h"
#include "model/exceptions.h"
#include "model/file_time.h"
#include "model/folder_path.h"
#include "test_env.h"
#include "xml/cairn_writer.h"
#include "xml_test_util.h"

namespace ltc::test {
namespace {

// Local times in these tests are Japan's (nine hours east, no daylight saving)
// unless a test sets another zone.
class WriterTest : public ::testing::Test {
 protected:
  // gtest builds the fixture's members before it calls SetUp, so |zone| has already put its TZ
  // value in place when tzset loads it into the C library.
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }

  IsolatedUser user;
  // POSIX counts the offset in TZ as what is added to local time to get UTC, so -9 means nine
  // hours east: 09:00 here is 00:00 UTC.
  ScopedEnv zone{"TZ", std::string("JST-9")};
  ScopedTempDir dir;
};

// The row raised while writing |document|, or -1.
int WriteRow(const CUAData& document, const std::string& path) {
  // Only a CUAException becomes a number; other exceptions pass through to gtest and fail the
  // test. The rows expected below start at 0, which leaves -1 free for a write that raised
  // nothing.
  try {
    WriteDocument(document, path);
    return -1;
  } catch (const CUAException& e) {
    return e.index();
  }
}

File* AddFile(MinimalDocument& m) {
  File* file = m.document.Make<File>();
  m.fileList->files.push_back(file);
  return file;
}

// Compares the whole output, so an element added, dropped or moved by default fails here. Names
// and the folder are written even when empty, while port, account and information are left out.
TEST_F(WriterTest, DefaultsGiveTheBareTree) {
  MinimalDocument m;
  EXPECT_EQ(WriteToUtf8(m.document),
            std::string(kDeclaration) + kRootStart +
                "<version>1</version><location>local</location><tasklist><task><name></name><destination>"
                "<type>save</type><folder></folder></destination><sourcelist><source><name></name>"
                "<protocol>http</protocol><server><name></name></server><filelist><name></name></filelist>"
                "</source></sourcelist></task></tasklist></Lattice>\n");
}

// Each case changes a fresh minimal document and looks for one piece of the output. The pieces
// often take in the tags on both sides: finding "</server><filelist>" shows that no port was
// written between the two.
TEST_F(WriterTest, ElementsAttributesAndValueTexts) {
  using Change = std::function<void(MinimalDocument&)>;
  const struct {
    const char* label;
    Change change;
    std::string present;  // UTF-8 text that must be in the output
    std::string absent;   // and text that must not (empty: none)
  } cases[] = {
      {"port 0", [](MinimalDocument& m) { m.source->port = 0; }, "</server><filelist>", "<port>"},
      {"port -1", [](MinimalDocument& m) { m.source->port = -1; }, "</server><filelist>", "<port>"},
      {"port 21", [](MinimalDocument& m) { m.source->port = 21; }, "</server><port>21</port><filelist>", ""},
      {"anonymous asks for mail",
       [](MinimalDocument& m) {
         // The inputmail attribute needs both this exact account name, small letters included, and
         // the flag. The two cases that follow take away one of them at a time.
         m.source->accountName = "anonymous";
         m.source->inputMail = 1;
       },
       "</server><account inputmail=\"yes\">anonymous</account>", ""},
      {"Anonymous does not",
       [](MinimalDocument& m) {
         m.source->accountName = "Anonymous";
         m.source->inputMail = 1;
       },
       "<account>Anonymous</account>", "inputmail"},
      {"mail flag 0", [](MinimalDocument& m) { m.source->accountName = "anonymous"; }, "<account>anonymous</account>",
       "inputmail"},
      {"no creator or comment",
       [](MinimalDocument& m) {
         // Date, digest and version do not bring about an information element by themselves; a
         // creator or a comment has to be there, as in the next two cases.
         m.document.hasDate = 1;
         m.document.hasDigest = 1;
         m.document.informationVersion = "v";
       },
       "<tasklist>", "<information>"},
      {"information in full",
       [](MinimalDocument& m) {
         m.document.creator = "c";
         m.document.comment = "a\r\nb";
         m.document.hasDate = 1;
         std::tm day{};
         // tm_year counts from 1900 and tm_mon from 0, so 102 and 10 stand for November 2002,
         // which the output shows as month 11.
         day.tm_year = 102, day.tm_mon = 10, day.tm_mday = 11, day.tm_isdst = -1;
         // Midnight of 11 November in Japan is still 15:00 on the 10th in UTC, so the expected day
         // 11 holds only if the writer splits the date in local time.
         m.document.date = std::mktime(&day);
         m.document.informationVersion = "v2";
         // The value 2 is enough for a digest element, unlike the has-date flag in the next case,
         // where 2 writes no date.
         m.document.hasDigest = 2;
       },
       "<location>local</location><information><creator>c</creator><comment>a\r\nb</comment><date><year>2002</year>"
       "<month>11</month><day>11</day></date><version>v2</version><digest><url></url><name></name></digest>"
       "</information><tasklist>",
       ""},
      {"has-date flag other than 1",
       [](MinimalDocument& m) {
         m.document.comment = "m";
         m.document.hasDate = 2;
       },
       "<information><comment>m</comment></information>", "<date>"},
      {"name, description, remote location, encrypt",
       [](MinimalDocument& m) {
         m.document.name = "n";
         m.document.description = "d";
         m.document.localLocation = 0;
         m.document.archive = 1;
         m.document.encryption = 1;
       },
       "<version>1</version><location>remote</location><encrypt>yes</encrypt><name>n</name>"
       "<description>d</description><tasklist>",
       ""},
      {"encryption without the archive flag", [](MinimalDocument& m) { m.document.encryption = 1; }, "<tasklist>", "<encrypt>"},
      {"browse entries",
       [](MinimalDocument& m) {
         for (int i = 0; i < 2; ++i) {
           auto* entry = m.document.Make<BrowseEntry>();
           entry->title = "t" + std::to_string(i);
           entry->target = "g";
           // The first entry gets 0 for both flags, the second gets remote 1 and favorite 5. Zero
           // leaves the attribute out, and 5 is written as "yes" just like 1.
           entry->remote = i;
           entry->favorite = i * 5;
           m.document.browseList.push_back(entry);
         }
       },
       "<browselist><browse><title>t0</title><target>g</target><description></description></browse>"
       "<browse remote=\"yes\" favorite=\"yes\"><title>t1</title><target>g</target><description></description>"
       "</browse></browselist><tasklist>",
       ""},
      {"zip destination with open folder",
       [](MinimalDocument& m) {
         m.task->destinationType = DestinationType::kZip;
         m.task->zipFileName = "z.zip";
         m.task->destinationFolder = "\\out";
         m.task->open = 3;
       },
       "<destination><type>zip</type><folder open=\"yes\">\\out</folder><filename>z.zip</filename></destination>",
       ""},
      {"destination type 2", [](MinimalDocument& m) { m.task->destinationType = static_cast<DestinationType>(2); },
       "<type>zip</type>", "<filename>"},
      {"task attributes",
       [](MinimalDocument& m) {
         m.task->synchronize = 1;
         m.task->updateRule = UpdateRule::kUp2date;
       },
       "<task synchronize=\"yes\" update=\"up2date\"><name>", ""},
      {"task flags out of range",
       [](MinimalDocument& m) {
         // Both attributes are dropped for these values, and the document is still written instead
         // of being refused.
         m.task->synchronize = 2;
         m.task->updateRule = static_cast<UpdateRule>(4);
       },
       "<task><name>", ""},
      {"attachments after the sources",
       [](MinimalDocument& m) {
         auto* a = m.document.Make<Attachment>();
         a->name = "a.bin";
         auto* b = m.document.Make<Attachment>();
         b->name = "b";
         b->time = -7;
         b->size = 12;
         m.task->attachments = {a, b};
       },
       "</sourcelist><attachlist><attach><name>a.bin</name><time>0</time><size>0</size><type>attach</type></attach>"
       "<attach><name>b</name><time>-7</time><size>12</size><type>attach</type></attach></attachlist></task>",
       ""},
      {"ftp source and file list",
       [](MinimalDocument& m) {
         m.source->protocol = Protocol::kFtp;
         m.source->serverName = "ftp.example";
         m.fileList->method = Method::kMget;
         m.fileList->transferMode = TransferMode::kBinary;
         // For ftp the two synchronize settings leave no trace: the expected tag closes right
         // after remotefolder. The http case below is the reverse, with method and mode left out.
         m.fileList->synchronize = 1;
         m.fileList->updateRule = UpdateRule::kForce;
         m.fileList->hasRemoteFolder = 1;
         m.fileList->remoteFolder = "/pub";
         m.fileList->localFolder = SplitFolderPath("a\\b");
       },
       "<protocol>ftp</protocol><server><name>ftp.example</name></server>"
       "<filelist localfolder=\"a\\b\" method=\"mget\" mode=\"binary\" remotefolder=\"/pub\"><name></name>",
       "synchronize"},
      {"ftp file list defaults", [](MinimalDocument& m) { m.source->protocol = Protocol::kFtp; },
       "<filelist method=\"get\"><name>", "mode="},
      {"http file list",
       [](MinimalDocument& m) {
         m.fileList->method = Method::kMget;
         m.fileList->transferMode = TransferMode::kAscii;
         m.fileList->synchronize = 1;
         m.fileList->updateRule = UpdateRule::kIfNotExist;
         m.fileList->hasRemoteFolder = 1;
         m.fileList->remoteFolder = "/r";
         m.fileList->localFolder = SplitFolderPath("x");
       },
       "<filelist localfolder=\"x\" remotefolder=\"/r\" synchronize=\"yes\" update=\"ifnotexist\"><name>", "method="},
      {"remote folder text without its flag", [](MinimalDocument& m) { m.fileList->remoteFolder = "/r"; }, "<filelist><name>",
       "remotefolder"},
      {"attach source", [](MinimalDocument& m) { m.source->protocol = Protocol::kAttachment; },
       "<protocol>attach</protocol><filelist method=\"get\">", "<server>"},
      {"protocol 3 keeps the server", [](MinimalDocument& m) { m.source->protocol = static_cast<Protocol>(3); },
       "<protocol>attach</protocol><server><name></name></server>", ""},
      {"file in full",
       [](MinimalDocument& m) {
         File* f = AddFile(m);
         f->name = "n";
         f->folder = "f";
         f->remoteName = "r";
         f->browseId = "b";
         f->transferMode = TransferMode::kAscii;
         f->synchronize = 1;
         f->updateRule = UpdateRule::kIfNotExist;
         f->uncompressKind = UncompressKind::kZip;
         f->hasTime = 1;
         // 09:00 in Japan on 11 November 2002 is 00:00 UTC, 12002 days after 1 January 1970, and
         // 12002 * 86400 = 1036972800.
         f->year = 2002, f->month = 11, f->day = 11, f->hour = 9;
       },
       "<file name=\"n\" folder=\"f\" browseid=\"b\" mode=\"ascii\" synchronize=\"yes\" update=\"ifnotexist\" "
       "uncompress=\"zip\"><remote>r</remote><time>1036972800</time></file>",
       ""},
      {"file time only with synchronize",
       [](MinimalDocument& m) {
         File* f = AddFile(m);
         // The time is set but synchronize is not, so no time element may appear. The exact start
         // tag also shows that the kLzh kind gives no uncompress attribute.
         f->hasTime = 1;
         f->year = 2002, f->month = 1, f->day = 1;
         f->transferMode = TransferMode::kBinary;
         f->uncompressKind = UncompressKind::kLzh;
       },
       "<file mode=\"binary\"><remote></remote></file>", "<time>"},
      {"escaped texts and values",
       [](MinimalDocument& m) {
         // In element text both quote characters stay as they are. In an attribute value, as the
         // next case shows, the double quote and the tab are escaped too, but the apostrophe is
         // not.
         m.document.name = "a&b<c>\"'";
         AddFile(m)->name = "x&\"<'";
       },
       "<name>a&amp;b&lt;c&gt;\"'</name>", ""},
      {"escaped attribute", [](MinimalDocument& m) { AddFile(m)->name = "x&\"<'\t"; }, "<file name=\"x&amp;&quot;&lt;'&#9;\">",
       ""},
      {"NEC and IBM rows, and a trail byte 0x5C",
       [](MinimalDocument& m) {
         // The second byte of the first character is 0x5C, the ASCII backslash. No "&#" may
         // appear: these characters are written themselves, not as numeric references.
         m.document.name = Sjis("ソ①髙");
         AddFile(m)->name = Sjis("表①");
       },
       "<name>ソ①髙</name>", "&#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MinimalDocument m;
    c.change(m);
    const std::string text = WriteToUtf8(m.document);
    EXPECT_NE(text.find(c.present), std::string::npos) << text;
    if (!c.absent.empty()) {
      EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
    }
  }
}

TEST_F(WriterTest, TextsAreWrittenAsCp932Bytes) {
  MinimalDocument m;
  m.document.name = Sjis("ソ①髙");
  AddFile(m)->name = Sjis("表");
  const std::string bytes = WriteToBytes(m.document);
  // Two bytes for each of the three characters: 83 5C, 87 40 and FB FC. The 0x5C is neither
  // doubled nor escaped.
  EXPECT_NE(bytes.find("<name>\x83\x5C\x87\x40\xFB\xFC</name>"), std::string::npos);
  EXPECT_NE(bytes.find("name=\"\x95\x5C\""), std::string::npos);
}

// Line ends, tabs and markup characters in texts and in attribute values, and
// code page 932 rows that convert to a character of another row, byte for byte.
TEST_F(WriterTest, LineEndsMarkupAndCodePageRowsByteForByte) {
  const struct {
    const char* label;
    // In the description a CR is written as &#13; and an LF as CR LF. A CR LF pair therefore comes
    // out as &#13; followed by CR LF, while a tab stays as it is.
    std::string text;       // the document's description (CP932)
    // In an attribute value CR, LF and tab all become numeric references, since an XML parser
    // turns the plain characters into spaces when it normalizes the value.
    std::string attribute;  // a file's name (CP932)
    // The comment differs from the description in one point: a CR LF pair already there stays one
    // pair, while a lone CR still becomes &#13; and a lone LF becomes CR LF.
    std::string comment;    // the document's comment (CP932)
    // The last case shows that texts are converted, not copied: ED 40 comes out as FA 5C and 87 90
    // as 81 E0, while FA 40 stays. B1 is a single-byte character, so the 5C after it stands alone.
    std::string expected;   // the bytes from <description> to the file's "<remote>"
  } cases[] = {
      {"line ends and tabs", "a\rb\nc\r\nd\te", "a\rb\nc\r\nd\te", "",
       "<description>a&#13;b\r\nc&#13;\r\nd\te</description><tasklist><task><name></name><destination><type>save"
       "</type><folder></folder></destination><sourcelist><source><name></name><protocol>http</protocol><server>"
       "<name></name></server><filelist><name></name><file name=\"a&#13;b&#10;c&#13;&#10;d&#9;e\"><remote>"},
      {"markup characters", "<a href=\"x\">&amp;'</a>]]>", "<>&\"']]>", "",
       "<description>&lt;a href=\"x\"&gt;&amp;amp;'&lt;/a&gt;]]&gt;</description><tasklist><task><name></name>"
       "<destination><type>save</type><folder></folder></destination><sourcelist><source><name></name><protocol>"
       "http</protocol><server><name></name></server><filelist><name></name><file name=\"&lt;&gt;&amp;&quot;'"
       "]]&gt;\"><remote>"},
      {"comment line ends", "d", "n", "x\r\ny\rz\n\r\n",
       "<description>d</description><information><comment>x\r\ny&#13;z\r\n\r\n</comment></information><tasklist>"
       "<task><name></name><destination><type>save</type><folder></folder></destination><sourcelist><source>"
       "<name></name><protocol>http</protocol><server><name></name></server><filelist><name></name>"
       "<file name=\"n\"><remote>"},
      {"rows that convert to another row", "\xED\x40\x87\x90\xFA\x40\xB1\x5C", "\xED\x40\x87\x90\xFA\x40\xB1\x5C", "",
       "<description>\xFA\x5C\x81\xE0\xFA\x40\xB1\x5C</description><tasklist><task><name></name><destination>"
       "<type>save</type><folder></folder></destination><sourcelist><source><name></name><protocol>http</protocol>"
       "<server><name></name></server><filelist><name></name><file name=\"\xFA\x5C\x81\xE0\xFA\x40\xB1\x5C\">"
       "<remote>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MinimalDocument m;
    m.document.description = c.text;
    m.document.comment = c.comment;
    AddFile(m)->name = c.attribute;
    const std::string bytes = WriteToBytes(m.document);
    const std::size_t from = bytes.find("<description>");
    const std::size_t to = bytes.find("<remote>");
    ASSERT_NE(from, std::string::npos) << bytes;
    ASSERT_NE(to, std::string::npos) << bytes;
    // The 8 is the length of "<remote>", which is part of the expected text.
    EXPECT_EQ(bytes.substr(from, to + 8 - from), c.expected);
  }
}

TEST_F(WriterTest, FileTimeFollowsTheZonesDaylightRules) {
  const ScopedEnv cet("TZ", std::string("CET-1CEST,M3.5.0,M10.5.0/3"));
  tzset();
  // July falls in summer time, two hours ahead of UTC, so 12:00 is 10:00 UTC; January is one hour
  // ahead, so 12:00 is 11:00 UTC. One fixed offset could not give both results.
  const struct {
    int month, hour;
    long long seconds;
  } cases[] = {{7, 12, 1025517600}, {1, 12, 1009882800}};
  for (const auto& c : cases) {
    File file;
    file.year = 2002, file.month = c.month, file.day = 1, file.hour = c.hour;
    EXPECT_EQ(FileTimeOf(file), c.seconds);
  }
}

// The writer's file time is mktime's answer (daylight flag -1), also next to
// the changes of the offset: every 77 minutes of two years in zones north and
// south, with whole and half hours.
TEST_F(WriterTest, FileTimeIsMktimesAnswerThroughTheYear) {
  for (const char* rule : {"CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3",
                           "ACST-9:30ACDT,M10.1.0,M4.1.0/3", "JST-9"}) {
    SCOPED_TRACE(rule);
    const ScopedEnv tz("TZ", std::string(rule));
    // localtime_r, unlike mktime, is not required to look at TZ again, so the new rule has to be
    // loaded here.
    tzset();
    int mismatches = 0;
    // Covers 2002 and 2003 from 00:00 UTC on. 77 shares no factor with the 1440 minutes of a day,
    // so the steps keep falling on other times of day.
    for (std::time_t t = 1009843200; t < 1009843200 + 2 * 365 * 86400; t += 77 * 60) {
      std::tm local{};
      ASSERT_TRUE(localtime_r(&t, &local));
      File file;
      file.year = local.tm_year + 1900, file.month = local.tm_mon + 1, file.day = local.tm_mday;
      file.hour = local.tm_hour, file.minute = local.tm_min, file.second = local.tm_sec;
      std::tm fields = local;
      // When clocks go back, one hour occurs twice, and the flag from localtime_r would tell the
      // two apart. The File is given no such flag, so mktime has to choose as well; comparing with
      // |t| would not do.
      fields.tm_isdst = -1;
      const long long expected = std::mktime(&fields);
      if (FileTimeOf(file) != expected) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(WriterTest, RefusalsLeaveAnExistingFileAsItWas) {
  using Change = std::function<void(MinimalDocument&)>;
  const struct {
    const char* label;
    Change change;
    // Row 2 is a document without tasks, 3 a task without a source and 4 a source without a file
    // list. Row 0 stands for texts that are refused: too long, with a control character or not
    // valid CP932.
    int row;
  } cases[] = {
      {"no task", [](MinimalDocument& m) { m.document.tasks.clear(); }, 2},
      {"second task without a source",
       [](MinimalDocument& m) { m.document.tasks.push_back(m.document.Make<Task>()); }, 3},
      {"attach source without a file list",
       [](MinimalDocument& m) {
         m.source->protocol = Protocol::kAttachment;
         m.source->fileLists.clear();
       },
       4},
      {"name of 300 characters", [](MinimalDocument& m) { m.document.name = std::string(300, 'n'); }, 0},
      {"file name with a control character", [](MinimalDocument& m) { AddFile(m)->name = "a\x02"; }, 0},
      {"remote name that is not CP932", [](MinimalDocument& m) { AddFile(m)->remoteName = "\x81\x20"; }, 0},
  };
  const std::string path = dir / "out.cr";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    MinimalDocument m;
    c.change(m);
    EXPECT_EQ(WriteRow(m.document, path), c.row);
    EXPECT_EQ(ReadFileBytes(path), "old");
    // A leftover temporary file would show up here as a second name.
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"out.cr"});
  }
}

TEST_F(WriterTest, AFullDiskLeavesAnExistingFileAsItWas) {
  const std::string path = dir / "out.cr";
  ASSERT_TRUE(WriteFileBytes(path, "old"));
  MinimalDocument m;
  // Each file takes at least 30 bytes of tags and 5 to 7 of name, so 200 of them give more than
  // 7000 bytes, well past the limit of 4096 set below.
  for (int i = 0; i < 200; ++i) AddFile(m)->remoteName = "file" + std::to_string(i);
  {
    const ScopedFileSizeLimit limit(4096);
    EXPECT_EQ(WriteRow(m.document, path), 1);
  }
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"out.cr"});
  // The same document goes through once the block with the limit has ended, so it was the limit
  // and nothing in the document that caused row 1.
  EXPECT_EQ(WriteRow(m.document, path), -1);
  EXPECT_EQ(ReadFileBytes(path), WriteToBytes(m.document));
}

TEST_F(WriterTest, AMissingFolderIsRow1) {
  MinimalDocument m;
  // The writer creates no folders on the way; it reports the same row as for a write cut short by
  // the size limit.
  EXPECT_EQ(WriteRow(m.document, dir / "no/such/folder.cr"), 1);
}

}  // namespace
}  // namespace ltc::test
