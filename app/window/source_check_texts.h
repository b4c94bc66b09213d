#pragma once
// The texts of the window's check of the list's sources (lupdate reads each
// Shown here as it reads app/authoring/messages.h).
#include "app/authoring/messages.h"

namespace ltpk::text {

inline constexpr auto kCheckSourcesEntry = Shown("SourceCheck", "ソースを確認(&C)...");
inline constexpr auto kSourceCheckCaption = Shown("SourceCheck", "ソースの確認");
inline constexpr auto kSourceColumnUrl = Shown("SourceCheck", "URL");
inline constexpr auto kSourceColumnResult = Shown("SourceCheck", "結果");
inline constexpr auto kSourceCheckProgress = Shown("SourceCheck", "ソースを確認しています… %1 / %2");
inline constexpr auto kSourceNoServers = Shown("SourceCheck", "リストに FTP と HTTP の項目がありません。");
inline constexpr auto kSourceCheckFailed = Shown("SourceCheck", "ソースを確認できませんでした。");
inline constexpr auto kSourceAllAnswered = Shown("SourceCheck", "%1 個のファイルがすべて応答しました。");
inline constexpr auto kSourceSomeFailed = Shown("SourceCheck", "%1 個のファイルのうち %2 個が応答しませんでした。");
inline constexpr auto kSourceStoppedSummary = Shown("SourceCheck", "確認を中止しました。");
inline constexpr auto kSourceOk = Shown("SourceCheck", "OK");
inline constexpr auto kSourceOkSize = Shown("SourceCheck", "OK（%1 バイト）");
inline constexpr auto kSourceOkSizeTime = Shown("SourceCheck", "OK（%1 バイト、%2）");
inline constexpr auto kSourceRedirected = Shown("SourceCheck", "%1（転送 %2 回）");
inline constexpr auto kSourceLoginRefused = Shown("SourceCheck", "ログインが拒否されました");
inline constexpr auto kSourceTimedOut = Shown("SourceCheck", "%1 秒で時間切れになりました");
inline constexpr auto kSourceNoHost = Shown("SourceCheck", "そのホストはありません");
inline constexpr auto kSourceNoConnection = Shown("SourceCheck", "接続できません: %1");
inline constexpr auto kSourceTooManyRedirects = Shown("SourceCheck", "転送が %1 回を超えました");
inline constexpr auto kSourceNoServer = Shown("SourceCheck", "サーバーがありません");
inline constexpr auto kSourceProxyFailed = Shown("SourceCheck", "プロキシに接続できません: %1");
inline constexpr auto kSourceNotAsked = Shown("SourceCheck", "確認が中止されたため問い合わせていません");
inline constexpr auto kSourceFailed = Shown("SourceCheck", "失敗しました: %1");

}  // namespace ltpk::text
