/* Tool functions of the Cairn document library, beside the 22 operations of
   ltclib.h: the facts the command-line program shows and checks, the failure
   detail and the code page conversions, for C and C++ callers; and, for C++
   tools only, the text conversions and folders the library itself uses. */
#ifndef LTCLIB_TOOLS_H
#define LTCLIB_TOOLS_H

#include "ltclib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Facts ------------------------------------------------------------------
   What the command-line program shows and checks beyond the 22 operations: the
   fields of a loaded document that no property reads back, and the records of
   an archive. Texts are code page 932; a text pointer handed out stays valid
   until the library's document next changes (a record's name: until the
   visitor returns). None of these records a last-error text. */

/* As GetIntProperty and GetTextProperty, and also the fields that only the set
   operations reach: file list 1205, 1206, 1303, 1403; file 1504; browse entry
   1801 to 1805. Coded fields read back as their value codes. 1 when produced. */
LTCLIB_API int ReadIntProperty(LTCHandle handle, int id, int property, int* value);
LTCLIB_API int ReadTextProperty(LTCHandle handle, int id, int property, char* buffer, int size);

typedef struct LTCDocumentFacts {
  const char* description;
  const char* informationVersion;
  int hasDate; /* 1 when year, month and day hold the document's date */
  int year, month, day;
  int encrypted; /* the document's encryption flag ("encrypt" read as yes) */
} LTCDocumentFacts;
/* 1 and |facts| filled when |id| names the document, else 0. */
LTCLIB_API int GetDocumentFacts(LTCHandle handle, int id, LTCDocumentFacts* facts);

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
LTCLIB_API int GetAttachmentFacts(LTCHandle handle, int taskId, int n, LTCAttachmentFacts* facts);

typedef struct LTCFileFacts {
  const char* name;       /* 1501 */
  const char* remoteName; /* 1502 */
  const char* browseId;   /* 1503 */
  int transferMode;       /* 1403 */
  int updateRule;         /* 1205 */
  int synchronize;        /* 1206 */
  int uncompress;         /* 1504, as ReadIntProperty reads it */
  int hasTime;            /* 1013 */
  int timeSet;            /* 1 when |time| holds 1012, which is unreadable until set */
  int time;
} LTCFileFacts;
/* The |n|-th file of the file list |fileListId|, every field as ReadIntProperty
   and ReadTextProperty read it, in one call: 1 and |facts| filled, or 0 when
   there is no such file. */
LTCLIB_API int GetFileFacts(LTCHandle handle, int fileListId, int n, LTCFileFacts* facts);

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

/* 1 when the |size| bytes at |head|, a file's first, begin with the archive's
   magic "CRAR" (an archive, sound or not), else 0; reads nothing else. */
LTCLIB_API int IsArchiveHead(const char* head, int size);

enum { LTC_ARCHIVE_NOT_ARCHIVE = -1, LTC_ARCHIVE_DAMAGED = 0, LTC_ARCHIVE_READ = 1, LTC_ARCHIVE_DOCUMENT_REFUSED = 2 };
/* Reads the archive at |path| as a load does (header, task table, index, document
   section, every record head and position check) and hands each record to
   |visitor| (which may be null), in index order. LTC_ARCHIVE_READ; or
   LTC_ARCHIVE_NOT_ARCHIVE when the file does not begin with the magic "CRAR";
   or LTC_ARCHIVE_DAMAGED, having visited nothing. */
LTCLIB_API int ReadArchiveRecords(const char* path, LTCArchiveRecordVisitor visitor, void* context);

/* Operation 19 without unpacking: clears the document, reads the archive's index
   and document, and rebuilds the ids. The attachments are carried ones, readable
   through GetAttachmentFacts. The encryption code is dropped. 1, or 0 on failure. */
LTCLIB_API int LoadArchiveDocument(LTCHandle handle, const char* path);
/* ReadArchiveRecords and LoadArchiveDocument in one read of the file: the records
   are handed to |visitor| as ReadArchiveRecords hands them, then the document is
   loaded into |handle| as LoadArchiveDocument loads it. LTC_ARCHIVE_READ with the
   document loaded; LTC_ARCHIVE_NOT_ARCHIVE or LTC_ARCHIVE_DAMAGED as
   ReadArchiveRecords answers them, the document of |handle| as it was; or
   LTC_ARCHIVE_DOCUMENT_REFUSED when the records were visited and the document
   section was refused (the document of |handle| as a refused LoadArchiveDocument
   leaves it, the failure detail says why). */
