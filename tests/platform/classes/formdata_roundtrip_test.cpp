// Form data: text round trips, defaults, binary data, events, references, loading order, inherited forms.
#include <gtest/gtest.h>

#include "formdata_fixture.h"

namespace {

// The owner takes the new widget, so callers never delete it themselves.
TTestWidget* Widget(TComponent* owner, const std::string& name)
{
    auto* w = new TTestWidget(owner);
    w->SetName(name);
    return w;
}

// A form with a value in every property kind.
std::unique_ptr<TTestForm> RichForm()
{
    // This registration lets Color values read and write as clRed or clWhite.
    RegisterTestColors();
    auto form = std::make_unique<TTestForm>(nullptr);
    form->SetName("Form1");
    form->SetTag(7);
    TTestWidget* a = Widget(form.get(), "Panel1");
    TTestWidget* b = Widget(form.get(), "Button1");
    a->SetLeft(-12);
    // -32768 is the smallest int16_t, the lower edge of Small's range.
    a->SetSmall(-32768);
    a->SetVisible(false);
    a->SetAlign(taClient);
    a->SetOptions({toTwo, toThree});
    // The caption mixes quotes, CR LF, a tab, a 100-character run and non-ASCII letters. The text
    // test expects it split into quoted pieces, # codes and " +" continuation lines.
    a->SetCaption("Příliš 'žluťoučký' kůň\r\núpěl\t" + std::string(100, 'x') + "ďábelské ódy");
    a->SetPasswordChar(U'ž');
    a->SetRatio(0.1);
    a->SetAmount(1234.5678);
    a->SetColor(0x0000FF);
    a->SetBuddy(b);
    a->Font()->SetName("Tahoma");
    a->Font()->SetSize(11);
    auto* col = static_cast<TTestItem*>(a->Columns()->Add());
    col->SetCaption("Datum");
    // This second column stays at its defaults and is written as an empty item.
    a->Columns()->Add();
    a->Lines()->Add("první");
    // An empty line must survive as '' in the Lines list.
    a->Lines()->Add("");
    a->SetOnClick(TNotifyEvent(form.get(), &TTestForm::WidgetClick));
    a->OnKey = TEvent<void(TObject*, int&)>(form.get(), &TTestForm::KeyPress);
    std::vector<uint8_t> data(300);
    // Each byte is i*7 mod 256, so the first four are 00 07 0E 15, which the format test looks for
    // in the Data block.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    a->SetData(data);
    // 123456 has no registered name, so it is written as a number.
    b->SetColor(123456);
    b->SetBuddy(b);
    return form;
}

} // namespace

