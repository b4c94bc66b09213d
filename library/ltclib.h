/* The Cairn document library: 22 operations on an opaque library handle.
   Texts are zero-terminated code page 932 strings. */
#ifndef LTCLIB_H
#define LTCLIB_H

#include "ltclib_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LTCLibrary* LTCHandle;

/* Object kinds (CreateObject, GetChildCount, GetChildId). */
enum {
  LTC_KIND_DOCUMENT = 1,
  LTC_KIND_TASK = 2,
  LTC_KIND_SOURCE = 3,
  LTC_KIND_FILE_LIST = 4,
  LTC_KIND_FILE = 5,
  LTC_KIND_ATTACHMENT = 6,
  LTC_KIND_BROWSE = 7,
  LTC_KIND_FOLDER = 8,
  LTC_KIND_STORE = 9,
  LTC_KIND_ACCOUNT = 10,
  LTC_KIND_PROXY = 11
};

/* Property numbers (SetIntProperty, SetTextProperty, GetIntProperty, GetTextProperty). */
enum {
  LTC_PROP_NAME = 1011,
  LTC_PROP_FILE_TIME = 1012,
  LTC_PROP_HAS_TIME = 1013,
  LTC_PROP_LOCATION = 1101,
  LTC_PROP_TASK_LIST = 1102,
  LTC_PROP_BROWSE_LIST = 1103,
  LTC_PROP_ENCRYPTION_CODE = 1104,
  LTC_PROP_DESTINATION_TYPE = 1201,
  LTC_PROP_DESTINATION_FOLDER = 1202,
  LTC_PROP_OPEN = 1203,
  LTC_PROP_ZIP_FILE_NAME = 1204,
  LTC_PROP_UPDATE_RULE = 1205,
  LTC_PROP_SYNCHRONIZE = 1206,
  LTC_PROP_SOURCES = 1207,
  LTC_PROP_ATTACHMENTS = 1208,
  LTC_PROP_PROTOCOL = 1301,
  LTC_PROP_SERVER_NAME = 1302,
  LTC_PROP_METHOD = 1303,
  LTC_PROP_ACCOUNT_NAME = 1304,
  LTC_PROP_PORT = 1305,
  LTC_PROP_FILE_LISTS = 1306,
  LTC_PROP_INPUT_MAIL = 1307,
  LTC_PROP_REMOTE_FOLDER = 1401,
  LTC_PROP_LOCAL_FOLDER = 1402,
  LTC_PROP_TRANSFER_MODE = 1403,
  LTC_PROP_FILES = 1404,
  LTC_PROP_FILE_NAME = 1501,
  LTC_PROP_REMOTE_NAME = 1502,
  LTC_PROP_BROWSE_ID = 1503,
  LTC_PROP_UNCOMPRESS = 1504,
  LTC_PROP_DISPLAY_PATH = 1601,
  LTC_PROP_SOURCE_PATH = 1602,
  LTC_PROP_ATTACHMENT_TIME = 1603,
  LTC_PROP_ATTACHMENT_SIZE = 1604,
  LTC_PROP_CREATOR = 1701,
  LTC_PROP_COMMENT = 1702,
  LTC_PROP_HAS_DIGEST = 1705,
  LTC_PROP_DIGEST_URL = 1707,
  LTC_PROP_DIGEST_NAME = 1708,
  LTC_PROP_BROWSE_TARGET = 1801,
  LTC_PROP_BROWSE_TITLE = 1802,
  LTC_PROP_BROWSE_DESCRIPTION = 1803,
  LTC_PROP_BROWSE_REMOTE = 1804,
  LTC_PROP_BROWSE_FAVORITE = 1805,
  LTC_PROP_STORE_LOAD = 1901,
  LTC_PROP_STORE_DISCARD = 1902,
  LTC_PROP_STORE_ADD = 1014,
  LTC_PROP_STORE_REMOVE = 1015,
  LTC_PROP_PASSWORD = 1016,
  LTC_PROP_RESET_RECORD = 0, /* account and proxy objects: empties the record */
  LTC_PROP_USER_NAME = 2001,
  LTC_PROP_NUMBER_2002 = 2002,
  LTC_PROP_NUMBER_2003 = 2003,
  LTC_PROP_TEXT_2004 = 2004
};

