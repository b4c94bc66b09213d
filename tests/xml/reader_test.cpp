// The Cairn reader: what is required, how texts become values, what is defaulted.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "model/folder_path.h"
#include "test_env.h"
#include "xml/cairn_reader.h"
#include "xml_test_util.h"

namespace ltc::test {
namespace {

// The root parts a readable document needs besides its task list. The cases in DocumentElement
// that leave out the version or the location expect 0.
constexpr char kHead[] = "<version>1</version><location>local</location>";
// The smallest destination the reader accepts: a type it knows and a folder that is not empty.
// TaskAndDestination drops or spoils one of the two and expects 0.
constexpr char kSave[] = "<type>save</type><folder>f</folder>";

// Wraps content in the root element. The declaration is made a std::string first so that each +
// joins text; kRootStart opens the element that the literal at the end closes.
std::string Lattice(const std::string& content) { return std::string(kDeclaration) + kRootStart + content + "</Lattice>"; }
// |extra| lands between the location and the task list, so WithTasks("", "<name>n</name>") tests a
// child of the root with a task list that is present but empty.
std::string WithTasks(const std::string& tasks, const std::string& extra = "") {
  return Lattice(kHead + extra + "<tasklist>" + tasks + "</tasklist>");
}
// WithFiles calls this, this calls TaskText and WithTasks, and WithTasks calls Lattice. A case
// therefore spells out just the level it tests, and everything around it is a document the reader
// takes.
std::string WithFileLists(const std::string& fileLists) { return WithTasks(TaskText(kSave, fileLists)); }
std::string WithFiles(const std::string& files) { return WithFileLists("<filelist>" + files + "</filelist>"); }
// Writes the task out by hand instead of through TaskText, so that the source holds nothing but
// |source|. The cases can then leave out its protocol, server or file list.
std::string WithSource(const std::string& source) {
  return WithTasks("<task><destination>" + std::string(kSave) + "</destination><sourcelist><source>" + source +
                   "</source></sourcelist></task>");
}

// The time_t of 00:00 on a day in the zone set by TZ, so it has to be called while the fixture's
// zone is in force. tm counts years from 1900 and months from 0: 2038-12-31 is stored as 138, 11,
// 31. The -1 leaves it to mktime to find out whether summer time applies.
std::time_t LocalMidnight(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_isdst = -1;
  return std::mktime(&t);
}

// These four go down one level each, always to the first entry. at() raises on an empty list, so a
// document that was read short fails the test with an exception instead of reaching past the end.
const Task& FirstTask(const CUAData& d) { return *d.tasks.at(0); }
const Source& FirstSource(const CUAData& d) { return *FirstTask(d).sources.at(0); }
const FileList& FirstList(const CUAData& d) { return *FirstSource(d).fileLists.at(0); }
const File& FirstFile(const CUAData& d) { return *FirstList(d).files.at(0); }
// Reduces a chain to its names, so that it compares with a plain list of strings and a mismatch
// prints readably.
std::vector<std::string> Names(const FolderChain& chain) {
  std::vector<std::string> names;
  for (const FolderEntry& e : chain) names.push_back(e.name);
  return names;
}

using Check = std::function<void(const CUAData&)>;
// One document text, the result expected from the read, and what to look at afterwards. The check
// also runs when the expected result is 0, which lets a case look at what a failed read left
// behind. A null check is skipped.
struct ReadCase {
  const char* label;
  std::string text;
  int result;
  Check check;
};

class ReaderTest : public ::testing::Test {
 protected:
  // Members are constructed before SetUp runs, so TZ already holds the fixture's zone when tzset
  // reads it. POSIX makes mktime look at TZ again but does not ask that of localtime_r, hence the
  // explicit call.
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }

  // Reads each case into a document that holds a name, the encryption flag and
  // one archive entry named "a.bin" beforehand.
  void Run(const std::vector<ReadCase>& cases) {
    // The document is made anew for each case, so nothing one case reads can satisfy the check of
    // the next.
    for (const ReadCase& c : cases) {
      SCOPED_TRACE(c.label);
      CUAData document;
      // A name set beforehand shows whether the reader touches the field: with no name element it
      // must still be "kept", with one it must be the element's text.
      document.name = "kept";
      // Starting from 1 tells apart a flag that is cleared from one that is left alone: without an
      // encrypt element the checks expect 0, with the text YES they expect 1.
      document.encryption = 1;
      // The one entry attachments can refer to. The numbers 16 and 30 come back as entry.offset
      // and entry.recordSize in Attachments, and the map gives the entry's index in the vector, 0.
      document.archiveEntries.push_back({"a.bin", 16, 30});
      document.archiveEntryByName["a.bin"] = 0;
      // EXPECT rather than ASSERT, so the check still runs and the remaining cases are still read
      // when a result is wrong.
      EXPECT_EQ(ReadText(dir, c.text, document), c.result);
      if (c.check) c.check(document);
    }
  }

