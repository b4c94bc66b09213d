// A document of the list's FTP and HTTP entries, one source per server and port,
// built in a handle of its own and handed to CheckSources.
#include "app/authoring/item_sources.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "app/authoring/progress_relay.h"
#include "app/authoring/url_parser.h"
#include "app/authoring/version.h"

namespace ltpk {
namespace {

// Destroying goes through the operation table, so the table must outlive the handle. unique_ptr
// does not call this for a null handle.
struct HandleDeleter {
  const LTCOperationTable* ops;
  void operator()(LTCHandle handle) const { ops->DestroyLibrary(handle); }
};
using OwnHandle = std::unique_ptr<LTCLibrary, HandleDeleter>;

// Builds the document: one source per protocol, server and port, each with one file list.
bool BuildServerDocument(const LTCOperationTable& ops, LTCHandle handle, const std::vector<ItemEntry>& items) {
  const int document = ops.CreateObject(handle, LTC_KIND_DOCUMENT);
  const int task = ops.CreateObject(handle, LTC_KIND_TASK);
  if (document < 0 || task < 0) return false;
  ops.SetIntProperty(handle, document, LTC_PROP_TASK_LIST, task);
  // Maps protocol, server and port to the number of that source's file list. Two HTTP items and
  // one FTP item on the same server make two sources, the HTTP one with two files.
  std::map<std::tuple<std::uint32_t, std::string, std::uint16_t>, int> lists;
  bool any = false;
  for (const ItemEntry& entry : items) {
    // Local files have no server to ask and get no answer row.
    if (entry.serviceType != kServiceFtp && entry.serviceType != kServiceHttp) continue;
    const auto key = std::make_tuple(entry.serviceType, entry.server, entry.port);
    auto at = lists.find(key);
    if (at == lists.end()) {
      const int source = ops.CreateObject(handle, LTC_KIND_SOURCE);
      const int list = ops.CreateObject(handle, LTC_KIND_FILE_LIST);
      ops.SetTextProperty(handle, source, LTC_PROP_NAME, entry.server.c_str());
      ops.SetTextProperty(handle, source, LTC_PROP_SERVER_NAME, entry.server.c_str());
      ops.SetIntProperty(handle, source, LTC_PROP_PROTOCOL,
                         entry.serviceType == kServiceFtp ? LTC_CODE_FTP : LTC_CODE_HTTP);
      // The port is set only when it differs from the protocol's default: an HTTP entry on 8080
      // gets the property, one with port 0 does not.
      if (entry.port != 0 && entry.port != DefaultPort(entry.serviceType)) ops.SetIntProperty(handle, source, LTC_PROP_PORT, entry.port);
      ops.SetIntProperty(handle, list, LTC_PROP_METHOD, LTC_CODE_GET);
      // The list hangs under the source and the source under the task, which makes them reachable
      // from the document. This is done once per key; later entries only add files to the list.
      ops.SetIntProperty(handle, source, LTC_PROP_FILE_LISTS, list);
      ops.SetIntProperty(handle, task, LTC_PROP_SOURCES, source);
      at = lists.emplace(key, list).first;
    }
    const int file = ops.CreateObject(handle, LTC_KIND_FILE);
    ops.SetTextProperty(handle, file, LTC_PROP_REMOTE_NAME, entry.object.c_str());
    // Set once per file on the same list, so the build relies on this property gathering values
    // instead of replacing the last one.
    ops.SetIntProperty(handle, at->second, LTC_PROP_FILES, file);
    any = true;
  }
  // False when no entry was FTP or HTTP; the caller then returns without contacting a server.
  return any;
}

// Called by CheckSources with a report for one item. The fields are copied into an answer of its
// own, so the rows do not depend on the report afterwards. |context| must be the vector given in
// check.context, as the cast cannot verify it.
void Collect(const LTCSourceReport* report, void* context) {
  SourceAnswer answer;
  answer.url = report->url;
  answer.result = report->result;
  answer.status = report->status;
  answer.statusLine = report->statusLine;
  answer.size = report->size;
  answer.time = report->time;
  answer.redirects = report->redirectCount;
  answer.detail = report->detail;
  answer.systemError = report->systemError;
  static_cast<std::vector<SourceAnswer>*>(context)->push_back(std::move(answer));
}

}  // namespace

SourceCheckRun CheckItemSources(const LTCOperationTable& ops, const std::vector<ItemEntry>& items,
                                SaveProgressSink* progress, std::vector<SourceAnswer>* answers) {
  // Cleared before anything can fail, so a failed run never leaves the rows of an earlier one.
  answers->clear();
  const OwnHandle handle(ops.CreateLibrary(), HandleDeleter{&ops});
  if (!handle || !ops.PrepareLibrary(handle.get())) return SourceCheckRun::kFailed;
  if (!BuildServerDocument(ops, handle.get(), items)) return SourceCheckRun::kNone;
  // A named string, because |check| keeps only a pointer to its characters and needs them until
  // CheckSources returns.
  const std::string userAgent = std::string("ltpk") + "/" + std::string(text::kVersion);
  LTCSourceCheck check{};
  check.userAgent = userAgent.c_str();
  check.visitor = Collect;
  check.context = answers;
  // Declared outside the block so that it outlives the relay, which exists only for the length of
  // the check.
  int result = LTC_SOURCES_FAILED;
  {
    const ProgressRelay relay(progress);
    result = CheckSources(handle.get(), &check);
  }
  // Runs after a stopped check too, on the rows gathered so far. The stable form keeps list order:
  // ok, failed, ok, failed becomes rows 2, 4, 1, 3.
  std::stable_partition(answers->begin(), answers->end(),
                        [](const SourceAnswer& a) { return a.result != LTC_SOURCE_OK; });
  // A result outside the three named ones counts as a failure.
  switch (result) {
    case LTC_SOURCES_CHECKED: return SourceCheckRun::kChecked;
    case LTC_SOURCES_NONE: return SourceCheckRun::kNone;
    case LTC_SOURCES_STOPPED: return SourceCheckRun::kStopped;
    default: return SourceCheckRun::kFailed;
  }
}

}  // namespace ltpk
