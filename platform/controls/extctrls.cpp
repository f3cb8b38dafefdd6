// Panels, bevels, images, shapes and the notebook.
#include "controls/extctrls.h"

#include "controls/controls_publish.h"
#include "graphics/bitmap.h"
#include "graphics/icon.h"
#include "platform/rtl/scope_guard.h"

#include <algorithm>

// Panels draw nested frames with Frame3D: an outer bevel, a border in the panel's colour, an inner
// bevel, each ring shrinking the rectangle so the next lies inside it, and AdjustClientRect
// reserves the same inset for aligned children. Bevels and shapes are graphic controls that paint
// their lines or figure from their current settings. TImage paints its picture into DestRect and
// repaints on every picture change, with drawing_ blocking re-entry. TNotebook keeps an ordered
// list of TPage children, shows only the one at pageIndex_, and exposes the page captions as a
// TNotebookPages string list where adding or deleting a string makes or frees a page.
IMPLEMENT_CLASS(TCustomPanel)
IMPLEMENT_CLASS(TPanel)
IMPLEMENT_CLASS(TBevel)
IMPLEMENT_CLASS(TImage)
IMPLEMENT_CLASS(TShape)
IMPLEMENT_CLASS(TPage)
IMPLEMENT_CLASS(TNotebook)

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    // Right and bottom are exclusive edges, so they are pulled in to the last pixel drawn and put
    // back at the end; Rect (0,0,10,10) with Width 2 draws rings at 0..9 and 1..8 and returns as
    // (2,2,8,8). Width 0 leaves Rect unchanged.
    --Rect.Bottom;
    --Rect.Right;
    for (; Width > 0; --Width) {
        Canvas->Pen()->SetColor(TopColor);
        Canvas->Polyline({Point(Rect.Left, Rect.Bottom), Point(Rect.Left, Rect.Top), Point(Rect.Right, Rect.Top)});
        Canvas->Pen()->SetColor(BottomColor);
        // Polyline leaves its last point undrawn, so ending at Left - 1 covers the bottom-left
        // corner pixel.
        Canvas->Polyline({Point(Rect.Right, Rect.Top), Point(Rect.Right, Rect.Bottom),
                          Point(Rect.Left - 1, Rect.Bottom)});
        ++Rect.Left;
        ++Rect.Top;
        --Rect.Right;
        --Rect.Bottom;
    }
    ++Rect.Bottom;
    ++Rect.Right;
}

namespace {

// Highlight and shadow of a raised or lowered edge; a spacer edge takes the panel's own colour.
void BevelColors(TBevelCut cut, TColor face, TColor& top, TColor& bottom)
{
    // Lowered puts the shadow at top and left, raised the highlight; any other cut draws in the
    // face colour.
    top = cut == bvLowered ? clBtnShadow : cut == bvRaised ? clBtnHighlight : face;
    bottom = cut == bvLowered ? clBtnHighlight : cut == bvRaised ? clBtnShadow : face;
}

}  // namespace

// ---- TCustomPanel ------------------------------------------------------------------------------------------
TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable};
    width_ = 185;
    height_ = 41;
    SetColor(clBtnFace);
}

void TCustomPanel::Changed()
{
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
    if (bevelInner_ == Value)
        return;
    bevelInner_ = Value;
    Changed();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
    if (bevelOuter_ == Value)
        return;
    bevelOuter_ = Value;
    Changed();
}

void TCustomPanel::SetBevelWidth(int Value)
{
    // A bevel is at least one pixel wide; the border may be zero.
    Value = std::max(Value, 1);
    if (bevelWidth_ == Value)
        return;
    bevelWidth_ = Value;
    Changed();
}

void TCustomPanel::SetBorderWidth(int Value)
{
    Value = std::max(Value, 0);
    if (borderWidth_ == Value)
        return;
    borderWidth_ = Value;
    Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value)
{
    // Every style other than bsNone is kept as bsSingle, so CreateParams only has these two cases.
    if (Value != bsNone)
        Value = bsSingle;
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    // The border is a window style, so the window is rebuilt, and children realigned to the new
    // client area.
    RecreateWnd();
    Realign();
}

