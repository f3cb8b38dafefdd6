// TLxClock: the digital and analog clock panel and its alarm.
#include "controls/lx/lx_clock.h"

#include <algorithm>

#include "controls/lx/lx_timer_texts.h"
#include "platform/controls/application.h"
#include "platform/controls/controls_publish.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

// Implements a panel that shows the time as digital text or as an analog face and raises OnAlarm
// when a set time of day is reached. A 450 ms timer draws straight onto the window DC and repaints
// only the digits or hands that changed since the last draw, which shownHour_, shownMinute_ and
// shownSecond_ remember; Paint draws everything and updates them. Every time read goes through
// CurrentTime, so OnGetTime can replace the clock. The next alarm moment is kept in alarmDue_. It
// is rearmed by settings changes and checked on every tick and on system time changes reported
// through the main-window hook.
IMPLEMENT_CLASS(TLxClock)

const char kLxClockLinked = 1;

namespace {

// Shorter than a second, so each change of second is drawn within 450 ms.
constexpr unsigned TickInterval = 450;
// One minute as a fraction of a day, used for the grace window of a midnight alarm.
constexpr TDateTime OneMinute = 1.0 / (24 * 60);

// A canvas on the clock window's screen DC, for drawing between paints.
class TWindowDCCanvas {
public:
    // The canvas only borrows the DC; the destructor detaches it before releasing, so the canvas
    // never holds a released handle.
    explicit TWindowDCCanvas(HWND Wnd) : wnd_(Wnd), dc_(GetDC(Wnd)) { canvas_.SetHandle(dc_); }
    ~TWindowDCCanvas()
    {
        canvas_.SetHandle(nullptr);
        if (dc_)
            ReleaseDC(wnd_, dc_);
    }
    TWindowDCCanvas(const TWindowDCCanvas&) = delete;
    TWindowDCCanvas& operator=(const TWindowDCCanvas&) = delete;
    bool Valid() const { return dc_ != nullptr; }
    TCanvas* Canvas() { return &canvas_; }

private:
    HWND wnd_;
    HDC dc_;
    TCanvas canvas_;
};

// Lowered bevels get the shadow colour on top and the highlight below, raised ones the opposite,
// and bvNone the face colour on both.
void BevelColors(TBevelCut Cut, TColor Face, TColor& Top, TColor& Bottom)
{
    Top = Cut == bvLowered ? clBtnShadow : Cut == bvRaised ? clBtnHighlight : Face;
    Bottom = Cut == bvLowered ? clBtnHighlight : Cut == bvRaised ? clBtnShadow : Face;
}

} // namespace

TLxClock::TLxClock(TComponent* AOwner) : TCustomPanel(AOwner)
{
    controlStyle_.Exclude(csSetCaption);
    controlStyle_.Exclude(csReplicatable);
    SetBevelInner(bvLowered);
    SetBevelOuter(bvRaised);
    // The point table is computed once for the screen metrics and reused by the face and all
    // hands.
    points_ = ClockPoints(TClockMetrics::Screen());
    TCustomPanel::SetCaption(TimeToStr(Time()));
    // alarmDue_ must be set before the timer's first CheckAlarm, so the timer is created
    // afterwards.
    RearmAlarm();
    timer_ = new TLxTimer(this);
    timer_->SetInterval(TickInterval);
    timer_->SetOnTimer(TNotifyEvent(this, &TLxClock::TimerTick));
}

TLxClock::~TLxClock()
{
    // The timer goes first: it is joined before anything a tick draws with is freed.
    delete timer_;
    timer_ = nullptr;
    // UnhookApplication does nothing once hooked_ is false, so calling it after
    // DestroyWindowHandle does no harm.
    UnhookApplication();
}

// ---- properties ----

void TLxClock::Changed(bool Realigning)
{
    // Realigning runs AlignControls, which recomputes the analog face or, with AutoSize, fits the
    // font to the new text width.
    Invalidate();
    if (Realigning)
        Realign();
}

void TLxClock::SetShowMode(TShowClock Value)
{
    if (showMode_ == Value)
        return;
    showMode_ = Value;
    Realign(); // the face rectangle
    Invalidate();
}

void TLxClock::SetShowSeconds(bool Value)
{
    if (showSeconds_ == Value)
        return;
    showSeconds_ = Value;
    // Seconds and the 12-hour suffix change the text width, so the font is refitted only when
    // AutoSize is on.
    Changed(autoSize_);
}

