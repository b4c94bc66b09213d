/*
 * Records selected library calls and passes them on to the real table. RecordingTable binds the
 * library, sets the log and returns a table whose five replaced entries write a line before or
 * after calling the real function.
 */
#include "recording_ops.h"

#include "platform/cp932.h"

namespace ltpk::test {
namespace {

OperationLog* g_log = nullptr;
LTCOperationTable g_real{};

void Record(std::string line) {
  if (g_log) g_log->calls.push_back(std::move(line));
}

int Clear(LTCHandle handle) {
  Record("6");
  return g_real.ClearDocument(handle);
}

int Create(LTCHandle handle, int kind) {
  const int id = g_real.CreateObject(handle, kind);
  // The id is known only after the call, so this entry records afterwards while the others record
  // first.
  Record("9 " + std::to_string(kind) + " =" + std::to_string(id));
  return id;
}

int SetInt(LTCHandle handle, int id, int property, int value) {
  Record("10 " + std::to_string(id) + " " + std::to_string(property) + " " + std::to_string(value));
  return g_real.SetIntProperty(handle, id, property, value);
}

int SetText(LTCHandle handle, int id, int property, const char* text) {
  Record("11 " + std::to_string(id) + " " + std::to_string(property) + " " + ltc::Cp932ToUtf8OrRaw(text));
  return g_real.SetTextProperty(handle, id, property, text);
}

int Save(LTCHandle handle, int id, const char* path, int kind) {
  Record("17 " + std::to_string(id) + " " + ltc::Cp932ToUtf8OrRaw(path) + " " + std::to_string(kind));
  // A replacement save is still recorded; its result is returned and the library's entry is not
  // called here.
  if (g_log && g_log->save) return g_log->save(handle, id, path, kind);
  return g_real.SaveDocument(handle, id, path, kind);
}

}  // namespace

LTCOperationTable RecordingTable(OperationLog* log) {
  void* module = nullptr;
  int code = 0;
  BindOperations("LTCLIBPR.dll", &module, &g_real, &code);
  g_log = log;
  // A copy, so g_real keeps the library's functions; replacing them there would make the wrappers
  // call themselves.
  LTCOperationTable table = g_real;
  table.ClearDocument = Clear;
  table.CreateObject = Create;
  table.SetIntProperty = SetInt;
  table.SetTextProperty = SetText;
  table.SaveDocument = Save;
  return table;
}

}  // namespace ltpk::test