void TCustomPanel::SetCtl3D(bool Value)
{
    if (ctl3D_ == Value)
        return;
    ctl3D_ = Value;
    // Without a border Ctl3D changes nothing in the window.
    if (borderStyle_ == bsSingle) {
        RecreateWnd();
        Realign();
    }
}

void TCustomPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) {
        if (ctl3D_)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    // Resizing repaints what the panel says (see WM_WINDOWPOSCHANGED), not the whole window.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& Rect)
{
    // Example: border 2 and both bevels of width 1 give inset 4, so (0,0,100,40) becomes
    // (4,4,96,36); the max keeps a panel narrower than twice the inset from getting an inverted
    // rectangle.
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone)
        inset += bevelWidth_;
    if (bevelInner_ != bvNone)
        inset += bevelWidth_;
    Rect.Left += inset;
    Rect.Top += inset;
    Rect.Right = std::max(Rect.Left, Rect.Right - inset);
    Rect.Bottom = std::max(Rect.Top, Rect.Bottom - inset);
}

TRect TCustomPanel::InnerRect() const
{
    TRect r = ClientRect();
    // AdjustClientRect only edits the local rectangle here.
    const_cast<TCustomPanel*>(this)->AdjustClientRect(r);
    return r;
}

void TCustomPanel::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    TColor top, bottom;
    // Same order and widths as AdjustClientRect, so the fill and the caption use exactly the area
    // given to children.
    if (bevelOuter_ != bvNone) {
        BevelColors(bevelOuter_, Color(), top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    Frame3D(c, r, Color(), Color(), borderWidth_);
    if (bevelInner_ != bvNone) {
        BevelColors(bevelInner_, Color(), top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    std::string text = Caption();
    // No caption is drawn when the frames use up the whole panel.
    if (text.empty() || r.Width() <= 0 || r.Height() <= 0)
        return;
    c->Brush()->SetStyle(bsClear);
    TSize size = c->TextExtent(text);
    int x = r.Left;
    // Example: a 100-pixel inner width and 40-pixel text centre at Left + 30; right-justified text
    // ends at Right.
    if (alignment_ == taCenter)
        x = r.Left + (r.Width() - size.cx) / 2;
    else if (alignment_ == taRightJustify)
        x = r.Right - size.cx;
    int y = r.Top + (r.Height() - size.cy) / 2;
    // TextRect clips to the inner rectangle, so a long caption never paints over the frames.
    c->TextRect(r, x, y, text);
}

void TCustomPanel::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_TEXTCHANGED) {
        Invalidate();
        return;
    }
    if (Message.Msg == WM_WINDOWPOSCHANGED && HandleAllocated()) {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
        // A caption may move with the size, so it (or FullRepaint) repaints everything; otherwise
        // only the frame edges are invalidated.
        if (fullRepaint_ || !Caption().empty()) {
            Invalidate();
        } else {
            // The same inset AdjustClientRect uses.
            int pixels = borderWidth_ + (bevelInner_ != bvNone ? bevelWidth_ : 0) +
                         (bevelOuter_ != bvNone ? bevelWidth_ : 0);
            if (pixels > 0) {
                // The right and bottom bevels at their old and at their new place.
                if (!(pos->flags & SWP_NOSIZE) && pos->cx != Width()) {
                    // Width() is read before the base Dispatch below runs, and the strip reaches
                    // from just inside the narrower right edge to the wider one; going from 100 to
                    // 120 with 2 frame pixels invalidates x 97 to 120, erasing the old edge and
                    // drawing the new.
                    RECT r{std::min(Width(), pos->cx) - pixels - 1, 0, std::max(Width(), pos->cx),
                           std::max(Height(), pos->cy)};
                    InvalidateRect(WindowHandle(), &r, TRUE);
                }
                if (!(pos->flags & SWP_NOSIZE) && pos->cy != Height()) {
                    RECT r{0, std::min(Height(), pos->cy) - pixels - 1, std::max(Width(), pos->cx),
                           std::max(Height(), pos->cy)};
                    InvalidateRect(WindowHandle(), &r, TRUE);
                }
            }
        }
    }
    TCustomControl::Dispatch(Message);
}

void TPanel::Publish(TPublisher<TPanel>& p)
{
    PublishWinControl(p, {clBtnFace, false, true, false});
    p.String("Caption", &TPanel::Caption, &TPanel::SetCaption);
    p.Enum("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, taCenter);
    p.Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, bvNone);
    p.Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, bvRaised);
    p.Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1);
    p.Integer("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0);
    p.Enum("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle, bsNone);
    p.Boolean("Ctl3D", &TPanel::Ctl3D, &TPanel::SetCtl3D, true);
    p.Boolean("FullRepaint", &TPanel::FullRepaint, &TPanel::SetFullRepaint, true);
    p.Boolean("Locked", &TPanel::Locked, &TPanel::SetLocked, false);
}

// ---- TBevel ------------------------------------------------------------------------------------------------
TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    controlStyle_.Include(csReplicatable);
    width_ = 50;
    height_ = 50;
}

