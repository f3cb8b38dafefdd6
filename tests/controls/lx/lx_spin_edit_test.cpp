// TLxSpinEdit and TLxSpinButton: typed and pasted text, stepping at the limits, the exit rule, and the diagonal
// button's halves, auto-repeat and release.
#include "controls/lx/lx_spin_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/sysutils.h"

namespace {

struct SpinFixture {
    // Czech settings make the comma the decimal separator for the fixture's lifetime. The float
    // texts below, such as "0,90" and "1,52", rely on it.
    ScopedFormatSettings czech{CzechFormatSettings()};
    TForm* form = nullptr;
    TLxSpinEdit* edit = nullptr;
    int changes = 0, tops = 0, bottoms = 0;
    SpinFixture()
    {
        Application();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 200);
        edit = new TLxSpinEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 120, 24);
        // WM_MOUSEWHEEL is sent to the edit's window handle, so that handle is created up front.
        edit->HandleNeeded();
        edit->OnChange = [this](TObject*) { ++changes; };
        edit->OnTopClick = [this](TObject*) { ++tops; };
        edit->OnBottomClick = [this](TObject*) { ++bottoms; };
    }
    ~SpinFixture() { delete form; }
    void Type(const std::string& keys)
    {
        // Each character becomes one WM_CHAR. Casting through unsigned char keeps bytes above 127
        // from turning into negative key codes.
        for (char ch : keys)
            edit->Perform(WM_CHAR, static_cast<unsigned char>(ch), 0);
    }
    void Paste(const std::wstring& text)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The buffer holds the text and its terminating null as UTF-16. Once SetClipboardData
        // succeeds the clipboard owns the memory, so it isn't freed here.
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(mem);
        SetClipboardData(CF_UNICODETEXT, mem);
        CloseClipboard();
        edit->Perform(WM_PASTE);
    }
};

TEST(LxSpinEdit, TypedKeysAreFilteredByKind)
{
    struct Case {
        const char* name;
        TValueType type;
        bool editorEnabled;
        const char* keys;
        const char* text;
    };
    // Integers take digits and a sign. Floats also take one comma and one exponent letter, so a
    // second comma or e is dropped: "1,5,2" gives "1,52" and "2e3E4" gives "2e34".
    const Case cases[] = {
        {"integer drops separators and letters", vtInteger, true, "1,2.5x", "125"},
        {"integer takes a sign", vtInteger, true, "-42", "-42"},
        {"float takes one decimal separator", vtFloat, true, "1,5,2", "1,52"},
        {"float refuses the dot on a comma system", vtFloat, true, "3.5", "35"},
        {"float takes one exponent", vtFloat, true, "2e3E4", "2e34"},
        {"editor disabled takes nothing", vtInteger, false, "12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpinFixture f;
        f.edit->SetValueType(c.type);
        f.edit->SetEditorEnabled(c.editorEnabled);
        f.edit->SetText("");
        f.Type(c.keys);
        EXPECT_EQ(f.edit->Text(), c.text);
    }
}

TEST(LxSpinEdit, StepsClampAtTheLimitsAndFireEventsOnlyOnChange)
{
    SpinFixture f;
    f.edit->SetMaxValue(59);
    f.edit->SetValue(58);
    f.changes = 0;
    f.edit->StepUp();
    EXPECT_EQ(f.edit->Text(), "59");
    EXPECT_EQ(f.changes, 1);
    EXPECT_TRUE(f.edit->Modified());
    f.edit->StepUp(); // stays at the limit: no change event, the click event still fires
    EXPECT_EQ(f.edit->Text(), "59");
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.tops, 2);
    // At the minimum of 0, StepDown leaves the value where it is and still counts a bottom click.
    f.edit->SetValue(0);
    f.edit->StepDown();
    EXPECT_EQ(f.edit->Value(), 0);
    EXPECT_EQ(f.bottoms, 1);

    // Arrow keys step; read-only only beeps.
    WORD up = VK_UP;
    // VK_UP steps once, from 0 to 1.
    f.edit->Perform(WM_KEYDOWN, up, 0);
    EXPECT_EQ(f.edit->Value(), 1);
    f.edit->SetReadOnly(true);
    f.edit->StepUp();
    EXPECT_EQ(f.edit->Value(), 1);
}

