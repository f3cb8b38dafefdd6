// TZKVDBLabel: the set's label showing the display text of a field of a data source.
#include "controls/zkv/db_label.h"

IMPLEMENT_CLASS(TZKVDBLabel)

TZKVDBLabel::TZKVDBLabel(TComponent* AOwner) : TZKVCustomLabel(AOwner)
{
    // Ampersands in field values are shown as they are, not as accelerator marks. The published
    // default below is false to match.
    SetShowAccelChar(false);
    BindLink(TNotifyEvent(this, &TZKVDBLabel::DataChange));
}

TZKVDBLabel::~TZKVDBLabel()
{
    // Marks the label as destroying before the link is released. A DataChange arriving during
    // unbinding then returns without touching the caption.
    Destroying();
    UnbindLink();
}

void TZKVDBLabel::Publish(TPublisher<TZKVDBLabel>& p)
{
    PublishZKVLabel(p);
    p.Boolean("ShowAccelChar", &TZKVDBLabel::ShowAccelChar, &TZKVDBLabel::SetShowAccelChar, false);
    p.String("DataField", &TZKVDBLabel::DataField, &TZKVDBLabel::SetDataField);
    p.Component("DataSource", &TZKVDBLabel::DataSource, &TZKVDBLabel::SetDataSource);
}

void TZKVDBLabel::SetDataSource(TDataSource* Value)
{
    // Free notifications follow the link's data source, so Notification can clear the source when
    // it is freed.
    if (Value == link_->DataSource())
        return;
    if (TDataSource* old = link_->DataSource())
        RemoveFreeNotification(old);
    link_->SetDataSource(Value);
    if (Value)
        FreeNotification(Value);
}

void TZKVDBLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TZKVCustomLabel::Notification(AComponent, Operation);
    if (Operation == opRemove && link_ && AComponent == link_->DataSource())
        SetDataSource(nullptr);
}

void TZKVDBLabel::DataChange(TObject*)
{
    if (ComponentState().Contains(csDestroying))
        return;
    TField* f = Field();
    // Without a field, the caption is the component's name at design time and empty at run time.
    SetCaption(f ? f->DisplayText() : ComponentState().Contains(csDesigning) ? Name() : std::string());
}
