/*
 * Supplies pictures that a dialog's static controls lack after creation, and collects the bitmaps
 * and icons to free. FillMissing pairs template items with child windows and records what it
 * loads; Detach takes pictures back out of the controls while these still exist; DeleteAll then
 * frees the recorded handles. The order matters: a handle freed before Detach would still be in
 * use by a control.
 */
#include "framework/win/DialogPictures.h"

#include <algorithm>

#include "framework/DialogTemplate.h"
#include "framework/win/Resources.h"

namespace {

// A dialog's controls in creation order, which is the template's order.
std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> controls;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

bool IsStaticControl(HWND control)
{
    char name[16] = {};
    ::GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "Static") == 0;
}

UINT PictureType(HWND control)
{
    return static_cast<UINT>(::GetWindowLongA(control, GWL_STYLE)) & SS_TYPEMASK;
}

}  // namespace

void CDialogPictures::FillMissing(HWND dialog, HINSTANCE module, UINT templateId)
{
    const HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(templateId), RT_DIALOG);
    const HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    std::vector<CDialogTemplateItem> items;
    if (bytes == nullptr ||
        !ReadDialogTemplateItems(static_cast<const uint8_t*>(bytes), ::SizeofResource(module, found),
                                 items))
        return;
    const std::vector<HWND> controls = Controls(dialog);
    // Item i belongs to control i. The shorter list bounds the walk, and the checks below skip a
    // pair that doesn't match, for example an SS_ICON item beside an SS_BITMAP control.
    for (size_t i = 0; i < items.size() && i < controls.size(); ++i) {
        const CDialogTemplateItem& item = items[i];
        const HWND control = controls[i];
        const UINT type = item.m_dwStyle & SS_TYPEMASK;
        if (!IsStaticItem(item) || item.m_nTitleOrdinal == 0 || !IsStaticControl(control) ||
            PictureType(control) != type)
            continue;
        const LPCSTR name = MAKEINTRESOURCEA(item.m_nTitleOrdinal);
        // A control that already has an image keeps it; only an empty one is filled, from the
        // module that AfxFindResourceHandle gives.
        if (type == SS_BITMAP && ::SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0) == 0) {
            const HINSTANCE holder = AfxFindResourceHandle(name, RT_BITMAP);
            // As the control itself loads it: a bitmap for the screen.
            HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(holder, name, IMAGE_BITMAP, 0, 0, 0));
            if (bitmap != nullptr) {
                m_bitmaps.push_back(bitmap);
                ::SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
            }
        } else if (type == SS_ICON && ::SendMessageA(control, STM_GETIMAGE, IMAGE_ICON, 0) == 0) {
            const HINSTANCE holder = AfxFindResourceHandle(name, RT_GROUP_ICON);
            // Without LR_SHARED the icon is a private copy, so it has to be destroyed with
            // DestroyIcon later.
            HICON icon = static_cast<HICON>(::LoadImageA(holder, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
            if (icon != nullptr) {
                m_icons.push_back(icon);
                ::SendMessageA(control, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
            }
        }
    }
}

void CDialogPictures::Detach(HWND dialog)
{
    for (HWND control : Controls(dialog)) {
        if (!IsStaticControl(control))
            continue;
        const UINT type = PictureType(control);
        if (type == SS_BITMAP) {
            const HBITMAP held = reinterpret_cast<HBITMAP>(
                ::SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, 0));
            // Setting a null image returned the bitmap held until now. One that FillMissing
            // recorded is already in the list, and a second entry would delete it twice; one not
            // yet recorded joins the list to be deleted too.
            if (held != nullptr && std::find(m_bitmaps.begin(), m_bitmaps.end(), held) == m_bitmaps.end())
                m_bitmaps.push_back(held);
        } else if (type == SS_ICON) {
            // Icons a control loads itself are shared and stay; only ours go.
            const HICON held = reinterpret_cast<HICON>(::SendMessageA(control, STM_GETIMAGE, IMAGE_ICON, 0));
            if (held != nullptr && std::find(m_icons.begin(), m_icons.end(), held) != m_icons.end())
                ::SendMessageA(control, STM_SETIMAGE, IMAGE_ICON, 0);
        }
    }
}

void CDialogPictures::DeleteAll()
{
    for (HBITMAP bitmap : m_bitmaps)
        ::DeleteObject(bitmap);
    for (HICON icon : m_icons)
        ::DestroyIcon(icon);
    // Emptied so that a further DoModal on the same object starts without handles that are already
    // deleted.
    m_bitmaps.clear();
    m_icons.clear();
}