void TLxClock::SetTwelveHour(bool Value)
{
    if (twelveHour_ == Value)
        return;
    twelveHour_ = Value;
    Changed(autoSize_);
}

void TLxClock::SetLeadingZero(bool Value)
{
    if (leadingZero_ == Value)
        return;
    leadingZero_ = Value;
    // Leading zeros and the dot colour are not part of the fitted size, so only a repaint follows.
    Changed(false);
}

void TLxClock::SetDotsColor(TColor Value)
{
    if (dotsColor_ == Value)
        return;
    dotsColor_ = Value;
    Changed(false);
}

void TLxClock::SetAutoSize(bool Value)
{
    if (autoSize_ == Value)
        return;
    autoSize_ = Value;
    // Turning AutoSize off keeps the last fitted font size.
    if (autoSize_)
        Changed(true);
}

void TLxClock::SetCtl3D(bool Value)
{
    if (Ctl3D() == Value)
        return;
    TCustomPanel::SetCtl3D(Value);
    // Ctl3D only affects the analog face's dots.
    if (showMode_ == scAnalog)
        Invalidate();
}

void TLxClock::FontChanged()
{
    TCustomPanel::FontChanged();
    // AdjustFontSize sets sizingFont_ while it changes the height. Its own font change therefore
    // does not realign and refit again in a loop.
    if (!sizingFont_)
        Changed(autoSize_);
}

// ---- alarm ----

int TLxClock::AlarmHour() const
{
    int h, m, s, ms;
    DecodeTime(alarm_, h, m, s, ms);
    return h;
}

int TLxClock::AlarmMinute() const
{
    int h, m, s, ms;
    DecodeTime(alarm_, h, m, s, ms);
    return m;
}

int TLxClock::AlarmSecond() const
{
    int h, m, s, ms;
    DecodeTime(alarm_, h, m, s, ms);
    return s;
}

void TLxClock::SetAlarmHour(int Value)
{
    SetAlarmPart(0, Value);
}
void TLxClock::SetAlarmMinute(int Value)
{
    SetAlarmPart(1, Value);
}
void TLxClock::SetAlarmSecond(int Value)
{
    SetAlarmPart(2, Value);
}

void TLxClock::SetAlarmPart(int Part, int Value)
{
    // Part indexes the decoded hour, minute and second, and milliseconds are dropped. An
    // out-of-range part throws EConvertError showing the rejected time and leaves alarm_
    // unchanged: with alarm 7:00:00 and minute 75 it shows "7:75:0" when ':' is the separator.
    int parts[4];
    DecodeTime(alarm_, parts[0], parts[1], parts[2], parts[3]);
    parts[Part] = Value;
    if (parts[0] < 0 || parts[0] > 23 || parts[1] < 0 || parts[1] > 59 || parts[2] < 0 || parts[2] > 59) {
        const std::string& sep = FormatSettings.TimeSeparator;
        std::string shown = IntToStr(parts[0]) + sep + IntToStr(parts[1]) + sep + IntToStr(parts[2]);
        throw EConvertError(Format(LxTimerTexts::InvalidTime, shown));
    }
    alarm_ = EncodeTime(parts[0], parts[1], parts[2], 0);
    // The new time is rearmed at once so the old due moment is never used.
    RearmAlarm();
}

void TLxClock::SetAlarmEnabled(bool Value)
{
    if (alarmEnabled_ == Value)
        return;
    alarmEnabled_ = Value;
    RearmAlarm();
}

TDateTime TLxClock::AlarmNow()
{
    // The date comes from the system clock but the time of day from CurrentTime, so an OnGetTime
    // handler also moves the alarm.
    return DateOf(Now()) + TimeOf(CurrentTime());
}

// Armed for today while the time of day is before the alarm (an alarm at midnight also within its first
// minute), otherwise for tomorrow.
void TLxClock::RearmAlarm()
{
    TDateTime now = AlarmNow();
    TDateTime time = TimeOf(now);
    bool today = time < alarm_ || (alarm_ == 0 && time < OneMinute);
    // At 10:00 with alarm 9:30, the alarm is due tomorrow at 9:30. At 00:00:30 with alarm 00:00,
    // it is due today at midnight, already passed, so the next CheckAlarm fires it.
    alarmDue_ = DateOf(now) + (today ? 0 : 1) + alarm_;
}