TEST(LxSpinEdit, FloatStepsKeepDecimalsAndClamp)
{
    SpinFixture f;
    f.edit->SetValueType(vtFloat);
    f.edit->SetMaxValue(1);
    f.edit->SetIncrement(0.3);
    // Float values show two decimals. 0,9 + 0,3 = 1,2 is clamped to the maximum of 1 and shows as
    // "1,00".
    f.edit->SetValue(0.9);
    EXPECT_EQ(f.edit->Text(), "0,90");
    f.edit->StepUp();
    EXPECT_EQ(f.edit->Text(), "1,00");
    // Back to integers: the increment is rounded, and a zero increment becomes 1.
    f.edit->SetIncrement(0.4);
    f.edit->SetValueType(vtInteger);
    // 0.4 rounds to 0, which becomes 1, and the value 1.00 now shows as "1".
    EXPECT_EQ(f.edit->Increment(), 1);
    EXPECT_EQ(f.edit->Text(), "1");
}

TEST(LxSpinEdit, ValueFollowsTheRangeRuleAndFallsBackToMinValue)
{
    SpinFixture f;
    f.edit->SetValue(-1234); // equal limits: no limit
    EXPECT_EQ(f.edit->Value(), -1234);
    f.edit->SetMinValue(5);
    f.edit->SetMaxValue(59);
    // With limits of 5 and 59, text that is not a number reads as the minimum.
    f.edit->SetText("abc");
    EXPECT_EQ(f.edit->Value(), 5);
    f.edit->SetText("75"); // typed over the limit: leaving the edit shows the limit
    f.edit->Perform(CM_EXIT);
    EXPECT_EQ(f.edit->Text(), "59");
    f.edit->SetText("x"); // junk never stays after leaving
    f.edit->Perform(CM_EXIT);
    EXPECT_EQ(f.edit->Text(), "5");
}

TEST(LxSpinEdit, PasteTakesNumbersOnly)
{
    SpinFixture f;
    f.edit->SetText("");
    f.changes = 0;
    f.Paste(L"23");
    EXPECT_EQ(f.edit->Text(), "23");
    EXPECT_EQ(f.changes, 1);
    f.edit->SelectAll();
    f.Paste(L"dvacet");
    EXPECT_EQ(f.edit->Text(), "23");
    EXPECT_EQ(f.changes, 1);
    f.edit->SetEditorEnabled(false);
    f.edit->SelectAll();
    f.Paste(L"7");
    EXPECT_EQ(f.edit->Text(), "23");
}

TEST(LxSpinButton, HalvesAreSplitByTheRisingDiagonal)
{
    SpinFixture f;
    TLxSpinButton* b = f.edit->Button();
    b->SetBounds(0, 0, 20, 20);
    struct Case {
        int x, y;
        bool top;
    };
    // Every top point has x + y at most 20, and every bottom point at least 21. So (10, 10),
    // summing to 20, is top, and (11, 10), summing to 21, is bottom.
    const Case cases[] = {{0, 0, true},    {10, 10, true},  {19, 0, true},  {0, 19, true},
                          {11, 10, false}, {19, 19, false}, {15, 6, false}, {5, 14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(b->InTopHalf(c.x, c.y), c.top);
    }
}

TEST(LxSpinButton, HoldingStepsAtOnceThenRepeatsFasterAndReleaseResets)
{
    SpinFixture f;
    f.form->Show();
    TLxSpinButton* b = f.edit->Button();
    TWinControl* host = b->Parent();
    int n = 0;
    b->OnTopClick = [&](TObject*) { ++n; };
    // The press goes through the parent at (2, 2). It clicks at once and starts repeating at 400
    // ms, and the first tick speeds that to 100 ms.
    host->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(b->State(), sbTopDown);
    EXPECT_EQ(b->RepeatInterval(), 400u);
    // TimerTick is called directly, so the test never waits on a real timer.
    b->TimerTick(nullptr);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(b->RepeatInterval(), 100u);
    // Moving onto the other half shows nothing pressed and repeats nothing.
    host->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b->Width() - 2, b->Height() - 2));
    EXPECT_EQ(b->State(), sbNotDown);
    b->TimerTick(nullptr);
    EXPECT_EQ(n, 2);
    // A release outside still resets, so the next press works.
    host->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    EXPECT_EQ(b->State(), sbNotDown);
    EXPECT_EQ(b->RepeatInterval(), 0u);
    host->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(n, 3);
    host->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

