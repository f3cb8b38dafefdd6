// TZKVCommandLabel: a label that opens a link (mail, web, ftp, file) or fires an event when pressed.
#include "controls/zkv/command_label.h"

#include "platform/controls/controls_publish.h"
#include "platform/controls/forms.h"
#include "platform/controls/messages.h"
#include "platform/rtl/strings.h"
#include "platform/services/shell_service.h"

IMPLEMENT_CLASS(TZKVCommandLabel)

TZKVCommandLabel::TZKVCommandLabel(TComponent* AOwner) : TLabel(AOwner)
{
    // The label starts underlined in normalColor_. Loaded later replaces normalColor_ with
    // whatever font colour was loaded, so a colour set at design time wins.
    Font()->SetColor(normalColor_);
    Font()->SetStyle(TFontStyles{fsUnderline});
    Font()->SetSize(12);
}

void TZKVCommandLabel::Publish(TPublisher<TZKVCommandLabel>& p)
{
    // These defaults match the member initializers in the header.
    p.Enum("Command", &TZKVCommandLabel::Command, &TZKVCommandLabel::SetCommand, runURL);
    p.Color("FollowedColor", &TZKVCommandLabel::FollowedColor, &TZKVCommandLabel::SetFollowedColor,
            static_cast<TColor>(0x800080));
    p.Color("MoveOverColor", &TZKVCommandLabel::MoveOverColor, &TZKVCommandLabel::SetMoveOverColor,
            static_cast<TColor>(0x0000FF));
    p.Event("RunEvent", &TZKVCommandLabel::RunEvent, &TZKVCommandLabel::SetRunEvent);
}

std::string TZKVCommandLabel::CommandText(TZKVCommand Command, const std::string& Caption)
{
    static const char* const prefixes[] = {"", "mailto:", "http://", "ftp://", "file:", "event"};
    const std::string prefix = prefixes[static_cast<int>(Command)];
    if (Caption.size() >= prefix.size() && SameText(Caption.substr(0, prefix.size()), prefix))
        return Caption;
    return prefix + Caption;
}

void TZKVCommandLabel::Run()
{
    // An event command never reaches the shell. Without a handler, nothing happens.
    if (command_ == runEVENT) {
        if (runEvent_)
            runEvent_(this);
        return;
    }
    TCustomForm* form = ParentForm();
    // A form is passed as owner only if its window already exists. Otherwise the shell gets no
    // owner window.
    HWND owner = form && form->HandleAllocated() ? form->WindowHandle() : nullptr;
    ShellService().Execute(owner, "open", CommandText(command_, Caption()), "", "", SW_SHOWNORMAL);
}

void TZKVCommandLabel::Loaded()
{
    TLabel::Loaded();
    normalColor_ = Font()->Color();
}

void TZKVCommandLabel::Click()
{
    if (Enabled())
        TLabel::Click();
}

void TZKVCommandLabel::Dispatch(TMessage& Message)
{
    // The hover colour shows only while the parent form is active. Leaving restores the followed
    // colour once the label has been pressed, and the normal colour before that. The message is
    // passed on afterwards, so the base label still handles it.
    if (Message.Msg == CM_MOUSEENTER && Live()) {
        TCustomForm* form = ParentForm();
        if (form && form->Active())
            Font()->SetColor(moveOverColor_);
    } else if (Message.Msg == CM_MOUSELEAVE && Live()) {
        Font()->SetColor(followed_ ? followedColor_ : normalColor_);
    }
    TLabel::Dispatch(Message);
}

void TZKVCommandLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TLabel::MouseDown(Button, Shift, X, Y);
    // The base handling runs first for every button. Only a left press on an enabled, visible
    // label runs the command. The press shows the normal colour until MouseUp switches to the
    // followed one.
    if (Button != mbLeft || !Live())
        return;
    Font()->SetColor(normalColor_);
    followed_ = true;
    Run();
}

void TZKVCommandLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TLabel::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft && Live())
        Font()->SetColor(followedColor_);
}
