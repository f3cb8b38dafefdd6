// TLxSpeedButton with its glyph object and the shared glyph cache.
#include "controls/lx/lx_speed_button.h"

#include <algorithm>

#include "controls/lx/lx_button_paint.h"
#include "controls/lx/lx_graphics.h"
#include "controls/lx/lx_label.h"
#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/strings.h"

// Implements a speed button that paints its glyph, caption and optional drop-down mark, along with
// the glyph object that cuts a bitmap of up to five side-by-side cells into one image per button
// state. Those images go into image lists held in a shared cache, with at most one list per cell
// size. A glyph takes list slots the first time it draws a state, and Invalidate hands them back;
// a list is freed once none of its slots are in use, and the cache itself is freed when a dying
// glyph finds it empty. Layout helpers place the glyph, text and mark from the margin and spacing,
// where -1 means automatic. The button paints into an off-screen bitmap, follows hover and press
// states through the shared press rules, pops up its drop-down menu on a left press, and can
// repeat clicks on a timer.
IMPLEMENT_CLASS(TGlyphList)
IMPLEMENT_CLASS(TLxButtonGlyph)
IMPLEMENT_CLASS(TLxSpeedButton)

const char kLxSpeedButtonLinked = 1;

namespace {

// Created on demand by Cache() and deleted by a glyph destructor once it holds no lists, so
// GlyphCache() may return null.
TGlyphCache* glyphCache = nullptr;
// Counts live TLxSpeedButton objects; the last one to go frees exclusivePattern.
int liveButtons = 0;
// Two-colour bitmap that hatches the face of a button held down in a group; it is built on the
// first paint that needs it.
std::unique_ptr<TBitmap> exclusivePattern;

TGlyphCache& Cache()
{
    if (!glyphCache)
        glyphCache = new TGlyphCache;
    return *glyphCache;
}

// Windows from 95 on draw controls with the two-colour 3D look.
constexpr bool kNewStyleControls = true;

// The shared press rules speak the class library's states, which the LX ones begin with.
static_assert(lbsUp == static_cast<int>(bsUp) && lbsDisabled == static_cast<int>(bsDisabled) &&
              lbsDown == static_cast<int>(bsDown) && lbsExclusive == static_cast<int>(bsExclusive));
// The cast is sound only for the four states the static_assert matches; lbsInactive has no
// counterpart in TButtonState.
TLxButtonState Lx(TButtonState State)
{
    return static_cast<TLxButtonState>(State);
}

} // namespace

TGlyphCache* GlyphCache()
{
    return glyphCache;
}

// ---- Layout ------------------------------------------------------------------------------------------------
TSize CaptionRoom(const TRect& Client, TSize GlyphSize, TButtonLayout Layout, int Margin, int Spacing, bool Mark)
{
    // Width and height left for the caption once the glyph is taken out. For vertical layouts only
    // the height shrinks, and the mark is not counted there. Margin and spacing are subtracted
    // only when they are not -1 (automatic). Example: a 100x25 client with a 16x16 glyph,
    // blGlyphLeft, margin 4, spacing 4 and a mark gives cx = 100-16-4-4-9 = 67 and cy = 25.
    TSize room;
    if (Layout == blGlyphTop || Layout == blGlyphBottom) {
        room.cx = Client.Width();
        room.cy = Client.Height() - GlyphSize.cy;
        if (Margin != -1)
            room.cy -= Margin;
        if (Spacing != -1)
            room.cy -= Spacing;
    } else {
        room.cx = Client.Width() - GlyphSize.cx;
        if (Margin != -1)
            room.cx -= Margin;
        if (Spacing != -1)
            room.cx -= Spacing;
        if (Mark)
            room.cx -= 9;
        room.cy = Client.Height();
    }
    // A glyph wider than the client would give a negative room; it is clamped to 0.
    room.cx = std::max(room.cx, 0);
    room.cy = std::max(room.cy, 0);
    return room;
}

