// TCustomEditAndBtn and TEditAndDial: layout, the inner controls' events passed on, and dialling.
#include "controls/misc/edit_and_dial.h"

#include <algorithm>

#include "platform/controls/controls_publish.h"
#include "platform/services/telephony_service.h"

IMPLEMENT_CLASS(TCustomEditAndBtn)
IMPLEMENT_CLASS(TEditAndDial)

const char kEditAndDialLinked = 1;

namespace {

// The height never goes below this, because SetBounds and the layout both raise smaller values to
// it.
constexpr int MinHeight = 24;
constexpr int ButtonWidth = 24;
// With a 24-pixel button, this leaves a 6-pixel gap between edit and button.
constexpr int EditShortfall = 30; // the button's width and the gap before it

} // namespace

// Worked example: width 121 and height 10 give height 24, an edit from 0 to 91 and a button from
// 97 to 121. Below width 30 the edit has zero width.
TEditAndBtnLayout LayoutEditAndBtn(int Width, int Height)
{
    TEditAndBtnLayout l;
    l.Height = std::max(Height, MinHeight);
    l.Edit = Rect(0, 0, std::max(Width - EditShortfall, 0), l.Height);
    l.Button = Rect(Width - ButtonWidth, 0, Width, l.Height);
    return l;
}

// ---- TCustomEditAndBtn ---------------------------------------------------------------------------------------
TCustomEditAndBtn::TCustomEditAndBtn(TComponent* AOwner) : TWinControl(AOwner)
{
    // Without this style, the control's name is not copied into its caption. SetName handles the
    // edit's text instead.
    controlStyle_.Exclude(csSetCaption);
    SetParentColor(true);

    // The edit and the button are owned and parented by this control. Each of their events goes to
    // a handler here that raises this control's event with the control itself as Sender.
    edit_ = new TEdit(this);
    edit_->SetAutoSize(false);
    edit_->SetParent(this);
    edit_->OnChange = TNotifyEvent(this, &TCustomEditAndBtn::EditChange);
    edit_->OnClick = TNotifyEvent(this, &TCustomEditAndBtn::EditClick);
    edit_->OnDblClick = TNotifyEvent(this, &TCustomEditAndBtn::EditDblClick);
    edit_->OnDragDrop = TDragDropEvent(this, &TCustomEditAndBtn::EditDragDrop);
    edit_->OnDragOver = TDragOverEvent(this, &TCustomEditAndBtn::EditDragOver);
    edit_->OnEndDrag = TEndDragEvent(this, &TCustomEditAndBtn::EditEndDrag);
    edit_->OnEnter = TNotifyEvent(this, &TCustomEditAndBtn::EditEnter);
    edit_->OnExit = TNotifyEvent(this, &TCustomEditAndBtn::EditExit);
    edit_->OnKeyDown = TKeyEvent(this, &TCustomEditAndBtn::EditKeyDown);
    edit_->OnKeyPress = TKeyPressEvent(this, &TCustomEditAndBtn::EditKeyPress);
    edit_->OnKeyUp = TKeyEvent(this, &TCustomEditAndBtn::EditKeyUp);
    edit_->OnMouseDown = TMouseEvent(this, &TCustomEditAndBtn::EditMouseDown);
    edit_->OnMouseMove = TMouseMoveEvent(this, &TCustomEditAndBtn::EditMouseMove);
    edit_->OnMouseUp = TMouseEvent(this, &TCustomEditAndBtn::EditMouseUp);
    edit_->OnStartDrag = TStartDragEvent(this, &TCustomEditAndBtn::EditStartDrag);

    button_ = new TSpeedButton(this);
    button_->SetParent(this);
    button_->OnClick = TNotifyEvent(this, &TCustomEditAndBtn::ButtonClick);
    button_->OnMouseDown = TMouseEvent(this, &TCustomEditAndBtn::ButtonMouseDown);
    button_->OnMouseMove = TMouseMoveEvent(this, &TCustomEditAndBtn::ButtonMouseMove);
    button_->OnMouseUp = TMouseEvent(this, &TCustomEditAndBtn::ButtonMouseUp);

    // LayOut runs from here, after both inner controls exist.
    SetBounds(0, 0, 121, MinHeight);
}

TCustomEditAndBtn::~TCustomEditAndBtn()
{
    Destroying();
}

void TCustomEditAndBtn::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Only the height has a floor. The width passes unchanged, and the inner controls follow
    // through LayOut.
    TWinControl::SetBounds(ALeft, ATop, AWidth, std::max(AHeight, MinHeight));
    LayOut();
}

void TCustomEditAndBtn::LayOut()
{
    // Skips the layout while either inner control is missing.
    if (!edit_ || !button_)
        return;
    const TEditAndBtnLayout l = LayoutEditAndBtn(Width(), Height());
    edit_->SetBoundsRect(l.Edit);
    button_->SetBoundsRect(l.Button);
}

