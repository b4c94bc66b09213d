#include "xml/dom_document.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>

#include <mutex>

namespace ltc {

void InitDom() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // Cairn files name their encoding "Shift-JIS" and mean code page 932 (with
    // the NEC and IBM rows), which iconv knows as CP932; its own SHIFT-JIS lacks
    // those rows. "Shift_JIS" is the same code page on the systems that write these files.
    xmlAddEncodingAlias("CP932", kCairnEncoding);
    xmlAddEncodingAlias("CP932", "Shift_JIS");
  });
}

}  // namespace ltc
