// TZKVBackground: a shared background description with its client list.
#include "controls/zkv/background.h"

#include <algorithm>

#include "controls/zkv/painters.h"
#include "platform/controls/controls.h"

IMPLEMENT_CLASS(TZKVBackground)

TZKVBackground::TZKVBackground(TComponent* AOwner)
    : TZKVComponent(AOwner),
      texture_(std::make_unique<TZKVTexture>(this)),
      brushFill_(std::make_unique<TZKVBrushFill>(this)),
      gradient_(std::make_unique<TZKVGradient>(this))
{
    // A change in the texture, the brush fill or the gradient reaches PartChanged through the same
    // handler.
    const TNotifyEvent changed(this, &TZKVBackground::PartChanged);
    texture_->OnChange = changed;
    brushFill_->OnChange = changed;
    gradient_->OnChange = changed;
}

TZKVBackground::~TZKVBackground()
{
    // Clients on other forms hear of it through their free notification; nothing is repainted any more.
    texture_->OnChange = nullptr;
    brushFill_->OnChange = nullptr;
    gradient_->OnChange = nullptr;
    // The list is emptied after the part handlers are cleared, so a late part change finds no
    // client to invalidate.
    clients_.clear();
}

void TZKVBackground::Publish(TPublisher<TZKVBackground>& p)
{
    p.Object("Texture", &TZKVBackground::Texture);
    p.Object("BrushFill", &TZKVBackground::BrushFill);
    p.Enum("BackgroundStyle", &TZKVBackground::BackgroundStyle, &TZKVBackground::SetBackgroundStyle, bGradient);
    p.Event("OnChanged", &TZKVBackground::OnChanged, &TZKVBackground::SetOnChanged);
    p.Color("SolidColor", &TZKVBackground::SolidColor, &TZKVBackground::SetSolidColor, clBtnFace);
    p.Object("Gradient", &TZKVBackground::Gradient);
}

void TZKVBackground::SetBackgroundStyle(TZKVBackStyle Value)
{
    // An unchanged value repaints nothing.
    if (style_ == Value)
        return;
    style_ = Value;
    Changed();
}

void TZKVBackground::SetSolidColor(TColor Value)
{
    if (solidColor_ == Value)
        return;
    solidColor_ = Value;
    Changed();
}

void TZKVBackground::PaintTo(HDC DC, int Width, int Height, bool Forward)
{
    // Forward matters only to the gradient; the current-brush style passes clNone instead of the
    // solid colour.
    switch (style_) {
    case bGradient: PaintGradient(DC, *gradient_, Width, Height, Forward); break;
    case bTexture: PaintTexture(DC, *texture_, Width, Height); break;
    case bSolidcolor: PaintSolid(DC, solidColor_, Width, Height); break;
    case bBrushFillUseCurrent: PaintBrushFill(DC, *brushFill_, clNone, Width, Height); break;
    case bBrushFillSolidColor: PaintBrushFill(DC, *brushFill_, solidColor_, Width, Height); break;
    }
}

void TZKVBackground::AddClient(TControl* Client)
{
    // Null and duplicate clients are ignored, so each client is listed once and invalidated once
    // per change.
    if (!Client || std::find(clients_.begin(), clients_.end(), Client) != clients_.end())
        return;
    clients_.push_back(Client);
    FreeNotification(Client);  // both ways: each hears when the other goes
}

void TZKVBackground::RemoveClient(TControl* Client)
{
    auto it = std::find(clients_.begin(), clients_.end(), Client);
    if (it == clients_.end())
        return;
    clients_.erase(it);
    // The entry is dropped before the notification link is removed; an unknown client is ignored.
    RemoveFreeNotification(Client);
}

void TZKVBackground::Notification(TComponent* AComponent, TOperation Operation)
{
    TZKVComponent::Notification(AComponent, Operation);
    // A freed component leaves the list, so Changed never invalidates a destroyed control;
    // components not in the list are unaffected.
    if (Operation == opRemove)
        clients_.erase(std::remove(clients_.begin(), clients_.end(), AComponent), clients_.end());
}

void TZKVBackground::Changed()
{
    // A client's repaint may not change the list under us.
    const std::vector<TControl*> clients = clients_;
    for (TControl* c : clients)
        c->Invalidate();
    // OnChanged fires only after every client has been invalidated, and it fires even when there
    // are no clients.
    onChanged_(this);
}
