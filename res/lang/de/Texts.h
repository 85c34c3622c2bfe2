// German texts of the ZvpUpdater language module ZvpUpdater_DE.DLL.
// UTF-8 here; converted to code page 1252 when the module is built.
// Recurring terms follow res/lang/GLOSSARY.md.
#define ZVP_LANGUAGE_ID        LANG_GERMAN, SUBLANG_GERMAN
// Holds the umlauts and ß used below; a character outside this code page would not survive the
// conversion.
#define ZVP_CODE_PAGE          1252
// Expands to two operands, point size and typeface, so the comma has to stay outside the quotes.
#define ZVP_DIALOG_FONT        8, "MS Sans Serif"

// dialog 100, the About box
#define ZVP_TEXT_ABOUT_CAPTION "Info über ZvpUpdater"
#define ZVP_TEXT_ABOUT_VERSION "ZvpUpdater Version 1.0.1"
#define ZVP_TEXT_ABOUT_NOTICE  "(C) ZvpUpdater-Team"
#define ZVP_TEXT_OK            "OK"

// dialog 129, the consent dialog
#define ZVP_TEXT_CONSENT_CAPTION "Zustimmung zum Lizenzvertrag"
// String 102 quotes this label and the next; change them together.
#define ZVP_TEXT_AGREE         "Zustimmen"
#define ZVP_TEXT_DISAGREE      "Ablehnen"

// dialog 102, the main dialog
#define ZVP_TEXT_MAIN_CAPTION  "ZvpUpdater"
// String 114 tells the user to click this label, so the wording has to agree.
#define ZVP_TEXT_UPDATE        "Aktualisieren"
#define ZVP_TEXT_EXIT          "Beenden"
#define ZVP_TEXT_BACK          "Zurück"
#define ZVP_TEXT_TARGET_DRIVE  "Ziellaufwerk: "

// dialog 139, the progress window
#define ZVP_TEXT_PROGRESS_BAR  "Progress1"

// the string table: same %1/%2 inserts and the same line breaks as the English
#define ZVP_STRING_101 "&Info über ZvpUpdater..."
// AfxLoadString picks the module per block of 16 ids: 101 to 111 lie in block 7, as (101 >> 4) + 1
// = 7, and 112 to 119 in block 8. A string left out here while its block exists comes out empty
// instead of falling back to the program's text.
#define ZVP_STRING_102 "Wenn Sie dem Lizenzvertrag zustimmen, klicken Sie auf ""Zustimmen"". \r\nAndernfalls klicken Sie auf ""Ablehnen"", um das Programm zu beenden.\r\n "
// In a resource script a doubled quote yields one quote mark; C++ would instead join the pieces
// and lose it.
#define ZVP_STRING_103 "Für dieses Programm ist eines der folgenden Betriebssysteme \r\nerforderlich:\r\n\r\n  Windows 2000\r\n  Windows XP\r\n\r\nBitte überprüfen Sie die Version Ihres Betriebssystems."
#define ZVP_STRING_104 "Für die Aktualisierung der Firmware sind Administratorrechte erforderlich.\r\nBitte melden Sie sich als Administrator an, und starten Sie das Aktualisierungsprogramm erneut."
#define ZVP_STRING_105 "Ein anderes Aktualisierungsprogramm wird bereits ausgeführt."
#define ZVP_STRING_106 "Es wurde kein Laufwerk %1 gefunden."
#define ZVP_STRING_107 "Entnehmen Sie den Datenträger aus dem Laufwerk %1, und schließen Sie die Laufwerksschublade.\n\nKlicken Sie dann auf ""Ja"", um fortzufahren."
#define ZVP_STRING_108 "Die Aktualisierung wurde abgebrochen."
#define ZVP_STRING_109 "Die Firmware-Datei ist nicht für das Laufwerk %1 bestimmt."
#define ZVP_STRING_110 "Die Aktualisierung der Firmware ist fehlgeschlagen.\r\n%1"
#define ZVP_STRING_111 "Die Firmware wurde erfolgreich aktualisiert.\nStarten Sie den Computer neu, damit die Änderungen wirksam werden.\r\n\r\nMöchten Sie den Computer jetzt neu starten?"
#define ZVP_STRING_112 "Für das Laufwerk %1 wurde keine Firmware-Datei gefunden."
#define ZVP_STRING_113 "Es wurden %1 Firmware-Dateien gefunden.\r\nLegen Sie nur eine Firmware-Datei für das Laufwerk %2 in dieses Verzeichnis."
// Here the count is %1 and the drive %2, while strings 106, 107, 109 and 112 have the drive as %1.
#define ZVP_STRING_114 "Ein %1 wurde gefunden, aktualisierbar auf Firmware-Revision %2.\r\nKlicken Sie auf ""Aktualisieren"", um die Firmware zu aktualisieren."
#define ZVP_STRING_115 "  1. Beenden Sie vor der Aktualisierung alle laufenden Anwendungen.\n  2. Greifen Sie während der Aktualisierung nicht auf %1 zu.\n  3. Beenden Sie während der Aktualisierung nicht das Programm, fahren Sie\n      das System nicht herunter, und schalten Sie den Computer nicht aus.\n\n"
// The third point is broken by hand; the leading spaces indent its second line below the text of
// the first.
#define ZVP_STRING_116 "Möchten Sie die Firmware des Laufwerks %1 auf Version %2 aktualisieren?"
#define ZVP_STRING_117 "Aktualisierung läuft..."
#define ZVP_STRING_118 "Die Firmware wird aktualisiert.\r\nProgramm nicht beenden, System nicht ausschalten."
#define ZVP_STRING_119 "Die Firmware-Daten sind beschädigt."
