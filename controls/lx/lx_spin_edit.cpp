// TLxSpinButton and TLxSpinEdit.
#include "controls/lx/lx_spin_edit.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/controls_publish.h"
#include "platform/controls/forms.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TLxSpinButton)
IMPLEMENT_CLASS(TLxSpinEdit)
IMPLEMENT_CLASS(TLxUpDown)
const char kLxSpinEditLinked = 1;

namespace {

// The default glyphs: a small black triangle on a fuchsia (transparent) ground.
std::unique_ptr<TBitmap> ArrowGlyph(bool Up)
{
    // Builds a 7x4 arrow; row r is drawn from x = r up to but not including 7 - r, so the rows are
    // 7, 5, 3 and 1 pixels wide. For Up, row 0 lands at y = 3, putting the widest row at the
    // bottom so the point faces up; for down it is the reverse. The fuchsia ground is the
    // transparent colour.
    auto b = std::make_unique<TBitmap>();
    b->SetSize(7, 4);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 7, 4));
    c->Pen()->SetColor(clBlack);
    for (int row = 0; row < 4; ++row) {
        int y = Up ? 3 - row : row;
        c->MoveTo(row, y);
        c->LineTo(7 - row, y);
    }
    b->SetTransparentColor(clFuchsia);
    b->SetTransparent(true);
    return b;
}

std::unique_ptr<TBitmap> CopyGlyph(const TBitmap* Value, bool Up)
{
    // A null or empty bitmap falls back to the default arrow, so each glyph pointer always holds a
    // bitmap that DrawFace can measure.
    if (!Value || Value->Empty())
        return ArrowGlyph(Up);
    auto b = std::make_unique<TBitmap>();
    // The glyph is a copy owned by the button, and the caller keeps its own bitmap.
    b->Assign(Value);
    b->SetTransparent(true);
    return b;
}

} // namespace

// ---- TLxSpinButton -------------------------------------------------------------------------------------------
TLxSpinButton::TLxSpinButton(TComponent* AOwner)
    : TGraphicControl(AOwner), upGlyph_(ArrowGlyph(true)), downGlyph_(ArrowGlyph(false))
{
    // A new spin button is 20x20 until its owner places it.
    SetBounds(0, 0, 20, 20);
}

TLxSpinButton::~TLxSpinButton() = default;

void TLxSpinButton::SetUpGlyph(const TBitmap* Value)
{
    upGlyph_ = CopyGlyph(Value, true);
    // invalid_ makes the next Paint rebuild its cached faces with the new glyph.
    invalid_ = true;
    Invalidate();
}

void TLxSpinButton::SetDownGlyph(const TBitmap* Value)
{
    downGlyph_ = CopyGlyph(Value, false);
    invalid_ = true;
    Invalidate();
}

void TLxSpinButton::SetFocusControl(TWinControl* Value)
{
    focusControl_ = Value;
    // Asks for a remove notification, so Notification clears focusControl_ before the control it
    // points to is freed.
    if (Value)
        Value->FreeNotification(this);
}

void TLxSpinButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

unsigned TLxSpinButton::RepeatInterval() const
{
    // Reports 0 when no repeat is running, either because no timer was ever made or because it is
    // stopped.
    return timer_ && timer_->Enabled() ? timer_->Interval() : 0;
}

// The diagonal split: with 20x20, the point (5, 5) gives 100 <= 300 and is in the top half, while
// (15, 15) gives 300 <= 100 and is not. The products are widened to 64 bits before multiplying.
bool TLxSpinButton::InTopHalf(int X, int Y) const
{
    // On or above the line from (0, Height) to (Width, 0).
    return static_cast<long long>(Y) * Width() <= static_cast<long long>(Height()) * (Width() - X);
}

void TLxSpinButton::SetState(TSpinButtonState Value)
{
    // Setting the same state again does nothing, so MouseMove does not repaint on every move.
    if (state_ == Value)
        return;
    state_ = Value;
    Invalidate();
}

void TLxSpinButton::FireClick(TSpinButtonState Half)
{
    // sbNotDown fires neither event.
    if (Half == sbTopDown)
        OnTopClick(this);
    else if (Half == sbBottomDown)
        OnBottomClick(this);
}

void TLxSpinButton::StopRepeat()
{
    if (timer_)
        timer_->SetEnabled(false);
}

void TLxSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // Only a left press on an enabled button starts a press and a repeat.
    if (Button != mbLeft || !Enabled())
        return;
    // Moves keyboard focus to the linked control, so a click on the button leaves typing in that
    // control.
    if (focusControl_ && focusControl_->TabStop() && focusControl_->CanFocus() && !focusControl_->Focused())
        focusControl_->SetFocus();
    // A state left over from a release we never saw must not block this press.
    TSpinButtonState half = InTopHalf(X, Y) ? sbTopDown : sbBottomDown;
    // firstDown_ remembers which half was pressed; MouseMove shows a half pressed again only when
    // the pointer is back over that same half.
    firstDown_ = half;
    SetState(half);
    // The first step happens at once on the press; the timer adds only the repeats.
    FireClick(half);
    // The timer is made on the first press, owned by this control, and reused after that.
    if (!timer_) {
        timer_ = new TTimer(this);
        timer_->SetOnTimer(TNotifyEvent(this, &TLxSpinButton::TimerTick));
    }
    // Disabling before setting the interval restarts the countdown, so the first repeat comes 400
    // ms after this press whatever the timer was doing before.
    timer_->SetEnabled(false);
    timer_->SetInterval(400);
    timer_->SetEnabled(true);
    dragging_ = true;
}

void TLxSpinButton::TimerTick(TObject*)
{
    // After the first 400 ms tick, repeats come every 100 ms.
    if (timer_)
        timer_->SetInterval(100);
    // The button has no window of its own, so mouse capture is checked on its parent's window.
    HWND parent = Parent() && Parent()->HandleAllocated() ? Parent()->WindowHandle() : nullptr;
    // A tick fires only while a half shows as pressed and the parent still holds capture. While
    // the pointer is off the pressed half, the ticks pass without firing but the timer keeps
    // running, so returning to that half resumes the repeat.
    if (state_ != sbNotDown && parent && GetCapture() == parent)
        FireClick(state_);
    else if (!dragging_)
        StopRepeat();
}

void TLxSpinButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!dragging_)
        return;
    // The right and bottom edges themselves count as outside.
    bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    TSpinButtonState half = InTopHalf(X, Y) ? sbTopDown : sbBottomDown;
    // Leaving the control or crossing the diagonal shows both halves up, without ending the press.
    SetState(inside && half == firstDown_ ? half : sbNotDown);
}

void TLxSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Reset on every release, inside or not, so a lost release never leaves a half pressed.
    dragging_ = false;
    StopRepeat();
    firstDown_ = sbNotDown;
    SetState(sbNotDown);
}

void TLxSpinButton::Dispatch(TMessage& Message)
{
    // Faces are drawn for the enabled state, so a change marks them stale; disabling also ends any
    // press and repeat in progress.
    if (Message.Msg == CM_ENABLEDCHANGED) {
        invalid_ = true;
        if (!Enabled()) {
            dragging_ = false;
            StopRepeat();
            SetState(sbNotDown);
        }
    }
    TGraphicControl::Dispatch(Message);
}

// Draws one of the three faces: the fill, a frame, a diagonal from bottom-left to top-right, and a
// bevel for each half whose highlight and shadow swap when that half is pressed.
void TLxSpinButton::DrawFace(TCanvas* C, TSpinButtonState Pressed)
{
    int w = Width(), h = Height();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Rect(0, 0, w, h));
    C->Brush()->SetColor(clWindowFrame);
    C->FrameRect(Rect(0, 0, w, h));
    C->Pen()->SetColor(clWindowFrame);
    C->MoveTo(0, h - 1);
    // LineTo leaves out its end point, so ending at (w, -1) makes the line reach the top-right
    // pixel (w - 1, 0).
    C->LineTo(w, -1);
    bool topDown = Pressed == sbTopDown, bottomDown = Pressed == sbBottomDown;
    // Top half: its outer edges are top and left, its inner edge the diagonal.
    C->Pen()->SetColor(topDown ? clBtnShadow : clBtnHighlight);
    C->MoveTo(1, h - 3);
    C->LineTo(1, 1);
    C->LineTo(w - 2, 1);
    C->Pen()->SetColor(topDown ? clBtnHighlight : clBtnShadow);
    C->MoveTo(2, h - 3);
    C->LineTo(w - 2, 1);
    // Bottom half: outer edges right and bottom.
    C->Pen()->SetColor(bottomDown ? clBtnHighlight : clBtnShadow);
    C->MoveTo(w - 2, 2);
    C->LineTo(w - 2, h - 2);
    C->LineTo(1, h - 2);
    C->Pen()->SetColor(bottomDown ? clBtnShadow : clBtnHighlight);
    C->MoveTo(3, h - 2);
    C->LineTo(w - 2, 3);
    // A pressed half shifts its glyph by one pixel right and down.
    int s1 = topDown ? 1 : 0, s2 = bottomDown ? 1 : 0;
    // Each glyph is centred in its quadrant. For a 20x20 button with 7x4 glyphs, the up glyph goes
    // at (2, 4) and the down glyph at (10, 12), one pixel further each way when pressed.
    C->Draw((w / 2 - upGlyph_->Width()) / 2 + 1 + s1, (h / 2 - upGlyph_->Height()) / 2 + 1 + s1, upGlyph_.get());
    C->Draw(w / 2 + (w / 2 - downGlyph_->Width()) / 2 - 1 + s2, h / 2 + (h / 2 - downGlyph_->Height()) / 2 - 1 + s2,
            downGlyph_.get());
}