void TLxClock::CheckAlarm()
{
    TDateTime now = AlarmNow();
    // While the alarm is disabled the due moment keeps moving forward, so enabling it later does
    // not fire for a time that passed meanwhile.
    if (!alarmEnabled_) {
        RearmAlarm();
        return;
    }
    if (now >= alarmDue_) {
        // The next due moment is set before OnAlarm runs, so an alarm changed inside the handler
        // is not overwritten afterwards.
        alarmDue_ = DateOf(now) + (TimeOf(now) >= alarm_ ? 1 : 0) + alarm_;
        DoAlarm();
        return;
    }
    // The system clock went back: the alarm may be due earlier again.
    TDateTime due = alarmDue_;
    RearmAlarm();
    // Keeping the earlier moment means a rearm that lands on tomorrow never postpones an alarm
    // that was already due sooner.
    alarmDue_ = std::min(alarmDue_, due);
}

void TLxClock::DoAlarm()
{
    if (OnAlarm)
        OnAlarm(this);
}

void TLxClock::Loaded()
{
    TCustomPanel::Loaded();
    // Rearming after load bases alarmDue_ on the final streamed alarm values.
    RearmAlarm();
}

TDateTime TLxClock::CurrentTime()
{
    TDateTime t = Time();
    // OnGetTime may replace t; all drawing and alarm checks use the result.
    if (OnGetTime)
        OnGetTime(this, t);
    return t;
}

// ---- window and messages ----

void TLxClock::CreateWnd()
{
    TCustomPanel::CreateWnd();
    // The hook lives as long as the window handle and is removed again in DestroyWindowHandle.
    HookApplication();
}

void TLxClock::DestroyWindowHandle()
{
    UnhookApplication();
    TCustomPanel::DestroyWindowHandle();
}

void TLxClock::HookApplication()
{
    // No hook is set at design time, and hooked_ stops a second registration under the same owner.
    if (hooked_ || ComponentState().Contains(csDesigning))
        return;
    Application()->HookMainWindow(
        [this](TMessage& m) {
            // A settings change may alter the time separator or the AM/PM strings, hence the
            // refit. A time change means the system clock was set, so the display and the alarm
            // are rechecked.
            if (m.Msg == WM_WININICHANGE) {
                Changed(autoSize_);
            } else if (m.Msg == WM_TIMECHANGE) {
                Invalidate();
                CheckAlarm();
            }
            return false;
        },
        this);
    hooked_ = true;
}

void TLxClock::UnhookApplication()
{
    if (!hooked_)
        return;
    Application()->UnhookMainWindow(this);
    hooked_ = false;
}

void TLxClock::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_TEXTCHANGED)
        return; // the caption is not shown
    TCustomPanel::Dispatch(Message);
}

void TLxClock::AlignControls(TControl* AControl)
{
    TRect inner = InnerRect();
    if (showMode_ == scAnalog) {
        // The analog face depends only on the inner rectangle and the screen metrics. The digital
        // font is refitted only with AutoSize and an inner area of at least 5 by 31 pixels.
        faceRect_ = AnalogFaceRect(inner, TClockMetrics::Screen());
    } else if (autoSize_ && inner.Height() > 4 && inner.Width() > 30) {
        AdjustFontSize(inner);
    }
    TCustomPanel::AlignControls(AControl);
}

void TLxClock::AdjustFontSize(const TRect& Inner)
{
    // The sample is five 8s, or eight with seconds, plus a space and the wider of the AM and PM
    // strings in 12-hour mode.
    std::string sample = "88888";
    if (showSeconds_)
        sample += "888";
    HDC dc = GetDC(nullptr);
    if (!dc)
        return;
    int height;
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        if (twelveHour_) {
            canvas.Font()->Assign(Font());
            const std::string& am = FormatSettings.TimeAMString;
            const std::string& pm = FormatSettings.TimePMString;
            sample += " " + (canvas.TextWidth(am) >= canvas.TextWidth(pm) ? am : pm);
        }
        canvas.Font()->Assign(Font());
        // Measuring at height 1000 lets the width scale linearly: height = min(4/5 of the inner
        // height, inner width × 1000 / sample width). An inner area of 200 × 60 with a sample 4000
        // wide gives min(48, 50) = 48.
        canvas.Font()->SetHeight(1000);
        int wide = std::max(canvas.TextWidth(sample), 1);
        // The canvas is detached before the DC is released.
        canvas.SetHandle(nullptr);
        height = std::min(Inner.Height() * 4 / 5, MulDiv(Inner.Width(), 1000, wide));
    }
    ReleaseDC(nullptr, dc);
    height = std::max(height, 1);
    // An unchanged height skips the font change and the notifications it would trigger.
    if (Font()->Height() == height)
        return;
    sizingFont_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{sizingFont_};
    Font()->SetHeight(height);
}

