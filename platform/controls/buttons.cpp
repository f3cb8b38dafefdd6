// TBitBtn and TSpeedButton: glyph layout, transparent and embossed glyph drawing, the stock kinds' pictures.
#include "platform/controls/buttons.h"

#include "platform/controls/controls_publish.h"
#include "platform/controls/controls_texts.h"
#include "platform/rtl/strings.h"

#include <algorithm>

IMPLEMENT_CLASS(TBitBtn)
IMPLEMENT_CLASS(TSpeedButton)

namespace {

constexpr DWORD kPSDPxax = 0x00B8074A; // brush where the mono source is black, destination where white

// Square images side by side: up to four of them are the button's states; a longer strip is one picture.
int StripCount(TBitmap* glyph)
{
    // Integer division counts whole squares: a 64 x 16 strip gives 4, an 80 x 16 strip gives 5,
    // which is out of range and so falls back to 1. Both callers check Height() > 0 before
    // calling, since the division needs a non-zero height.
    int n = glyph->Width() / glyph->Height();
    return n >= 1 && n <= 4 ? n : 1;
}

TSize TextSize(HDC dc, HFONT font, const std::wstring& text)
{
    // Empty text measures 0 x 0, so LayoutButton sees Text.cx == 0, drops the spacing and lays out
    // the glyph alone.
    if (text.empty())
        return TSize{0, 0};
    HGDIOBJ old = SelectObject(dc, font);
    // With DT_CALCRECT, DrawTextW only widens and heightens this zero rect to the text's extent
    // and draws nothing.
    RECT r{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    // Puts the DC's previous font back so the measurement leaves the DC as it was.
    SelectObject(dc, old);
    return TSize{r.right - r.left, r.bottom - r.top};
}

void DrawCaption(HDC dc, HFONT font, TColor color, const std::wstring& text, const TRect& r, bool enabled)
{
    if (text.empty())
        return;
    HGDIOBJ old = SelectObject(dc, font);
    // Transparent mode keeps the face and glyph painted earlier visible between the letters.
    SetBkMode(dc, TRANSPARENT);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // The disabled caption is drawn twice: first in highlight, shifted one pixel down and right,
    // then in shadow at the true place. This gives an etched look.
    if (!enabled) {
        OffsetRect(&rc, 1, 1);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, flags);
        OffsetRect(&rc, -1, -1);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    } else {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(color)));
    }
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, flags);
    SelectObject(dc, old);
}

// Glyph and caption of a button face.
void DrawFace(HDC dc, const TRect& client, TBitmap* glyph, int numGlyphs, int index, bool embossed, TControl* c,
              TButtonLayout layout, int margin, int spacing, TPoint offset, bool enabled)
{
    // Caption() is UTF-8; the wide drawing calls need UTF-16.
    std::wstring text = Utf8ToUtf16(c->Caption());
    TSize g{0, 0};
    // One image's width is the strip width over the image count; max guards against a count of
    // zero. For example, 64 x 16 with 4 images gives 16 x 16.
    if (glyph && !glyph->Empty())
        g = TSize{glyph->Width() / std::max(numGlyphs, 1), glyph->Height()};
    TSize t = TextSize(dc, c->Font()->Handle(), text);
    // The '&' of an accelerator takes no room.
    TButtonLayoutResult at = LayoutButton(client, g, t, layout, margin, spacing);
    // A missing or empty glyph keeps g at 0 x 0. Nothing is drawn for it, and the caption is
    // centred alone.
    if (g.cx > 0)
        DrawGlyph(dc, glyph, numGlyphs, index, at.glyph.X + offset.X, at.glyph.Y + offset.Y, embossed);
    // The pressed offset moves the text rectangle as well as the glyph, so the whole face shifts
    // together.
    TRect tr = at.text;
    tr.Left += offset.X;
    tr.Right += offset.X;
    tr.Top += offset.Y;
    tr.Bottom += offset.Y;
    DrawCaption(dc, c->Font()->Handle(), c->Font()->Color(), text, tr, enabled);
}

} // namespace

