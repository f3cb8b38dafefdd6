// TZKVFillBackground: a windowless control that paints a TZKVBackground over its bounds.
#include "controls/zkv/fill_background.h"

#include "controls/zkv/background.h"
#include "platform/controls/controls_publish.h"

// Paints the chosen background across the control's whole width and height, and keeps the
// background's client list in step. SetBackground leaves the old list and joins the new one, the
// destructor leaves, and a removal notice only drops the pointer.
IMPLEMENT_CLASS(TZKVFillBackground)

TZKVFillBackground::TZKVFillBackground(TComponent* AOwner) : TZKVGraphicControl(AOwner)
{
    SetBounds(0, 0, 150, 150);
}

TZKVFillBackground::~TZKVFillBackground()
{
    if (background_)
        background_->RemoveClient(this);
}

void TZKVFillBackground::Publish(TPublisher<TZKVFillBackground>& p)
{
    PublishControl(p);
    p.Component("Background", &TZKVFillBackground::Background, &TZKVFillBackground::SetBackground);
    p.Boolean("AutoSize", &TZKVFillBackground::AutoSize, &TZKVFillBackground::SetAutoSize).Stored(true);
}

void TZKVFillBackground::SetBackground(TZKVBackground* Value)
{
    // Same value: no list change, so repeated assignment never adds the control twice.
    if (background_ == Value)
        return;
    if (background_)
        background_->RemoveClient(this);
    background_ = Value;
    if (background_)
        background_->AddClient(this);
    Invalidate();
}

void TZKVFillBackground::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    Invalidate();
}

void TZKVFillBackground::Paint()
{
    // Without a background Paint draws nothing.
    if (background_)
        background_->PaintTo(Canvas()->Handle(), Width(), Height(), true);
}

void TZKVFillBackground::Notification(TComponent* AComponent, TOperation Operation)
{
    TZKVGraphicControl::Notification(AComponent, Operation);
    // The background is on its way out: it no longer keeps a list to leave.
    if (Operation == opRemove && AComponent == background_)
        background_ = nullptr;
}
