#pragma once
// The small document that the allocation sweeps save and load: one task with a
// source, a file list, a file and (for an archive) the attachment |payload|.
#include <string>

#include "library/ltclib.h"

namespace ltc::test {

struct BuiltIds {
  int document = 0, task = 0, source = 0, list = 0, file = 0, attachment = 0;
};

// Builds the document into |h|: a plain Cairn's source is an HTTP server; an
// archive's is its attachment |name|, encrypted under |code| when it is not null.
inline BuiltIds BuildSmallDocument(LTCHandle h, const std::string& payload, bool plain, const char* code,
                                   const char* name = "p.txt") {
  BuiltIds ids;
  ids.document = CreateObject(h, LTC_KIND_DOCUMENT);
  ids.task = CreateObject(h, LTC_KIND_TASK);
  ids.source = CreateObject(h, LTC_KIND_SOURCE);
  ids.list = CreateObject(h, LTC_KIND_FILE_LIST);
  ids.file = CreateObject(h, LTC_KIND_FILE);
  ids.attachment = CreateObject(h, LTC_KIND_ATTACHMENT);
  SetTextProperty(h, ids.task, LTC_PROP_DESTINATION_FOLDER, "down");
  SetIntProperty(h, ids.source, LTC_PROP_PROTOCOL, plain ? LTC_CODE_HTTP : LTC_CODE_ATTACHMENT);
  if (plain) SetTextProperty(h, ids.source, LTC_PROP_SERVER_NAME, "example.com");
  SetIntProperty(h, ids.list, LTC_PROP_METHOD, LTC_CODE_MGET);
  SetTextProperty(h, ids.file, LTC_PROP_FILE_NAME, "p.txt");
  SetTextProperty(h, ids.attachment, LTC_PROP_NAME, name);
  SetTextProperty(h, ids.attachment, LTC_PROP_SOURCE_PATH, payload.c_str());
  SetIntProperty(h, ids.list, LTC_PROP_FILES, ids.file);
  SetIntProperty(h, ids.source, LTC_PROP_FILE_LISTS, ids.list);
  SetIntProperty(h, ids.task, LTC_PROP_SOURCES, ids.source);
  if (!plain) SetIntProperty(h, ids.task, LTC_PROP_ATTACHMENTS, ids.attachment);
  SetIntProperty(h, ids.document, LTC_PROP_TASK_LIST, ids.task);
  if (code) SetTextProperty(h, ids.document, LTC_PROP_ENCRYPTION_CODE, code);
  return ids;
}

}  // namespace ltc::test
