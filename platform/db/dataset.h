// TDataSet: the record cursor over a table: states, navigation, editing, bookmarks, record filters, the
// notifications that data sources pass on to data-aware controls, and the dataset events.
// Datasets, like the tables under them, are used from the program's main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/sets.h"
#include "platform/classes/typinfo.h"
#include "platform/db/db_types.h"
#include "platform/paradox/paradox_types.h"
#include "platform/rtl/scope_guard.h"

class TField;
class TDataSource;
class TDataSet;
class TFilterExpression;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter };
DECLARE_ENUM_NAMES(TDataSetState, "dsInactive", "dsBrowse", "dsEdit", "dsInsert", "dsSetKey", "dsCalcFields",
                   "dsFilter")

enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    deFocusControl,
};

enum TDataAction { daFail, daAbort, daRetry };
DECLARE_ENUM_NAMES(TDataAction, "daFail", "daAbort", "daRetry")

enum TFilterOption { foCaseInsensitive, foNoPartialCompare };
DECLARE_ENUM_NAMES(TFilterOption, "foCaseInsensitive", "foNoPartialCompare")
using TFilterOptions = TSet<TFilterOption>;

// The kinds of cached change and what an update-error handler makes of a failed apply (TTable::ApplyUpdates).
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

using TDataSetNotifyEvent = TEvent<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = TEvent<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;
using TFilterRecordEvent = TEvent<void(TDataSet* DataSet, bool& Accept)>;
using TUpdateErrorEvent =
    TEvent<void(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)>;

// A position kept across posts, deletes of other rows and filter changes. Null when empty or freed.
class TBookmark {
public:
    TBookmark() = default;
    bool IsNull() const { return id_ == 0; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const TBookmark&) const = default;

private:
    friend class TDataSet;
    explicit TBookmark(std::int64_t id) : id_(id) {}
    std::int64_t id_ = 0;
};

// A field as the table declares it.
struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int FieldNo = 0; // 0-based position in the record
};

class TDataSet : public TComponent {
    DECLARE_CLASS(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* AOwner);
    ~TDataSet() override;
    static void Publish(TPublisher<TDataSet>& p);

