#pragma once
// The document section of a hand-built archive: one task whose attachment list
// names the given attachments.
#include <string>
#include <vector>

namespace ltc::test {

struct NamedAttachment {
  std::string name;  // as the XML text holds it (code page 932)
  long long size = 0;  // recorded as 1604; 0 records nothing
};

inline std::string CairnWithAttachments(const std::vector<NamedAttachment>& attachments) {
  std::string list;
  for (const NamedAttachment& a : attachments)
    list += "<attach><name>" + a.name + "</name><size>" + std::to_string(a.size) + "</size><time>0</time></attach>";
  return "<?xml version=\"1.0\" encoding=\"Shift-JIS\"?>\n"
         "<Lattice xmlns=\"x-schema:lattice\"><version>1</version><location>local</location><tasklist><task>"
         "<destination><type>save</type><folder>dest</folder></destination>"
         "<attachlist>" + list + "</attachlist>"
         "<sourcelist><source><protocol>attach</protocol><filelist><file name=\"a\"/></filelist></source>"
         "</sourcelist></task></tasklist></Lattice>";
}

}  // namespace ltc::test
