// TPopupWindow: the drop-down window a combo edit opens under itself. It never takes activation and trades
// its value with the edit as a null, a number (dates included) or a text.
#pragma once

#include <functional>
#include <string>
#include <variant>

#include "platform/controls/popup_window.h"

using TPopupValue = std::variant<std::monostate, double, std::string>;

class TPopupWindow : public TNoActivatePopup {
    DECLARE_CLASS(TPopupWindow, TNoActivatePopup)
public:
    explicit TPopupWindow(TComponent* AOwner);

    virtual TPopupValue GetValue() { return {}; }
    virtual void SetValue(const TPopupValue& Value) {}
    // Tells the editor (OnCloseUp) and hides the window.
    virtual void CloseUp(bool Accept);
    virtual std::string GetPopupText() const { return {}; }
    // A character the editor hands on while the window is open (it never has the focus itself).
    void PopupKeyPress(wchar_t& Key) { KeyPress(Key); }

    std::function<void(bool)> OnCloseUp;
};
