// TitaMenu: a main menu whose items its owner form's window has it measure and draw (owner-drawn items).
#pragma once

#include "controls/lx/lx_window_hook.h"
#include "platform/controls/menus.h"

// Any program that includes this header links the owner-drawn menu, so form data can name it.
extern const char kItaMenuLinked;
[[gnu::used]] static const char* const kItaMenuLink = &kItaMenuLinked;

enum TMenuStyle { msStandard, msOwnerDraw };
DECLARE_ENUM_NAMES(TMenuStyle, "msStandard", "msOwnerDraw")

using TitaMeasureItemEvent = TEvent<void(TObject* Sender, TMenuItem* Item, TCanvas* ACanvas, int& Width, int& Height)>;
using TitaDrawItemEvent = TEvent<void(TObject* Sender, TMenuItem* Item, TCanvas* ACanvas, TRect ARect, UINT State)>;

// At run time it watches its owner form's window: the item measuring and drawing messages of its own items
// come to MeasureItem and DrawItem (a canvas on the message's device context, clear brush, invisible pen);
// every other message goes on to the form. The watch ends with the menu or the window.
class TitaMenu : public TMainMenu {
    DECLARE_CLASS(TitaMenu, TMainMenu)
public:
    explicit TitaMenu(TComponent* AOwner);
    ~TitaMenu() override;
    static void Publish(TPublisher<TitaMenu>& p);

    TMenuStyle Style() const { return style_; }
    // Marks every item, in every submenu, owner-drawn or not; break flags stay.
    void SetStyle(TMenuStyle Value);

    TitaMeasureItemEvent OnMeasureItem;
    TitaDrawItemEvent OnDrawItem;

    void Loaded() override;
    void MenuChanged() override;

protected:
    virtual void MeasureItem(TMenuItem* Item, TCanvas* ACanvas, int& Width, int& Height);
    virtual void DrawItem(TMenuItem* Item, TCanvas* ACanvas, TRect ARect, UINT State);

private:
    void Watch();
    void FormMessage(TObject* Sender, TMessage& Msg, bool& Handled);
    void MarkItems(HMENU Menu);

    TMenuStyle style_ = msStandard;
    TLxWindowHook* hook_ = nullptr;   // owned
};
