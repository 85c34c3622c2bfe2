// Resource identifiers, shared by the resource script and the code.
#pragma once

// Icon.
#define IDI_PROGRAM                 128

// Bitmap: the title picture of the consent and main dialogs.
#define IDB_TITLE                   130

// The agreement text, of the custom type "LICENSE": plain single-byte text
// with CR LF line ends and no terminating zero.
#define IDR_LICENSE                 133

// String table.
#define IDS_ABOUTBOX                101
#define IDS_CONSENT_PROMPT          102
#define IDS_UNSUPPORTED_WINDOWS     103
#define IDS_NOT_ADMINISTRATOR       104
#define IDS_ALREADY_RUNNING         105
#define IDS_NO_DRIVE                106
#define IDS_REMOVE_DISC             107
#define IDS_UPDATE_STOPPED          108
#define IDS_FILE_NOT_FOR_DRIVE      109
#define IDS_UPDATE_FAILED           110
#define IDS_UPDATE_DONE             111
#define IDS_NO_FIRMWARE_FILE        112
#define IDS_SEVERAL_FIRMWARE_FILES  113
#define IDS_READY_TO_UPDATE         114
#define IDS_UPDATE_CAUTIONS         115
#define IDS_CONFIRM_UPDATE          116
#define IDS_UPDATING_TITLE          117
#define IDS_UPDATING_TEXT           118
#define IDS_FIRMWARE_BROKEN         119

// Dialog templates.
#define IDD_ABOUTBOX                100
#define IDD_MAIN                    102
#define IDD_CONSENT                 129
#define IDD_PROGRESS                139

// Controls. IDC_STATIC marks controls the code never addresses.
#ifndef IDC_STATIC
#define IDC_STATIC                  (-1)
#endif
#define IDC_AGREEMENT_TEXT          1003
#define IDC_MESSAGE                 1004
#define IDC_CONSENT_PROMPT          1005
#define IDC_PROGRESS_TEXT           1006
#define IDC_BACK                    1008
#define IDC_PROGRESS_BAR            1009
#define IDC_DRIVE_LIST              1010
#define IDC_BUILD_CODE              1026

// System menu command of the About entry.
#define IDM_ABOUTBOX                0x0010