TGlyphCaptionLayout LayoutGlyphAndCaption(const TRect& Client, TPoint Offset, TSize GlyphSize, TSize TextSize,
                                          TButtonLayout Layout, int Margin, int Spacing, bool Mark)
{
    // The mark takes 9 px after the text, or 6 px beside a glyph that is not on the left. Those
    // pixels are added to the sizes here so the centring below makes room for them.
    bool hasGlyph = GlyphSize.cx > 0 && GlyphSize.cy > 0;
    if (Mark) {
        if (!hasGlyph || Layout == blGlyphLeft)
            TextSize.cx += 9;
        else
            GlyphSize.cx += 6;
    }
    TSize client{Client.Width(), Client.Height()};
    bool across = Layout == blGlyphLeft || Layout == blGlyphRight;
    TPoint glyph, text;
    // On the cross axis both parts are centred; the rest of the function works only along the
    // layout axis.
    if (across) {
        glyph.Y = client.cy / 2 - GlyphSize.cy / 2;
        text.Y = client.cy / 2 - TextSize.cy / 2;
    } else {
        glyph.X = client.cx / 2 - GlyphSize.cx / 2;
        text.X = client.cx / 2 - TextSize.cx / 2;
    }
    int along = across ? client.cx : client.cy;
    int glyphAlong = across ? GlyphSize.cx : GlyphSize.cy;
    int textAlong = across ? TextSize.cx : TextSize.cy;
    // With only a glyph or only text there is nothing to space apart. A Spacing of -1 then becomes
    // 0, which sends the code to the centred-block case.
    if (textAlong == 0 || glyphAlong == 0)
        Spacing = 0;
    if (Margin == -1) {
        // Both automatic: the leftover is split into three equal gaps. Along 100 with a 16 px
        // glyph and 40 px text gives (100-56)/3 = 14, so the glyph sits at 14 and the text at
        // 14+16+14 = 44.
        if (Spacing == -1) {
            int total = glyphAlong + textAlong;
            Margin = (along - total) / 3;
            Spacing = Margin;
        } else {
            int total = glyphAlong + Spacing + textAlong;
            // A fixed spacing centres the whole glyph+spacing+text block.
            Margin = (along - total) / 2;
        }
    } else if (Spacing == -1) {
        // A fixed margin centres the text in the space after the glyph. Along 100, margin 4, glyph
        // 16, text 40 gives spacing (100-20)/2 - 20 = 20, so the text runs from 40 to 80, centred
        // in 20..100.
        Spacing = (along - (Margin + glyphAlong)) / 2 - textAlong / 2;
    }
    int g = 0, t = 0;
    switch (Layout) {
        case blGlyphLeft:
        case blGlyphTop:
            g = Margin;
            t = g + glyphAlong + Spacing;
            break;
        case blGlyphRight:
        case blGlyphBottom:
            // Right and bottom layouts measure from the far edge. Along 100, margin 4, glyph 16
            // puts the glyph at 80 and the text ends at 80 - spacing.
            g = along - Margin - glyphAlong;
            t = g - Spacing - textAlong;
            break;
    }
    if (across) {
        glyph.X = g;
        text.X = t;
    } else {
        glyph.Y = g;
        text.Y = t;
    }
    // Turns layout-relative positions into canvas coordinates; Offset is (1,1) while pressed, so
    // the contents shift with the press.
    int dx = Client.Left + Offset.X, dy = Client.Top + Offset.Y;
    TGlyphCaptionLayout out;
    out.Glyph = Point(glyph.X + dx, glyph.Y + dy);
    out.GlyphSize = GlyphSize;
    out.Text = Bounds(text.X + dx, text.Y + dy, TextSize.cx, TextSize.cy);
    return out;
}

TPoint DropDownMarkPos(const TRect& Client, const TGlyphCaptionLayout& L, TButtonLayout Layout, bool HasText)
{
    // The mark triangle is 7 px wide and its rows start one pixel above y, so y is the vertical
    // middle. With no text the mark is centred on the client: (Left+Right-7)/2.
    bool hasGlyph = L.GlyphSize.cx > 0 && L.GlyphSize.cy > 0;
    if (hasGlyph && Layout != blGlyphLeft)
        // Right of the glyph, in the room its width was widened by.
        return Point(L.Glyph.X + L.GlyphSize.cx - 6 + 1, L.Glyph.Y + L.GlyphSize.cy / 2);
    // The text rect already includes the 9 px added for the mark, so the mark starts 3 px into
    // that extra space.
    int x = HasText ? L.Text.Right - 9 + 3 : (Client.Left + Client.Right - 7) / 2;
    return Point(x, (L.Text.Top + L.Text.Bottom) / 2);
}

// ---- Glyph cache -------------------------------------------------------------------------------------------
TGlyphList::TGlyphList(int AWidth, int AHeight) : TImageList(AWidth, AHeight) {}

// Reuses the first free slot by replacing its image; when none is free it appends, and slots_
// grows to stay parallel to the image list. used_ counts the taken slots so the cache knows when
// the list can go.
int TGlyphList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    auto free = std::find(slots_.begin(), slots_.end(), false);
    int index;
    if (free == slots_.end()) {
        index = TCustomImageList::AddMasked(Image, MaskColor);
        slots_.resize(static_cast<size_t>(index) + 1, false);
    } else {
        index = static_cast<int>(free - slots_.begin());
        ReplaceMasked(index, Image, MaskColor);
    }
    slots_[static_cast<size_t>(index)] = true;
    ++used_;
    return index;
}

// Only marks the slot free; the image stays until AddMasked reuses it. Out-of-range or already
// free indexes are ignored, so used_ cannot be decremented twice.
void TGlyphList::Delete(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(slots_.size()) || !slots_[static_cast<size_t>(Index)])
        return;
    slots_[static_cast<size_t>(Index)] = false;
    --used_;
}

TGlyphCache::~TGlyphCache() = default;

TGlyphList* TGlyphCache::GetList(int AWidth, int AHeight)
{
    // Reuses any list with the same cell size and makes a new one only when none matches, so each
    // size has a single list.
    for (auto it = lists_.rbegin(); it != lists_.rend(); ++it)
        if ((*it)->Width() == AWidth && (*it)->Height() == AHeight)
            return it->get();
    lists_.push_back(std::make_unique<TGlyphList>(AWidth, AHeight));
    return lists_.back().get();
}

