/*
 * Holds the Japanese texts of the source check and the table that turns the library's English
 * reasons into them. The language is chosen at use, when Q passes a text through text::Tr.
 * Numbered places such as %1 are filled by QString::arg, lowest number first, so a translation may
 * move them but must keep their numbers.
 */
#pragma once
// The texts of the window's check of the list's sources (lupdate reads each
// Shown here as it reads app/authoring/messages.h).
#include <string_view>

#include "app/authoring/messages.h"

namespace ltpk::text {

// The mnemonic is part of the text, and the menu entry uses it as it stands, so each translation
// needs its own "&".
inline constexpr auto kCheckSourcesEntry = Shown("SourceCheck", "ソースを確認(&C)...");
inline constexpr auto kSourceCheckCaption = Shown("SourceCheck", "ソースの確認");
inline constexpr auto kSourceColumnUrl = Shown("SourceCheck", "URL");
inline constexpr auto kSourceColumnResult = Shown("SourceCheck", "結果");
// %1 is the files done, %2 the total.
inline constexpr auto kSourceCheckProgress = Shown("SourceCheck", "ソースを確認しています… %1 / %2");
inline constexpr auto kSourceNoServers = Shown("SourceCheck", "リストに FTP と HTTP の項目がありません。");
inline constexpr auto kSourceCheckFailed = Shown("SourceCheck", "ソースを確認できませんでした。");
inline constexpr auto kSourceAllAnswered = Shown("SourceCheck", "%1 個のファイルがすべて応答しました。");
// %1 counts all files and %2 those that failed: with 5 asked and 2 failed, 5 comes first.
inline constexpr auto kSourceSomeFailed = Shown("SourceCheck", "%1 個のファイルのうち %2 個が応答しませんでした。");
inline constexpr auto kSourceStoppedSummary = Shown("SourceCheck", "確認を中止しました。");
inline constexpr auto kSourceOk = Shown("SourceCheck", "OK");
inline constexpr auto kSourceOkSize = Shown("SourceCheck", "OK（%1 バイト）");
// %1 is the size in bytes, %2 the time in UTC.
inline constexpr auto kSourceOkSizeTime = Shown("SourceCheck", "OK（%1 バイト、%2）");
// %1 is a whole result text, such as the OK text above, and %2 the number of redirects.
inline constexpr auto kSourceRedirected = Shown("SourceCheck", "%1（転送 %2 回）");
inline constexpr auto kSourceLoginRefused = Shown("SourceCheck", "ログインが拒否されました");
inline constexpr auto kSourceTimedOut = Shown("SourceCheck", "%1 秒で時間切れになりました");
inline constexpr auto kSourceNoHost = Shown("SourceCheck", "そのホストはありません");
// %1 is the reason FailureReason finds; the proxy and general failure texts below take the same.
inline constexpr auto kSourceNoConnection = Shown("SourceCheck", "接続できません: %1");
inline constexpr auto kSourceTooManyRedirects = Shown("SourceCheck", "転送が %1 回を超えました");
inline constexpr auto kSourceNoServer = Shown("SourceCheck", "サーバーがありません");
inline constexpr auto kSourceProxyFailed = Shown("SourceCheck", "プロキシに接続できません: %1");
inline constexpr auto kSourceNotAsked = Shown("SourceCheck", "確認が中止されたため問い合わせていません");
inline constexpr auto kSourceFailed = Shown("SourceCheck", "失敗しました: %1");

// Why a question failed without the server's answer: each of the library's fixed
// English texts (the report's detail) with the window's own. Where the report
// carries the system's errno, its strerror is shown instead.
struct SourceReason {
  // Compared whole with the report's detail, so one changed letter in the library's wording loses
  // the match and shows kSourceReasonFailed.
  std::string_view library;
  Shown shown;
};
// Defined ahead of the table because its last entry uses it.
inline constexpr auto kSourceReasonFailed = Shown("SourceCheck", "要求が失敗しました");  // also an unknown text
// The English texts all differ, so the order of entries does not affect the search. The refused
// login reuses kSourceLoginRefused, which keeps its wording the same as a reason and as a result.
inline constexpr SourceReason kSourceReasons[] = {
    {"the network library cannot be set up", Shown("SourceCheck", "ネットワークライブラリを初期化できません")},
    {"the network library refused the request", Shown("SourceCheck", "ネットワークライブラリが要求を受け付けませんでした")},
    {"the server's name does not resolve", Shown("SourceCheck", "サーバー名を解決できません")},
    {"the proxy's name does not resolve", Shown("SourceCheck", "プロキシ名を解決できません")},
    {"no connection could be opened", Shown("SourceCheck", "接続を開けませんでした")},
    {"the connection broke off", Shown("SourceCheck", "接続が途中で切れました")},
    {"the server closed the connection without an answer", Shown("SourceCheck", "サーバーが応答せずに接続を閉じました")},
    {"the answer ended early", Shown("SourceCheck", "応答が途中で終わりました")},
    {"no answer within the time allowed", Shown("SourceCheck", "制限時間内に応答がありませんでした")},
    {"no secure connection (TLS) could be made", Shown("SourceCheck", "安全な接続（TLS）を確立できませんでした")},
    {"the server's certificate is not trusted", Shown("SourceCheck", "サーバーの証明書を信頼できません")},
    {"a redirect names a URL that is not http, https, ftp or ftps",
     Shown("SourceCheck", "転送先の URL が HTTP、HTTPS、FTP、FTPS のどれでもありません")},
    {"the URL is not valid", Shown("SourceCheck", "URL が正しくありません")},
    {"the server's answer is not understood", Shown("SourceCheck", "サーバーの応答を解釈できません")},
    {"the folder's listing is too long to read", Shown("SourceCheck", "フォルダの一覧が長すぎて読み込めません")},
    {"the login was refused", kSourceLoginRefused},
    {"the server refused the request", Shown("SourceCheck", "サーバーが要求を拒否しました")},
    {"out of memory", Shown("SourceCheck", "メモリが足りません")},
    {"the request failed", kSourceReasonFailed},
};

}  // namespace ltpk::text
