// Resource ids of the user-interface tests' own templates. 1003 is the id of
// the agreement field, the one white field; 1004 the id of the main dialog's
// read-only message field.
#pragma once

#define IDD_TEST_UPDATER      210
#define IDC_TEST_READONLY     1004
#define IDC_TEST_WRITABLE     1011
#define IDD_TEST_EMPTY        211