void TGlyphCache::ReturnList(TGlyphList* List)
{
    // A list that still has used slots stays. Otherwise erasing its unique_ptr destroys it, so
    // callers must drop their pointer, as Invalidate does.
    if (!List || List->UsedCount() > 0)
        return;
    lists_.erase(std::remove_if(lists_.begin(), lists_.end(), [&](const auto& l) { return l.get() == List; }),
                 lists_.end());
}

// ---- TLxButtonGlyph ----------------------------------------------------------------------------------------
TLxButtonGlyph::TLxButtonGlyph() : original_(std::make_unique<TBitmap>())
{
    // Makes sure the cache exists for as long as this glyph can draw.
    Cache();
    // Any change to the bitmap, including the Assign in SetGlyph, reaches GlyphChanged.
    original_->OnChange = [this](TObject*) { GlyphChanged(); };
}

TLxButtonGlyph::~TLxButtonGlyph()
{
    // Unhooks the handler before original_ is destroyed after this body, so no change callback
    // reaches a glyph that is half torn down.
    original_->OnChange = nullptr;
    Invalidate();
    // Frees the cache once this glyph's lists are gone and no other list remains.
    if (glyphCache && glyphCache->Empty()) {
        delete glyphCache;
        glyphCache = nullptr;
    }
}

void TLxButtonGlyph::SetGlyph(const TBitmap* Value)
{
    original_->Assign(Value);
}

void TLxButtonGlyph::GlyphChanged()
{
    // Cached images are cut from the old bitmap, so they are dropped first.
    Invalidate();
    if (!original_->Empty()) {
        int w = original_->Width(), h = original_->Height();
        // The cell count is inferred only when the width is an exact multiple of the height. A
        // 64x16 bitmap gives 4; 112x16 gives 7, which is more than 5, so it becomes 1; 40x16 keeps
        // the previous count.
        if (h > 0 && w % h == 0) {
            int n = w / h;
            numGlyphs_ = n > 5 ? 1 : n;
        }
        transparentColor_ = original_->TransparentColor();
    }
    OnChange(this);
}

void TLxButtonGlyph::SetNumGlyphs(TLxNumGlyphs Value)
{
    // The cell width depends on the count, so the cached images are dropped before it changes.
    Value = std::clamp(Value, 1, 5);
    if (numGlyphs_ == Value)
        return;
    Invalidate();
    numGlyphs_ = Value;
    OnChange(this);
}

void TLxButtonGlyph::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    OnChange(this);
}

void TLxButtonGlyph::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    OnChange(this);
}

void TLxButtonGlyph::Invalidate()
{
    // Frees each cached state image and marks it unbuilt (-1). The list then goes back to the
    // cache, and the null pointer makes the next build ask the cache again, possibly for a new
    // cell size.
    for (int& i : indexes_) {
        if (i >= 0 && glyphList_)
            glyphList_->Delete(i);
        i = -1;
    }
    if (glyphList_ && glyphCache)
        glyphCache->ReturnList(glyphList_);
    glyphList_ = nullptr;
}

TSize TLxButtonGlyph::GlyphSize() const
{
    // An empty bitmap gives 0x0, which the layout and drawing code treat as having no glyph. A
    // 64x16 bitmap with 4 cells gives 16x16.
    if (original_->Empty() || original_->Width() <= 0 || original_->Height() <= 0)
        return {};
    return {original_->Width() / numGlyphs_, original_->Height()};
}

int TLxButtonGlyph::CreateButtonGlyph(TLxButtonState State)
{
    // Without a pressed cell, the pressed state shares the up image and its slot.
    if (State == lbsDown && numGlyphs_ < 3)
        State = lbsUp;
    // The numeric state picks both the cache slot and the bitmap cell; a state whose cell the
    // bitmap lacks is cut from cell 0.
    int& slot = indexes_[static_cast<size_t>(State)];
    if (slot != -1)
        return slot;
    TSize size = GlyphSize();
    if (size.cx <= 0 || size.cy <= 0)
        return -1;
    if (!glyphList_)
        glyphList_ = Cache().GetList(size.cx, size.cy);
    int cell = static_cast<int>(State) < numGlyphs_ ? static_cast<int>(State) : 0;
    TBitmap image;
    image.SetSize(size.cx, size.cy);
    BitBlt(image.Canvas()->Handle(), 0, 0, size.cx, size.cy, original_->Canvas()->Handle(), cell * size.cx, 0, SRCCOPY);
    switch (State) {
        case lbsUp:
        case lbsDown:
        case lbsExclusive:
            slot = glyphList_->AddMasked(&image, transparentColor_);
            break;
        case lbsDisabled:
            // A disabled cell of its own is used as drawn. A single-cell glyph is laid on white
            // and embossed instead, and clBtnFace becomes the mask colour of the result.
            if (numGlyphs_ > 1) {
                slot = glyphList_->AddMasked(&image, transparentColor_);
            } else {
                auto white = LxPaint::OnWhite(&image, transparentColor_);
                std::unique_ptr<TBitmap> embossed(CreateDisabledBitmap(white.get(), clBlack));
                slot = glyphList_->AddMasked(embossed.get(), clBtnFace);
            }
            break;
        case lbsInactive:
            // The inactive look of a flat button that is not hovered. Without a fifth cell, every
            // pixel that is neither the transparent colour nor the button face is grayed in place.
            if (numGlyphs_ < 5) {
                COLORREF key = static_cast<COLORREF>(ColorToRGB(transparentColor_));
                COLORREF face = static_cast<COLORREF>(ColorToRGB(clBtnFace));
                HDC dc = image.Canvas()->Handle();
                for (int y = 0; y < size.cy; ++y)
                    for (int x = 0; x < size.cx; ++x) {
                        COLORREF c = GetPixel(dc, x, y);
                        if (c != key && c != face)
                            SetPixel(dc, x, y, static_cast<COLORREF>(LxPaint::GrayOf(static_cast<TColor>(c))));
                    }
            }
            slot = glyphList_->AddMasked(&image, transparentColor_);
            break;
    }
    return slot;
}