/* Value codes of the enumerated properties. */
enum {
  LTC_CODE_LOCAL = 111, LTC_CODE_REMOTE = 112,
  LTC_CODE_SAVE = 121, LTC_CODE_ZIP = 122,
  LTC_CODE_FTP = 131, LTC_CODE_HTTP = 132, LTC_CODE_ATTACHMENT = 133,
  LTC_CODE_GET = 141, LTC_CODE_MGET = 142,
  LTC_CODE_BINARY = 151, LTC_CODE_ASCII = 152, LTC_CODE_AUTO = 153,
  LTC_CODE_UPDATE_NONE = 161, LTC_CODE_UPDATE_FORCE = 162, LTC_CODE_UPDATE_UP2DATE = 163,
  LTC_CODE_UPDATE_IFNOTEXIST = 164,
  LTC_CODE_UNCOMPRESS_NONE = 171, LTC_CODE_UNCOMPRESS_ZIP = 172
};

/* Sizes of texts, in code page 932 bytes. */
enum {
  LTC_MAX_TEXT_BYTES = 260,   /* a text or path handed to the library, and a path read back */
  LTC_CODE_BYTES = 16,        /* an encryption code (1104) */
  LTC_READ_TEXT_BYTES = 518,  /* a text read back from a loaded document: 259 UTF-16 units */
  LTC_LAST_ERROR_BYTES = 256  /* GetLastErrorText */
};

/* The interface version that CheckLibraryVersion accepts. */
enum { LTC_VERSION_MAJOR = 1, LTC_VERSION_MINOR = 0, LTC_VERSION_BUILD = 5 };

/* ---- The 22 operations ------------------------------------------------------
   Every operation runs on the caller's thread and returns when its work is done;
   callers use the library from one thread. No exception leaves any function of
   this header: a failure inside (running out of memory included) gives the
   operation's failure value. Where an operation says "records", a refused
   object id, property or value also writes its message into the last-error text
   (GetLastErrorText); nothing else writes it, and nothing clears it. A text the
   library copies out is copied as strncpy does with the caller's |size|: it is
   not terminated when it fills the buffer, so pass a buffer one byte larger
   than |size|. Texts handed in are read during the call only; the caller keeps
   owning every buffer. */

/* Operation 0. A new library with an empty document and the store's three
   standing objects (ids 0, 1, 2); null when it cannot be made. The caller owns
   the handle until it passes it to DestroyLibrary. */
LTCLIB_API LTCHandle CreateLibrary(void);
/* Operation 1. Frees the library and every object of it; a null handle is ignored. */
LTCLIB_API void DestroyLibrary(LTCHandle handle);
/* Operation 2. Writes the interface version (LTC_VERSION_MAJOR, _MINOR, _BUILD)
   through each pointer that is not null. */
LTCLIB_API void GetLibraryVersion(int* major, int* minor, int* build);
/* Operation 3. 1 when the three numbers equal the interface version exactly, else 0. */
LTCLIB_API int CheckLibraryVersion(int major, int minor, int build);
/* Operation 4. 1 (0 for a null handle); changes nothing. */
LTCLIB_API int PrepareLibrary(LTCHandle handle);
/* Operation 6. Empties the document: every object but the three standing ones
   goes, and so does the encryption code; their ids are no longer valid. 1, or 0
   on failure (records). */
LTCLIB_API int ClearDocument(LTCHandle handle);
/* Operation 7. Copies the stored target root (its default when none is stored)
   into |buffer|, at most |size| bytes. 1, or 0 on failure. The handle is not used. */
