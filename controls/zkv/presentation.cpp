// TZKVSlide and TZKVPresentation: a label that shows its slides (a text or a picture) one after another, each
// entering by a transition effect, advanced by a thread timer.
#include "controls/zkv/presentation.h"

#include <algorithm>

#include "controls/zkv/background.h"
#include "controls/zkv/label.h"
#include "controls/zkv/painters.h"
#include "controls/zkv/transitions.h"
#include "controls/zkv/zkv_timer.h"
#include "platform/controls/controls_publish.h"
#include "platform/controls/timer.h"
#include "platform/rtl/clock.h"

// Each step of a transition copies regions of next_ onto shown_; Paint only ever draws shown_, so
// the label shows the entering slide as it builds up.
IMPLEMENT_CLASS(TZKVSlide)
IMPLEMENT_CLASS(TZKVSlides)
IMPLEMENT_CLASS(TZKVPresentation)

namespace {

// Short enough for a smooth entry, long enough to let the message loop breathe between steps.
constexpr unsigned kStepInterval = 15;

} // namespace

// ---- TZKVSlide ----------------------------------------------------------------------------------------------
TZKVSlide::TZKVSlide(TCollection* Collection) : TCollectionItem(Collection), bitmap_(std::make_unique<TBitmap>()) {}

TZKVSlide::~TZKVSlide() = default;

void TZKVSlide::Publish(TPublisher<TZKVSlide>& p)
{
    // The defaults passed here match the fields' initial values: ID 0, Style 1 and Effect 0.
    p.Integer("ID", &TZKVSlide::SlideID, &TZKVSlide::SetSlideID, 0);
    p.String("Text", &TZKVSlide::Text, &TZKVSlide::SetText);
    p.Integer("Style", &TZKVSlide::Style, &TZKVSlide::SetStyle, 1);
    p.Integer("Effect", &TZKVSlide::Effect, &TZKVSlide::SetEffect, 0);
    p.Object("Bitmap", &TZKVSlide::Bitmap);
}

void TZKVSlide::Assign(const TPersistent* Source)
{
    // Only another slide is copied field by field, with its picture's content assigned into this
    // slide's own bitmap; any other source goes to the base class.
    auto* s = dynamic_cast<const TZKVSlide*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    slideID_ = s->slideID_;
    text_ = s->text_;
    style_ = s->style_;
    effect_ = s->effect_;
    bitmap_->Assign(s->bitmap_.get());
}

void TZKVSlide::SetText(const std::string& Value)
{
    if (text_ == Value)
        return;
    text_ = Value;
    Changed(false);
}

void TZKVSlide::SetStyle(int Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    Changed(false);
}

void TZKVSlide::SetEffect(int Value)
{
    // Accepts 0 (random) through kZKVTransitionCount and leaves the effect as it was otherwise. No
    // change is reported, since the effect is read only when the slide starts to enter.
    if (Value < 0 || Value > kZKVTransitionCount)
        return;
    effect_ = Value;
}

// ---- TZKVPresentation ---------------------------------------------------------------------------------------
TZKVPresentation::TZKVPresentation(TComponent* AOwner)
    : TCustomLabel(AOwner), slides_(std::make_unique<TZKVSlides>(this)), font3D_(std::make_unique<TZKVFont3D>(this)),
      slideTimer_(std::make_unique<TZKVTimer32>(nullptr)), stepTimer_(std::make_unique<TTimer>(nullptr)),
      shown_(std::make_unique<TBitmap>()), next_(std::make_unique<TBitmap>())
{
    // Slides are drawn at the label's current size, so the label must not resize itself to fit its
    // caption.
    SetAutoSize(false);
    // The step timer is switched on by Advance for each transition and off again by
    // FinishTransition.
    stepTimer_->SetEnabled(false);
    stepTimer_->SetInterval(kStepInterval);
    stepTimer_->SetOnTimer(TNotifyEvent(this, &TZKVPresentation::StepTick));
    slideTimer_->SetEnabled(false);
    slideTimer_->SetOnTimer(TNotifyEvent(this, &TZKVPresentation::SlideTick));
    // Whether the show runs depends on the component state; Loaded calls UpdateTimer again once
    // loading is over.
    UpdateTimer();
}

TZKVPresentation::~TZKVPresentation()
{
    // Both timers go first: no tick may reach a presentation on its way out.
    slideTimer_.reset();
    stepTimer_.reset();
    if (background_)
        background_->RemoveClient(this);
    // When one background serves both roles, it was already removed above and is not removed a
    // second time.
    if (fontBackground_ && fontBackground_ != background_)
        fontBackground_->RemoveClient(this);
}

