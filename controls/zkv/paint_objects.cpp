// The paint descriptions: 3-D text, frame, texture, brush fill and gradient.
#include "controls/zkv/paint_objects.h"

#include "platform/controls/controls.h"
#include "platform/rtl/exceptions.h"

// Implements the five paint descriptions as persistent sub-objects. Most setters either drop an
// out-of-range value or store a changed one and call Signal. Signal invalidates the owner when it
// is a TControl and then fires OnChange. Publish binds each property name to a getter, a setter
// and a default. Assign copies all fields from a description of the same type and then signals,
// and it hands any other source to the base class. The frame caches its thickness and refreshes it
// after style, width or offset change. The texture's bitmap and the gradient's string list report
// their own edits back through Signal.
IMPLEMENT_CLASS(TZKVPaintObject)
IMPLEMENT_CLASS(TZKVFont3D)
IMPLEMENT_CLASS(TZKVFrame)
IMPLEMENT_CLASS(TZKVTexture)
IMPLEMENT_CLASS(TZKVBrushFill)
IMPLEMENT_CLASS(TZKVGradient)

void TZKVPaintObject::Signal()
{
    // A null owner or one that is not a control skips the repaint, but OnChange still fires, so
    // such an owner learns of the change only through its handler.
    if (auto* control = dynamic_cast<TControl*>(owner_))
        control->Invalidate();
    Changed();
}

// ---- TZKVFont3D ---------------------------------------------------------------------------------------------
void TZKVFont3D::Publish(TPublisher<TZKVFont3D>& p)
{
    // The property names are spelled exactly as published, the lower-case "width" in
    // Repetitionwidth included.
    p.Boolean("ThreeDimensional", &TZKVFont3D::ThreeDimensional, &TZKVFont3D::SetThreeDimensional, true);
    p.Enum("Style3D", &TZKVFont3D::Style3D, &TZKVFont3D::SetStyle3D, fontInset);
    p.Integer("Offset", &TZKVFont3D::Offset, &TZKVFont3D::SetOffset, 1);
    p.Enum("Repetition", &TZKVFont3D::Repetition, &TZKVFont3D::SetRepetition, repeatNone);
    p.Color("RepetitionColor", &TZKVFont3D::RepetitionColor, &TZKVFont3D::SetRepetitionColor, clBlack);
    p.Integer("Repetitionwidth", &TZKVFont3D::Repetitionwidth, &TZKVFont3D::SetRepetitionwidth, 0);
    p.Boolean("MaskFont", &TZKVFont3D::MaskFont, &TZKVFont3D::SetMaskFont, true);
    p.Color("Shadow", &TZKVFont3D::Shadow, &TZKVFont3D::SetShadow, clBtnShadow);
    p.Color("Highlight", &TZKVFont3D::Highlight, &TZKVFont3D::SetHighlight, clBtnHighlight);
}

void TZKVFont3D::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TZKVFont3D*>(Source)) {
        // Copying v_ whole and then signalling once repaints one time instead of once per field.
        // It also bypasses the setters' range checks, so the source's values are taken as they
        // are.
        v_ = s->v_;
        maskFont_ = s->maskFont_;
        Signal();
        return;
    }
    TZKVPaintObject::Assign(Source);
}

void TZKVFont3D::SetOffset(int Value)
{
    // An offset of 0 or less is dropped silently. SetOffset(0) keeps the old value and neither
    // repaints nor fires OnChange.
    if (Value >= 1)
        Store(v_.offset, Value);
}

void TZKVFont3D::SetRepetitionwidth(int Value)
{
    // Negative widths are dropped, but 0 is accepted.
    if (Value >= 0)
        Store(v_.repetitionWidth, Value);
}

