/*
 * Turns JSON text into the document model, or into one refusal that says where and why. The JSON
 * library first parses the whole text; then a reader walks the tree from the root down, wrapping
 * each JSON object it reads fields from in a checker that rejects unknown keys before a value is
 * used. The JSON pointer travels down with the walk, so a failing check at any depth can name its
 * place. Such a check throws, and the throw is caught once in the entry function and returned as a
 * value. Objects are linked into their parents during the walk, which is why a refusal can leave
 * the document half filled.
 */
#include "json/document_json_reader.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

#include "json/json_keys.h"
#include "json/json_messages.h"
#include "json/json_text.h"
#include "model/field_values.h"
#include "model/file_time.h"
#include "model/folder_path.h"
#include "model/local_time.h"
#include "platform/cp932.h"
#include "platform/limits.h"

namespace ltc {
namespace {

namespace key = json_key;
namespace message = json_message;
using Json = nlohmann::json;

// Thrown inside the reader, caught once at its top.
struct Refused {
  JsonRefusal refusal;
};

// The refusal keeps |pattern| as a view, so it must be text that outlives the refusal, such as a
// constant. Since this does not return, code after a failed check can rely on the check having
// held.
[[noreturn]] void Refuse(const std::string& pointer, std::string_view pattern, std::vector<std::string> values = {}) {
  throw Refused{JsonRefusal(pointer, pattern, std::move(values))};
}

// The key is escaped and the index needs no escaping: key "a/b" under "/x" gives "/x/a~1b", index
// 0 gives "/x/0".
std::string At(const std::string& pointer, std::string_view key) { return pointer + "/" + PointerStep(key); }
std::string At(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

// Which control characters a text may hold.
enum class Lines { kOne, kMany };

// One JSON object whose keys are checked against those it may have.
class Object {
 public:
  // Keeps a reference to |value|, which must outlive this object; |keys| is needed only during
  // construction. An unknown key is refused at its own pointer, so a misspelt key cannot pass
  // silently as an absent one.
  Object(const Json& value, std::string pointer, std::initializer_list<std::string_view> keys)
      : value_(value), pointer_(std::move(pointer)) {
    if (!value.is_object()) Refuse(pointer_, message::kNotObject);
    for (const auto& item : value.items())
      if (std::find(keys.begin(), keys.end(), item.key()) == keys.end())
        Refuse(ltc::At(pointer_, item.key()), message::kUnknownKey, {"\"" + item.key() + "\""});
  }

  const std::string& pointer() const { return pointer_; }
  // This member hides the free function of the same name, which is why the class calls that one as
  // ltc::At.
  std::string At(std::string_view name) const { return ltc::At(pointer_, name); }
  // The pointer leads into the JSON tree and is null only for an absent key. A key set to null
  // counts as present, so the typed getters refuse it for its type instead of taking their
  // default.
  const Json* Find(std::string_view name) const {
    const auto it = value_.find(name);
    return it == value_.end() ? nullptr : &*it;
  }
  const Json& Required(std::string_view name) const {
    const Json* found = Find(name);
    if (!found) Refuse(At(name), message::kMissingKey);
    return *found;
  }

  // A text of the document (code page 932), "" when absent.
  std::string Text(std::string_view name, Lines lines = Lines::kOne) const {
    const Json* found = Find(name);
    return found ? TextOf(*found, At(name), lines) : std::string();
  }
  // The UTF-8 text as written, or nothing when absent.
  std::optional<std::string> Utf8(std::string_view name) const {
    const Json* found = Find(name);
    if (!found) return std::nullopt;
    if (!found->is_string()) Refuse(At(name), message::kNotText);
    return found->get<std::string>();
  }
  // The model holds flags as int 0 or 1. A JSON number is refused here, even 0 or 1.
  int Flag(std::string_view name) const {
    const Json* found = Find(name);
    if (!found) return 0;
    if (!found->is_boolean()) Refuse(At(name), message::kNotBoolean);
    return found->get<bool>() ? 1 : 0;
  }
  std::optional<long long> Integer(std::string_view name) const {
    const Json* found = Find(name);
    if (!found) return std::nullopt;
    // The library keeps a non-negative literal as unsigned, so this case comes first. Without the
    // bound, 9223372036854775808 would turn negative in the cast.
    if (found->is_number_unsigned()) {
      const auto value = found->get<unsigned long long>();
      if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        Refuse(At(name), message::kOutOfRange, {found->dump()});
      return static_cast<long long>(value);
    }
    // A number written with a fraction is a float to the library, so 1.0 is refused although its
    // value is whole.
    if (!found->is_number_integer()) Refuse(At(name), message::kNotInteger);
    return found->get<long long>();
  }
  // An absent key gives 0. The range is checked before the cast: 2147483648 is refused, not
  // wrapped to a negative number.
  int Int32(std::string_view name) const {
    const long long value = Integer(name).value_or(0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      Refuse(At(name), message::kOutOfRange, {std::to_string(value)});
    return static_cast<int>(value);
  }
  // A coded value by its name; |fallback| when absent, or when "" and |emptyIsFallback|.
  template <class E>
  E Named(std::string_view name, E fallback, bool emptyIsFallback) const {
    // An empty text that is not taken as the fallback goes through the name lookup like any other
    // text.
    const std::optional<std::string> text = Utf8(name);
    if (!text || (text->empty() && emptyIsFallback)) return fallback;
    if (const std::optional<E> value = ValueNamed<E>(*text)) return *value;
    // The refusal lists the names that would have been accepted, joined as "a, b"; the separator
    // is left out before the first.
    std::string names;
    for (const auto& entry : kNames<E>) (names += names.empty() ? "" : ", ") += entry.name;
    Refuse(At(name), message::kUnknownName, {*text, names});
  }
  // The array under |name| (an empty one when absent), each element with its pointer.
  // |whenEmpty|: the refusal of an empty array, which then is required.
  template <class Each>
  void ForEach(std::string_view name, std::string_view whenEmpty, Each each) const {
    // A non-empty |whenEmpty| makes the key itself required too, so an absent array and an empty
    // one get different refusals.
    const Json* found = whenEmpty.empty() ? Find(name) : &Required(name);
    if (!found) return;
    if (!found->is_array()) Refuse(At(name), message::kNotArray);
    if (found->empty() && !whenEmpty.empty()) Refuse(At(name), whenEmpty);
    for (std::size_t i = 0; i < found->size(); ++i) each((*found)[i], ltc::At(At(name), i));
  }

  // Checks in a fixed order: type, control characters, length, then conversion. The result is in
  // code page 932, while refusals quote the UTF-8 text.
  static std::string TextOf(const Json& value, const std::string& pointer, Lines lines) {
    if (!value.is_string()) Refuse(pointer, message::kNotText);
    const std::string& utf8 = value.get_ref<const std::string&>();
    // Length is counted in UTF-16 units, not bytes. Each byte that does not continue a character
    // adds one, and the lead byte of a four-byte character adds one more: "a", "é" and U+20BB7
    // make 1 + 1 + 2 = 4. The parser has already refused ill-formed UTF-8, so lead bytes match
    // characters.
    std::size_t units = 0;
    for (const char c : utf8) {
      const unsigned char byte = static_cast<unsigned char>(c);
      if ((byte & 0xC0) != 0x80) ++units;
      if ((byte & 0xF8) == 0xF0) ++units;  // a pair of UTF-16 units
      // Tab is grouped with the line ends, so a one-line text refuses it as well.
      const bool lineBreak = c == '\n' || c == '\r' || c == '\t';
      if (byte < 0x20 && !(lines == Lines::kMany && lineBreak)) {
        // "U+0009" takes six characters and the terminator, which fits: |byte| is below 0x20 here.
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", byte);
        Refuse(pointer, message::kControl, {code});
      }
    }
    if (units > kMaxDomTextUnits) Refuse(pointer, message::kTooLong, {std::to_string(units)});
    std::optional<std::string> cp932 = Utf8ToCp932(utf8);
    if (!cp932) Refuse(pointer, message::kNotCp932, {utf8});
    return std::move(*cp932);
  }

 private:
  const Json& value_;
  std::string pointer_;
};

// Every lone line feed as CR LF, as a comment read from a Cairn has its line ends.
std::string WithCrLf(const std::string& text) {
  // "a\nb\r\nc" becomes "a\r\nb\r\nc": a line feed already after a carriage return gets no second
  // one, and a lone carriage return stays as it is.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// A date YYYY-MM-DD from 1970 to 2038 that the calendar has, as local midnight.
std::optional<std::time_t> DateOf(const std::string& text) {
  int year = 0, month = 0, day = 0;
  char end = 0;
  // The trailing %c catches a further character after the day: a count of 4 instead of 3 means the
  // text did not end there.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3)
    return std::nullopt;
  // sscanf skips blanks and takes signs, so "2024- 1-05" and "2024-+1-05" get past the scan; only
  // this check of the eight digit places refuses them.
  for (const std::size_t digit : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[digit] < '0' || text[digit] > '9') return std::nullopt;
  if (year < 1970 || year > 2038 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  // -1 marks summer time as unknown, by the convention of the C library; 0 would claim that it is
  // not in force on that day.
  local.tm_isdst = -1;
  const long long seconds = LocalToUtcSeconds(local);
  std::tm back{};
  const std::time_t date = static_cast<std::time_t>(seconds);
  // Reading the day back catches dates the calendar lacks: if 2023-02-30 rolls over to 2 March,
  // the day comes back as 2, not 30. Only -1 counts as failure, since other negative values are
  // real: local midnight of 1970-01-01 in Japan is -32400.
  if (seconds == -1 || !localtime_r(&date, &back) || back.tm_mday != day) return std::nullopt;
  return date;
}

// A folder text of the document and its chain; nothing named by it is refused.
FolderChain ChainOf(const std::string& folder, const std::string& pointer) {
  // The folder is already in code page 932 here, so it is turned back into UTF-8 for the refusal.
  const std::optional<std::string> trimmed = TrimFolderText(folder);
  if (!trimmed) Refuse(pointer, message::kNotFolder, {Cp932ToUtf8OrRaw(folder)});
  return SplitFolderPath(*trimmed);
}

// Walks the tree with one method for each kind of object. Both members are references to the
// caller's objects, which must outlive the reader. A task, source or file list is linked into its
// parent before its own children are read, so a refusal further down leaves it in the document
// with the children read so far.
class Reader {
 public:
  Reader(CUAData& document, JsonDocument& read) : d_(document), read_(read) {}

  void Document(const Json& value) {
    const Object o(value, "",
                   {key::kFormat, key::kName, key::kDescription, key::kLocation, key::kEncrypt, key::kInformation,
                    key::kBrowse, key::kTasks, key::kUnnamedRecords});
    // Without the key the document counts as not coming from an archive, the default of |read_|.
    if (const auto format = o.Utf8(key::kFormat)) {
      if (*format != key::kFormatArchive && *format != key::kFormatCairn)
        Refuse(o.At(key::kFormat), message::kUnknownName,
               {*format, std::string(key::kFormatArchive) + ", " + std::string(key::kFormatCairn)});
      read_.archive = *format == key::kFormatArchive;
    }
    d_.name = o.Text(key::kName);
    d_.description = o.Text(key::kDescription, Lines::kMany);
    // An absent location means local, stored as 1; remote is stored as 0.
    d_.localLocation = o.Named(key::kLocation, Location::kLocal, false) == Location::kLocal ? 1 : 0;
    d_.encryption = o.Flag(key::kEncrypt);
    if (const Json* information = o.Find(key::kInformation)) Information(*information, o.At(key::kInformation));
    o.ForEach(key::kBrowse, "", [&](const Json& v, const std::string& at) { Browse(v, at); });
    o.ForEach(key::kTasks, message::kNoTasks, [&](const Json& v, const std::string& at) { Task(v, at); });
    // What an archive holds beside the document is shown, never read.
    o.ForEach(key::kUnnamedRecords, "", [](const Json& v, const std::string& at) {
      // Only the type of each record is checked. Its keys are not, so it may carry whatever the
      // writer shows there.
      if (!v.is_object()) Refuse(at, message::kNotObject);
    });
  }

 private:
  void Information(const Json& value, const std::string& pointer) {
    const Object o(value, pointer, {key::kCreator, key::kComment, key::kDate, key::kVersion, key::kDigest});
    d_.creator = o.Text(key::kCreator);
    d_.comment = WithCrLf(o.Text(key::kComment, Lines::kMany));
    if (const auto date = o.Utf8(key::kDate)) {
      const std::optional<std::time_t> day = DateOf(*date);
      if (!day) Refuse(o.At(key::kDate), message::kNotDate, {*date});
      d_.date = *day;
      d_.hasDate = 1;
    }
    d_.informationVersion = o.Text(key::kVersion);
    // The presence of the key is what counts: an empty digest object still sets |hasDigest|, with
    // both texts "", and so stays distinct from no digest.
    if (const Json* digest = o.Find(key::kDigest)) {
      const Object g(*digest, o.At(key::kDigest), {key::kUrl, key::kName});
      d_.hasDigest = 1;
      d_.digestUrl = g.Text(key::kUrl);
      d_.digestName = g.Text(key::kName);
    }
  }

  void Browse(const Json& value, const std::string& pointer) {
    const Object o(value, pointer, {key::kTitle, key::kTarget, key::kDescription, key::kRemote, key::kFavorite});
    auto* entry = d_.Make<BrowseEntry>();
    entry->title = o.Text(key::kTitle);
    entry->target = o.Text(key::kTarget);
    entry->description = o.Text(key::kDescription, Lines::kMany);
    entry->remote = o.Flag(key::kRemote);
    entry->favorite = o.Flag(key::kFavorite);
    // The entry is linked after its last field has been read, so a refused entry is not in the
    // list. An empty object is a valid entry with empty texts.
    d_.browseList.push_back(entry);
  }

  void Task(const Json& value, const std::string& pointer) {
    const Object o(value, pointer,
                   {key::kName, key::kDestination, key::kFolder, key::kZipFile, key::kOpen, key::kSynchronize,
                    key::kUpdate, key::kSources, key::kAttachments});
    auto* task = d_.Make<ltc::Task>();
    task->name = o.Text(key::kName);
    task->destinationType = o.Named(key::kDestination, DestinationType::kSave, false);
    task->destinationFolder = o.Text(key::kFolder);
    // A Cairn reader refuses a task without a folder.
    if (task->destinationFolder.empty()) Refuse(o.At(key::kFolder), message::kNoFolder);
    // Runs after the check for an empty folder, so a missing folder is refused as missing and not
    // as a malformed one.
    task->folderChain = ChainOf(task->destinationFolder, o.At(key::kFolder));
    task->zipFileName = o.Text(key::kZipFile);
    task->open = o.Flag(key::kOpen);
    task->synchronize = o.Flag(key::kSynchronize);
    // "" is accepted as no rule, while the destination type above does not take "" as its
    // fallback.
    task->updateRule = o.Named(key::kUpdate, UpdateRule::kNone, true);
    d_.tasks.push_back(task);
    o.ForEach(key::kSources, message::kNoSources, [&](const Json& v, const std::string& at) { Source(v, at, *task); });
    o.ForEach(key::kAttachments, "", [&](const Json& v, const std::string& at) { Attachment(v, at, *task); });
  }

  void Source(const Json& value, const std::string& pointer, ltc::Task& task) {
    const Object o(value, pointer,
                   {key::kName, key::kProtocol, key::kServer, key::kPort, key::kAccount, key::kInputMail,
                    key::kFileLists});
    auto* source = d_.Make<ltc::Source>();
    source->name = o.Text(key::kName);
    // Named alone would quietly take an absent protocol for HTTP. With this check its fallback is
    // never used.
    o.Required(key::kProtocol);
    source->protocol = o.Named(key::kProtocol, Protocol::kHttp, false);
    source->serverName = o.Text(key::kServer);
    // An absent port leaves the model's default. A port that is given must be from 1 to 65535, so
    // 0 is refused and cannot be used to say "none".
    if (const std::optional<long long> port = o.Integer(key::kPort)) {
      if (*port < 1 || *port > 65535) Refuse(o.At(key::kPort), message::kNotPort, {std::to_string(*port)});
      source->port = static_cast<int>(*port);
    }
    source->accountName = o.Text(key::kAccount);
    source->inputMail = o.Flag(key::kInputMail);
    task.sources.push_back(source);
    o.ForEach(key::kFileLists, message::kNoFileLists, [&](const Json& v, const std::string& at) { FileList(v, at, *source); });
  }

  void FileList(const Json& value, const std::string& pointer, ltc::Source& source) {
    const Object o(value, pointer,
                   {key::kName, key::kMethod, key::kMode, key::kRemoteFolder, key::kLocalFolder, key::kSynchronize,
                    key::kUpdate, key::kFiles});
    auto* list = d_.Make<ltc::FileList>();
    list->name = o.Text(key::kName);
    // "" has to pass for method, mode and update: the writer puts "" for the first two in an HTTP
    // list, and for the update rule in other lists.
    list->method = o.Named(key::kMethod, Method::kGet, true);
    list->transferMode = o.Named(key::kMode, TransferMode::kAuto, true);
    list->remoteFolder = o.Text(key::kRemoteFolder);
    // The flag is derived from the text, so an absent remote folder and an empty one read the
    // same.
    list->hasRemoteFolder = list->remoteFolder.empty() ? 0 : 1;
    // An empty text skips ChainOf and leaves the chain as it was made.
    if (const std::string local = o.Text(key::kLocalFolder); !local.empty())
      list->localFolder = ChainOf(local, o.At(key::kLocalFolder));
    list->synchronize = o.Flag(key::kSynchronize);
    list->updateRule = o.Named(key::kUpdate, UpdateRule::kNone, true);
    source.fileLists.push_back(list);
    o.ForEach(key::kFiles, "", [&](const Json& v, const std::string& at) { File(v, at, *list); });
  }

  void File(const Json& value, const std::string& pointer, ltc::FileList& list) {
    const Object o(value, pointer,
                   {key::kName, key::kRemote, key::kBrowseId, key::kMode, key::kSynchronize, key::kTime, key::kUpdate,
                    key::kUncompress});
    auto* file = d_.Make<ltc::File>();
    file->name = o.Text(key::kName);
    file->remoteName = o.Text(key::kRemote);
    file->browseId = o.Text(key::kBrowseId);
    file->transferMode = o.Named(key::kMode, TransferMode::kAuto, true);
    file->synchronize = o.Flag(key::kSynchronize);
    if (const std::optional<long long> time = o.Integer(key::kTime)) {
      // The range is checked before the cast to time_t, and the || keeps an unfit value from
      // reaching SetFileTime, which may refuse a time as well. Without the key no time is set on
      // the file.
      const bool fits = *time >= 0 && *time <= std::numeric_limits<std::time_t>::max();
      if (!fits || !SetFileTime(*file, static_cast<std::time_t>(*time)))
        Refuse(o.At(key::kTime), message::kNotFileTime, {std::to_string(*time)});
    }
    file->updateRule = o.Named(key::kUpdate, UpdateRule::kNone, true);
    file->uncompressKind = o.Named(key::kUncompress, UncompressKind::kNone, true);
    // When two files share an id, the later one takes its place in the map. Files without an id
    // are entered too, under "".
    d_.browseIds[file->browseId] = file;
    list.files.push_back(file);
  }

  void Attachment(const Json& value, const std::string& pointer, ltc::Task& task) {
    // Stored, compressed, gzip, encrypted and size are accepted so that the writer's own output
    // reads back, but their values are neither checked nor used.
    const Object o(value, pointer,
                   {key::kName, key::kDocumentSize, key::kDocumentTime, key::kPath, key::kStored, key::kCompressed,
                    key::kGzip, key::kEncrypted, key::kSize});
    auto* attachment = d_.Make<ltc::Attachment>();
    // The key has to be there, though its text may be empty.
    o.Required(key::kName);
    attachment->name = o.Text(key::kName);
    attachment->size = o.Int32(key::kDocumentSize);
    attachment->time = o.Int32(key::kDocumentTime);
    task.attachments.push_back(attachment);
    // The path stays in UTF-8, so it may hold characters that code page 932 lacks. The pointer is
    // kept so that the caller can name the place if the data cannot be found.
    read_.attachments.push_back({attachment, pointer, o.Utf8(key::kPath)});
  }

  CUAData& d_;
  JsonDocument& read_;
};

// The 1-based line and column of byte |offset| (0-based) of |text|, columns in bytes.
std::vector<std::string> LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') ++line, lineStart = i + 1;
  return {std::to_string(line), std::to_string(offset - lineStart + 1)};
}

// What is wrong where the JSON library stopped, in our words: its message names
// the token it found ("- unexpected ']'"), or its scanner's complaint ("- invalid
// literal; last read: 'x'"), then what it expected ("; expected string literal").
std::string_view ParseFault(const std::string& what) {
  struct Fault {
    std::string_view words;
    std::string_view text;
  };
  // The first match wins, so the longer "invalid string" entries must stay above the bare one,
  // which would otherwise catch them.
  static constexpr Fault kScanned[] = {
      {"- invalid string: missing closing quote", message::kUnclosedString},
      {"- invalid string: control character", message::kRawControl},
      {"- invalid string: ill-formed UTF-8 byte", message::kNotUtf8},
      {"- invalid string", message::kBadEscape},
      {"- invalid comment", message::kBadComment},
      {"- invalid number", message::kBadNumber},
      {"- invalid literal", message::kBadLiteral},
      {"- unexpected end of input", message::kEndsEarly},
  };
  static constexpr Fault kExpected[] = {
      {"; expected string literal", message::kKeyExpected},
      {"; expected ':'", message::kColonExpected},
      {"; expected ']'", message::kArrayGoesOn},
      {"; expected '}'", message::kObjectGoesOn},
      {"; expected end of input", message::kGoesOn},
      {"; expected '[', '{', or a literal", message::kValueExpected},
  };
  // Complaints are looked for before expectations because a message can hold both: "- unexpected
  // end of input; expected ']'" is reported as a text that ends early, not as an array that goes
  // on.
  for (const Fault& fault : kScanned)
    if (what.find(fault.words) != std::string::npos) return fault.text;
  for (const Fault& fault : kExpected)
    if (what.ends_with(fault.words)) return fault.text;
  // Reached when no entry matches, as would happen if the library worded its messages differently.
  return message::kMalformed;
}

// The number of the JSON library's "number overflow parsing '1E999'".
std::string QuotedNumber(const std::string& what) {
  // Takes what lies between the first and the last quote. With no quote, or just one, the result
  // is empty.
  const std::size_t open = what.find('\'');
  const std::size_t close = what.rfind('\'');
  return open == std::string::npos || close <= open ? std::string() : what.substr(open + 1, close - open - 1);
}

}  // namespace

// |message| is composed from the members, not from |in|, which has been moved from by then. This
// relies on |message| being declared after |pattern| and |values|, since members are initialised
// in order of declaration.
JsonRefusal::JsonRefusal(std::string at, std::string_view text, std::vector<std::string> in)
    : pointer(std::move(at)), pattern(text), values(std::move(in)), message(FormatText(pattern, values)) {}

// A single pass over the key, so the "~" of an escape just written is not escaped again: "a/b~c"
// gives "a~1b~0c".
std::string PointerStep(std::string_view key) {
  std::string step;
  for (const char c : key) {
    if (c == '~') step += "~0";
    else if (c == '/') step += "~1";
    else step += c;
  }
  return step;
}

std::optional<JsonRefusal> ReadDocumentJson(std::string_view text, CUAData& document, JsonDocument* read) {
  Json value;
  // A parse_error is itself a Json::exception, so its handler must come first; otherwise a syntax
  // error would be reported as a number out of range.
  try {
    // The last two arguments make the parser throw on errors and skip comments; the null means no
    // callback.
    value = Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const Json::parse_error& e) {
    // byte: the 1-based position of the byte the parser stopped at.
    const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    // No tree exists yet to point into, so the pointer is "" and the place is given as line and
    // column.
    return JsonRefusal("", ParseFault(e.what()), LineAndColumn(text, at));
  } catch (const Json::exception& e) {
    // A number too large for any type of the library.
    return JsonRefusal("", message::kOutOfRange, {QuotedNumber(e.what())});
  }
  // Filled on the side and handed over only after the whole walk has succeeded, so a refusal
  // leaves |*read| untouched, unlike |document|. The caller may pass null when it does not need
  // it.
  JsonDocument result;
  try {
    Reader(document, result).Document(value);
  } catch (const Refused& refused) {
    return refused.refusal;
  }
  if (read) *read = std::move(result);
  return std::nullopt;
}

}  // namespace ltc
