// Writes the seed corpora of the fuzz targets: documents, archives, a store file,
// encoded fields, URLs and item lists made with the library itself, plus every
// fixture file of the tests by its kind.
//   fuzz_seeds <output folder> [<fixtures folder>]
// One subfolder per target; every document and archive seed is checked to load.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/seed_documents.h"
#include "library/field_codec.h"
#include "library/store_file.h"
#include "library/store_key.h"
#include "library/ltclib.h"
#include "library/ltclib_tools.h"
#include "library/ltclib_tools.h"
#include "platform/cp932.h"

namespace {
namespace fs = std::filesystem;

// The stream state is the only error report: a path in a missing folder leaves the stream failed,
// and Check then ends the run. Callers therefore create the target folder first.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ltc::fuzz::Check(static_cast<bool>(out), "a seed was not written");
}

// Seeds are spelled in UTF-8 in the sources and converted here, so a character that CP932 cannot
// hold stops the run instead of being dropped from the seed.
std::string Sjis(const std::string& utf8) {
  const auto text = ltc::Utf8ToCp932(utf8);
  ltc::fuzz::Check(text.has_value(), "a seed text without a CP932 form");
  return *text;
}

std::string Cairn(const std::string& body) { return Sjis(ltc::fuzz::SeedDocumentUtf8(body)); }

std::vector<std::string> DocumentSeeds() {
  std::vector<std::string> seeds;
  for (const std::string& utf8 : ltc::fuzz::DocumentSeedsUtf8()) seeds.push_back(Sjis(utf8));
  return seeds;
}

// A loaded library handle and the document's id.
struct Loaded {
  LTCHandle handle = CreateLibrary();
  // The handle belongs to this object. Keep it a local and do not copy it, since a copy would
  // destroy the same handle a second time.
  ~Loaded() { DestroyLibrary(handle); }
  // Looks the id up under the root (-1) at each call, so it must be asked after the load whose
  // document is wanted.
  int Document() const { return GetChildId(handle, -1, LTC_KIND_DOCUMENT, 0); }
};

// Builds the attachment as an object of its own and links it to the task last, once its properties
// are set. |path| serves as both the displayed and the source path, so the file must still be
// there when the archive is saved.
void Attach(LTCHandle handle, int task, const std::string& name, const std::string& path) {
  const int attachment = CreateObject(handle, LTC_KIND_ATTACHMENT);
  SetTextProperty(handle, attachment, LTC_PROP_NAME, name.c_str());
  SetTextProperty(handle, attachment, LTC_PROP_DISPLAY_PATH, path.c_str());
  SetTextProperty(handle, attachment, LTC_PROP_SOURCE_PATH, path.c_str());
  // Size and time are constants, not read from the file: hello.txt holds 15 bytes and is still
  // given as 1. The fixed time also keeps it the same from run to run.
  SetIntProperty(handle, attachment, LTC_PROP_ATTACHMENT_SIZE, 1);
  SetIntProperty(handle, attachment, LTC_PROP_ATTACHMENT_TIME, 1700000000);
  // Setting this property to the attachment's id is what ties it to the task; without it the
  // object would belong to no task.
  ltc::fuzz::Check(SetIntProperty(handle, task, LTC_PROP_ATTACHMENTS, attachment) == 1, "attachment not linked");
}

void MakeDocuments(const fs::path& out) {
  fs::create_directories(out / "load_document");
  fs::create_directories(out / "load_text");
  int n = 0;
  for (const std::string& seed : DocumentSeeds()) {
    // The counter goes up here, so the later names of the same seed are one higher: the first seed
    // gives seed0.cr, seed1.json and saved1.cr.
    const fs::path path = out / "load_document" / ("seed" + std::to_string(n++) + ".cr");
    Write(path, seed);
    // A new handle for each seed keeps anything of the previous document out of the text and the
    // saved form.
    Loaded loaded;
    ltc::fuzz::Check(LoadDocument(loaded.handle, path.c_str()) == 1, "a document seed does not load");
    // Its JSON text, for the text reader.
    Write(out / "load_text" / ("seed" + std::to_string(n) + ".json"), ltclib::DocumentText(loaded.handle, false, {}, {}));
    // The writer's own form of it too (a document without tasks has none).
    const fs::path saved = out / "load_document" / ("saved" + std::to_string(n) + ".cr");
    const bool hasTasks = GetChildCount(loaded.handle, loaded.Document(), LTC_KIND_TASK) > 0;
    // The left side is tested first, so SaveDocument is not called at all for a document without
    // tasks.
    ltc::fuzz::Check(!hasTasks || SaveDocument(loaded.handle, loaded.Document(), saved.c_str(), 1) == 1,
                     "a seed not saved");
  }
}