// ---- TZKVFrame ----------------------------------------------------------------------------------------------
void TZKVFrame::Publish(TPublisher<TZKVFrame>& p)
{
    // These defaults equal the member initialisers in the header (frameRaised, width 1, offset 0),
    // so a newly made frame already matches them.
    p.Enum("FrameStyle", &TZKVFrame::FrameStyle, &TZKVFrame::SetFrameStyle, frameRaised);
    p.Integer("FrameWidth", &TZKVFrame::FrameWidth, &TZKVFrame::SetFrameWidth, 1);
    p.Integer("Offset", &TZKVFrame::Offset, &TZKVFrame::SetOffset, 0);
    p.Color("Highlight", &TZKVFrame::Highlight, &TZKVFrame::SetHighlight, clBtnHighlight);
    p.Color("Shadow", &TZKVFrame::Shadow, &TZKVFrame::SetShadow, clBtnShadow);
    p.Color("Solid", &TZKVFrame::Solid, &TZKVFrame::SetSolid, clBlack);
}

void TZKVFrame::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TZKVFrame*>(Source)) {
        style_ = s->style_;
        width_ = s->width_;
        offset_ = s->offset_;
        highlight_ = s->highlight_;
        shadow_ = s->shadow_;
        solid_ = s->solid_;
        // Recount runs before Signal so that an OnChange handler reads the new thickness. The
        // panel realigns its children in that handler.
        Recount();
        Signal();
        return;
    }
    TZKVPaintObject::Assign(Source);
}

// Thickness depends only on style, width and offset, so only their setters and Assign call this.
// The colour setters go through Store and leave it untouched.
void TZKVFrame::Recount() { thickness_ = FrameThickness(style_, width_, offset_); }

void TZKVFrame::SetFrameStyle(TZKVFrameStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    Recount();
    Signal();
}

void TZKVFrame::SetFrameWidth(int Value)
{
    // Widths below 1 and the current width both return without a repaint or OnChange.
    if (Value < 1 || Value == width_)
        return;
    width_ = Value;
    Recount();
    Signal();
}

void TZKVFrame::SetOffset(int Value)
{
    if (Value < 0 || Value == offset_)
        return;
    offset_ = Value;
    Recount();
    Signal();
}

// ---- TZKVTexture --------------------------------------------------------------------------------------------
TZKVTexture::TZKVTexture(TPersistent* AOwner) : TZKVPaintObject(AOwner), image_(std::make_unique<TBitmap>())
{
    // Edits made directly on the bitmap returned by Image() reach the owner through this handler.
    image_->OnChange = TNotifyEvent(this, &TZKVTexture::ImageChanged);
}

TZKVTexture::~TZKVTexture() = default;

void TZKVTexture::Publish(TPublisher<TZKVTexture>& p)
{
    p.Object("Image", &TZKVTexture::Image);
    p.Enum("ImageStyle", &TZKVTexture::ImageStyle, &TZKVTexture::SetImageStyle, isTile);
    p.Color("TransparentColor", &TZKVTexture::TransparentColor, &TZKVTexture::SetTransparentColor, clNone);
    p.Color("TransparentBackground", &TZKVTexture::TransparentBackground, &TZKVTexture::SetTransparentBackground,
            clBtnFace);
}

void TZKVTexture::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TZKVTexture*>(Source)) {
        style_ = s->style_;
        transparentColor_ = s->transparentColor_;
        transparentBackground_ = s->transparentBackground_;
        SetImage(s->image_.get());  // signals through the image
        // When Source is this object, SetImage returns at once, so this call is what still
        // announces the assignment.
        Signal();
        return;
    }
    TZKVPaintObject::Assign(Source);
}

void TZKVTexture::SetImage(const TBitmap* Value)
{
    // A null Value empties the bitmap by dropping its handle instead of copying.
    if (Value == image_.get())
        return;
    if (Value)
        image_->Assign(Value);
    else
        image_->SetHandle(nullptr);
}

