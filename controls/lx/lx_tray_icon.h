// TLxTrayIcon: an icon in the taskbar's notification area with a tooltip, a popup menu and mouse events, which
// can play a list of icons in turn. The shell is reached through TNotifyIcon; the icon comes back by itself
// when the taskbar is re-created. Everything, the animation included, runs on the main thread (a window timer
// on the icon's hidden window).
#pragma once

#include <memory>
#include <string>

#include "controls/lx/lx_icon_list.h"
#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/controls/controls.h"
#include "platform/controls/menus.h"
#include "platform/services/notify_icon.h"

class TLxTrayIcon : public TComponent {
    DECLARE_CLASS(TLxTrayIcon, TComponent)
public:
    // The message the shell sends to the icon's window, the mouse message in lParam.
    static constexpr UINT CallbackMessage = 0xB054;
    // The tooltip's room in the shell's oldest record, less its terminating zero.
    static constexpr size_t MaxTipLength = 63;

    explicit TLxTrayIcon(TComponent* AOwner);
    ~TLxTrayIcon() override;
    static void Publish(TPublisher<TLxTrayIcon>& p);

    bool Active() const { return active_; }
    void SetActive(bool Value);
    // Mouse messages from the notification area are handled.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    // The tooltip is the short part (before "|"), cut to MaxTipLength characters.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    TIcon* Icon() const { return icon_.get(); }
    void SetIcon(const TIcon* Value) { icon_->Assign(Value); }
    TIconList* Icons() const { return icons_.get(); }
    void SetIcons(const TIconList* Value) { icons_->Assign(Value); }
    // Plays Icons in turn; stays off while Icons is empty.
    bool Animated() const { return animated_; }
    void SetAnimated(bool Value);
    unsigned Interval() const { return interval_; } // milliseconds per frame
    void SetInterval(unsigned Value);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);
    bool ShowDesign() const { return showDesign_; }
    void SetShowDesign(bool Value) { showDesign_ = Value; }

    TMouseEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnDblClick;

    // The shell holds the icon.
    bool IconAdded() const { return notify_->Visible(); }
    // The frame being shown: -1 before any animation.
    int FrameIndex() const { return frame_; }
    // The icon's hidden window, the target of the shell's messages.
    HWND WindowHandle() const { return window_; }
    // The icon shown now: Icon, or the current frame of Icons while animated.
    TIcon* CurrentIcon() const;
    // The tooltip as the shell gets it.
    std::string TipText() const;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // Hands the current icon and tooltip to the shell.
    virtual void UpdateNotifyData();
    virtual void Click(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    // Shows the popup menu at the cursor: false when there is none to show.
    virtual bool ShowPopup(int X, int Y);

private:
    void ActivateIcon();
    void DeactivateIcon();
    void IconChanged(TObject* = nullptr);
    void AnimationTick();
    void UpdateTimer();
    void WndProc(TMessage& Message);
    void Callback(UINT MouseMessage);
    bool Loading() const { return ComponentState().Contains(csLoading); }

    bool active_ = true;
    bool enabled_ = true;
    std::string hint_;
    std::unique_ptr<TIcon> icon_;
    std::unique_ptr<TIconList> icons_;
    bool animated_ = false;
    bool animatedWanted_ = false; // set while loading, applied in Loaded
    unsigned interval_ = 150;
    TPopupMenu* popupMenu_ = nullptr;
    bool showDesign_ = false;

    HWND window_ = nullptr;
    std::unique_ptr<TNotifyIcon> notify_;
    int frame_ = -1;
    bool leftPressed_ = false;
    bool rightPressed_ = false;
    bool timer_ = false;
    bool destroying_ = false;
};
