// TZKVOfficeEdit, TZKVDBOfficeEdit and their frame.
#include "controls/zkv/zkv_office_edit.h"

#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/messages.h"
#include "platform/graphics/canvas.h"

IMPLEMENT_CLASS(TZKVOfficeEdit)
IMPLEMENT_CLASS(TZKVDBOfficeEdit)

namespace {
constexpr int kFrame = 3; // the non-client frame on every side
}

bool ZKVOfficeFrameFlat(const TZKVOfficeFrameState& S)
{
    if (S.Designing)
        return !S.Enabled;
    // A field shows the raised frame only while it is focused, or while the mouse is over it and
    // no other control of the same class is active. For example, hovering over field B while field
    // A of the same class has focus keeps B flat. At design time, enabled fields are drawn raised.
    return !S.Focused && (!S.MouseOver || S.ActiveIsSameClass);
}

bool TZKVOfficeFrame::Flat() const
{
    TZKVOfficeFrameState s;
    s.Designing = edit_->ComponentState().Contains(csDesigning);
    s.Enabled = edit_->Enabled();
    s.Focused = edit_->HandleAllocated() && GetFocus() == edit_->Handle();
    s.MouseOver = mouseOver_;
    TWinControl* active = Screen()->ActiveControl();
    // The edit itself is excluded, so its own focus is covered only by Focused.
    s.ActiveIsSameClass = active && active != edit_ && active->ClassType() == edit_->ClassType();
    return ZKVOfficeFrameFlat(s);
}

void TZKVOfficeFrame::Paint()
{
    if (!edit_->HandleAllocated())
        return;
    HWND wnd = edit_->Handle();
    // A window DC is used because the frame lies in the non-client area, outside the client DC.
    HDC dc = GetWindowDC(wnd);
    if (!dc)
        return;
    PaintTo(dc);
    ReleaseDC(wnd, dc);
}

void TZKVOfficeFrame::PaintTo(HDC DC)
{
    HDC dc = DC;
    RECT r;
    GetWindowRect(edit_->Handle(), &r);
    // The window rectangle is moved to origin 0,0, the coordinate space of a window DC.
    OffsetRect(&r, -r.left, -r.top);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
    if (Flat()) {
        // The outermost ring in the shadow colour: a field at rest still shows where it is, also where the
        // window colour is as light as the face around it.
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&r, -1, -1);
        FrameRect(dc, &r, face);
    } else {
        // Each branch draws two 1 pixel rings; the line after them steps in for a third ring,
        // making up the kFrame width of 3.
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&r, -1, -1);
        FrameRect(dc, &r, face);
    }
    InflateRect(&r, -1, -1);
    // The inner ring takes the edit's own colour, so that a disabled edit shows no white ring.
    HBRUSH inner = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(edit_->Color())));
    // If the brush cannot be created, the window colour is used. Only the created brush is
    // deleted; GetSysColorBrush brushes are system owned.
    FrameRect(dc, &r, inner ? inner : window);
    if (inner)
        DeleteObject(inner);
}

void TZKVOfficeFrame::AdjustHeight()
{
    // Skipped while loading or designing; Loaded calls it again once loading is done.
    if (edit_->ComponentState().Contains(csLoading) || edit_->ComponentState().Contains(csDesigning))
        return;
    HDC dc = GetDC(nullptr);
    HFONT old = static_cast<HFONT>(SelectObject(dc, edit_->Font()->Handle()));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The extra 6 is the 3 pixel frame above and below. For example, a font with tmHeight 13 gives
    // the default height of 19.
    edit_->SetHeight(tm.tmHeight + 6);
}

bool TZKVOfficeFrame::Before(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_NCCALCSIZE: {
            auto* r = reinterpret_cast<RECT*>(Message.LParam); // the first rectangle in both forms
            // Shrinks the client area by kFrame on every side, leaving the ring the frame paints
            // into.
            InflateRect(r, -kFrame, -kFrame);
            Message.Result = 0;
            return true;
        }
        case WM_NCPAINT:
            // Returning true skips the default non-client painting, which would draw over the
            // custom frame.
            Paint();
            Message.Result = 0;
            return true;
        case WM_PRINT:
            // The frame is the control's own: the system would print none. The client part follows inside it.
            if ((Message.LParam & PRF_NONCLIENT) && edit_->HandleAllocated()) {
                HDC dc = reinterpret_cast<HDC>(Message.WParam);
                PaintTo(dc);
                if (Message.LParam & PRF_CLIENT) {
                    const int saved = SaveDC(dc);
                    // Shifts the origin past the frame so the client drawing lands inside it.
                    // PRF_NONCLIENT is cleared so the default handler does not print a frame of
                    // its own.
                    OffsetViewportOrgEx(dc, kFrame, kFrame, nullptr);
                    Message.Result = CallWindowProcW(DefWindowProcW, edit_->Handle(), WM_PRINT, Message.WParam,
                                                     Message.LParam & ~static_cast<LPARAM>(PRF_NONCLIENT));
                    RestoreDC(dc, saved);
                }
                return true;
            }
            // Without the non-client flag or a handle, WM_PRINT goes to the normal handling.
            return false;
        default:
            return false;
    }
}

