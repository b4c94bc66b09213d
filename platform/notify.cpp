#include "platform/notify.h"

#include <cstdio>
#include <string>

#include "platform/cp932.h"

namespace ltc {
namespace {

void WriteToStandardError(const char* text, void*) {
  std::fprintf(stderr, "%s\n", Cp932ToUtf8OrRaw(text).c_str());
}

MessageHook g_messageHook = WriteToStandardError;
void* g_messageContext = nullptr;
constexpr const char* kLoadNote = "XML document loaded successfully\n";
bool g_loadNotes = true;
LoadNoteHook g_loadNoteHook = nullptr;
void* g_loadNoteContext = nullptr;
ProgressHook g_progressHook = nullptr;
void* g_progressContext = nullptr;

}  // namespace

void InstallMessageHook(MessageHook hook, void* context) {
  // A null hook brings back the default and drops the context, so g_messageHook is never null and
  // ShowMessage calls it unchecked.
  g_messageHook = hook ? hook : WriteToStandardError;
  g_messageContext = hook ? context : nullptr;
}

void InstalledMessageHook(MessageHook* hook, void** context) {
  if (hook) *hook = g_messageHook;
  if (context) *context = g_messageContext;
}

void InstallProgressHook(ProgressHook hook, void* context) {
  g_progressHook = hook;
  g_progressContext = context;
}

void ShowMessage(std::string_view cp932Text) {
  // The hook takes a C string and a view need not end in NUL, hence the copy.
  const std::string text(cp932Text);
  g_messageHook(text.c_str(), g_messageContext);
}

void ShowLoadNotes(bool shown) { g_loadNotes = shown; }

void InstallLoadNoteHook(LoadNoteHook hook, void* context) {
  g_loadNoteHook = hook;
  g_loadNoteContext = hook ? context : nullptr;
}

void NoteDocumentLoaded() {
  if (!g_loadNotes) return;
  if (g_loadNoteHook) g_loadNoteHook(g_loadNoteContext);
  else std::fputs(kLoadNote, stderr);
}

bool ReportProgress(std::int64_t done, std::int64_t total) {
  return !g_progressHook || g_progressHook(done, total, g_progressContext) != 0;
}

}  // namespace ltc