void TCustomEditAndBtn::SetName(const std::string& NewName)
{
    TWinControl::SetName(NewName);
    // Only in a designer: a form loaded at run time must not show the component's name as a number.
    if (ComponentState().Contains(csDesigning) && edit_->Text().empty())
        edit_->SetText(NewName);
}

void TCustomEditAndBtn::SetButtonEnabled(bool Value)
{
    buttonEnabled_ = Value;
    button_->SetEnabled(Value);
}

void TCustomEditAndBtn::ButtonClick(TObject*)
{
    // Raises the button-click event with this control as Sender. TEditAndDial adds the dialling
    // after it.
    onButtonClick_(this);
}
void TCustomEditAndBtn::ButtonMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnButtonMouseDown(this, Button, Shift, X, Y);
}
void TCustomEditAndBtn::ButtonMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    OnButtonMouseMove(this, Shift, X, Y);
}
void TCustomEditAndBtn::ButtonMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnButtonMouseUp(this, Button, Shift, X, Y);
}
void TCustomEditAndBtn::EditChange(TObject*)
{
    OnChange(this);
}
void TCustomEditAndBtn::EditClick(TObject*)
{
    OnClick(this);
}
void TCustomEditAndBtn::EditDblClick(TObject*)
{
    OnDblClick(this);
}
void TCustomEditAndBtn::EditDragDrop(TObject*, TObject* Source, int X, int Y)
{
    OnDragDrop(this, Source, X, Y);
}
void TCustomEditAndBtn::EditDragOver(TObject*, TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // The edit accepts what this control's handler accepts, and nothing without one.
    Accept = OnDragOver.Assigned();
    OnDragOver(this, Source, X, Y, State, Accept);
}
void TCustomEditAndBtn::EditEndDrag(TObject*, TObject* Target, int X, int Y)
{
    OnEndDrag(this, Target, X, Y);
}
void TCustomEditAndBtn::EditEnter(TObject*)
{
    OnEnter(this);
}
void TCustomEditAndBtn::EditExit(TObject*)
{
    OnExit(this);
}
void TCustomEditAndBtn::EditKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    const TShortCut pressed = ShortCut(Key, Shift);
    // A key combination equal to ButtonShortCut acts as the button's click, and scNone turns this
    // off. OnKeyDown still receives the key afterwards.
    if (buttonShortCut_ != scNone && pressed == buttonShortCut_)
        ButtonClick(button_);
    OnKeyDown(this, Key, Shift);
}
void TCustomEditAndBtn::EditKeyPress(TObject*, wchar_t& Key)
{
    OnKeyPress(this, Key);
}
void TCustomEditAndBtn::EditKeyUp(TObject*, WORD& Key, TShiftState Shift)
{
    OnKeyUp(this, Key, Shift);
}
void TCustomEditAndBtn::EditMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseDown(this, Button, Shift, X, Y);
}
void TCustomEditAndBtn::EditMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    OnMouseMove(this, Shift, X, Y);
}
void TCustomEditAndBtn::EditMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    OnMouseUp(this, Button, Shift, X, Y);
}
void TCustomEditAndBtn::EditStartDrag(TObject*, TDragObject*& DragObject)
{
    OnStartDrag(this, DragObject);
}

// ---- TEditAndDial --------------------------------------------------------------------------------------------
TEditAndDial::TEditAndDial(TComponent* AOwner) : TCustomEditAndBtn(AOwner)
{
    LoadStandardGlyph();
    // Set after loading the glyph, because LoadStandardGlyph does not change the kind.
    buttonKind_ = dkStandard;
}

void TEditAndDial::LoadStandardGlyph()
{
    TBitmap glyph;
    // Loads the DIAL bitmap from the program's own module. The bitmap holds two glyph images side
    // by side.
    glyph.LoadFromResourceName(GetModuleHandleW(nullptr), "DIAL");
    // Sets the glyph on the button directly, not through SetButtonGlyph, so the kind is not
    // switched to dkCustom.
    Button()->SetGlyph(&glyph);
    Button()->SetNumGlyphs(2);
}

void TEditAndDial::SetButtonKind(TEditAndDialBtnKind Value)
{
    // Choosing dkStandard reloads the standard glyph. Choosing dkCustom keeps whatever glyph the
    // button has.
    if (Value == dkStandard)
        LoadStandardGlyph();
    buttonKind_ = Value;
}

void TEditAndDial::SetButtonGlyph(const TBitmap* Value)
{
    TCustomEditAndBtn::SetButtonGlyph(Value);
    // Any glyph assigned this way makes the kind dkCustom. Form data then stores it.
    buttonKind_ = dkCustom;
}