void TLxSpinButton::Paint()
{
    // A paint while disabled also clears any drag left behind.
    if (!Enabled())
        dragging_ = false;
    TSize size{Width(), Height()};
    // The three faces are cached bitmaps, rebuilt together only when the size, the enabled state
    // or invalid_ changes. Each face is stored at the index equal to its state's value, which is
    // how faces_[state_] below finds the right one.
    if (invalid_ || size.cx != facesSize_.cx || size.cy != facesSize_.cy || facesEnabled_ != Enabled()) {
        for (int i = 0; i < 3; ++i) {
            faces_[i] = std::make_unique<TBitmap>();
            faces_[i]->SetSize(size.cx, size.cy);
            DrawFace(faces_[i]->Canvas(), static_cast<TSpinButtonState>(i));
        }
        facesSize_ = size;
        facesEnabled_ = Enabled();
        invalid_ = false;
    }
    Canvas()->Draw(0, 0, faces_[state_].get());
}

// ---- TLxSpinEdit ---------------------------------------------------------------------------------------------
TLxSpinEdit::TLxSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    // Without csSetCaption the text is not taken from elsewhere; it starts as "0".
    controlStyle_.Exclude(csSetCaption);
    SetText("0");
    RecreateButtons();
}

void TLxSpinEdit::RecreateButtons()
{
    // Whatever buttons exist are freed and their pointers nulled first, so PlaceButtons, SetBounds
    // and Dispatch see only the set built below.
    delete button_;
    button_ = nullptr;
    delete host_;
    host_ = nullptr;
    delete upDown_;
    upDown_ = nullptr;
    if (buttonKind_ == bkDiagonal) {
        // The diagonal button is a graphic control, so it sits in a windowed host; TimerTick
        // checks mouse capture on that host's window.
        host_ = new TCustomControl(this);
        host_->SetParent(this);
        button_ = new TLxSpinButton(this);
        button_->SetParent(host_);
        button_->SetFocusControl(this);
        button_->SetEnabled(Enabled());
        // Each half steps the value through StepUp or StepDown, which also fire OnTopClick or
        // OnBottomClick.
        button_->OnTopClick = [this](TObject*) { StepUp(); };
        button_->OnBottomClick = [this](TObject*) { StepDown(); };
    } else {
        upDown_ = new TLxUpDown(this);
        upDown_->SetParent(this);
        upDown_->SetEnabled(Enabled());
        // btNext steps up; any other button steps down.
        upDown_->OnClick = [this](TObject*, TUDBtnType Button) {
            if (TabStop() && CanFocus() && !Focused())
                SetFocus();
            if (Button == btNext)
                StepUp();
            else
                StepDown();
        };
    }
    PlaceButtons();
}

void TLxSpinEdit::SetButtonKind(TSpinButtonKind Value)
{
    if (buttonKind_ == Value)
        return;
    buttonKind_ = Value;
    RecreateButtons();
}

// ---- TLxUpDown -----------------------------------------------------------------------------------------------
TLxUpDown::TLxUpDown(TComponent* AOwner) : TUpDown(AOwner)
{
    SetOrientation(udVertical);
    // With a range of -1 to 1 held at 0, either arrow can always move; Click puts the position
    // back to 0 after each click.
    SetMin(-1);
    SetMax(1);
    SetPosition(0);
    // The arrow keys are handled by the edit's KeyDown instead.
    SetArrowKeys(false);
}

