// Resource ids of the framework tests' own dialog templates.
#pragma once

#define IDD_TEST_CONTROLS 300
#define IDC_TEST_BUTTON   1101
#define IDC_TEST_EDIT     1102
#define IDC_TEST_COMBO    1103
#define IDC_TEST_PROGRESS 1104
#define IDC_TEST_THROW    1105  // a command without a control