void TBevel::SetShape(TBevelShape Value)
{
    if (shape_ == Value)
        return;
    shape_ = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas* c = TGraphicControl::Canvas();
    // Lowered draws shadow then highlight, raised the reverse; every shape uses this pair.
    TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = Width(), h = Height();
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(color);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    TRect r;
    switch (shape_) {
    case bsBox:
        r = Rect(0, 0, w, h);
        Frame3D(c, r, first, second, 1);
        break;
    case bsFrame:
        // Two boxes one pixel apart: the groove (or ridge) of a frame.
        r = Rect(1, 1, w, h);
        Frame3D(c, r, second, second, 1);
        // Drawn second and one pixel up and left, so where the two boxes meet the first colour
        // shows.
        r = Rect(0, 0, w - 1, h - 1);
        Frame3D(c, r, first, first, 1);
        break;
    case bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The bottom line takes the last two rows, the right line the last two columns.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    case bsSpacer:
        // A spacer only takes up room.
        break;
    }
}

void TBevel::Publish(TPublisher<TBevel>& p)
{
    PublishControl(p, {clBtnFace, false, false});
    p.Enum("Shape", &TBevel::Shape, &TBevel::SetShape, bsBox);
    p.Enum("Style", &TBevel::Style, &TBevel::SetStyle, bsLowered);
}

// ---- TImage ------------------------------------------------------------------------------------------------
TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>())
{
    controlStyle_.Include(csReplicatable);
    width_ = 105;
    height_ = 105;
    // Every change to the picture, including loading or assigning, goes through PictureChanged.
    picture_->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

// The picture is destroyed after this body runs, so its callback is cleared first and can't reach
// the half-destroyed image.
TImage::~TImage() { picture_->OnChange = nullptr; }

TCanvas* TImage::Canvas()
{
    // An empty image asks for a bitmap the size of the control, so drawing on a new image has a
    // surface.
    if (!picture_->Graphic()) {
        TBitmap* bmp = picture_->Bitmap();
        bmp->SetSize(Width(), Height());
    }
    auto* bmp = dynamic_cast<TBitmap*>(picture_->Graphic());
    // Icons and other non-bitmap pictures can't be drawn on through a canvas.
    if (!bmp)
        throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bmp->Canvas();
}

void TImage::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    PictureChanged(this);
}

void TImage::SetCenter(bool Value)
{
    if (center_ == Value)
        return;
    center_ = Value;
    PictureChanged(this);
}

void TImage::SetStretch(bool Value)
{
    if (stretch_ == Value)
        return;
    stretch_ = Value;
    PictureChanged(this);
}

