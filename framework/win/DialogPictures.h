// The pictures of a dialog's static controls. A template taken from a
// language module names its pictures by id, and the controls load them
// from that module: a picture the module lacks is taken from the resource
// chain (framework/win/Resources.h) instead, so the control does not stay
// empty. Every bitmap a picture control holds is taken from it before the
// control is destroyed and deleted with this object's owned images: a
// control does not delete a bitmap that it loaded itself from its
// template, which would leave one behind each time the dialog is shown.
#pragma once

#include <windows.h>

#include <vector>

class CDialogPictures {
public:
    CDialogPictures() = default;
    ~CDialogPictures() { DeleteAll(); }
    CDialogPictures(const CDialogPictures&) = delete;
    CDialogPictures& operator=(const CDialogPictures&) = delete;

    // At WM_INITDIALOG: each bitmap or icon control of template templateId
    // in module that shows nothing gets the image of its id from the chain,
    // when a module has it. A template that cannot be read fills nothing.
    void FillMissing(HWND dialog, HINSTANCE module, UINT templateId);
    // At WM_DESTROY, while the controls still exist: every bitmap they
    // hold and every icon that this object gave them is taken back.
    void Detach(HWND dialog);
    // Deletes what was taken back or loaded; once the window is gone.
    void DeleteAll();

private:
    std::vector<HBITMAP> m_bitmaps;
    std::vector<HICON> m_icons;
};
