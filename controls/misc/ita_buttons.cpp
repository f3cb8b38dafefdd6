// TitaGlyphs, TitaSpeedButton, TitaPopupButton, TitaTBButton, TitaTBPopup: cutting cells, the button state
// machine with its group broadcast, and the flat face.
#include "controls/misc/ita_buttons.h"

#include <algorithm>
#include <set>

#include "platform/controls/controls_publish.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/strings.h"

// Cuts glyph cells out of a picture and draws them on speed buttons that act alone, as one of a
// group, or as popup triggers. TitaGlyphs splits its picture into Cols by Rows cells and reports
// changes through OnChange; a speed button takes its glyph either from such a component or from an
// image list, never both. Mouse handling goes through shared press functions that update down_,
// state_ and dragging_, and going down is broadcast to the group with NotifyButtonGroup, while
// each button handles CM_BUTTONPRESSED through TakeGroupNotice. Paint first keeps state_ in step
// with Enabled, then draws the face, the held-down pattern, the glyph and the caption. Popup
// buttons hold a group number no other living popup button has and open their menu on click.
IMPLEMENT_CLASS(TitaGlyphs)
IMPLEMENT_CLASS(TitaSpeedButton)
IMPLEMENT_CLASS(TitaPopupButton)
IMPLEMENT_CLASS(TitaTBButton)
IMPLEMENT_CLASS(TitaTBPopup)

const char kItaButtonsLinked = 1;

