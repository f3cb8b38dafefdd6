// Form data describing a form with the standard controls: read, shown, written back and read again.
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/mask.h"
#include "platform/controls/testing.h"

#include <gtest/gtest.h>

#include <string>

// The root of the form text names this class, so both reading the text and writing it back produce
// a TStdForm.
class TStdForm : public TForm {
    DECLARE_CLASS(TStdForm, TForm)
public:
    explicit TStdForm(TComponent* AOwner) : TForm(AOwner) {}
    // Counts calls to StartClick. It is checked after Button1's click.
    int starts = 0;
    void StartClick(TObject*) { ++starts; }
    // Publishes StartClick by name. This is how "OnClick = StartClick" in the text binds to the
    // method, and how the writer emits it again.
    static void Publish(TPublisher<TStdForm>& p) { p.Method("StartClick", &TStdForm::StartClick); }
};
IMPLEMENT_CLASS(TStdForm)

namespace {

// Nested object blocks become child controls: the radio buttons end up inside GroupBox1. Property
// values are passed through each control's own rules. For example, MaskEdit1's Text goes through
// its mask, and BitBtn1's Kind supplies its caption.
const char* const kForm = R"(object StdForm: TStdForm
  Left = 100
  Top = 100
  Caption = 'Hledání'
  ClientWidth = 420
  ClientHeight = 300
  object Label1: TLabel
    Left = 8
    Top = 8
    Caption = '&Hledat:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 60
    Top = 8
    Width = 200
    Height = 21
    Hint = 'Napište Datum DD.MM.RRRR, Text, Text Doplňku, Částku XX Kč'
    ShowHint = True
    TabOrder = 0
    Text = 'Kč'
  end
  object MaskEdit1: TMaskEdit
    Left = 60
    Top = 34
    Width = 80
    Height = 21
    EditMask = '!99/99/9999;1;_'
    TabOrder = 1
    Text = '5.9.2001'
  end
  object Memo1: TMemo
    Left = 270
    Top = 8
    Width = 140
    Height = 60
    Lines = ('první' 'druhý')
    ScrollBars = ssVertical
    TabOrder = 2
  end
  object GroupBox1: TGroupBox
    Left = 8
    Top = 70
    Width = 150
    Height = 70
    Caption = 'Pole'
    TabOrder = 3
    object RadioButton1: TRadioButton
      Left = 8
      Top = 20
      Caption = 'Datum'
      TabOrder = 0
    end
    object RadioButton2: TRadioButton
      Left = 8
      Top = 40
      Caption = 'Informační text'
      Checked = True
      TabOrder = 1
    end
  end
  object RadioGroup1: TRadioGroup
    Left = 170
    Top = 70
    Width = 240
    Height = 70
    Caption = 'Barva'
    Columns = 2
    ItemIndex = 1
    Items = ('Černá' 'Bílá' 'Červená')
    TabOrder = 4
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 150
    Caption = 'Zobrazovat'
    State = cbChecked
    TabOrder = 5
  end
  object ListBox1: TListBox
    Left = 8
    Top = 175
    Width = 100
    Height = 60
    Sorted = True
    Items = ('b' 'a')
    TabOrder = 6
  end
  object ComboBox1: TComboBox
    Left = 120
    Top = 175
    Text = 'Textura'
    Style = csDropDownList
    Items = ('Stoupání barev' 'Textura')
    TabOrder = 7
  end
  object Button1: TButton
    Left = 120
    Top = 260
    Caption = 'Start'
    Default = True
    ModalResult = 1
    OnClick = StartClick
    TabOrder = 8
  end
  object BitBtn1: TBitBtn
    Left = 210
    Top = 260
    Kind = bkCancel
    TabOrder = 9
  end
  object BitBtn2: TBitBtn
    Left = 210
    Top = 230
    Caption = 'Pokračovat'
    Kind = bkOK
    TabOrder = 11
  end
  object SpeedButton1: TSpeedButton
    Left = 300
    Top = 260
    Down = True
    GroupIndex = 1
    Flat = True
    Caption = 'S'
  end
  object StaticText1: TStaticText
    Left = 300
    Top = 200
    Caption = 'Pouze vedle sebe !'
    TabOrder = 10
  end
end
)";

