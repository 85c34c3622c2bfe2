// Japanese texts of the ZvpUpdater language module ZvpUpdater_JP.DLL.
// UTF-8 here; converted to code page 932 when the module is built.
// Recurring terms follow res/lang/GLOSSARY.md.
#define ZVP_LANGUAGE_ID        LANG_JAPANESE, SUBLANG_DEFAULT
#define ZVP_CODE_PAGE          932
#define ZVP_DIALOG_FONT        9, "MS UI Gothic"

// dialog 100, the About box
#define ZVP_TEXT_ABOUT_CAPTION "ZvpUpdater のバージョン情報"
#define ZVP_TEXT_ABOUT_VERSION "ZvpUpdater Ver.1.0.1"
#define ZVP_TEXT_ABOUT_NOTICE  "(C) ZvpUpdater team"
#define ZVP_TEXT_OK            "OK"

// dialog 129, the consent dialog
#define ZVP_TEXT_CONSENT_CAPTION "使用許諾契約への同意"
#define ZVP_TEXT_AGREE         "同意する"
#define ZVP_TEXT_DISAGREE      "同意しない"

// dialog 102, the main dialog
#define ZVP_TEXT_MAIN_CAPTION  "ZvpUpdater"
#define ZVP_TEXT_UPDATE        "更新"
#define ZVP_TEXT_EXIT          "終了"
#define ZVP_TEXT_BACK          "戻る"
#define ZVP_TEXT_TARGET_DRIVE  "対象ドライブ : "

// dialog 139, the progress window
#define ZVP_TEXT_PROGRESS_BAR  "Progress1"

// the string table: same %1/%2 inserts and the same line breaks as the English
#define ZVP_STRING_101 "バージョン情報(&A)..."
#define ZVP_STRING_102 "使用許諾契約に同意する場合は [同意する] を押してください。 \r\n同意しない場合は [同意しない] を押して終了してください。\r\n "
#define ZVP_STRING_103 "このプログラムを実行するには、次のいずれかの \r\nオペレーティング システムが必要です。\r\n\r\n  Windows 2000\r\n  Windows XP\r\n\r\nお使いの OS のバージョンを確認してください。"
#define ZVP_STRING_104 "ファームウェアを更新するには管理者権限が必要です。\r\n管理者としてログオンしてから、更新プログラムをもう一度起動してください。"
#define ZVP_STRING_105 "別の更新プログラムが既に実行されています。"
#define ZVP_STRING_106 "%1 ドライブが見つかりません。"
#define ZVP_STRING_107 "%1 からディスクを取り出し、トレイを閉じてください。\n\n続行するには [はい] をクリックしてください。"
#define ZVP_STRING_108 "更新を中止しました。"
#define ZVP_STRING_109 "このファームウェア ファイルは %1 用ではありません。"
#define ZVP_STRING_110 "ファームウェアの更新に失敗しました。\r\n%1"
#define ZVP_STRING_111 "ファームウェアは正常に更新されました。\n変更を有効にするには、コンピュータを再起動する必要があります。\r\n\r\nコンピュータを再起動しますか?"
#define ZVP_STRING_112 "ドライブ %1 用のファームウェア ファイルが見つかりません。"
#define ZVP_STRING_113 "ファームウェア ファイルが %1 個見つかりました。\r\nこのフォルダには、%2 用のファームウェア ファイルを 1 つだけ置いてください。"
#define ZVP_STRING_114 "%1 が見つかりました。リビジョン %2 に更新できます。\r\nファームウェアを更新するには [更新] を押してください。"
#define ZVP_STRING_115 "  1. 更新前に、実行中のアプリケーションを終了してください。\n  2. 更新中は %1 にアクセスしないでください。\n  3. 更新中は、プログラムの停止、システムのシャットダウン、\n      電源の切断を行わないでください。\n\n"
#define ZVP_STRING_116 "%1 のファームウェアをバージョン %2 に更新しますか?"
#define ZVP_STRING_117 "更新中..."
#define ZVP_STRING_118 "ファームウェアを更新しています。\r\n終了したり電源を切ったりしないでください。"
#define ZVP_STRING_119 "ファームウェア データが壊れています。"