namespace {

COLORREF Rgb(TColor c)
{
    // ColorToRGB turns system colours such as clBtnFace into plain RGB values, which the GDI calls
    // below compare and draw with.
    return static_cast<COLORREF>(ColorToRGB(c));
}

// Copies Source onto Canvas at X, Y leaving out every pixel of Key.
void DrawKeyed(TCanvas* Canvas, int X, int Y, TBitmap* Source, TColor Key)
{
    // Source and destination sizes are equal, so the cell is copied unscaled.
    TransparentBlt(Canvas->Handle(), X, Y, Source->Width(), Source->Height(), Source->Canvas()->Handle(), 0, 0,
                   Source->Width(), Source->Height(), Rgb(Key));
}

// The disabled look: every black pixel of Source as a highlight pixel one to the right and below, then as a
// shadow pixel in place.
void DrawEmbossed(TCanvas* Canvas, int X, int Y, TBitmap* Source)
{
    // Two passes over the same source: highlight shifted by one first, then shadow in place, so
    // the shadow covers the highlight where they overlap and only the lower-right edge of each
    // stroke stays light. Only pixels exactly black are drawn; every other colour is left out.
    HDC src = Source->Canvas()->Handle();
    HDC dst = Canvas->Handle();
    for (COLORREF colour : {Rgb(clBtnHighlight), Rgb(clBtnShadow)}) {
        const int shift = colour == Rgb(clBtnHighlight) ? 1 : 0;
        for (int y = 0; y < Source->Height(); ++y)
            for (int x = 0; x < Source->Width(); ++x)
                if (GetPixel(src, x, y) == RGB(0, 0, 0))
                    SetPixel(dst, X + x + shift, Y + y + shift, colour);
    }
}

// The 8 by 8 pattern of held-down buttons, shared while any button lives. Plain pointers: buttons of forms
// that the application frees at exit outlive this file's static objects.
int patternUsers = 0;
TBitmap* pattern = nullptr;

// Created on first use as a checkerboard: pixels whose x and y are both even or both odd are
// highlight, the rest face, e.g. (0,0) highlight and (1,0) face. It stays until the destructor of
// the last button deletes it.
TBitmap* Pattern()
{
    if (!pattern) {
        pattern = new TBitmap();
        pattern->SetSize(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern->Canvas()->SetPixel(x, y, (x % 2) == (y % 2) ? clBtnHighlight : clBtnFace);
    }
    return pattern;
}

// Group numbers held by living popup buttons.
std::set<int>& PopupGroups()
{
    // Allocated once and never freed, so popup buttons destroyed at exit can still erase their
    // numbers.
    static auto* groups = new std::set<int>;
    return *groups;
}

} // namespace

// ---- TitaGlyphs ----------------------------------------------------------------------------------------------
TitaGlyphs::TitaGlyphs(TComponent* AOwner)
    : TComponent(AOwner), picture_(std::make_unique<TPicture>()), work_(std::make_unique<TBitmap>())
{
    // Every picture change goes through PictureChanged, which also resets the mask colour.
    picture_->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

TitaGlyphs::~TitaGlyphs()
{
    // Cleared so that no change the picture reports while the members are torn down reaches this
    // object.
    picture_->OnChange = nullptr;
}

TColor TitaGlyphs::DefaultMaskColor() const
{
    // A non-empty bitmap supplies its own transparent colour; any other graphic, or none, falls
    // back to clOlive.
    if (auto* b = dynamic_cast<TBitmap*>(picture_->Graphic()); b && !b->Empty())
        return b->TransparentColor();
    return clOlive;
}

void TitaGlyphs::PictureChanged(TObject*)
{
    // A new picture always replaces the mask colour, including one set by hand; OnChange is held
    // back while form data is read or loaded.
    maskColor_ = DefaultMaskColor();
    if (!ComponentState().Contains(csReading) && !ComponentState().Contains(csLoading))
        OnChange(this);
}

void TitaGlyphs::SetCols(int Value)
{
    // Setting the same value again fires no OnChange; rows, masking and mask colour follow the
    // same rule.
    if (cols_ == Value)
        return;
    cols_ = Value;
    OnChange(this);
}

void TitaGlyphs::SetRows(int Value)
{
    if (rows_ == Value)
        return;
    rows_ = Value;
    OnChange(this);
}

void TitaGlyphs::SetMasked(bool Value)
{
    if (masked_ == Value)
        return;
    masked_ = Value;
    OnChange(this);
}

void TitaGlyphs::SetMaskColor(TColor Value)
{
    if (maskColor_ == Value)
        return;
    maskColor_ = Value;
    OnChange(this);
}

int TitaGlyphs::Width() const
{
    // Cell width is the picture width over the columns, with at least one column so there is no
    // division by zero: 64 wide in 4 columns gives 16.
    return picture_->Width() / std::max(1, cols_);
}
int TitaGlyphs::Height() const
{
    return picture_->Height() / std::max(1, rows_);
}

void TitaGlyphs::SetWidth(int Value)
{
    // A cell width becomes a column count: 16 on a 64-pixel picture gives 4 columns, 20 gives 3
    // (cells then 21 wide); a width of 0 or less, or above the picture's width, is ignored.
    if (Value > 0 && picture_->Width() / Value >= 1)
        SetCols(picture_->Width() / Value);
}

void TitaGlyphs::SetHeight(int Value)
{
    if (Value > 0 && picture_->Height() / Value >= 1)
        SetRows(picture_->Height() / Value);
}

void TitaGlyphs::CopyCell(TGraphic* Graphic, TBitmap* Bitmap, int Cols, int Index, int Rows)
{
    // For a missing or empty graphic nothing is copied and Bitmap keeps its old contents.
    if (!Graphic || Graphic->Empty())
        return;
    Cols = std::max(1, Cols);
    Rows = std::max(1, Rows);
    Index = std::max(0, Index);
    // A graphic other than a bitmap is first drawn at full size into a temporary bitmap, freed on
    // return.
    TBitmap* source = dynamic_cast<TBitmap*>(Graphic);
    std::unique_ptr<TBitmap> drawn;
    if (!source) {
        drawn = std::make_unique<TBitmap>();
        drawn->SetSize(Graphic->Width(), Graphic->Height());
        drawn->Canvas()->Draw(0, 0, Graphic);
        source = drawn.get();
    }
    const int w = source->Width() / Cols;
    const int h = source->Height() / Rows;
    // Cells are counted row by row: with 4 columns, index 5 is column 1 of row 1.
    const int x = (Index % Cols) * w;
    const int y = (Index / Cols) * h;
    Bitmap->SetSize(w, h);
    BitBlt(Bitmap->Canvas()->Handle(), 0, 0, w, h, source->Canvas()->Handle(), x, y, SRCCOPY);
    Bitmap->Canvas()->Refresh();
}

TBitmap* TitaGlyphs::GetGlyph(int Index)
{
    // Each call overwrites the one work bitmap, so the returned pointer shows only the latest
    // cell.
    CopyCell(picture_->Graphic(), work_.get(), cols_, Index, rows_);
    return work_.get();
}

void TitaGlyphs::Draw(TCanvas* Canvas, int X, int Y, int Index)
{
    TGraphic* g = picture_->Graphic();
    if (!g || g->Empty())
        return;
    auto* bitmap = dynamic_cast<TBitmap*>(g);
    // A negative index means the whole picture; a graphic that is not a bitmap is then drawn as it
    // is, without masking.
    if (Index < 0 && !bitmap) {
        Canvas->Draw(X, Y, g);
        return;
    }
    TBitmap* cell = Index < 0 ? bitmap : GetGlyph(Index);
    // Masking applies only when the picture is a bitmap and a mask colour is set; otherwise the
    // cell is copied opaque.
    if (masked_ && maskColor_ != clNone && bitmap)
        DrawKeyed(Canvas, X, Y, cell, maskColor_);
    else
        BitBlt(Canvas->Handle(), X, Y, cell->Width(), cell->Height(), cell->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TitaGlyphs::Publish(TPublisher<TitaGlyphs>& p)
{
    using C = TitaGlyphs;
    p.Object("Picture", &C::Picture);
    p.Integer("Cols", &C::Cols, &C::SetCols, 1);
    p.Integer("Rows", &C::Rows, &C::SetRows, 1);
    p.Boolean("Masked", &C::Masked, &C::SetMasked, true);
    // MaskColor is written to form data only when MaskColorStored says so.
    p.Color("MaskColor", &C::MaskColor, &C::SetMaskColor).stored = [](const TObject* o) {
        return static_cast<const C*>(o)->MaskColorStored();
    };
    p.Event("OnChange", &C::OnChange);
}

// ---- TitaSpeedButton -----------------------------------------------------------------------------------------
TitaSpeedButton::TitaSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 22, 22);
    // csCaptureMouse keeps mouse messages coming to the button while a press is dragged outside
    // it.
    controlStyle_ = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    SetParentFont(true);
    SetColor(clBtnFace);
    // Each living button counts as a user of the shared pattern; the last destructor deletes it.
    ++patternUsers;
}

TitaSpeedButton::~TitaSpeedButton()
{
    if (--patternUsers == 0) {
        delete pattern;
        pattern = nullptr;
    }
}

void TitaSpeedButton::SetGlyphs(TitaGlyphs* Value)
{
    if (glyphs_ == Value)
        return;
    // The free notification moves to the new component, so Notification can clear the pointer when
    // it is freed.
    if (glyphs_)
        glyphs_->RemoveFreeNotification(this);
    glyphs_ = Value;
    // Glyph source and image list exclude each other: setting one clears the other, and the nested
    // call stops at once because it is passed nullptr.
    if (Value) {
        Value->FreeNotification(this);
        SetImages(nullptr);
    }
    Invalidate();
}

void TitaSpeedButton::SetImages(TCustomImageList* Value)
{
    if (images_ == Value)
        return;
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = Value;
    if (Value) {
        Value->FreeNotification(this);
        SetGlyphs(nullptr);
    }
    Invalidate();
}

void TitaSpeedButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Only removals matter: a freed glyph source or image list is dropped so Paint never reaches
    // it.
    if (AComponent == glyphs_)
        glyphs_ = nullptr;
    if (AComponent == images_)
        images_ = nullptr;
}

void TitaSpeedButton::SetGlyphIndex(int Value)
{
    if (glyphIndex_ == Value)
        return;
    glyphIndex_ = Value;
    Invalidate();
}

void TitaSpeedButton::SetLayout(TButtonLayout Value)
{
    if (layout_ == Value)
        return;
    layout_ = Value;
    Invalidate();
}

void TitaSpeedButton::SetFlat(bool Value)
{
    if (flat_ == Value)
        return;
    flat_ = Value;
    Invalidate();
}

void TitaSpeedButton::SetGroupIndex(int Value)
{
    if (groupIndex_ == Value)
        return;
    groupIndex_ = Value;
    // Changing the group or AllowAllUp is broadcast to the group so the others can react to the
    // new setting.
    UpdateExclusive();
}

void TitaSpeedButton::SetAllowAllUp(bool Value)
{
    if (allowAllUp_ == Value)
        return;
    allowAllUp_ = Value;
    UpdateExclusive();
}

void TitaSpeedButton::SetDown(bool Value)
{
    // NextDown decides the value actually taken, from the group, AllowAllUp and loading; when it
    // equals the current one nothing changes.
    Value = NextDown(down_, Value, groupIndex_, allowAllUp_, ComponentState().Contains(csLoading));
    if (down_ == Value)
        return;
    down_ = Value;
    // Going down turns an up button exclusive; going up returns it to bsUp, except that a disabled
    // one stays disabled.
    if (Value) {
        if (state_ == bsUp)
            state_ = bsExclusive;
    } else if (state_ != bsDisabled) {
        state_ = bsUp;
    }
    Invalidate();
    // Only going down is broadcast, so the rest of the group can release.
    if (Value)
        UpdateExclusive();
}

void TitaSpeedButton::Loaded()
{
    TGraphicControl::Loaded();
    // Once loaded, a down button outside any group is released, and state_ is rebuilt from Enabled
    // and down_.
    if (down_ && groupIndex_ == 0)
        down_ = false;
    state_ = !Enabled() ? bsDisabled : down_ ? bsExclusive : bsUp;
}

void TitaSpeedButton::UpdateExclusive()
{
    NotifyButtonGroup(this, groupIndex_);
}

void TitaSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // BeginPress decides whether this left-button press starts a drag, updating down_, state_ and
    // dragging_; when it does, Repaint draws at once.
    if (Button == mbLeft && Enabled() && BeginPress(down_, state_, dragging_))
        Repaint();
}

void TitaSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    // While a drag runs, MovePress follows whether the pointer is inside the button and returns
    // true when the look changes.
    if (MovePress(dragging_, down_, PressInside(Width(), Height(), X, Y, TPressEdge::BottomInclusive), state_))
        Invalidate();
}

void TitaSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Only a press that this button began ends here.
    if (!dragging_)
        return;
    dragging_ = false;
    // ReleasePress says, from the group and whether the pointer was inside, whether the release
    // toggles Down and whether it clicks.
    const TPressRelease release =
        ReleasePress(groupIndex_, PressInside(Width(), Height(), X, Y, TPressEdge::BottomInclusive));
    if (release.Toggle)
        SetDown(!down_);
    // state_ becomes the rest state for down_ as it is after any toggle.
    state_ = RestState(groupIndex_, down_);
    Invalidate();
    if (release.Click)
        Click();
    // mouseInside_ comes from the current cursor position rather than X, Y, and only when the
    // parent has a window handle to convert against.
    if (Parent() && Parent()->HandleAllocated()) {
        POINT p;
        GetCursorPos(&p);
        const TPoint c = ScreenToClient(Point(p.x, p.y));
        mouseInside_ = Bounds(0, 0, Width(), Height()).Contains(c);
    }
}

void TitaSpeedButton::DblClick()
{
    // Double clicks reach the base only while the button is down.
    if (down_)
        TGraphicControl::DblClick();
}

void TitaSpeedButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_BUTTONPRESSED:
            // When TakeGroupNotice reports that this button went up for another in its group, its
            // state returns to bsUp or bsDisabled. None of the messages handled in this switch
            // reach the base Dispatch.
            if (TakeGroupNotice(this, Message, groupIndex_, down_, allowAllUp_)) {
                state_ = Enabled() ? bsUp : bsDisabled;
                Invalidate();
            }
            return;
        case CM_ENABLEDCHANGED:
            Invalidate();
            return;
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            // Hover counts only on flat, enabled buttons; the others ignore enter and leave, and
            // their events do not fire.
            if (flat_ && Enabled()) {
                const bool enter = Message.Msg == CM_MOUSEENTER;
                if (enter)
                    OnMouseEnter(this);
                else
                    OnMouseLeave(this);
                mouseInside_ = enter;
                Invalidate();
            }
            return;
        case CM_DIALOGCHAR:
            ClickOnDialogChar(this, Message);
            return;
    }
    TGraphicControl::Dispatch(Message);
}

void TitaSpeedButton::Paint()
{
    TCanvas* c = Canvas();
    // Paint keeps state_ in step with Enabled: disabling drops any drag, and enabling again
    // restores the rest state for down_.
    if (!Enabled()) {
        state_ = bsDisabled;
        dragging_ = false;
    } else if (state_ == bsDisabled) {
        state_ = RestState(groupIndex_, down_);
    }
    const bool pressed = state_ == bsDown || state_ == bsExclusive;
    const bool hot = flat_ && mouseInside_;
    TRect face = ClientRect();
    if (flat_) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        // The flat face has a visible outline only when hot: face-coloured when cold, shadow at
        // top and left when pressed, highlight when raised; the lines below add the opposite
        // colour at bottom and right.
        c->Pen()->SetColor(!hot ? clBtnFace : pressed ? clBtnShadow : clBtnHighlight);
        c->Rectangle(face);
        if (hot) {
            c->Pen()->SetColor(pressed ? clBtnHighlight : clBtnShadow);
            c->MoveTo(face.Left, face.Bottom - 1);
            c->LineTo(face.Right - 1, face.Bottom - 1);
            // LineTo leaves out its end point, so ending at Top - 1 still draws the pixel at Top.
            c->LineTo(face.Right - 1, face.Top - 1);
        }
    } else {
        RECT r{face.Left, face.Top, face.Right, face.Bottom};
        // Buttons that are not flat use the system push-button frame, pushed when down or
        // exclusive.
        DrawFrameControl(c->Handle(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    }
    TRect inner = Rect(face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1);
    // A held-down button shows the checkered pattern inside its border unless it is a flat one
    // under the mouse.
    if (state_ == bsExclusive && !hot) {
        c->Brush()->SetBitmap(Pattern());
        c->FillRect(inner);
        c->Brush()->SetBitmap(nullptr);
    }
    DrawGlyphAndCaption(c, face, pressed);
    // Flat pressed buttons get a sunken frame over the face: shadow along left and top, highlight
    // along right and bottom.
    if (flat_ && pressed) {
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(face.Left, face.Bottom - 1);
        c->LineTo(face.Left, face.Top);
        c->LineTo(face.Right - 1, face.Top);
        c->Pen()->SetColor(clBtnHighlight);
        c->LineTo(face.Right - 1, face.Bottom - 1);
        c->LineTo(face.Left, face.Bottom - 1);
    }
}

void TitaSpeedButton::DrawGlyphAndCaption(TCanvas* C, TRect Face, bool Pressed)
{
    // The content area sits 2 pixels inside the face and moves one pixel right and down when
    // pressed.
    TRect r = Rect(Face.Left + 2, Face.Top + 2, Face.Right - 2, Face.Bottom - 2);
    if (Pressed) {
        ++r.Left, ++r.Top, ++r.Right, ++r.Bottom;
    }
    // The glyph as a bitmap of its own.
    TBitmap cell;
    TColor key = clNone;
    // The glyph source wins when its picture has width; the image list is used only for an index
    // within its count.
    if (glyphs_ && glyphs_->Picture()->Graphic() && glyphs_->Picture()->Width() > 0) {
        TitaGlyphs::CopyCell(glyphs_->Picture()->Graphic(), &cell, glyphs_->Cols(), glyphIndex_, glyphs_->Rows());
        if (glyphs_->Masked() && dynamic_cast<TBitmap*>(glyphs_->Picture()->Graphic()))
            key = glyphs_->MaskColor();
    } else if (images_ && glyphIndex_ >= 0 && glyphIndex_ < images_->Count()) {
        images_->GetBitmap(glyphIndex_, &cell);
        // Image-list cells use their bottom-left pixel as the transparent key.
        key = cell.Canvas()->Pixel(0, cell.Height() - 1);
    }
    const int gw = cell.Width(), gh = cell.Height();
    const std::string text = Caption();
    C->Font()->Assign(Font());
    C->Brush()->SetStyle(bsClear);
    const TSize ts = text.empty() ? TSize{} : C->TextExtent(text);
    // By default the glyph is centred and the text centred across the whole area; the switch below
    // runs only when both exist.
    TPoint g{r.Left + (r.Width() - gw) / 2, r.Top + (r.Height() - gh) / 2};
    TRect tr = r;
    UINT align = DT_CENTER;
    if (!text.empty() && gw > 0) {
        const bool across = layout_ == blGlyphLeft || layout_ == blGlyphRight;
        // Glyph, a 4-pixel gap and text form one centred block: glyph 16 and text 40 give 60; in
        // an area 80 wide from 2, start is 2 + 10 = 12, so blGlyphLeft puts the glyph at 12 and
        // left-aligns text from 32, while blGlyphRight right-aligns text in 12..52 and puts the
        // glyph at 56.
        const int total = across ? gw + 4 + ts.cx : gh + 4 + ts.cy;
        const int start = across ? r.Left + (r.Width() - total) / 2 : r.Top + (r.Height() - total) / 2;
        switch (layout_) {
            case blGlyphLeft:
                g.X = start;
                tr = Rect(start + gw + 4, r.Top, r.Right, r.Bottom);
                align = DT_LEFT;
                break;
            case blGlyphRight:
                g.X = start + ts.cx + 4;
                tr = Rect(r.Left, r.Top, start + ts.cx, r.Bottom);
                align = DT_RIGHT;
                break;
            case blGlyphTop:
                g.Y = start;
                // Top and bottom layouts stack the same block vertically and keep the text centred
                // across.
                tr = Rect(r.Left, start + gh + 4, r.Right, start + gh + 4 + ts.cy);
                break;
            case blGlyphBottom:
                g.Y = start + ts.cy + 4;
                tr = Rect(r.Left, start, r.Right, start + ts.cy);
                break;
        }
    }
    if (gw > 0) {
        // Disabled glyphs are embossed from their black pixels only; otherwise the key colour, if
        // any, is left out.
        if (state_ == bsDisabled)
            DrawEmbossed(C, g.X, g.Y, &cell);
        else if (key != clNone)
            DrawKeyed(C, g.X, g.Y, &cell, key);
        else
            BitBlt(C->Handle(), g.X, g.Y, gw, gh, cell.Canvas()->Handle(), 0, 0, SRCCOPY);
    }
    if (!text.empty()) {
        // Text is drawn through the wide API, so the UTF-8 caption is converted first.
        std::wstring w = Utf8ToUtf16(text);
        HDC dc = C->Handle();
        const UINT flags = align | DT_SINGLELINE | DT_VCENTER;
        auto draw = [&](TRect at, TColor colour) {
            RECT rr{at.Left, at.Top, at.Right, at.Bottom};
            SetTextColor(dc, Rgb(colour));
            SetBkMode(dc, TRANSPARENT);
            DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &rr, flags);
        };
        if (state_ == bsDisabled) {
            // Disabled text is etched: highlight one pixel right and down, then shadow in place.
            draw(Rect(tr.Left + 1, tr.Top + 1, tr.Right + 1, tr.Bottom + 1), clBtnHighlight);
            draw(tr, clBtnShadow);
        } else {
            draw(tr, Font()->Color());
        }
    }
}

