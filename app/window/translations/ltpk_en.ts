<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>CommandLine</name>
    <message>
        <source>使い方: ltpk [FILE|URL]...

Cairn 文書と Cairn アーカイブをウィンドウで作成します。指定した FILE と URL
は、ドロップしたときと同じように一覧に追加します。

オプション:
  -h, --help     このヘルプを表示して終了する
  -V, --version  バージョンを表示して終了する

ウィンドウを使わない作業には cairn(1) を使います。
</source>
        <translation>Usage: ltpk [FILE|URL]...

Composes Cairn documents and Cairn archives in a window. Each FILE or URL given
is added to the list as if it had been dropped.

Options:
  -h, --help     show this help and exit
  -V, --version  show the program&apos;s version and exit

cairn(1) does the same work without the window.
</translation>
    </message>
    <message>
        <source>ライセンス: %s &lt;https://www.apache.org/licenses/LICENSE-2.0&gt;
これはフリーソフトウェアです。自由に変更し、再配布できます。
法律で認められる範囲で、一切の保証はありません。
</source>
        <translation>License: %s &lt;https://www.apache.org/licenses/LICENSE-2.0&gt;
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</translation>
    </message>
</context>
<context>
    <name>Items</name>
    <message>
        <source>保存名</source>
        <translation>Save name</translation>
    </message>
    <message>
        <source>ファイル名・ＵＲＬ</source>
        <translation>File name / URL</translation>
    </message>
    <message>
        <source>%s はURLの形式が正しくありません。正しいURLを指定してください。</source>
        <translation>%s is not a well-formed URL. Please give a correct URL.</translation>
    </message>
    <message>
        <source>FTP,HTTP,FILE(添付）以外は扱うことはできません。(%s)</source>
        <translation>Only FTP, HTTP and FILE (attachment) can be handled. (%s)</translation>
    </message>
    <message>
        <source>そのURL・ファイルはすでに含まれています。</source>
        <translation>That URL or file is already in the list.</translation>
    </message>
    <message>
        <source>ファイルが見つかりません</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>フォルダがドロップされました。この中のファイルをサブフォルダを含めてすべて追加しますか？</source>
        <translation>A folder was dropped. Add every file in it, subfolders included?</translation>
    </message>
    <message>
        <source>%s には追加できるファイルがありません。</source>
        <translation>%s holds no file that can be added.</translation>
    </message>
    <message>
        <source>保存名が空白であるか、またはすでにある保存名と重複していますので変更してください</source>
        <translation>The save name is empty or the same as another save name: please change it</translation>
    </message>
    <message>
        <source>保存名が空白であるか、またはすでにある保存名と重複してしまいますので変更してください</source>
        <translation>The save name is empty or would be the same as another save name: please change it</translation>
    </message>
    <message>
        <source>%s は長すぎるため追加できません。ケルンに書ける長さは、サーバ名、パス、保存名のそれぞれ259文字までです。</source>
        <translation>%s is too long to be added. A Cairn holds at most 259 characters each for the server name, the path and the save name.</translation>
    </message>
    <message>
        <source>保存名「%s」は添付ファイルの名前にできません。空でなく、「.」「..」ではなく、「\」「/」「:」を含まず、UTF-8 で %s バイト以内の保存名に変更してください。</source>
        <translation>The save name &quot;%s&quot; cannot name an attachment. Change it to a save name that is not empty, not &quot;.&quot; or &quot;..&quot;, holds no &quot;\&quot;, &quot;/&quot; or &quot;:&quot;, and takes at most %s bytes in UTF-8.</translation>
    </message>
    <message>
        <source>このフォルダには保存名が重複するファイルがほかにもあります。残りのファイルの追加を中止しますか？</source>
        <translation>More files in this folder have save names that are already taken. Stop adding the remaining files?</translation>
    </message>
    <message>
        <source>%s には、Shift-JIS（コードページ932）で表せない文字が含まれているため追加できません。</source>
        <translation>%s holds characters that Shift-JIS (code page 932) cannot represent, so it cannot be added.</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>一時フォルダに保存する</source>
        <translation>Save in a temporary &amp;folder</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Na&amp;me</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>&amp;Title</translation>
    </message>
    <message>
        <source>サブタイトル</source>
        <translation>Su&amp;btitle</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>すべて削除</source>
        <translation>Delete A&amp;ll</translation>
    </message>
    <message>
        <source>追加↑</source>
        <translation>&amp;Add↑</translation>
    </message>
    <message>
        <source>暗号化</source>
        <translation>Encryption</translation>
    </message>
    <message>
        <source>添付ファイルの暗号化を行う</source>
        <translation>Encr&amp;ypt the attachments</translation>
    </message>
    <message>
        <source>暗号コード</source>
        <translation>&amp;Code</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Conf&amp;irm</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>送信</source>
        <translation>Se&amp;nd</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>保存名はかならず入力してください。</source>
        <translation>A save name must be given.</translation>
    </message>
    <message>
        <source>このファイルの保存名はすでにある保存名と重複してしまいますので変更してください。</source>
        <translation>This file&apos;s save name would be the same as another save name: please change it.</translation>
    </message>
    <message>
        <source>URLの形式が正しくありません。正しいURLを指定してください。</source>
        <translation>The URL is not well formed. Please give a correct URL.</translation>
    </message>
    <message>
        <source>リストをすべて削除してよろしいですか？</source>
        <translation>Delete the whole list?</translation>
    </message>
    <message>
        <source>終了してよろしいですか？</source>
        <translation>Exit now?</translation>
    </message>
    <message>
        <source>保存名またはファイル名・ＵＲＬに、Shift-JIS（コードページ932）で表せない文字が含まれています。</source>
        <translation>The save name or the file name / URL holds characters that Shift-JIS (code page 932) cannot represent.</translation>
    </message>
    <message>
        <source>項目の一覧</source>
        <translation>Items</translation>
    </message>
</context>
<context>
    <name>Opening</name>
    <message>
        <source>(アーカイブ内)</source>
        <translation>(in the archive)</translation>
    </message>
    <message>
        <source>%s バイト</source>
        <translation>%s bytes</translation>
    </message>
    <message>
        <source>%s は Cairn ファイルとして読み込めません。</source>
        <translation>%s cannot be read as a Cairn file.</translation>
    </message>
    <message>
        <source>%s は一覧で表せない内容を含んでいるため開けません（%s）。内容はすべて cairn show で表示できます。</source>
        <translation>%s cannot be opened: it holds what the list cannot show (%s). cairn show shows all of it.</translation>
    </message>
    <message>
        <source>タスク %s 個</source>
        <translation>%s tasks</translation>
    </message>
    <message>
        <source>ブラウズ項目</source>
        <translation>browse entries</translation>
    </message>
    <message>
        <source>説明・日付・版・ダイジェスト</source>
        <translation>description, date, version or digest</translation>
    </message>
    <message>
        <source>独自のコメント</source>
        <translation>a comment of its own</translation>
    </message>
    <message>
        <source>リモートの保存場所</source>
        <translation>a remote location</translation>
    </message>
    <message>
        <source>zip の保存先</source>
        <translation>a zip destination</translation>
    </message>
    <message>
        <source>更新規則・同期</source>
        <translation>update rules or synchronisation</translation>
    </message>
    <message>
        <source>一覧と合わない名前・保存先フォルダ・設定</source>
        <translation>names, destination folders or settings the list does not match</translation>
    </message>
    <message>
        <source>アカウント</source>
        <translation>an account</translation>
    </message>
    <message>
        <source>ファイルリストの取得方法・転送モード・フォルダ</source>
        <translation>how a file list is fetched, transfer modes or folders</translation>
    </message>
    <message>
        <source>ファイルの転送モード・時刻・展開・ブラウズ ID</source>
        <translation>file transfer modes, times, expansion or browse IDs</translation>
    </message>
    <message>
        <source>URL にならないファイル</source>
        <translation>files that make no URL</translation>
    </message>
    <message>
        <source>添付ファイルと添付ファイルリストの食い違い</source>
        <translation>attachments that differ from the attachment list</translation>
    </message>
    <message>
        <source>、</source>
        <translation>; </translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>%s は Cairn ファイルです。開きますか？それとも添付ファイルとして追加しますか？</source>
        <translation>%s is a Cairn file. Open it, or add it as an attachment?</translation>
    </message>
    <message>
        <source>変更が保存されていません。開く前に保存しますか？</source>
        <translation>The changes are not saved. Save them before opening?</translation>
    </message>
    <message>
        <source>変更が保存されていません。終了する前に保存しますか？</source>
        <translation>The changes are not saved. Save them before exiting?</translation>
    </message>
    <message>
        <source>%s の添付ファイルの暗号コードを入力してください。</source>
        <translation>Type the encryption code of the attachments of %s.</translation>
    </message>
    <message>
        <source>添付ファイル %s、</source>
        <translation>attachment %s, </translation>
    </message>
    <message>
        <source>レコード %s、位置 %s: </source>
        <translation>record %s at offset %s: </translation>
    </message>
    <message>
        <source>名前が単純なファイル名ではありません</source>
        <translation>name is not a plain file name</translation>
    </message>
    <message>
        <source>ドキュメントに記載されていません</source>
        <translation>not named by the document</translation>
    </message>
    <message>
        <source>暗号コードが正しくありません。</source>
        <translation>The encryption code is wrong.</translation>
    </message>
    <message>
        <source>添付ファイルは暗号化せずに保存されます。よろしいですか？（暗号化したまま保存するには「添付ファイルの暗号化を行う」をオンにしてください）</source>
        <translation>The attachments will be saved without encryption. Continue? (To keep them encrypted, tick “Encrypt the attachments”.)</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>破棄(&amp;D)</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>%s は開きませんでした。一度に開けるケルンは1つです。</source>
        <translation>%s was not opened: one Cairn is opened at a time.</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Caution</translation>
    </message>
</context>
<context>
    <name>SaveNameDialog</name>
    <message>
        <source>保存名の変更</source>
        <translation>Change the Save Name</translation>
    </message>
    <message>
        <source>保存名</source>
        <translation>Save name</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Saving</name>
    <message>
        <source>名前はかならず入力してください。</source>
        <translation>A name must be given.</translation>
    </message>
    <message>
        <source>正式と確認の２つの暗号コードが異なっています</source>
        <translation>The encryption code and its confirmation differ</translation>
    </message>
    <message>
        <source>名前、タイトルに不適切な文字が含まれています。(\,:,/,\&quot;..\&quot;など）</source>
        <translation>The name or the title holds characters it cannot hold (\, :, /, &quot;..&quot; and the like).</translation>
    </message>
    <message>
        <source>暗号コードは16バイト以内で入力してください。</source>
        <translation>The encryption code must be at most 16 bytes.</translation>
    </message>
    <message>
        <source>名前、タイトル、サブタイトル、暗号コードに、Shift-JIS（コードページ932）で表せない文字が含まれています。</source>
        <translation>The name, title, subtitle or encryption code holds characters that Shift-JIS (code page 932) cannot represent.</translation>
    </message>
    <message>
        <source>%s には、Shift-JIS（コードページ932）で表せない文字が含まれているため保存できません。</source>
        <translation>%s holds characters that Shift-JIS (code page 932) cannot represent, so it cannot be saved.</translation>
    </message>
    <message>
        <source>Cairnファイルを保存するときにエラーが発生しました</source>
        <translation>An error occurred while saving the Cairn file</translation>
    </message>
    <message>
        <source>ファイル: %s</source>
        <translation>File: %s</translation>
    </message>
    <message>
        <source>理由: %s</source>
        <translation>Reason: %s</translation>
    </message>
    <message>
        <source>項目: %s</source>
        <translation>Item: %s</translation>
    </message>
    <message>
        <source>（添付ファイルの名前にできない保存名）</source>
        <translation> (a save name that cannot name an attachment)</translation>
    </message>
    <message>
        <source>（ケルンに書ける259文字を超えています）</source>
        <translation> (longer than the 259 characters a Cairn can hold)</translation>
    </message>
    <message>
        <source>（ケルンに書けない文字が含まれています）</source>
        <translation> (holds characters a Cairn cannot hold)</translation>
    </message>
    <message>
        <source>（ファイルを読み込めません）</source>
        <translation> (the file cannot be read)</translation>
    </message>
    <message>
        <source>%s はすでに存在します。置き換えますか？</source>
        <translation>%s already exists. Replace it?</translation>
    </message>
    <message>
        <source>添付ファイルの保存名が重複しています。保存名を変更してください。（%s）</source>
        <translation>Attachments share a save name. Please change the save names. (%s)</translation>
    </message>
    <message>
        <source>Cairn アーカイブ (*.cra)</source>
        <translation>Cairn archive (*.cra)</translation>
    </message>
    <message>
        <source>（開いたアーカイブのこの添付ファイルは壊れています。一覧から削除するか、元のファイルを追加しなおしてください）</source>
        <translation> (this attachment of the opened archive is damaged: delete it from the list, or add the original file again)</translation>
    </message>
</context>
<context>
    <name>SourceCheck</name>
    <message>
        <source>ソースを確認(&amp;C)...</source>
        <translation>&amp;Check sources...</translation>
    </message>
    <message>
        <source>ソースの確認</source>
        <translation>Check sources</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>ソースを確認しています… %1 / %2</source>
        <translation>Checking the sources… %1 / %2</translation>
    </message>
    <message>
        <source>リストに FTP と HTTP の項目がありません。</source>
        <translation>The list has no FTP or HTTP items.</translation>
    </message>
    <message>
        <source>ソースを確認できませんでした。</source>
        <translation>The sources could not be checked.</translation>
    </message>
    <message>
        <source>%1 個のファイルがすべて応答しました。</source>
        <translation>All %1 files answered.</translation>
    </message>
    <message>
        <source>%1 個のファイルのうち %2 個が応答しませんでした。</source>
        <translation>%2 of %1 files did not answer.</translation>
    </message>
    <message>
        <source>確認を中止しました。</source>
        <translation>The check was stopped.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>OK（%1 バイト）</source>
        <translation>OK (%1 bytes)</translation>
    </message>
    <message>
        <source>OK（%1 バイト、%2）</source>
        <translation>OK (%1 bytes, %2)</translation>
    </message>
    <message>
        <source>%1（転送 %2 回）</source>
        <translation>%1 (redirected %2 times)</translation>
    </message>
    <message>
        <source>ログインが拒否されました</source>
        <translation>login refused</translation>
    </message>
    <message>
        <source>%1 秒で時間切れになりました</source>
        <translation>timed out after %1 s</translation>
    </message>
    <message>
        <source>そのホストはありません</source>
        <translation>no such host</translation>
    </message>
    <message>
        <source>接続できません: %1</source>
        <translation>no connection: %1</translation>
    </message>
    <message>
        <source>転送が %1 回を超えました</source>
        <translation>more than %1 redirects</translation>
    </message>
    <message>
        <source>サーバーがありません</source>
        <translation>no server</translation>
    </message>
    <message>
        <source>プロキシに接続できません: %1</source>
        <translation>the proxy cannot be reached: %1</translation>
    </message>
    <message>
        <source>確認が中止されたため問い合わせていません</source>
        <translation>not asked: the check was stopped</translation>
    </message>
    <message>
        <source>失敗しました: %1</source>
        <translation>failed: %1</translation>
    </message>
    <message>
        <source>要求が失敗しました</source>
        <translation>the request failed</translation>
    </message>
    <message>
        <source>ネットワークライブラリを初期化できません</source>
        <translation>the network library cannot be set up</translation>
    </message>
    <message>
        <source>ネットワークライブラリが要求を受け付けませんでした</source>
        <translation>the network library refused the request</translation>
    </message>
    <message>
        <source>サーバー名を解決できません</source>
        <translation>the server&apos;s name does not resolve</translation>
    </message>
    <message>
        <source>プロキシ名を解決できません</source>
        <translation>the proxy&apos;s name does not resolve</translation>
    </message>
    <message>
        <source>接続を開けませんでした</source>
        <translation>no connection could be opened</translation>
    </message>
    <message>
        <source>接続が途中で切れました</source>
        <translation>the connection broke off</translation>
    </message>
    <message>
        <source>サーバーが応答せずに接続を閉じました</source>
        <translation>the server closed the connection without an answer</translation>
    </message>
    <message>
        <source>応答が途中で終わりました</source>
        <translation>the answer ended early</translation>
    </message>
    <message>
        <source>制限時間内に応答がありませんでした</source>
        <translation>no answer within the time allowed</translation>
    </message>
    <message>
        <source>安全な接続（TLS）を確立できませんでした</source>
        <translation>no secure connection (TLS) could be made</translation>
    </message>
    <message>
        <source>サーバーの証明書を信頼できません</source>
        <translation>the server&apos;s certificate is not trusted</translation>
    </message>
    <message>
        <source>転送先の URL が HTTP、HTTPS、FTP、FTPS のどれでもありません</source>
        <translation>a redirect names a URL that is not http, https, ftp or ftps</translation>
    </message>
    <message>
        <source>URL が正しくありません</source>
        <translation>the URL is not valid</translation>
    </message>
    <message>
        <source>サーバーの応答を解釈できません</source>
        <translation>the server&apos;s answer is not understood</translation>
    </message>
    <message>
        <source>フォルダの一覧が長すぎて読み込めません</source>
        <translation>the folder&apos;s listing is too long to read</translation>
    </message>
    <message>
        <source>サーバーが要求を拒否しました</source>
        <translation>the server refused the request</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>out of memory</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>Lattice PackwrightPro のﾊﾞｰｼﾞｮﾝ情報(&amp;A)...</source>
        <translation>&amp;About Lattice PackwrightPro...</translation>
    </message>
    <message>
        <source>プログラム・サブモジュールが正しいバージョンではありません。インストールしなおしてください。</source>
        <translation>A part of the program is not the right version. Please install the program again.</translation>
    </message>
    <message>
        <source>プログラム・サブモジュールを読み込むことができません。インストールしなおしてください。</source>
        <translation>A part of the program cannot be loaded. Please install the program again.</translation>
    </message>
    <message>
        <source>プログラム・サブモジュールが正しくありません。インストールしなおしてください。</source>
        <translation>A part of the program is not valid. Please install the program again.</translation>
    </message>
    <message>
        <source>ヘルプファイルを表示できません。</source>
        <translation>The help file cannot be shown.</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>ここに名前を入力してください</source>
        <translation>Type a name here</translation>
    </message>
    <message>
        <source>Lattice Packwright Pro のﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About Lattice Packwright Pro</translation>
    </message>
    <message>
        <source>Lattice Packwright Pro バージョン %s</source>
        <translation>Lattice Packwright Pro version %s</translation>
    </message>
    <message>
        <source>/Help/LTpkPro/index.htm</source>
        <translation>/Help/LTpkPro/en/index.htm</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>添付ファイルを保存しています… %1 / %2 バイト</source>
        <translation>Saving the attachments… %1 / %2 bytes</translation>
    </message>
    <message>
        <source>メールプログラムを起動できません。xdg-utils（xdg-email）と既定のメールプログラムが設定されていることを確認してください。</source>
        <translation>The mail program cannot be started. Check that xdg-utils (xdg-email) and a default mail program are set up.</translation>
    </message>
    <message>
        <source>メールプログラムに添付ファイルを渡すことができませんでした。既定のメールプログラムの設定を確認してください。</source>
        <translation>The attachment could not be handed to the mail program. Check the settings of the default mail program.</translation>
    </message>
</context>
</TS>
