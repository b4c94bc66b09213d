/*
 * Holds the message tables of the two exception classes and looks a row up by the index an
 * exception carries. The texts stand here as UTF-8; the first lookup in a class converts its whole
 * table to code page 932, and later lookups return references into that converted copy. The
 * classes part ways on an index outside the table: one answers with an empty text, the other with
 * its general error row.
 */
#include "model/exceptions.h"

#include <array>

#include "platform/cp932.h"

namespace ltc {
namespace {

// A row's position is its index, so rows 0 and 6 stay as blanks: dropping one would shift the
// later rows away from their ltc_error constants.
constexpr std::array<const char*, 20> kLtcMessages = {
    "",
    "IDが正しくありません",
    "データセットの対象が正しくありません",
    "データセットするオブジェクトが正しくありません",
    "パラメータが正しくありません",
    "保存タイプが正しくありません",
    "",
    "タスクIDが正しくありません",
    "ソースIDが正しくありません",
    "ファイルリストIDが正しくありません",
    "ファイルIDが正しくありません",
    "添付ファイルIDが正しくありません",
    "ブラウズ情報IDが正しくありません",
    "暗号化処理でエラーが生じました",
    "アカウントデータの設定でエラーが生じました",
    "アカウントデータの追加でエラーが生じました",
    "アカウントデータの削除でエラーが生じました",
    "PROXYデータの設定でエラーが生じました",
    "PROXYデータの追加でエラーが生じました",
    "PROXYデータの削除でエラーが生じました",
};

// Rows 10 to 12 are blank but within range, so they give an empty message and not the fallback of
// row 44.
constexpr std::array<const char*, 45> kUaMessages = {
    "Cairnファイルが正しくありません",
    "Cairnファイルを保存するときにエラーが発生しました",
    "Cairnにタスクがありませんので保存ができません",
    "Cairnにソースがありませんので保存ができません",
    "Cairnにファイルリストがありませんので保存ができません",
    "Cairnの設定ファイルが見つからないか、正しくありません",
    "Cairnの中で名前が指定されていない部分があります",
    "Cairnの中にバージョン情報がありません",
    "このバージョンのCairnファイルを処理することはできません",
    "URLが正しくありません",
    "",
    "",
    "",
    "認証ファイルの書き込みでエラーが生じました",
    "認証ファイルでエラーが生じました",
    "アカウントデータベースでエラーが生じました",
    "アカウントデータがありません",
    "プロトコルの指定がありません",
    "アカウントとソースのサーバーの情報が異なります",
    "URLが正しくありません",
    "パスワードが必要です",
    "アカウント名が正しくありません",
    "正しく認証されませんでした",
    "情報を受信できませんでした",
    "添付ファイルが正しくありません",
    "一時ファイルの作成ができません",
    "ファイル保存場所の指定が正しくありません",
    "ファイル保存場所名がシステムで予約された名前になっています",
    "保存先ファイル・フォルダの作成ができません",
    "ブラウズファイルの作成ができません",
    "フォルダを開くことができません",
    "インターネットへの接続ができません",
    "インターネット上のファイルにアクセスできません",
    "FTPの接続ができません",
    "HTTPの接続ができません",
    "ZIP圧縮でエラーが発生しました",
    "UNZIPの解凍でエラーが発生しました",
    "ファイルの作成に失敗しました",
    "受信したファイルは一つもありませんでした",
    "ケルンアーカイブのファイルが正しくありません",
    "このケルンを処理するためには暗号コードが必要です",
    "ミラーサイトのフォルダの指定がないか、または正しくありません",
    "レポートファイルが作成できません。読み取り属性、ディスク容量を確認してください",
    "ユーザが中止しました",
    "エラーが生じました",
};

// Converts a UTF-8 table to code page 932 once, on first use.
template <std::size_t N>
std::array<std::string, N> ToCp932(const std::array<const char*, N>& table) {
  std::array<std::string, N> out;
  // A row that cannot be converted becomes an empty text, and the rows after it keep their
  // indexes.
  for (std::size_t i = 0; i < N; ++i) out[i] = Utf8ToCp932(table[i]).value_or(std::string());
  return out;
}

}  // namespace

// Both possible results are static objects, so the returned reference outlives the call.
const std::string& CLTCException::MessageFor(int index) {
  static const auto table = ToCp932(kLtcMessages);
  static const std::string none;
  return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[index] : none;
}

const std::string& CLTCException::Message() const { return MessageFor(index_); }

const std::string& CUAException::MessageFor(int index) {
  static const auto table = ToCp932(kUaMessages);
  return index >= 0 && index <= 43 ? table[index] : table[44];
}

const std::string& CUAException::Message() const { return MessageFor(index_); }

}  // namespace ltc
