// Dockable toolbars: the bordered panel TitaCustomPanel/TitaPanel, the grip TitaTBDragBox, the dock TitaDock,
// the toolbar TitaToolBar and the floating tool window TFPForm97 that holds a toolbar dragged off the docks.
#pragma once

#include <vector>

#include "controls/misc/ita_buttons.h"
#include "controls/misc/toolbar_dock_model.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"

// Any program that includes this header links the toolbars, so form data can name them.
extern const char kItaToolbarLinked;
[[gnu::used]] static const char* const kItaToolbarLink = &kItaToolbarLinked;

enum TVerticalAlignment { vaTop, vaCenter, vaBottom };
DECLARE_ENUM_NAMES(TVerticalAlignment, "vaTop", "vaCenter", "vaBottom")
enum TSide { sdLeft, sdTop, sdRight, sdBottom };
DECLARE_ENUM_NAMES(TSide, "sdLeft", "sdTop", "sdRight", "sdBottom")
using TSides = TSet<TSide>;

// The area for aligned children of a panel: one pixel off each of BorderSides, then BorderWidth plus
// BevelWidth for each bevel present off every side.
TRect ItaPanelAlignRect(TRect Client, TSides BorderSides, TPanelBevel Inner, TPanelBevel Outer, int BevelWidth,
                        int BorderWidth);

// A panel whose bevels and border are drawn only on chosen sides, with a black line on BorderSides and a
// caption placed horizontally and vertically.
class TitaCustomPanel : public TCustomPanel {
    DECLARE_CLASS(TitaCustomPanel, TCustomPanel)
public:
    explicit TitaCustomPanel(TComponent* AOwner);

    TVerticalAlignment VerticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(TVerticalAlignment Value);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor Value);
    TSides BevelSides() const { return bevelSides_; }
    void SetBevelSides(TSides Value);
    TSides BorderSides() const { return borderSides_; }
    void SetBorderSides(TSides Value);

protected:
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    void Changed();

    TVerticalAlignment verticalAlignment_ = vaCenter;
    bool showCaption_ = false;
    bool transparent_ = false;
    TColor borderColor_ = clBtnFace;
    TSides bevelSides_{sdLeft, sdTop, sdRight, sdBottom};
    TSides borderSides_;
};

class TitaPanel : public TitaCustomPanel {
    DECLARE_CLASS(TitaPanel, TitaCustomPanel)
public:
    explicit TitaPanel(TComponent* AOwner) : TitaCustomPanel(AOwner) {}
    static void Publish(TPublisher<TitaPanel>& p);
};

class TitaToolBar;
class TFPForm97;

// The grip at a toolbar's start: two raised bars; mouse presses and moves on it drag the toolbar.
class TitaTBDragBox : public TGraphicControl {
    DECLARE_CLASS(TitaTBDragBox, TGraphicControl)
public:
    explicit TitaTBDragBox(TComponent* AOwner);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TitaToolBar* ToolBar() const;
    TPoint ToToolBar(int X, int Y) const { return Point(X + Left(), Y + Top()); }
};

// Where toolbars sit, in rows (top and bottom docks) or columns (left and right). An empty dock takes no room
// at run time but still takes a toolbar dragged onto its edge line.
class TitaDock : public TitaCustomPanel {
    DECLARE_CLASS(TitaDock, TitaCustomPanel)
public:
    explicit TitaDock(TComponent* AOwner);
    static void Publish(TPublisher<TitaDock>& p);

    bool Vertical() const { return Align() == alLeft || Align() == alRight; }
    // The toolbars in the dock, in child order.
    std::vector<TitaToolBar*> ToolBars() const;
    void Loaded() override;
};

// A toolbar: docked in a TitaDock or floating in a TFPForm97. Dragging its grip (or the floating window's
// caption) moves it along its row, into other rows and docks, or off the docks.
class TitaToolBar : public TitaCustomPanel {
    DECLARE_CLASS(TitaToolBar, TitaCustomPanel)
public:
    explicit TitaToolBar(TComponent* AOwner);
    ~TitaToolBar() override;
    static void Publish(TPublisher<TitaToolBar>& p);

    bool AutoSave() const { return closeButton_; }
    void SetAutoSave(bool Value) { closeButton_ = Value; }
    bool CloseButton() const { return closeButton_; }
    void SetCloseButton(bool Value) { closeButton_ = Value; }
    bool AllowResize() const { return allowResize_; }
    void SetAllowResize(bool Value) { allowResize_ = Value; }

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnFloat;
    TNotifyEvent OnStatic;

    bool Floating() const { return floating_; }
    TFPForm97* FloatingForm() const { return form_; }
    TitaDock* Dock() const;
    TitaTBDragBox* Grip() const { return grip_; }
    TPoint GrabOffset() const { return grab_; }
    bool Dragging() const { return dragging_; }

    // Floats the toolbar in its own tool window placed at (X, Y - 20) on the screen, moved only as far as it
    // takes to lie whole in the work area; the window is as large as the toolbar's visible controls.
    void FloatAt(int X, int Y);
    // The size that holds the visible controls where they stand, the grip left out.
    TSize ContentSize() const;
    // A floating toolbar takes its content's size again (after its controls were shown, hidden or moved).
    void FitFloatingWindow();
    // Hides the toolbar: docked, it leaves its dock; floating, its window hides too.
    void Hide();
    void RemoveFromDock();
    void AddToDock(TitaDock* ADock);
    // The first dock of the owner form that a probe at the screen point meets.
    TitaDock* FindDockAt(TPoint ScreenPoint);

    // The drag, in the toolbar's client coordinates (the grip and the floating window call these).
    void DragMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void DragMouseMove(TShiftState Shift, int X, int Y);
    void DragMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    // Children sorted by their place along the toolbar.
    const std::vector<TControl*>& SortedControls() const { return sorted_; }

    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Resize() override;

private:
    friend class TFPForm97;
    // The dock's toolbars as a model (Bars in the order of Docked), and back.
    TToolDockModel ModelOf(TitaDock* ADock, std::vector<TitaToolBar*>& Docked) const;
    static void Apply(TitaDock* ADock, const TToolDockModel& Model, const std::vector<TitaToolBar*>& Docked);
    void TurnForDock(bool VerticalDock);
    void SortControls(bool VerticalDock);
    void TakeCapture();
    void FormClosed();
    void PlaceFloatingWindow(int X, int Y);
    void AlignGrip();

    TitaTBDragBox* grip_ = nullptr; // owned
    TFPForm97* form_ = nullptr; // owned while floating
    bool floating_ = false;
    bool closeButton_ = true;
    bool allowResize_ = false;
    bool closeBox_ = true;
    bool dragging_ = false;
    bool moving_ = false;
    TPoint grab_;
    std::vector<TControl*> sorted_;
    std::string defaultCaption_; // the caption made up at creation
};

// While set (reading a form's data), toolbars fire no events and take no capture.
extern bool ItaToolbarsLoading;

// The small stay-on-top tool window of a floating toolbar. Its caption acts as client area, so dragging the
// caption drags the toolbar; resizing sizes the toolbar; closing hides it. It never takes the activation.
class TFPForm97 : public TForm {
    DECLARE_CLASS(TFPForm97, TForm)
public:
    explicit TFPForm97(TComponent* AOwner);
    TitaToolBar* ToolBar() const { return toolBar_; }
    void SetToolBar(TitaToolBar* Value) { toolBar_ = Value; }
    // Shows the window on top without taking the activation from the form the toolbar belongs to.
    void ShowFloating();
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void DoClose(TCloseAction& Action) override;

private:
    TitaToolBar* toolBar_ = nullptr;
};
