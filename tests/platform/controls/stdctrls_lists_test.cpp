// List and combo boxes: items over the window, selection, change events, owner drawing.
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/testing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Holds only the form. Each test's controls get the form as owner and are not deleted separately.
struct ListForm {
    TForm* form = NewForm<TForm>(nullptr);
    ListForm() { form->SetCaption("Seznamy"); }
    ~ListForm() { form->Free(); }
};

// Copies the strings in order into a vector, so a whole list can be compared in one expectation.
std::vector<std::string> Lines(TStrings* s)
{
    std::vector<std::string> out;
    for (int i = 0; i < s->Count(); ++i)
        out.push_back(s->Strings(i));
    return out;
}

TEST(ListBox, ItemsLiveInTheWindowAndSurviveANewOne)
{
    ListForm f;
    auto* list = new TListBox(f.form);
    list->SetParent(f.form);
    TObject tag;
    list->Items()->Add("Leden");
    // Only the address of the stack-local tag is stored. Later checks compare that pointer to see
    // that it follows its item.
    list->Items()->AddObject("Únor", &tag);
    // The choice is set before any window exists and is checked again after Show.
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    f.form->Show();
    ASSERT_TRUE(list->HandleAllocated());
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->Items()->Objects(1), &tag);
    list->Items()->Insert(0, "Prosinec");
    EXPECT_EQ(Lines(list->Items()), (std::vector<std::string>{"Prosinec", "Leden", "Únor"}));
    // IndexOf ignores case. "únor" finds "Únor", now at 2 after the insert at 0.
    EXPECT_EQ(list->Items()->IndexOf("únor"), 2);
    // Sorting makes a new window; items, objects and the choice come along.
    list->SetSorted(true);
    // Sorting reorders the items to Leden, Prosinec, Únor, and the tag moves with Únor to index 2.
    EXPECT_EQ(Lines(list->Items()), (std::vector<std::string>{"Leden", "Prosinec", "Únor"}));
    EXPECT_EQ(list->Items()->Objects(2), &tag);
    list->Items()->Add("Březen");
    // In a sorted list, an added item goes to its sorted place, so "Březen" lands at 0.
    EXPECT_EQ(list->Items()->Strings(0), "Březen");
    EXPECT_THROW(list->Items()->Strings(9), EStringListError);
    list->Items()->Delete(0);
    // With only three items, index 7 leaves no choice at all (-1) instead of keeping the old one.
    list->SetItemIndex(7);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->Clear();
    EXPECT_EQ(list->Items()->Count(), 0);
}

TEST(ListBox, UserSelectionClicksAndMultiSelectKeepsSeveral)
{
    ListForm f;
    auto* list = new TListBox(f.form);
    list->SetParent(f.form);
    for (const char* s : {"a", "b", "c"})
        list->Items()->Add(s);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    f.form->Show();
    TRect r = list->ItemRect(2);
    // A press and a release 2 pixels inside the third item's rectangle. MAKELPARAM puts x in the
    // low word and y in the high word.
    SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 2, r.Top + 2));
    SendMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 2, r.Top + 2));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    list->SetItemIndex(0);
    EXPECT_EQ(clicks, 1); // the program's choice is no click
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_TRUE(list->Selected(2));
    EXPECT_FALSE(list->Selected(1));
    list->SetExtendedSelect(false); // a new window keeps the selection
    EXPECT_EQ(list->SelCount(), 2);
    // Index 3 is past the three items, so Selected throws.
    EXPECT_THROW(list->Selected(3), EListError);
}

TEST(ListBox, OwnerDrawnItemsAreMeasuredAndDrawn)
{
    ListForm f;
    auto* list = new TListBox(f.form);
    list->SetParent(f.form);
    list->SetStyle(lbOwnerDrawVariable);
    // Each item's height is 10 + 5 × index, so item 0 is 10 pixels tall and item 2 is 20.
    list->OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = 10 + Index * 5; };
    std::set<int> drawn;
    list->OnDrawItem = [&](TWinControl* c, int Index, TRect Rect, TOwnerDrawState) {
        drawn.insert(Index);
        static_cast<TListBox*>(c)->Canvas()->FillRect(Rect);
    };
    f.form->Show();
    // The items are added after Show, so the window measures each one as it arrives.
    for (const char* s : {"x", "y", "z"})
        list->Items()->Add(s);
    EXPECT_EQ(list->ItemRect(0).Height(), 10);
    EXPECT_EQ(list->ItemRect(2).Height(), 20);
    // The repaint must call OnDrawItem for every item, since all three fit in the list.
    list->Repaint();
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

// ---- Combo boxes ----------------------------------------------------------------------------------------
TEST(ComboBox, DropDownListChangeFiresOnChangeOnce)
{
    ListForm f;
    auto* combo = new TComboBox(f.form);
    combo->SetParent(f.form);
    combo->SetStyle(csDropDownList);
    for (const char* s : {"Stoupání barev", "Textura"})
        combo->Items()->Add(s);
    int changes = 0, clicks = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->OnClick = [&](TObject*) { ++clicks; };
    // This is the program's choice made before Show, so it does not count toward the single change
    // checked below.
    combo->SetItemIndex(0);
    f.form->Show();
    combo->SetFocus();
    EXPECT_EQ(combo->Text(), "Stoupání barev");
    // The down arrow moves to item 1 and fires OnChange and OnClick exactly once each.
    SimulateKey(combo, VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "Textura");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    // The program's choices fire nothing; a text picks its item or none.
    combo->SetText("stoupání barev");
    EXPECT_EQ(combo->ItemIndex(), 0);
    // In a drop-down list, a text that matches no item leaves no choice and an empty text.
    combo->SetText("Neznámé");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetItemIndex(1);
    EXPECT_EQ(changes, 1);
}

