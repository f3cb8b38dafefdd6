// TitaMenu: marking items owner-drawn and answering the owner form's measure and draw messages.
#include "controls/misc/ita_menu.h"

#include <algorithm>

#include "platform/controls/forms.h"

IMPLEMENT_CLASS(TitaMenu)

const char kItaMenuLinked = 1;

namespace {

// A canvas on a DC that someone else owns, as the events get it.
struct TEventCanvas {
    TCanvas canvas;
    explicit TEventCanvas(HDC dc)
    {
        canvas.SetHandle(dc);
        canvas.Brush()->SetStyle(bsClear);
        canvas.Pen()->SetStyle(psClear);
    }
    ~TEventCanvas() { canvas.SetHandle(nullptr); }
};

}  // namespace

// Starts watching the owner form at once unless the menu is being read from form data; in that
// case Loaded calls Watch after loading, when the owner and design state are settled.
TitaMenu::TitaMenu(TComponent* AOwner) : TMainMenu(AOwner)
{
    if (!ComponentState().Contains(csLoading))
        Watch();
}

TitaMenu::~TitaMenu()
{
    Destroying();
    delete hook_;
}

void TitaMenu::Loaded()
{
    TMainMenu::Loaded();
    // SetStyle and MenuChanged skip marking while loading, so the items loaded from form data are
    // marked here once, before the watch starts.
    MarkItems(Handle());
    Watch();
}

void TitaMenu::Watch()
{
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    // The hook_ test means a second call does nothing. No hook is made in the designer or when the
    // owner is not a form, so the events then never fire.
    if (hook_ || !form || ComponentState().Contains(csDesigning))
        return;
    // The hook has no owner component; the menu frees it in its destructor.
    hook_ = new TLxWindowHook(nullptr);
    hook_->BeforeMessage = [this](TObject* Sender, TMessage& Msg, bool& Handled) { FormMessage(Sender, Msg, Handled); };
    hook_->SetWinControl(form);
}

void TitaMenu::SetStyle(TMenuStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    if (!ComponentState().Contains(csLoading))
        MarkItems(Handle());
}

void TitaMenu::MenuChanged()
{
    TMainMenu::MenuChanged();
    // A rebuilt menu is marked again.
    if (style_ == msOwnerDraw && !ComponentState().Contains(csLoading))
        MarkItems(Handle());
}

// Walks items by position and recurses into each submenu. The type is read and written back whole,
// so only the owner-draw bit changes. Separators keep their type.
void TitaMenu::MarkItems(HMENU Menu)
{
    const int count = GetMenuItemCount(Menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(Menu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        if (!(mii.fType & MFT_SEPARATOR)) {
            if (style_ == msOwnerDraw)
                mii.fType |= MFT_OWNERDRAW;
            else
                mii.fType &= ~MFT_OWNERDRAW;
            // The mask is narrowed so the write-back changes only the type and leaves the submenu
            // alone.
            mii.fMask = MIIM_FTYPE;
            SetMenuItemInfoW(Menu, static_cast<UINT>(i), TRUE, &mii);
        }
        if (mii.hSubMenu)
            MarkItems(mii.hSubMenu);
    }
}

void TitaMenu::FormMessage(TObject*, TMessage& Msg, bool& Handled)
{
    if (Msg.Msg == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Msg.LParam);
        // Only menu messages whose item ID finds one of this menu's commands are answered.
        // Anything else returns with Handled false and reaches the form unchanged.
        TMenuItem* item = m && m->CtlType == ODT_MENU ? FindItem(m->itemID, fkCommand) : nullptr;
        if (!item)
            return;
        HWND wnd = hook_->WinControl()->Handle();
        // The measure message carries no device context, so one is borrowed from the form's
        // window. It is released only after the canvas scope has detached from it.
        HDC dc = GetDC(wnd);
        int w = static_cast<int>(m->itemWidth), h = static_cast<int>(m->itemHeight);
        {
            TEventCanvas c(dc);
            MeasureItem(item, &c.canvas, w, h);
        }
        ReleaseDC(wnd, dc);
        // Negative results from the handler become 0 before the cast to UINT; for example, w = -5
        // gives itemWidth 0.
        m->itemWidth = static_cast<UINT>(std::max(w, 0));
        m->itemHeight = static_cast<UINT>(std::max(h, 0));
        Msg.Result = TRUE;
        Handled = true;
    } else if (Msg.Msg == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Msg.LParam);
        TMenuItem* item = d && d->CtlType == ODT_MENU ? FindItem(d->itemID, fkCommand) : nullptr;
        if (!item)
            return;
        // Saving and restoring the DC means pens, brushes or fonts the handler selects do not stay
        // in the system's drawing context.
        const int saved = SaveDC(d->hDC);
        {
            TEventCanvas c(d->hDC);
            DrawItem(item, &c.canvas, Rect(d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom),
                     d->itemState);
        }
        RestoreDC(d->hDC, saved);
        Msg.Result = TRUE;
        Handled = true;
    }
}

void TitaMenu::MeasureItem(TMenuItem* Item, TCanvas* ACanvas, int& Width, int& Height)
{
    OnMeasureItem(this, Item, ACanvas, Width, Height);
}

void TitaMenu::DrawItem(TMenuItem* Item, TCanvas* ACanvas, TRect ARect, UINT State)
{
    OnDrawItem(this, Item, ACanvas, ARect, State);
}

void TitaMenu::Publish(TPublisher<TitaMenu>& p)
{
    p.Enum("Style", &TitaMenu::Style, &TitaMenu::SetStyle, msStandard);
    p.Event("OnMeasureItem", &TitaMenu::OnMeasureItem);
    p.Event("OnDrawItem", &TitaMenu::OnDrawItem);
}
