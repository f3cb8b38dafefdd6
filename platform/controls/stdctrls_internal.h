// Helpers the standard controls share between their files; not for use outside them.
#pragma once

#include "platform/controls/controls.h"
#include "platform/rtl/strings.h"

#include <string>

namespace stdctrls_internal {

inline std::wstring Wide(const std::string& s)
{
    return Utf8ToUtf16(s);
}

inline TOwnerDrawState DrawStateOf(UINT itemState)
{
    TOwnerDrawState s;
    if (itemState & ODS_SELECTED)
        s.Include(odSelected);
    if (itemState & ODS_GRAYED)
        s.Include(odGrayed);
    if (itemState & ODS_DISABLED)
        s.Include(odDisabled);
    if (itemState & ODS_CHECKED)
        s.Include(odChecked);
    if (itemState & ODS_FOCUS)
        s.Include(odFocused);
    if (itemState & ODS_DEFAULT)
        s.Include(odDefault);
    if (itemState & ODS_COMBOBOXEDIT)
        s.Include(odComboBoxEdit);
    return s;
}

// Owner-drawn lists are found by their window ID when they ask to be measured.
inline void GiveWindowId(HWND wnd)
{
    SetWindowLongPtrW(wnd, GWLP_ID, reinterpret_cast<LONG_PTR>(wnd));
}

// Draws an owner-drawn item through Draw with the canvas on the item's DC; the focus frame comes after.
template <class F>
void OwnerDraw(TControlCanvas* canvas, TControl* control, DRAWITEMSTRUCT& d, F draw)
{
    TOwnerDrawState state = DrawStateOf(d.itemState);
    canvas->PaintOn(d.hDC, [&] {
        if (state.Contains(odSelected)) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
        } else {
            canvas->Brush()->SetColor(control->Color());
        }
        TRect r = Rect(d.rcItem.left, d.rcItem.top, d.rcItem.right, d.rcItem.bottom);
        if (static_cast<int>(d.itemID) >= 0)
            draw(static_cast<int>(d.itemID), r, state);
        else
            canvas->FillRect(r);
        if (state.Contains(odFocused))
            DrawFocusRect(d.hDC, &d.rcItem);
    });
}

} // namespace stdctrls_internal