TEST(ComboBox, DropDownEditFiresOnChangeForTypingAndSelection)
{
    ListForm f;
    auto* combo = new TComboBox(f.form);
    combo->SetParent(f.form);
    // The text is set before the items exist. It stays plain edit text, so ItemIndex is -1 even
    // though "Kruh" later becomes an item.
    combo->SetText("Kruh");
    for (const char* s : {"Kruh", "Rohový", "Spektrum"})
        combo->Items()->Add(s);
    int changes = 0, dropped = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->OnDropDown = [&](TObject*) { ++dropped; };
    f.form->Show();
    EXPECT_EQ(combo->Text(), "Kruh");
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetText("Spektrum"); // the program's text: no event
    EXPECT_EQ(changes, 0);
    combo->SetFocus();
    // The first child window of this drop-down is its edit part. A character typed there is user
    // input and fires OnChange.
    HWND edit = GetWindow(combo->Handle(), GW_CHILD);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_CHAR, 'X', 1);
    EXPECT_EQ(changes, 1);
    combo->SetDroppedDown(true);
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(combo->DroppedDown());
    SimulateKey(combo, VK_DOWN);
    // These checks use at-least because choosing from the open list may fire more than one change.
    EXPECT_GE(changes, 2);
    EXPECT_GE(combo->ItemIndex(), 0);
    // Whatever item was chosen, the text must be that item's string.
    EXPECT_EQ(combo->Text(), combo->Items()->Strings(combo->ItemIndex()));
    combo->SetDroppedDown(false);
}

TEST(ComboBox, OwnerDrawComboDrawsItsItems)
{
    ListForm f;
    auto* combo = new TComboBox(f.form);
    combo->SetParent(f.form);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(18);
    for (const char* s : {"Černá", "Bílá", "Červená"})
        combo->Items()->Add(s);
    combo->SetItemIndex(2);
    std::set<int> drawn;
    bool editDrawn = false;
    combo->OnDrawItem = [&](TWinControl* c, int Index, TRect Rect, TOwnerDrawState State) {
        drawn.insert(Index);
        // odComboBoxEdit marks the call that draws the closed combo's edit part, which shows item
        // 2.
        if (State.Contains(odComboBoxEdit))
            editDrawn = true;
        TCanvas* cv = static_cast<TComboBox*>(c)->Canvas();
        cv->FillRect(Rect);
        cv->TextOut(Rect.Left + 28, Rect.Top, static_cast<TComboBox*>(c)->Items()->Strings(Index));
    };
    f.form->Show();
    combo->Repaint();
    EXPECT_TRUE(drawn.count(2));
    EXPECT_TRUE(editDrawn);
    // The window reports the item height set before it was created.
    EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), 18);
    combo->SetDroppedDown(true);
    // Drawing the open list goes through the message queue, so messages are pumped until all three
    // items are drawn or the 2000 limit runs out.
    PumpUntil([&] { return drawn.size() == 3; }, 2000);
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    combo->SetDroppedDown(false);
    // Items and the choice outlive a new window.
    combo->SetSorted(true);
    EXPECT_EQ(combo->Items()->Strings(0), "Bílá");
    EXPECT_EQ(combo->Text(), "Červená");
}

TEST(ComboBox, EscClosesAnOpenListBeforeTheCancelButtonSeesIt)
{
    ListForm f;
    auto* combo = new TComboBox(f.form);
    combo->SetParent(f.form);
    combo->SetStyle(csDropDownList);
    combo->Items()->Add("Měsíční databáze");
    auto* cancel = new TButton(f.form);
    cancel->SetParent(f.form);
    cancel->SetTop(60);
    cancel->SetCancel(true);
    int cancels = 0;
    cancel->OnClick = [&](TObject*) { ++cancels; };
    f.form->Show();
    combo->SetFocus();
    combo->SetDroppedDown(true);
    // The first Esc only closes the open list, so the Cancel button does not see it.
    SimulateKey(combo, VK_ESCAPE);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(cancels, 0);
    // With the list already closed, the second Esc reaches the Cancel button.
    SimulateKey(combo, VK_ESCAPE);
    EXPECT_EQ(cancels, 1);
}

// A descendant that asks for owner drawing in its own window style, over a drop-down with an edit.
class TSwatchCombo : public TComboBox {
public:
    using TComboBox::TComboBox;

protected:
    // Adds CBS_OWNERDRAWFIXED on top of the base class's style. The combo then draws through
    // OnDrawItem without its Style ever being set.
    void CreateParams(TCreateParams& Params) override
    {
        TComboBox::CreateParams(Params);
        Params.Style |= CBS_OWNERDRAWFIXED;
    }
};

TEST(ComboBox, DescendantsMayTurnOnOwnerDrawingInTheirWindowStyle)
{
    ListForm f;
    auto* combo = new TSwatchCombo(f.form);
    combo->SetParent(f.form);
    for (const char* s : {"Černá", "Bílá"})
        combo->Items()->Add(s);
    int drawn = 0;
    combo->OnDrawItem = [&](TWinControl*, int, TRect, TOwnerDrawState) { ++drawn; };
    f.form->Show();
    // Opening the list must draw both items through OnDrawItem.
    combo->SetDroppedDown(true);
    PumpUntil([&] { return drawn >= 2; }, 2000);
    EXPECT_GE(drawn, 2);
    combo->SetDroppedDown(false);
}

} // namespace