void TImage::SetTransparent(bool Value)
{
    if (transparent_ == Value)
        return;
    transparent_ = Value;
    PictureChanged(this);
}

TRect TImage::DestRect() const
{
    // Stretch wins over Center; centring a 45x25 picture in a 105x105 control gives
    // Bounds(30,40,45,25).
    int w = picture_->Width(), h = picture_->Height();
    if (stretch_)
        return Rect(0, 0, Width(), Height());
    if (center_)
        return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
    return Rect(0, 0, w, h);
}

void TImage::PictureChanged(TObject*)
{
    // SetTransparent and SetBounds below may report changes again; the flag stops that from
    // recursing.
    if (drawing_)
        return;
    drawing_ = true;
    {
        // The guard clears the flag even if a step throws, before Invalidate runs.
        TScopeGuard restore([&] { drawing_ = false; });
        TGraphic* g = picture_->Graphic();
        if (g && !g->Empty()) {
            // Icons carry their own mask; other pictures follow the control.
            if (!g->Is<TIcon>())
                g->SetTransparent(transparent_);
            if (autoSize_)
                SetBounds(Left(), Top(), g->Width(), g->Height());
        }
    }
    // Repaints even for an empty picture, so clearing it erases what was shown.
    Invalidate();
}

void TImage::Paint()
{
    TGraphic* g = picture_->Graphic();
    if (!g || g->Empty())
        return;
    // Changes the picture reports while being drawn don't run PictureChanged.
    drawing_ = true;
    TScopeGuard restore([&] { drawing_ = false; });
    TGraphicControl::Canvas()->StretchDraw(DestRect(), g);
}

void TImage::Publish(TPublisher<TImage>& p)
{
    PublishControl(p, {clBtnFace, false, true});
    p.Object("Picture", &TImage::Picture);
    p.Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false);
    p.Boolean("Center", &TImage::Center, &TImage::SetCenter, false);
    p.Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch, false);
    p.Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent, false);
}

// ---- TShape ------------------------------------------------------------------------------------------------
TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    controlStyle_.Include(csReplicatable);
    width_ = 65;
    height_ = 65;
    pen_->OnChange = [this](TObject*) { Invalidate(); };
    brush_->OnChange = [this](TObject*) { Invalidate(); };
}

TShape::~TShape()
{
    pen_->OnChange = nullptr;
    brush_->OnChange = nullptr;
}

void TShape::SetShape(TShapeType Value)
{
    if (shape_ == Value)
        return;
    shape_ = Value;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas* c = TGraphicControl::Canvas();
    c->SetPen(pen_.get());
    c->SetBrush(brush_.get());
    int pw = pen_->Width();
    // Insetting by half the pen keeps a thick outline inside the control: 65x65 with pen 5 gives
    // Rectangle(2,2,63,63), whose centred outline spans 0 to 65; pen 1 gives (0,0,65,65); pen 0
    // shrinks one more pixel.
    int x = pw / 2, y = pw / 2;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0) {
        --w;
        --h;
    }
    if (w <= 0 || h <= 0)
        return;
    // Square, rounded square and circle use the shorter side, centred: w 100 and h 60 move x by 20
    // and draw 60x60.
    int s = std::min(w, h);
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    switch (shape_) {
    case stRectangle:
    case stSquare:
        c->Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare:
        // Corners round at a quarter of the shorter side in both directions.
        c->RoundRect(x, y, x + w, y + h, s / 4, s / 4);
        break;
    case stEllipse:
    case stCircle:
        c->Ellipse(x, y, x + w, y + h);
        break;
    }
}

void TShape::Publish(TPublisher<TShape>& p)
{
    PublishControl(p, {clBtnFace, false, true});
    p.Enum("Shape", &TShape::Shape, &TShape::SetShape, stRectangle);
    p.Object("Pen", &TShape::Pen);
    p.Object("Brush", &TShape::Brush);
}

