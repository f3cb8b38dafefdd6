// The link label: the command text it builds, and what a press does through the recording shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/zkv/command_label.h"
#include "platform/controls/forms.h"
#include "platform/services/recording_fakes.h"

namespace {

TEST(ZKVCommandLabel, PutsThePrefixBeforeTheCaptionUnlessItIsThere)
{
    struct Case {
        TZKVCommand command;
        const char* caption;
        const char* expected;
    };
    const Case cases[] = {
        {runURL, "www.kasomat.cz", "http://www.kasomat.cz"},
        {runURL, "HTTP://www.kasomat.cz", "HTTP://www.kasomat.cz"},
        {runMAIL, "info@kasomat.cz", "mailto:info@kasomat.cz"},
        {runMAIL, "MailTo:info@kasomat.cz", "MailTo:info@kasomat.cz"},
        {runFTP, "ftp.kasomat.cz", "ftp://ftp.kasomat.cz"},
        {runFILE, "C:\\Kasomat\\ctime.txt", "file:C:\\Kasomat\\ctime.txt"},
        {runNothing, "cokoli", "cokoli"},
        {runURL, "", "http://"},
        {runURL, "http:", "http://http:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(TZKVCommandLabel::CommandText(c.command, c.caption), c.expected);
    }
}

// One label is pressed three times by real mouse messages at form point (20, 15), which lies
// inside its bounds of (10, 10, 150, 20): first as a link, then as an event label, then while
// disabled. The recording shell lists each program start.
TEST(ZKVCommandLabel, PressOpensTheLinkOnceAndMarksItFollowed)
{
    TRecordingShell shell;
    TScopedShellService installed(shell);
    TForm* form = NewForm<TForm>(nullptr);
    auto* label = new TZKVCommandLabel(form);
    label->SetParent(form);
    label->SetBounds(10, 10, 150, 20);
    label->SetCaption("www.kasomat.cz");
    int events = 0;
    // The handler checks that the label passes itself as Sender, and it counts calls so the event
    // step can show exactly one.
    label->SetRunEvent([&](TObject* Sender) {
        EXPECT_EQ(Sender, label);
        ++events;
    });
    form->Show();
    auto press = [&] {
        SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
        SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 15));
    };

    // A right-button press must start nothing, so the shell list is still empty before the first
    // left press.
    SendMessageW(form->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 15));
    EXPECT_TRUE(shell.Calls().empty());
    press();
    EXPECT_EQ(shell.Calls(), std::vector<std::string>{"ShellExecute open http://www.kasomat.cz"});
    EXPECT_TRUE(label->Followed());
    EXPECT_EQ(label->Font()->Color(), label->FollowedColor());

    // With runEVENT the press fires the run event, and the shell list stays at its one earlier
    // entry.
    label->SetCommand(runEVENT);
    press();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(shell.Calls().size(), 1u) << "an event label runs no program";

    // A disabled label ignores the press, so the event count stays at 1.
    label->SetEnabled(false);
    press();
    EXPECT_EQ(events, 1);
    form->Free();
}

} // namespace