void TZKVPresentation::Publish(TPublisher<TZKVPresentation>& p)
{
    PublishControl(p, {.color = clBtnFace, .parentColor = true});
    PublishCaption(p);
    p.Enum("Alignment", &TZKVPresentation::Alignment, &TZKVPresentation::SetAlignment, taLeftJustify);
    p.Boolean("WordWrap", &TZKVPresentation::WordWrap, &TZKVPresentation::SetWordWrap, false);
    p.Boolean("Transparent", &TZKVPresentation::Transparent, &TZKVPresentation::SetTransparent, false);
    p.Collection("Slides", &TZKVPresentation::Slides);
    p.Integer("Speed", &TZKVPresentation::Speed, &TZKVPresentation::SetSpeed, 1000);
    p.Boolean("KeepLooping", &TZKVPresentation::KeepLooping, &TZKVPresentation::SetKeepLooping, false);
    p.Component("Background", &TZKVPresentation::Background, &TZKVPresentation::SetBackground);
    p.Component("FontBackground", &TZKVPresentation::FontBackground, &TZKVPresentation::SetFontBackground);
    p.Object("Font3D", &TZKVPresentation::Font3D);
    p.Event("OnSlideDone", &TZKVPresentation::OnSlideDone, &TZKVPresentation::SetOnSlideDone);
    p.Event("OnLoopDone", &TZKVPresentation::OnLoopDone, &TZKVPresentation::SetOnLoopDone);
}

void TZKVPresentation::SetSpeed(int Value)
{
    // 0 is accepted and stops the show, because UpdateTimer runs the slide timer only for a
    // positive speed.
    if (Value < 0 || Value == speed_)
        return;
    speed_ = Value;
    UpdateTimer();
}

void TZKVPresentation::SetBackground(TZKVBackground* Value)
{
    if (background_ == Value)
        return;
    // A background that is also the font background stays a client, because removing it would also
    // detach it from its other role.
    if (background_ && background_ != fontBackground_)
        background_->RemoveClient(this);
    background_ = Value;
    if (Value)
        Value->AddClient(this);
    Invalidate();
}

void TZKVPresentation::SetFontBackground(TZKVBackground* Value)
{
    if (fontBackground_ == Value)
        return;
    if (fontBackground_ && fontBackground_ != background_)
        fontBackground_->RemoveClient(this);
    fontBackground_ = Value;
    if (Value)
        Value->AddClient(this);
    Invalidate();
}

void TZKVPresentation::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomLabel::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The freed component may fill both roles, so both pointers are checked.
    if (AComponent == background_)
        background_ = nullptr;
    if (AComponent == fontBackground_)
        fontBackground_ = nullptr;
}

void TZKVPresentation::Loaded()
{
    TCustomLabel::Loaded();
    UpdateTimer();
}

bool TZKVPresentation::Running() const
{
    return slideTimer_->Enabled() && slideTimer_->Interval() > 0;
}

void TZKVPresentation::UpdateTimer()
{
    // The show runs only outside the designer, after loading, with a positive speed and before a
    // non-looping show has passed its last slide.
    const bool run =
        !stopped_ && speed_ > 0 && !ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading);
    // Clamped to 16 bits, so a speed of 70000 ticks every 65535 ms. A speed of 0 gives interval 0,
    // which Running also counts as stopped.
    slideTimer_->SetInterval(static_cast<uint16_t>(std::min(speed_, 0xFFFF)));
    slideTimer_->SetEnabled(run);
}

void TZKVPresentation::Prepare(const TZKVSlide& Slide, TBitmap* Target)
{
    const int w = Width(), h = Height();
    Target->SetPixelFormat(pf24bit);
    // Both shown_ and next_ pass through here, so they always get the same format and the label's
    // size.
    Target->SetSize(w, h);
    TCanvas* c = Target->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(Rect(0, 0, w, h));
    if (background_)
        background_->PaintTo(c->Handle(), w, h, true);
    if (Slide.Style() == 1) {
        // Indexed by Alignment(): taLeftJustify, taRightJustify and taCenter map in that order to
        // DT_LEFT, DT_RIGHT and DT_CENTER.
        static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
        const UINT flags = align[Alignment()] | (WordWrap() ? DT_WORDBREAK : 0) | DT_EXPANDTABS;
        c->SetFont(Font());
        // A clear brush keeps the colour or background visible around the glyphs.
        c->Brush()->SetStyle(bsClear);
        if (fontBackground_)
            DrawTextFilled(*font3D_, c, Slide.Text(), Rect(0, 0, w, h), Enabled(), flags, fontBackground_);
        else
            DrawText3D(*font3D_, c, Slide.Text(), Rect(0, 0, w, h), Enabled(), flags);
    } else if (Slide.Style() == 2 && !Slide.Bitmap()->Empty()) {
        // The picture is centred and clamped at 0. For a label 200 wide and a picture 300 wide,
        // 100 - 150 = -50 becomes 0, so the left part shows and the rest is cut off.
        const int x = std::max(0, w / 2 - Slide.Bitmap()->Width() / 2);
        const int y = std::max(0, h / 2 - Slide.Bitmap()->Height() / 2);
        c->Draw(x, y, Slide.Bitmap());
    }
}

