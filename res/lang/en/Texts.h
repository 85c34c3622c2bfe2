// The program's own English texts: the resource script takes every text
// from these macros, and a language module's Texts.h defines the same names.
// Each text is an .rc string literal ("" is one double quote; \r\n and a bare
// \n are kept exactly).
#define ZVP_LANGUAGE_ID        LANG_ENGLISH, SUBLANG_ENGLISH_US
#define ZVP_CODE_PAGE          1252
#define ZVP_DIALOG_FONT        8, "MS Sans Serif"
// dialog 100, the About box
#define ZVP_TEXT_ABOUT_CAPTION   "About ZvpUpdater"
#define ZVP_TEXT_ABOUT_VERSION   "ZvpUpdater Version 1.0.1"
#define ZVP_TEXT_ABOUT_NOTICE    "(C) ZvpUpdater team"
#define ZVP_TEXT_OK              "OK"
// dialog 129, the consent dialog
#define ZVP_TEXT_CONSENT_CAPTION "Licens Consent"
#define ZVP_TEXT_AGREE           "I Agree"
#define ZVP_TEXT_DISAGREE        "I Don't Agree"
// dialog 102, the main dialog
#define ZVP_TEXT_MAIN_CAPTION    "ZvpUpdater"
#define ZVP_TEXT_UPDATE          "Update"
#define ZVP_TEXT_EXIT            "Exit"
#define ZVP_TEXT_BACK            "Back"
#define ZVP_TEXT_TARGET_DRIVE    "TARGET DRIVE : "
// dialog 139, the progress window
#define ZVP_TEXT_PROGRESS_BAR    "Progress1"
// the string table, 101 to 119
#define ZVP_STRING_101 "&About ZvpUpdater..."
#define ZVP_STRING_102 "If you accept this license agreement, press ""I Agree"" to continue. \r\nOtherwise press ""I Don't Agree"" to exit this program.\r\n "
#define ZVP_STRING_103 "You must have one of these operating systems \r\nfor this program.\r\n\r\n  Windows 2000\r\n  Windows XP\r\n\r\nPlease confirm your OS version ?"
#define ZVP_STRING_104 "To update firmware requires administrator privileges.\r\nPlease log on as administrator and restart the Updater program."
#define ZVP_STRING_105 "Other updater is already running."
#define ZVP_STRING_106 "No %1 drive found."
#define ZVP_STRING_107 "Remove the disc from the %1 and close the tray please.\n\nThen click ""YES"" to continue."
#define ZVP_STRING_108 "Update is stopped."
#define ZVP_STRING_109 "The firmware data file is not used for %1."""
#define ZVP_STRING_110 "Firmware update has been Failed.\r\n%1"
#define ZVP_STRING_111 "Firmware has been updated successfully.\nPlease restart your computer for the changes to take affect.\r\n\r\nRestart your computer?"
#define ZVP_STRING_112 "Unable to find the firmware file for the drive %1."
#define ZVP_STRING_113 "Found %1 firmware files.\r\nYou should place one firmware file for %2 in this directory only."
#define ZVP_STRING_114 "A %1 was found that could be updated to firmware revision %2.\r\nPlease push ""Update"", when you update the drive firmware."
#define ZVP_STRING_115 "  1. Exit active applications before starting the update process.\n  2. Do not access %1 while update is in process.\n  3. Do not stop program, shut down the system, or turn off\n      Power  while update is in process.\n\n"
#define ZVP_STRING_116 "Update your %1's firmware to version %2 ?"
#define ZVP_STRING_117 "Updating ..."
#define ZVP_STRING_118 "Updating firmware.\r\nDo not stop this program, power off the system."
#define ZVP_STRING_119 "The firmware data has broken."
