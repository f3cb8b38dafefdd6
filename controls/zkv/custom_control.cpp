// TZKVCustomControl: the base of the control set's windowed painted controls (button, check box, radio button).
#include "controls/zkv/custom_control.h"

#include "controls/zkv/background.h"

IMPLEMENT_CLASS(TZKVCustomControl)

TZKVCustomControl::~TZKVCustomControl()
{
    // Leaves the background's client list so the background no longer refers to this control.
    if (background_)
        background_->RemoveClient(this);
}

void TZKVCustomControl::SetBackground(TZKVBackground* Value)
{
    // Moves the registration from the old background to the new one. Passing nullptr only removes
    // it, which leaves the clBtnFace fill.
    if (background_)
        background_->RemoveClient(this);
    if (Value)
        Value->AddClient(this);
    background_ = Value;
    Invalidate();
}

void TZKVCustomControl::Paint()
{
    if (background_) {
        background_->PaintTo(Canvas()->Handle(), Width(), Height(), true);
        return;
    }
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(ClientRect());
}

void TZKVCustomControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // The background is being destroyed, so the pointer is only dropped, without calling
    // RemoveClient on it.
    if (Operation == opRemove && AComponent == background_)
        background_ = nullptr;
}