LTCLIB_API int GetTargetRoot(LTCHandle handle, char* buffer, int size);
/* Operation 8. Stores |text| (null: empty) as the target root. 1, also when the
   setting cannot be written; 0 on failure. The handle is not used. */
LTCLIB_API int SetTargetRoot(LTCHandle handle, const char* text);
/* Operation 9. A new object of |kind| (LTC_KIND_DOCUMENT to LTC_KIND_BROWSE): its
   id, 0 or more. For LTC_KIND_STORE, _ACCOUNT and _PROXY the standing ids 0, 1
   and 2, nothing created. -1 for any other kind (nothing recorded) or on failure
   (records). The object lives until ClearDocument, a load or DestroyLibrary. */
LTCLIB_API int CreateObject(LTCHandle handle, int kind);
/* Operation 10. Sets integer |property| (LTC_PROP_...) of object |id| to |value|
   (a number, a value code LTC_CODE_..., or the id of an object to attach). 1, or
   0 when the id, the property or the value is refused (records). For the store
   object the properties are commands: 1901 load, 1902 discard, 1014 add the
   account or proxy record, 1015 remove it. */
LTCLIB_API int SetIntProperty(LTCHandle handle, int id, int property, int value);
/* Operation 11. Sets text |property| of object |id| to a copy of |text|. 1, or 0
   when refused (records): LTC_PROP_ENCRYPTION_CODE takes 1 to LTC_CODE_BYTES
   bytes, account and proxy texts at most LTC_MAX_TEXT_BYTES. A document text
   longer than a document holds (259 UTF-16 units) is refused by the save. */
LTCLIB_API int SetTextProperty(LTCHandle handle, int id, int property, const char* text);
/* Operation 12. 1 and |*value| written when the property is readable for the
   object's kind; 0 with |*value| untouched when it is not (nothing recorded), or
   when the id is not an object's (records). */
LTCLIB_API int GetIntProperty(LTCHandle handle, int id, int property, int* value);
/* Operation 13. 1 and the text copied into |buffer| (at most |size| bytes; a
   text of a loaded document takes up to LTC_READ_TEXT_BYTES) when the property
   is readable; 0 when it is not, or for a bad id (records). */
LTCLIB_API int GetTextProperty(LTCHandle handle, int id, int property, char* buffer, int size);
/* Operation 14. For a task's LTC_PROP_DESTINATION_FOLDER: its folder when |n| is
   below 0, else the |n|-th folder of its chain, copied as GetTextProperty does.
   1 when produced, else 0 (a bad id records). */
LTCLIB_API int GetFolderText(LTCHandle handle, int id, int property, int n, char* buffer, int size);
/* Operation 15. |storeId| must be the store object (0). Selector
   LTC_PROP_ACCOUNT_NAME copies the |n|-th stored account, LTC_PROP_TEXT_2004 the
   |n|-th proxy, into the record of object |targetId| (1: the account object, 2:
   the proxy object), whose properties then read it. 1 when the |n|-th record
   exists; else 0 (a bad id records). */
LTCLIB_API int GetStoreRecord(LTCHandle handle, int storeId, int selector, int n, int targetId);
/* Operation 16. The number of children of |childKind| under object |id| (for the
   store: accounts or proxies), or -1 when that kind has no such children or on
   failure (a bad id records). */
LTCLIB_API int GetChildCount(LTCHandle handle, int id, int childKind);
/* Operation 17. Saves the whole document; |id| must be the document's (else 0,
   records). |saveKind| 1 writes a plain Cairn (.cr), any other an archive (.cra)
   with the attachments, encrypted under the document's code when one is set. The
   file at |path| is replaced whole or left as it was. 1 when saved, else 0; a
   failure of the file itself records nothing (the archive's shows its message
   through the message hook), GetFailureDetail (ltclib_tools.h) tells why. */
LTCLIB_API int SaveDocument(LTCHandle handle, int id, const char* path, int saveKind);
/* Operation 18. Clears the document and reads the plain Cairn at |path|; the
   objects read get new ids (GetChildId finds them). 1, or 0 when the file cannot
   be read or is no valid Cairn (nothing recorded; GetFailureDetail tells why). */