LTCLIB_API int LoadArchiveRecords(LTCHandle handle, const char* path, LTCArchiveRecordVisitor visitor, void* context);

enum {
  LTC_RECORD_SOUND = 1,
  LTC_RECORD_DAMAGED = 0,     /* flags, length, gzip stream or check value wrong */
  LTC_RECORD_CODE_NEEDED = -1, /* encrypted, and no code given */
  LTC_RECORD_CODE_WRONG = -2,  /* encrypted, and the code does not open it */
  LTC_RECORD_UNCHECKED = -3    /* no longer returned (no check needs a temporary file); kept for callers */
};
/* Restores the record at |offset| of the archive at |path| completely, with the
   code of |codeLength| bytes when it is encrypted, into nothing (no file is
   written): gzip stream, check value and length are verified. The failure
   detail says why it is not sound. */
LTCLIB_API int VerifyArchiveRecord(const char* path, long long offset, const char* code, int codeLength);
/* Only the head and, for an encrypted gzip record, the first block under the code:
   LTC_RECORD_CODE_WRONG when that block does not open to the gzip signature
   (a wrong code passes this test once in 2^24), else the results above, with
   LTC_RECORD_SOUND meaning only that the code fits. Restores nothing. */
LTCLIB_API int TestArchiveCode(const char* path, long long offset, const char* code, int codeLength);
/* TestArchiveCode for the |count| records at |offsets|, the archive opened once:
   each result into |results| (room for |count|). 1; 0 when an argument is
   missing or the results could not all be given. */
LTCLIB_API int TestArchiveCodes(const char* path, const long long* offsets, int count, const char* code,
                                int codeLength, int* results);
/* TestArchiveCodes read through the archive that the document of |handle| was
   loaded from, which the load keeps open, while |path| still names that very
   file (no new open); otherwise as TestArchiveCodes. */
LTCLIB_API int TestLoadedArchiveCodes(LTCHandle handle, const char* path, const long long* offsets, int count,
                                      const char* code, int codeLength, int* results);

/* Operation 19 writing nothing: clears the document, reads the archive's index
   and document section as the load does, then restores every record that the
   document names into nothing, as the load would (the code, of |codeLength|
   bytes, tested against every encrypted record first; names, check values and
   lengths verified; sizes the document records that disagree are listed by
   GetSizeDisagreement), and rebuilds the ids.
   Records the document does not name are not restored: compare the carried
   attachments' offsets with the records. LTC_RECORD_SOUND; or another result
   above, with the document emptied and the reason in the failure detail. */
LTCLIB_API int CheckArchive(LTCHandle handle, const char* path, const char* code, int codeLength);

/* Where CheckArchiveAsking takes the code from: called once, after the archive's
   document section has been read and taken, before any record is restored. 1 with
   |*code| pointing to the code's |*codeLength| bytes (none: no code), which stay
   valid until the check returns; any other result ends the check there. */
typedef int (*LTCCodeSource)(void* context, const char** code, int* codeLength);
/* CheckArchive reading the archive once, with the code asked for only when the
   document has been taken: a document the reader refuses gives LTC_RECORD_DAMAGED
   without |source| being called; a |source| that ends the check gives
   LTC_RECORD_CODE_NEEDED, with the document emptied and no failure detail. A null
   |source| gives no code. */
LTCLIB_API int CheckArchiveAsking(LTCHandle handle, const char* path, LTCCodeSource source, void* context);

/* Whether LoadArchive (operation 19) on |handle| replaces files of the records'
   names in the folder (1, the default) or refuses the whole load, changing
   nothing, when such a file is there as the files are put in place (0); the
   failure detail then names that file. */
LTCLIB_API void SetUnpackReplaces(LTCHandle handle, int replace);

typedef struct LTCSizeDisagreement {
  const char* name;   /* the attachment's name */
  int record;         /* its record, counted from 0 in index order */
  long long recorded; /* 1604, as the document says */
  long long restored; /* the bytes the record restored to */
} LTCSizeDisagreement;
/* After a CheckArchive, CheckArchiveAsking or LoadArchive that succeeded: the
   |n|-th (from 0) carried attachment whose record restored to another length than
   the size the document records for it, compared modulo 2^32 (a size is restored
   whole, as its data says). 1 and |out| filled, or 0 past the last. */