// ---- drawing ----

void TLxClock::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    TColor top, bottom;
    // Like a panel: outer bevel, then the border in the face colour, then the inner bevel, with r
    // passed from one frame to the next.
    if (BevelOuter() != bvNone) {
        BevelColors(BevelOuter(), Color(), top, bottom);
        Frame3D(c, r, top, bottom, BevelWidth());
    }
    Frame3D(c, r, Color(), Color(), BorderWidth());
    if (BevelInner() != bvNone) {
        BevelColors(BevelInner(), Color(), top, bottom);
        Frame3D(c, r, top, bottom, BevelWidth());
    }
    c->Font()->Assign(Font());
    c->Pen()->SetColor(Font()->Color());
    // Paint always draws in full, so the digital draw is forced.
    if (showMode_ == scDigital)
        DrawDigital(c, DigitalRect(), true);
    else
        PaintAnalog(c);
}

TRect TLxClock::DigitalRect() const
{
    TRect r = ClientRect();
    int inset =
        BorderWidth() + (BevelOuter() != bvNone ? BevelWidth() : 0) + (BevelInner() != bvNone ? BevelWidth() : 0);
    r.Left += inset;
    r.Top += inset;
    r.Right -= inset;
    r.Bottom -= inset;
    return r;
}

void TLxClock::TimerTick(TObject*)
{
    // Drawing outside a paint is skipped without a handle or while hidden, but the alarm is still
    // checked on every tick.
    if (HandleAllocated() && IsWindowVisible(WindowHandle())) {
        TWindowDCCanvas dc(WindowHandle());
        if (dc.Valid()) {
            TCanvas* c = dc.Canvas();
            c->Brush()->SetColor(Color());
            c->Font()->Assign(Font());
            c->Pen()->SetColor(Font()->Color());
            if (showMode_ == scDigital)
                DrawDigital(c, DigitalRect(), false);
            else
                DrawAnalogTick(c);
        }
    }
    CheckAlarm();
}

void TLxClock::DrawDigital(TCanvas* Canvas, const TRect& Area, bool Forced)
{
    TDateTime now = CurrentTime();
    int hour, minute, second, msec;
    DecodeTime(now, hour, minute, second, msec);
    // Hours are compared modulo 12. A changed hour in a timer draw falls back to a full repaint.
    bool hourChanged = hour % 12 != shownHour_;
    if (!Forced && hourChanged) {
        Invalidate();
        return;
    }
    TDigitalText text = DigitalClockText(now, showSeconds_, twelveHour_, leadingZero_);
    TSize cell = Canvas->TextExtent("8");
    int suffixWidth = text.Suffix.empty() ? 0 : Canvas->TextWidth(text.Suffix);
    int total = static_cast<int>(text.Cells.size()) * cell.cx + suffixWidth;
    int x = Area.Left + (Area.Width() - total) / 2;
    int y = Area.Top + (Area.Height() - cell.cy) / 2;
    bool minuteChanged = minute != shownMinute_;
    bool secondChanged = second != shownSecond_;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    for (size_t i = 0; i < text.Cells.size(); ++i, x += cell.cx) {
        // Cells from SecondCell on are redrawn when the second changed, and cells from MinuteCell
        // when the minute changed; earlier cells only in a forced draw. Each cell is cleared to
        // the background, then its text is centred in a cell as wide as "8".
        bool draw = Forced || (i >= text.SecondCell ? secondChanged : i >= text.MinuteCell && minuteChanged);
        if (!draw)
            continue;
        TRect r = Rect(x, y, x + cell.cx, y + cell.cy);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->FillRect(r);
        Canvas->Brush()->SetStyle(bsClear);
        int w = Canvas->TextWidth(text.Cells[i]);
        Canvas->TextOut(x + (cell.cx - w) / 2, y, text.Cells[i]);
    }
    // x now stands just past the last cell, where the suffix follows.
    if ((Forced || hourChanged) && !text.Suffix.empty()) {
        Canvas->Brush()->SetStyle(bsClear);
        int h = Canvas->TextHeight(text.Suffix);
        Canvas->TextOut(x, Area.Top + (Area.Height() - h) / 2, text.Suffix);
    }
    Canvas->Brush()->SetStyle(bsSolid);
    shownHour_ = hour % 12;
    shownMinute_ = minute;
    shownSecond_ = second;
}