  IsolatedUser user;
  ScopedEnv dataDir{"LTPK_DATA_DIR", std::string(LTPK_TEST_DATA_DIR)};
  // POSIX counts the offset westward, so JST-9 lies nine hours ahead of UTC, with no summer time.
  // The hours expected in Files depend on it: time 0 is 09:00 on 1970-01-01.
  ScopedEnv zone{"TZ", std::string("JST-9")};
  ScopedTempDir dir;
};

// The version must be exactly "1": "1.0" and " 1" are refused. The location must be present, but
// its text is not checked that way; anything other than "local" in small letters, such as "Local",
// just gives localLocation 0. The task list must be there and may be empty, and the order of the
// children does not matter.
TEST_F(ReaderTest, DocumentElement) {
  Run({
      {"version 1.0", Lattice("<version>1.0</version><location>local</location><tasklist/>"), 0, nullptr},
      {"version with a space", Lattice("<version> 1</version><location>local</location><tasklist/>"), 0, nullptr},
      {"no version", Lattice("<location>local</location><tasklist/>"), 0, nullptr},
      {"no location", Lattice("<version>1</version><tasklist/>"), 0, nullptr},
      {"no task list", Lattice(kHead), 0, nullptr},
      {"task list without tasks", WithTasks(""), 1,
       [](const CUAData& d) {
         EXPECT_TRUE(d.tasks.empty());
         EXPECT_EQ(d.name, "kept");
         // The document came in with 1. A missing encrypt element therefore sets the flag to 0,
         // whereas an element with a text other than "yes" leaves it as it was.
         EXPECT_EQ(d.encryption, 0);
         EXPECT_EQ(d.localLocation, 1);
       }},
      {"any order", Lattice("<tasklist/><name>n</name><location>remote</location><version>1</version>"), 1,
       [](const CUAData& d) {
         EXPECT_EQ(d.name, "n");
         EXPECT_EQ(d.localLocation, 0);
       }},
      {"location Local", Lattice("<version>1</version><location>Local</location><tasklist/>"), 1,
       [](const CUAData& d) { EXPECT_EQ(d.localLocation, 0); }},
      {"encrypt YES leaves the flag", WithTasks("", "<encrypt>YES</encrypt>"), 1,
       [](const CUAData& d) { EXPECT_EQ(d.encryption, 1); }},
      {"encrypt yes", WithTasks("", "<encrypt>yes</encrypt><description>d</description>"), 1,
       [](const CUAData& d) {
         EXPECT_EQ(d.encryption, 1);
         EXPECT_EQ(d.description, "d");
       }},
      {"second task fails, first stays", WithTasks(TaskText(kSave) + TaskText("<type>copy</type><folder>f</folder>")),
       0, [](const CUAData& d) { EXPECT_EQ(d.tasks.size(), 1u); }},
  });
}

TEST_F(ReaderTest, InformationAndBrowseList) {
  // The information element sits beside an empty task list, so nothing from a task can influence
  // these results.
  const auto info = [](const std::string& content) { return WithTasks("", "<information>" + content + "</information>"); };
  const auto date = [&](const char* y, const char* m, const char* d) {
    return info(std::string("<date><year>") + y + "</year><month>" + m + "</month><day>" + d + "</day></date>");
  };
  // A date that cannot be used does not fail the read; it only leaves hasDate at 0. Month 13 and
  // day 0 have to be refused explicitly, since mktime would carry them over into a neighbouring
  // year or month. 1969-12-31 is a real day, but its local midnight lies before time 0.
  const Check noDate = [](const CUAData& d) { EXPECT_EQ(d.hasDate, 0); };
  Run({
      {"creator, comment, version",
       info("<creator>c</creator><comment>a\nb\n</comment><version>v</version><digest><url>u</url></digest>"), 1,
       [](const CUAData& d) {
         EXPECT_EQ(d.creator, "c");
         // Line ends come out as CR LF. An XML parser turns a CR LF in the file into a single LF
         // first, so the next case gets "a\r\nb" as well, with no doubled CR.
         EXPECT_EQ(d.comment, "a\r\nb\r\n");
         EXPECT_EQ(d.informationVersion, "v");
         // A digest with a url but no name does not count as one, and the read still succeeds.
         EXPECT_EQ(d.hasDigest, 0);
       }},
      {"comment with CR LF in the file", info("<comment>a\r\nb</comment>"), 1,
       [](const CUAData& d) { EXPECT_EQ(d.comment, "a\r\nb"); }},
      {"digest", info("<digest><name>n</name><url>u</url></digest>"), 1,
       [](const CUAData& d) {
         EXPECT_EQ(d.hasDigest, 1);
         EXPECT_EQ(d.digestUrl, "u");
         EXPECT_EQ(d.digestName, "n");
       }},
      {"date 2038-12-31", date("2038", "12", "31"), 1,
       [](const CUAData& d) {
         EXPECT_EQ(d.hasDate, 1);
         // This day lies past January 2038, where a 32-bit time_t ends, so the test needs a wider
         // one both here and in the reader.
         EXPECT_EQ(d.date, LocalMidnight(2038, 12, 31));
       }},
      {"date 1969-12-31", date("1969", "12", "31"), 1, noDate},
      {"month 13", date("2002", "13", "1"), 1, noDate},
      {"day 0", date("2002", "1", "0"), 1, noDate},
      {"no year", info("<date><month>1</month><day>1</day></date>"), 1, noDate},
      {"browse entries",
       WithTasks("", "<browselist><browse remote='yes' favorite='no'><target>t</target></browse>"
                     "<browse favorite='yes'><title>x</title><description>y</description></browse></browselist>"),
       1,
       [](const CUAData& d) {
         // ASSERT, because the lines below index the list and must not run when it is shorter.
         ASSERT_EQ(d.browseList.size(), 2u);
         EXPECT_EQ(d.browseList[0]->target, "t");
         // Child elements that are missing give empty texts and attributes that are missing give
         // 0, as the second entry shows with its absent remote.
         EXPECT_EQ(d.browseList[0]->title, "");
         EXPECT_EQ(d.browseList[0]->remote, 1);
         EXPECT_EQ(d.browseList[0]->favorite, 0);
         EXPECT_EQ(d.browseList[1]->title, "x");
         EXPECT_EQ(d.browseList[1]->description, "y");
         EXPECT_EQ(d.browseList[1]->remote, 0);
         EXPECT_EQ(d.browseList[1]->favorite, 1);
       }},
  });
}

TEST_F(ReaderTest, TaskAndDestination) {
  // Puts an empty file list into the task, so the outcome hangs on the destination and the task's
  // attributes alone.
  const auto task = [](const std::string& destination, const std::string& attributes = "") {
    return WithTasks(TaskText(destination, "<filelist/>", attributes));
  };
  // A zip destination needs a file name on top of the folder. A folder made of backslashes counts
  // as empty, because trimming the leading separators leaves nothing of it.
  Run({
      {"zip without file name", task("<type>zip</type><folder>f</folder>"), 0, nullptr},
      {"type copy", task("<type>copy</type><folder>f</folder>"), 0, nullptr},
      {"no type", task("<folder>f</folder>"), 0, nullptr},
      {"no folder", task("<type>save</type>"), 0, nullptr},
      {"empty folder", task("<type>save</type><folder></folder>"), 0, nullptr},
      {"folder of backslashes", task("<type>save</type><folder>\\\\\\</folder>"), 0, nullptr},
      {"no destination", WithTasks("<task><sourcelist><source><protocol>attach</protocol><filelist/></source>"
                                   "</sourcelist></task>"),
       0, nullptr},
      {"no source list", WithTasks("<task><destination>" + std::string(kSave) + "</destination></task>"), 0, nullptr},
      {"zip, trimmed folder, digest, attributes",
       task("<digest>dg</digest><type>zip</type><filename>z.zip</filename><folder open='yes'>  \\data\\in</folder>",
            " synchronize='yes' update='ifnotexist'"),
       1,
       [](const CUAData& d) {
         const Task& t = FirstTask(d);
         EXPECT_EQ(t.name, "t");
         EXPECT_EQ(t.destinationType, DestinationType::kZip);
         EXPECT_EQ(t.zipFileName, "z.zip");
         // The folder text is kept exactly as written, leading spaces and backslash included. The
         // trimming shows only in folderChain, where "  \data\in" becomes "data" and "in".
         EXPECT_EQ(t.destinationFolder, "  \\data\\in");
         EXPECT_EQ(Names(t.folderChain), (std::vector<std::string>{"data", "in"}));
         EXPECT_EQ(t.open, 1);
         EXPECT_EQ(t.hasDigest, 1);
         EXPECT_EQ(t.digest, "dg");
         EXPECT_EQ(t.synchronize, 1);
         EXPECT_EQ(t.updateRule, UpdateRule::kIfNotExist);
       }},
      {"two backslashes end the chain", task("<type>save</type><folder open='Yes'>a\\\\b\\c</folder>", " update='x'"), 1,
       [](const CUAData& d) {
         // The document holds a\\b\c. The empty part between the two backslashes ends the chain
         // after "a", so "b" and "c" are dropped and the read still succeeds.
         EXPECT_EQ(Names(FirstTask(d).folderChain), std::vector<std::string>{"a"});
         EXPECT_EQ(FirstTask(d).open, 0);
         // An update text the reader does not know gives kNone instead of failing. The same goes
         // for open='Yes' above: only the exact "yes" sets the flag.
         EXPECT_EQ(FirstTask(d).updateRule, UpdateRule::kNone);
       }},
      {"a trail byte 0x5C is no separator", task("<type>save</type><folder>ソ\\表</folder>"), 1,
       [](const CUAData& d) {
         // In code page 932 these characters are 0x83 0x5C and 0x95 0x5C, and 0x5C alone is the
         // backslash. A split that went byte by byte would cut both of them in half, so the chain
         // has to be split by characters.
         EXPECT_EQ(Names(FirstTask(d).folderChain), (std::vector<std::string>{Sjis("ソ"), Sjis("表")}));
       }},
  });
}

TEST_F(ReaderTest, Attachments) {
  // The source beside the attachment uses the attach protocol, which needs no server, so the
  // result depends on the attachment alone.
  const auto attach = [](const std::string& content) {
    return WithTasks("<task><destination>" + std::string(kSave) + "</destination><attachlist><attach>" + content +
                     "</attach></attachlist><sourcelist><source><protocol>attach</protocol><filelist/></source>"
                     "</sourcelist></task>");
  };
  Run({
      {"known name", attach("<name>a.bin</name><time>5</time><size>-3</size><type>attach</type>"), 1,
       [](const CUAData& d) {
         ASSERT_EQ(FirstTask(d).attachments.size(), 1u);
         const Attachment& a = *FirstTask(d).attachments[0];
         EXPECT_EQ(a.name, "a.bin");
         // A fixed text in code page 932 that the reader fills in; nothing in the case's XML holds
         // it.
         EXPECT_EQ(a.displayPath, Sjis("添付ファイル"));
         EXPECT_EQ(a.sourcePath, "");
         EXPECT_EQ(a.carried, 1);
         // The place in the archive is looked up by name among the entries the document already
         // had, here the one Run put in. The XML gives just the name, the time and the size.
         EXPECT_EQ(a.entry.offset, 16);
         EXPECT_EQ(a.entry.recordSize, 30);
         EXPECT_EQ(a.time, 5);
         // The size is taken as the number written, negative or not. What fails the read is a size
         // or time element that is missing.
         EXPECT_EQ(a.size, -3);
       }},
      {"name not in the archive", attach("<name>b.bin</name><time>5</time><size>3</size>"), 0, nullptr},
      {"no size", attach("<name>a.bin</name><time>5</time>"), 0, nullptr},
      {"no time", attach("<name>a.bin</name><size>5</size>"), 0, nullptr},
  });
}

TEST_F(ReaderTest, AttachListWithoutAnArchiveFails) {
  // Does not go through Run, which would add an entry for "a.bin". With no entries at all, an
  // attachment with a name, a time and a size still fails the read.
  CUAData document;
  EXPECT_EQ(ReadText(dir,
                     WithTasks("<task><destination>" + std::string(kSave) +
                               "</destination><attachlist><attach><name>a.bin</name><time>1</time><size>1</size>"
                               "</attach></attachlist><sourcelist><source><protocol>attach</protocol><filelist/>"
                               "</source></sourcelist></task>"),
                     document),
            0);
}

// Both ftp and http need a server with a name; attach does not. Protocol texts must be in small
// letters, and here a wrong one fails the read. A port of 0 or above 65535 is read as -1 and fails
// nothing.
TEST_F(ReaderTest, SourcesAndFileLists) {
  Run({
      {"protocol HTTP", WithSource("<protocol>HTTP</protocol><server><name>h</name></server><filelist/>"), 0, nullptr},
      {"no protocol", WithSource("<server><name>h</name></server><filelist/>"), 0, nullptr},
      {"ftp without server", WithSource("<protocol>ftp</protocol><filelist/>"), 0, nullptr},
      {"server without name", WithSource("<protocol>http</protocol><server/><filelist/>"), 0, nullptr},
      {"no file list", WithSource("<protocol>attach</protocol>"), 0, nullptr},
      {"ftp with account",
       WithSource("<name>s</name><protocol>ftp</protocol><server><name>f.example</name></server><port>21</port>"
                  "<account inputmail='yes'>anonymous</account><filelist/><filelist/>"),
       1,
       [](const CUAData& d) {
         const Source& s = FirstSource(d);
         EXPECT_EQ(s.name, "s");
         EXPECT_EQ(s.protocol, Protocol::kFtp);
         EXPECT_EQ(s.serverName, "f.example");
         EXPECT_EQ(s.port, 21);
         EXPECT_EQ(s.accountName, "anonymous");
         EXPECT_EQ(s.inputMail, 1);
         // Empty file lists count too: both are kept, and a source without any is refused.
         EXPECT_EQ(s.fileLists.size(), 2u);
       }},
      {"port 8080", WithSource("<protocol>http</protocol><server><name>h</name></server><port>8080</port><filelist/>"),
       1, [](const CUAData& d) { EXPECT_EQ(FirstSource(d).port, 8080); }},
      {"port 0 is none", WithSource("<protocol>http</protocol><server><name>h</name></server><port>0</port><filelist/>"),
       1, [](const CUAData& d) { EXPECT_EQ(FirstSource(d).port, -1); }},
      {"port past 65535 is none",
       WithSource("<protocol>http</protocol><server><name>h</name></server><port>65536</port><filelist/>"), 1,
       [](const CUAData& d) { EXPECT_EQ(FirstSource(d).port, -1); }},
      {"attach without server", WithSource("<protocol>attach</protocol><filelist/>"), 1,
       [](const CUAData& d) { EXPECT_EQ(FirstSource(d).protocol, Protocol::kAttachment); }},
      {"file list attributes",
       WithFileLists("<filelist method='mget' mode='binary' remotefolder='/r' localfolder=' \\x\\y' synchronize='yes' "
                     "update='force'><name>l</name></filelist>"),
       1,
       [](const CUAData& d) {
         const FileList& l = FirstList(d);
         EXPECT_EQ(l.name, "l");
         EXPECT_EQ(l.method, Method::kMget);
         EXPECT_EQ(l.transferMode, TransferMode::kBinary);
         EXPECT_EQ(l.hasRemoteFolder, 1);
         EXPECT_EQ(l.remoteFolder, "/r");
         // The leading space and backslash are trimmed before the split, as for a destination
         // folder. If nothing is left, as in the last case of this test, the whole read fails.
         EXPECT_EQ(Names(l.localFolder), (std::vector<std::string>{"x", "y"}));
         EXPECT_EQ(l.synchronize, 1);
         EXPECT_EQ(l.updateRule, UpdateRule::kForce);
       }},
      {"file list texts in capitals", WithFileLists("<filelist method='MGET' mode='ASCII' remotefolder=''/>"), 1,
       [](const CUAData& d) {
         // Method and mode texts are matched with their case. Anything unknown falls back to the
         // default, kGet or kAuto, without failing the read, and an empty remotefolder counts as
         // none.
         EXPECT_EQ(FirstList(d).method, Method::kGet);
         EXPECT_EQ(FirstList(d).transferMode, TransferMode::kAuto);
         EXPECT_EQ(FirstList(d).hasRemoteFolder, 0);
       }},
      {"local folder of backslashes", WithFileLists("<filelist localfolder='\\\\'/>"), 0, nullptr},
  });
}

// A time that is negative or too large to convert leaves hasTime at 0, and the file is kept. Time
// 0 is valid, so code must ask hasTime and not compare the time with 0.
TEST_F(ReaderTest, Files) {
  Run({
      {"file in full",
       WithFiles("<file name='n' folder='f' browseid='b' mode='ascii' synchronize='yes' update='up2date' "
                 "uncompress='tgz'><remote>r</remote><time>1036972800</time></file>"),
       1,
       [](const CUAData& d) {
         const File& f = FirstFile(d);
         EXPECT_EQ(f.name, "n");
         EXPECT_EQ(f.folder, "");  // not read back
         EXPECT_EQ(f.remoteName, "r");
         EXPECT_EQ(f.browseId, "b");
         EXPECT_EQ(f.transferMode, TransferMode::kAscii);
         EXPECT_EQ(f.synchronize, 1);
         EXPECT_EQ(f.updateRule, UpdateRule::kUp2date);
         EXPECT_EQ(f.uncompressKind, UncompressKind::kTgz);
         EXPECT_EQ(f.hasTime, 1);
         // 1036972800 is 12002 whole days after 1970-01-01, which is midnight UTC on 2002-11-11.
         // In the fixture's zone that is 09:00 the same day. The month is kept from 1, not from 0
         // as in tm.
         EXPECT_EQ((std::vector<int>{f.year, f.month, f.day, f.hour, f.minute, f.second}),
                   (std::vector<int>{2002, 11, 11, 9, 0, 0}));
         // Compares addresses: the map points at the very file object in the list, not at a copy
         // of it.
         EXPECT_EQ(d.browseIds.at("b"), &f);
       }},
      {"own text as remote name", WithFiles("<file mode='ASCII' uncompress='rar'>own.txt</file><file/>"), 1,
       [](const CUAData& d) {
         ASSERT_EQ(FirstList(d).files.size(), 2u);
         const File& f = FirstFile(d);
         // Without a remote element, the file's own text serves as the remote name.
         EXPECT_EQ(f.remoteName, "own.txt");
         EXPECT_EQ(f.transferMode, TransferMode::kAuto);
         EXPECT_EQ(f.uncompressKind, UncompressKind::kNone);
         EXPECT_EQ(f.hasTime, 0);
         EXPECT_EQ(d.browseIds.at(""), FirstList(d).files[1]);  // the later file wins the empty id
       }},
      {"negative time", WithFiles("<file><remote>r</remote><time>-1</time></file>"), 1,
       [](const CUAData& d) { EXPECT_EQ(FirstFile(d).hasTime, 0); }},
      {"time beyond any calendar", WithFiles("<file><remote>r</remote><time>99999999999999999999</time></file>"), 1,
       [](const CUAData& d) { EXPECT_EQ(FirstFile(d).hasTime, 0); }},
      {"time of 0", WithFiles("<file><remote>r</remote><time>0</time></file>"), 1,
       [](const CUAData& d) {
         EXPECT_EQ(FirstFile(d).hasTime, 1);
         EXPECT_EQ(FirstFile(d).year, 1970);
         EXPECT_EQ(FirstFile(d).hour, 9);
       }},
  });
}

// The reader takes the first element of a name and passes the rest by, wherever
// the lists come, and reads texts as their elements hold them.
TEST_F(ReaderTest, FirstOfANameAndTextsAsWritten) {
  // Reading this task would fail the document, so a result of 1 proves that the reader passed it
  // by.
  const std::string badTask = TaskText("<type>copy</type><folder>f</folder>");
  // Written as a character reference, so the bytes of the document stay plain ASCII and the
  // trouble starts only when the text is converted.
  const std::string noCp932 = "&#x1F600;";  // a character without a code page 932 form
  Run({
      {"a second task list is not read",
       Lattice(kHead + ("<tasklist>" + TaskText(kSave) + "</tasklist><tasklist>" + badTask + "</tasklist>")), 1,
       [](const CUAData& d) { EXPECT_EQ(d.tasks.size(), 1u); }},
      {"the task list before the version",
       Lattice("<tasklist>" + TaskText(kSave, "<filelist><file><remote>r</remote></file></filelist>") +
               "</tasklist><location>local</location><version>1</version>"),
       1,
       [](const CUAData& d) { EXPECT_EQ(FirstFile(d).remoteName, "r"); }},
      {"a bad task after the version is missing", Lattice("<tasklist>" + badTask + "</tasklist>"), 0, nullptr},
      {"a second source list and attach list are not read",
       WithTasks("<task><destination>" + std::string(kSave) +
                 "</destination><sourcelist><source><protocol>attach</protocol><filelist/></source></sourcelist>"
                 "<attachlist/><sourcelist><source/></sourcelist>"
                 "<attachlist><attach><name>none.bin</name></attach></attachlist></task>"),
       1, [](const CUAData& d) { EXPECT_EQ(FirstTask(d).sources.size(), 1u); }},
      {"the source's parts after its file lists",
       WithSource("<filelist><file><remote>r</remote></file></filelist><filelist/><protocol>ftp</protocol>"
                  "<server><name>h</name></server><name>s</name>"),
       1,
       [](const CUAData& d) {
         // The parts are found even though the file lists come first, so a file list cannot rely
         // on the protocol or server being known when it is read.
         EXPECT_EQ(FirstSource(d).protocol, Protocol::kFtp);
         EXPECT_EQ(FirstSource(d).name, "s");
         EXPECT_EQ(FirstSource(d).fileLists.size(), 2u);
         EXPECT_EQ(FirstFile(d).remoteName, "r");
       }},
      {"the first of two names", WithTasks("", "<name>first</name><name>second</name>"), 1,
       [](const CUAData& d) { EXPECT_EQ(d.name, "first"); }},
      {"a text not read need not convert", WithTasks("", "<name>n</name><name>" + noCp932 + "</name>"), 1, nullptr},
      {"a text read must convert", WithTasks("", "<name>" + noCp932 + "</name>"), 0, nullptr},
      {"a prefixed element is not the one asked for",
       std::string(kDeclaration) + "<Lattice xmlns='x-schema:lattice' xmlns:p='x-schema:lattice'><p:version>1" +
           "</p:version><location>local</location><tasklist/></Lattice>",
       0, nullptr},
      {"a file's own text holds the texts of its children",
       WithFiles("<file>a<time>5</time>b<!-- c -->c</file><file xmlns:p='x-schema:lattice'>d<p:remote>e"
                 "</p:remote></file>"),
       1,
       [](const CUAData& d) {
         // The text is joined from the file and its children in document order: "a", "5" from the
         // time, "b", "c". The comment adds nothing. The same time element is still read as the
         // file's time.
         EXPECT_EQ(FirstFile(d).remoteName, "a5bc");
         EXPECT_EQ(FirstFile(d).hasTime, 1);
         // The prefixed element is not the remote element the reader looks for, so the file falls
         // back to its own text, "d" plus the child's "e".
         EXPECT_EQ(FirstList(d).files.at(1)->remoteName, "de");
       }},
      {"references and CDATA", WithFiles("<file name='a&amp;b&#38;c&lt;&#x41;'><remote>x&amp;<![CDATA[<y>]]>z</remote></file>"),
       1,
       [](const CUAData& d) {
         // References are resolved once, in attributes as in texts. CDATA content is taken
         // literally and joined with the text on either side.
         EXPECT_EQ(FirstFile(d).name, "a&b&c<A");
         EXPECT_EQ(FirstFile(d).remoteName, "x&<y>z");
       }},
  });
}

// Needs no fixture, as the function works on a string alone. nullopt means nothing is left after
// the skip. The cut at 260 bytes respects characters: 259 letters and a two-byte one make 261
// bytes, so the last character goes entirely, while 258 and two make exactly 260 and stay. White
// space at the end is kept.
TEST(TrimFolderTextTest, SkipsLeadingSeparatorsAndWhiteSpace) {
  const std::string kanji = Sjis("表");  // 0x95 0x5C
  const struct {
    const char* label;
    std::string text;
    std::optional<std::string> trimmed;
  } cases[] = {
      {"spaces and backslash", "  \\data\\in", "data\\in"},
      {"only backslashes", "\\\\\\", std::nullopt},
      {"empty", "", std::nullopt},
      {"every ASCII white space", " \t\n\v\f\r\\x ", "x "},
      {"high bytes are kept", "\x85\x40", "\x85\x40"},
      {"at most 260 bytes", std::string(300, 'a'), std::string(260, 'a')},
      {"never half a character", std::string(259, 'a') + kanji, std::string(259, 'a')},
      {"a whole character at the end", std::string(258, 'a') + kanji, std::string(258, 'a') + kanji},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TrimFolderText(c.text), c.trimmed);
  }
}

}  // namespace
}  // namespace ltc::test
