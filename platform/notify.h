#pragma once
// How lower layers reach the user without knowing the window: hooks that the
// caller installs (through the library's public header).
#include <cstdint>
#include <string_view>

namespace ltc {

using MessageHook = void (*)(const char* text, void* context);
using ProgressHook = int (*)(long long done, long long total, void* context);
using LoadNoteHook = void (*)(void* context);

void InstallMessageHook(MessageHook hook, void* context);
void InstallProgressHook(ProgressHook hook, void* context);
// The message hook and context installed now.
void InstalledMessageHook(MessageHook* hook, void** context);

// Shows a CP932 message: the installed hook, else standard error as UTF-8.
void ShowMessage(std::string_view cp932Text);
// Whether each loaded document is noted on standard error ("XML document loaded
// successfully": the library's behaviour, and the default).
void ShowLoadNotes(bool shown);
// Each note goes to |hook| instead of standard error; null: standard error again.
void InstallLoadNoteHook(LoadNoteHook hook, void* context);
// Writes the note of a loaded document, unless notes are turned off.
void NoteDocumentLoaded();
// Reports progress; false when the caller asked to stop.
bool ReportProgress(std::int64_t done, std::int64_t total);

}  // namespace ltc
