// TDataSource, TDataLink, TFieldDataLink: passing dataset notifications on to controls.
#include "platform/db/datasource.h"

#include <algorithm>

#include "platform/db/fields.h"
#include "platform/rtl/scope_guard.h"

IMPLEMENT_CLASS(TDataSource)
IMPLEMENT_CLASS(TDataLink)
IMPLEMENT_CLASS(TFieldDataLink)

// ---- TDataSource --------------------------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

// Destroying() runs before SetDataSet(nullptr) so that the UpdateState this triggers can find
// csDestroying. It then stops after telling the links, without calling OnStateChange or
// OnDataChange.
TDataSource::~TDataSource()
{
    Destroying();
    SetDataSet(nullptr);
    // The loop walks a copy of links_, because each SetDataSource(nullptr) calls RemoveDataLink,
    // which erases from links_ while the loop runs.
    for (TDataLink* l : std::vector<TDataLink*>(links_))
        l->SetDataSource(nullptr);
}

void TDataSource::Publish(TPublisher<TDataSource>& p)
{
    p.Boolean("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit, true);
    p.Component("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    p.Boolean("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled, true);
    p.Event("OnDataChange", &TDataSource::OnDataChange);
    p.Event("OnStateChange", &TDataSource::OnStateChange);
    p.Event("OnUpdateData", &TDataSource::OnUpdateData);
}

void TDataSource::SetDataSet(TDataSet* Value)
{
    if (Value == dataSet_)
        return;
    // The old dataset is unhooked before the new one is hooked. FreeNotification routes the
    // dataset's removal to Notification below, which clears dataSet_ through this same method.
    if (dataSet_) {
        dataSet_->RemoveDataSource(this);
        RemoveFreeNotification(dataSet_);
    }
    dataSet_ = Value;
    if (dataSet_) {
        dataSet_->AddDataSource(this);
        FreeNotification(dataSet_);
    }
    // state_ is recomputed from the new dataset. Going from a browsing dataset to nullptr gives
    // dsInactive, and every link is told through deUpdateState.
    UpdateState();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dataSet_)
        SetDataSet(nullptr);
}

void TDataSource::SetEnabled(bool Value)
{
    if (Value == enabled_)
        return;
    enabled_ = Value;
    UpdateState();
}

void TDataSource::Edit()
{
    // state_ is dsInactive whenever dataSet_ is null, so dsBrowse here also means the dataset
    // pointer is set.
    if (autoEdit_ && state_ == dsBrowse)
        dataSet_->Edit();
}

void TDataSource::UpdateState()
{
    // A disabled source reports dsInactive even while its dataset is open.
    const TDataSetState s = enabled_ && dataSet_ ? dataSet_->State() : dsInactive;
    if (s == state_)
        return;
    const bool wasActive = state_ != dsInactive;
    state_ = s;
    // Link handlers may attach or detach links during the loop, so it runs over a copy.
    for (TDataLink* l : std::vector<TDataLink*>(links_))
        l->DataEvent(deUpdateState, 0);
    if (ComponentState().Contains(csDestroying))
        return;
    if (OnStateChange)
        OnStateChange(this);
    // OnDataChange fires only when the source goes from inactive to active, with a null field
    // meaning the whole record. Going inactive fires only OnStateChange.
    if (wasActive != (state_ != dsInactive) && state_ != dsInactive && OnDataChange)
        OnDataChange(this, nullptr);
}

void TDataSource::NotifyLinks(TDataEvent Event, std::intptr_t Info)
{
    // The copy plus find skips a link that an earlier link's handler removed in the same pass.
    for (TDataLink* l : std::vector<TDataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), l) != links_.end())
            l->DataEvent(Event, Info);
}

