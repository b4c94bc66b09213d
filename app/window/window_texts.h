/*
 * Holds fixed texts as compile-time string views, ready for the conversion to QString where they
 * are shown.
 */
#pragma once
// The texts only the window shows, beside the program's table in app/authoring/messages.h.
#include <string_view>

namespace ltpk::text {

inline constexpr std::string_view kAboutNotice = "Copyright (C) Harbourline. All rights reserved.";
inline constexpr std::string_view kMessageBoxCancel = "キャンセル";
inline constexpr std::string_view kSaveChooserTitle = "名前を付けて保存";
inline constexpr std::string_view kProgressCaption = "保存";
// QString::arg puts the bytes done in %1 and the total in %2, so a reworded text must keep both
// markers.
inline constexpr std::string_view kProgressLabel = "添付ファイルを保存しています… %1 / %2 バイト";
inline constexpr std::string_view kMailNotStarted =
    "メールプログラムを起動できません。xdg-utils（xdg-email）と既定のメールプログラムが"
    "設定されていることを確認してください。";
inline constexpr std::string_view kMailNotTaken =
    "メールプログラムに添付ファイルを渡すことができませんでした。既定のメールプログラムの設定を確認してください。";

}  // namespace ltpk::text