int TLxUpDown::SpinWidth()
{
    // The spin width follows the system scroll-bar width but is never more than 15 pixels.
    return std::min(GetSystemMetrics(SM_CXVSCROLL), 15);
}

void TLxUpDown::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The width asked for is ignored; the width is always SpinWidth.
    TUpDown::SetBounds(ALeft, ATop, SpinWidth(), AHeight);
}

void TLxUpDown::Click(TUDBtnType Button)
{
    // A Click reached while the base Click is still running is dropped.
    if (clicking_)
        return;
    // The guards unwind in reverse order, so clicking_ is restored before the position goes back
    // to 0.
    TScopeGuard centre([this] { SetPosition(0); });
    TRestoreOnExit clicking(clicking_, true);
    TUpDown::Click(Button);
}

TLxSpinEdit::~TLxSpinEdit() = default;

void TLxSpinEdit::CreateParams(TCreateParams& Params)
{
    TCustomEdit::CreateParams(Params);
    // EM_SETRECT, which SetEditRect relies on, works only on a multi-line edit. Clipping children
    // keeps the edit from painting over its buttons.
    Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
    Params.Style &= ~(ES_AUTOVSCROLL);
    // Alignment is a creation style, so SetAlignment has to recreate the window for a change to
    // show.
    if (alignment_ == taRightJustify)
        Params.Style |= ES_RIGHT;
    else if (alignment_ == taCenter)
        Params.Style |= ES_CENTER;
}

void TLxSpinEdit::InitializeHandle()
{
    TCustomEdit::InitializeHandle();
    // The edit rectangle needs a handle, so buttons placed before the handle existed are placed
    // again here.
    PlaceButtons();
}

void TLxSpinEdit::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    if (HandleAllocated())
        RecreateWnd();
}

// Text that does not parse reads as MinValue, truncated for integers; for example, "abc" with
// MinValue 2.7 reads as 2.
double TLxSpinEdit::Value() const
{
    std::string t = Trim(Text());
    if (valueType_ == vtFloat) {
        double v;
        return TryStrToFloat(t, v) ? v : minValue_;
    }
    int64_t i;
    return TryStrToInt64(t, i) ? static_cast<double>(i) : std::trunc(minValue_);
}

int TLxSpinEdit::AsInteger() const
{
    return static_cast<int>(std::trunc(Value()));
}

double TLxSpinEdit::CheckValue(double Value) const
{
    // Equal bounds, including the default 0 and 0, mean no range at all.
    if (minValue_ != maxValue_) {
        if (Value < minValue_)
            return minValue_;
        if (Value > maxValue_)
            return maxValue_;
    }
    return Value;
}

void TLxSpinEdit::SetValue(double Value)
{
    double v = CheckValue(Value);
    if (valueType_ == vtFloat)
        SetText(FloatToStrF(v, ffFixed, 15, decimal_));
    else
        SetText(IntToStr(std::llround(v)));
}

void TLxSpinEdit::SetDecimal(int Value)
{
    if (decimal_ == Value)
        return;
    decimal_ = Value;
    // Reformats the current value with the new number of digits.
    SetValue(this->Value());
}

void TLxSpinEdit::SetValueType(TValueType Value)
{
    if (valueType_ == Value)
        return;
    // The value is read before the type changes, so it is parsed by the old type's rules.
    double v = this->Value();
    valueType_ = Value;
    if (Value == vtInteger) {
        // Integer steps round, and a step that rounds to 0 becomes 1, so for example 0.4 becomes 1
        // and the buttons never stall.
        increment_ = std::round(increment_);
        if (increment_ == 0)
            increment_ = 1;
    }
    SetValue(v);
}

void TLxSpinEdit::Step(double Delta, TNotifyEvent& Event)
{
    // A read-only edit beeps and fires neither step event.
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    {
        std::string old = Text();
        {
            // changing_ keeps the overridden Change from firing during SetValue; Change is then
            // fired once below, and only if the text really changed.
            TRestoreOnExit changing(changing_, true);
            SetValue(Value() + Delta);
        }
        if (!SameText(old, Text())) {
            SetModified(true);
            TCustomEdit::Change();
        }
    }
    // The step event fires even when clamping left the value as it was, for example at MaxValue.
    Event(this);
}

void TLxSpinEdit::StepUp()
{
    Step(increment_, OnTopClick);
}
void TLxSpinEdit::StepDown()
{
    Step(-increment_, OnBottomClick);
}

