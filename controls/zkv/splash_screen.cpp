// TZKVSplashScreen and TSplashForm: a composed picture shown for a while without blocking the program.
#include "controls/zkv/splash_screen.h"

#include "controls/zkv/background.h"
#include "controls/zkv/painters.h"
#include "platform/controls/application.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TSplashForm)
IMPLEMENT_CLASS(TZKVSplashScreen)

// ---- TSplashForm --------------------------------------------------------------------------------------------
TSplashForm::TSplashForm(TComponent* AOwner) : TForm(AOwner), picture_(std::make_unique<TBitmap>()) {}

TSplashForm::~TSplashForm() = default;

void TSplashForm::Publish(TPublisher<TSplashForm>&) {}

void TSplashForm::Paint()
{
    // The composed picture is drawn first, so the form's own painting goes on top of it.
    if (!picture_->Empty())
        Canvas()->Draw(0, 0, picture_.get());
    TForm::Paint();
}

void TSplashForm::DoClose(TCloseAction& Action)
{
    TForm::DoClose(Action);
    // This runs after the base close handling on every close, including the one Execute makes when
    // the delay ends.
    OnSplashDone(this);
}

// ---- TZKVSplashScreen ---------------------------------------------------------------------------------------
namespace {

// Hears when a component is freed.
class TFreeWatch : public TComponent {
public:
    // The watch has no owner, so nothing frees it along with itself; it only registers for the
    // watched component's free notification.
    explicit TFreeWatch(TComponent* Watched) : TComponent(nullptr), watched_(Watched) { FreeNotification(Watched); }
    bool Gone() const { return gone_; }
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // This is set once the watched component announces its removal, and Execute checks it
        // before each later use of the form.
        if (Operation == opRemove && AComponent == watched_)
            gone_ = true;
    }

private:
    TComponent* watched_;
    bool gone_ = false;
};

} // namespace

TZKVSplashScreen::TZKVSplashScreen(TComponent* AOwner)
    : TZKVExecComponent(AOwner),
      image_(std::make_unique<TBitmap>()),
      outside_(std::make_unique<TZKVFrame>(this)),
      inside_(std::make_unique<TZKVFrame>(this))
{
    // Only the inner frame is set to lowered; the outer frame keeps its own default style.
    inside_->SetFrameStyle(frameLowered);
}

TZKVSplashScreen::~TZKVSplashScreen() = default;

void TZKVSplashScreen::Publish(TPublisher<TZKVSplashScreen>& p)
{
    p.Object("Image", &TZKVSplashScreen::Image);
    p.Event("OnRun", &TZKVSplashScreen::OnRun, &TZKVSplashScreen::SetOnRun);
    p.Event("OnSplashDone", &TZKVSplashScreen::OnSplashDone, &TZKVSplashScreen::SetOnSplashDone);
    p.Integer("SplashWidth", &TZKVSplashScreen::SplashWidth, &TZKVSplashScreen::SetSplashWidth, 300);
    p.Integer("SplashHeight", &TZKVSplashScreen::SplashHeight, &TZKVSplashScreen::SetSplashHeight, 200);
    p.Integer("DelayInMsec", &TZKVSplashScreen::DelayInMsec, &TZKVSplashScreen::SetDelayInMsec, 0);
    p.Component("Background", &TZKVSplashScreen::Background, &TZKVSplashScreen::SetBackground);
    p.Object("OutsideFrame", &TZKVSplashScreen::OutsideFrame);
    p.Object("InsideFrame", &TZKVSplashScreen::InsideFrame);
    p.Integer("Borderwidth", &TZKVSplashScreen::Borderwidth, &TZKVSplashScreen::SetBorderwidth, 2);
    p.Boolean("Screencenter", &TZKVSplashScreen::Screencenter, &TZKVSplashScreen::SetScreencenter, false);
}

void TZKVSplashScreen::SetImage(const TBitmap* Value)
{
    // A null source empties the image by dropping its handle, which makes Compose skip it.
    if (Value)
        image_->Assign(Value);
    else
        image_->SetHandle(nullptr);
}

