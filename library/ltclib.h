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

/* ---- Facts for tools ---------------------------------------------------------
   What the command-line program shows and checks beyond the 22 operations: the
   fields of a loaded document that no property reads back, and the records of
   an archive. Texts are code page 932; a text pointer handed out stays valid
   until the library's document next changes (a record's name: until the
   visitor returns). None of these records a last-error text. */

/* As GetIntProperty and GetTextProperty, and also the fields that only the set
   operations reach: file list 1205, 1206, 1303, 1403; file 1504; browse entry
   1801 to 1805. Coded fields read back as their value codes. 1 when produced. */
int ReadIntProperty(LTCHandle handle, int id, int property, int* value);
int ReadTextProperty(LTCHandle handle, int id, int property, char* buffer, int size);

typedef struct LTCDocumentFacts {
  const char* description;
  const char* informationVersion;
  int hasDate; /* 1 when year, month and day hold the document's date */
  int year, month, day;
  int encrypted; /* the document's encryption flag ("encrypt" read as yes) */
} LTCDocumentFacts;
/* 1 and |facts| filled when |id| names the document, else 0. */
int GetDocumentFacts(LTCHandle handle, int id, LTCDocumentFacts* facts);

typedef struct LTCAttachmentFacts {
  const char* name;
  const char* displayPath; /* 1601 */
  const char* sourcePath;  /* 1602 */
  int time, size;          /* 1603, 1604; as the document says */
  int carried;             /* 1 when it lies in a loaded archive, at |offset| */
  long long offset;
} LTCAttachmentFacts;
/* The |n|-th attachment of the task |taskId|: 1 and |facts| filled, or 0 when
   there is no such attachment (attachments have no ids of their own). */
int GetAttachmentFacts(LTCHandle handle, int taskId, int n, LTCAttachmentFacts* facts);

/* One record of an archive, as its record head says. */
typedef struct LTCArchiveRecord {
  const char* name;
  long long offset;        /* of the record's compressed flag */
  long long recordSize;    /* from the index */
  int compressed;          /* the flag bytes as stored */
  int encrypted;
  unsigned int plainLength; /* before encryption: the gzip stream's length */
  unsigned int storedLength;
  long long restoredLength; /* the length its gzip trailer gives (modulo 2^32); -1
                               when the data is encrypted or not compressed */
} LTCArchiveRecord;
typedef void (*LTCArchiveRecordVisitor)(const LTCArchiveRecord* record, void* context);

enum { LTC_ARCHIVE_NOT_ARCHIVE = -1, LTC_ARCHIVE_DAMAGED = 0, LTC_ARCHIVE_READ = 1 };
/* Reads the archive at |path| as a load does (header, task table, index, document
   section, every record head and position check) and hands each record to
   |visitor| (which may be null), in index order. LTC_ARCHIVE_READ; or
   LTC_ARCHIVE_NOT_ARCHIVE when the file does not begin with the magic "CRAR";
   or LTC_ARCHIVE_DAMAGED, having visited nothing. */
int ReadArchiveRecords(const char* path, LTCArchiveRecordVisitor visitor, void* context);

/* Operation 19 without unpacking: clears the document, reads the archive's index
   and document, and rebuilds the ids. The attachments are carried ones, readable
   through GetAttachmentFacts. The encryption code is dropped. 1, or 0 on failure. */
int LoadArchiveDocument(LTCHandle handle, const char* path);

enum {
  LTC_RECORD_SOUND = 1,
  LTC_RECORD_DAMAGED = 0,     /* flags, length, gzip stream or check value wrong */
  LTC_RECORD_CODE_NEEDED = -1, /* encrypted, and no code given */
  LTC_RECORD_CODE_WRONG = -2,  /* encrypted, and the code does not open it */
  LTC_RECORD_UNCHECKED = -3    /* no temporary file could be made to check it in */
};
/* Restores the record at |offset| of the archive at |path| completely, with the
   code of |codeLength| bytes when it is encrypted, into a temporary file that is
   removed again: gzip stream and check value are verified. */
int VerifyArchiveRecord(const char* path, long long offset, const char* code, int codeLength);
/* Only the head and, for an encrypted gzip record, the first block under the code:
   LTC_RECORD_CODE_WRONG when that block does not open to the gzip signature
   (a wrong code passes this test once in 2^24), else the results above, with
   LTC_RECORD_SOUND meaning only that the code fits. Restores nothing. */
int TestArchiveCode(const char* path, long long offset, const char* code, int codeLength);

/* What the latest failed file operation knew about its failure, beside the
   result and the last-error text, which stay as they are. SaveDocument,
   LoadDocument and LoadArchive (and the tool functions that say so) empty it
   when they begin and leave it empty when they succeed. Texts are code page 932 (reason:
   English, ASCII) and stay valid until the next of those calls begins. */
enum {
  LTC_ITEM_OK = 0,
  LTC_ITEM_NAME_NOT_CARRIED = 1,  /* a save name that an archive cannot carry and unpack again */
  LTC_ITEM_TEXT_TOO_LONG = 2,     /* longer than a text of the document may be */
  LTC_ITEM_TEXT_NOT_WRITABLE = 3, /* holds a character that a document cannot carry */
  LTC_ITEM_FILE_UNREADABLE = 4    /* the item's local file cannot be read */
};
typedef struct LTCFailureDetail {
  const char* path;         /* the file concerned, or "" */
  int systemError;          /* errno of the system call that failed, 0 when none */
  const char* systemReason; /* strerror of it, or "" */
  const char* item;         /* the item refused (a save name, a text), or "" */
  int itemProblem;          /* LTC_ITEM_...: what is wrong with it, so the caller can say how to fix it */
  const char* reason;       /* what was found, e.g. "record 2 at offset 4711: stored length exceeds the file", or "" */
  long long offset;         /* where in the file, -1 when not known */
} LTCFailureDetail;
/* 1 and |detail| filled when something is known about the latest failure;
   0 and |detail| filled with empty texts, 0 and -1 otherwise. */
int GetFailureDetail(LTCFailureDetail* detail);

/* Row |index| of the file-format message table (0 to 43; row 44 for any other). */
const char* GetFormatMessageText(int index);

#ifdef __cplusplus
}
#endif

#endif /* LTCLIB_H */