TButtonLayoutResult LayoutButton(const TRect& Client, TSize Glyph, TSize Text, TButtonLayout Layout, int Margin,
                                 int Spacing)
{
    // Left and right layouts share the client's width along one line; top and bottom layouts share
    // its height.
    bool across = Layout == blGlyphLeft || Layout == blGlyphRight;
    int avail = across ? Client.Width() : Client.Height();
    int glyphLen = across ? Glyph.cx : Glyph.cy;
    int textLen = across ? Text.cx : Text.cy;
    // Without a glyph or without text there is no gap. This also replaces a Spacing of -1, so a
    // lone item always takes the centring branch below.
    if (Glyph.cx == 0 || Text.cx == 0)
        Spacing = 0;
    if (Margin == -1) {
        if (Spacing == -1) {
            // Both automatic: the free length is cut into three equal parts, for the margin, the
            // gap and the far edge. With avail 75, glyph 16 and text 30: (75 - 16 - 30) / 3 = 9,
            // so the glyph is at 9 and the text at 34.
            Margin = Spacing = (avail - glyphLen - textLen) / 3;
        } else {
            // The pair is centred, and the +1 gives an odd leftover pixel to the leading side.
            // With avail 75, glyph 16, spacing 4 and text 30: (75 - 16 - 4 - 30 + 1) / 2 = 13, so
            // the glyph is at 13 and the text at 33, leaving 12 after it.
            Margin = (avail - glyphLen - Spacing - textLen + 1) / 2;
        }
    } else if (Spacing == -1) {
        // A fixed margin with automatic spacing halves what remains between the gap and the far
        // edge.
        Spacing = (avail - Margin - glyphLen - textLen) / 2;
    }
    int glyphAt, textAt;
    if (Layout == blGlyphLeft || Layout == blGlyphTop) {
        glyphAt = Margin;
        textAt = glyphAt + glyphLen + Spacing;
    } else {
        // For right and bottom layouts the margin is measured from the far edge, and the text
        // comes before the glyph. With avail 75, margin 13, glyph 16, spacing 4 and text 30, the
        // glyph is at 46 and the text at 12.
        glyphAt = avail - Margin - glyphLen;
        textAt = glyphAt - Spacing - textLen;
    }
    TButtonLayoutResult r;
    if (across) {
        // On the other axis each item is centred on its own, with the same +1 rounding.
        r.glyph = Point(Client.Left + glyphAt, Client.Top + (Client.Height() - Glyph.cy + 1) / 2);
        int ty = Client.Top + (Client.Height() - Text.cy + 1) / 2;
        r.text = Rect(Client.Left + textAt, ty, Client.Left + textAt + Text.cx, ty + Text.cy);
    } else {
        r.glyph = Point(Client.Left + (Client.Width() - Glyph.cx + 1) / 2, Client.Top + glyphAt);
        int tx = Client.Left + (Client.Width() - Text.cx + 1) / 2;
        r.text = Rect(tx, Client.Top + textAt, tx + Text.cx, Client.Top + textAt + Text.cy);
    }
    return r;
}

