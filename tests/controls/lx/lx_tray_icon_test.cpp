// The tray icon against the recording shell (what reaches the shell, the mouse messages turned into events,
// the animation on the main thread, the taskbar made again) and the icon list's stored form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/lx/lx_icon_list.h"
#include "controls/lx/lx_tray_icon.h"
#include "platform/classes/formdata.h"
#include "platform/classes/stream.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/services/recording_fakes.h"

namespace {

// A 32 x 32 icon of 16 colours: 6 + 16 + 40 + 64 + 512 + 128 = 766 bytes. Shade fills the colour bits.
std::vector<uint8_t> Icon766(uint8_t Shade)
{
    // The bytes start at zero. Reserved fields and the AND mask therefore need no writes, and a
    // zero mask leaves every pixel opaque.
    std::vector<uint8_t> d(766, 0);
    auto put16 = [&](size_t at, uint16_t v) {
        d[at] = uint8_t(v);
        d[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[at + i] = uint8_t(v >> (8 * i));
    };
    // These are the ICO header's type and image count at bytes 2 and 4. The reserved word at 0
    // stays 0.
    put16(2, 1); // icon
    put16(4, 1); // one image
    // This is the directory entry at offset 6: 32 x 32, 16 colours, 1 plane, 4 bits per pixel. The
    // image holds 766 - 22 = 744 bytes and starts at 22, just after the 6-byte header and the
    // 16-byte entry.
    d[6] = 32;
    d[7] = 32;
    d[8] = 16;
    put16(10, 1);
    put16(12, 4);
    put32(14, 766 - 22);
    put32(18, 22);
    // The bitmap header at 22 is 40 bytes long. Its height is 64 because an icon's height counts
    // the colour rows and the mask rows together.
    put32(22, 40);
    put32(26, 32);
    put32(30, 64);
    put16(34, 1);
    put16(36, 4);
    // The palette starts at 62 = 22 + 40. Each entry is blue, green, red and reserved, so c * 16
    // in blue and Shade in green make the 16 colours differ.
    for (int c = 0; c < 16; ++c) {
        d[62 + 4 * c] = uint8_t(c * 16);
        d[63 + 4 * c] = Shade;
    }
    // The colour bits start at 126 = 62 + 64. The 128 mask bytes after them, at 638, are left as
    // zero.
    std::memset(d.data() + 126, Shade, 512); // colour bits; the AND mask stays 0 (opaque)
    return d;
}

std::unique_ptr<TIcon> MakeIcon(uint8_t Shade)
{
    auto bytes = Icon766(Shade);
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // The stream is rewound so that LoadFromStream reads from the first byte written.
    s.SetPosition(0);
    auto icon = std::make_unique<TIcon>();
    icon->LoadFromStream(s);
    return icon;
}

// Bytes copies the whole content of the stream, whatever its position, so two stored forms can be
// compared byte for byte.
std::vector<uint8_t> Bytes(TMemoryStream& s)
{
    auto* p = static_cast<uint8_t*>(s.Memory());
    return {p, p + s.Size()};
}

void PumpFor(DWORD Milliseconds)
{
    DWORD start = GetTickCount();
    // The unsigned subtraction keeps the elapsed time right even when GetTickCount wraps past its
    // maximum.
    while (GetTickCount() - start < Milliseconds) {
        Application()->ProcessMessages();
        Sleep(5);
    }
}

// Notes the icon that each change of the taskbar icon shows, in order.
class TFrameRecordingShell : public TRecordingShell {
public:
    std::vector<HICON> shown;
    bool NotifyIcon(DWORD Message, const NOTIFYICONDATAW& Data) override
    {
        // Only modify calls that carry an icon are noted, so adds, deletes and tip-only changes
        // leave shown as it was. The base call still records every message.
        if (Message == NIM_MODIFY && (Data.uFlags & NIF_ICON) != 0)
            shown.push_back(Data.hIcon);
        return TRecordingShell::NotifyIcon(Message, Data);
    }
};

struct TrayFixture : ::testing::Test {
    TFrameRecordingShell shell;
    // installed is declared after shell, so shell is built first and outlives the service that
    // puts it in place for the test.
    TScopedShellService installed{shell};
    std::unique_ptr<TIcon> red = MakeIcon(0x40);
    std::unique_ptr<TIcon> blue = MakeIcon(0xC0);
};

// ---- What reaches the shell ---------------------------------------------------------------------------------

TEST_F(TrayFixture, AddedOnceChangedOnEachIconAndRemovedWhenFreed)
{
    auto tray = std::make_unique<TLxTrayIcon>(nullptr);
    tray->SetHint("Kasomat|Domácí účetnictví");
    EXPECT_TRUE(shell.Calls().empty()) << "no icon yet: nothing shown";
    tray->SetIcon(red.get());
    // No icon means nothing to show, so the first SetIcon sends the add. That add carries only the
    // part of the hint before '|' as the tip.
    ASSERT_EQ(shell.Calls(), std::vector<std::string>{"NotifyIcon add 0 tip=Kasomat icon callback=0xB054"});
    EXPECT_TRUE(tray->IconAdded());
    shell.ClearCalls();
    tray->SetIcon(blue.get());
    tray->SetHint("Budík - Kasomat");
    EXPECT_EQ(shell.Calls(),
              (std::vector<std::string>{"NotifyIcon modify 0 icon", "NotifyIcon modify 0 tip=Budík - Kasomat"}));
    shell.ClearCalls();
    tray.reset();
    EXPECT_EQ(shell.Calls(), std::vector<std::string>{"NotifyIcon delete 0"});
    EXPECT_TRUE(shell.Icons().empty());
}

TEST_F(TrayFixture, InactiveOrEmptyIconIsNeverShown)
{
    TLxTrayIcon tray(nullptr);
    // Inactive, the tray sends nothing. Setting Active back to true adds the icon set meanwhile.
    tray.SetActive(false);
    tray.SetIcon(red.get());
    EXPECT_TRUE(shell.Calls().empty());
    tray.SetActive(true);
    EXPECT_TRUE(tray.IconAdded());
    shell.ClearCalls();
    TIcon empty;
    tray.SetIcon(&empty); // an empty icon hides the shown one
    EXPECT_EQ(shell.Calls(), std::vector<std::string>{"NotifyIcon delete 0"});
    EXPECT_FALSE(tray.IconAdded());
}

TEST_F(TrayFixture, TipIsTheShortHintCutToTheShellsRoom)
{
    TLxTrayIcon tray(nullptr);
    struct Case {
        std::string hint, tip;
    };
    // At most 63 characters of the part before '|' are kept. A hint of 65 characters is cut to 63,
    // and 62 x's followed by two accented letters keep one of those letters. A hint that starts
    // with '|' gives an empty tip.
    const std::string long63(63, 'x');
    for (const Case& c : {Case{"Kasomat|Domácí účetnictví", "Kasomat"}, Case{long63 + "yz", long63},
                          Case{std::string(62, 'x') + "čř", std::string(62, 'x') + "č"}, Case{"|jen dlouhý", ""}}) {
        SCOPED_TRACE(c.hint);
        tray.SetHint(c.hint);
        EXPECT_EQ(tray.TipText(), c.tip);
    }
}

TEST_F(TrayFixture, RefusedAddIsTriedAgainAndTaskbarRestartAddsTheIconBack)
{
    // A missing taskbar makes the add fail and leaves IconAdded false. The next SetIcon tries the
    // add again.
    shell.SetTaskbarPresent(false);
    TLxTrayIcon tray(nullptr);
    tray.SetIcon(red.get());
    EXPECT_FALSE(tray.IconAdded());
    shell.SetTaskbarPresent(true);
    tray.SetIcon(blue.get()); // a later change tries again
    EXPECT_TRUE(tray.IconAdded());

    // Explorer started again: its taskbar has no icons until they are added anew.
    shell.SetTaskbarPresent(false);
    shell.SetTaskbarPresent(true);
    shell.ClearCalls();
    // The taskbar-created message sent to the tray's window must bring exactly one call, and that
    // call is a new add.
    SendMessageW(tray.WindowHandle(), TNotifyIcon::TaskbarCreatedMessage(), 0, 0);
    ASSERT_EQ(shell.Calls().size(), 1u);
    EXPECT_EQ(shell.Calls()[0].rfind("NotifyIcon add 0", 0), 0u);
}

// ---- Mouse messages from the shell ---------------------------------------------------------------------------

// Notes every event; its popup menu only records that it was shown.
class TRecordingPopup : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    std::vector<std::string>* log = nullptr;
    void Popup(int, int) override { log->push_back("popup"); }
};

std::string ButtonName(TMouseButton b)
{
    // Any button other than left and right is written "M".
    return b == mbLeft ? "L" : b == mbRight ? "R" : "M";
}
// The flags are always listed in the same order, so the expected strings in the table stay fixed.
std::string ShiftName(TShiftState s)
{
    std::string out;
    if (s.Contains(ssLeft))
        out += "+left";
    if (s.Contains(ssRight))
        out += "+right";
    if (s.Contains(ssMiddle))
        out += "+middle";
    if (s.Contains(ssDouble))
        out += "+double";
    return out;
}

TEST_F(TrayFixture, MouseMessagesRaiseEventsInOrder)
{
    struct Case {
        const char* name;
        std::vector<UINT> messages;
        std::vector<std::string> events;
        bool popup = false;
        bool defaultItem = false;
    };
    // A click comes between down and up, and only when the press was seen. A left double click
    // fires OnDblClick, or runs the menu's default item when there is one, and then a down with
    // ssDouble. With a menu, the right release shows the popup in place of the click. Neither a
    // right double click nor the middle button ever gives a click.
    const Case cases[] = {
        {"left click", {WM_LBUTTONDOWN, WM_LBUTTONUP}, {"down L+left", "click L+left", "up L+left"}},
        {"release without a press", {WM_LBUTTONUP}, {"up L+left"}},
        {"left double click", {WM_LBUTTONDBLCLK}, {"dblclick", "down L+double"}},
        {"double click runs the default item", {WM_LBUTTONDBLCLK}, {"item", "down L+double"}, true, true},
        {"right click without menu", {WM_RBUTTONDOWN, WM_RBUTTONUP}, {"down R+right", "click R+right", "up R+right"}},
        {"right click shows the menu on release",
         {WM_RBUTTONDOWN, WM_RBUTTONUP},
         {"down R+right", "popup", "up R+right"},
         true},
        {"right double click", {WM_RBUTTONDBLCLK}, {"down R+double"}, true},
        {"middle button",
         {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
         {"down M+middle", "up M+middle", "down M+double"}},
        {"move", {WM_MOUSEMOVE}, {"move"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        TLxTrayIcon tray(nullptr);
        tray.SetIcon(red.get());
        tray.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int, int) {
            log.push_back("down " + ButtonName(b) + ShiftName(s));
        };
        tray.OnMouseUp = [&](TObject*, TMouseButton b, TShiftState s, int, int) {
            log.push_back("up " + ButtonName(b) + ShiftName(s));
        };
        tray.OnClick = [&](TObject*, TMouseButton b, TShiftState s, int, int) {
            log.push_back("click " + ButtonName(b) + ShiftName(s));
        };
        tray.OnMouseMove = [&](TObject*, TShiftState, int, int) { log.push_back("move"); };
        tray.OnDblClick = [&](TObject*) { log.push_back("dblclick"); };
        std::unique_ptr<TRecordingPopup> menu;
        if (c.popup) {
            menu = std::make_unique<TRecordingPopup>(nullptr);
            // log is set before the menu reaches the tray, because Popup writes through it.
            menu->log = &log;
            auto* item = new TMenuItem(menu.get());
            item->SetCaption("Obnovit");
            item->SetDefault(c.defaultItem);
            item->OnClick = [&](TObject*) { log.push_back("item"); };
            menu->Items()->Add(item);
            tray.SetPopupMenu(menu.get());
        }
        for (UINT m : c.messages)
            SendMessageW(tray.WindowHandle(), TLxTrayIcon::CallbackMessage, 0, m);
        EXPECT_EQ(log, c.events);
    }
}

TEST_F(TrayFixture, DisabledIconIgnoresTheMouse)
{
    TLxTrayIcon tray(nullptr);
    tray.SetIcon(red.get());
    int events = 0;
    tray.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++events; };
    // Disabled, the tray ignores even a press that arrives from the shell.
    tray.SetEnabled(false);
    SendMessageW(tray.WindowHandle(), TLxTrayIcon::CallbackMessage, 0, WM_LBUTTONDOWN);
    EXPECT_EQ(events, 0);
}

// ---- Animation ----------------------------------------------------------------------------------------------

TEST_F(TrayFixture, AnimationPlaysTheIconsOnTheMainThread)
{
    TLxTrayIcon tray(nullptr);
    // With an empty icon list there is nothing to play, so the request is refused.
    tray.SetAnimated(true);
    EXPECT_FALSE(tray.Animated()) << "nothing to play";
    tray.SetIcon(red.get());
    auto blueCopy = MakeIcon(0xC0), greenCopy = MakeIcon(0x80);
    // The still icon is also frame 0. Animation therefore starts from a picture the shell already
    // has, and frameOf can find every handle in the list.
    tray.Icons()->Add(red.get());
    tray.Icons()->Add(blueCopy.get());
    tray.Icons()->Add(greenCopy.get());
    tray.SetInterval(10);
    const DWORD mainThread = GetCurrentThreadId();
    std::vector<DWORD> threads;
    tray.SetAnimated(true);
    ASSERT_TRUE(tray.Animated());
    EXPECT_EQ(tray.FrameIndex(), 0);
    EXPECT_EQ(shell.Icons().at(0).hIcon, tray.Icons()->Get(0)->Handle());
    shell.ClearCalls();
    shell.shown.clear();
    // Every tick shows the next frame; what the taskbar was given tells, however late the pump runs.
    for (int i = 0; i < 1000 && shell.shown.size() < 4; ++i) {
        PumpFor(5);
        threads.push_back(GetCurrentThreadId());
    }
    ASSERT_GE(shell.shown.size(), 4u);
    auto frameOf = [&](HICON Icon) {
        for (int k = 0; k < tray.Icons()->Count(); ++k)
            if (tray.Icons()->Get(k)->Handle() == Icon)
                return k;
        return -1;
    };
    // Starting from frame 0, the frames must come in the order 1, 2, 0, 1, each one (previous + 1)
    // mod 3.
    int previous = 0;
    for (HICON icon : shell.shown) {
        EXPECT_EQ(frameOf(icon), (previous + 1) % 3) << "one frame at a time, wrapping after the last";
        previous = frameOf(icon);
    }
    EXPECT_FALSE(shell.Calls().empty());
    for (const std::string& call : shell.Calls())
        EXPECT_EQ(call, "NotifyIcon modify 0 icon");
    EXPECT_EQ(threads.front(), mainThread);

    // Stopping resets FrameIndex to 0 and puts the still icon back in the tray.
    tray.SetAnimated(false);
    EXPECT_EQ(tray.FrameIndex(), 0);
    EXPECT_EQ(shell.Icons().at(0).hIcon, tray.Icon()->Handle()) << "back to the still icon";
    shell.ClearCalls();
    PumpFor(60);
    EXPECT_TRUE(shell.Calls().empty()) << "no frame after the animation stopped";

    tray.SetAnimated(true);
    // Emptying the list while the animation plays stops it.
    tray.Icons()->Clear();
    EXPECT_FALSE(tray.Animated()) << "emptying the list ends the animation";
}

// ---- The icon list's stored form ------------------------------------------------------------------------------

TEST(IconList, StoredFormRoundTrip)
{
    // The stored form is a 4-byte count followed, for each entry, by a 4-byte length and the
    // icon's bytes.
    TIconList list;
    std::vector<std::vector<uint8_t>> images = {Icon766(1), Icon766(2), Icon766(3)};
    for (auto& bytes : images) {
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        s.SetPosition(0);
        TIcon icon;
        icon.LoadFromStream(s);
        list.Add(&icon);
    }
    TMemoryStream stored;
    list.SaveToStream(stored);
    EXPECT_EQ(stored.Size(), 2314) << "4 + 3 x (4 + 766)";

    TIconList back;
    int changes = 0;
    back.OnChange = [&](TObject*) { ++changes; };
    stored.SetPosition(0);
    back.LoadFromStream(stored);
    // Loading replaces all entries but fires OnChange once.
    EXPECT_EQ(changes, 1) << "one change for the whole load";
    ASSERT_EQ(back.Count(), 3);
    TMemoryStream again;
    back.SaveToStream(again);
    EXPECT_EQ(Bytes(again), Bytes(stored));

    // An entry of length 0 is an empty slot, and is stored as one again.
    const uint8_t withEmpty[] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    TMemoryStream s;
    s.WriteBuffer(withEmpty, sizeof withEmpty);
    s.SetPosition(0);
    back.LoadFromStream(s);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Get(0), nullptr);
    TMemoryStream out;
    back.SaveToStream(out);
    EXPECT_EQ(Bytes(out), std::vector<uint8_t>(withEmpty, withEmpty + sizeof withEmpty));
}

TEST(IconList, DamagedStreamIsRefusedAndTheListKept)
{
    // le writes a 32-bit value little-endian. The top byte is shifted as unsigned, so -1 gives
    // four 0xFF bytes.
    auto le = [](int32_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
    };
    auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    std::vector<uint8_t> icon = Icon766(7);
    std::vector<uint8_t> garbage(100, 0x5A);
    std::vector<uint8_t> truncatedIcon(icon.begin(), icon.begin() + 300);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    // Each stream must throw EReadError and leave the list as it was. Two bytes cannot hold a
    // count, a count of 1000000 outruns the data, and a length of 5000 outruns the icon's 766
    // bytes. A count of 2 with one entry lacks its second length, 100 bytes of 0x5A are no icon,
    // and 300 bytes cut the icon short.
    const Case cases[] = {
        {"no count", {1, 0}},
        {"negative count", le(-1)},
        {"count beyond the data", join({le(1000000), le(0)})},
        {"length beyond the data", join({le(1), le(5000), icon})},
        {"missing second length", join({le(2), le(766), icon})},
        {"not an icon", join({le(1), le(100), garbage})},
        {"icon cut short", join({le(1), le(300), truncatedIcon})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIconList list;
        // The list starts with one empty slot, so a failed load that had cleared it would show
        // Count 0.
        list.Add(nullptr);
        TMemoryStream s;
        s.WriteBuffer(c.data.data(), static_cast<int64_t>(c.data.size()));
        s.SetPosition(0);
        try {
            list.LoadFromStream(s);
            ADD_FAILURE() << "accepted";
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find("Uložený seznam ikon je poškozený"), std::string::npos) << e.what();
        }
        EXPECT_EQ(list.Count(), 1) << "the list is kept";
    }
}

TEST(IconList, ChangesAreReportedOncePerUpdate)
{
    TIconList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    auto a = MakeIcon(1), b = MakeIcon(2);
    list.Add(a.get());
    list.Add(b.get());
    EXPECT_EQ(changes, 2);
    // BeginUpdate calls nest. Changes are held until the outermost EndUpdate, which reports them
    // once, taking changes from 2 to 3.
    list.BeginUpdate();
    list.Exchange(0, 1);
    list.Move(1, 0);
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 2) << "nothing while updating";
    list.EndUpdate();
    EXPECT_EQ(changes, 3);
    // Changing an icon that is held in the list also fires the list's OnChange.
    list.Get(0)->Assign(a.get());
    EXPECT_EQ(changes, 4) << "a changed icon changes the list";
    // After the Delete only one entry is left, so index 1 is the end and Put appends there.
    list.Put(1, b.get());
    EXPECT_EQ(list.Count(), 2) << "putting at the end appends";
    EXPECT_THROW(list.Delete(5), EListError);
}

} // namespace