void TLxButtonGlyph::DrawButtonGlyph(TCanvas* Canvas, TPoint P, TLxButtonState State)
{
    int index = CreateButtonGlyph(State);
    // A glyph with no size gets no image, so nothing is drawn.
    if (index < 0 || !glyphList_)
        return;
    // ILD_TRANSPARENT draws through the mask that AddMasked built from the transparent colour.
    ImageList_Draw(glyphList_->Handle(), index, Canvas->Handle(), P.X, P.Y, ILD_TRANSPARENT);
}

void TLxButtonGlyph::DrawButtonText(TCanvas* Canvas, const std::string& Caption, TRect R, TLxButtonState State)
{
    if (Caption.empty())
        return;
    // Indexed by the TAlignment value of alignment_.
    static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = DT_VCENTER | align[alignment_] | (wordWrap_ ? DT_WORDBREAK : 0);
    HDC dc = LxPaint::TextDC(Canvas);
    SetBkMode(dc, TRANSPARENT);
    // Disabled text is engraved: a highlight copy one pixel down and right, then shadow text drawn
    // on top of it.
    if (State == lbsDisabled) {
        TRect shifted = Rect(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        LxPaint::DrawTextUtf8(dc, Caption, shifted, flags);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
    } else {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Canvas->Font()->Color())));
    }
    LxPaint::DrawTextUtf8(dc, Caption, R, flags);
}

void TLxButtonGlyph::DrawMark(TCanvas* Canvas, TPoint P, TLxButtonState State)
{
    HDC dc = Canvas->Handle();
    auto triangle = [&](int x, int y, TColor color) {
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(color)));
        for (int i = 0; i < 4; ++i) {
            // Four rows, each one pixel lower and two narrower than the last (7, 5, 3, 1 px), form
            // a downward triangle.
            RECT row{x + i, y - 1 + i, x + 7 - i, y + i};
            FillRect(dc, &row, b);
        }
        DeleteObject(b);
    };
    if (State == lbsDisabled) {
        triangle(P.X + 1, P.Y + 1, clBtnHighlight);
        triangle(P.X, P.Y, clBtnShadow);
    } else {
        triangle(P.X, P.Y, clBtnText);
    }
}

TRect TLxButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const std::string& Caption,
                           TButtonLayout Layout, int Margin, int Spacing, bool Mark, TLxButtonState State)
{
    TSize glyphSize = GlyphSize();
    TSize room = CaptionRoom(Client, glyphSize, Layout, Margin, Spacing, Mark);
    std::string text = Caption;
    // Without word wrap each line is shortened with an ellipsis to the room width, and the lines
    // are joined again with CRLF.
    if (!wordWrap_) {
        // Each line cut to the room with "...", the lines joined again.
        std::string joined;
        size_t start = 0;
        // The <= bound lets a caption ending in '\n' produce a final empty line; the trim below
        // removes the line break left in front of it.
        while (start <= Caption.size()) {
            size_t end = Caption.find('\n', start);
            std::string line = Caption.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            line = MinimizeText(
                line, [&](const std::string& s) { return Canvas->TextWidth(s); }, room.cx);
            if (!joined.empty())
                joined += "\r\n";
            joined += line;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        // Trailing blanks and breaks would add an empty line to the measured height.
        while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\n' || joined.back() == '\r'))
            joined.pop_back();
        text = Caption.empty() ? std::string() : joined;
    }
    TSize textSize;
    if (!text.empty()) {
        static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
        TRect r = Rect(0, 0, room.cx, 0);
        // DT_CALCRECT only measures. With word wrap the height grows to fit room.cx, and the
        // result is clamped to the room.
        UINT flags = DT_CALCRECT | DT_CENTER | DT_VCENTER | align[alignment_] | (wordWrap_ ? DT_WORDBREAK : 0);
        LxPaint::DrawTextUtf8(LxPaint::TextDC(Canvas), text, r, flags);
        textSize = {std::min(r.Width(), room.cx), std::min(r.Height(), room.cy)};
    }
    TGlyphCaptionLayout L = LayoutGlyphAndCaption(Client, Offset, glyphSize, textSize, Layout, Margin, Spacing, Mark);
    DrawButtonGlyph(Canvas, L.Glyph, State);
    TRect textBox = L.Text;
    // In these layouts the mark's 9 px were added to the text width, so the drawing box gives them
    // back and the caption does not run under the mark.
    bool markAfterText = Mark && (glyphSize.cx == 0 || Layout == blGlyphLeft);
    if (markAfterText)
        textBox.Right -= 9;
    DrawButtonText(Canvas, text, textBox, State);
    if (Mark)
        DrawMark(Canvas, DropDownMarkPos(Client, L, Layout, !text.empty()), State);
    // Returns the whole text rect, including any mark space.
    return L.Text;
}

// ---- TLxSpeedButton ----------------------------------------------------------------------------------------
TLxSpeedButton::TLxSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), glyph_(std::make_unique<TLxButtonGlyph>()), face_(std::make_unique<TBitmap>())
{
    // csOpaque holds because Paint fills every pixel through the off-screen face bitmap.
    controlStyle_ = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable};
    width_ = 25;
    height_ = 25;
    color_ = clBtnFace;
    parentFont_ = true;
    parentShowHint_ = false;
    showHint_ = true;
    // Any glyph, wrap or alignment change repaints the button.
    glyph_->OnChange = [this](TObject*) { Invalidate(); };
    ++liveButtons;
}

