// TDbGridSinea: the ledger grid. A data grid that marks rows by the integer key of their record and shows the
// marks in the indicator column, with an active title, locked leading columns and key events.
//
// Marks belong to records, not to positions: the key is the value of KeyField, which should be a field that
// never changes for a record (the ledger's "Autoincrement"), so marks stay on their records through scrolling,
// inserts, deletes and renumbering. A record whose key is null (a new row not posted yet) or a grid without a
// key field cannot be marked. Only a left click in the indicator cell toggles a mark. Del and Ctrl+Del reach
// only OnClickDel: the grid itself never deletes.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/controls/imglist.h"
#include "platform/db/dbgrids.h"

// Form data makes these controls by class name: a source that includes this header links the ledger grid and
// the captioned navigator into the program even when its code names neither.
extern const char kLedgerGridLinked;
[[gnu::used]] static const char* const kLedgerGridLink = &kLedgerGridLinked;

// The marked keys in the order of marking, each at most once. Nothing empties it: marks live with the grid.
class TCheckedList {
public:
    bool IsIn(int Key) const { return keys_.count(Key) > 0; }
    // Adds an absent key, removes a present one.
    void Toggle(int Key);
    int Count() const { return static_cast<int>(order_.size()); }
    int Items(int Index) const { return order_.at(static_cast<size_t>(Index)); }

private:
    std::vector<int> order_;
    std::unordered_set<int> keys_;
};

// What the indicator cell of a row shows: an image of the marker list (-1: none) on a fill colour.
struct TSineaIndicator {
    int ImageIndex = -1;
    TColor Color = clBtnFace;
};
// Current: the row is the data link's active record; State: the dataset's state.
TSineaIndicator SineaIndicator(bool Current, TDataSetState State, bool Marked, bool CheckedSignum, TColor CheckedColor,
                               TColor FixedColor);

enum TSiActiveTitleBevel { stbLowered, stbNone, stbRaised };
DECLARE_ENUM_NAMES(TSiActiveTitleBevel, "stbLowered", "stbNone", "stbRaised")

using TSiClickKeyEvent = TEvent<void(TObject* Sender)>;
using TSiClickSpaceEvent = TEvent<void(TObject* Sender, const std::string& AFieldName)>;
using TSiChangeTitleEvent = TEvent<void(TObject* Sender, int& ANewTitleIndex)>;
using TSiClickTitleEvent = TEvent<void(TObject* Sender, const std::string& AFieldName, int ATitleIndex)>;

class TDbGridSinea : public TCustomDBGrid {
    DECLARE_CLASS(TDbGridSinea, TCustomDBGrid)
public:
    explicit TDbGridSinea(TComponent* AOwner);
    ~TDbGridSinea() override;
    static void Publish(TPublisher<TDbGridSinea>& p);

    // ---- Marks ----
    const std::string& KeyField() const { return keyField_; }
    void SetKeyField(const std::string& Value) { keyField_ = Value; }
    // Switching marking on without KeyField shows a message and leaves it off.
    bool CheckEnabled() const { return checkEnabled_; }
    void SetCheckEnabled(bool Value);
    TColor CheckedColor() const { return checkedColor_; }
    void SetCheckedColor(TColor Value);
    bool CheckedSignum() const { return checkedSignum_; }
    void SetCheckedSignum(bool Value);

    bool IsChecked(int Key) const { return checked_->IsIn(Key); }
    const TCheckedList& Checked() const { return *checked_; }
    // A predicate for a record filter: IsChecked while the grid lives, false for every key once it is gone.
    std::function<bool(int Key)> CheckedKeys() const;
    // Marks or unmarks the current record (marking on, a key that is not null), then OnCheckRow and a repaint.
    void ToggleCheck();
    // The key field of the data source's dataset; null without one.
    TField* GetKeyField() const;
    // The current record's key; 0 without a key field.
    int GetKeyValue() const;
    // The marker images (only while marking is on).
    TImageList* MarkerImages() const { return images_.get(); }

    // ---- Titles and locked columns ----
    int ActiveTitleIndex() const { return activeTitleIndex_; }
    void SetActiveTitleIndex(int Value);
    TSiActiveTitleBevel ActiveTitleBevel() const { return activeTitleBevel_; }
    void SetActiveTitleBevel(TSiActiveTitleBevel Value);
    TColor ActiveTitleColor() const { return activeTitleColor_; }
    void SetActiveTitleColor(TColor Value);
    bool ActiveColumnBold() const { return activeColumnBold_; }
    void SetActiveColumnBold(bool Value);
    bool ClickTitleEnabled() const { return clickTitleEnabled_; }
    void SetClickTitleEnabled(bool Value) { clickTitleEnabled_ = Value; }
    int LockedCols() const { return lockedCols_; }
    void SetLockedCols(int Value);
    TFont* LockedFont() const { return lockedFont_.get(); }
    void SetLockedFont(const TFont* Value);
    TColor LockedColor() const { return lockedColor_; }
    void SetLockedColor(TColor Value);
    void UpdateLockedCols();
    // Fixed cells drawn raised.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);

    // ---- Keys ----
    bool EnterIsTab() const { return enterIsTab_; }
    void SetEnterIsTab(bool Value) { enterIsTab_ = Value; }

    TSiClickSpaceEvent OnClickSpace;
    TSiClickKeyEvent OnClickEnter, OnClickIns, OnClickDel, OnClickEsc;
    TSiClickKeyEvent OnCheckRow;
    TSiChangeTitleEvent OnChangeTitle;
    TSiClickTitleEvent OnClickTitle;
    TSelectCellEvent OnSelectCell;

    void Dispatch(TMessage& Message) override;

protected:
    virtual void TitleClick(int ACol);

    void CreateWnd() override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void Scroll(int Distance) override;
    void SetColumnAttributes() override;
    void ColEnter() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;

private:
    // The key of the record in the link's buffer row DataRow, or nothing for a row without one.
    bool RowKey(int DataRow, int& Key) const;
    bool RowMarked(int DataRow) const;
    void DrawMarks(int ARow, TRect R);
    void DrawActiveTitle(const TRect& R);
    TColumn* ActiveColumn() const;
    void ApplyColumnLook(int Index, const TFont* Font, TColor Color);
    void LoadMarkerImages();

    std::shared_ptr<TCheckedList> checked_;
    std::unique_ptr<TImageList> images_;
    std::string keyField_;
    bool checkEnabled_ = false;
    TColor checkedColor_ = clGray;
    bool checkedSignum_ = false;
    int activeTitleIndex_ = 0;
    TSiActiveTitleBevel activeTitleBevel_ = stbLowered;
    TColor activeTitleColor_ = clBtnFace;
    bool activeColumnBold_ = false;
    bool clickTitleEnabled_ = false;
    int lockedCols_ = 0;
    std::unique_ptr<TFont> lockedFont_;
    TColor lockedColor_ = clSilver;
    bool ctl3D_ = true;
    bool enterIsTab_ = false;
};
