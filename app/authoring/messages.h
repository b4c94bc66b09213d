#pragma once
// Every text the authoring program shows or writes into a document, in one table.
// Written in UTF-8; texts the library takes are converted once with LibraryText().
// Numbers in the comments are the rows of the program's string table.
//
// A text the user is shown is a Shown: its Japanese source and the context its
// translation is found under (lupdate reads Shown(...) as QT_TRANSLATE_NOOP). Tr()
// gives it in the language in use. Texts that read the same in every language, and
// those written into a document, are plain.
#include <string>
#include <string_view>

#include "app/authoring/version.h"  // kVersion

namespace ltpk::text {

struct Shown {
  constexpr Shown(const char* inContext, const char* inSource) : context(inContext), source(inSource) {}
  const char* context;  // a string literal
  const char* source;   // a string literal, UTF-8
};

// Gives a shown text in the language in use.
using Translation = std::string (*)(const Shown& text);
// Replaces the translation (nullptr: the Japanese source). The program sets it once at start-up.
void UseTranslation(Translation translation);
// |text| in the language in use.
std::string Tr(const Shown& text);
// True when |shown| is |text| as the user is shown it now.
bool operator==(std::string_view shown, const Shown& text);

// Program, captions.
inline constexpr std::string_view kProgramTitle = "Lattice Packwright Pro";
inline constexpr auto kCaptionError = Shown("Program", "エラー");
inline constexpr auto kCaptionCaution = Shown("Program", "注意");

// Start-up.
inline constexpr auto kAboutMenuEntry = Shown("StartUp", "Lattice PackwrightPro のﾊﾞｰｼﾞｮﾝ情報(&A)...");  // 101
inline constexpr auto kWrongLibraryVersion = Shown("StartUp",  // 102
    "プログラム・サブモジュールが正しいバージョンではありません。インストールしなおしてください。");
inline constexpr auto kLibraryNotLoaded = Shown("StartUp",  // 103
    "プログラム・サブモジュールを読み込むことができません。インストールしなおしてください。");
inline constexpr auto kLibraryInvalid = Shown("StartUp",  // 104
    "プログラム・サブモジュールが正しくありません。インストールしなおしてください。");
inline constexpr auto kHelpNotShown = Shown("StartUp", "ヘルプファイルを表示できません。");  // 105
inline constexpr auto kVersionEntry = Shown("StartUp", "バージョン情報");
// Below the data folder; the translation names the page in its language.
inline constexpr auto kHelpPage = Shown("StartUp", "/Help/LTpkPro/index.htm");
inline constexpr auto kNamePrompt = Shown("StartUp", "ここに名前を入力してください");  // the library's stored default
inline constexpr auto kAboutCaption = Shown("StartUp", "Lattice Packwright Pro のﾊﾞｰｼﾞｮﾝ情報");
inline constexpr auto kAboutVersion = Shown("StartUp", "Lattice Packwright Pro バージョン %s");  // 180

// Item list and intake.
inline constexpr auto kColumnSaveName = Shown("Items", "保存名");
inline constexpr auto kColumnSource = Shown("Items", "ファイル名・ＵＲＬ");
inline constexpr auto kBadUrl = Shown("Items", "%s はURLの形式が正しくありません。正しいURLを指定してください。");
inline constexpr auto kUnsupportedService = Shown("Items", "FTP,HTTP,FILE(添付）以外は扱うことはできません。(%s)");
inline constexpr auto kAlreadyListed = Shown("Items", "そのURL・ファイルはすでに含まれています。");
inline constexpr auto kFileNotFound = Shown("Items", "ファイルが見つかりません");
inline constexpr auto kAddFolderQuestion = Shown("Items",
    "フォルダがドロップされました。この中のファイルをサブフォルダを含めてすべて追加しますか？");
inline constexpr auto kFolderHasNoFiles = Shown("Items", "%s には追加できるファイルがありません。");
inline constexpr auto kSaveNameConflict = Shown("Items",
    "保存名が空白であるか、またはすでにある保存名と重複していますので変更してください");
inline constexpr auto kSaveNameStillConflicts = Shown("Items",
    "保存名が空白であるか、またはすでにある保存名と重複してしまいますので変更してください");
inline constexpr auto kItemTooLong = Shown("Items",
    "%s は長すぎるため追加できません。ケルンに書ける長さは、サーバ名、パス、保存名のそれぞれ259文字までです。");
inline constexpr auto kSaveNameNotCarried = Shown("Items",
    "保存名「%s」は添付ファイルの名前にできません。空でなく、「.」「..」ではなく、「\\」「/」「:」を含まず、UTF-8 で %s バイト以内の保存名に変更してください。");
inline constexpr auto kStopFolderQuestion = Shown("Items",
    "このフォルダには保存名が重複するファイルがほかにもあります。残りのファイルの追加を中止しますか？");
inline constexpr auto kItemNotCp932 = Shown("Items",
    "%s には、Shift-JIS（コードページ932）で表せない文字が含まれているため追加できません。");

// Save-name dialog.
inline constexpr auto kSaveNameDialogTitle = Shown("SaveNameDialog", "保存名の変更");
inline constexpr auto kSaveNameLabel = Shown("SaveNameDialog", "保存名");
inline constexpr auto kSourceLabel = Shown("SaveNameDialog", "ファイル名");
inline constexpr std::string_view kOkButton = "OK";
inline constexpr auto kCancelButton = Shown("SaveNameDialog", "ｷｬﾝｾﾙ");

// Main dialog.
inline constexpr auto kTemporaryFolderBox = Shown("MainDialog", "一時フォルダに保存する");
inline constexpr auto kNameLabel = Shown("MainDialog", "名前");
inline constexpr auto kTitleLabel = Shown("MainDialog", "タイトル");
inline constexpr auto kSubtitleBox = Shown("MainDialog", "サブタイトル");
inline constexpr auto kItemListName = Shown("MainDialog", "項目の一覧");
inline constexpr auto kPasteButton = Shown("MainDialog", "貼り付け");
inline constexpr auto kEditButton = Shown("MainDialog", "編集");
inline constexpr auto kDeleteButton = Shown("MainDialog", "削除");
inline constexpr auto kDeleteAllButton = Shown("MainDialog", "すべて削除");
inline constexpr std::string_view kUrlLabel = "URL";
inline constexpr auto kAddButton = Shown("MainDialog", "追加↑");
inline constexpr auto kEncryptionGroup = Shown("MainDialog", "暗号化");
inline constexpr auto kEncryptBox = Shown("MainDialog", "添付ファイルの暗号化を行う");
inline constexpr auto kCodeLabel = Shown("MainDialog", "暗号コード");
inline constexpr auto kConfirmationLabel = Shown("MainDialog", "確認");
inline constexpr auto kHelpButton = Shown("MainDialog", "ヘルプ");
inline constexpr auto kSendButton = Shown("MainDialog", "送信");
inline constexpr auto kSaveButton = Shown("MainDialog", "保存");
inline constexpr auto kExitButton = Shown("MainDialog", "終了");
inline constexpr auto kSaveNameRequired = Shown("MainDialog", "保存名はかならず入力してください。");  // 172
inline constexpr auto kSaveNameTaken = Shown("MainDialog",
    // 173
    "このファイルの保存名はすでにある保存名と重複してしまいますので変更してください。");
inline constexpr auto kEditBadUrl = Shown("MainDialog", "URLの形式が正しくありません。正しいURLを指定してください。");  // 174
inline constexpr auto kDeleteAllQuestion = Shown("MainDialog", "リストをすべて削除してよろしいですか？");  // 175
inline constexpr auto kExitQuestion = Shown("MainDialog", "終了してよろしいですか？");
inline constexpr auto kEditNotCp932 = Shown("MainDialog",
    "保存名またはファイル名・ＵＲＬに、Shift-JIS（コードページ932）で表せない文字が含まれています。");

// Building and saving.
inline constexpr auto kNameRequired = Shown("Saving", "名前はかならず入力してください。");
inline constexpr auto kCodesDiffer = Shown("Saving", "正式と確認の２つの暗号コードが異なっています");
inline constexpr auto kBadNameCharacters = Shown("Saving",
    "名前、タイトルに不適切な文字が含まれています。(\\,:,/,\\\"..\\\"など）");
inline constexpr auto kCodeTooLong = Shown("Saving", "暗号コードは16バイト以内で入力してください。");
inline constexpr auto kFieldsNotCp932 = Shown("Saving",
    "名前、タイトル、サブタイトル、暗号コードに、Shift-JIS（コードページ932）で表せない文字が含まれています。");
inline constexpr auto kPathNotCp932 = Shown("Saving",
    "%s には、Shift-JIS（コードページ932）で表せない文字が含まれているため保存できません。");
inline constexpr auto kSaveFailed = Shown("Saving", "Cairnファイルを保存するときにエラーが発生しました");
inline constexpr auto kFailurePath = Shown("Saving", "ファイル: %s");
inline constexpr auto kFailureReason = Shown("Saving", "理由: %s");
inline constexpr auto kFailureItem = Shown("Saving", "項目: %s");
inline constexpr auto kItemNameNotCarried = Shown("Saving", "（添付ファイルの名前にできない保存名）");
inline constexpr auto kItemTextTooLong = Shown("Saving", "（ケルンに書ける259文字を超えています）");
inline constexpr auto kItemTextNotWritable = Shown("Saving", "（ケルンに書けない文字が含まれています）");
inline constexpr auto kItemFileUnreadable = Shown("Saving", "（ファイルを読み込めません）");
inline constexpr auto kItemRecordNotSound = Shown("Saving",
    "（開いたアーカイブのこの添付ファイルは壊れています。一覧から削除するか、元のファイルを追加しなおしてください）");
inline constexpr auto kReplaceQuestion = Shown("Saving", "%s はすでに存在します。置き換えますか？");
inline constexpr auto kDuplicateAttachmentNames = Shown("Saving",
    "添付ファイルの保存名が重複しています。保存名を変更してください。（%s）");
inline constexpr std::string_view kCairnFilter = "Cairn (*.cr)";
inline constexpr auto kArchiveFilter = Shown("Saving", "Cairn アーカイブ (*.cra)");

// Opening a document.
inline constexpr auto kCarriedSource = Shown("Opening", "(アーカイブ内)");
inline constexpr auto kCarriedBytes = Shown("Opening", "%s バイト");
inline constexpr auto kNotCairnFile = Shown("Opening", "%s は Cairn ファイルとして読み込めません。");
inline constexpr auto kCannotRepresent = Shown("Opening",
    "%s は一覧で表せない内容を含んでいるため開けません（%s）。内容はすべて cairn show で表示できます。");
inline constexpr auto kHoldsTasks = Shown("Opening", "タスク %s 個");
inline constexpr auto kHoldsBrowseEntries = Shown("Opening", "ブラウズ項目");
inline constexpr auto kHoldsInformation = Shown("Opening", "説明・日付・版・ダイジェスト");
inline constexpr auto kHoldsComment = Shown("Opening", "独自のコメント");
inline constexpr auto kHoldsRemoteLocation = Shown("Opening", "リモートの保存場所");
inline constexpr auto kHoldsZipDestination = Shown("Opening", "zip の保存先");
inline constexpr auto kHoldsRules = Shown("Opening", "更新規則・同期");
inline constexpr auto kHoldsNames = Shown("Opening", "一覧と合わない名前・保存先フォルダ・設定");
inline constexpr auto kHoldsAccount = Shown("Opening", "アカウント");
inline constexpr auto kHoldsFileListSettings = Shown("Opening", "ファイルリストの取得方法・転送モード・フォルダ");
inline constexpr auto kHoldsFileSettings = Shown("Opening", "ファイルの転送モード・時刻・展開・ブラウズ ID");
inline constexpr auto kHoldsBadUrl = Shown("Opening", "URL にならないファイル");
inline constexpr auto kHoldsAttachmentMismatch = Shown("Opening", "添付ファイルと添付ファイルリストの食い違い");
inline constexpr auto kHoldsSeparator = Shown("Opening", "、");
inline constexpr auto kOpenEntry = Shown("Opening", "開く(&O)...");
inline constexpr auto kOpenChooserTitle = Shown("Opening", "開く");
inline constexpr std::string_view kOpenFilter = "Cairn (*.cr *.cra)";
inline constexpr auto kDropOpenQuestion = Shown("Opening",
    "%s は Cairn ファイルです。開きますか？それとも添付ファイルとして追加しますか？");
inline constexpr auto kOpenChoice = Shown("Opening", "開く(&O)");
inline constexpr auto kAddChoice = Shown("Opening", "追加(&A)");
inline constexpr auto kUnsavedOpenQuestion = Shown("Opening", "変更が保存されていません。開く前に保存しますか？");
inline constexpr auto kUnsavedExitQuestion = Shown("Opening", "変更が保存されていません。終了する前に保存しますか？");
inline constexpr auto kSaveChoice = Shown("Opening", "保存(&S)");
inline constexpr auto kDiscardChoice = Shown("Opening", "破棄(&D)");
inline constexpr auto kCairnNotOpened = Shown("Opening",
    "%s は開きませんでした。一度に開けるケルンは1つです。");
inline constexpr auto kArchiveCodePrompt = Shown("Opening", "%s の添付ファイルの暗号コードを入力してください。");
// What the open finds in a record, in the words the archive's check uses.
inline constexpr auto kRecordAttachment = Shown("Opening", "添付ファイル %s、");
inline constexpr auto kRecordPlace = Shown("Opening", "レコード %s、位置 %s: ");
inline constexpr auto kRecordUnsafeName = Shown("Opening", "名前が単純なファイル名ではありません");
inline constexpr auto kRecordUnnamed = Shown("Opening", "ドキュメントに記載されていません");
inline constexpr auto kArchiveCodeWrong = Shown("Opening", "暗号コードが正しくありません。");
inline constexpr auto kSaveInClearQuestion = Shown("Opening",
    "添付ファイルは暗号化せずに保存されます。よろしいですか？（暗号化したまま保存するには「添付ファイルの暗号化を行う」をオンにしてください）");

// Shown by the window only.
// ltpk --help and ltpk --version, printed without opening the window.
inline constexpr auto kWindowHelp = Shown("CommandLine",
    "使い方: ltpk [FILE|URL]...\n"
    "\n"
    "Cairn 文書と Cairn アーカイブをウィンドウで作成します。指定した FILE と URL\n"
    "は、ドロップしたときと同じように一覧に追加します。\n"
    "\n"
    "オプション:\n"
    "  -h, --help     このヘルプを表示して終了する\n"
    "  -V, --version  バージョンを表示して終了する\n"
    "\n"
    "ウィンドウを使わない作業には cairn(1) を使います。\n");
inline constexpr std::string_view kWindowVersion = "ltpk (Lattice Packwright Pro) %s\n%s\n";
inline constexpr auto kWindowLicence = Shown("CommandLine",
    "ライセンス: %s <https://www.apache.org/licenses/LICENSE-2.0>\n"
    "これはフリーソフトウェアです。自由に変更し、再配布できます。\n"
    "法律で認められる範囲で、一切の保証はありません。\n");

// The copyright and the licence, in the About box and in cairn --version.
inline constexpr std::string_view kCopyrightNotice = "Copyright (C) 2026 Harbourline";
inline constexpr std::string_view kLicenceName = "Apache License 2.0";
inline constexpr auto kMessageBoxCancel = Shown("Window", "キャンセル");
inline constexpr auto kSaveChooserTitle = Shown("Window", "名前を付けて保存");
inline constexpr auto kProgressCaption = Shown("Window", "保存");
inline constexpr auto kProgressLabel = Shown("Window", "添付ファイルを保存しています… %1 / %2 バイト");
inline constexpr auto kMailNotStarted = Shown("Window",
    "メールプログラムを起動できません。xdg-utils（xdg-email）と既定のメールプログラムが"
    "設定されていることを確認してください。");
inline constexpr auto kMailNotTaken = Shown("Window",
    "メールプログラムに添付ファイルを渡すことができませんでした。既定のメールプログラムの設定を確認してください。");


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
// The same with |pattern| translated first.
std::string Format(const Shown& pattern, std::string_view value);
std::string Format(const Shown& pattern, std::string_view first, std::string_view second);

// The code page 932 form of one of the texts above (all of them convert).
std::string LibraryText(std::string_view utf8);

}  // namespace ltpk::text
