/*
 * Builds a small fixed set of lattice XML documents as strings for seeding a fuzzer. One function
 * wraps a body in the XML prolog and root element, and another returns the set, built afresh on
 * each call. The prolog declares Shift-JIS although the strings are UTF-8, so a document agrees
 * with its own prolog only once it has been converted to code page 932. Text added here must
 * therefore consist of characters that code page has.
 */
#pragma once
// The documents of the fuzz seeds, in UTF-8: the seed maker writes them in code
// page 932, and the tests take them as documents a reader must keep whole.
#include <string>
#include <vector>

namespace ltc::fuzz {

// A Cairn document's whole text around |body| (the children of its root).
inline std::string SeedDocumentUtf8(const std::string& body) {
  // |body| goes in unescaped, so it must be well-formed XML without a prolog or root of its own;
  // an empty one gives a root with no children.
  return "<?xml version=\"1.0\" encoding=\"Shift-JIS\"?>\n<Lattice xmlns=\"x-schema:lattice\">" + body +
         "</Lattice>\n";
}

// A document that sets every element and attribute the reader knows.
inline const std::string kRichSeedBody =
    "<version>1</version><location>local</location><encrypt>no</encrypt>"
    "<name>試験の文書</name><description>説明 ①髙 \\ 表</description>"
    "<information><creator>作成者</creator><comment>一行目\n二行目</comment>"
    "<date><year>2024</year><month>2</month><day>29</day></date><version>1.0.6</version>"
    "<digest><url>http://example.com/digest</url><name>digest.txt</name></digest></information>"
    "<browselist><browse remote=\"yes\" favorite=\"yes\"><title>見出し</title>"
    "<target>http://example.com/</target><description>説明</description></browse><browse/></browselist>"
    "<tasklist>"
    "<task synchronize=\"yes\" update=\"force\"><name>作業</name>"
    "<destination><digest>dg</digest><type>save</type><folder open=\"yes\">  \\data\\in</folder></destination>"
    "<sourcelist>"
    "<source><name>web</name><protocol>http</protocol><server><name>example.com</name></server>"
    "<account inputmail=\"yes\">account</account>"
    "<filelist method=\"mget\" mode=\"binary\" remotefolder=\"/pub\" localfolder=\"sub\\dir\" synchronize=\"yes\""
    " update=\"up2date\"><name>list</name>"
    "<file name=\"a.zip\" browseid=\"b1\" mode=\"ascii\" synchronize=\"yes\" update=\"ifnotexist\" uncompress=\"zip\">"
    "<remote>/pub/a.zip</remote><time>1700000000</time></file>"
    "<file uncompress=\"tgz\">plain.txt</file></filelist></source>"
    "<source><protocol>ftp</protocol><server><name>ftp.example.com</name></server>"
    "<filelist method=\"get\" mode=\"auto\"><file name=\"x\"/></filelist></source>"
    "</sourcelist></task>"
    "<task update=\"up2date\"><destination><type>zip</type><filename>out.zip</filename><folder>out</folder>"
    "</destination><sourcelist><source><name>添付</name><protocol>attach</protocol>"
    "<filelist><file name=\"one.txt\">one.txt</file></filelist></source></sourcelist></task>"
    "</tasklist>";

// The rich document comes first, then one with an empty task list, then a remote, encrypted one
// whose only file list has no files. The rich text tests the conversion too: ① and 髙 are in code
// page 932 but not in plain Shift-JIS, and the second byte of 表 is 0x5C, the backslash.
inline std::vector<std::string> DocumentSeedsUtf8() {
  return {
      SeedDocumentUtf8(kRichSeedBody),
      SeedDocumentUtf8("<version>1</version><location>local</location><tasklist/>"),
      SeedDocumentUtf8("<version>1</version><location>remote</location><encrypt>yes</encrypt><tasklist><task><destination>"
                       "<type>save</type><folder>a</folder></destination><sourcelist><source><protocol>http</protocol>"
                       "<server><name>h</name></server><filelist/></source></sourcelist></task></tasklist>"),
  };
}

}  // namespace ltc::fuzz
