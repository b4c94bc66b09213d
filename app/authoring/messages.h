#pragma once
// Every text the authoring program shows or writes into a document, in one table.
// Written in UTF-8; texts the library takes are converted once with LibraryText().
// Numbers in the comments are the rows of the program's string table.
#include <string>
#include <string_view>

#include "app/authoring/version.h"  // kVersion

namespace ltpk::text {

// Program, captions.
inline constexpr std::string_view kProgramTitle = "Lattice Packwright Pro";
inline constexpr std::string_view kCaptionError = "エラー";
inline constexpr std::string_view kCaptionCaution = "注意";

// Start-up.
inline constexpr std::string_view kAboutMenuEntry = "Lattice PackwrightPro のﾊﾞｰｼﾞｮﾝ情報(&A)...";  // 101
inline constexpr std::string_view kWrongLibraryVersion =  // 102
    "プログラム・サブモジュールが正しいバージョンではありません。インストールしなおしてください。";
inline constexpr std::string_view kLibraryNotLoaded =  // 103
    "プログラム・サブモジュールを読み込むことができません。インストールしなおしてください。";
inline constexpr std::string_view kLibraryInvalid =  // 104
    "プログラム・サブモジュールが正しくありません。インストールしなおしてください。";
inline constexpr std::string_view kHelpNotShown = "ヘルプファイルを表示できません。";  // 105
inline constexpr std::string_view kVersionEntry = "バージョン情報";
inline constexpr std::string_view kNamePrompt = "ここに名前を入力してください";  // the library's stored default
inline constexpr std::string_view kAboutCaption = "Lattice Packwright Pro のﾊﾞｰｼﾞｮﾝ情報";
inline constexpr std::string_view kAboutVersion = "Lattice Packwright Pro バージョン %s";  // 180

// Item list and intake.
inline constexpr std::string_view kColumnSaveName = "保存名";
inline constexpr std::string_view kColumnSource = "ファイル名・ＵＲＬ";
inline constexpr std::string_view kBadUrl = "%s はURLの形式が正しくありません。正しいURLを指定してください。";
inline constexpr std::string_view kUnsupportedService = "FTP,HTTP,FILE(添付）以外は扱うことはできません。(%s)";
inline constexpr std::string_view kAlreadyListed = "そのURL・ファイルはすでに含まれています。";
inline constexpr std::string_view kFileNotFound = "ファイルが見つかりません";
inline constexpr std::string_view kAddFolderQuestion =
    "フォルダがドロップされました。この中のファイルをサブフォルダを含めてすべて追加しますか？";
inline constexpr std::string_view kFolderHasNoFiles = "%s には追加できるファイルがありません。";
inline constexpr std::string_view kSaveNameConflict =
    "保存名が空白であるか、またはすでにある保存名と重複していますので変更してください";
inline constexpr std::string_view kSaveNameStillConflicts =
    "保存名が空白であるか、またはすでにある保存名と重複してしまいますので変更してください";
inline constexpr std::string_view kItemTooLong =
    "%s は長すぎるため追加できません。ケルンに書ける長さは、サーバ名、パス、保存名のそれぞれ259文字までです。";
inline constexpr std::string_view kSaveNameNotCarried =
    "保存名「%s」は添付ファイルの名前にできません。空でなく、「.」「..」ではなく、「\\」「/」「:」を含まない保存名に変更してください。";
inline constexpr std::string_view kStopFolderQuestion =
    "このフォルダには保存名が重複するファイルがほかにもあります。残りのファイルの追加を中止しますか？";
inline constexpr std::string_view kItemNotCp932 =
    "%s には、Shift-JIS（コードページ932）で表せない文字が含まれているため追加できません。";

// Save-name dialog.
inline constexpr std::string_view kSaveNameDialogTitle = "保存名の変更";
inline constexpr std::string_view kSaveNameLabel = "保存名";
inline constexpr std::string_view kSourceLabel = "ファイル名";
inline constexpr std::string_view kOkButton = "OK";
inline constexpr std::string_view kCancelButton = "ｷｬﾝｾﾙ";

// Main dialog.
inline constexpr std::string_view kTemporaryFolderBox = "一時フォルダに保存する";
inline constexpr std::string_view kNameLabel = "名前";
inline constexpr std::string_view kTitleLabel = "タイトル";
inline constexpr std::string_view kSubtitleBox = "サブタイトル";
inline constexpr std::string_view kPasteButton = "貼り付け";
inline constexpr std::string_view kEditButton = "編集";
inline constexpr std::string_view kDeleteButton = "削除";
inline constexpr std::string_view kDeleteAllButton = "すべて削除";
inline constexpr std::string_view kUrlLabel = "URL";
inline constexpr std::string_view kAddButton = "追加↑";
inline constexpr std::string_view kEncryptionGroup = "暗号化";
inline constexpr std::string_view kEncryptBox = "添付ファイルの暗号化を行う";
inline constexpr std::string_view kCodeLabel = "暗号コード";
inline constexpr std::string_view kConfirmationLabel = "確認";
inline constexpr std::string_view kHelpButton = "ヘルプ";
inline constexpr std::string_view kSendButton = "送信";
inline constexpr std::string_view kSaveButton = "保存";
inline constexpr std::string_view kExitButton = "終了";
inline constexpr std::string_view kSaveNameRequired = "保存名はかならず入力してください。";  // 172
inline constexpr std::string_view kSaveNameTaken =  // 173
    "このファイルの保存名はすでにある保存名と重複してしまいますので変更してください。";
inline constexpr std::string_view kEditBadUrl = "URLの形式が正しくありません。正しいURLを指定してください。";  // 174
inline constexpr std::string_view kDeleteAllQuestion = "リストをすべて削除してよろしいですか？";  // 175
inline constexpr std::string_view kExitQuestion = "終了してよろしいですか？";
inline constexpr std::string_view kEditNotCp932 =
    "保存名またはファイル名・ＵＲＬに、Shift-JIS（コードページ932）で表せない文字が含まれています。";

// Building and saving.
inline constexpr std::string_view kNameRequired = "名前はかならず入力してください。";
inline constexpr std::string_view kCodesDiffer = "正式と確認の２つの暗号コードが異なっています";
inline constexpr std::string_view kBadNameCharacters =
    "名前、タイトルに不適切な文字が含まれています。(\\,:,/,\\\"..\\\"など）";
inline constexpr std::string_view kCodeTooLong = "暗号コードは16バイト以内で入力してください。";
inline constexpr std::string_view kFieldsNotCp932 =
    "名前、タイトル、サブタイトル、暗号コードに、Shift-JIS（コードページ932）で表せない文字が含まれています。";
inline constexpr std::string_view kPathNotCp932 =
    "%s には、Shift-JIS（コードページ932）で表せない文字が含まれているため保存できません。";
inline constexpr std::string_view kSaveFailed = "Cairnファイルを保存するときにエラーが発生しました";
inline constexpr std::string_view kFailurePath = "ファイル: %s";
inline constexpr std::string_view kFailureReason = "理由: %s";
inline constexpr std::string_view kFailureItem = "項目: %s";
inline constexpr std::string_view kItemNameNotCarried = "（添付ファイルの名前にできない保存名）";
inline constexpr std::string_view kItemTextTooLong = "（ケルンに書ける259文字を超えています）";
inline constexpr std::string_view kItemTextNotWritable = "（ケルンに書けない文字が含まれています）";
inline constexpr std::string_view kItemFileUnreadable = "（ファイルを読み込めません）";
inline constexpr std::string_view kReplaceQuestion = "%s はすでに存在します。置き換えますか？";
inline constexpr std::string_view kDuplicateAttachmentNames =
    "添付ファイルの保存名が重複しています。保存名を変更してください。（%s）";
inline constexpr std::string_view kCairnFilter = "Cairn (*.cr)";
inline constexpr std::string_view kArchiveFilter = "Cairn アーカイブ (*.cra)";

// Opening a document.
inline constexpr std::string_view kCarriedSource = "(アーカイブ内)";
inline constexpr std::string_view kCarriedBytes = "%s バイト";
inline constexpr std::string_view kNotCairnFile = "%s は Cairn ファイルとして読み込めません。";
inline constexpr std::string_view kCannotRepresent =
    "%s は一覧で表せない内容を含んでいるため開けません（%s）。内容はすべて cairn show で表示できます。";
inline constexpr std::string_view kHoldsTasks = "タスク %s 個";
inline constexpr std::string_view kHoldsBrowseEntries = "ブラウズ項目";
inline constexpr std::string_view kHoldsInformation = "説明・日付・版・ダイジェスト";
inline constexpr std::string_view kHoldsComment = "独自のコメント";
inline constexpr std::string_view kHoldsRemoteLocation = "リモートの保存場所";
inline constexpr std::string_view kHoldsZipDestination = "zip の保存先";
inline constexpr std::string_view kHoldsRules = "更新規則・同期";
inline constexpr std::string_view kHoldsNames = "一覧と合わない名前・保存先フォルダ・設定";
inline constexpr std::string_view kHoldsAccount = "アカウント";
inline constexpr std::string_view kHoldsFileListSettings = "ファイルリストの取得方法・転送モード・フォルダ";
inline constexpr std::string_view kHoldsFileSettings = "ファイルの転送モード・時刻・展開・ブラウズ ID";
inline constexpr std::string_view kHoldsBadUrl = "URL にならないファイル";
inline constexpr std::string_view kHoldsAttachmentMismatch = "添付ファイルと添付ファイルリストの食い違い";
inline constexpr std::string_view kHoldsSeparator = "、";
inline constexpr std::string_view kOpenEntry = "開く(&O)...";
inline constexpr std::string_view kOpenChooserTitle = "開く";
inline constexpr std::string_view kOpenFilter = "Cairn (*.cr *.cra)";
inline constexpr std::string_view kDropOpenQuestion =
    "%s は Cairn ファイルです。開きますか？（キャンセルを選ぶと添付ファイルとして追加します）";
inline constexpr std::string_view kUnsavedOpenQuestion = "変更が保存されていません。変更を破棄して開きますか？";
inline constexpr std::string_view kUnsavedExitQuestion = "変更が保存されていません。終了してよろしいですか？";
inline constexpr std::string_view kArchiveCodePrompt = "%s の添付ファイルの暗号コードを入力してください。";
inline constexpr std::string_view kArchiveCodeWrong = "暗号コードが正しくありません。";

// Shown by the window only.
inline constexpr std::string_view kAboutNotice = "Copyright (C) Harbourline. All rights reserved.";
inline constexpr std::string_view kMessageBoxCancel = "キャンセル";
inline constexpr std::string_view kSaveChooserTitle = "名前を付けて保存";
inline constexpr std::string_view kProgressCaption = "保存";
inline constexpr std::string_view kProgressLabel = "添付ファイルを保存しています… %1 / %2 バイト";
inline constexpr std::string_view kMailNotStarted =
    "メールプログラムを起動できません。xdg-utils（xdg-email）と既定のメールプログラムが"
    "設定されていることを確認してください。";
inline constexpr std::string_view kMailNotTaken =
    "メールプログラムに添付ファイルを渡すことができませんでした。既定のメールプログラムの設定を確認してください。";


// Texts written into the document.
inline constexpr std::string_view kDocumentComment = "LatticePackwrightProで作成したケルンです。";  // 166
inline constexpr std::string_view kTaskName = "タスク";                                            // 167
inline constexpr std::string_view kFileListName = "ファイルリスト";                                // 168
inline constexpr std::string_view kAttachmentSourceName = "添付";                                  // 179
inline constexpr std::string_view kAttachmentFileListName = "添付ファイルリスト";

// |pattern| with its "%s" replaced by |value|.
std::string Format(std::string_view pattern, std::string_view value);
// |pattern| with its two "%s" replaced by |first| and |second|, in order.
std::string Format(std::string_view pattern, std::string_view first, std::string_view second);

// The code page 932 form of one of the texts above (all of them convert).
std::string LibraryText(std::string_view utf8);

}  // namespace ltpk::text