void TDataSource::DataEvent(TDataEvent Event, std::intptr_t Info)
{
    // deUpdateState is handled even while inactive, since that is how the source becomes active.
    // Every other event is dropped until then.
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (state_ == dsInactive)
        return;
    NotifyLinks(Event, Info);
    switch (Event) {
        case deFieldChange:
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            // Info carries a TField* only for field and record changes. The other events pass
            // nullptr to OnDataChange.
            if (OnDataChange)
                OnDataChange(this, Event == deFieldChange || Event == deRecordChange ? reinterpret_cast<TField*>(Info)
                                                                                     : nullptr);
            break;
        case deUpdateRecord:
            if (OnUpdateData)
                OnUpdateData(this);
            break;
        default:
            break;
    }
}

void TDataSource::AddDataLink(TDataLink* Link)
{
    // A duplicate is not added twice, but the dataset is still told, so it can resize its row
    // buffer for the largest link.
    if (std::find(links_.begin(), links_.end(), Link) == links_.end())
        links_.push_back(Link);
    if (dataSet_)
        dataSet_->BufferCountChanged();
}

void TDataSource::RemoveDataLink(TDataLink* Link)
{
    // This removes every entry for Link. The dataset is not told, so its buffer keeps its size.
    links_.erase(std::remove(links_.begin(), links_.end(), Link), links_.end());
}

// ---- TDataLink ----------------------------------------------------------------------------------------------