void TLxSpinEdit::Change()
{
    if (!changing_)
        TCustomEdit::Change();
}

bool TLxSpinEdit::AcceptsSpinKey(wchar_t Key)
{
    // With typing disabled, only control characters other than backspace pass.
    if (!editorEnabled_)
        return Key < 32 && Key != 8;
    // Signs are accepted anywhere in the text.
    if (Key < 32 || Key == '+' || Key == '-' || (Key >= '0' && Key <= '9'))
        return true;
    if (valueType_ != vtFloat)
        return false;
    std::string t = Text();
    const std::string& sep = FormatSettings.DecimalSeparator;
    // A single-character decimal separator is accepted only once; so are e and E together, counted
    // as one.
    if (sep.size() == 1 && Key == static_cast<unsigned char>(sep[0]))
        return t.find(sep) == std::string::npos;
    if (Key == 'e' || Key == 'E')
        return t.find_first_of("eE") == std::string::npos;
    return false;
}

void TLxSpinEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // Up and Down step the value and are eaten; WM_GETDLGCODE asks for the arrows so they reach
    // this method.
    if (arrowKeys_ && (Key == VK_UP || Key == VK_DOWN)) {
        if (Key == VK_UP)
            StepUp();
        else
            StepDown();
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

void TLxSpinEdit::KeyPress(wchar_t& Key)
{
    if (!AcceptsSpinKey(Key)) {
        Key = 0;
        MessageBeep(0);
    }
    if (Key == 0)
        return;
    TCustomEdit::KeyPress(Key);
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
        // The form's default and cancel buttons get them; a multi-line edit must never take a line break.
        if (TCustomForm* form = GetParentForm(this))
            form->Perform(CM_DIALOGKEY, Key, 0);
        Key = 0;
    }
}

bool TLxSpinEdit::IsValidText(const std::string& Text) const
{
    // Empty text counts as valid, so the field can be cleared.
    std::string t = Trim(Text);
    if (t.empty())
        return true;
    if (valueType_ == vtFloat) {
        double v;
        return TryStrToFloat(t, v);
    }
    int64_t i;
    return TryStrToInt64(t, i);
}

void TLxSpinEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
            // Cut, clear and paste change nothing when typing is off or the edit is read only.
            if (!editorEnabled_ || ReadOnly())
                return;
            if (Message.Msg == WM_PASTE) {
                // Pasted text must be a number like typed text, or the paste is undone.
                std::string old = Text();
                {
                    TRestoreOnExit changing(changing_, true);
                    TCustomEdit::Dispatch(Message);
                }
                // On invalid text, the old text is put back while changing_ is set, so no change
                // event fires.
                if (!IsValidText(Text())) {
                    {
                        TRestoreOnExit changing(changing_, true);
                        SetText(old);
                    }
                    MessageBeep(0);
                    return;
                }
                // A valid paste that changed the text fires one change event.
                if (Text() != old)
                    TCustomEdit::Change();
                return;
            }
            break;
        case CM_ENABLEDCHANGED:
            TCustomEdit::Dispatch(Message);
            // Enabling or disabling the edit passes the state on to whichever buttons exist.
            if (button_)
                button_->SetEnabled(Enabled());
            if (upDown_)
                upDown_->SetEnabled(Enabled());
            return;
        case CM_FONTCHANGED:
        case CM_BORDERCHANGED:
            // Font and border changes alter the height and client area, so the buttons are placed
            // again.
            TCustomEdit::Dispatch(Message);
            PlaceButtons();
            return;
        case WM_MOUSEWHEEL:
            // One step per notch; a fine wheel's smaller deltas add up to a notch first.
            wheelDelta_ += GET_WHEEL_DELTA_WPARAM(Message.WParam);
            while (wheelDelta_ >= WHEEL_DELTA) {
                wheelDelta_ -= WHEEL_DELTA;
                StepUp();
            }
            while (wheelDelta_ <= -WHEEL_DELTA) {
                wheelDelta_ += WHEEL_DELTA;
                StepDown();
            }
            Message.Result = 0;
            return;
        case WM_GETDLGCODE:
            TCustomEdit::Dispatch(Message);
            // Tab, Enter and Escape go back to the dialog, while the arrows still come here for
            // KeyDown.
            Message.Result &= ~DLGC_WANTALLKEYS;
            Message.Result |= DLGC_WANTARROWS;
            return;
    }
    TCustomEdit::Dispatch(Message);
}

