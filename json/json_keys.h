#pragma once
// The keys of the document's JSON text, for its writer and its reader alike.
#include <string_view>

namespace ltc::json_key {

// The document.
inline constexpr std::string_view kFormat = "format";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kLocation = "location";
inline constexpr std::string_view kEncrypt = "encrypt";
inline constexpr std::string_view kInformation = "information";
inline constexpr std::string_view kBrowse = "browse";
inline constexpr std::string_view kTasks = "tasks";
inline constexpr std::string_view kUnnamedRecords = "unnamedRecords";
// Its information.
inline constexpr std::string_view kCreator = "creator";
inline constexpr std::string_view kComment = "comment";
inline constexpr std::string_view kDate = "date";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kDigest = "digest";
inline constexpr std::string_view kUrl = "url";
// A browse entry.
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kTarget = "target";
inline constexpr std::string_view kRemote = "remote";
inline constexpr std::string_view kFavorite = "favorite";
// A task.
inline constexpr std::string_view kDestination = "destination";
inline constexpr std::string_view kFolder = "folder";
inline constexpr std::string_view kZipFile = "zipFile";
inline constexpr std::string_view kOpen = "open";
inline constexpr std::string_view kSynchronize = "synchronize";
inline constexpr std::string_view kUpdate = "update";
inline constexpr std::string_view kSources = "sources";
inline constexpr std::string_view kAttachments = "attachments";
// A source.
inline constexpr std::string_view kProtocol = "protocol";
inline constexpr std::string_view kServer = "server";
inline constexpr std::string_view kPort = "port";
inline constexpr std::string_view kAccount = "account";
inline constexpr std::string_view kInputMail = "inputMail";
inline constexpr std::string_view kFileLists = "fileLists";
// A file list.
inline constexpr std::string_view kMethod = "method";
inline constexpr std::string_view kMode = "mode";
inline constexpr std::string_view kRemoteFolder = "remoteFolder";
inline constexpr std::string_view kLocalFolder = "localFolder";
inline constexpr std::string_view kFiles = "files";
// A file.
inline constexpr std::string_view kBrowseId = "browseId";
inline constexpr std::string_view kTime = "time";
inline constexpr std::string_view kUncompress = "uncompress";
// An attachment: the document's fields, the local file it is built from, and
// what its archive record says (shown, never read).
inline constexpr std::string_view kDocumentSize = "documentSize";
inline constexpr std::string_view kDocumentTime = "documentTime";
inline constexpr std::string_view kPath = "path";
inline constexpr std::string_view kStored = "stored";
inline constexpr std::string_view kCompressed = "compressed";
inline constexpr std::string_view kGzip = "gzip";
inline constexpr std::string_view kEncrypted = "encrypted";
inline constexpr std::string_view kSize = "size";
// A record no attachment names.
inline constexpr std::string_view kOffset = "offset";

// The two values of "format".
inline constexpr std::string_view kFormatArchive = "archive";
inline constexpr std::string_view kFormatCairn = "cairn";

}  // namespace ltc::json_key