TEST(LxSpinEdit, StandardArrowsStepAndReturnToTheMiddle)
{
    SpinFixture f;
    f.edit->SetButtonKind(bkStandard);
    ASSERT_EQ(f.edit->Button(), nullptr);
    TLxUpDown* arrows = f.edit->UpDown();
    ASSERT_NE(arrows, nullptr);
    EXPECT_LE(arrows->Width(), 15);
    struct Step {
        int delta;
        const char* text;
    };
    for (Step s : {Step{1, "1"}, Step{1, "2"}, Step{-1, "1"}}) {
        // Each step fakes the arrows' UDN_DELTAPOS notice with a delta, then the thumb-position
        // scroll. The edit moves by the delta and the arrows go back to 0, so two ups and one down
        // give tops 2 and bottoms 1.
        NMUPDOWN n{};
        n.hdr.hwndFrom = arrows->Handle();
        n.hdr.code = static_cast<UINT>(UDN_DELTAPOS);
        n.iDelta = s.delta;
        arrows->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
        arrows->Perform(CN_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        EXPECT_EQ(f.edit->Text(), s.text);
        EXPECT_EQ(arrows->Position(), 0);
    }
    EXPECT_EQ(f.tops, 2);
    EXPECT_EQ(f.bottoms, 1);
    f.edit->SetButtonKind(bkDiagonal);
    EXPECT_EQ(f.edit->UpDown(), nullptr);
    EXPECT_NE(f.edit->Button(), nullptr);
}

TEST(LxSpinEdit, WheelStepsOncePerNotchAndClampsAtTheLimits)
{
    // One notch is 120, so -360 is three steps down. Three deltas of 60 add to 180: one step, with
    // 60 kept over. 60, -60, 60 leaves 60 and no step. Clicks still count at a limit, so 58 turned
    // three notches ends at 59 with three tops. Limits of 0 and 0 mean no limit, giving -2.
    struct Case {
        const char* name;
        double min, max, start;
        std::vector<int> deltas; // WM_MOUSEWHEEL deltas, in turn
        double value;
        int tops, bottoms;
        bool readOnly = false;
    } cases[] = {
        {"one notch up", 0, 59, 10, {120}, 11, 1, 0},
        {"three notches down at once", 0, 59, 10, {-360}, 7, 0, 3},
        {"half notches add up", 0, 59, 10, {60, 60, 60}, 11, 1, 0},
        {"turning back cancels a half notch", 0, 59, 10, {60, -60, 60}, 10, 0, 0},
        {"up to the maximum and no further", 0, 59, 58, {120, 120, 120}, 59, 3, 0},
        {"down to the minimum and no further", 0, 59, 1, {-240}, 0, 0, 2},
        {"no limits", 0, 0, 0, {-240}, -2, 0, 2},
        {"read-only does not move", 0, 59, 10, {120}, 10, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpinFixture f;
        f.edit->SetMinValue(c.min);
        f.edit->SetMaxValue(c.max);
        f.edit->SetValue(c.start);
        f.edit->SetReadOnly(c.readOnly);
        // The wheel delta goes in the high word of wParam as a signed short, so negative deltas
        // survive the cast to WORD.
        for (int d : c.deltas)
            SendMessageW(f.edit->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(d))),
                         MAKELPARAM(20, 20));
        EXPECT_EQ(f.edit->Value(), c.value);
        EXPECT_EQ(f.tops, c.tops);
        EXPECT_EQ(f.bottoms, c.bottoms);
    }
}

} // namespace