// ---- TNotebook ---------------------------------------------------------------------------------------------
// The page names as a string list: adding makes a page, deleting frees one.
class TNotebookPages : public TStrings {
public:
    explicit TNotebookPages(TNotebook* Notebook) : notebook_(Notebook) {}
    void Clear() override
    {
        // Each Delete frees a page, whose destructor removes it, so the count falls until zero.
        while (GetCount() > 0)
            Delete(GetCount() - 1);
    }
    // The page's destructor calls RemovePage, which corrects pageIndex_ and shows the new active
    // page.
    void Delete(int Index) override { delete notebook_->Page(Index); }
    void Insert(int Index, const std::string& S) override
    {
        // Index equal to the count appends.
        if (Index < 0 || Index > GetCount())
            throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
        auto& pages = notebook_->pages_;
        int& active = notebook_->pageIndex_;
        // The shown page is remembered so an insertion before it keeps it shown: pages A,B with B
        // active, inserting X at 0 gives X,A,B with pageIndex_ 2.
        TPage* shown = active >= 0 && active < GetCount() ? pages[static_cast<size_t>(active)] : nullptr;
        auto* page = new TPage(notebook_);
        page->SetCaption(S);
        // AddPage appends and parents the page; it is then moved to Index.
        notebook_->AddPage(page);
        pages.erase(std::find(pages.begin(), pages.end(), page));
        pages.insert(pages.begin() + Index, page);
        if (shown)
            active = static_cast<int>(std::find(pages.begin(), pages.end(), shown) - pages.begin());
        notebook_->ShowActive();
    }

protected:
    std::string Get(int Index) const override { return notebook_->Page(Index)->Caption(); }
    int GetCount() const override { return notebook_->PageCount(); }
    TObject* GetObject(int Index) const override { return notebook_->Page(Index); }
    void Put(int Index, const std::string& S) override { notebook_->Page(Index)->SetCaption(S); }

private:
    TNotebook* notebook_;
};

TPage::TPage(TComponent* AOwner) : TCustomControl(AOwner)
{
    controlStyle_ = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
    // Pages start hidden; ShowActive makes only the active one visible.
    visible_ = false;
    SetParentColor(true);
}

TPage::~TPage()
{
    Destroying();
    // Removed from its notebook so the list and index there never hold the freed page.
    if (notebook_)
        notebook_->RemovePage(this);
}

void TPage::SetParentComponent(TComponent* Value)
{
    // A page loaded with a notebook as its parent joins the notebook's pages instead of becoming a
    // plain child.
    if (auto* nb = dynamic_cast<TNotebook*>(Value))
        nb->AddPage(this);
    else
        TCustomControl::SetParentComponent(Value);
}

void TPage::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Only children owned by Root are reported.
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->Owner() == Root)
            Proc(Controls(i));
}

void TPage::Publish(TPublisher<TPage>& p)
{
    p.String("Caption", &TPage::Caption, &TPage::SetCaption);
    p.Integer("HelpContext", &TPage::HelpContext, &TPage::SetHelpContext, 0);
    p.Integer("Left", &TPage::Left, &TPage::SetLeft);
    p.Integer("Top", &TPage::Top, &TPage::SetTop);
    p.Integer("Width", &TPage::Width, &TPage::SetWidth);
    p.Integer("Height", &TPage::Height, &TPage::SetHeight);
}

TNotebook::TNotebook(TComponent* AOwner) : TCustomControl(AOwner), pageNames_(std::make_unique<TNotebookPages>(this))
{
    width_ = 150;
    height_ = 150;
    SetColor(clBtnFace);
}

TNotebook::~TNotebook()
{
    Destroying();
    // A copy is walked and each page detached first, so its destructor won't call RemovePage on
    // this list.
    for (TPage* page : std::vector<TPage*>(pages_)) {
        page->notebook_ = nullptr;
        // Pages owned by something else are left to their owner.
        if (page->Owner() == this)
            delete page;
    }
    pages_.clear();
}