void DrawGlyph(HDC DC, TBitmap* Glyph, int NumGlyphs, int Index, int X, int Y, bool Embossed)
{
    if (!Glyph || Glyph->Empty())
        return;
    NumGlyphs = std::max(NumGlyphs, 1);
    int w = Glyph->Width() / NumGlyphs, h = Glyph->Height();
    // An index past the strip falls back to the first image instead of reading outside the bitmap.
    if (Index < 0 || Index >= NumGlyphs)
        Index = 0;
    // Images sit side by side, so image 2 of 16-pixel images starts at x = 32.
    int sx = Index * w;
    HDC src = Glyph->Canvas()->Handle();
    COLORREF transparent = static_cast<COLORREF>(ColorToRGB(Glyph->TransparentColor()));
    HDC maskDC = CreateCompatibleDC(DC);
    // A monochrome bitmap of one image's size holds the mask.
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    // When a colour DC is copied to a monochrome one, pixels equal to the source background colour
    // become white and all others black. This makes the transparent colour the white of the mask.
    COLORREF oldSrcBk = SetBkColor(src, transparent);
    BitBlt(maskDC, 0, 0, w, h, src, sx, 0, SRCCOPY); // transparent pixels white, the picture black
    // When the monochrome mask is copied to a colour DC, its 0 bits take the text colour and its 1
    // bits the background colour. Black and white make it a plain AND mask.
    COLORREF oldText = SetTextColor(DC, RGB(0, 0, 0));
    COLORREF oldBk = SetBkColor(DC, RGB(255, 255, 255));
    if (Embossed) {
        // White parts count as background too: only the dark lines of the picture stand out.
        SetBkColor(src, RGB(255, 255, 255));
        BitBlt(maskDC, 0, 0, w, h, src, sx, 0, SRCPAINT);
        HBRUSH light = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        HBRUSH dark = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
        HGDIOBJ oldBrush = SelectObject(DC, light);
        // The highlight copy lies one pixel down and right, and the shadow copy at X,Y covers most
        // of it. Only a highlight rim stays visible, which gives the sunken look.
        BitBlt(DC, X + 1, Y + 1, w, h, maskDC, 0, 0, kPSDPxax);
        SelectObject(DC, dark);
        BitBlt(DC, X, Y, w, h, maskDC, 0, 0, kPSDPxax);
        SelectObject(DC, oldBrush);
        DeleteObject(light);
        DeleteObject(dark);
    } else {
        // XOR, AND, XOR: where the mask is white, d ^ s ^ s gives d back, so the background shows;
        // where it is black, (d ^ s) & 0 ^ s gives s, the picture.
        BitBlt(DC, X, Y, w, h, src, sx, 0, SRCINVERT);
        BitBlt(DC, X, Y, w, h, maskDC, 0, 0, SRCAND);
        BitBlt(DC, X, Y, w, h, src, sx, 0, SRCINVERT);
    }
    // The DC colours are restored, and the mask is deselected before it is deleted, since a bitmap
    // still selected into a DC should not be deleted.
    SetTextColor(DC, oldText);
    SetBkColor(DC, oldBk);
    SetBkColor(src, oldSrcBk);
    SelectObject(maskDC, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
}

std::string BitBtnCaption(TBitBtnKind Kind)
{
    // Kind indexes the table directly, so it must be one of the enum's values.
    return ControlsText::BitBtnCaptions[Kind];
}

TModalResult BitBtnModalResult(TBitBtnKind Kind)
{
    // Entries follow the enum order. bkHelp and bkClose get mrNone; a close button closes its form
    // in Click instead.
    static const TModalResult results[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                           mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
    return results[Kind];
}

std::unique_ptr<TBitmap> MakeKindGlyph(TBitBtnKind Kind)
{
    auto bmp = std::make_unique<TBitmap>();
    // A custom kind has no stock picture, so an empty bitmap is returned.
    if (Kind == bkCustom)
        return bmp;
    bmp->SetSize(18, 18);
    TCanvas* c = bmp->Canvas();
    // Olive is the background; the bottom-left pixel makes it transparent.
    c->Brush()->SetColor(clOlive);
    c->FillRect(Rect(0, 0, 18, 18));
    // A clear brush makes the outlines below unfilled; the abort, retry and close cases switch
    // back to a solid brush where they need a filled shape.
    c->Brush()->SetStyle(bsClear);
    auto pen = [&](TColor color, int width) {
        c->Pen()->SetColor(color);
        c->Pen()->SetWidth(width);
    };
    // A three-point tick; dx moves it sideways, so bkAll draws two thinner ticks four pixels
    // apart.
    auto check = [&](int dx) { c->Polyline({Point(3 + dx, 9), Point(7 + dx, 13), Point(14 + dx, 4)}); };
    switch (Kind) {
        case bkOK:
        case bkYes:
            pen(clGreen, 3);
            check(0);
            break;
        case bkAll:
            pen(clGreen, 2);
            check(-2);
            check(2);
            break;
        case bkCancel:
            pen(clRed, 3);
            c->MoveTo(4, 4);
            c->LineTo(14, 14);
            c->MoveTo(14, 4);
            c->LineTo(4, 14);
            break;
        case bkNo:
            pen(clRed, 2);
            c->Ellipse(2, 2, 16, 16);
            c->MoveTo(5, 13);
            c->LineTo(13, 5);
            break;
        case bkAbort:
            pen(clRed, 1);
            c->Brush()->SetColor(clRed);
            c->Brush()->SetStyle(bsSolid);
            c->Ellipse(1, 1, 17, 17);
            pen(clWhite, 2);
            c->MoveTo(6, 6);
            c->LineTo(12, 12);
            c->MoveTo(12, 6);
            c->LineTo(6, 12);
            break;
        case bkRetry:
            pen(clGreen, 2);
            c->Arc(3, 3, 15, 15, 15, 9, 9, 3);
            c->Brush()->SetColor(clGreen);
            c->Brush()->SetStyle(bsSolid);
            pen(clGreen, 1);
            // A filled triangle at the top of the arc, pointing left, forms the arrowhead.
            c->Polygon({Point(9, 0), Point(9, 6), Point(5, 3)});
            break;
        case bkIgnore:
            pen(clNavy, 2);
            c->MoveTo(4, 9);
            c->LineTo(14, 9);
            c->Polyline({Point(10, 5), Point(14, 9), Point(10, 13)});
            break;
        case bkHelp:
            // A question mark: the hook over the top from the left down to the middle, the stem, the dot.
            pen(clNavy, 2);
            c->Arc(5, 2, 14, 11, 9, 11, 5, 6);
            c->MoveTo(9, 10);
            c->LineTo(9, 13);
            // The dot is a two-pixel stroke below a gap under the stem.
            c->MoveTo(9, 15);
            c->LineTo(9, 17);
            break;
        case bkClose:
            pen(clTeal, 1);
            c->Brush()->SetColor(clTeal);
            c->Brush()->SetStyle(bsSolid);
            // A filled teal rectangle with a small yellow square in its right half.
            c->Rectangle(4, 2, 14, 16);
            c->Brush()->SetColor(clYellow);
            c->FillRect(Rect(10, 8, 12, 10));
            break;
        default:
            break;
    }
    return bmp;
}

// ---- TBitBtn -----------------------------------------------------------------------------------------------
TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), glyph_(std::make_unique<TBitmap>())
{
    // Every change of the bitmap repaints. While SetKind loads a stock picture, settingKind_ keeps
    // that picture from counting as custom; any other non-empty assignment does count. This flag
    // decides whether Glyph is stored.
    glyph_->OnChange = [this](TObject*) {
        if (!settingKind_)
            customGlyph_ = !glyph_->Empty();
        Invalidate();
    };
}

TBitBtn::~TBitBtn()
{
    // Clears the callback, which captures this, so no later change of the bitmap reaches a button
    // that is being destroyed.
    glyph_->OnChange = nullptr;
}

void TBitBtn::CreateParams(TCreateParams& Params)
{
    TButton::CreateParams(Params);
    // The button-type bits are replaced by BS_OWNERDRAW, so the face is drawn by DrawItem through
    // the CN_DRAWITEM case in Dispatch.
    Params.Style = (Params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TBitBtn::SetButtonStyle(bool ADefault)
{
    // An owner-drawn button keeps its style; the frame is drawn here.
    if (shownDefault_ == ADefault)
        return;
    // shownDefault_ decides in DrawItem whether the black default frame is drawn.
    shownDefault_ = ADefault;
    Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    if (kind_ == Value)
        return;
    // kind_ is set before the caption and modal result, so IsCustomCaption and IsCustomModalResult
    // compare against the new kind. Switching to bkCustom leaves caption, glyph and the other
    // properties unchanged.
    kind_ = Value;
    if (Value == bkCustom)
        return;
    // Each stock kind sets both flags, so moving from bkOK to bkClose clears Default.
    SetDefault(Value == bkOK || Value == bkYes);
    SetCancel(Value == bkCancel || Value == bkNo);
    // Form data may give its own caption before the kind.
    if (!ComponentState().Contains(csLoading) || Caption().empty())
        SetCaption(BitBtnCaption(Value));
    SetModalResult(BitBtnModalResult(Value));
    settingKind_ = true;
    glyph_->Assign(MakeKindGlyph(Value).get());
    settingKind_ = false;
    customGlyph_ = false;
    // Stock pictures are single 18 x 18 images. The count is set directly, and the Invalidate
    // below repaints for it.
    numGlyphs_ = 1;
    Invalidate();
}

void TBitBtn::SetGlyph(const TBitmap* Value)
{
    glyph_->Assign(Value);
    // This overrides what OnChange set, so assigning null or an empty bitmap clears the custom
    // flag.
    customGlyph_ = Value && !Value->Empty();
    // A strip of square images says how many it holds.
    if (customGlyph_ && glyph_->Height() > 0 && glyph_->Width() % glyph_->Height() == 0)
        SetNumGlyphs(StripCount(glyph_.get()));
}

void TBitBtn::SetNumGlyphs(int Value)
{
    // The range 1 to 4 matches the strip states: 0 up, 1 disabled, 2 pressed, 3 held down (used
    // only by speed buttons).
    Value = std::clamp(Value, 1, 4);
    if (numGlyphs_ == Value)
        return;
    numGlyphs_ = Value;
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value)
{
    if (layout_ == Value)
        return;
    layout_ = Value;
    Invalidate();
}

void TBitBtn::SetMargin(int Value)
{
    // Anything below -1 means automatic centring, as -1 does; Spacing takes any value.
    Value = std::max(Value, -1);
    if (margin_ == Value)
        return;
    margin_ = Value;
    Invalidate();
}

void TBitBtn::SetSpacing(int Value)
{
    if (spacing_ == Value)
        return;
    spacing_ = Value;
    Invalidate();
}

void TBitBtn::Click()
{
    // Inside a form, a close button closes it and calls TButtonControl::Click, bypassing
    // TButton::Click. Without a form it acts as an ordinary button.
    if (kind_ == bkClose) {
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            TButtonControl::Click();
            return;
        }
    }
    TButton::Click();
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& D)
{
    HDC dc = D.hDC;
    RECT r = D.rcItem;
    bool pushed = (D.itemState & ODS_SELECTED) != 0;
    bool focused = (D.itemState & ODS_FOCUS) != 0;
    bool enabled = !(D.itemState & ODS_DISABLED);
    HBRUSH face = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color())));
    FillRect(dc, &r, face);
    DeleteObject(face);
    // The default or focused frame takes one pixel, and the push frame 2 more, before the face
    // area is known.
    if (shownDefault_ || focused) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED | DFCS_FLAT : 0));
    InflateRect(&r, -2, -2);
    TRect client = Rect(r.left, r.top, r.right, r.bottom);
    // Disabled uses image 1 and pressed image 2, otherwise image 0. A shorter strip falls back to
    // 0, so 2 images while pressed still show image 0.
    int index = !enabled ? 1 : pushed ? 2 : 0;
    // Only a single-image glyph is embossed when disabled; a strip with a disabled image shows
    // that image instead.
    bool embossed = !enabled && numGlyphs_ < 2;
    DrawFace(dc, client, glyph_.get(), numGlyphs_, index < numGlyphs_ ? index : 0, embossed, this, layout_, margin_,
             spacing_, pushed ? Point(1, 1) : Point(0, 0), enabled);
    if (focused) {
        RECT f = r;
        InflateRect(&f, -1, -1);
        ::DrawFocusRect(dc, &f);
    }
}

