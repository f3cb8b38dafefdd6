// The spin edit, currency edit, switch and colour combo box in form data, as the alarm and settings forms
// hold them: read, and written back with only what differs from the defaults.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/lx/lx_color_combo.h"
#include "controls/lx/lx_num_edit.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/lx/lx_switch.h"
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/rtl/sysutils.h"

namespace {

// A form text is read, its values are checked, and the form is written back. Values that differ
// from the defaults must appear in the output, and properties left at their defaults must not
// appear at all.
TEST(LxEditsFormData, LoadAndStoreOnlyWhatDiffers)
{
    // The expected display "1 234,50 Kč", with a non-breaking space, a decimal comma and a
    // currency suffix, depends on these Czech settings being installed.
    ScopedFormatSettings czech(CzechFormatSettings());
    // Called only for its effect, before any control is created; the return value is discarded.
    Application();
    std::unique_ptr<TComponent> form(ReadComponentFromText("object Budik: TForm\n"
                                                           "  object Hodina: TLxSpinEdit\n"
                                                           "    MaxValue = 23\n"
                                                           "    Value = 7\n"
                                                           "    AutoSize = False\n"
                                                           "  end\n"
                                                           "  object Vypinac: TLxSwitch\n"
                                                           "    Hint = 'Zapne/Vypne budík'\n"
                                                           "    StateOn = True\n"
                                                           "    TextPosition = tpBelow\n"
                                                           "  end\n"
                                                           "  object Barva: TColorComboBox\n"
                                                           "    ColorValue = clTeal\n"
                                                           "    ColorNames = ('Černá' 'Kaštanová')\n"
                                                           "  end\n"
                                                           "  object PO: TCurrencyEdit\n"
                                                           "    Enabled = False\n"
                                                           "    Value = 1234.5\n"
                                                           "  end\n"
                                                           "end\n",
                                                           nullptr));
    // FindComponent looks up children by name. The ASSERT below only guards against null results,
    // because static_cast does not check the type.
    auto* hour = static_cast<TLxSpinEdit*>(form->FindComponent("Hodina"));
    auto* sw = static_cast<TLxSwitch*>(form->FindComponent("Vypinac"));
    auto* combo = static_cast<TColorComboBox*>(form->FindComponent("Barva"));
    auto* amount = static_cast<TCurrencyEdit*>(form->FindComponent("PO"));
    ASSERT_TRUE(hour && sw && combo && amount);
    EXPECT_EQ(hour->Value(), 7);
    EXPECT_EQ(hour->MaxValue(), 23);
    EXPECT_TRUE(sw->StateOn());
    EXPECT_EQ(sw->TextPosition(), tpBelow);
    EXPECT_EQ(combo->ColorValue(), clTeal);
    EXPECT_EQ(combo->ColorNames()->Count(), 2);
    EXPECT_EQ(amount->Value(), 1234.5);
    EXPECT_EQ(amount->DisplayText(), "1\u00A0234,50 Kč");

    const std::string text = WriteComponentToText(form.get());
    for (const char* stored :
         {"MaxValue = 23", "StateOn = True", "TextPosition = tpBelow", "ColorValue = clTeal", "'Kaštanová'"})
        EXPECT_NE(text.find(stored), std::string::npos) << stored << "\n" << text;
    // These names must not appear anywhere in the written text, so even a property name containing
    // one of them would fail the check.
    for (const char* dflt : {"Increment", "ArrowKeys", "ShowFocus", "ToggleKey", "DisplayNames", "DisplayFormat",
                             "ZeroEmpty", "CheckOnExit"})
        EXPECT_EQ(text.find(dflt), std::string::npos) << dflt << "\n" << text;
    // The pointer is released from the unique_ptr so that the form is destroyed once, through
    // Free.
    static_cast<TForm*>(form.release())->Free();
}

// A switch with untouched glyphs writes no glyph data. After the user sets GlyphOn, only GlyphOn
// is stored, and reading it back restores that bitmap while GlyphOff keeps the built-in one.
TEST(LxEditsFormData, SwitchKeepsOnlyTheUsersGlyphs)
{
    Application();
    TForm form(nullptr);
    // The stack form owns the switch and destroys it at the end of the scope.
    auto* sw = new TLxSwitch(&form);
    sw->SetName("Vyp");
    sw->SetParent(&form);
    std::string text = WriteComponentToText(&form);
    EXPECT_EQ(text.find("Data"), std::string::npos) << text;
    EXPECT_EQ(text.find("Glyph"), std::string::npos) << text;

    // The 9×13 size is what the width and height checks read back from the copy.
    TBitmap mine;
    mine.SetSize(9, 13);
    sw->SetGlyphOn(&mine);
    text = WriteComponentToText(&form);
    EXPECT_NE(text.find("GlyphOn"), std::string::npos) << text;
    EXPECT_EQ(text.find("GlyphOff"), std::string::npos) << text;

    std::unique_ptr<TComponent> copy(ReadComponentFromText(text, nullptr));
    auto* back = static_cast<TLxSwitch*>(copy->FindComponent("Vyp"));
    ASSERT_NE(back, nullptr);
    // With only GlyphOn supplied by the user, UserGlyphs reports 2.
    EXPECT_EQ(back->UserGlyphs(), 2u);
    EXPECT_EQ(back->GlyphOn()->Width(), 9);
    EXPECT_EQ(back->GlyphOn()->Height(), 13);
    EXPECT_EQ(back->GlyphOff()->Height(), sw->GlyphOff()->Height());
    static_cast<TForm*>(copy.release())->Free();
}

} // namespace