LTCLIB_API int GetSizeDisagreement(LTCHandle handle, int n, LTCSizeDisagreement* out);

/* What the latest failed file operation knew about its failure, beside the
   result and the last-error text, which stay as they are. SaveDocument,
   LoadDocument and LoadArchive, and the archive functions above, empty it
   when they begin and leave it empty when they succeed. Texts are code page 932 (reason:
   English, ASCII) and stay valid until the next of those calls begins. */
enum {
  LTC_ITEM_OK = 0,
  LTC_ITEM_NAME_NOT_CARRIED = 1,  /* a save name that an archive cannot carry and unpack again */
  LTC_ITEM_TEXT_TOO_LONG = 2,     /* longer than a text of the document may be */
  LTC_ITEM_TEXT_NOT_WRITABLE = 3, /* holds a character that a document cannot carry */
  LTC_ITEM_FILE_UNREADABLE = 4,   /* the item's local file cannot be read */
  LTC_ITEM_RECORD_NOT_SOUND = 5   /* a record an archive save carries from its source archive does not restore */
};
typedef struct LTCFailureDetail {
  const char* path;         /* the file concerned, or "" */
  int systemError;          /* errno of the system call that failed, 0 when none */
  const char* systemReason; /* strerror of it, or "" */
  const char* item;         /* the item refused (a save name, a text), or "" */
  int itemProblem;          /* LTC_ITEM_...: what is wrong with it, so the caller can say how to fix it */
  const char* reason;       /* what was found, e.g. "record 2 at offset 4711: stored length exceeds the file", or "" */
  long long offset;         /* where in the file, -1 when not known */
  int record;               /* the archive record it concerns, counted from 0 in index order; -1 for none */
} LTCFailureDetail;
/* 1 and |detail| filled when something is known about the latest failure;
   0 and |detail| filled with empty texts, 0 and -1 otherwise. */
LTCLIB_API int GetFailureDetail(LTCFailureDetail* detail);

/* ---- Carried attachments --------------------------------------------------------
   A document built afresh after LoadArchive or LoadArchiveDocument may take records
   of that archive as they are: an archive save copies them without unpacking. */

/* Marks the attachment |attachmentId| (kind 6, made by CreateObject) as the record
   named |entryName| of the archive loaded last; its own name may differ (a renamed
   record). 1, or 0 when the archive has no such record or the id is no attachment. */
LTCLIB_API int CarryAttachment(LTCHandle handle, int attachmentId, const char* entryName);

/* The code of |codeLength| bytes (0 to 16) that the loaded archive's encrypted records
   are under: LoadArchive keeps the code it opened them with, LoadArchiveDocument knows
   none. An archive save under another code, or in clear, deciphers carried records
   with it (and enciphers them under its own code) as it copies them, and fails when
   it is needed and not known. An empty code forgets it. 1, or 0 for a longer code. */
LTCLIB_API int SetCarriedCode(LTCHandle handle, const char* code, int codeLength);

/* Row |index| of the file-format message table (0 to 43; row 44 for any other). */
LTCLIB_API const char* GetFormatMessageText(int index);
/* Rows of that table a tool shows. */
enum {
  LTC_FORMAT_BAD_CAIRN = 0,         /* the Cairn file is not valid */
  LTC_FORMAT_BAD_ATTACHMENT = 24,   /* an attachment is not valid */
  LTC_FORMAT_BAD_ARCHIVE = 39,      /* the Cairn archive is not valid */
  LTC_FORMAT_CODE_NEEDED = 40       /* an encryption code is needed */
};

/* ---- Sources -------------------------------------------------------------------
   Every file of every HTTP and FTP source of the loaded document asked for on its
   server as the downloading client asks: the URL from the source's protocol,
   server, port (the protocol's default when none), the file list's remote folder
   and the file's remote name; the source's account from the account and proxy
   store (anonymous when it names none). HTTP: HEAD, or GET of byte 0 where HEAD is
   refused, redirects followed (at most 10); FTP: login, SIZE and MDTM, or NLST of
   the remote folder for an mget list, whose names the file's remote name matches
   as a shell pattern. At most |jobs| requests at once and 2 to one server, whose
   connections are used again. Progress goes to the progress hook (files done of
   the total); a hook that returns 0 stops the check. */
