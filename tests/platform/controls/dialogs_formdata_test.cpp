// Form data for the dialog components: read by class name with their published properties, written back
// with only what differs from the defaults.
#include "platform/classes/formdata.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/forms.h"
#include "platform/graphics/graphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Loads one data module holding nine dialog components from form text. It checks that each comes
// back as its own class with the listed property values, and that writing the module out and
// reading it again gives the same text. Both tests read the same text afresh and own the result
// through ModuleFree. The first test finds each child by name and downcasts it. The second
// compares the written text with a second write after a round trip, and checks that default values
// are left out.
const char* const kModule = R"(object Dm: TDataModule
  object SaveTxt: TSaveDialog
    DefaultExt = 'TXT'
    Filter = 'Textový soubor [*.txt]|*.txt'
    Options = [ofOverwritePrompt, ofHideReadOnly]
    Title = 'Uložit obsah jako TXT soubor'
  end
  object OpenPictureDialog1: TOpenPictureDialog
    Title = 'Obrázek pro pozadí Hlavního okna'
  end
  object SavePictureDialog1: TSavePictureDialog
    Filter = 'Obrázek *.BMP|*.BMP'
    FilterIndex = 2
  end
  object ColorDialog1: TColorDialog
    Color = 14286847
    CustomColors = ('ColorA=FFFFFF' 'ColorB=00FF00')
    Options = [cdFullOpen]
  end
  object FontDialog1: TFontDialog
    Font.Name = 'Arial'
    Device = fdBoth
    MinFontSize = 8
  end
  object FindDialog1: TFindDialog
    FindText = 'Nájem'
    Options = [frDown, frMatchCase]
  end
  object ReplaceDialog1: TReplaceDialog
    ReplaceText = 'Plyn'
  end
  object PrintDialog1: TPrintDialog
    Copies = 2
    Options = [poPageNums]
    PrintRange = prPageNums
  end
  object PrinterSetupDialog1: TPrinterSetupDialog
    HelpContext = 7
  end
end
)";

// Deleter for the module read from text: unique_ptr calls Free on it instead of delete. The cast
// holds because the root object in kModule is a TDataModule.
struct ModuleFree {
    void operator()(TComponent* c) const { static_cast<TDataModule*>(c)->Free(); }
};

TEST(DialogsFormData, DialogComponentsAreMadeByNameWithTheirProperties)
{
    // A null owner, so only dm frees the module, even when a failed ASSERT ends the test early.
    std::unique_ptr<TComponent, ModuleFree> dm(ReadComponentFromText(kModule, nullptr));
    auto* save = dynamic_cast<TSaveDialog*>(dm->FindComponent("SaveTxt"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->DefaultExt(), "TXT");
    EXPECT_EQ(save->Filter(), "Textový soubor [*.txt]|*.txt");
    EXPECT_EQ(save->Options(), (TOpenOptions{ofOverwritePrompt, ofHideReadOnly}));
    EXPECT_EQ(save->Title(), "Uložit obsah jako TXT soubor");

    // kModule sets no Filter for this dialog, so the value checked is the picture dialog's
    // default, the one GraphicFilter builds.
    auto* openPicture = dynamic_cast<TOpenPictureDialog*>(dm->FindComponent("OpenPictureDialog1"));
    ASSERT_NE(openPicture, nullptr);
    EXPECT_EQ(openPicture->Filter(), GraphicFilter());
    auto* savePicture = dynamic_cast<TSavePictureDialog*>(dm->FindComponent("SavePictureDialog1"));
    ASSERT_NE(savePicture, nullptr);
    EXPECT_EQ(savePicture->Filter(), "Obrázek *.BMP|*.BMP");
    EXPECT_EQ(savePicture->FilterIndex(), 2);

    auto* color = dynamic_cast<TColorDialog*>(dm->FindComponent("ColorDialog1"));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->Color(), 14286847);
    // The two quoted strings in CustomColors become two list entries.
    EXPECT_EQ(color->CustomColors()->Count(), 2);
    EXPECT_TRUE(color->Options().Contains(cdFullOpen));

    auto* font = dynamic_cast<TFontDialog*>(dm->FindComponent("FontDialog1"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Font()->Name(), "Arial");
    EXPECT_EQ(font->Device(), fdBoth);
    EXPECT_EQ(font->MinFontSize(), 8);

    auto* find = dynamic_cast<TFindDialog*>(dm->FindComponent("FindDialog1"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->FindText(), "Nájem");
    EXPECT_EQ(find->Options(), (TFindOptions{frDown, frMatchCase}));
    auto* replace = dynamic_cast<TReplaceDialog*>(dm->FindComponent("ReplaceDialog1"));
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->ReplaceText(), "Plyn");

    auto* print = dynamic_cast<TPrintDialog*>(dm->FindComponent("PrintDialog1"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->Copies(), 2);
    EXPECT_EQ(print->PrintRange(), prPageNums);
    auto* setup = dynamic_cast<TPrinterSetupDialog*>(dm->FindComponent("PrinterSetupDialog1"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->HelpContext(), 7);
}

TEST(DialogsFormData, WritingGivesBackWhatWasRead)
{
    std::unique_ptr<TComponent, ModuleFree> dm(ReadComponentFromText(kModule, nullptr));
    const std::string written = WriteComponentToText(dm.get());
    // Defaults stay out: the picture dialog's own filter and an untouched filter index.
    EXPECT_EQ(written.find(GraphicFilter()), std::string::npos) << written;
    // Nine children, one for each dialog in kModule; a dropped or duplicated component changes the
    // count.
    EXPECT_EQ(ParseFormData(written).children.size(), 9u);
    // Reading the written text and writing it again must give the same text, so the written form
    // stays stable across round trips.
    std::unique_ptr<TComponent, ModuleFree> again(ReadComponentFromText(written, nullptr));
    EXPECT_EQ(WriteComponentToText(again.get()), written);
    EXPECT_NE(written.find("Filter = 'Obrázek *.BMP|*.BMP'"), std::string::npos) << written;
    EXPECT_NE(written.find("Color = 14286847"), std::string::npos) << written;
}

} // namespace