TDataLink::~TDataLink()
{
    // Detaching here keeps the source's list from holding a pointer to a destroyed link.
    if (dataSource_)
        dataSource_->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource* Value)
{
    if (Value == dataSource_)
        return;
    if (dataSource_)
        dataSource_->RemoveDataLink(this);
    dataSource_ = Value;
    if (dataSource_)
        dataSource_->AddDataLink(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const
{
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool Value)
{
    if (Value == readOnly_)
        return;
    readOnly_ = Value;
    UpdateState();
}

void TDataLink::SetBufferCount(int Value)
{
    // Zero or negative values become 1, so a link always has at least one row.
    if (Value < 1)
        Value = 1;
    if (Value == bufferCount_)
        return;
    bufferCount_ = Value;
    if (TDataSet* ds = DataSet())
        ds->BufferCountChanged();
    // The offset is re-fitted to the new size right away.
    UpdateRange();
}

int TDataLink::FirstRecord() const
{
    TDataSet* ds = DataSet();
    if (!active_ || !ds)
        return 0;
    const int active = ds->ActiveRecord();
    // Computed on every read as well: with the controls disabled the rows move without telling the link.
    int first = std::min(firstRecord_, active);
    // Worked example with BufferCount 5, a stored offset of 0, active row 7 and WindowCount 10.
    // min(0,7)=0, then max(0,3)=3, then min(3,5)=3, so the window shows rows 3 to 7.
    first = std::max(first, active - bufferCount_ + 1);
    // Near the last row the window shows as many rows as there are rather than blank ones.
    first = std::min(first, ds->WindowCount() - bufferCount_);
    // When WindowCount is smaller than BufferCount, the previous line goes negative. For
    // WindowCount 4 and BufferCount 5 it gives -1, and this line raises it to 0.
    return std::max(first, 0);
}

int TDataLink::RecordCount() const
{
    if (!active_)
        return 0;
    // With WindowCount 4, first 0 and BufferCount 5, the result is clamp(4,0,5)=4.
    return std::clamp(DataSet()->WindowCount() - FirstRecord(), 0, bufferCount_);
}

int TDataLink::ActiveRecord() const
{
    if (!active_)
        return 0;
    // This index is relative to the window: with dataset row 7 and first row 3 it returns 4.
    return DataSet()->ActiveRecord() - FirstRecord();
}

void TDataLink::SetActiveRecord(int Value)
{
    TDataSet* ds = DataSet();
    if (!active_ || !ds)
        return;
    const int index = FirstRecord() + Value;
    // The target row is turned back into a dataset index. -1 is passed instead when it is the
    // dataset's own active row.
    ds->SetDisplayRecord(index == ds->ActiveRecord() ? -1 : index);
}

bool TDataLink::Edit()
{
    if (!readOnly_ && dataSource_)
        dataSource_->Edit();
    // The result is editing_ as last set by UpdateState, not a fresh look at the dataset. A
    // read-only link always returns false.
    return editing_;
}

void TDataLink::UpdateRecord()
{
    updating_ = true;
    // The guard clears updating_ even if UpdateData throws. While it is set, DataEvent ignores
    // field and record changes, so writing a value does not echo back into RecordChanged.
    TScopeGuard restore([&] { updating_ = false; });
    UpdateData();
}

void TDataLink::UpdateState()
{
    const bool active = dataSource_ && dataSource_->State() != dsInactive;
    if (active != active_) {
        active_ = active;
        // A newly activated or deactivated link starts its window at the top.
        firstRecord_ = 0;
        // A dataset opened before this link came keeps only the rows its other links asked for: a grid sized
        // while it had no dataset would show one row.
        if (active_ && bufferCount_ > 1)
            if (TDataSet* ds = DataSet())
                ds->BufferCountChanged();
        // The window is fitted before ActiveChanged, so handlers read the current RecordCount and
        // ActiveRecord.
        UpdateRange();
        ActiveChanged();
    }
    const TDataSetState s = dataSource_ ? dataSource_->State() : dsInactive;
    // A read-only link never reports editing, whatever the dataset state.
    const bool editing = !readOnly_ && (s == dsEdit || s == dsInsert);
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent Event, std::intptr_t Info)
{
    // The offset is re-fitted before every event, so each handler sees the current window.
    UpdateRange();
    switch (Event) {
        case deUpdateState:
            UpdateState();
            break;
        case deFieldChange:
        case deRecordChange:
            if (!updating_)
                RecordChanged(reinterpret_cast<TField*>(Info));
            break;
        case deDataSetChange:
            DataSetChanged();
            break;
        case deDataSetScroll:
            // For scrolls, Info holds the distance moved.
            DataSetScrolled(static_cast<int>(Info));
            break;
        case deLayoutChange:
            LayoutChanged();
            break;
        case deUpdateRecord:
            UpdateRecord();
            break;
        case deCheckBrowseMode:
            CheckBrowseMode();
            break;
        case deFocusControl:
            // For deFocusControl, Info holds a pointer to a TField* slot.
            FocusControl(reinterpret_cast<TField**>(Info));
            break;
    }
}

// ---- TFieldDataLink -----------------------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const std::string& Value)
{
    if (Value == fieldName_)
        return;
    fieldName_ = Value;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    TField* f = nullptr;
    // ActiveChanged and LayoutChanged catch EDatabaseError around this lookup; SetFieldName lets
    // it propagate.
    if (Active() && !fieldName_.empty())
        f = DataSet()->FieldByName(fieldName_);
    if (f != field_) {
        field_ = f;
        // Binding a different field drops any pending change in the control.
        modified_ = false;
        EditingChanged();
    }
    // The control is refreshed even when the field did not change.
    RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && field_ && field_->CanModify();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    // A missing field only clears the link: the control shows nothing rather than failing on open.
    try {
        UpdateField();
    } catch (const EDatabaseError&) {
        // On error, only field_ is cleared; modified_ and OnEditingChange are left as they were.
        field_ = nullptr;
    }
    if (OnActiveChange)
        OnActiveChange(this);
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange(this);
}

void TFieldDataLink::LayoutChanged()
{
    try {
        UpdateField();
    } catch (const EDatabaseError&) {
        field_ = nullptr;
    }
}

void TFieldDataLink::RecordChanged(TField* Field)
{
    // Changes to other fields are ignored. A null Field means the whole record changed.
    if (Field && Field != field_)
        return;
    // The dataset's value replaces the control's pending change.
    modified_ = false;
    if (OnDataChange)
        OnDataChange(this);
}

void TFieldDataLink::UpdateData()
{
    // Nothing is written unless the control called Modified(). With no field, modified_ is still
    // cleared.
    if (!modified_)
        return;
    if (field_ && OnUpdateData)
        OnUpdateData(this);
    modified_ = false;
}
