// TDitherMP: covers its owner form's client area with a dithered picture of the screen under it, so the form
// looks greyed out while a question is asked; TDitherWin is the covering window.
//
// The picture is a 50 % checker of the captured screen and Color. The capture goes through a screen source
// that tests replace.
#pragma once

#include <functional>
#include <memory>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"

// Form data makes the component by class name: a source that includes this header links it.
extern const char kDitherMPLinked;
[[gnu::used]] static const char* const kDitherMPLink = &kDitherMPLinked;

// Copies the screen pixels of ScreenRect to Dest at (0, 0).
using TScreenSource = std::function<void(TCanvas* Dest, const TRect& ScreenRect)>;
// The real screen.
void CopyFromScreen(TCanvas* Dest, const TRect& ScreenRect);

// Turns Picture into its dithered look: every pixel whose x + y is odd takes Color.
void DitherPicture(TBitmap* Picture, TColor Color);

class TDitherWin : public TCustomControl {
    DECLARE_CLASS(TDitherWin, TCustomControl)
public:
    explicit TDitherWin(TComponent* AOwner);
    ~TDitherWin() override;

    // Takes the screen under the client area from Source and dithers it.
    void Capture(const TScreenSource& Source);
    TBitmap* Picture() const { return picture_.get(); }

protected:
    void WndProc(TMessage& Message) override;
    void Paint() override;
    void DoEnter() override;
    void DoExit() override;

private:
    std::unique_ptr<TBitmap> picture_;
};

class TDitherMP : public TComponent {
    DECLARE_CLASS(TDitherMP, TComponent)
public:
    explicit TDitherMP(TComponent* AOwner);
    ~TDitherMP() override;
    static void Publish(TPublisher<TDitherMP>& p);

    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }

    // Covers the owner form; a second Show while covered does nothing.
    void Show();
    // Takes the cover away; nothing when there is none.
    void Hide();
    // The covering window while shown.
    TDitherWin* Overlay() const { return overlay_; }

    // Where the screen picture comes from (empty: the real screen).
    void SetScreenSource(TScreenSource Source) { source_ = std::move(Source); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TColor color_ = clWhite;
    TDitherWin* overlay_ = nullptr;
    TScreenSource source_;
};