TLxSpeedButton::~TLxSpeedButton()
{
    glyph_->OnChange = nullptr;
    if (--liveButtons == 0)
        exclusivePattern.reset();
}

void TLxSpeedButton::SetLayout(TButtonLayout Value)
{
    if (layout_ == Value)
        return;
    layout_ = Value;
    Invalidate();
}

void TLxSpeedButton::SetMargin(int Value)
{
    // -1 means automatic; values below it are ignored.
    if (margin_ == Value || Value < -1)
        return;
    margin_ = Value;
    Invalidate();
}

void TLxSpeedButton::SetSpacing(int Value)
{
    if (spacing_ == Value)
        return;
    spacing_ = Value;
    Invalidate();
}

void TLxSpeedButton::SetFlat(bool Value)
{
    if (flat_ == Value)
        return;
    flat_ = Value;
    Invalidate();
}

void TLxSpeedButton::SetTransparent(bool Value)
{
    if (transparent_ == Value)
        return;
    transparent_ = Value;
    Invalidate();
}

void TLxSpeedButton::SetStyle(TButtonStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    Invalidate();
}

void TLxSpeedButton::SetGrayedInactive(bool Value)
{
    if (grayedInactive_ == Value)
        return;
    grayedInactive_ = Value;
    Invalidate();
}

void TLxSpeedButton::SetDropDownMenu(TPopupMenu* Value)
{
    if (dropDownMenu_ == Value)
        return;
    dropDownMenu_ = Value;
    // Lets Notification clear the pointer when the menu is destroyed.
    if (Value)
        Value->FreeNotification(this);
    // Only a shown mark depends on the menu, so only then is a repaint needed.
    if (markDropDown_)
        Invalidate();
}

void TLxSpeedButton::SetMenuPosition(TLxDropDownMenuPos Value)
{
    menuPosition_ = Value;
}

void TLxSpeedButton::SetMarkDropDown(bool Value)
{
    if (markDropDown_ == Value)
        return;
    markDropDown_ = Value;
    if (dropDownMenu_)
        Invalidate();
}

void TLxSpeedButton::SetAllowTimer(bool Value)
{
    allowTimer_ = Value;
    // Turning the timer off deletes it; MouseDown creates a new one when needed.
    if (!Value && repeatTimer_) {
        delete repeatTimer_;
        repeatTimer_ = nullptr;
    }
}

void TLxSpeedButton::SetGroupIndex(int Value)
{
    if (groupIndex_ == Value)
        return;
    groupIndex_ = Value;
    UpdateExclusive();
}

void TLxSpeedButton::SetAllowAllUp(bool Value)
{
    if (allowAllUp_ == Value)
        return;
    allowAllUp_ = Value;
    UpdateExclusive();
}

void TLxSpeedButton::SetDown(bool Value)
{
    // The shared press rules may refuse or change the request, so the result is compared with
    // down_, not the value asked for.
    Value = NextDown(down_, Value, groupIndex_, allowAllUp_, ComponentState().Contains(csLoading));
    if (Value == down_)
        return;
    down_ = Value;
    if (Value) {
        if (state_ == lbsUp)
            Invalidate();
        // A button that is down shows the hatched exclusive face.
        state_ = lbsExclusive;
    } else {
        state_ = lbsUp;
        Repaint();
    }
    if (Value)
        UpdateExclusive();
}

void TLxSpeedButton::UpdateExclusive()
{
    // Ungrouped buttons have no group to tell.
    if (groupIndex_ != 0)
        NotifyButtonGroup(this, groupIndex_);
}

void TLxSpeedButton::Loaded()
{
    TGraphicControl::Loaded();
    // Down only has meaning inside a group, so a loaded ungrouped button that is down is released.
    if (down_ && groupIndex_ == 0)
        down_ = false;
    TLxButtonState s = !Enabled() ? lbsDisabled : flat_ ? lbsInactive : lbsUp;
    // Builds the image for the starting state ahead of the first paint.
    glyph_->CreateButtonGlyph(s);
}

void TLxSpeedButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dropDownMenu_) {
        dropDownMenu_ = nullptr;
        Invalidate();
    }
}