void TBitBtn::Dispatch(TMessage& Message)
{
    if (Message.Msg == CN_DRAWITEM) {
        // LParam carries the DRAWITEMSTRUCT, and a result of 1 reports the item as drawn.
        DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
        Message.Result = 1;
        return;
    }
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_ENABLEDCHANGED) {
        // The base handles these first. The owner-drawn face draws caption and enabled look
        // itself, so it must repaint after them.
        TButton::Dispatch(Message);
        Invalidate();
        return;
    }
    TButton::Dispatch(Message);
}

void TBitBtn::Publish(TPublisher<TBitBtn>& p)
{
    PublishWinControl(p, {.color = clBtnFace, .tabStop = true});
    p.Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, bkCustom);
    // Caption and modal result are stored only when they differ from the kind's own, and the glyph
    // only when custom. This way a stock kind restores them on load.
    PublishCaption(p).Stored(&TBitBtn::IsCustomCaption);
    p.Boolean("Default", &TBitBtn::Default, &TBitBtn::SetDefault, false);
    p.Boolean("Cancel", &TBitBtn::Cancel, &TBitBtn::SetCancel, false);
    p.Integer("ModalResult", &TBitBtn::ModalResult, &TBitBtn::SetModalResult, mrNone)
        .Stored(&TBitBtn::IsCustomModalResult);
    p.Object("Glyph", &TBitBtn::Glyph).Stored(&TBitBtn::IsCustomGlyph);
    p.Integer("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, 1);
    p.Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, blGlyphLeft);
    p.Integer("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, -1);
    p.Integer("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, 4);
}

// ---- Speed buttons -------------------------------------------------------------------------------------------
void NotifyButtonGroup(TControl* Button, int GroupIndex)
{
    // A button without a parent has no siblings to tell.
    if (!Button->Parent())
        return;
    // WParam carries the group and LParam the sender, which TakeGroupNotice reads back.
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(GroupIndex), reinterpret_cast<LPARAM>(Button), 0};
    Button->Parent()->Broadcast(m);
}

