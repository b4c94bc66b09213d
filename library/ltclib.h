/* The Cairn document library: 22 operations on an opaque library handle.
   Texts are zero-terminated code page 932 strings. */
#ifndef LTCLIB_H
#define LTCLIB_H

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

LTCHandle CreateLibrary(void);
void DestroyLibrary(LTCHandle handle);
void GetLibraryVersion(int* major, int* minor, int* build);
int CheckLibraryVersion(int major, int minor, int build);
int PrepareLibrary(LTCHandle handle);
int ClearDocument(LTCHandle handle);
int GetTargetRoot(LTCHandle handle, char* buffer, int size);
int SetTargetRoot(LTCHandle handle, const char* text);
int CreateObject(LTCHandle handle, int kind);
int SetIntProperty(LTCHandle handle, int id, int property, int value);
int SetTextProperty(LTCHandle handle, int id, int property, const char* text);
int GetIntProperty(LTCHandle handle, int id, int property, int* value);
int GetTextProperty(LTCHandle handle, int id, int property, char* buffer, int size);
int GetFolderText(LTCHandle handle, int id, int property, int n, char* buffer, int size);
int GetStoreRecord(LTCHandle handle, int storeId, int selector, int n, int targetId);
int GetChildCount(LTCHandle handle, int id, int childKind);
int SaveDocument(LTCHandle handle, int id, const char* path, int saveKind);
int LoadDocument(LTCHandle handle, const char* path);
int LoadArchive(LTCHandle handle, const char* path, const char* folder);
int GetChildId(LTCHandle handle, int parentId, int childKind, int n);
int NoOp(LTCHandle handle, int value);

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
int BindOperations(const char* moduleName, void** moduleHandle, LTCOperationTable* table, int* errorCode);

/* The process-wide 256-byte last-error text. It is not terminated inside the
   buffer when a message fills all 256 bytes. */
const char* GetLastErrorText(void);

/* How the library shows a message to the user (the archive writer's failures).
   Texts are code page 932. The default writes the text, as UTF-8, to standard error. */
typedef void (*LTCMessageHook)(const char* text, void* context);
void SetMessageHook(LTCMessageHook hook, void* context);
/* The hook and context installed now (the default hook when none was installed). */
void GetMessageHook(LTCMessageHook* hook, void** context);

/* Progress of long archive work: bytes done of the total. Returning 0 asks the
   work to stop; it then fails with nothing left behind. A null hook reports nothing. */
typedef int (*LTCProgressHook)(long long done, long long total, void* context);
void SetProgressHook(LTCProgressHook hook, void* context);

#ifdef __cplusplus
}
#endif

#endif /* LTCLIB_H */