void TLxSpinEdit::DoExit()
{
    // Junk left in the text (nothing should let it in) and out-of-range numbers both come back as a number.
    double v = Value();
    // On leaving the field, out-of-range text is clamped; for example, "15" with a range of 0 to
    // 10 becomes "10". Empty text reads as MinValue, passes both tests and stays empty.
    if (CheckValue(v) != v || !IsValidText(Text()))
        SetValue(v);
    TCustomEdit::DoExit();
}

int TLxSpinEdit::MinHeight()
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The minimum height is the font height plus four borders plus one; a 16-pixel font with
    // 1-pixel borders gives 21.
    return tm.tmHeight + 4 * GetSystemMetrics(SM_CYBORDER) + 1;
}

void TLxSpinEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The minimum is kept only while buttons exist.
    if ((host_ || upDown_) && AHeight < MinHeight())
        AHeight = MinHeight();
    TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceButtons();
}

void TLxSpinEdit::PlaceButtons()
{
    int buttonWidth = TLxUpDown::SpinWidth();
    if (host_) {
        int w = Width(), h = Height();
        // The host is a square at the right edge. With a 3D single border it is moved up and left
        // by one and made 3 pixels smaller; for 100x24 that is 21x21 at (75, -1).
        if (Ctl3D() && BorderStyle() == bsSingle)
            host_->SetBounds(w - h - 1, -1, h - 3, h - 3);
        else
            host_->SetBounds(w - h, 0, h, h);
        button_->SetBounds(0, 0, host_->Width(), host_->Height());
        buttonWidth = button_->Width();
    } else if (upDown_) {
        // The up-down fills the client height at the right edge.
        upDown_->SetBounds(ClientWidth() - TLxUpDown::SpinWidth(), 0, TLxUpDown::SpinWidth(), ClientHeight());
        buttonWidth = upDown_->Width();
    } else {
        return;
    }
    if (HandleAllocated())
        SetEditRect(Rect(0, 0, ClientWidth() - buttonWidth - 2, ClientHeight() + 1));
}

void TLxSpinEdit::Publish(TPublisher<TLxSpinEdit>& p)
{
    PublishWinControl(p, {.color = clWindow, .tabStop = true});
    p.Float("MinValue", &TLxSpinEdit::MinValue, &TLxSpinEdit::SetMinValue, 0);
    p.Float("MaxValue", &TLxSpinEdit::MaxValue, &TLxSpinEdit::SetMaxValue, 0);
    p.Float("Increment", &TLxSpinEdit::Increment, &TLxSpinEdit::SetIncrement, 1);
    p.Integer("Decimal", &TLxSpinEdit::Decimal, &TLxSpinEdit::SetDecimal, 2);
    p.Enum("ValueType", &TLxSpinEdit::ValueType, &TLxSpinEdit::SetValueType, vtInteger);
    p.Float("Value", &TLxSpinEdit::Value, &TLxSpinEdit::SetValue, 0);
    p.Enum("ButtonKind", &TLxSpinEdit::ButtonKind, &TLxSpinEdit::SetButtonKind, bkDiagonal);
    p.Boolean("ArrowKeys", &TLxSpinEdit::ArrowKeys, &TLxSpinEdit::SetArrowKeys, true);
    p.Boolean("EditorEnabled", &TLxSpinEdit::EditorEnabled, &TLxSpinEdit::SetEditorEnabled, true);
    p.Enum("Alignment", &TLxSpinEdit::Alignment, &TLxSpinEdit::SetAlignment, taLeftJustify);
    p.Boolean("ReadOnly", &TLxSpinEdit::ReadOnly, &TLxSpinEdit::SetReadOnly, false);
    p.Boolean("AutoSelect", &TLxSpinEdit::AutoSelect, &TLxSpinEdit::SetAutoSelect, true);
    p.Boolean("AutoSize", &TLxSpinEdit::AutoSize, &TLxSpinEdit::SetAutoSize, true);
    p.Integer("MaxLength", &TLxSpinEdit::MaxLength, &TLxSpinEdit::SetMaxLength, 0);
    PUBLISH_CONTROL_EVENT(TLxSpinEdit, OnChange);
    // OnTopClick and OnBottomClick fire after every step from a button, an arrow key or the wheel,
    // whether or not the value changed.
    p.Event("OnTopClick", &TLxSpinEdit::OnTopClick);
    p.Event("OnBottomClick", &TLxSpinEdit::OnBottomClick);
}
