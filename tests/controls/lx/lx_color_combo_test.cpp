// TColorComboBox: the list with Czech and standard names, ColorValue <-> selection, events on change only.
#include "controls/lx/lx_color_combo.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"

namespace {

struct ComboFixture {
    TForm* form = nullptr;
    TColorComboBox* box = nullptr;
    int changes = 0;
    explicit ComboFixture(TOwnerDrawComboStyle style = ocsDropDownList)
    {
        Application();
        form = new TForm(nullptr);
        box = new TColorComboBox(form);
        box->SetStyle(style);
        box->SetParent(form);
        box->SetWidth(160);
        box->OnChange = [this](TObject*) { ++changes; };
        box->HandleNeeded();
    }
    ~ComboFixture() { delete form; }
};

TEST(LxColorCombo, NamesComeFromColorNamesOrTheStandardName)
{
    ComboFixture f;
    ASSERT_EQ(f.box->Items()->Count(), 16);
    EXPECT_EQ(f.box->Items()->Strings(0), "Black");
    EXPECT_EQ(f.box->Items()->Strings(13), "Fuchsia");
    // Six Czech names, one empty line: the rest keep their own names.
    f.box->SetColorValue(clRed);
    f.box->ColorNames()->SetText("Černá\nKaštanová\nZelená\n\nNámořnická modř\nFialová\n");
    EXPECT_EQ(f.box->Items()->Strings(0), "Černá");
    EXPECT_EQ(f.box->Items()->Strings(3), "Olive");
    EXPECT_EQ(f.box->Items()->Strings(5), "Fialová");
    EXPECT_EQ(f.box->Items()->Strings(6), "Teal");
    EXPECT_EQ(f.box->ColorValue(), clRed); // the window was made again and kept the colour
    EXPECT_EQ(f.box->ItemIndex(), 9);
}

TEST(LxColorCombo, ColorValueAndSelectionFollowEachOther)
{
    ComboFixture f;
    struct Case {
        TColor value;
        int index;
    };
    const Case cases[] = {{clBlack, 0},           {clNavy, 4},    {clSilver, 8}, {clWhite, 15},
                          {TColor(0x123456), -1}, {clBtnFace, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        f.box->SetColorValue(c.value);
        EXPECT_EQ(f.box->ItemIndex(), c.index);
        EXPECT_EQ(f.box->ColorValue(), c.value); // kept even when not in the list
    }
    // Picking an item sets the colour and fires once.
    f.changes = 0;
    f.box->SetItemIndex(12);
    f.box->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), 0);
    EXPECT_EQ(f.box->ColorValue(), clBlue);
    EXPECT_EQ(f.changes, 1);
    f.box->SetColorValue(clBlue); // selected and equal: nothing
    EXPECT_EQ(f.changes, 1);
    f.box->SetColorValue(clLime);
    EXPECT_EQ(f.changes, 2);
}

TEST(LxColorCombo, EditableStyleShowsAndReadsTypedNames)
{
    ComboFixture f(ocsDropDown);
    f.box->SetColorValue(clBtnFace);
    EXPECT_EQ(f.box->ItemIndex(), -1);
    EXPECT_EQ(f.box->Text(), "BtnFace");
    f.box->SetText("Yellow");
    EXPECT_EQ(f.box->ColorValue(), clYellow);
    f.box->SetText("$00102030");
    EXPECT_EQ(f.box->ColorValue(), TColor(0x102030));
    f.box->SetText("nesmysl"); // neither a name nor a number: the stored colour
    EXPECT_EQ(f.box->ColorValue(), clBtnFace);
}

} // namespace