std::string TEditAndDial::CalledParty()
{
    // The party starts empty. It stays empty unless a BeforeDial handler fills it.
    std::string party;
    BeforeDial(this, party);
    return party;
}

void TEditAndDial::Dial()
{
    const std::string party = CalledParty();
    // The edit's text is the number to call. AfterDial follows the request.
    TelephonyService().RequestMakeCall(Text(), "", party, "");
    AfterDial(this);
}

void TEditAndDial::ButtonClick(TObject* Sender)
{
    // The base click raises the button-click event first, so its handler runs before the dialling.
    TCustomEditAndBtn::ButtonClick(Sender);
    Dial();
}

void TEditAndDial::Publish(TPublisher<TEditAndDial>& p)
{
    using C = TEditAndDial;
    PublishControl(p, {.color = clWindow, .mouseEvents = false});
    // The edit's look and behaviour under the control's own names.
    p.String("Text", &C::Text, &C::SetText);
    p.Boolean("AutoSelect", &C::AutoSelect, &C::SetAutoSelect, true);
    p.Enum("CharCase", &C::CharCase, &C::SetCharCase, ecNormal);
    p.Color("Color", &C::EditColor, &C::SetEditColor, clWindow);
    p.Boolean("Ctl3D", &C::Ctl3D, &C::SetCtl3D, true);
    p.Integer("DragCursor", &C::EditDragCursor, &C::SetEditDragCursor, crDrag);
    p.Enum("DragMode", &C::EditDragMode, &C::SetEditDragMode, dmManual);
    // The font is written only when it is not taken from the parent.
    p.Object("Font", &C::EditFont).stored = [](const TObject* o) {
        return !static_cast<const C*>(o)->EditParentFont();
    };
    p.Boolean("HideSelection", &C::HideSelection, &C::SetHideSelection, true);
    p.Integer("MaxLength", &C::MaxLength, &C::SetMaxLength, 0);
    p.Boolean("ParentColor", &C::EditParentColor, &C::SetEditParentColor, false);
    p.Boolean("ParentFont", &C::EditParentFont, &C::SetEditParentFont, true);
    p.Boolean("ParentShowHint", &C::EditParentShowHint, &C::SetEditParentShowHint, true);
    p.Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false);
    p.Boolean("ShowHint", &C::EditShowHint, &C::SetEditShowHint, false);
    p.Boolean("TabStop", &C::EditTabStop, &C::SetEditTabStop, true);
    p.Integer("TabOrder", &C::TabOrder, &C::SetTabOrder, -1);
    // The button.
    p.Object("ButtonGlyphDial", &C::ButtonGlyph).stored = [](const TObject* o) {
        return static_cast<const C*>(o)->ButtonKind() == dkCustom;
    };
    p.Integer("ButtonNumGlyphs", &C::ButtonNumGlyphs, &C::SetButtonNumGlyphs, 2);
    p.String("ButtonHint", &C::ButtonHint, &C::SetButtonHint);
    p.Boolean("ButtonVisible", &C::ButtonVisible, &C::SetButtonVisible, true);
    p.Boolean("ButtonEnabled", &C::ButtonEnabled, &C::SetButtonEnabled, true);
    p.Integer("ButtonShortCut", &C::ButtonShortCut, &C::SetButtonShortCut, scNone);
    p.Enum("ButtonKind", &C::ButtonKind, &C::SetButtonKind, dkStandard);
    // Events, each with this control as Sender.
    p.Event("BeforeDial", &C::BeforeDial);
    p.Event("AfterDial", &C::AfterDial);
    PUBLISH_CONTROL_EVENT(C, OnButtonMouseDown);
    PUBLISH_CONTROL_EVENT(C, OnButtonMouseMove);
    PUBLISH_CONTROL_EVENT(C, OnButtonMouseUp);
    PUBLISH_CONTROL_EVENT(C, OnChange);
    PUBLISH_CONTROL_EVENT(C, OnEnter);
    PUBLISH_CONTROL_EVENT(C, OnExit);
    PUBLISH_CONTROL_EVENT(C, OnClick);
    PUBLISH_CONTROL_EVENT(C, OnDblClick);
    PUBLISH_CONTROL_EVENT(C, OnDragDrop);
    PUBLISH_CONTROL_EVENT(C, OnDragOver);
    PUBLISH_CONTROL_EVENT(C, OnEndDrag);
    PUBLISH_CONTROL_EVENT(C, OnKeyDown);
    PUBLISH_CONTROL_EVENT(C, OnKeyPress);
    PUBLISH_CONTROL_EVENT(C, OnKeyUp);
    PUBLISH_CONTROL_EVENT(C, OnMouseDown);
    PUBLISH_CONTROL_EVENT(C, OnMouseMove);
    PUBLISH_CONTROL_EVENT(C, OnMouseUp);
    PUBLISH_CONTROL_EVENT(C, OnStartDrag);
}