// Makes the same three archives for either target; a null |code| leaves them unencrypted. Both
// calls share |work| and rewrite its files with equal content, and MakeLongNameSeed later reads
// rich.cr and hello.txt from there.
void MakeArchives(const fs::path& out, const fs::path& work, const char* code, const std::string& target) {
  fs::create_directories(out / target);
  fs::create_directories(work);
  const fs::path rich = work / "rich.cr";
  Write(rich, Cairn(ltc::fuzz::kRichSeedBody));
  Write(work / "empty.bin", "");
  Write(work / "hello.txt", "hello, archive\n");
  std::string longer;
  // Numbers computed from i give a longer text that is identical in every run. A line ends after
  // each i divisible by 13, so it starts "0", line break, "919 838 ".
  for (int i = 0; i < 2000; ++i) longer += std::to_string(i * 7919 % 1000) + (i % 13 ? " " : "\n");
  Write(work / "longer.txt", longer);

  struct Seed {
    std::string name;
    std::vector<std::vector<std::string>> tasks;  // attachment files per task
  };
  // The position in the outer list is the task's index in the rich document, which must therefore
  // have at least two tasks. In three.cra the first task gets two files, one of them empty, and
  // the second task gets one.
  const std::vector<Seed> seeds = {
      {"none.cra", {{}, {}}},
      {"one.cra", {{"hello.txt"}, {}}},
      {"three.cra", {{"hello.txt", "empty.bin"}, {"longer.txt"}}},
  };
  for (const Seed& seed : seeds) {
    Loaded loaded;
    // Loaded afresh for each seed, because Attach adds to the document and the files of one
    // archive would otherwise turn up in the next.
    ltc::fuzz::Check(LoadDocument(loaded.handle, rich.c_str()) == 1, "the rich seed does not load");
    const int document = loaded.Document();
    for (std::size_t t = 0; t < seed.tasks.size(); ++t) {
      const int task = GetChildId(loaded.handle, document, LTC_KIND_TASK, static_cast<int>(t));
      for (const std::string& file : seed.tasks[t]) Attach(loaded.handle, task, file, (work / file).string());
    }
    if (code) ltc::fuzz::Check(SetTextProperty(loaded.handle, document, LTC_PROP_ENCRYPTION_CODE, code) == 1, "code");
    const fs::path path = out / target / seed.name;
    // Mode 2 saves an archive, where MakeDocuments uses 1 for a plain document. The code has to be
    // on the document by now to take effect on this save.
    ltc::fuzz::Check(SaveDocument(loaded.handle, document, path.c_str(), 2) == 1, "an archive seed not saved");
    Loaded again;
    // The code is a property of a document, and the load needs it beforehand, so an empty document
    // is created just to carry it. The separate handle proves that the file loads without anything
    // left from saving it.
    if (code) SetTextProperty(again.handle, CreateObject(again.handle, LTC_KIND_DOCUMENT), LTC_PROP_ENCRYPTION_CODE, code);
    // The target is part of the name because both calls use the same seed names; each load thus
    // gets a folder of its own, outside the corpus.
    const fs::path unpacked = work / ("unpacked-" + target + seed.name);
    fs::create_directories(unpacked);
    ltc::fuzz::Check(LoadArchive(again.handle, path.c_str(), unpacked.c_str()) == 1, "an archive seed does not load");
  }
}