void TZKVSplashScreen::SetDelayInMsec(int Value)
{
    // Negative delays are ignored. A delay of 0 closes the splash right after OnRun.
    if (Value >= 0)
        delay_ = Value;
}

void TZKVSplashScreen::SetBorderwidth(int Value)
{
    if (Value >= 0)
        borderwidth_ = Value;
}

void TZKVSplashScreen::SetBackground(TZKVBackground* Value)
{
    if (background_ == Value)
        return;
    // The free notification follows the background, so Notification can clear the pointer when the
    // background is freed.
    if (background_)
        RemoveFreeNotification(background_);
    background_ = Value;
    if (background_)
        FreeNotification(background_);
}

void TZKVSplashScreen::Notification(TComponent* AComponent, TOperation Operation)
{
    TZKVExecComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == background_)
        background_ = nullptr;
}

std::unique_ptr<TBitmap> TZKVSplashScreen::Compose() const
{
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(width_, height_);
    TCanvas* canvas = picture->Canvas();
    if (background_)
        background_->PaintTo(canvas->Handle(), width_, height_, true);
    if (!image_->Empty()) {
        const int iw = image_->Width(), ih = image_->Height();
        // A smaller image is centred: a picture 300 wide and an image 100 wide give x = 100. A
        // larger image starts at 0 and is cut off at the right and bottom.
        const int x = iw < width_ ? static_cast<int>(Round((width_ - iw) / 2.0)) : 0;
        const int y = ih < height_ ? static_cast<int>(Round((height_ - ih) / 2.0)) : 0;
        canvas->Draw(x, y, image_.get());
    }
    // DrawFrame returns the area inside the outer frame. That area is narrowed by Borderwidth on
    // every side, and the inner frame is drawn there.
    TRect r = DrawFrame(*outside_, canvas, Rect(0, 0, width_, height_));
    r = Rect(r.Left + borderwidth_, r.Top + borderwidth_, r.Right - borderwidth_, r.Bottom - borderwidth_);
    DrawFrame(*inside_, canvas, r);
    return picture;
}

bool TZKVSplashScreen::Execute()
{
    TSplashForm* form = NewForm<TSplashForm>(nullptr);
    // The watch is declared before freeForm, so it is destroyed after it, and freeForm's check
    // still reads a live watch.
    TFreeWatch watch(form);
    struct FreeForm {
        TSplashForm* form;
        TFreeWatch& watch;
        ~FreeForm()
        {
            // The form may already be gone, freed by OnRun, by an OnSplashDone handler or by its
            // own close; only a form that still exists is freed.
            if (!watch.Gone())
                form->Free();
        }
    } freeForm{form, watch};

    form->Picture()->Assign(Compose().get());
    form->SetClientSize(width_, height_);
    form->OnRun = onRun_;
    form->OnSplashDone = onSplashDone_;
    form->SetPosition(screencenter_ ? poScreenCenter : poDefault);
    form->Show();
    form->Update();

    // OnRun runs while the splash is on screen and may free the form, which the watch then
    // reports.
    form->OnRun(form);

    if (!watch.Gone()) {
        // The program stays responsive but takes no input meant for its other windows.
        struct Enable {
            std::vector<HWND> windows;
            // The other windows are enabled again when this block ends, which is before the form
            // is closed below.
            ~Enable() { Application()->EnableTaskWindows(windows); }
        } enable{Application()->DisableTaskWindows(form)};
        const uint32_t start = TickCount();
        while (!watch.Gone() && !Application()->Terminated()) {
            const uint32_t elapsed = TickCount() - start;  // unsigned: a wrap of the counter is no problem
            // For example, with DelayInMsec 2000 and 500 ms gone the loop waits at most 1500 ms
            // more; a delay of 0 leaves at once.
            if (elapsed >= static_cast<uint32_t>(delay_))
                break;
            // The thread sleeps until input arrives or the remaining time runs out, then handles
            // the queued messages, so the wait uses no processor while idle.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<uint32_t>(delay_) - elapsed, QS_ALLINPUT);
            Application()->ProcessMessages();
        }
    }
    // Closing makes DoClose run OnSplashDone, and the guard then frees the form unless the close
    // already did.
    if (!watch.Gone())
        form->Close();
    return true;
}