void TZKVOfficeFrame::After(const TMessage& Message)
{
    // Runs after the base handler, so the focus, enabled state and font have already changed when
    // the frame is repainted.
    switch (Message.Msg) {
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            mouseOver_ = Message.Msg == CM_MOUSEENTER;
            Paint();
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Paint();
            break;
        case CM_ENABLEDCHANGED:
            // The colour follows the enabled state, and the inner ring, painted in the edit's
            // colour, follows with it.
            edit_->SetColor(edit_->Enabled() ? clWindow : clBtnFace);
            Paint();
            break;
        case CM_FONTCHANGED:
            AdjustHeight();
            break;
        default:
            break;
    }
}

// ---- TZKVOfficeEdit -----------------------------------------------------------------------------------------
TZKVOfficeEdit::TZKVOfficeEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    // The system border is turned off because the frame comes from the non-client messages handled
    // by frame_.
    SetBorderStyle(bsNone);
    SetCtl3D(false);
    SetAutoSize(false);
    SetHeight(19);
}

void TZKVOfficeEdit::Dispatch(TMessage& Message)
{
    // Messages that Before handles never reach the edit. All others go to the edit first and then
    // to After.
    if (frame_.Before(Message))
        return;
    TCustomEdit::Dispatch(Message);
    frame_.After(Message);
}

void TZKVOfficeEdit::Loaded()
{
    TCustomEdit::Loaded();
    frame_.AdjustHeight();
}

void TZKVOfficeEdit::Publish(TPublisher<TZKVOfficeEdit>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.String(
        "Text", [](const TZKVOfficeEdit* e) { return e->Text(); },
        [](TZKVOfficeEdit* e, const std::string& v) { e->SetText(v); });
    p.Integer("MaxLength", &TZKVOfficeEdit::MaxLength, &TZKVOfficeEdit::SetMaxLength, 0);
    p.Char("PasswordChar", &TZKVOfficeEdit::PasswordChar, &TZKVOfficeEdit::SetPasswordChar, U'\0');
    p.Enum("CharCase", &TZKVOfficeEdit::CharCase, &TZKVOfficeEdit::SetCharCase, ecNormal);
    p.Boolean("ReadOnly", &TZKVOfficeEdit::ReadOnly, &TZKVOfficeEdit::SetReadOnly, false);
    p.Boolean("HideSelection", &TZKVOfficeEdit::HideSelection, &TZKVOfficeEdit::SetHideSelection, true);
    PUBLISH_CONTROL_EVENT(TZKVOfficeEdit, OnChange);
}

// ---- TZKVDBOfficeEdit ---------------------------------------------------------------------------------------
TZKVDBOfficeEdit::TZKVDBOfficeEdit(TComponent* AOwner) : TDBEdit(AOwner)
{
    // Same setup as TZKVOfficeEdit, since both edits use the same frame helper.
    SetBorderStyle(bsNone);
    SetCtl3D(false);
    SetAutoSize(false);
    SetHeight(19);
}

void TZKVDBOfficeEdit::Dispatch(TMessage& Message)
{
    // Same message routing as TZKVOfficeEdit::Dispatch, around the data-aware base.
    if (frame_.Before(Message))
        return;
    TDBEdit::Dispatch(Message);
    frame_.After(Message);
}

void TZKVDBOfficeEdit::Loaded()
{
    TDBEdit::Loaded();
    frame_.AdjustHeight();
}

void TZKVDBOfficeEdit::Publish(TPublisher<TZKVDBOfficeEdit>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Component("DataSource", &TZKVDBOfficeEdit::DataSource, &TZKVDBOfficeEdit::SetDataSource);
    p.String("DataField", &TZKVDBOfficeEdit::DataField, &TZKVDBOfficeEdit::SetDataField);
    p.Integer("MaxLength", &TZKVDBOfficeEdit::MaxLength, &TZKVDBOfficeEdit::SetMaxLength, 0);
    p.Char("PasswordChar", &TZKVDBOfficeEdit::PasswordChar, &TZKVDBOfficeEdit::SetPasswordChar, U'\0');
    p.Enum("CharCase", &TZKVDBOfficeEdit::CharCase, &TZKVDBOfficeEdit::SetCharCase, ecNormal);
    p.Boolean("ReadOnly", &TZKVDBOfficeEdit::ReadOnly, &TZKVDBOfficeEdit::SetReadOnly, false);
    p.Boolean("HideSelection", &TZKVDBOfficeEdit::HideSelection, &TZKVDBOfficeEdit::SetHideSelection, true);
    PUBLISH_CONTROL_EVENT(TZKVDBOfficeEdit, OnChange);
}
