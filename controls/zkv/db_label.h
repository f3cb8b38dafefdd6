// TZKVDBLabel: the set's label showing the display text of a field of a data source.
#pragma once

#include "controls/zkv/label.h"
#include "platform/db/dbctrls.h"

class TZKVDBLabel : public TZKVCustomLabel, public TDBFieldBinding {
    DECLARE_CLASS(TZKVDBLabel, TZKVCustomLabel)
public:
    explicit TZKVDBLabel(TComponent* AOwner);
    ~TZKVDBLabel() override;
    static void Publish(TPublisher<TZKVDBLabel>& p);

    TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource* Value);
    const std::string& DataField() const { return link_->FieldName(); }
    void SetDataField(const std::string& Value) { link_->SetFieldName(Value); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The caption becomes the field's display text; without a field, the name at design time, else empty.
    void DataChange(TObject* Sender);
};