TPoint TLxSpeedButton::DropDownPosition() const
{
    // Gives the client point where the menu opens, chosen by the menu's alignment. With dmpBottom
    // and paLeft it is (-1, Height), just under the lower-left corner; paRight uses the right edge
    // instead. Otherwise a left-aligned menu opens at the button's right edge and a right-aligned
    // one at its left edge.
    if (!dropDownMenu_)
        return Point(0, 0);
    TPopupAlignment a = dropDownMenu_->Alignment();
    if (menuPosition_ == dmpBottom) {
        switch (a) {
            case paLeft:
                return Point(-1, Height());
            case paRight:
                return Point(Width() + 1, Height());
            case paCenter:
                return Point(Width() / 2, Height());
        }
    } else {
        switch (a) {
            case paLeft:
                return Point(Width(), -1);
            case paRight:
                return Point(-1, -1);
            case paCenter:
                return Point(Width() / 2, Height());
        }
    }
    return Point(0, 0);
}

void TLxSpeedButton::MouseEnter()
{
    OnMouseEnter(this);
    // A flat button looks different when hovered, so it needs a repaint here.
    if (flat_ && Enabled())
        Repaint();
}

void TLxSpeedButton::MouseLeave()
{
    OnMouseLeave(this);
    if (flat_ && Enabled())
        Invalidate();
}

void TLxSpeedButton::UpdateTracking()
{
    // Brings the hover flag back in line with the cursor after events that skip enter and leave
    // messages: a menu closing, a right release, or an enable or visibility change.
    bool over = MouseIsOverControl(this);
    if (over == mouseInControl_)
        return;
    mouseInControl_ = over;
    if (over)
        MouseEnter();
    else
        MouseLeave();
}

void TLxSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // The menu branch below calls MouseUp while menuTracking_ is set; this guard also ignores
    // presses that arrive during that time.
    if (menuTracking_)
        return;
    if (Enabled() && !mouseInControl_) {
        mouseInControl_ = true;
        Repaint();
    }
    if (Button != mbLeft || !Enabled())
        return;
    if (!down_) {
        state_ = lbsDown;
        Repaint();
    }
    dragging_ = true;
    menuTracking_ = true;
    // WM_CANCELMODE ends any capture or mode on the form before the menu opens. Once Popup
    // returns, MouseUp at the current cursor releases the button. Because that MouseUp clears
    // dragging_, no repeat timer starts for a menu button.
    if (PopsUpMenu()) {
        TPoint p = ClientToScreen(DropDownPosition());
        if (TCustomForm* form = GetParentForm(this))
            form->Perform(WM_CANCELMODE);
        dropDownMenu_->SetPopupComponent(this);
        dropDownMenu_->Popup(p.X, p.Y);
        POINT cursor{};
        GetCursorPos(&cursor);
        TPoint c = ScreenToClient(Point(cursor.x, cursor.y));
        MouseUp(mbLeft, Shift, c.X, c.Y);
        // A click that closed the menu on this button must not press it again.
        if (Parent()) {
            MSG msg;
            HWND wnd = Parent()->Handle();
            // Removes left-button messages queued on the parent that fall on this button. This
            // message range includes button-ups. A WM_QUIT met along the way is posted again so
            // the application still quits.
            while (PeekMessageW(&msg, wnd, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_NOREMOVE)) {
                POINT pt{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
                TPoint q = ScreenToClient(Parent()->ClientToScreen(Point(pt.x, pt.y)));
                if (msg.message == WM_QUIT || (msg.message != WM_MOUSEMOVE && Inside(q.X, q.Y) && q.Y < Height())) {
                    PeekMessageW(&msg, wnd, msg.message, msg.message, PM_REMOVE);
                    if (msg.message == WM_QUIT) {
                        PostQuitMessage(static_cast<int>(msg.wParam));
                        break;
                    }
                } else {
                    break;
                }
            }
        }
    }
    menuTracking_ = false;
    // The first repeat comes after InitPause; TimerExpired then moves to RepeatInterval, for
    // example 500 ms and then every 100 ms. Turning the timer off and on again restarts the
    // interval.
    if (allowTimer_ && dragging_) {
        if (!repeatTimer_) {
            repeatTimer_ = new TTimer(this);
            repeatTimer_->SetOnTimer([this](TObject*) { TimerExpired(); });
        }
        repeatTimer_->SetEnabled(false);
        repeatTimer_->SetInterval(initPause_);
        repeatTimer_->SetEnabled(true);
    }
}

void TLxSpeedButton::TimerExpired()
{
    repeatTimer_->SetInterval(repeatInterval_);
    // Repeats only while the button is still held down inside itself and the parent holds the
    // mouse capture. An exception is handed to the application's handler so it does not escape the
    // timer callback.
    if (state_ == lbsDown && dragging_ && Parent() && GetCapture() == Parent()->Handle()) {
        try {
            Click();
        } catch (...) {
            Application()->HandleException(this);
        }
    }
}

void TLxSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!dragging_)
        return;
    // The shared rule picks the state while the button is held, from whether the cursor is inside;
    // the button repaints only when that state changes.
    TLxButtonState next = Lx(HeldState(down_, Inside(X, Y)));
    if (next != state_) {
        state_ = next;
        Repaint();
    }
}

void TLxSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !dragging_) {
        // A right release re-checks hover, since right presses do not go through dragging_.
        if (Button == mbRight)
            UpdateTracking();
        return;
    }
    dragging_ = false;
    // The shared rule decides whether the release toggles Down and whether it counts as a click.
    TPressRelease release = ReleasePress(groupIndex_, Inside(X, Y));
    if (release.Toggle)
        SetDown(!down_);
    state_ = Lx(RestState(groupIndex_, down_));
    if (groupIndex_ == 0)
        mouseInControl_ = false;
    if (groupIndex_ == 0 && !release.Click)
        Invalidate();
    else
        Repaint();
    // No click while a menu is open from MouseDown, which also calls this function.
    if (release.Click && !menuTracking_)
        Click();
    UpdateTracking();
    if (repeatTimer_)
        repeatTimer_->SetEnabled(false);
}

void TLxSpeedButton::Click()
{
    // The form's ModalResult is set before the click handlers run.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(modalResult_);
    TGraphicControl::Click();
}

void TLxSpeedButton::SimulateClick()
{
    // Keyboard or accelerator clicks are ignored while a menu is open, when the button is
    // disabled, or when a press would open a menu.
    if (menuTracking_ || !Enabled() || PopsUpMenu())
        return;
    if (!down_) {
        state_ = lbsDown;
        Repaint();
        // Keeps the pressed look on screen briefly.
        Sleep(20);
    }
    if (groupIndex_ == 0) {
        state_ = lbsUp;
        Click();
        Repaint();
    } else {
        // A grouped button toggles Down through SetDown, so the group rules and the other buttons
        // take part, then fires Click.
        state_ = lbsUp;
        SetDown(!down_);
        state_ = Lx(RestState(groupIndex_, down_));
        Click();
        Invalidate();
    }
}

void TLxSpeedButton::DrawFrame(TCanvas* Canvas, TRect& R, bool Pressed, bool NewLook)
{
    auto frame = [&](TColor top, TColor bottom) { Frame3D(Canvas, R, top, bottom, 1); };
    // Draws one or two 1-px bevels depending on flat, pressed and the new or old look. The old
    // pressed look adds a shadow line along the left and top and an extra inset.
    if (flat_) {
        if (Pressed)
            frame(clWindowFrame, clBtnHighlight);
        else
            frame(clBtnHighlight, NewLook ? clBtnShadow : clWindowFrame);
    } else if (!Pressed && NewLook) {
        frame(clBtnHighlight, clWindowFrame);
        frame(clBtnFace, clBtnShadow);
    } else if (!Pressed) {
        frame(clWindowFrame, clWindowFrame);
        frame(clBtnHighlight, clBtnShadow);
    } else if (NewLook) {
        frame(clWindowFrame, clBtnHighlight);
        frame(clBtnShadow, clBtnFace);
    } else {
        frame(clWindowFrame, clWindowFrame);
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->Polyline({Point(R.Left, R.Bottom - 1), Point(R.Left, R.Top), Point(R.Right, R.Top)});
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
    // Insets R by one more pixel, which leaves room between the frame and the contents.
    R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
}

void TLxSpeedButton::Paint()
{
    // Disabled overrides any press. When the control comes back, it returns to its resting state.
    if (!Enabled()) {
        state_ = lbsDisabled;
        dragging_ = false;
    } else if (state_ == lbsDisabled) {
        state_ = Lx(RestState(groupIndex_, down_));
    }
    TLxButtonState painted = state_;
    // Flat buttons draw inactive unless hovered; at design time they keep the real look.
    if (flat_ && !mouseInControl_ && !ComponentState().Contains(csDesigning))
        painted = lbsInactive;
    if (Width() <= 0 || Height() <= 0)
        return;
    // Everything is drawn into face_ and copied to the screen with a single BitBlt.
    face_->SetSize(Width(), Height());
    TCanvas* fc = face_->Canvas();
    fc->SetFont(Font());
    fc->Brush()->SetStyle(bsSolid);
    fc->Brush()->SetColor(clBtnFace);
    TRect r = Rect(0, 0, Width(), Height());
    fc->FillRect(r);
    if (transparent_)
        PaintParentBackground(this, fc);
    bool pressed = state_ == lbsDown || state_ == lbsExclusive;
    bool newLook = style_ == bsNew || (style_ == bsAutoDetect && kNewStyleControls);
    // An inactive flat button is drawn without a frame unless it is down in a group. Its contents
    // are still inset by 2 px so they do not jump when the frame appears.
    if (!(painted == lbsInactive && state_ != lbsExclusive))
        DrawFrame(fc, r, pressed, newLook);
    else if (flat_)
        r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    if (state_ == lbsExclusive && !transparent_ && (!flat_ || painted == lbsInactive)) {
        if (!exclusivePattern)
            exclusivePattern.reset(CreateTwoColorsBrush(clBtnFace, clBtnHighlight));
        HBRUSH b = CreatePatternBrush(exclusivePattern->Handle());
        // The fill reaches one pixel past r, over the innermost frame line.
        RECT fill{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
        FillRect(fc->Handle(), &fill, b);
        DeleteObject(b);
    }
    TPoint offset = pressed ? Point(1, 1) : Point(0, 0);
    // With GrayedInactive off the glyph keeps its real state even when the button is drawn
    // inactive.
    TLxButtonState glyphState = (state_ == lbsDisabled || !grayedInactive_) ? state_ : painted;
    DrawGlyphAndCaption(fc, r, offset, glyphState);
    BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), fc->Handle(), 0, 0, SRCCOPY);
}

