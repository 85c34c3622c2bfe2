/*
 * Opens on the template's controls and, when GetDialogNote returns text, adds one static control
 * to show it. The base's OnInitDialog runs first, and its answer about the focus is passed on
 * unchanged.
 */
#include "ui/win/AboutDialog.h"

#include "res/resource.h"
#include "ui/win/DialogNote.h"

namespace {

// Where the note's line goes, in dialog units: below the build code field
// (which ends at 50) and above OK (which starts at 60), across the box.
constexpr RECT kNoteLine = {7, 51, 122, 59};

}  // namespace

CAboutDialog::CAboutDialog(HWND hWndParent)
    : CDialog(IDD_ABOUTBOX, hWndParent), m_strBuildCode("47RX31KPQ0M5")
{
}

BOOL CAboutDialog::OnInitDialog()
{
    const BOOL focus = CDialog::OnInitDialog();
    const CString& note = GetDialogNote();
    if (!note.IsEmpty())
        AddNoteLine(note);
    return focus;
}

void CAboutDialog::AddNoteLine(const CString& note)
{
    // A copy, because MapDialogRect overwrites it with pixels measured by the box's font; the
    // height, 59 - 51 = 8 units, is one line of text.
    RECT area = kNoteLine;
    ::MapDialogRect(m_hWnd, &area);
    // SS_NOPREFIX shows an & in the note as it is instead of underlining the next letter.
    HWND line = ::CreateWindowExA(0, "STATIC", note, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX,
                                  area.left, area.top, area.right - area.left,
                                  area.bottom - area.top, m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDialogNoteLineId)),
                                  reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(m_hWnd, GWLP_HINSTANCE)),
                                  nullptr);
    // A new control starts with the system font. If creation failed, the box opens without the
    // line.
    if (line != nullptr)
        ::SendMessageA(line, WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
}

void CAboutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BUILD_CODE, m_strBuildCode);
}