void TLxClock::PaintAnalog(TCanvas* Canvas)
{
    // A zero-width face means no alignment has run yet, so the rectangle is computed here.
    if (faceRect_.Width() <= 0)
        faceRect_ = AnalogFaceRect(InnerRect(), TClockMetrics::Screen());
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(faceRect_);
    // face_ is kept because timer ticks erase and redraw the hands with this layout.
    face_ = FaceLayout(faceRect_, TClockMetrics::Screen());
    DrawFace(Canvas, face_);
    int hour, minute, second, msec;
    DecodeTime(CurrentTime(), hour, minute, second, msec);
    DrawHand(Canvas, TClockHand::Hour, HourHandIndex(hour, minute), Font()->Color());
    DrawHand(Canvas, TClockHand::Minute, minute, Font()->Color());
    if (showSeconds_)
        DrawSecondHand(Canvas, second);
    shownHour_ = hour % 12;
    shownMinute_ = minute;
    shownSecond_ = second;
}

void TLxClock::DrawAnalogTick(TCanvas* Canvas)
{
    // A negative shown second or a zero radius means no face has been painted yet, so a full
    // repaint is requested instead.
    if (shownSecond_ < 0 || face_.Radius <= 0) {
        Invalidate(); // nothing painted yet
        return;
    }
    int hour, minute, second, msec;
    DecodeTime(CurrentTime(), hour, minute, second, msec);
    bool handsMoved = minute != shownMinute_ || hour % 12 != shownHour_;
    bool changed = handsMoved || second != shownSecond_;
    if (!changed)
        return;
    // The second hand is inverted on: drawing it again at the old place takes it off.
    if (showSeconds_)
        DrawSecondHand(Canvas, shownSecond_);
    // A moved hand is erased by drawing its old shape in the background colour, then drawn again
    // at its new place.
    if (handsMoved) {
        DrawHand(Canvas, TClockHand::Hour, HourHandIndex(shownHour_, shownMinute_), Color());
        DrawHand(Canvas, TClockHand::Minute, shownMinute_, Color());
        DrawHand(Canvas, TClockHand::Hour, HourHandIndex(hour, minute), Font()->Color());
        DrawHand(Canvas, TClockHand::Minute, minute, Font()->Color());
    }
    // The second hand goes on last, over the new hands, so the next tick's inversion takes off
    // exactly what it put on.
    if (showSeconds_)
        DrawSecondHand(Canvas, second);
    shownHour_ = hour % 12;
    shownMinute_ = minute;
    shownSecond_ = second;
}

void TLxClock::DrawFace(TCanvas* Canvas, const TFaceLayout& Layout)
{
    bool ctl3D = Ctl3D();
    TColor fontColor = Font()->Color();
    TColor lighter = LighterColor(dotsColor_);
    // There are 60 positions: every fifth gets a filled dot, and the others get a small point only
    // when Layout.Dots3D is set.
    for (int i = 0; i < 60; ++i) {
        TPoint p = ClockPoint(points_, i, Layout.Radius, 100, Layout.Centre);
        if (i % 5 == 0) {
            TRect dot = Rect(p.X - Layout.DotWidth / 2, p.Y - Layout.DotHeight / 2, 0, 0);
            dot.Right = dot.Left + Layout.DotWidth;
            dot.Bottom = dot.Top + Layout.DotHeight;
            Canvas->Brush()->SetStyle(bsSolid);
            if (ctl3D && Layout.Dots3D) {
                Canvas->Brush()->SetColor(dotsColor_);
                Canvas->FillRect(dot);
                TRect frame = dot;
                Frame3D(Canvas, frame, lighter, clWindowFrame, 1);
            } else {
                Canvas->Brush()->SetColor(fontColor);
                Canvas->FillRect(dot);
            }
        } else if (Layout.Dots3D) {
            if (ctl3D) {
                Canvas->Brush()->SetColor(clBtnShadow);
                Canvas->FillRect(Rect(p.X - 1, p.Y - 1, p.X + 1, p.Y + 1));
                Canvas->Brush()->SetColor(clBtnHighlight);
                Canvas->FillRect(Rect(p.X, p.Y, p.X + 2, p.Y + 2));
                // Offset shadow and highlight squares with the centre pixel in the face colour
                // make a sunken point.
                Canvas->SetPixel(p.X, p.Y, Color());
            } else {
                Canvas->SetPixel(p.X, p.Y, fontColor);
            }
        }
    }
    Canvas->Brush()->SetColor(Color());
}

