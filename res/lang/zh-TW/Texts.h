// Traditional Chinese (Taiwan) texts of the ZvpUpdater language module
// ZvpUpdater_CN.DLL. UTF-8 here; converted to code page 950 when the module
// is built. Recurring terms follow res/lang/GLOSSARY.md.
#define ZVP_LANGUAGE_ID        LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL
#define ZVP_CODE_PAGE          950
#define ZVP_DIALOG_FONT        9, "PMingLiU"

// dialog 100, the About box
#define ZVP_TEXT_ABOUT_CAPTION "關於 ZvpUpdater"
#define ZVP_TEXT_ABOUT_VERSION "ZvpUpdater 1.0.1 版"
#define ZVP_TEXT_ABOUT_NOTICE  "(C) ZvpUpdater 團隊"
#define ZVP_TEXT_OK            "確定"

// dialog 129, the consent dialog
#define ZVP_TEXT_CONSENT_CAPTION "授權合約同意"
#define ZVP_TEXT_AGREE         "我同意"
#define ZVP_TEXT_DISAGREE      "我不同意"

// dialog 102, the main dialog
#define ZVP_TEXT_MAIN_CAPTION  "ZvpUpdater"
#define ZVP_TEXT_UPDATE        "更新"
#define ZVP_TEXT_EXIT          "結束"
#define ZVP_TEXT_BACK          "上一步"
#define ZVP_TEXT_TARGET_DRIVE  "目標光碟機 : "

// dialog 139, the progress window
#define ZVP_TEXT_PROGRESS_BAR  "Progress1"

// the string table: same %1/%2 inserts and the same line breaks as the English
#define ZVP_STRING_101 "關於 ZvpUpdater(&A)..."
#define ZVP_STRING_102 "如果您接受本授權合約，請按「我同意」繼續。 \r\n否則請按「我不同意」結束本程式。\r\n "
#define ZVP_STRING_103 "本程式必須在下列其中一種作業系統上 \r\n執行：\r\n\r\n  Windows 2000\r\n  Windows XP\r\n\r\n請確認您的作業系統版本。"
#define ZVP_STRING_104 "更新韌體需要系統管理員權限。\r\n請以系統管理員身分登入，然後重新啟動更新程式。"
#define ZVP_STRING_105 "另一個更新程式已在執行中。"
#define ZVP_STRING_106 "找不到 %1 光碟機。"
#define ZVP_STRING_107 "請從 %1 取出光碟片，並關上光碟托盤。\n\n然後按一下「是」繼續。"
#define ZVP_STRING_108 "已停止更新。"
#define ZVP_STRING_109 "此韌體檔案不適用於 %1。"
#define ZVP_STRING_110 "韌體更新失敗。\r\n%1"
#define ZVP_STRING_111 "韌體已順利更新。\n您必須重新啟動電腦，變更才會生效。\r\n\r\n要立即重新啟動電腦嗎？"
#define ZVP_STRING_112 "找不到適用於光碟機 %1 的韌體檔案。"
#define ZVP_STRING_113 "找到 %1 個韌體檔案。\r\n此資料夾中只能放置一個適用於 %2 的韌體檔案。"
#define ZVP_STRING_114 "找到 %1，可將韌體更新為版本 %2。\r\n若要更新光碟機的韌體，請按「更新」。"
#define ZVP_STRING_115 "  1. 開始更新前，請先結束所有執行中的應用程式。\n  2. 更新期間請勿存取 %1。\n  3. 更新期間請勿停止本程式、將系統關機\n      或關閉電源。\n\n"
#define ZVP_STRING_116 "要將 %1 的韌體更新為版本 %2 嗎？"
#define ZVP_STRING_117 "正在更新..."
#define ZVP_STRING_118 "正在更新韌體。\r\n請勿停止本程式或關閉系統電源。"
#define ZVP_STRING_119 "韌體資料已損毀。"