enum {
  LTC_SOURCE_OK = 0,
  LTC_SOURCE_REFUSED = 1,          /* the server answered with an error: |status|, |statusLine| */
  LTC_SOURCE_LOGIN_REFUSED = 2,    /* the login with |account| ("" anonymous) was refused */
  LTC_SOURCE_NO_ACCOUNT = 3,       /* |account| is not in the store: not asked */
  LTC_SOURCE_TIMED_OUT = 4,        /* no answer within the timeout */
  LTC_SOURCE_NO_HOST = 5,          /* the server's name does not resolve */
  LTC_SOURCE_NO_CONNECTION = 6,    /* refused, reset or closed before an answer */
  LTC_SOURCE_TOO_MANY_REDIRECTS = 7,
  LTC_SOURCE_NOT_LISTED = 8,       /* mget: no name of the folder's listing matches */
  LTC_SOURCE_NO_SERVER = 9,        /* the source names no server a URL can hold: not asked */
  LTC_SOURCE_PROXY_FAILED = 10,    /* the proxy cannot be resolved or reached */
  LTC_SOURCE_STOPPED = 11,         /* the check was stopped before the answer */
  LTC_SOURCE_FAILED = 12           /* anything else: |detail| */
};
typedef struct LTCSourceReport {
  const char* source;     /* the source's name (code page 932) */
  const char* remoteName; /* the file's remote name (code page 932) */
  int protocol;           /* LTC_CODE_HTTP or LTC_CODE_FTP */
  const char* url;        /* UTF-8, never with a password; an mget list's folder */
  const char* account;    /* the source's account name (code page 932), "" for none */
  int result;             /* LTC_SOURCE_... */
  int status;             /* the last HTTP status or FTP reply code; 0 when none came */
  const char* statusLine; /* the server's words with the status: "404 Not Found" */
  long long size;         /* bytes; -1 unknown */
  long long time;         /* the file's time, seconds since 1970 (UTC); -1 unknown */
  int redirectCount;
  const char* const* redirects; /* each URL followed, UTF-8 */
  int matches;            /* mget: names of the listing that match; -1 for a get list */
  const char* detail;     /* why it failed without a status, or "": one of a fixed set of English
                             texts, so that a caller may show it in its user's language */
  int systemError;        /* errno of the system call beneath |detail| (a refused connection), 0 when
                             none; its strerror says more than |detail| does */
} LTCSourceReport;
typedef void (*LTCSourceVisitor)(const LTCSourceReport* report, void* context);
/* Each line of the requests' trace (UTF-8), its request's number first, every
   password masked. */
typedef void (*LTCSourceTrace)(const char* line, void* context);

enum { LTC_DEFAULT_SOURCE_JOBS = 8, LTC_MAX_SOURCE_JOBS = 64, LTC_DEFAULT_SOURCE_TIMEOUT = 10,
       LTC_MAX_SOURCE_TIMEOUT = 3600 };
typedef struct LTCSourceCheck {
  int jobs;               /* requests at once, 1 to LTC_MAX_SOURCE_JOBS; 0: the default */
  int timeoutSeconds;     /* per request, 1 to LTC_MAX_SOURCE_TIMEOUT; 0: the default */
  const char* proxy;      /* the name of a proxy of the store (code page 932) every request goes
                             through, or null: libcurl's environment (http_proxy, ftp_proxy, no_proxy) */
  const char* userAgent;  /* HTTP's User-Agent, or null */
  LTCSourceVisitor visitor; /* each file, in document order, once all are asked */
  LTCSourceTrace trace;   /* or null */
  void* context;          /* for both */
} LTCSourceCheck;

enum {
  LTC_SOURCES_CHECKED = 1,           /* every file reported (each with its result) */
  LTC_SOURCES_NONE = 0,              /* the document has no file of an HTTP or FTP source */
  LTC_SOURCES_NO_PROXY = -1,         /* the store holds no proxy of that name */
  LTC_SOURCES_PROXY_UNREACHABLE = -2, /* the proxy does not answer: the failure detail says why (its
                                         reason one of the texts of |detail| above, and its systemError),
                                         and for a proxy of the environment names it ("http_proxy=URL")
                                         as its item */
  LTC_SOURCES_STOPPED = -3,          /* the progress hook stopped it; what was asked is reported */
  LTC_SOURCES_FAILED = -4            /* no handle or check */
};
/* Loads the store (as command 1901) and checks the document's sources. */
LTCLIB_API int CheckSources(LTCHandle handle, const LTCSourceCheck* check);

