// TDataSource and the data links: how data-aware controls follow a dataset and write their values into it.
#pragma once

#include <string>
#include <vector>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/typinfo.h"
#include "platform/db/dataset.h"

class TDataLink;
class TField;

using TDataChangeEvent = TEvent<void(TObject* Sender, TField* Field)>;

class TDataSource : public TComponent {
    DECLARE_CLASS(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;
    static void Publish(TPublisher<TDataSource>& p);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    // Typing into a control puts the dataset in edit state.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool Value) { autoEdit_ = Value; }
    // dsInactive while disabled or without a dataset.
    TDataSetState State() const { return state_; }
    // Puts the dataset in edit state when AutoEdit allows it.
    void Edit();

    TNotifyEvent OnStateChange, OnUpdateData;
    TDataChangeEvent OnDataChange;

    // Used by the dataset and the links.
    void DataEvent(TDataEvent Event, std::intptr_t Info);
    void AddDataLink(TDataLink* Link);
    void RemoveDataLink(TDataLink* Link);
    int DataLinkCount() const { return static_cast<int>(links_.size()); }
    TDataLink* DataLinks(int Index) const { return links_.at(Index); }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void UpdateState();
    void NotifyLinks(TDataEvent Event, std::intptr_t Info);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    TDataSetState state_ = dsInactive;
    std::vector<TDataLink*> links_;
};

// A control's connection to a data source. A grid asks for BufferCount rows and reads row i after setting
// ActiveRecord to i. The dataset keeps as many rows as the largest link asks for; each link sees its own
// BufferCount of them from an offset of its own, moved only as far as keeps the current row in view.
class TDataLink : public TPersistent {
    DECLARE_CLASS(TDataLink, TPersistent)
public:
    TDataLink() = default;
    ~TDataLink() override;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;
    bool Active() const { return active_; }
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int Value);
    // Rows in this link's window (at most BufferCount) and which of them the fields read.
    int RecordCount() const;
    int ActiveRecord() const;
    void SetActiveRecord(int Value);
    // Puts the dataset in edit state (when the source allows it); true when it is in edit or insert state.
    bool Edit();
    // Asks the link to write its value now (the dataset's UpdateRecord does it for every link).
    void UpdateRecord();

    // Used by TDataSource.
    void DataEvent(TDataEvent Event, std::intptr_t Info);

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int Distance) { DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void FocusControl(TField** Field) {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* Field) {}
    virtual void UpdateData() {}

private:
    void UpdateState();
    // Where this link's window starts among the dataset's rows, with the current row kept inside it.
    int FirstRecord() const;
    void UpdateRange() { firstRecord_ = FirstRecord(); }

    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
    int bufferCount_ = 1;
    int firstRecord_ = 0;
};

// The link of a control that shows one field.
class TFieldDataLink : public TDataLink {
    DECLARE_CLASS(TFieldDataLink, TDataLink)
public:
    TField* Field() const { return field_; }
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    // The control's value differs from the field's and will be written by UpdateData.
    bool IsModified() const { return modified_; }
    void Modified() { modified_ = true; }
    // Drops the control's change and shows the field's value again.
    void Reset();
    bool CanModify() const;

    TNotifyEvent OnDataChange, OnUpdateData, OnEditingChange, OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    void UpdateField();
    TField* field_ = nullptr;
    std::string fieldName_;
    bool modified_ = false;
};