void ClickOnDialogChar(TControl* Button, TMessage& Message)
{
    // The character must be the caption's accelerator, and the button must be enabled, visible and
    // on a parent that is showing.
    if (IsAccel(static_cast<wchar_t>(Message.WParam), Button->Caption()) && Button->Enabled() && Button->Visible() &&
        Button->Parent() && Button->Parent()->IsShowing()) {
        Button->Click();
        Message.Result = 1;
    }
}

// ---- TSpeedButton ------------------------------------------------------------------------------------------
TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), glyph_(std::make_unique<TBitmap>())
{
    // Clicks come on release inside the button, from MouseUp.
    controlStyle_ = TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque};
    width_ = 23;
    height_ = 22;
    color_ = clBtnFace;
    parentColor_ = false;
    // Every glyph change goes through GlyphChanged, which recounts the images and repaints. Unlike
    // TBitBtn, no custom flag is kept.
    glyph_->OnChange = [this](TObject*) { GlyphChanged(); };
}

TSpeedButton::~TSpeedButton()
{
    glyph_->OnChange = nullptr;
}

void TSpeedButton::GlyphChanged()
{
    // The count is recomputed only when the width is a whole multiple of the height; for example,
    // 46 x 23 gives 2. Any other shape keeps the previous count.
    if (glyph_->Height() > 0 && glyph_->Width() % glyph_->Height() == 0)
        numGlyphs_ = StripCount(glyph_.get());
    Invalidate();
}