void TitaSpeedButton::Publish(TPublisher<TitaSpeedButton>& p)
{
    using C = TitaSpeedButton;
    PublishControl(p, {.color = clBtnFace});
    PublishCaption(p);
    p.Component("Glyphs", &C::Glyphs, &C::SetGlyphs);
    p.Component("Images", &C::Images, &C::SetImages);
    p.Integer("GlyphIndex", &C::GlyphIndex, &C::SetGlyphIndex, 0);
    p.Enum("Layout", &C::Layout, &C::SetLayout, blGlyphLeft);
    p.Boolean("Flat", &C::Flat, &C::SetFlat, true);
    p.Boolean("AllowAllUp", &C::AllowAllUp, &C::SetAllowAllUp, false);
    p.Integer("GroupIndex", &C::GroupIndex, &C::SetGroupIndex, 0);
    p.Boolean("Down", &C::Down, &C::SetDown, false);
    p.Event("OnMouseEnter", &C::OnMouseEnter);
    p.Event("OnMouseLeave", &C::OnMouseLeave);
}

// ---- TitaPopupButton -----------------------------------------------------------------------------------------
TitaPopupButton::TitaPopupButton(TComponent* AOwner) : TitaSpeedButton(AOwner)
{
    SetAlign(alNone);
    // A group of its own: two popup buttons on one parent must never release each other.
    int group = 0;
    // Numbers are drawn again until one is held by no living popup button; the destructor gives it
    // back.
    do
        group = 1 + Random(9999);
    while (PopupGroups().count(group));
    PopupGroups().insert(group);
    SetGroupIndex(group);
    // With AllowAllUp on, the button alone in its group may go up as well as down.
    SetAllowAllUp(true);
}

