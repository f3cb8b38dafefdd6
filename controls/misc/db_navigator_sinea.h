// TDBNavigatorSinea: a data navigator whose buttons carry Czech captions beside their glyphs, side by side or
// one above the other, and whose editing buttons can take handlers that replace their standard action.
#pragma once

#include <array>
#include <memory>

#include "controls/misc/db_grid_sinea.h"
#include "platform/classes/string_list.h"
#include "platform/controls/buttons.h"
#include "platform/db/dbctrls.h"

enum TNavigOrientation { noHorizontal, noVertical };
DECLARE_ENUM_NAMES(TNavigOrientation, "noHorizontal", "noVertical")

// The navigator's size and its buttons' rectangles for a requested size. A button is at least 20 wide and
// 18 high; the pixels that do not divide evenly go one at a time to buttons spread along the row (column).
// Without alignment the navigator shrinks to a whole number of buttons. Hidden buttons lie just outside.
struct TNavigatorLayout {
    int Width = 0;
    int Height = 0;
    std::array<TRect, 10> Buttons{};
};
TNavigatorLayout LayoutNavigator(TNavigOrientation Orientation, bool Aligned, TNavButtonSet Visible, int Width,
                                 int Height);

// The six editing buttons, which the navigator shows unless told otherwise.
inline constexpr TNavButtonSet kEditingNavButtons{nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};

class TDBNavigatorSinea : public TDBNavigator {
    DECLARE_CLASS(TDBNavigatorSinea, TDBNavigator)
public:
    explicit TDBNavigatorSinea(TComponent* AOwner);
    ~TDBNavigatorSinea() override;
    static void Publish(TPublisher<TDBNavigatorSinea>& p);

    // Line i captions button i; buttons beyond the list keep theirs.
    TStrings* Captions() const { return captions_.get(); }
    void SetCaptions(const TStrings* Value) { captions_->Assign(Value); }
    TButtonLayout ButtonLayout() const { return buttonLayout_; }
    void SetButtonLayout(TButtonLayout Value);
    int ButtonMargin() const { return buttonMargin_; }
    void SetButtonMargin(int Value);
    int ButtonSpacing() const { return buttonSpacing_; }
    void SetButtonSpacing(int Value);
    TNavigOrientation NavigOrientation() const { return orientation_; }
    void SetNavigOrientation(TNavigOrientation Value);
    // Lays the buttons out again for the new set.
    void SetVisibleButtons(TNavButtonSet Value);

    // Replace the standard action of their button while the dataset is open.
    TNotifyEvent OnClickInsert, OnClickDelete, OnClickEdit, OnClickPost, OnClickCancel, OnClickRefresh;

    // What clicking a button does: the handler that replaces its action, or the standard action.
    void NavClick(TNavigateBtn Index);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;

protected:
    void Resize() override;

private:
    void ApplyCaptions();
    void ApplyButtonLook();
    void Layout();
    TNotifyEvent* Replacement(TNavigateBtn Index);

    std::unique_ptr<TStringList> captions_;
    TButtonLayout buttonLayout_ = blGlyphLeft;
    int buttonMargin_ = 4;
    int buttonSpacing_ = -1;
    TNavigOrientation orientation_ = noHorizontal;
    bool ready_ = false;
    bool laying_ = false;
};
