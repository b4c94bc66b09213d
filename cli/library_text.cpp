#include "cli/library_text.h"

#include <algorithm>
#include <string>

namespace ltpk::cli {
namespace {

using msg::N_;

// The rows of the library's two message tables, the operations' and the file format's
// (its empty rows left out), with cairn's English for each.
constexpr LibraryRow kRows[] = {
    {"IDが正しくありません", N_("the ID is not valid")},
    {"データセットの対象が正しくありません", N_("the target of the data is not valid")},
    {"データセットするオブジェクトが正しくありません", N_("the object to set the data on is not valid")},
    {"パラメータが正しくありません", N_("a parameter is not valid")},
    {"保存タイプが正しくありません", N_("the save type is not valid")},
    {"タスクIDが正しくありません", N_("the task ID is not valid")},
    {"ソースIDが正しくありません", N_("the source ID is not valid")},
    {"ファイルリストIDが正しくありません", N_("the file list ID is not valid")},
    {"ファイルIDが正しくありません", N_("the file ID is not valid")},
    {"添付ファイルIDが正しくありません", N_("the attachment ID is not valid")},
    {"ブラウズ情報IDが正しくありません", N_("the browse entry ID is not valid")},
    {"暗号化処理でエラーが生じました", N_("the encryption failed")},
    {"アカウントデータの設定でエラーが生じました", N_("the account could not be set")},
    {"アカウントデータの追加でエラーが生じました", N_("the account could not be added")},
    {"アカウントデータの削除でエラーが生じました", N_("the account could not be removed")},
    {"PROXYデータの設定でエラーが生じました", N_("the proxy could not be set")},
    {"PROXYデータの追加でエラーが生じました", N_("the proxy could not be added")},
    {"PROXYデータの削除でエラーが生じました", N_("the proxy could not be removed")},
    {"Cairnファイルが正しくありません", N_("the Cairn file is not valid")},
    {"Cairnファイルを保存するときにエラーが発生しました", N_("the Cairn file could not be saved")},
    {"Cairnにタスクがありませんので保存ができません", N_("the Cairn has no task, so it cannot be saved")},
    {"Cairnにソースがありませんので保存ができません", N_("the Cairn has no source, so it cannot be saved")},
    {"Cairnにファイルリストがありませんので保存ができません",
     N_("the Cairn has no file list, so it cannot be saved")},
    {"Cairnの設定ファイルが見つからないか、正しくありません", N_("the Cairn settings file is missing or not valid")},
    {"Cairnの中で名前が指定されていない部分があります", N_("a part of the Cairn has no name")},
    {"Cairnの中にバージョン情報がありません", N_("the Cairn has no version information")},
    {"このバージョンのCairnファイルを処理することはできません", N_("this version of the Cairn file cannot be read")},
    {"URLが正しくありません", N_("the URL is not valid")},
    {"認証ファイルの書き込みでエラーが生じました", N_("the authentication file could not be written")},
    {"認証ファイルでエラーが生じました", N_("the authentication file has an error")},
    {"アカウントデータベースでエラーが生じました", N_("the account store has an error")},
    {"アカウントデータがありません", N_("there is no such account")},
    {"プロトコルの指定がありません", N_("no protocol is given")},
    {"アカウントとソースのサーバーの情報が異なります", N_("the account names another server than the source")},
    {"パスワードが必要です", N_("a password is needed")},
    {"アカウント名が正しくありません", N_("the account name is not valid")},
    {"正しく認証されませんでした", N_("the login was refused")},
    {"情報を受信できませんでした", N_("nothing could be received")},
    {"添付ファイルが正しくありません", N_("an attachment is not valid")},
    {"一時ファイルの作成ができません", N_("no temporary file can be made")},
    {"ファイル保存場所の指定が正しくありません", N_("a file's save location is not valid")},
    {"ファイル保存場所名がシステムで予約された名前になっています",
     N_("a file's save location is a name the system reserves")},
    {"保存先ファイル・フォルダの作成ができません", N_("the file or folder to save to cannot be made")},
    {"ブラウズファイルの作成ができません", N_("the browse file cannot be made")},
    {"フォルダを開くことができません", N_("the folder cannot be opened")},
    {"インターネットへの接続ができません", N_("no connection to the Internet can be made")},
    {"インターネット上のファイルにアクセスできません", N_("the file on the Internet cannot be reached")},
    {"FTPの接続ができません", N_("no FTP connection can be made")},
    {"HTTPの接続ができません", N_("no HTTP connection can be made")},
    {"ZIP圧縮でエラーが発生しました", N_("the compression failed")},
    {"UNZIPの解凍でエラーが発生しました", N_("the decompression failed")},
    {"ファイルの作成に失敗しました", N_("a file could not be made")},
    {"受信したファイルは一つもありませんでした", N_("not one file was received")},
    {"ケルンアーカイブのファイルが正しくありません", N_("the Cairn archive file is not valid")},
    {"このケルンを処理するためには暗号コードが必要です", N_("this Cairn needs an encryption code")},
    {"ミラーサイトのフォルダの指定がないか、または正しくありません",
     N_("the mirror site's folder is missing or not valid")},
    {"レポートファイルが作成できません。読み取り属性、ディスク容量を確認してください",
     N_("the report file cannot be made; check that it is writable and that the disk has room")},
    {"ユーザが中止しました", N_("cancelled by the user")},
    {"エラーが生じました", N_("an error occurred")},
};

// The reasons of the library's failure details: its archive readers', its document
// reader's and writer's, its archive writer's and its account store's.
constexpr msg::Text kReasons[] = {
    N_("cannot be opened"),
    N_("does not begin with \"CRAR\""),
    N_("version is not 1"),
    N_("the file ends early"),
    N_("position check does not match"),
    N_("task count is not 1 to 64"),
    N_("task table value above 512"),
    N_("attachment count exceeds the file"),
    N_("document length exceeds the file"),
    N_("name length is 16,384 or more"),
    N_("index offset does not name the record"),
    N_("index record size does not match the record"),
    N_("stored length exceeds the file"),
    N_("flag other than 0 or 1"),
    N_("encrypted, and no code given"),
    N_("the encryption code does not open it"),
    N_("gzip data damaged, or its check value or length does not match"),
    N_("the unpacked file cannot be written"),
    N_("name is not a plain file name"),
    N_("not named by the document"),
    N_("document section is not a valid Cairn"),
    N_("the folder's disk is nearly full: the extraction stopped before it ran out of space"),
    N_("name is longer than a file name of the folder may be"),
    N_("name makes a path in the folder longer than a path may be"),
    N_("a file of that name appeared in the folder during the extraction"),
    N_("the unpacked file cannot be put in place"),
    N_("the document names no source archive to carry records from"),
    N_("the source archive no longer holds this record: it changed since it was read"),
    N_("cancelled"),
    N_("not a valid schema"),
    N_("an element holds more attributes than a Cairn has"),
    N_("longer than the 259 characters a text of a document may hold"),
    N_("holds a character that a document cannot carry (a control character, or one outside code page 932)"),
    N_("an archive cannot carry it: a save name must be a plain file name without \\, / or :, and not . or .."),
    N_("the file to attach cannot be read"),
    N_("changed while it was being edited"),
    N_("the store file does not open under the store key now set ([store] StoreKey); it is left as it is"),
};

// The reason alone, in the run's language; as it is when it is none of the library's.
std::string Reason(std::string_view reason) {
  const auto known = std::ranges::find_if(kReasons, [&](const msg::Text& t) { return reason == t.source; });
  return known == std::end(kReasons) ? std::string(reason) : std::string(std::string_view(*known));
}

}  // namespace

std::span<const LibraryRow> LibraryRows() { return kRows; }

std::span<const msg::Text> LibraryReasons() { return kReasons; }

std::string LibraryText(std::string_view text) {
  const auto row = std::ranges::find_if(kRows, [&](const LibraryRow& r) { return r.japanese == text; });
  return row == std::end(kRows) ? std::string(text) : std::string(std::string_view(row->english));
}

std::string LibraryMessage(std::string_view pattern, const std::vector<std::string>& values) {
  if (pattern.empty()) return {};  // the catalogue's own header is filed under ""
  const std::vector<std::string_view> views(values.begin(), values.end());
  return msg::Format(msg::Translated(std::string(pattern).c_str()), std::span<const std::string_view>(views));
}

std::string DetailReason(std::string_view reason, long long offset, int record) {
  // Where it was found, as the library puts it before the reason.
  const std::string recordText = record >= 0 ? std::to_string(record + 1) : std::string();
  const std::string offsetText = offset >= 0 ? std::to_string(offset) : std::string();
  std::string place;
  if (record >= 0) place = "record " + recordText;
  if (offset >= 0) place += (place.empty() ? "at offset " : " at offset ") + offsetText;
  if (!place.empty()) place += ": ";
  if (!reason.starts_with(place)) return Reason(reason);
  const std::string alone = Reason(reason.substr(place.size()));
  if (record >= 0 && offset >= 0) return msg::Format(msg::kReasonInRecordAt, recordText, offsetText, alone);
  if (record >= 0) return msg::Format(msg::kReasonInRecord, recordText, alone);
  if (offset >= 0) return msg::Format(msg::kReasonAt, offsetText, alone);
  return alone;
}

}  // namespace ltpk::cli
