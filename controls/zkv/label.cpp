// TZKVCustomLabel and TZKVLabel: labels whose caption is drawn in the set's 3-D text (or filled with a
// background) inside an optional frame, over their colour or a background.
#include "controls/zkv/label.h"

#include <algorithm>

#include "controls/zkv/background.h"
#include "controls/zkv/painters.h"
#include "platform/controls/messages.h"
#include "platform/graphics/colors.h"
#include "platform/rtl/strings.h"

// Paints a label as colour and background, then caption, then frame. The caption goes through the
// 3-D text passes, or, with a font background, through DrawTextFilled. That function draws the
// offset passes plainly and fills the face's letters with the background through a mask. The two
// background properties share one client membership. Every change to text, font, enabling,
// wrapping or accelerator display resizes the label through Fit when AutoSize is on.
IMPLEMENT_CLASS(TZKVCustomLabel)
IMPLEMENT_CLASS(TZKVLabel)

namespace {

void DrawPass(HDC DC, const std::wstring& Text, const TZKVTextPass& Pass, UINT Flags)
{
    // One pass: its colour, then the text laid out in its own rectangle with no clipping.
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Pass.color)));
    RECT rc{Pass.rect.Left, Pass.rect.Top, Pass.rect.Right, Pass.rect.Bottom};
    DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &rc, Flags | DT_NOCLIP);
}

} // namespace

void DrawTextFilled(const TZKVFont3D& Font3D, TCanvas* Canvas, const std::string& Text, TRect R, bool Enabled,
                    UINT Flags, TZKVBackground* Fill)
{
    // Disabled text or no fill falls back to the plain 3-D drawing.
    if (!Fill || !Enabled) {
        DrawText3D(Font3D, Canvas, Text, R, Enabled, Flags);
        return;
    }
    HDC dc = Canvas->Handle();
    HFONT font = Canvas->Font()->Handle();
    // Font, background mode and both colours are saved here and put back at the end, so the
    // caller's canvas is left as it was found.
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText = GetTextColor(dc);
    const COLORREF oldBk = GetBkColor(dc);
    const std::wstring text = Utf8ToUtf16(Text);
    std::vector<TZKVTextPass> passes = Font3DPasses(Font3D.Values(), Canvas->Font()->Color(), R, true);
    // The last pass is the face; the others are the offset passes drawn in their colours beneath
    // it.
    const TRect face = passes.back().rect;
    passes.pop_back();
    for (const TZKVTextPass& pass : passes)
        DrawPass(dc, text, pass, Flags);

    const int w = face.Width(), h = face.Height();
    if (w > 0 && h > 0) {
        // The letters as a mask (black on white), the fill painted over the face's size; the fill shows
        // only where the mask is black.
        HDC maskDC = CreateCompatibleDC(dc);
        HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
        HGDIOBJ oldMask = SelectObject(maskDC, mask);
        PatBlt(maskDC, 0, 0, w, h, WHITENESS);
        SelectObject(maskDC, font);
        SetBkMode(maskDC, TRANSPARENT);
        SetTextColor(maskDC, RGB(0, 0, 0));
        RECT rc{0, 0, w, h};
        DrawTextW(maskDC, text.c_str(), static_cast<int>(text.size()), &rc, Flags | DT_NOCLIP);

        HDC fillDC = CreateCompatibleDC(dc);
        HBITMAP fill = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ oldFill = SelectObject(fillDC, fill);
        Fill->PaintTo(fillDC, w, h, true);
        SetTextColor(fillDC, RGB(0, 0, 0));
        SetBkColor(fillDC, RGB(255, 255, 255));
        // The mask is monochrome with 0 bits under the letters, so dest AND NOT source keeps the
        // fill there and turns it black everywhere else.
        constexpr DWORD kDestAndNotSource = 0x00220326;
        BitBlt(fillDC, 0, 0, w, h, maskDC, 0, 0, kDestAndNotSource);

        // Black text and white background colours make the 1-bit mask copy onto a colour surface
        // as black letters on white.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        // AND with the mask blacks out the letters' pixels and leaves the rest. OR with the fill,
        // which is black outside the letters, then puts the fill only into them.
        BitBlt(dc, face.Left, face.Top, w, h, maskDC, 0, 0, SRCAND);
        BitBlt(dc, face.Left, face.Top, w, h, fillDC, 0, 0, SRCPAINT);

        SelectObject(fillDC, oldFill);
        DeleteObject(fill);
        DeleteDC(fillDC);
        SelectObject(maskDC, oldMask);
        DeleteObject(mask);
        DeleteDC(maskDC);
    }
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// ---- TZKVCustomLabel ----------------------------------------------------------------------------------------
TZKVCustomLabel::TZKVCustomLabel(TComponent* AOwner)
    : TCustomLabel(AOwner), font3D_(std::make_unique<TZKVFont3D>(this)), frame_(std::make_unique<TZKVFrame>(this))
{
    frame_->SetFrameStyle(frameNone);
    font3D_->OnChange = TNotifyEvent(this, &TZKVCustomLabel::DescriptionChanged);
    frame_->OnChange = TNotifyEvent(this, &TZKVCustomLabel::DescriptionChanged);
}

TZKVCustomLabel::~TZKVCustomLabel()
{
    if (fontBackground_)
        fontBackground_->RemoveClient(this);
    // Leaves a background once even when both properties name it.
    if (background_ && background_ != fontBackground_)
        background_->RemoveClient(this);
}

// Shared by both background setters. Example: both properties name B and Background is set to
// null; B still equals fontBackground_, so the label stays its client.
void TZKVCustomLabel::SetBackgroundField(TZKVBackground*& Field, TZKVBackground* Value)
{
    if (Field == Value)
        return;
    TZKVBackground* old = Field;
    Field = Value;
    // The label stays a client while either property still names the old background.
    if (old && old != fontBackground_ && old != background_)
        old->RemoveClient(this);
    if (Value)
        Value->AddClient(this);
    Invalidate();
}

void TZKVCustomLabel::SetFontBackground(TZKVBackground* Value)
{
    SetBackgroundField(fontBackground_, Value);
}

void TZKVCustomLabel::SetBackground(TZKVBackground* Value)
{
    SetBackgroundField(background_, Value);
}

void TZKVCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomLabel::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Both are checked, since one background may fill both roles.
    if (AComponent == fontBackground_)
        fontBackground_ = nullptr;
    if (AComponent == background_)
        background_ = nullptr;
}