void TLxClock::DrawHand(TCanvas* Canvas, TClockHand Hand, int Index, TColor Color)
{
    THandShape s = HandShape(points_, Hand, Index, face_.Radius, face_.Centre);
    TPen* pen = Canvas->Pen();
    pen->SetMode(pmCopy);
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(Color);
    // The outline is closed by returning to Side1. pmCopy lets a draw in the background colour
    // erase it.
    Canvas->Polyline({s.Side1, s.Tip, s.Side2, s.Tail, s.Side1});
}

void TLxClock::DrawSecondHand(TCanvas* Canvas, int Second)
{
    TPen* pen = Canvas->Pen();
    // pmNot inverts pixels, so drawing the same line twice restores them. The mode is reset
    // afterwards so later drawing copies again.
    pen->SetMode(pmNot);
    pen->SetWidth(1);
    Canvas->MoveTo(face_.Centre.X, face_.Centre.Y);
    TPoint tip = SecondHandTip(points_, Second, face_.Radius, face_.Centre);
    Canvas->LineTo(tip.X, tip.Y);
    pen->SetMode(pmCopy);
}

// ---- form data ----

void TLxClock::Publish(TPublisher<TLxClock>& p)
{
    // Property names and defaults for form data; the bevel defaults match what the constructor
    // sets.
    PublishWinControl(p, {clBtnFace, false, true, false});
    p.Enum("BevelInner", &TLxClock::BevelInner, &TLxClock::SetBevelInner, bvLowered);
    p.Enum("BevelOuter", &TLxClock::BevelOuter, &TLxClock::SetBevelOuter, bvRaised);
    p.Integer("BevelWidth", &TLxClock::BevelWidth, &TLxClock::SetBevelWidth, 1);
    p.Integer("BorderWidth", &TLxClock::BorderWidth, &TLxClock::SetBorderWidth, 0);
    p.Enum("BorderStyle", &TLxClock::BorderStyle, &TLxClock::SetBorderStyle, bsNone);
    p.Boolean("Ctl3D", &TLxClock::Ctl3D, &TLxClock::SetCtl3D, true);
    p.Enum("ShowMode", &TLxClock::ShowMode, &TLxClock::SetShowMode, scDigital);
    p.Boolean("ShowSeconds", &TLxClock::ShowSeconds, &TLxClock::SetShowSeconds, true);
    p.Boolean("TwelveHour", &TLxClock::TwelveHour, &TLxClock::SetTwelveHour, false);
    p.Boolean("LeadingZero", &TLxClock::LeadingZero, &TLxClock::SetLeadingZero, true);
    p.Color("DotsColor", &TLxClock::DotsColor, &TLxClock::SetDotsColor, clTeal);
    p.Boolean("AutoSize", &TLxClock::AutoSize, &TLxClock::SetAutoSize, false);
    p.Boolean("AlarmEnabled", &TLxClock::AlarmEnabled, &TLxClock::SetAlarmEnabled, false);
    p.Integer("AlarmHour", &TLxClock::AlarmHour, &TLxClock::SetAlarmHour, 0);
    p.Integer("AlarmMinute", &TLxClock::AlarmMinute, &TLxClock::SetAlarmMinute, 0);
    p.Integer("AlarmSecond", &TLxClock::AlarmSecond, &TLxClock::SetAlarmSecond, 0);
    p.Event("OnAlarm", &TLxClock::OnAlarm);
    p.Event("OnGetTime", &TLxClock::OnGetTime);
}