/* ---- Code pages -----------------------------------------------------------------
   The library's texts are code page 932; these convert a zero-terminated text to
   and from UTF-8 for C callers. The result, terminated, goes into |buffer| when
   |size| holds it with its terminator, else |buffer| is left empty (size 1 or more)
   and the call is repeated with a larger one. The length of the result without
   the terminator; LTC_TEXT_NOT_CONVERTED when |text| is null or holds a sequence
   or character the other side cannot represent (a UTF-8 text that code page 932
   cannot carry is refused, never saved as something else). */
enum {
  LTC_TEXT_NOT_CONVERTED = -1,
  LTC_MAX_CONVERTED_BYTES = 1 << 20, /* results this long or longer are refused */
  LTC_FILE_NAME_BYTES = 255          /* the longest file name, in UTF-8 (an attachment's name unpacked) */
};
LTCLIB_API int ConvertCp932ToUtf8(const char* cp932, char* buffer, int size);
LTCLIB_API int ConvertUtf8ToCp932(const char* utf8, char* buffer, int size);

/* Threads that one archive stream (save, load, compfile, uncompfile) may use,
   for the rest of the process: 1 is the single-thread path; 0 returns to the
   setting [archive] Threads, or else the number of online cores. Counts above
   LTC_MAX_ARCHIVE_THREADS are cut to it. */
enum { LTC_MAX_ARCHIVE_THREADS = 32 };
LTCLIB_API void SetArchiveThreads(int threads);

/* Each note of a loaded document that SetLoadNotes lets through goes to |hook|
   instead of standard error, so that a program can word it in its user's
   language. A null hook writes it to standard error again. */
typedef void (*LTCLoadNoteHook)(void* context);
LTCLIB_API void SetLoadNoteHook(LTCLoadNoteHook hook, void* context);

/* ---- File compression ----------------------------------------------------------
   gzip files on the archive's threads. Paths are code page 932, the file to be
   written first; 1 on success, 0 on failure. Neither deletes anything: a target
   left half-written by a failure is the caller's to remove. */

/* Compresses |source| into a new gzip file |target| (one member, no name or time). */
LTCLIB_API int compfile(const char* target, const char* source);
/* Restores the gzip file |source| into |target|; input without the gzip signature
   is copied unchanged. 0 when the stream is damaged, its check value is wrong or
   it is cut short. */
LTCLIB_API int uncompfile(const char* target, const char* source);

#ifdef __cplusplus
}

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ltc {
class CleanupOnSignal;
class EditedFile;
}