TEST(FormDataRoundTrip, WrittenTreeReadsBackEqual)
{
    auto form = RichForm();
    std::string text = WriteComponentToText(form.get());
    auto copy = std::make_unique<TTestForm>(nullptr);
    ReadComponentFromText(text, copy.get());
    // Writing the copy must give back exactly the same text, so one read and write loses nothing.
    EXPECT_EQ(WriteComponentToText(copy.get()), text);

    auto* a = static_cast<TTestWidget*>(copy->FindComponent("Panel1"));
    auto* src = static_cast<TTestWidget*>(form->FindComponent("Panel1"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(copy->Name(), "Form1");
    EXPECT_EQ(copy->Tag(), 7);
    EXPECT_EQ(a->Caption(), src->Caption());
    EXPECT_EQ(a->PasswordChar(), U'ž');
    EXPECT_EQ(a->Small(), -32768);
    EXPECT_DOUBLE_EQ(a->Ratio(), 0.1);
    EXPECT_DOUBLE_EQ(a->Amount(), 1234.5678);
    EXPECT_EQ(a->Options(), (TTestOptions{toTwo, toThree}));
    EXPECT_EQ(a->Buddy(), copy->FindComponent("Button1"));
    EXPECT_EQ(a->Font()->Name(), "Tahoma");
    ASSERT_EQ(a->Columns()->Count(), 2);
    EXPECT_EQ(a->Columns()->ItemsAs<TTestItem>(0)->Caption(), "Datum");
    ASSERT_EQ(a->Lines()->Count(), 2);
    EXPECT_EQ(a->Lines()->Strings(0), "první");
    EXPECT_EQ(a->Data(), src->Data());
    // The copy's OnClick must call WidgetClick on the copy form, not on the original. So clicks
    // records a only in copy.
    a->OnClick()(a);
    EXPECT_EQ(copy->clicks, (std::vector<TObject*>{a}));
    int key = 65;
    a->OnKey(a, key);
    EXPECT_EQ(key, 0);
}

TEST(FormDataRoundTrip, TextShowsTheFormat)
{
    auto form = RichForm();
    std::string text = WriteComponentToText(form.get());
    // Each piece checks one detail of the text format: indentation, names for enums, sets and
    // colours, references, handler names, list and collection syntax, string splitting and hex
    // data.
    for (const char* piece : {"object Form1: TTestForm\n", "  object Panel1: TTestWidget\n", "Align = taClient",
                              "Options = [toTwo, toThree]", "Visible = False", "Color = clRed", "Color = 123456",
                              "Font.Name = 'Tahoma'", "Buddy = Button1", "OnClick = WidgetClick", "OnKey = KeyPress",
                              "Lines = (\n      'první'\n      '')", "'žluťoučký'", "#13#10'úpěl'#9'", " +\n",
                              "Columns = <\n      item\n        Caption = 'Datum'\n      end\n      item\n      end>",
                              "Data = {\n      00070E15", "Amount = 1234.5678"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
}

TEST(FormDataRoundTrip, DefaultsAndUnstoredValuesAreNotWritten)
{
    TTestForm form(nullptr);
    form.SetName("Form1");
    TTestWidget* w = Widget(&form, "W");
    // With every value at its default, only the object headers and end lines are written.
    EXPECT_EQ(WriteComponentToText(&form), "object Form1: TTestForm\n  object W: TTestWidget\n  end\nend\n");
    w->SetLeft(5);
    w->SetLeft(0); // back to its default
    w->SetCaption("<skip>"); // its stored rule says no
    // A lambda has no method name on the form, so OnClick is not written.
    w->SetOnClick([](TObject*) {}); // a lambda is no form data
    EXPECT_EQ(WriteComponentToText(&form), "object Form1: TTestForm\n  object W: TTestWidget\n  end\nend\n");
}

TEST(FormDataRoundTrip, BinaryPayloadSurvivesEveryByte)
{
    TTestForm form(nullptr);
    form.SetName("Form1");
    std::vector<uint8_t> all(256);
    // 255 - i puts every byte value into the payload exactly once, in reverse order.
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    Widget(&form, "W")->SetData(all);
    TTestForm copy(nullptr);
    ReadComponentFromText(WriteComponentToText(&form), &copy);
    EXPECT_EQ(static_cast<TTestWidget*>(copy.FindComponent("W"))->Data(), all);
}

TEST(FormDataReading, ParsesStringsNumbersAndNestedChildren)
{
    // The text starts with a UTF-8 byte order mark and mixes CRLF with LF. It uses a $ hex
    // integer, #39 and #$17E character codes joined by " +", an exponent float, an integer for a
    // Currency, a #42 character and an explicit + sign.
    const char* text = "\xEF\xBB\xBF"
                       "object Main: TTestForm\r\n"
                       "  object Outer: TTestWidget\n"
                       "    Left = $10\n"
                       "    Caption = 'a'#39'b'#$17E +\n"
                       "      'c' + #10\n"
                       "    Ratio = -2.5E3\n"
                       "    Amount = 3\n"
                       "    PasswordChar = #42\n"
                       "    IsWide = True\n"
                       "    object Inner: TTestWidget\n"
                       "      Left = +3\n"
                       "    end\n"
                       "  end\n"
                       "end\n";
    TestLog().clear();
    std::unique_ptr<TComponent> root(ReadComponentFromText(text, nullptr));
    ASSERT_TRUE(root->Is<TTestForm>());
    auto* outer = static_cast<TTestWidget*>(root->FindComponent("Outer"));
    auto* inner = static_cast<TTestWidget*>(root->FindComponent("Inner"));
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(inner->Owner(), root.get()); // the form owns every component; nesting gives the parent
    EXPECT_EQ(inner->ParentSeen(), outer);
    EXPECT_EQ(outer->ParentSeen(), root.get());
    // Left = $10 is read first, then IsWide = True overrides it to 1000.
    EXPECT_EQ(outer->Left(), 1000);
    EXPECT_EQ(outer->Caption(), "a'bžc\n");
    EXPECT_DOUBLE_EQ(outer->Ratio(), -2500);
    EXPECT_DOUBLE_EQ(outer->Amount(), 3);
    EXPECT_EQ(outer->PasswordChar(), U'*');
    EXPECT_EQ(inner->Left(), 3);
    // Loaded runs root first, then the children in text order, once each.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"loaded Main", "loaded Outer", "loaded Inner"}));
    EXPECT_FALSE(outer->LoadingSeenInLoaded());
    EXPECT_FALSE(root->ComponentState().Contains(csLoading));
}

TEST(FormDataReading, ReferencesResolveBeforeLoadedEvenForwards)
{
    const char* text = "object F: TTestForm\n"
                       "  object A: TTestWidget\n    Buddy = B\n  end\n"
                       "  object B: TTestWidget\n    Buddy = F\n  end\n"
                       "end\n";
    TTestForm form(nullptr);
    // The first text fails because its Buddy names F, the form, which is not a TTestWidget.
    EXPECT_THROW(ReadComponentFromText(text, &form), EFilerError); // F is a form, not a TTestWidget
    // The failed read leaves no component behind in the form.
    EXPECT_EQ(form.ComponentCount(), 0);

    const char* good = "object F: TTestForm\n"
                       "  object A: TTestWidget\n    Buddy = B\n  end\n"
                       "  object B: TTestWidget\n  end\n"
                       "end\n";
    TTestForm form2(nullptr);
    ReadComponentFromText(good, &form2);
    auto* a = static_cast<TTestWidget*>(form2.FindComponent("A"));
    // B appears after A in the text, yet A's buddy is already set when A's Loaded runs.
    EXPECT_EQ(a->BuddyInLoaded(), form2.FindComponent("B"));
}

TEST(FormDataReading, ReferencesToAnotherFormWaitForIt)
{
    TTestForm form(nullptr);
    // Module7 does not exist yet, so the reference stays unresolved and Buddy stays null after
    // reading.
    ReadComponentFromText("object Form7: TTestForm\n object A: TTestWidget\n  Buddy = Module7.Target\n end\nend\n",
                          &form);
    auto* a = static_cast<TTestWidget*>(form.FindComponent("A"));
    EXPECT_EQ(a->Buddy(), nullptr);
    {
        TTestModule module(nullptr);
        ReadComponentFromText("object Module7: TTestModule\n object Target: TTestWidget\n end\nend\n", &module);
        // Reading Module7 resolves the waiting reference from the first form.
        EXPECT_EQ(a->Buddy(), module.FindComponent("Target"));
        // The lookup works with "module7", so the global name match ignores case.
        EXPECT_EQ(FindGlobalComponent("module7"), &module);
        std::string text = WriteComponentToText(&form);
        EXPECT_NE(text.find("Buddy = Module7.Target"), std::string::npos) << text;
    }
    // Destroying the module at the end of the block clears A's buddy through free notification,
    // and removes the module from the global lookup.
    EXPECT_EQ(a->Buddy(), nullptr); // free notification
    EXPECT_EQ(FindGlobalComponent("Module7"), nullptr);
}

// body is appended after the two header lines of each case. message must match the thrown error
// text exactly.
struct BadForm {
    const char* body;
    const char* message;
};

class FormDataErrors : public ::testing::TestWithParam<BadForm> {};

TEST_P(FormDataErrors, NameTheFormTheLineAndTheCulprit)
{
    std::string text = std::string("object Form1: TTestForm\n  object W: TTestWidget\n") + GetParam().body;
    TTestForm form(nullptr);
    TestLog().clear();
    try {
        ReadComponentFromText(text, &form);
        FAIL() << "no error for " << GetParam().body;
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), GetParam().message);
    }
    // Nothing read stays behind, and nothing is left loading.
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
    // The widget W never receives Loaded when the read fails.
    EXPECT_EQ(std::count(TestLog().begin(), TestLog().end(), "loaded W"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormDataErrors,
    ::testing::Values(
        BadForm{"    Foo = 1\n  end\nend\n", "Form1 (řádek 3): vlastnost Foo neexistuje"},
        BadForm{"    Font.Bar = 1\n  end\nend\n", "Form1 (řádek 3): vlastnost Font.Bar neexistuje"},
        BadForm{"  end\n  object X: TNoSuchClass\n  end\nend\n", "Form1 (řádek 4): třída TNoSuchClass neexistuje"},
        BadForm{"  end\n  object X: TTestFont\n  end\nend\n", "Form1 (řádek 4): třída TTestFont není komponenta"},
        BadForm{"    OnClick = NoSuchHandler\n  end\nend\n", "Form1 (řádek 3): metoda NoSuchHandler neexistuje"},
        BadForm{"    OnClick = KeyPress\n  end\nend\n",
                "Form1 (řádek 3): metoda KeyPress nemá parametry události OnClick"},
        BadForm{"    Align = alLeft\n  end\nend\n", "Form1 (řádek 3): neplatná hodnota vlastnosti Align"},
        BadForm{"    Options = [toOne, toFour]\n  end\nend\n", "Form1 (řádek 3): neplatná hodnota vlastnosti Options"},
        BadForm{"    Left = 'x'\n  end\nend\n", "Form1 (řádek 3): neplatná hodnota vlastnosti Left"},
        BadForm{"    Small = 40000\n  end\nend\n", "Form1 (řádek 3): Small: Range check error"},
        BadForm{"    Color = clPurple\n  end\nend\n", "Form1 (řádek 3): neplatná hodnota vlastnosti Color"},
        BadForm{"    Buddy = Nobody\n  end\nend\n", "Form1 (řádek 3): komponenta Nobody neexistuje"},
        BadForm{"    Data = 'x'\n  end\nend\n", "Form1 (řádek 3): Data: neplatná hodnota"},
        BadForm{"    Caption = 'open\n  end\nend\n", "Form1 (řádek 3): neukončený řetězec"},
        BadForm{"    Data = {ABC}\n  end\nend\n", "Form1 (řádek 3): lichý počet šestnáctkových číslic"},
        BadForm{"    Left = 99999999999999999999\n  end\nend\n", "Form1 (řádek 3): neplatné číslo"},
        BadForm{"    Caption = #1114112\n  end\nend\n", "Form1 (řádek 3): neplatný kód znaku"},
        BadForm{"  end\n  inherited Missing: TTestWidget\n  end\nend\n",
                "Form1 (řádek 4): komponenta Missing neexistuje"},
        BadForm{"  end\n  object W: TTestWidget\n  end\nend\n", "Form1 (řádek 4): A component named W already exists"},
        BadForm{"  end\nend\nend\n", "Form1 (řádek 5): za koncem formuláře následují další data"},
        BadForm{"  end\n", "Form1 (řádek 4): chybí end"}));

TEST(FormDataReading, WrongRootClassAndDeepNestingFail)
{
    TTestForm form(nullptr);
    // The text's root class TTestModule does not match the TTestForm it is read into.
    EXPECT_THROW(ReadComponentFromText("object X: TTestModule\nend\n", &form), EFilerError);
    std::string deep = "object X: TTestForm\n";
    // The 200 unclosed "Lines = (" openings must be rejected as EFilerError.
    for (int i = 0; i < 200; ++i)
        deep += "Lines = (";
    EXPECT_THROW(ReadComponentFromText(deep, &form), EFilerError);
    // Empty text has no object header and fails the same way.
    EXPECT_THROW(ReadComponentFromText("", &form), EFilerError);
}

TEST(FormDataInherited, DescendantDataChangesAncestorComponentsAndLoadsOnce)
{
    // Form data is registered under the class name. TTestForm2's data starts with inherited and
    // changes only what differs from BaseForm.
    RegisterFormData("TTestForm", "object BaseForm: TTestForm\n"
                                  "  object Ok: TTestWidget\n    Left = 10\n    Caption = 'OK'\n  end\n"
                                  "end\n");
    RegisterFormData("TTestForm2", "inherited BaseForm: TTestForm2\n"
                                   "  inherited Ok: TTestWidget\n    Left = 20\n    OnClick = Form2Click\n  end\n"
                                   "  object Extra: TTestWidget\n  end\n"
                                   "end\n");
    TestLog().clear();
    TTestForm2 form(nullptr);
    // The ancestor's data and then the descendant's are applied to one form. Ok ends with Left 20
    // from the descendant and Caption OK from the ancestor, and the log shows each component
    // loaded exactly once.
    ASSERT_TRUE(InitInheritedComponent(&form, TComponent::StaticClass()));
    auto* ok = static_cast<TTestWidget*>(form.FindComponent("Ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Left(), 20);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_NE(form.FindComponent("Extra"), nullptr);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"loaded BaseForm", "loaded Ok", "loaded Extra"}));

    // Written against its ancestor, only the differences appear.
    TTestForm ancestor(nullptr);
    ASSERT_TRUE(InitInheritedComponent(&ancestor, TComponent::StaticClass()));
    // Written against a TTestForm built from the same data, only the differences appear: Caption
    // 'OK' is left out because the ancestor already has it.
    EXPECT_EQ(WriteComponentToText(&form, &ancestor),
              "inherited BaseForm: TTestForm2\n"
              "  inherited Ok: TTestWidget\n    Left = 20\n    OnClick = Form2Click\n  end\n"
              "  object Extra: TTestWidget\n  end\n"
              "end\n");
    // A class name with no registered data throws EResNotFound.
    EXPECT_THROW(ReadComponentRes("TNoFormData", nullptr), EResNotFound);
}