namespace {

// The form gets its own class name so that its written text can be registered under that name and
// read back by NewForm.
class TTrayForm : public TForm {
    DECLARE_CLASS(TTrayForm, TForm)
public:
    using TForm::TForm;
};
IMPLEMENT_CLASS(TTrayForm)

// The form data of a form holding an inactive tray icon with three frames: the frames are written as the
// "Icons" data and come back, and the icon stays out of the tray.
TEST_F(TrayFixture, FormDataKeepsTheFramesAndTheInactiveIcon)
{
    std::string text;
    {
        auto* form = NewForm<TTrayForm>(nullptr);
        form->SetName("TrayForm");
        auto* tray = new TLxTrayIcon(form);
        tray->SetName("AlarmIco");
        tray->SetActive(false);
        tray->SetHint("Budík - Kasomat");
        tray->SetInterval(500);
        for (uint8_t shade : {1, 2, 3}) {
            auto icon = MakeIcon(shade);
            tray->Icons()->Add(icon.get());
        }
        // The form is written to text while it is alive and then freed inside this block. The
        // later NewForm must build a new form from the registered text.
        text = WriteComponentToText(form);
        form->Free();
    }
    EXPECT_NE(text.find("Icons.Icons"), std::string::npos) << text;
    // The text must hold the frames as Icons data and keep Active = False.
    EXPECT_NE(text.find("Active = False"), std::string::npos) << text;
    RegisterFormData("TTrayForm", text);
    auto* form = NewForm<TTrayForm>(nullptr);
    auto* tray = dynamic_cast<TLxTrayIcon*>(form->FindComponent("AlarmIco"));
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->Icons()->Count(), 3);
    EXPECT_EQ(tray->Interval(), 500u);
    // Loaded inactive, the tray stays out of the shell. Nothing is added until Active is set.
    EXPECT_FALSE(tray->IconAdded());
    EXPECT_TRUE(shell.Calls().empty());
    // Animated is set before Active, so the icon added is the first frame rather than the still
    // icon.
    tray->SetAnimated(true);
    tray->SetActive(true);
    EXPECT_TRUE(tray->IconAdded());
    EXPECT_EQ(shell.Icons().at(0).hIcon, tray->Icons()->Get(0)->Handle()) << "the first frame";
    form->Free();
    // Freeing the form also removes the icon from the shell.
    EXPECT_TRUE(shell.Icons().empty());
}

} // namespace