// An archive whose second record's name is too long for a file name once in the
// file system's form (120 half-width katakana and ".txt": 124 CP932 bytes, 364
// UTF-8 bytes): the check must refuse it, and the extraction write nothing. The
// library saves no such name, so it is saved under an ASCII name of the same
// length, whose bytes are then replaced (the archive's checks count positions only).
void MakeLongNameSeed(const fs::path& out, const fs::path& work) {
  const std::string kana = std::string(120, '\xB1') + ".txt";
  const std::string stand = std::string(120, 'Q') + ".txt";
  Loaded loaded;
  ltc::fuzz::Check(LoadDocument(loaded.handle, (work / "rich.cr").c_str()) == 1, "the rich seed does not load");
  const int task = GetChildId(loaded.handle, loaded.Document(), LTC_KIND_TASK, 0);
  // A usable attachment goes in ahead of the long one, so an extraction has something it could
  // wrongly leave behind when it refuses the archive.
  Attach(loaded.handle, task, "ok.txt", (work / "hello.txt").string());
  Attach(loaded.handle, task, stand, (work / "hello.txt").string());
  const fs::path path = work / "long-name.cra";
  ltc::fuzz::Check(SaveDocument(loaded.handle, loaded.Document(), path.c_str(), 2) == 1, "the long name not saved");
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  int replaced = 0;
  // Each search resumes behind the bytes just replaced, which works because both names are 124
  // bytes long.
  for (std::size_t at = bytes.find(stand); at != std::string::npos; at = bytes.find(stand, at + stand.size()), ++replaced)
    bytes.replace(at, stand.size(), kana);
  // The name stands in the document and in the record. With a single hit the two would differ, and
  // the archive could be refused for that instead of for the length.
  ltc::fuzz::Check(replaced >= 2, "the long name not in the document and the record");
  Write(path, bytes);
  Loaded again;
  // Checked while still in |work|, so an archive that wrongly passes stops the run before it
  // reaches a corpus.
  ltc::fuzz::Check(CheckArchive(again.handle, path.c_str(), nullptr, 0) != LTC_RECORD_SOUND,
                   "a name too long for a file name checks sound");
  for (const char* target : {"check_archive", "extract_archive"})
    fs::copy_file(path, out / target / "long-name.cra", fs::copy_options::overwrite_existing);
}

void MakeStore(const fs::path& out) {
  fs::create_directories(out / "store_file");
  // The same default key as the field target uses, so that target can decipher these seeds.
  const ltc::FieldCodec codec(ltc::StoreKeyFromText(ltc::kDefaultStoreKey));
  ltc::StoreTables tables;
  ltc::AccountRecord account;
  account.name = "account";
  account.userName = "user";
  account.password = codec.Encode("secret");
  account.number2002 = 7;
  account.serverName = "ftp.example.com";
  account.protocol = ltc::Protocol::kFtp;
  account.port = 21;
  // A negative number beside the positive one above, so both signs occur in a written line.
  account.number2003 = -3;
  account.text2004 = Sjis("備考");
  tables.accounts[account.name] = account;
  ltc::AccountRecord bare;
  // Only the name is set; the other fields keep their defaults, which gives the reader an account
  // line with hardly any content.
  bare.name = "bare";
  tables.accounts[bare.name] = bare;
  ltc::ProxyRecord proxy{"proxy", "proxy.example.com", 0, 8080, "puser", "ppass"};
  tables.proxies[proxy.name] = proxy;
  ltc::fuzz::Check(ltc::WriteStoreFile((out / "store_file" / "ant").string(), codec, tables), "store not written");
  // Damaged lines among good ones.
  std::string mixed = codec.Encode(ltc::kStoreHeader) + "\r\nSHORT\r\n" + ltc::ProxyLine(proxy, codec) + "\r\n" +
                      codec.Encode("9") + "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n" + ltc::AccountLine(account, codec) + "\n";
  // Line ends vary as well: the last line closes with a bare LF, the others with CR LF.
  Write(out / "store_file" / "mixed", mixed);

  fs::create_directories(out / "decode_field");
  int n = 0;
  // The lengths 1, 8 and 9 lie around the cipher's block of eight bytes: less than one block,
  // exactly one, and one byte into a second.
  for (const std::string& text : {std::string("a"), std::string("12345678"), std::string("123456789"),
                                  Sjis("日本語の文字列"), std::string(ltc::kStoreHeader)})
    Write(out / "decode_field" / ("field" + std::to_string(n++)), codec.Encode(text));
  Write(out / "decode_field" / "empty-block", codec.EncodeEmpty());
}