LTCLIB_API int LoadDocument(LTCHandle handle, const char* path);
/* Operation 19. Unpacks every attachment of the archive at |path| into the
   existing folder |folder|, decrypting with the code set before the call (1104
   on a document object), then reads its document as LoadDocument does. 1, or 0
   on failure (nothing recorded; GetFailureDetail tells why). */
LTCLIB_API int LoadArchive(LTCHandle handle, const char* path, const char* folder);
/* Operation 20. The id of the |n|-th child of |childKind| under |parentId|, as
   the last load made them (parent -1 with LTC_KIND_DOCUMENT: the document);
   -1 when there is no such child; 0 on failure (a bad id records). */
LTCLIB_API int GetChildId(LTCHandle handle, int parentId, int childKind, int n);
/* Operation 21. 1 (0 for a null handle); does nothing. */
LTCLIB_API int NoOp(LTCHandle handle, int value);

/* The operation table, in table order; entry 5 is empty. */
typedef struct LTCOperationTable {
  LTCHandle (*CreateLibrary)(void);
  void (*DestroyLibrary)(LTCHandle);
  void (*GetLibraryVersion)(int*, int*, int*);
  int (*CheckLibraryVersion)(int, int, int);
  int (*PrepareLibrary)(LTCHandle);
  void (*Reserved5)(void);
  int (*ClearDocument)(LTCHandle);
  int (*GetTargetRoot)(LTCHandle, char*, int);
  int (*SetTargetRoot)(LTCHandle, const char*);
  int (*CreateObject)(LTCHandle, int);
  int (*SetIntProperty)(LTCHandle, int, int, int);
  int (*SetTextProperty)(LTCHandle, int, int, const char*);
  int (*GetIntProperty)(LTCHandle, int, int, int*);
  int (*GetTextProperty)(LTCHandle, int, int, char*, int);
  int (*GetFolderText)(LTCHandle, int, int, int, char*, int);
  int (*GetStoreRecord)(LTCHandle, int, int, int, int);
  int (*GetChildCount)(LTCHandle, int, int);
  int (*SaveDocument)(LTCHandle, int, const char*, int);
  int (*LoadDocument)(LTCHandle, const char*);
  int (*LoadArchive)(LTCHandle, const char*, const char*);
  int (*GetChildId)(LTCHandle, int, int, int);
  int (*NoOp)(LTCHandle, int);
} LTCOperationTable;

/* Fills the table and returns 1. The operations are part of the program, so no
   module is loaded: *moduleHandle stays null and *errorCode is not written. */
LTCLIB_API int BindOperations(const char* moduleName, void** moduleHandle, LTCOperationTable* table, int* errorCode);

/* The process-wide 256-byte last-error text. It is not terminated inside the
   buffer when a message fills all 256 bytes. */
LTCLIB_API const char* GetLastErrorText(void);

/* How the library shows a message to the user (the archive writer's failures).
   Texts are code page 932. The default writes the text, as UTF-8, to standard error. */
typedef void (*LTCMessageHook)(const char* text, void* context);
LTCLIB_API void SetMessageHook(LTCMessageHook hook, void* context);
/* The hook and context installed now (the default hook when none was installed). */
LTCLIB_API void GetMessageHook(LTCMessageHook* hook, void** context);

/* Whether loading a document writes "XML document loaded successfully" on standard
   error: 1 (the default) or 0 for nothing. */
LTCLIB_API void SetLoadNotes(int shown);

/* Progress of long archive work: bytes done of the total. Returning 0 asks the
   work to stop; it then fails with nothing left behind. A null hook reports nothing. */
typedef int (*LTCProgressHook)(long long done, long long total, void* context);
LTCLIB_API void SetProgressHook(LTCProgressHook hook, void* context);

#ifdef __cplusplus
}
#endif

#endif /* LTCLIB_H */