// Looks up a component by name and casts it to T. A missing component or one of another type
// records a failure that names it.
template <class T>
T* Find(TComponent* root, const char* name)
{
    auto* c = dynamic_cast<T*>(root->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Used on the freshly read form, the shown form and the re-read form, so the values must survive
// window creation and a write/read round trip.
void CheckForm(TComponent* f)
{
    EXPECT_EQ(Find<TLabel>(f, "Label1")->FocusControl(), Find<TEdit>(f, "Edit1"));
    EXPECT_GT(Find<TLabel>(f, "Label1")->Width(), 20); // sized to its caption
    auto* edit = Find<TEdit>(f, "Edit1");
    EXPECT_EQ(edit->Text(), "Kč");
    EXPECT_TRUE(edit->ShowHint());
    EXPECT_EQ(edit->Width(), 200);
    auto* mask = Find<TMaskEdit>(f, "MaskEdit1");
    // '!' fills short fields from the right, so "5.9.2001" becomes "_5._9.2001", with the blank
    // '_' on the left of each short part.
    EXPECT_EQ(mask->EditText(), "_5._9.2001");
    EXPECT_EQ(Find<TMemo>(f, "Memo1")->Lines()->Count(), 2);
    EXPECT_EQ(Find<TMemo>(f, "Memo1")->ScrollBars(), ssVertical);
    EXPECT_FALSE(Find<TRadioButton>(f, "RadioButton1")->Checked());
    EXPECT_TRUE(Find<TRadioButton>(f, "RadioButton2")->Checked());
    EXPECT_EQ(Find<TRadioButton>(f, "RadioButton2")->Parent(), Find<TGroupBox>(f, "GroupBox1"));
    auto* group = Find<TRadioGroup>(f, "RadioGroup1");
    EXPECT_EQ(group->ItemIndex(), 1);
    ASSERT_EQ(group->ButtonCount(), 3);
    // ItemIndex 1 checks the second of the group's buttons.
    EXPECT_TRUE(group->Buttons(1)->Checked());
    EXPECT_EQ(group->Columns(), 2);
    EXPECT_TRUE(Find<TCheckBox>(f, "CheckBox1")->Checked());
    // Sorted puts "a" first even though the text lists 'b' before it.
    EXPECT_EQ(Find<TListBox>(f, "ListBox1")->Items()->Strings(0), "a");
    // The stored text 'Textura' picks item 1 in the drop-down list.
    EXPECT_EQ(Find<TComboBox>(f, "ComboBox1")->ItemIndex(), 1);
    auto* start = Find<TButton>(f, "Button1");
    EXPECT_TRUE(start->Default());
    EXPECT_EQ(start->ModalResult(), mrOk);
    auto* bit = Find<TBitBtn>(f, "BitBtn1");
    // Kind bkCancel gives the button its caption, sets Cancel and sets the mrCancel result.
    EXPECT_EQ(bit->Caption(), "Storno");
    EXPECT_TRUE(bit->Cancel());
    EXPECT_EQ(bit->ModalResult(), mrCancel);
    EXPECT_EQ(Find<TBitBtn>(f, "BitBtn2")->Caption(), "Pokračovat"); // its own caption stays
    // bkOK still sets mrOk while the button keeps its own caption.
    EXPECT_EQ(Find<TBitBtn>(f, "BitBtn2")->ModalResult(), mrOk);
    EXPECT_TRUE(Find<TSpeedButton>(f, "SpeedButton1")->Down());
    EXPECT_TRUE(Find<TSpeedButton>(f, "SpeedButton1")->Flat());
    EXPECT_EQ(Find<TStaticText>(f, "StaticText1")->Caption(), "Pouze vedle sebe !");
}

TEST(StdFormData, FormWithTheStandardControlsReadsAndShows)
{
    // Registering the text under the class name is what lets NewForm build the form from it.
    RegisterFormData("TStdForm", kForm);
    TStdForm* f = NewForm<TStdForm>(nullptr);
    CheckForm(f);
    f->Show();
    f->Repaint();
    // Checked again after Show, because creating the windows must not lose any of the values that
    // were read.
    CheckForm(f);
    EXPECT_EQ(SendMessageW(Find<TCheckBox>(f, "CheckBox1")->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Find<TListBox>(f, "ListBox1")->Handle(), LB_GETCOUNT, 0, 0), 2);
    // The click runs StartClick through OnClick and copies the button's ModalResult 1 (mrOk) to
    // the form.
    Find<TButton>(f, "Button1")->Click();
    EXPECT_EQ(f->starts, 1);
    EXPECT_EQ(f->ModalResult(), mrOk);

    // Written back, only what differs from the defaults appears; read again, it makes the same form.
    std::string text = WriteComponentToText(f);
    EXPECT_NE(text.find("EditMask = '!99/99/9999;1;_'"), std::string::npos) << text;
    EXPECT_NE(text.find("Kind = bkCancel"), std::string::npos);
    EXPECT_EQ(text.find("'Storno'"), std::string::npos); // the kind's own caption is not stored
    // The check box is written with State, so no Checked line appears at the indentation used
    // before CheckBox1's TabOrder 5.
    EXPECT_EQ(text.find("Checked = True\n    TabOrder = 5"), std::string::npos); // a check box stores its State
    // The radio group's buttons are not written out as separate objects.
    EXPECT_EQ(text.find("object TRadioButton"), std::string::npos);
    EXPECT_NE(text.find("OnClick = StartClick"), std::string::npos);
    EXPECT_EQ(text.find("MaxLength"), std::string::npos); // a mask sets it
    // Read with no owner. The result is cast only so that Free can be called on it.
    auto* again = static_cast<TCustomForm*>(ReadComponentFromText(text, nullptr));
    CheckForm(again);
    again->Free();
    f->Free();
}

TEST(StdFormData, BadValuesAreRefusedWithTheirLine)
{
    const char* bad = "object F: TForm\n  object C: TComboBox\n    Style = csNoSuchStyle\n  end\nend\n";
    try {
        TComponent* c = ReadComponentFromText(bad, nullptr);
        // If the read unexpectedly succeeds, the form is freed before the failure is reported.
        static_cast<TCustomForm*>(c)->Free();
        FAIL() << "read a style that does not exist";
    } catch (const EFilerError& e) {
        // The bad Style value sits on the text's third line ("object F", "object C", then Style),
        // so the message must mention 3.
        EXPECT_NE(std::string(e.what()).find("3"), std::string::npos) << e.what();
    }
}

} // namespace