void MakeTexts(const fs::path& out) {
  const std::vector<std::string> urls = {
      "http://example.com/dir/file.zip?x=1#top", "ftp://user:pw@ftp.example.com:2121/pub/", "https://h/",
      "file:///tmp/a%20b.txt", "file://localhost/etc/hosts", "/usr/share/doc", "mailto:someone@example.com",
      "http://[::1]:8080/x", Sjis("http://例え.jp/表/ソ.txt"), "gopher://g/1", "news:comp.lang",
  };
  fs::create_directories(out / "url_parser");
  fs::create_directories(out / "add_item");
  std::string list = "\x01\xC0\x80\x41\xFF\n";
  for (std::size_t i = 0; i < urls.size(); ++i) {
    Write(out / "url_parser" / ("url" + std::to_string(i)), urls[i]);
    // The URL seeds hold CP932 bytes, while the item list takes UTF-8, hence the conversion back.
    // A URL that does not convert is left out of the list.
    if (const auto utf8 = ltc::Cp932ToUtf8(urls[i])) list += *utf8 + "\n";
  }
  // These lines overlap with the first URL: the same path on another host, then its folder without
  // a file name.
  list += "http://other.example.com/dir/file.zip\nhttp://example.com/dir/\n/folder/a\n";
  Write(out / "add_item" / "list", list);
  // The same path twice, so that adding a duplicate is covered from the start.
  Write(out / "add_item" / "folder", "\x01\x01\xC0\n/x/y\n/x/y\n");
}

// Test fixtures by kind: .cr documents, .cra archives, store files named ant*.
void CopyFixtures(const fs::path& out, const fs::path& fixtures) {
  std::error_code error;
  // A folder that cannot be opened just ends the loop. A failed copy below does not, since
  // increment sets |error| anew before it is tested.
  for (fs::recursive_directory_iterator it(fixtures, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const fs::path& path = it->path();
    // The prefix keeps fixtures apart from generated seeds. Subfolders are dropped, so of two
    // fixtures with one file name the later visited replaces the earlier.
    const std::string name = "fixture-" + path.filename().string();
    std::vector<std::string> targets;
    if (path.extension() == ".cr" || path.extension() == ".xml") targets = {"load_document"};
    if (path.extension() == ".cra") targets = {"load_archive", "load_archive_code", "check_archive", "extract_archive"};
    // Tested last and assigned, not added: a file named ant.cr goes to store_file only. A file
    // that matches no rule has no targets and is skipped.
    if (path.filename().string().starts_with("ant")) targets = {"store_file"};
    for (const std::string& target : targets) {
      fs::create_directories(out / target);
      fs::copy_file(path, out / target / name, fs::copy_options::overwrite_existing, error);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder> [<fixtures folder>]\n", argv[0]);
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  // Scratch() must run before the first library handle is made, since it points the environment
  // the library reads into a private folder. The work files lie there too and go with it at exit.
  const fs::path work = fs::path(ltc::fuzz::Scratch()) / "work";
  MakeDocuments(out);
  MakeArchives(out, work, nullptr, "load_archive");
  MakeArchives(out, work, LTPK_FUZZ_CODE, "load_archive_code");
  // The check and the all-or-nothing extraction start from every archive seed.
  for (const char* target : {"check_archive", "extract_archive"}) {
    // MakeLongNameSeed copies into these two folders without creating them, so this loop has to
    // come before it.
    fs::create_directories(out / target);
    // Both source folders hold the same file names, so the folder's name goes in front:
    // load_archive-one.cra and load_archive_code-one.cra.
    for (const char* from : {"load_archive", "load_archive_code"})
      for (const fs::directory_entry& seed : fs::directory_iterator(out / from))
        fs::copy_file(seed.path(), out / target / (std::string(from) + "-" + seed.path().filename().string()),
                      fs::copy_options::overwrite_existing);
  }
  MakeLongNameSeed(out, work);
  MakeStore(out);
  MakeTexts(out);
  if (argc > 2) CopyFixtures(out, argv[2]);
  return 0;
}