void TSpeedButton::SetGlyph(const TBitmap* Value)
{
    glyph_->Assign(Value);
}

void TSpeedButton::SetNumGlyphs(int Value)
{
    Value = std::clamp(Value, 1, 4);
    if (numGlyphs_ == Value)
        return;
    numGlyphs_ = Value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    if (layout_ == Value)
        return;
    layout_ = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int Value)
{
    Value = std::max(Value, -1);
    if (margin_ == Value)
        return;
    margin_ = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value)
{
    if (spacing_ == Value)
        return;
    spacing_ = Value;
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value)
{
    if (flat_ == Value)
        return;
    flat_ = Value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value)
{
    if (groupIndex_ == Value)
        return;
    groupIndex_ = Value;
    // Only a button in a group stays down, so leaving the group (index 0) also releases it.
    // UpdateExclusive then sends nothing.
    if (Value == 0 && down_) {
        down_ = false;
        state_ = Enabled() ? bsUp : bsDisabled;
        Invalidate();
    }
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    if (allowAllUp_ == Value)
        return;
    allowAllUp_ = Value;
    // Broadcasting lets the other buttons of the group take this AllowAllUp value, through
    // TakeGroupNotice.
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value)
{
    // While form data is read the group index may still come.
    Value = NextDown(down_, Value, groupIndex_, allowAllUp_, ComponentState().Contains(csLoading));
    if (down_ == Value)
        return;
    down_ = Value;
    // A down button shows bsExclusive; an up button shows bsUp, or bsDisabled when disabled.
    state_ = Value ? bsExclusive : (Enabled() ? bsUp : bsDisabled);
    Invalidate();
    // Only going down is announced, so the group's other buttons can let go.
    if (Value)
        UpdateExclusive();
}

void TSpeedButton::Loaded()
{
    TGraphicControl::Loaded();
    // After loading, a Down that got no group index is dropped, since SetDown accepted it while
    // loading. Only the fields are reset here; nothing is repainted.
    if (down_ && groupIndex_ == 0) {
        down_ = false;
        state_ = Enabled() ? bsUp : bsDisabled;
    }
}

