// The 22 operations of the public interface. Each checks its handle and calls
// the library through the guard of the C boundary.
#include <cstring>
#include <new>
#include <string>

#include "library/c_boundary.h"
#include "library/document_io.h"
#include "library/library.h"
#include "library/library_handle.h"
#include "library/ltclib.h"
#include "library/ltclib_tools.h"
#include "library/properties.h"
#include "library/store_properties.h"
#include "library/target_root.h"
#include "platform/failure_detail.h"
#include "platform/notify.h"

namespace {

using ltc::AtCBoundary;
using ltc::LastError;

// Runs |work| on the handle's library: |failure| for a null handle or when it throws.
template <class Work>
int Guarded(LTCHandle handle, int failure, Work&& work) noexcept {
  // The null test runs inside the boundary, so a null handle and an exception give the caller the
  // same |failure| value. The function is noexcept: |work| may throw freely, but only because
  // AtCBoundary turns the exception into a result before it gets here.
  return AtCBoundary(LastError::kRecord, failure, [&] { return handle ? work(handle->library) : failure; });
}

// A save or load: as Guarded with the failure 0, and the failure's detail kept.
template <class Work>
int GuardedFileWork(LTCHandle handle, Work&& work) noexcept {
  // The detail wrapper lies inside the boundary, so an exception from |work| passes through it
  // before AtCBoundary turns it into 0. The handle is tested inside both, which puts a null handle
  // under the same handling as other failures.
  return AtCBoundary(LastError::kRecord, 0, [&] {
    return ltc::WithFailureDetail(1, [&] { return handle ? work(handle->library) : 0; });
  });
}

// Copies |text| as strncpy does with the caller's size.
void CopyOut(const std::string& text, char* buffer, int size) {
  // With size 8 the text "ABCDEF" fills six bytes and two zeros; with size 6 it fills the buffer
  // and no zero follows, so a caller who wants a terminated text passes more than its length. The
  // test for a positive size also keeps a negative one from becoming a huge count in the cast. A
  // null buffer copies nothing, and the operation still succeeds.
  if (buffer && size > 0) std::strncpy(buffer, text.c_str(), static_cast<std::size_t>(size));
}

constexpr int kSuccess = 1;

}  // namespace

