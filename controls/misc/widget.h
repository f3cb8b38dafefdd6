// TWidget: an extra button in the caption bar of its owner form, left of the system buttons, showing a glyph
// of its font (Marlett by default) or a picture. It clicks or drops its popup menu, shows its hint, and
// redraws after the form's caption is painted.
//
// It watches the form's window through a window hook, so it shares the window with other watchers (the
// gradient caption, other widgets) in any order and survives the re-creation of the form's window.
#pragma once

#include <memory>
#include <string>

#include "controls/misc/widget_layout.h"
#include "platform/controls/forms.h"
#include "platform/graphics/bitmap.h"

// Form data makes the widget by class name: a source that includes this header links it.
extern const char kWidgetLinked;
[[gnu::used]] static const char* const kWidgetLink = &kWidgetLinked;

class TLxWindowHook;
class THintWindow;
class TPopupMenu;
class TTimer;

// The widget's hint: a hint window in the application's hint colour, shown after the hint pause and hidden
// after the hint-hide pause.
class TWidgetHint {
public:
    TWidgetHint();
    ~TWidgetHint();
    // Starts the pause before Text shows just below the screen point.
    void Start(const std::string& Text, TPoint ScreenPoint);
    void Cancel();
    bool Pending() const;
    bool Showing() const;

private:
    void Fire();
    std::unique_ptr<THintWindow> window_;
    std::unique_ptr<TTimer> showTimer_;
    std::unique_ptr<TTimer> hideTimer_;
    std::string text_;
    TPoint point_{};
};

class TWidget : public TComponent {
    DECLARE_CLASS(TWidget, TComponent)
public:
    // AOwner must be a form ("A Widget must be owned by a form").
    explicit TWidget(TComponent* AOwner);
    ~TWidget() override;
    static void Publish(TPublisher<TWidget>& p);

    char32_t Glyph() const { return glyph_; }
    void SetGlyph(char32_t Value);
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);
    // Drawn instead of the glyph when not empty, its transparent colour left out; assigning copies.
    TBitmap* Image() const { return image_.get(); }
    void SetImage(const TBitmap* Value);
    int Gap() const { return gap_; }
    void SetGap(int Value);
    int OffsetLeft() const { return offsetLeft_; }
    void SetOffsetLeft(int Value);
    int OffsetTop() const { return offsetTop_; }
    void SetOffsetTop(int Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value) { showHint_ = Value; }
    // When set, a click drops this menu below the button instead of firing OnClick.
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);

    TNotifyEvent OnClick;

    // The widget's number among its form's widgets (0 for the first).
    int Index() const { return index_; }
    // The button in window coordinates (empty for a form without border).
    const TRect& ButtonRect() const { return rect_; }
    bool Pressed() const { return pressed_; }
    const TWidgetHint& HintWindow() const { return *hint_window_; }

    // Places the button again and draws it.
    void UpdateWidget();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomForm* Form() const;
    void Place();
    void Draw();
    // Is the screen point in the button?
    bool Hit(TPoint ScreenPoint) const;
    void BeforeMessage(TMessage& Msg, bool& Handled);
    void AfterMessage(TMessage& Msg);
    void DoClick();

    char32_t glyph_ = U'v';
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TBitmap> image_;
    int gap_ = 2;
    int offsetLeft_ = 0;
    int offsetTop_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    std::string hint_;
    bool showHint_ = false;
    TPopupMenu* popupMenu_ = nullptr;

    int index_ = 0;
    TRect rect_{};
    bool pressed_ = false;
    bool tracking_ = false;
    TLxWindowHook* hook_ = nullptr;
    std::unique_ptr<TWidgetHint> hint_window_;
};
