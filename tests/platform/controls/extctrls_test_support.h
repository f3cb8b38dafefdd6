// Helpers of the panel and common-control tests: a form per test and what a control paints.
#pragma once

#include "platform/controls/forms.h"
#include "platform/graphics/bitmap.h"

#include <memory>

// A form made for one test and freed at its end.
class TFormFixture {
public:
    explicit TFormFixture(int width = 400, int height = 300) : form_(NewForm<TForm>(nullptr))
    {
        form_->SetBounds(0, 0, width, height);
    }
    ~TFormFixture() { form_->Free(); }
    TFormFixture(const TFormFixture&) = delete;
    TFormFixture& operator=(const TFormFixture&) = delete;
    TForm* operator->() const { return form_; }
    TForm* get() const { return form_; }

    // A control of class T on the form (or on Parent).
    template <class T>
    T* Add(TWinControl* Parent = nullptr)
    {
        T* c = new T(form_);
        c->SetParent(Parent ? Parent : form_);
        return c;
    }

private:
    TForm* form_;
};

// What Control paints, on a 24-bit bitmap of its size first filled with Background.
inline std::unique_ptr<TBitmap> PaintOf(TControl* Control, TColor Background = clFuchsia)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(Control->Width(), Control->Height());
    b->Canvas()->Brush()->SetColor(Background);
    b->Canvas()->FillRect(Rect(0, 0, Control->Width(), Control->Height()));
    Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), 0);
    return b;
}

inline TColor Rgb(TColor c)
{
    return static_cast<TColor>(ColorToRGB(c));
}