namespace ltclib {

/* Code page 932 to and from UTF-8 and UTF-16. Each gives nothing when the input
   holds a sequence or character the other side cannot represent. */
LTCLIB_API std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
LTCLIB_API std::optional<std::string> Utf8ToCp932(std::string_view utf8);
LTCLIB_API std::optional<std::string> Utf16ToCp932(std::u16string_view utf16);
/* For texts shown to a user: unconvertible input comes back unchanged. */
LTCLIB_API std::string Cp932ToUtf8OrRaw(std::string_view cp932);

/* Character-wise scans of code page 932 texts: a double-byte character is stepped
   over whole. The length of the character at |pos| (1 or 2); the first
   single-byte |c| at or after |from|; the first ".." of single-byte dots (npos
   when none); the longest prefix of at most |maxBytes| that ends on a character. */
LTCLIB_API std::size_t Cp932CharLength(std::string_view text, std::size_t pos);
LTCLIB_API std::size_t FindCp932Char(std::string_view text, char c, std::size_t from = 0);
LTCLIB_API std::size_t FindDoubleDot(std::string_view text);
LTCLIB_API std::string_view Cp932Prefix(std::string_view text, std::size_t maxBytes);
/* Whether an archive can carry |cp932Name| as an attachment and unpack it again:
   not empty, ".", or "..", no control character, slash, backslash or colon, and
   at most LTC_FILE_NAME_BYTES bytes in UTF-8, the file system's form. */
LTCLIB_API bool IsCarriableEntryName(std::string_view cp932Name);

/* TestArchiveCodes for the records at |offsets| of the archive at |cp932Path| under
   |code| (CP932): a result per record, or none when they could not be given. */
inline std::vector<int> TestArchiveCodes(const std::string& cp932Path, const std::vector<long long>& offsets,
                                         std::string_view code) {
  std::vector<int> results(offsets.size());
  if (::TestArchiveCodes(cp932Path.c_str(), offsets.data(), static_cast<int>(offsets.size()), code.data(),
                         static_cast<int>(code.size()), results.data()) != 1)
    results.clear();
  return results;
}

/* TestLoadedArchiveCodes, the same for the archive the document of |handle| was loaded from. */
inline std::vector<int> TestArchiveCodes(LTCHandle handle, const std::string& cp932Path,
                                         const std::vector<long long>& offsets, std::string_view code) {
  std::vector<int> results(offsets.size());
  if (::TestLoadedArchiveCodes(handle, cp932Path.c_str(), offsets.data(), static_cast<int>(offsets.size()),
                               code.data(), static_cast<int>(code.size()), results.data()) != 1)
    results.clear();
  return results;
}

/* The names a Cairn document gives the values of the coded properties 1101,
   1201, 1205, 1301, 1303, 1403 and 1504, each value as ReadIntProperty reads it
   back: a value code LTC_CODE_..., and for 1504 the stored kind (the reader
   knows kinds that have no code). ValueName: the name of |value|, "" when the
   format names none (no update rule, no kind) or the property is not coded.
   ValueNamed: the value named exactly |name|, or nothing. */
LTCLIB_API std::string_view ValueName(int property, int value);
LTCLIB_API std::optional<int> ValueNamed(int property, std::string_view name);

/* Moves the document loaded in |from| into |to|, as if |to| had loaded it: the
   document of |to| and its encryption code go, its ids are rebuilt, and |from|
   is left empty. A file read on a trial handle and found fit needs no second
   load. False when either handle is null. */
LTCLIB_API bool MoveDocument(LTCHandle from, LTCHandle to);

/* The document's JSON text form: the form "cairn show --json" prints. */

/* The document of |handle| as JSON (UTF-8), indented by two spaces, with a final
   line feed. |archive|: it was loaded from an archive whose records are |records|
   (as ReadArchiveRecords gives them), named |names| (UTF-8): carried attachments
   show their record's facts, and the records no attachment carries are listed. */
LTCLIB_API std::string DocumentText(LTCHandle handle, bool archive, const std::vector<LTCArchiveRecord>& records,
                                    const std::vector<std::string>& names);

/* Why a JSON text was refused: the JSON pointer of the value concerned ("" for the
   whole text) and what is wrong with it, UTF-8, in English. |pattern| is the
   message with "%s" for each of |values|: one of a fixed set of texts, so that a
   caller may show it in its user's language (translated whole, the values put in). */
struct TextRefusal {
  std::string pointer;
  std::string message;
  std::string pattern;
  std::vector<std::string> values;
};
struct DocumentTextLoad {
  bool archive = false; /* its "format" names an archive */
  std::optional<TextRefusal> refusal;
};
/* Clears the document of |handle| (its name, description and information fields
   too, and the encryption code) and builds the one that the JSON |text| describes,
   every field through the library's model; then rebuilds the ids. An attachment
   with a "path" packs that local file (relative to |folder|, UTF-8); one without
   is the record of its name of the archive that LoadArchiveDocument or LoadArchive
   read last, carried as it is. On a refusal the document is left empty. */
LTCLIB_API DocumentTextLoad LoadDocumentText(LTCHandle handle, std::string_view text, const std::string& folder);

/* What keeps settings of the settings file from being used. |path| is the file's
   (UTF-8); |problem| says in English why none of its settings is read (not a
   regular file, larger than 4 MiB, a system reason), or is empty; |badThreads|
   holds an [archive] Threads value that is no thread count from 1 to
   LTC_MAX_ARCHIVE_THREADS (every online core is used instead). */
struct SettingsFacts {
  std::string path;
  std::string problem;
  std::optional<std::string> badThreads;
};
LTCLIB_API SettingsFacts ReadSettingsFacts();

/* The temporary folder: $TMPDIR when set and not empty, else /tmp. */
LTCLIB_API std::string TempFolder();
/* The program's data folder: $LTPK_DATA_DIR, else data/ beside the executable,
   else share/ltpk under the install prefix. */
LTCLIB_API std::string ProgramDataFolder();

/* Interrupts (SIGINT, SIGTERM, SIGHUP): the files the library is writing, and the
   folders made by MadeFolder, are removed, and the process ends by the signal
   (status 128 + its number). */
LTCLIB_API void InstallSignalCleanup();

/* A folder made by the tool that goes again, when it is still empty, if an
   interrupt ends the process while the object lives. */
class LTCLIB_API MadeFolder {
 public:
  /* Nothing, with errno set, when mkdir fails. */
  static std::optional<MadeFolder> Make(const std::string& path, unsigned mode = 0777);
  MadeFolder(MadeFolder&& other) noexcept;
  MadeFolder& operator=(MadeFolder&& other) noexcept;
  ~MadeFolder(); /* forgets the folder; nothing is removed here */