    // ---- Opening and state
    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool Value);
    TDataSetState State() const { return state_; }
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return Active(); }
    const std::vector<TFieldDef>& FieldDefs() const { return fieldDefs_; }

    // ---- Fields (in their order; persistent ones as declared, default ones as the table has them)
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int Index) const;
    TField* FindField(std::string_view FieldName) const;
    // EDatabaseError when there is none.
    TField* FieldByName(std::string_view FieldName) const;
    bool DefaultFields() const { return defaultFields_; }

    // ---- Navigation over the rows that pass the filter, in table order
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int Distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const;
    // Rows that pass the filter.
    int RecordCount();
    // 1-based position among the rows that pass the filter; 0 when there is no current row.
    int RecNo();
    void SetRecNo(int Value);
    // Re-reads the rows (changes made through other handles, a new filter) and stays on the current row.
    void Refresh();
    // Finds the first row whose fields (names separated by ';') equal the values; true and current when found.
    bool Locate(const std::string& KeyFields, const std::vector<std::string>& KeyValues,
                TSet<TLocateOption> Options = {});

    // ---- Editing
    void Edit();
    void Insert(); // a new row before the current one
    void Append(); // a new row after the last one
    void Post();
    void Cancel();
    void Delete();
    // Asks the data-aware controls to write their values into the current row.
    void UpdateRecord();
    // Posts a modified row (cancels an unmodified one) before the dataset moves on.
    void CheckBrowseMode();

    // ---- Bookmarks
    TBookmark GetBookmark();
    void GotoBookmark(const TBookmark& Bookmark);
    void FreeBookmark(TBookmark& Bookmark) { Bookmark = TBookmark(); }
    bool BookmarkValid(const TBookmark& Bookmark) const;
    // -1, 0 or 1 by table order; a null bookmark sorts first.
    int CompareBookmarks(const TBookmark& A, const TBookmark& B) const;

    // ---- Change stamp
    // Equal stamps mean the same rows in the same order holding the same values: the stamp moves with every
    // open, every re-read of the whole (an index order, cached updates switched, a group of writes undone)
    // and every change made through any handle of the table in this process. Lets a figure worked out over
    // the rows be kept until they change. The filter is not part of it.
    struct TRowsStamp {
        std::uint64_t Opening = 0; // 0: not open
        std::uint64_t Changes = 0;
        bool operator==(const TRowsStamp&) const = default;
    };
    TRowsStamp RowsStamp() const { return {opening_, Active() ? InternalChangeCount() : 0}; }

    // ---- Controls
    // While disabled the links hear nothing and the dataset keeps no rows for them; a link that reads
    // anyway (a paint) gets its rows put together then. EnableControls tells them the dataset changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // ---- Filters
    // Which rows pass is worked out once (Filter, FilterOptions, Filtered, Refresh, a change made through
    // another handle) and kept current through this dataset's posts and deletes; an OnFilterRecord whose
    // answers change for other reasons needs a Refresh.
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool Value);
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& Value);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions Value);

    // ---- Events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit,
        AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll,
        AfterScroll, OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    TUpdateErrorEvent OnUpdateError;
    TFilterRecordEvent OnFilterRecord;

    // ---- Limits
    // Rows the dataset may hold; Insert and Append refuse another row (before anything is written) once the
    // table has this many. 0: no limit of the dataset's own.
    int MaxRecordCount() const { return maxRecords_; }
    void SetMaxRecordCount(int Value) { maxRecords_ = Value < 0 ? 0 : Value; }

    // ---- Used by fields, data sources and data links
    // A field's value (by its 0-based number in the record) in the row the fields read: the current one,
    // the one a filter looks at, or the one a grid draws. Decoded from the table when first asked for.
    const TParadoxValue& ActiveValue(int FieldNo) const;
    void SetFieldValue(TField* Field, const TParadoxValue& Value);
    // EDatabaseError otherwise.
    void CheckEditMode() const;
    void DataEvent(TDataEvent Event, std::intptr_t Info = 0);
    void AddDataSource(TDataSource* Source);
    void RemoveDataSource(TDataSource* Source);
    void AddField(TField* Field);
    void RemoveField(TField* Field);
    void FieldIndexChanged(TField* Field, int NewIndex);
    int FieldIndexOf(const TField* Field) const;
    // The rows the data links show: as many as the largest BufferCount a link asks for. Each link shows its
    // own part of them (TDataLink::RecordCount, TDataLink::ActiveRecord). While the controls are disabled
    // the dataset moves without them, and these put the rows together when a link does ask.
    int WindowCount();
    int ActiveRecord();
    void SetDisplayRecord(int Index); // -1: back to the current row
    void BufferCountChanged();

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void Loaded() override;

protected:
    // ---- What a concrete dataset provides (row indices are positions in table order)
    virtual void InternalOpen() = 0; // fills FieldDefs
    virtual void InternalClose() = 0;
    virtual int InternalRecordCount() const = 0;
    virtual TParadoxRecord InternalRead(int Index) const = 0;
    virtual TParadoxValue InternalReadField(int Index, int FieldNo) const { return InternalRead(Index)[FieldNo]; }
    virtual TParadoxRecord InternalNewRecord() const = 0;
    virtual int InternalInsert(int Before, const TParadoxRecord& Record) = 0;
    // Returns where the row is afterwards: a dataset that keeps its rows in an order may move it.
    virtual int InternalUpdate(int Index, const TParadoxRecord& Record) = 0;
    virtual void InternalDelete(int Index) = 0;
    // Grows with changes made through any handle; a change the dataset did not make itself means re-reading.
    virtual std::uint64_t InternalChangeCount() const { return 0; }
    virtual void CheckCanModify() const;

    std::vector<TFieldDef> fieldDefs_;
    [[noreturn]] void Error(const std::string& Message) const;
    // Closes without events; a concrete dataset's destructor calls it.
    void CloseQuietly();
    void CheckActive() const;
    void CheckInactive() const;
    // Re-reads everything after the table changed under the dataset (a group of writes undone) and tells
    // the controls.
    void Reread();