void TZKVCustomLabel::SetAutoSize(bool Value)
{
    TCustomLabel::SetAutoSize(Value);
    // Each setter that changes the text's size re-runs Fit.
    Fit();
}

void TZKVCustomLabel::SetWordWrap(bool Value)
{
    TCustomLabel::SetWordWrap(Value);
    Fit();
}

void TZKVCustomLabel::SetShowAccelChar(bool Value)
{
    TCustomLabel::SetShowAccelChar(Value);
    Fit();
}

void TZKVCustomLabel::Dispatch(TMessage& Message)
{
    TCustomLabel::Dispatch(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED || Message.Msg == CM_ENABLEDCHANGED)
        Fit();
}

void TZKVCustomLabel::Loaded()
{
    TCustomLabel::Loaded();
    Fit();
}

TRect TZKVCustomLabel::TextRect() const
{
    TRect r = ClientRect();
    // Top and bottom give up the frame width only when a frame is drawn; the right side gives up
    // Thickness, and the left side gives up nothing.
    const int v = frame_->FrameStyle() == frameNone ? 0 : frame_->FrameWidth();
    r.Top += v;
    r.Bottom -= v;
    r.Right -= frame_->Thickness();
    return r;
}

UINT TZKVCustomLabel::TextFlags() const
{
    // Indexed by Alignment's ordinal, so its order is left, right, centre.
    static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return align[Alignment()] | (WordWrap() ? DT_WORDBREAK : 0) | DT_EXPANDTABS | (ShowAccelChar() ? 0 : DT_NOPREFIX);
}

void TZKVCustomLabel::Fit()
{
    // Skipped during loading; Loaded calls it once all the properties are in.
    if (!AutoSize() || ComponentState().Contains(csLoading))
        return;
    // How far the 3-D passes reach right of and below the text's own place.
    int dx = 0, dy = 0;
    // The passes are laid out from (0, 0) in a huge rectangle, so their largest Left and Top are
    // how far the effect reaches. Offsets (0,0), (1,1) and (2,2) give dx = dy = 2.
    for (const TZKVTextPass& pass :
         Font3DPasses(font3D_->Values(), Font()->Color(), Rect(0, 0, 0x7FFF, 0x7FFF), Enabled())) {
        dx = std::max(dx, pass.rect.Left);
        dy = std::max(dy, pass.rect.Top);
    }
    const int v = frame_->FrameStyle() == frameNone ? 0 : frame_->FrameWidth();
    const int extraW = dx + frame_->Thickness();
    const int extraH = dy + 2 * v;

    HDC screen = GetDC(nullptr);
    TCanvas measure;
    measure.SetHandle(screen);
    // Wrapping measures within the current width less the extras, at least 1; otherwise the width
    // is effectively unlimited.
    TRect r = Rect(0, 0, WordWrap() ? std::max(1, Width() - extraW) : 0x7FFF, 0);
    DoDrawText(&measure, r, DT_EXPANDTABS | DT_CALCRECT | (WordWrap() ? DT_WORDBREAK : 0));
    measure.SetHandle(nullptr);
    ReleaseDC(nullptr, screen);

    const int w = WordWrap() ? Width() : r.Right + extraW;
    const int h = r.Bottom + extraH;
    int x = Left();
    // Right-justified, unwrapped text keeps its right edge: Left 10, Width 100 and a new width of
    // 80 give x = 30, with the edge staying at 110.
    if (Alignment() == taRightJustify && !WordWrap())
        x += Width() - w;
    SetBounds(x, Top(), w, h);
}

void TZKVCustomLabel::Paint()
{
    TCanvas* c = Canvas();
    // Transparent skips both the colour and the background, leaving only the text and frame.
    if (!Transparent()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(ClientRect());
        if (background_)
            background_->PaintTo(c->Handle(), Width(), Height(), true);
    }
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    if (fontBackground_)
        DrawTextFilled(*font3D_, c, Caption(), TextRect(), Enabled(), TextFlags(), fontBackground_);
    else
        DrawText3D(*font3D_, c, Caption(), TextRect(), Enabled(), TextFlags());
    // Drawn last, so the frame lies over any fill or text.
    DrawFrame(*frame_, c, ClientRect());
}

// ---- TZKVLabel ----------------------------------------------------------------------------------------------
TZKVLabel::TZKVLabel(TComponent* AOwner) : TZKVCustomLabel(AOwner)
{
    // TZKVLabel starts bold at 12 points.
    Font()->SetStyle(TFontStyles{fsBold});
    Font()->SetSize(12);
}

void TZKVLabel::Publish(TPublisher<TZKVLabel>& p)
{
    PublishZKVLabel(p);
    p.Boolean("ShowAccelChar", &TZKVLabel::ShowAccelChar, &TZKVLabel::SetShowAccelChar, true);
}