void TNotebook::AddPage(TPage* Page)
{
    // Adding a page twice does nothing; a page of another notebook is taken from it first.
    if (Page->notebook_ == this)
        return;
    if (Page->notebook_)
        Page->notebook_->RemovePage(Page);
    Page->notebook_ = this;
    pages_.push_back(Page);
    Page->SetParent(this);
    Page->SetAlign(alClient);
    // The first page added becomes the active one.
    if (pageIndex_ < 0)
        pageIndex_ = 0;
    ShowActive();
}

void TNotebook::RemovePage(TPage* Page)
{
    auto it = std::find(pages_.begin(), pages_.end(), Page);
    if (it == pages_.end())
        return;
    int index = static_cast<int>(it - pages_.begin());
    pages_.erase(it);
    Page->notebook_ = nullptr;
    // A notebook being destroyed doesn't fix its index or show pages.
    if (ComponentState().Contains(csDestroying))
        return;
    // With pages 0..2: removing 0 while 1 is active moves the index to 0; removing active 1 keeps
    // 1, so the following page shows; removing active 2 moves to 1; removing the last page leaves
    // -1.
    if (index < pageIndex_ || pageIndex_ >= PageCount())
        --pageIndex_;
    if (pageIndex_ < 0 && !pages_.empty())
        pageIndex_ = 0;
    ShowActive();
}

void TNotebook::ShowActive()
{
    // The active page is made visible before the others are hidden.
    if (pageIndex_ >= 0 && pageIndex_ < PageCount())
        pages_[static_cast<size_t>(pageIndex_)]->SetVisible(true);
    for (int i = 0; i < PageCount(); ++i)
        if (i != pageIndex_)
            pages_[static_cast<size_t>(i)]->SetVisible(false);
}

void TNotebook::SetPageIndex(int Value)
{
    // While loading, the index waits in loadedIndex_ for Loaded, when the pages exist.
    if (ComponentState().Contains(csLoading)) {
        loadedIndex_ = Value;
        return;
    }
    // Out-of-range or unchanged indexes are ignored, without OnPageChanged.
    if (Value < 0 || Value >= PageCount() || Value == pageIndex_)
        return;
    pageIndex_ = Value;
    ShowActive();
    OnPageChanged(this);
}

std::string TNotebook::ActivePage() const
{
    // An empty string when there is no page.
    return pageIndex_ >= 0 && pageIndex_ < PageCount() ? pages_[static_cast<size_t>(pageIndex_)]->Caption()
                                                       : std::string();
}

void TNotebook::SetActivePage(const std::string& Value)
{
    // The first page with that caption wins; no match changes nothing.
    for (int i = 0; i < PageCount(); ++i)
        if (pages_[static_cast<size_t>(i)]->Caption() == Value) {
            SetPageIndex(i);
            return;
        }
}

void TNotebook::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Every page is reported, whoever owns it.
    for (TPage* page : pages_)
        Proc(page);
}

void TNotebook::Loaded()
{
    TCustomControl::Loaded();
    if (loadedIndex_ >= 0) {
        int index = loadedIndex_;
        // Reset first, so -1 again means no index is waiting.
        loadedIndex_ = -1;
        SetPageIndex(index);
    }
}

void TNotebook::Publish(TPublisher<TNotebook>& p)
{
    PublishWinControl(p, {clBtnFace, false, true, false});
    p.Integer("PageIndex", &TNotebook::PageIndex, &TNotebook::SetPageIndex, 0);
    // Both follow from PageIndex and the pages themselves, so neither is written out.
    p.String("ActivePage", &TNotebook::ActivePage, &TNotebook::SetActivePage).Stored(false);
    p.Strings("Pages", &TNotebook::Pages).Stored(false);
    p.Event("OnPageChanged", &TNotebook::OnPageChanged);
}