private:
    // A row as the dataset holds it: a table row whose fields are decoded when first read, or (Row -1) a
    // record of its own, complete: the row being inserted or edited.
    struct TRowBuffer {
        int Row = -1;
        mutable TParadoxRecord Rec;
        mutable std::vector<bool> Have;
    };
    const TParadoxValue& BufferValue(const TRowBuffer& Buffer, int FieldNo) const;
    static void Own(TRowBuffer& Buffer, TParadoxRecord Record);
    TRowBuffer TakeBuffer(int Row);
    void Recycle(TRowBuffer& Buffer);
    void RecycleWindow();
    void Probe(int Row);

    void SetState(TDataSetState Value);
    void CreateFields();
    void BindFields();
    void DestroyDefaultFields();
    bool FilterActive() const { return filtered_ && (filterExpr_ || OnFilterRecord); }
    bool Passes(int Index);
    int FindPassing(int From, int Step);
    void EnsurePassing();
    void RowInserted(int Row);
    void RowDeleted(int Row);
    void RowUpdated(int Row);
    void ForgetRows();
    // Undoes what opening made, also after an open that failed half-way.
    void Teardown();
    int LinkWant() const;
    int Pos() const { return windowStale_ ? pendingPos_ : activeRec_; }
    void FillWindow(int WantedPos, int Want);
    void RebuildWindow(int WantedPos);
    void PlaceInsertRow(TRowBuffer Own, bool AtEnd, int WantedPos);
    void Resync(int WantedPos = -1);
    void SyncExternalChanges();
    void CheckOperation(void (TDataSet::*Op)(), TDataSetErrorEvent& ErrorEvent);
    void UpdateRecordForPost();
    void InternalEditOp();
    void InternalPostOp();
    void InternalDeleteOp();
    void BeginInsertAppend(bool AtEnd);
    void DoNotify(TDataSetNotifyEvent& Event)
    {
        if (Event)
            Event(this);
    }
    TRowBuffer& CurrentBuffer();
    int RowOf(const TBookmark& Bookmark) const;

    TDataSetState state_ = dsInactive;
    bool streamedActive_ = false;
    bool modified_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool defaultFields_ = false;
    int maxRecords_ = 0;
    std::vector<TField*> fields_;
    std::vector<TDataSource*> sources_;

    // Rows: a stable id for each row in table order (what bookmarks hold), the current row.
    std::vector<std::int64_t> ids_;
    std::int64_t nextId_ = 1;
    std::uint64_t knownChanges_ = 0;
    std::uint64_t opening_ = 0; // numbers this open (or re-read) among all datasets'; 0 while closed
    int cur_ = -1; // current row (table order); -1 when no row passes
    int insertBefore_ = -1; // where a row in insert state goes
    bool insertAtEnd_ = false;

    // The rows the links show, and which of them is current. While the controls are disabled the window
    // holds the current row only (stale) until a link asks or the controls come back, and pendingPos_
    // keeps where the current row would stand in the full window.
    std::vector<int> window_; // -1: the row being inserted
    std::vector<TRowBuffer> windowRecs_;
    std::vector<TRowBuffer> spareBufs_;
    int activeRec_ = 0;
    int displayRec_ = -1;
    bool windowStale_ = false;
    int pendingPos_ = 0;
    bool windowReusable_ = false; // the window's buffers still hold what their rows hold
    std::vector<int> before_, after_;
    TRowBuffer emptyRec_;
    TRowBuffer probe_; // the row a filter or a search looks at
    const TRowBuffer* filterBuf_ = nullptr;

    int disableCount_ = 0;
    TDataSetState disableState_ = dsInactive;

    bool filtered_ = false;
    std::string filter_;
    TFilterOptions filterOptions_;
    std::unique_ptr<TFilterExpression> filterExpr_;
    // The rows that pass the filter, in table order, while a filter is active; rebuilt when the filter or
    // the table changes from outside, kept current through this dataset's own posts and deletes.
    std::vector<int> passing_;
    bool passingValid_ = false;
};

// DisableControls now, EnableControls when the scope ends (a walk over the rows that the grid should not follow).
class TDisableControlsGuard : public TPairGuard<TDataSet, &TDataSet::DisableControls, &TDataSet::EnableControls> {
public:
    using TPairGuard::TPairGuard;
};