// ---- TZKVBrushFill ------------------------------------------------------------------------------------------
void TZKVBrushFill::Publish(TPublisher<TZKVBrushFill>& p)
{
    p.Enum("BrushStyle", &TZKVBrushFill::BrushStyle, &TZKVBrushFill::SetBrushStyle, bsSolid);
    p.Color("BrushColor", &TZKVBrushFill::BrushColor, &TZKVBrushFill::SetBrushColor, clBtnFace);
}

void TZKVBrushFill::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TZKVBrushFill*>(Source)) {
        style_ = s->style_;
        color_ = s->color_;
        Signal();
        return;
    }
    TZKVPaintObject::Assign(Source);
}

// ---- TZKVGradient -------------------------------------------------------------------------------------------
TZKVGradient::TZKVGradient(TPersistent* AOwner)
    : TZKVPaintObject(AOwner), inbetween_(std::make_unique<TStringList>())
{
    // Edits of the list returned by ColorsInbetween() arrive through ListChanged, which reparses
    // the whole list.
    inbetween_->OnChange = TNotifyEvent(this, &TZKVGradient::ListChanged);
}

TZKVGradient::~TZKVGradient() = default;

void TZKVGradient::Publish(TPublisher<TZKVGradient>& p)
{
    p.Enum("FillStyle", &TZKVGradient::FillStyle, &TZKVGradient::SetFillStyle, Horizontal);
    p.Color("BeginColor", &TZKVGradient::BeginColor, &TZKVGradient::SetBeginColor, 0xC0C0C0);
    p.Color("EndColor", &TZKVGradient::EndColor, &TZKVGradient::SetEndColor, 0x808080);
    p.Integer("NoOfColors", &TZKVGradient::NoOfColors, &TZKVGradient::SetNoOfColors, 32);
    p.Strings("ColorsInbetween", &TZKVGradient::ColorsInbetween);
}

void TZKVGradient::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TZKVGradient*>(Source)) {
        style_ = s->style_;
        begin_ = s->begin_;
        end_ = s->end_;
        noOfColors_ = s->noOfColors_;
        // SetColorsInbetween signals on its own, so a normal Assign fires OnChange twice.
        SetColorsInbetween(s->inbetween_.get());
        Signal();
        return;
    }
    TZKVPaintObject::Assign(Source);
}

void TZKVGradient::SetNoOfColors(int Value)
{
    // Out-of-range values keep noOfColors_, and Signal still runs on every call. For example, with
    // the default 32, both SetNoOfColors(1) and SetNoOfColors(32) leave 32 and both repaint.
    if (Value >= 2 && Value <= 255)
        noOfColors_ = Value;
    Signal();
}

namespace {
// Converts entries in list order. The first entry that fails throws out of the loop, so the partly
// filled vector is discarded.
std::vector<TColor> ParseColors(const TStrings& List)
{
    std::vector<TColor> colors;
    for (int i = 0; i < List.Count(); ++i)
        colors.push_back(StringToColor(List.Strings(i)));  // EConvertError on an entry that is no colour
    return colors;
}
} // namespace

void TZKVGradient::SetColorsInbetween(const TStrings* Value)
{
    if (Value == inbetween_.get())
        return;
    // Parsing happens before the list is cleared, so a bad entry throws while inbetween_ and
    // parsed_ still hold their old contents.
    std::vector<TColor> colors = Value ? ParseColors(*Value) : std::vector<TColor>{};
    // OnChange is detached during Clear and AddStrings so ListChanged does not reparse on each
    // edit. The colours parsed above are moved in afterwards, followed by one Signal.
    inbetween_->OnChange = nullptr;
    inbetween_->Clear();
    if (Value)
        inbetween_->AddStrings(Value);
    inbetween_->OnChange = TNotifyEvent(this, &TZKVGradient::ListChanged);
    parsed_ = std::move(colors);
    Signal();
}

void TZKVGradient::ListChanged(TObject*)
{
    // A bad entry throws here before parsed_ is assigned. The string list already holds the edit,
    // while parsed_ keeps the previous colours.
    parsed_ = ParseColors(*inbetween_);
    Signal();
}