void TSpeedButton::UpdateExclusive()
{
    if (groupIndex_ != 0)
        NotifyButtonGroup(this, groupIndex_);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // Only the left button of an enabled control starts a press, and it repaints at once when
    // BeginPress returns true.
    if (Button == mbLeft && Enabled() && BeginPress(down_, state_, dragging_))
        Repaint();
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (MovePress(dragging_, down_, PressInside(Width(), Height(), X, Y, TPressEdge::Open), state_))
        Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Only the left-button release that ends a press started in MouseDown counts.
    if (!dragging_ || Button != mbLeft)
        return;
    dragging_ = false;
    TPressRelease release = ReleasePress(groupIndex_, PressInside(Width(), Height(), X, Y, TPressEdge::Open));
    // The toggle goes through SetDown, so the group rules and the notice to the other buttons
    // apply.
    if (release.Toggle)
        SetDown(!down_);
    // The rest state is taken after the toggle, so it reflects the new down_. Click comes last, so
    // handlers see the final Down and state.
    state_ = RestState(groupIndex_, down_);
    Invalidate();
    if (release.Click)
        Click();
}

void TSpeedButton::Paint()
{
    TCanvas* c = Canvas();
    HDC dc = c->Handle();
    RECT r{0, 0, Width(), Height()};
    bool pressed = state_ == bsDown || state_ == bsExclusive;
    HBRUSH face = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color())));
    FillRect(dc, &r, face);
    DeleteObject(face);
    // A raised button always has its 2-pixel push frame. A flat one shows a one-pixel edge only
    // when pressed or when the mouse is over it while enabled.
    if (!flat_) {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
        InflateRect(&r, -2, -2);
    } else if (pressed || (mouseInControl_ && Enabled())) {
        DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        InflateRect(&r, -1, -1);
    }
    if (state_ == bsExclusive) {
        // A held-down button shows a dotted face.
        WORD bits[8];
        // Alternate rows are shifted by one bit, so the dots checker. One WORD per row matches the
        // word alignment of monochrome bitmap rows.
        for (int i = 0; i < 8; ++i)
            bits[i] = (i % 2) ? 0x55 : 0xAA;
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
        HBRUSH brush = CreatePatternBrush(pattern);
        // A pattern brush from a monochrome bitmap paints 0 bits in the text colour and 1 bits in
        // the background colour, here face and highlight.
        COLORREF oldText = SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnFace)));
        COLORREF oldBk = SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        FillRect(dc, &r, brush);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        DeleteObject(brush);
        DeleteObject(pattern);
    }
    // Index 3 is the held-down image. A strip shorter than the index falls back to 0; for example,
    // 3 images while held down show image 0.
    int index = !Enabled() ? 1 : state_ == bsDown ? 2 : state_ == bsExclusive ? 3 : 0;
    bool embossed = !Enabled() && numGlyphs_ < 2;
    if (index >= numGlyphs_)
        index = 0;
    DrawFace(dc, Rect(r.left, r.top, r.right, r.bottom), glyph_.get(), numGlyphs_, index, embossed, this, layout_,
             margin_, spacing_, pressed ? Point(1, 1) : Point(0, 0), Enabled());
}

void TSpeedButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_BUTTONPRESSED:
            // True means another button of the group went down and this one let go, so it shows
            // its up state. The notice is answered 0 and not passed on.
            if (TakeGroupNotice(this, Message, groupIndex_, down_, allowAllUp_)) {
                state_ = Enabled() ? bsUp : bsDisabled;
                Invalidate();
            }
            Message.Result = 0;
            return;
        case CM_ENABLEDCHANGED:
            // The state is rebuilt from down_ so that enabling a held-down button shows it down
            // again.
            state_ = !Enabled() ? bsDisabled : down_ ? bsExclusive : bsUp;
            Invalidate();
            return;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            // Hover changes only the flat look, so a raised button skips the repaint.
            mouseInControl_ = Message.Msg == CM_MOUSEENTER;
            if (flat_)
                Invalidate();
            return;
        case CM_DIALOGCHAR:
            // ClickOnDialogChar sets the result to 1 only when it clicks; the base never sees the
            // message.
            ClickOnDialogChar(this, Message);
            return;
    }
    TGraphicControl::Dispatch(Message);
}

void TSpeedButton::Publish(TPublisher<TSpeedButton>& p)
{
    PublishControl(p, {.color = clBtnFace});
    PublishCaption(p);
    p.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false);
    p.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0);
    p.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false);
    p.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false);
    // Unlike TBitBtn's, Glyph has no Stored predicate.
    p.Object("Glyph", &TSpeedButton::Glyph);
    p.Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1);
    p.Enum("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, blGlyphLeft);
    p.Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1);
    p.Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4);
}