 private:
  explicit MadeFolder(std::unique_ptr<ltc::CleanupOnSignal> cleanup);
  std::unique_ptr<ltc::CleanupOnSignal> cleanup_;
};

/* A file edited in place (read, changed, saved over itself). While the object
   lives the file is locked (flock, exclusive: another edit of it waits until this
   one ends), and a save that would replace it refuses, with the reason in the
   failure detail, when the file there is no longer the one locked (device, inode,
   size, modification time). */
class LTCLIB_API EditLock {
 public:
  /* Opens |path| (UTF-8) without blocking on it and waits for the lock; nothing,
     with errno set, when it cannot be opened or locked. */
  static std::optional<EditLock> Take(const std::string& path);
  EditLock(EditLock&& other) noexcept;
  EditLock& operator=(EditLock&& other) noexcept;
  ~EditLock(); /* unlocks */
  /* True while the file at the path is the one locked. */
  bool Unchanged() const;

 private:
  explicit EditLock(std::unique_ptr<ltc::EditedFile> file);
  std::unique_ptr<ltc::EditedFile> file_;
};

/* Codes and passwords in memory. While a SecretHold lives the process is not
   dumpable (no core file holds them, no other user may trace it); when the last
   one goes it is as dumpable as before. WipeText overwrites every byte a text
   holds room for and empties it. */
class LTCLIB_API SecretHold {
 public:
  SecretHold();
  SecretHold(const SecretHold& other);
  SecretHold& operator=(const SecretHold& other);
  ~SecretHold();
};
LTCLIB_API void WipeText(std::string& text);
/* A hold that lasts until the process ends: from the first read of a code or a
   password on, no core file is written, whatever copies of it live on. Taking
   it again does nothing. */
LTCLIB_API void HoldSecretsUntilExit();

/* A text that holds a code or password: a std::string whose buffer is wiped
   whenever it goes, takes a new value or is moved from. */
class SecretText;
/* |utf8| in code page 932, written straight into a wiping holder (no other copy
   is made on the way); nothing when it cannot be represented. */
LTCLIB_API std::optional<SecretText> Utf8ToCp932Secret(std::string_view utf8);
/* |cp932| in UTF-8 the same way; nothing when it cannot be converted. */
LTCLIB_API std::optional<SecretText> Cp932ToUtf8Secret(std::string_view cp932);

class SecretText : public std::string {
 public:
  SecretText() = default;
  /* Copied, not moved: a short text would stay in the small buffer of a moved-from string. */
  SecretText(std::string&& text) : std::string(text) { WipeText(text); }
  SecretText(const std::string& text) : std::string(text) {}
  SecretText(const char* text) : std::string(text) {}
  SecretText(const SecretText& other) : std::string(other) {}
  SecretText(SecretText&& other) noexcept : std::string(static_cast<const std::string&>(other)) { WipeText(other); }
  SecretText& operator=(const SecretText& other) {
    if (this != &other) Replace(other);
    return *this;
  }
  SecretText& operator=(SecretText&& other) noexcept {
    if (this != &other) {
      Replace(other);
      WipeText(other);
    }
    return *this;
  }
  SecretText& operator=(const std::string& text) {
    Replace(text);
    return *this;
  }
  SecretText& operator=(std::string&& text) {
    Replace(text);
    WipeText(text);
    return *this;
  }
  SecretText& operator=(const char* text) {
    Replace(text);
    return *this;
  }
  ~SecretText() { WipeText(*this); }

 private:
  void Replace(std::string_view text) {
    std::string fresh(text);  // copied first: |text| may lie in this buffer
    WipeText(*this);
    std::string::operator=(fresh);
    WipeText(fresh);
  }
};

}  // namespace ltclib
#endif

#endif /* LTCLIB_TOOLS_H */