void TLxSpeedButton::DrawGlyphAndCaption(TCanvas* Canvas, const TRect& Client, TPoint Offset, TLxButtonState State)
{
    glyph_->Draw(Canvas, Client, Offset, Caption(), layout_, margin_, spacing_, markDropDown_ && dropDownMenu_, State);
}

void TLxSpeedButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_BUTTONPRESSED:
            // Notice from another button in a group; the shared rule decides whether this one
            // comes up.
            if (TakeGroupNotice(this, Message, groupIndex_, down_, allowAllUp_)) {
                state_ = lbsUp;
                Repaint();
            }
            return;
        case CM_ENABLEDCHANGED:
            state_ = !Enabled() ? lbsDisabled : Lx(RestState(groupIndex_, down_));
            // Builds the image for the new state ahead of its paint; a flat button at rest needs
            // the inactive image.
            glyph_->CreateButtonGlyph(flat_ && state_ == lbsUp ? lbsInactive : state_);
            UpdateTracking();
            Repaint();
            return;
        case CM_VISIBLECHANGED:
            UpdateTracking();
            TGraphicControl::Dispatch(Message);
            return;
        case CM_SYSCOLORCHANGE:
            // The cached images are built from system colours, such as clBtnFace as the mask, so
            // they must be rebuilt.
            glyph_->Invalidate();
            Invalidate();
            return;
        case CM_MOUSEENTER:
            // Hover is not shown while another application is in the foreground.
            if (!mouseInControl_ && Enabled() && IsForegroundTask()) {
                mouseInControl_ = true;
                MouseEnter();
            }
            return;
        case CM_MOUSELEAVE:
            // While the button is held, leaving it keeps the hover flag, so MouseUp still sees the
            // hover state.
            if (mouseInControl_ && !dragging_) {
                mouseInControl_ = false;
                MouseLeave();
            }
            return;
        case CM_DIALOGCHAR:
            ClickOnDialogChar(this, Message);
            return;
    }
    TGraphicControl::Dispatch(Message);
}

void TLxSpeedButton::Publish(TPublisher<TLxSpeedButton>& p)
{
    // Registers the button's properties and events with the publisher under the names that form
    // data uses.
    PublishControl(p, {.color = clBtnFace});
    PublishCaption(p);
    p.Object("Glyph", &TLxSpeedButton::Glyph);
    p.Integer("NumGlyphs", &TLxSpeedButton::NumGlyphs, &TLxSpeedButton::SetNumGlyphs, 1);
    p.Enum("Layout", &TLxSpeedButton::Layout, &TLxSpeedButton::SetLayout, blGlyphTop);
    p.Integer("Margin", &TLxSpeedButton::Margin, &TLxSpeedButton::SetMargin, -1);
    p.Integer("Spacing", &TLxSpeedButton::Spacing, &TLxSpeedButton::SetSpacing, 1);
    p.Enum("Alignment", &TLxSpeedButton::Alignment, &TLxSpeedButton::SetAlignment, taCenter);
    p.Boolean("WordWrap", &TLxSpeedButton::WordWrap, &TLxSpeedButton::SetWordWrap, false);
    p.Integer("GroupIndex", &TLxSpeedButton::GroupIndex, &TLxSpeedButton::SetGroupIndex, 0);
    p.Boolean("Down", &TLxSpeedButton::Down, &TLxSpeedButton::SetDown, false);
    p.Boolean("AllowAllUp", &TLxSpeedButton::AllowAllUp, &TLxSpeedButton::SetAllowAllUp, false);
    p.Boolean("Flat", &TLxSpeedButton::Flat, &TLxSpeedButton::SetFlat, false);
    p.Boolean("Transparent", &TLxSpeedButton::Transparent, &TLxSpeedButton::SetTransparent, false);
    p.Enum("Style", &TLxSpeedButton::Style, &TLxSpeedButton::SetStyle, bsAutoDetect);
    p.Boolean("GrayedInactive", &TLxSpeedButton::GrayedInactive, &TLxSpeedButton::SetGrayedInactive, true);
    p.Component("DropDownMenu", &TLxSpeedButton::DropDownMenu, &TLxSpeedButton::SetDropDownMenu);
    p.Enum("MenuPosition", &TLxSpeedButton::MenuPosition, &TLxSpeedButton::SetMenuPosition, dmpBottom);
    p.Boolean("MarkDropDown", &TLxSpeedButton::MarkDropDown, &TLxSpeedButton::SetMarkDropDown, true);
    p.Boolean("AllowTimer", &TLxSpeedButton::AllowTimer, &TLxSpeedButton::SetAllowTimer, false);
    p.Integer("InitPause", &TLxSpeedButton::InitPause, &TLxSpeedButton::SetInitPause, 500);
    p.Integer("RepeatInterval", &TLxSpeedButton::RepeatInterval, &TLxSpeedButton::SetRepeatInterval, 100);
    p.Integer("ModalResult", &TLxSpeedButton::ModalResult, &TLxSpeedButton::SetModalResult, mrNone);
    p.Event("OnMouseEnter", &TLxSpeedButton::OnMouseEnter);
    p.Event("OnMouseLeave", &TLxSpeedButton::OnMouseLeave);
}
