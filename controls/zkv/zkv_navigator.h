// TZKVDBNavigator: ten buttons that move through and edit a data source's dataset, side by side or stacked,
// with glyphs drawn here, a configurable delete confirmation and auto-repeat on the Prior and Next buttons.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "controls/zkv/background.h"
#include "controls/zkv/zkv_timer.h"
#include "platform/classes/string_list.h"
#include "platform/controls/buttons.h"
#include "platform/controls/extctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbctrls.h"

enum TZKVKind { kVertical, kHorizontal };
using TZKVNavigateBtn = TNavigateBtn;

class TZKVDBNavigator;

// One navigator button. Prior and Next repeat while held: first after 400 ms, then every 100 ms, as long as the
// button stays pressed under the mouse; the release clicks once more, as any button does.
class TZKVNavButton : public TSpeedButton {
    DECLARE_CLASS(TZKVNavButton, TSpeedButton)
public:
    TZKVNavButton(TZKVDBNavigator* Navigator, TZKVNavigateBtn Index);
    ~TZKVNavButton() override;
    TZKVNavigateBtn Index() const { return index_; }
    bool Repeats() const { return index_ == nbPrior || index_ == nbNext; }
    // The repeat timer, made on the first press of a repeating button.
    TZKVTimer32* RepeatTimer() const { return repeat_.get(); }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void RepeatTick(TObject*);
    TZKVDBNavigator* navigator_;
    TZKVNavigateBtn index_;
    std::unique_ptr<TZKVTimer32> repeat_;
};

class TZKVNavDataLink : public TDataLink {
    DECLARE_CLASS(TZKVNavDataLink, TDataLink)
public:
    explicit TZKVNavDataLink(TZKVDBNavigator* Navigator) : navigator_(Navigator) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TZKVDBNavigator* navigator_;
};

class TZKVDBNavigator : public TCustomPanel {
    DECLARE_CLASS(TZKVDBNavigator, TCustomPanel)
public:
    explicit TZKVDBNavigator(TComponent* AOwner);
    ~TZKVDBNavigator() override;

    TZKVKind Direction() const { return direction_; }
    void SetDirection(TZKVKind Value);
    // Painted over the whole control in place of the panel face.
    TZKVBackground* Background() const { return background_; }
    void SetBackground(TZKVBackground* Value);
    TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource* Value);
    TNavButtonSet VisibleButtons() const { return visible_; }
    void SetVisibleButtons(TNavButtonSet Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    // Replace the default hints by position (the first ten lines; empty lines keep the default).
    TStrings* Hints() const { return hints_.get(); }
    void SetHints(const TStrings* Value) { hints_->Assign(Value); }
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool Value) { confirmDelete_ = Value; }
    TZKVNavButton* Buttons(TZKVNavigateBtn Index) const { return buttons_[Index]; }
    TZKVNavigateBtn FocusedButton() const { return focused_; }

    // One button's action: BeforeAction, the action on an active dataset, then OnClick.
    void BtnClick(TZKVNavigateBtn Index);

    TNavClickEvent BeforeAction;
    TNavClickEvent OnClick;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void SetEnabled(bool Value) override;
    void Dispatch(TMessage& Message) override;
    static void Publish(TPublisher<TZKVDBNavigator>& p);

protected:
    friend class TZKVNavDataLink;
    friend class TZKVNavButton;
    void ActiveChanged();
    void DataChanged();
    void EditingChanged();
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Paint() override;
    void DoEnter() override;
    void DoExit() override;
    void ButtonPressed(TZKVNavButton* Button);

private:
    void LayoutButtons();
    void HintsChanged(TObject* Sender);
    void MoveFocus(int Step);

    std::unique_ptr<TZKVNavDataLink> link_;
    TZKVBackground* background_ = nullptr;
    std::array<TZKVNavButton*, 10> buttons_{};
    TNavButtonSet visible_ = kAllNavButtons;
    TZKVKind direction_ = kHorizontal;
    bool flat_ = false;
    bool confirmDelete_ = true;
    TZKVNavigateBtn focused_ = nbFirst;
    std::unique_ptr<TStringList> hints_;
};

// The default hint of a button.
std::string ZKVNavigatorHint(TZKVNavigateBtn Button);