extern "C" {

LTCHandle CreateLibrary(void) {
  // The caller owns the new object and gives it back through DestroyLibrary. When construction
  // throws, the result is a null handle, which the guarded operations answer with their failure
  // value.
  return AtCBoundary(LastError::kLeave, LTCHandle{}, [] { return new LTCLibrary; });
}

void DestroyLibrary(LTCHandle handle) {
  // Deleting a null handle does nothing, so the result of a failed CreateLibrary may be passed
  // here.
  AtCBoundary([handle] { delete handle; });
}

void GetLibraryVersion(int* major, int* minor, int* build) {
  AtCBoundary([=] {
    // Each part is optional: a null pointer skips that number only.
    if (major) *major = LTC_VERSION_MAJOR;
    if (minor) *minor = LTC_VERSION_MINOR;
    if (build) *build = LTC_VERSION_BUILD;
  });
}

int CheckLibraryVersion(int major, int minor, int build) {
  return AtCBoundary(LastError::kLeave, 0, [=] {
    // All three numbers must be equal; a higher build number is refused just as a lower one is.
    return major == LTC_VERSION_MAJOR && minor == LTC_VERSION_MINOR && build == LTC_VERSION_BUILD ? 1 : 0;
  });
}

int PrepareLibrary(LTCHandle handle) {
  return Guarded(handle, 0, [](ltc::CLibrary&) { return kSuccess; });
}

int ClearDocument(LTCHandle handle) {
  return Guarded(handle, 0, [](ltc::CLibrary& library) {
    library.ClearDocument();
    return kSuccess;
  });
}

int GetTargetRoot(LTCHandle, char* buffer, int size) {
  // The handle is not looked at, here or in SetTargetRoot, so both work with a null one.
  return AtCBoundary(LastError::kRecord, 0, [=] {
    CopyOut(ltc::ReadTargetRoot(), buffer, size);
    return kSuccess;
  });
}

int SetTargetRoot(LTCHandle, const char* text) {
  return AtCBoundary(LastError::kRecord, 0, [=] {
    ltc::WriteTargetRoot(text ? text : "");
    return kSuccess;
  });
}

int CreateObject(LTCHandle handle, int kind) {
  // Failure is -1 because 0 is a possible object id.
  return Guarded(handle, -1, [kind](ltc::CLibrary& library) { return library.CreateObject(kind); });
}

int SetIntProperty(LTCHandle handle, int id, int property, int value) {
  return Guarded(handle, 0, [=](ltc::CLibrary& library) {
    // ltc::SetIntProperty returns nothing and refuses by throwing, so reaching the next line means
    // that the value was accepted.
    ltc::SetIntProperty(library, id, property, value);
    return kSuccess;
  });
}

int SetTextProperty(LTCHandle handle, int id, int property, const char* text) {
  return Guarded(handle, 0, [=](ltc::CLibrary& library) {
    ltc::SetTextProperty(library, id, property, text);
    return kSuccess;
  });
}

int GetIntProperty(LTCHandle handle, int id, int property, int* value) {
  return Guarded(handle, 0, [=](ltc::CLibrary& library) {
    return static_cast<int>(ltc::GetIntProperty(library, id, property, value));
  });
}

int GetTextProperty(LTCHandle handle, int id, int property, char* buffer, int size) {
  return Guarded(handle, 0, [=](ltc::CLibrary& library) {
    std::string text;
    // A property that cannot be read gives 0 without an exception and leaves the caller's buffer
    // as it was.
    if (!ltc::GetTextProperty(library, id, property, &text)) return 0;
    CopyOut(text, buffer, size);
    return kSuccess;
  });
}

int GetFolderText(LTCHandle handle, int id, int property, int n, char* buffer, int size) {
  return Guarded(handle, 0, [=](ltc::CLibrary& library) {
    std::string text;
    if (!ltc::GetFolderText(library, id, property, n, &text)) return 0;
    CopyOut(text, buffer, size);
    return kSuccess;
  });
}

int GetStoreRecord(LTCHandle handle, int storeId, int selector, int n, int targetId) {
  return Guarded(handle, 0, [=](ltc::CLibrary& library) {
    // Both lookups are made only for their check, and their results are dropped: an id outside the
    // table raises here, before the store operation starts. The store's id is tested first, so its
    // error wins when both are wrong.
    library.Entry(storeId);
    library.Entry(targetId);
    return ltc::GetStoreRecordOperation(library, storeId, selector, n, targetId);
  });
}

int GetChildCount(LTCHandle handle, int id, int childKind) {
  // Failure is -1 so that it differs from a count of 0.
  return Guarded(handle, -1, [=](ltc::CLibrary& library) { return library.GetChildCount(id, childKind); });
}

int SaveDocument(LTCHandle handle, int id, const char* path, int saveKind) {
  return GuardedFileWork(handle, [=](ltc::CLibrary& library) {
    return ltc::SaveDocumentOperation(library, id, path ? path : "", saveKind);
  });
}

int LoadDocument(LTCHandle handle, const char* path) {
  return GuardedFileWork(handle, [=](ltc::CLibrary& library) {
    return ltc::LoadDocumentOperation(library, path ? path : "");
  });
}

int LoadArchive(LTCHandle handle, const char* path, const char* folder) {
  return GuardedFileWork(handle, [=](ltc::CLibrary& library) {
    return ltc::LoadArchiveOperation(library, path ? path : "", folder ? folder : "");
  });
}

int GetChildId(LTCHandle handle, int parentId, int childKind, int n) {
  return Guarded(handle, 0, [=](ltc::CLibrary& library) { return library.GetChildId(parentId, childKind, n); });
}

int NoOp(LTCHandle handle, int) {
  return Guarded(handle, 0, [](ltc::CLibrary&) { return kSuccess; });
}

int BindOperations(const char*, void**, LTCOperationTable* table, int*) {
  // The table is filled by position, so the order must follow LTCOperationTable exactly. Counted
  // from 0, LoadArchive stands at 19, the operation number the tools header uses for it. Slot 5
  // has no function and stays null, which a caller must allow for; leaving it out would move every
  // later operation down by one.
  return AtCBoundary(LastError::kLeave, 0, [table] {
    if (!table) return 0;
    *table = LTCOperationTable{
        CreateLibrary,  DestroyLibrary, GetLibraryVersion, CheckLibraryVersion, PrepareLibrary,
        nullptr,        ClearDocument,  GetTargetRoot,     SetTargetRoot,       CreateObject,
        SetIntProperty, SetTextProperty, GetIntProperty,   GetTextProperty,     GetFolderText,
        GetStoreRecord, GetChildCount,  SaveDocument,      LoadDocument,        LoadArchive,
        GetChildId,     NoOp,
    };
    return 1;
  });
}

void SetMessageHook(LTCMessageHook hook, void* context) {
  // The hooks are installed without a handle, so they do not belong to one library object.
  AtCBoundary([=] { ltc::InstallMessageHook(hook, context); });
}

void GetMessageHook(LTCMessageHook* hook, void** context) {
  AtCBoundary([=] { ltc::InstalledMessageHook(hook, context); });
}

void SetProgressHook(LTCProgressHook hook, void* context) {
  AtCBoundary([=] { ltc::InstallProgressHook(hook, context); });
}

void SetLoadNotes(int shown) {
  AtCBoundary([=] { ltc::ShowLoadNotes(shown != 0); });
}

void SetLoadNoteHook(LTCLoadNoteHook hook, void* context) {
  AtCBoundary([=] { ltc::InstallLoadNoteHook(hook, context); });
}

}  // extern "C"