void TZKVPresentation::Advance()
{
    // A running transition is completed first, so shown_ holds the whole previous slide before the
    // next one enters.
    if (InTransition())
        FinishTransition();
    const int count = slides_->Count();
    const int w = Width(), h = Height();
    // With no slides or a zero-sized label nothing happens, and the index stays where it was.
    if (count == 0 || w <= 0 || h <= 0)
        return;
    // With 3 slides and index_ 2, next becomes 3 and wraps to 0. From the starting index -1 it
    // also reaches 0, but that does not count as a wrap.
    int next = index_ + 1;
    if (next >= count) {
        next = 0;
        if (index_ >= 0) {
            wrapped_ = true;
            // Without KeepLooping the timer stops here, yet the first slide still enters, and the
            // loop-done event fires when it has finished.
            if (!keepLooping_) {
                stopped_ = true;
                UpdateTimer();
            }
        }
    }
    index_ = next;
    // shown_ is empty before the first slide and has the wrong size after a resize; in both cases
    // it is redrawn before the blits.
    if (shown_->Width() != w || shown_->Height() != h) {
        // The first slide (or one after a resize) enters over the bare ground.
        TZKVSlide ground(nullptr);
        // Style 0 draws neither text nor picture, only the colour and background.
        ground.SetStyle(0);
        Prepare(ground, shown_.get());
    }
    const TZKVSlide& slide = *slides_->Items(index_);
    Prepare(slide, next_.get());
    // Effect 0 means random; the random result is shifted up by one so it never gives 0.
    effect_ = slide.Effect() == 0 ? Random(kZKVTransitionCount) + 1 : slide.Effect();
    steps_ = TransitionSteps(effect_, w, h);
    // Setting step_ to 0 makes InTransition true until FinishTransition sets it to -1.
    step_ = 0;
    stepTimer_->SetEnabled(true);
}

void TZKVPresentation::RunStep()
{
    HDC dst = shown_->Canvas()->Handle();
    HDC src = next_->Canvas()->Handle();
    for (const TZKVBlit& b : TransitionStep(effect_, shown_->Width(), shown_->Height(), step_)) {
        // Regions of equal size are copied directly; others are scaled from the source region to
        // the target region.
        if (b.dst.Width() == b.src.Width() && b.dst.Height() == b.src.Height())
            BitBlt(dst, b.dst.Left, b.dst.Top, b.dst.Width(), b.dst.Height(), src, b.src.Left, b.src.Top, SRCCOPY);
        else
            StretchBlt(dst, b.dst.Left, b.dst.Top, b.dst.Width(), b.dst.Height(), src, b.src.Left, b.src.Top,
                       b.src.Width(), b.src.Height(), SRCCOPY);
    }
    ++step_;
    Invalidate();
}

void TZKVPresentation::StepTick(TObject*)
{
    // A tick that arrives after the transition has already been finished is ignored.
    if (!InTransition())
        return;
    RunStep();
    if (step_ >= steps_)
        FinishTransition();
}

void TZKVPresentation::FinishTransition()
{
    // Called from Advance in mid-transition, this runs the remaining steps at once. Called from
    // StepTick, step_ already equals steps_, so nothing more runs.
    while (step_ >= 0 && step_ < steps_)
        RunStep();
    step_ = -1;
    stepTimer_->SetEnabled(false);
    // The wrap flag is read and cleared before the handlers run, so a handler that calls Advance
    // starts with a fresh flag.
    const bool loopDone = wrapped_;
    wrapped_ = false;
    // The handlers may free the presentation: nothing of it is touched after them.
    const TNotifyEvent slideDone = onSlideDone_, loopDoneEvent = onLoopDone_;
    if (slideDone)
        slideDone(this);
    if (loopDone && loopDoneEvent)
        loopDoneEvent(this);
}

void TZKVPresentation::Paint()
{
    TCanvas* c = Canvas();
    // shown_ is drawn only while it matches the label's size. After a resize the plain ground is
    // painted until the next Advance.
    if (!shown_->Empty() && shown_->Width() == Width() && shown_->Height() == Height()) {
        c->Draw(0, 0, shown_.get());
        return;
    }
    // A transparent label paints nothing of its own until a slide has been prepared.
    if (Transparent())
        return;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    if (background_)
        background_->PaintTo(c->Handle(), Width(), Height(), true);
}