TitaPopupButton::~TitaPopupButton()
{
    PopupGroups().erase(GroupIndex());
}

void TitaPopupButton::SetMenu(TPopupMenu* Value)
{
    if (menu_ == Value)
        return;
    // The free notification moves with the menu, so Notification can drop it when the menu is
    // freed.
    if (menu_)
        menu_->RemoveFreeNotification(this);
    menu_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TitaPopupButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TitaSpeedButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == menu_)
        menu_ = nullptr;
}

void TitaPopupButton::Click()
{
    TitaSpeedButton::Click();
    // The menu opens at the button's bottom-left corner, converted to screen coordinates, after
    // the base Click.
    if (menu_) {
        const TPoint at = ClientToScreen(Point(0, Height()));
        menu_->Popup(at.X, at.Y);
    }
}

void TitaPopupButton::Publish(TPublisher<TitaPopupButton>& p)
{
    p.Component("Menu", &TitaPopupButton::Menu, &TitaPopupButton::SetMenu);
}

// ---- TitaTBButton / TitaTBPopup ------------------------------------------------------------------------------
TitaTBButton::TitaTBButton(TComponent* AOwner) : TitaSpeedButton(AOwner)
{
    SetAlign(alLeft);
}

void TitaTBButton::Publish(TPublisher<TitaTBButton>& p)
{
    // Form data treats alLeft as the Align default, matching the constructor.
    p.Enum("Align", &TitaTBButton::Align, &TitaTBButton::SetAlign, alLeft);
}

TitaTBPopup::TitaTBPopup(TComponent* AOwner) : TitaPopupButton(AOwner)
{
    SetAlign(alLeft);
}

void TitaTBPopup::Publish(TPublisher<TitaTBPopup>& p)
{
    p.Enum("Align", &TitaTBPopup::Align, &TitaTBPopup::SetAlign, alLeft);
}
