// The single-field controls over a real table: what they show, what typing and clicking do to the row, and
// what reaches the file when the row is posted.
#include "dbctrls_fixture.h"

#include "platform/graphics/bitmap.h"

namespace {

template <class C>
C* Place(DbForm& f, const std::string& field, int top)
{
    auto* c = new C(f.form);
    c->SetParent(f.form);
    c->SetBounds(8, top, 200, 24);
    c->SetDataSource(f.source);
    c->SetDataField(field);
    return c;
}

TEST(DBEdit, ShowsTheFieldAndWritesThroughOnPost)
{
    DbForm f;
    auto* edit = Place<TDBEdit>(f, "Text 80", 8);
    auto* amount = Place<TDBEdit>(f, "Castka", 40);
    f.Show();
    EXPECT_EQ(edit->Text(), "Nájem");
    EXPECT_EQ(amount->Text(), "-5\u00a0000,00 Kč"); // display text while it has no focus
    EXPECT_EQ(edit->MaxLength(), 80);

    // Typing puts the row into edit state; the value reaches the field only with the post.
    edit->SetFocus();
    Application()->ProcessMessages();
    edit->SelectAll();
    f.Type("Nájemné");
    EXPECT_EQ(f.table->State(), dsEdit);
    EXPECT_EQ(f.table->FieldByName("Text 80")->AsString(), "Nájem");
    f.table->Post();
    EXPECT_EQ(f.FileText(0), "Nájemné");

    // The focused edit shows the edit text, which can be typed back.
    amount->SetFocus();
    Application()->ProcessMessages();
    EXPECT_EQ(amount->Text(), "-5000,00");
    amount->SelectAll();
    f.Type("-4800,5");
    edit->SetFocus(); // leaving writes the value into the row
    Application()->ProcessMessages();
    EXPECT_EQ(f.table->FieldByName("Castka")->AsFloat(), -4800.5);
    EXPECT_EQ(amount->Text(), "-4\u00a0800,50 Kč");
    f.table->Next(); // moving on posts
    EXPECT_EQ(f.FileText(0, "Castka"), "-4800.5");
    EXPECT_EQ(edit->Text(), "Plyn");

    // Pasting is typing too: the row goes into edit state first.
    f.table->Cancel();
    f.table->Prior();
    edit->SetFocus();
    Application()->ProcessMessages();
    edit->SelectAll();
    SendMessageW(edit->Handle(), WM_CLEAR, 0, 0);
    EXPECT_EQ(f.table->State(), dsEdit);
    EXPECT_EQ(edit->Text(), "");
    f.table->Cancel();
    f.table->Next();

    // Esc gives the field's value back.
    edit->SetFocus();
    Application()->ProcessMessages();
    f.Type("x");
    f.Key(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "Plyn");
}

TEST(DBEdit, HiddenEditCarriesProgramTextIntoTheField)
{
    DbForm f;
    auto* hidden = Place<TDBEdit>(f, "", 8);
    hidden->SetVisible(false);
    hidden->SetCharCase(ecUpperCase);
    int changes = 0;
    hidden->OnChange = [&](TObject*) { ++changes; };
    hidden->SetDataField("Text 80"); // chosen at run time
    EXPECT_EQ(hidden->Text(), "Nájem");
    EXPECT_GE(changes, 1); // loading the value is a change too

    f.table->Edit();
    hidden->SetText("plyn a voda");
    f.table->Post();
    EXPECT_EQ(f.FileText(0), "PLYN A VODA");

    // Without text of its own the edit writes nothing: another field set by the program stays.
    f.table->Edit();
    f.table->FieldByName("Text 80")->SetAsString("Z programu");
    f.table->Post();
    EXPECT_EQ(f.FileText(0), "Z programu");
}

TEST(DBEdit, TypingIntoAnEmptyTableStartsARow)
{
    DbForm f(std::vector<TLedgerRow>{});
    auto* edit = Place<TDBEdit>(f, "Text 80", 8);
    f.Show();
    edit->SetFocus();
    Application()->ProcessMessages();
    f.Type("Jan Novák");
    EXPECT_EQ(f.table->State(), dsInsert);
    f.table->Post();
    EXPECT_EQ(f.FileRows(), 1);
    EXPECT_EQ(f.FileText(0), "Jan Novák");
}

TEST(DBEdit, ReadOnlyRefusesTypingAndABadValueKeepsTheFocus)
{
    DbForm f;
    auto* edit = Place<TDBEdit>(f, "Text 80", 8);
    auto* amount = Place<TDBEdit>(f, "Castka", 40);
    f.Show();
    edit->SetReadOnly(true);
    edit->SetFocus();
    Application()->ProcessMessages();
    f.Type("x");
    EXPECT_EQ(f.table->State(), dsBrowse);
    EXPECT_EQ(edit->Text(), "Nájem");

    amount->SetFocus();
    Application()->ProcessMessages();
    amount->SelectAll();
    f.Type("abc");
    {
        TScriptedUser user;
        user.AnswerMessageBox("abc", IDOK);
        edit->SetFocus();
        Application()->ProcessMessages();
        EXPECT_TRUE(user.Done());
    }
    EXPECT_EQ(amount->Text(), "abc"); // what was typed stays to be corrected
    EXPECT_EQ(f.table->State(), dsEdit);
    EXPECT_EQ(f.FileText(0, "Castka"), "-5000");
    f.table->Cancel();
    EXPECT_EQ(f.table->State(), dsBrowse);
}

TEST(DBText, ShowsTheDisplayTextOfTheCurrentRow)
{
    DbForm f;
    auto* text = Place<TDBText>(f, "Castka", 8);
    EXPECT_EQ(text->Caption(), "-5\u00a0000,00 Kč");
    f.table->Last();
    EXPECT_EQ(text->Caption(), "30\u00a0000,00 Kč");
    f.table->Close();
    EXPECT_EQ(text->Caption(), "");
}

TEST(DBMemo, ShowsAndWritesTheMemoWithChangeEvents)
{
    DbForm f;
    f.table->Edit();
    f.table->FieldByName("Memo Polozka 10")->SetAsString("první řádek\r\ndruhý řádek");
    f.table->Post();
    auto* memo = Place<TDBMemo>(f, "Memo Polozka 10", 8);
    memo->SetHeight(80);
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    f.Show();
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(1), "druhý řádek");

    memo->SetFocus();
    Application()->ProcessMessages();
    changes = 0;
    f.Key(VK_END, {ssCtrl});
    f.Type("!");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.table->State(), dsEdit);
    f.table->Post();
    EXPECT_EQ(f.FileText(0, "Memo Polozka 10"), "první řádek\r\ndruhý řádek!");

    // A hidden memo set by the program writes the same way.
    f.table->Next();
    f.table->Edit();
    memo->Lines()->SetText("z programu");
    f.table->Post();
    EXPECT_NE(f.FileText(1, "Memo Polozka 10").find("z programu"), std::string::npos);
}

TEST(DBCheckBox, FlagsAndValueListsMapToTheBox)
{
    DbForm f;
    auto* flag = new TDBCheckBox(f.form);
    flag->SetParent(f.form);
    flag->SetDataSource(f.source);
    flag->SetDataField("Logical");
    auto* word = new TDBCheckBox(f.form);
    word->SetParent(f.form);
    word->SetTop(30);
    word->SetValueChecked("Ano;A");
    word->SetValueUnchecked("Ne");
    word->SetDataSource(f.source);
    word->SetDataField("Text 80");
    f.Show();
    EXPECT_EQ(flag->State(), cbUnchecked); // null, no grayed state allowed
    EXPECT_EQ(word->State(), cbGrayed); // "Nájem" is neither

    // A click puts the row into edit state; the post writes the flag and the first checked value.
    SendMessageW(flag->Handle(), BM_CLICK, 0, 0);
    Application()->ProcessMessages();
    EXPECT_TRUE(flag->Checked());
    EXPECT_EQ(f.table->State(), dsEdit);
    SendMessageW(word->Handle(), BM_CLICK, 0, 0);
    Application()->ProcessMessages();
    EXPECT_TRUE(word->Checked());
    f.table->Post();
    TParadoxTable t(f.Path(), TParadoxTable::TMode::ReadOnly);
    EXPECT_TRUE(t.ReadField(0, t.FieldIndex("Logical")).AsBoolean());
    EXPECT_EQ(t.ReadField(0, t.FieldIndex("Text 80")).AsString(), "Ano");

    f.table->Edit();
    f.table->FieldByName("Text 80")->SetAsString("a");
    EXPECT_EQ(word->State(), cbChecked); // compared without case
    f.table->FieldByName("Text 80")->SetAsString("Ne");
    EXPECT_EQ(word->State(), cbUnchecked);
    f.table->Cancel();
}

TEST(DBRadioGroup, ValuesStandForTheItems)
{
    DbForm f({{"2", 0, 0, 1}, {"3", 0, 0, 2}});
    auto* group = new TDBRadioGroup(f.form);
    group->SetParent(f.form);
    group->SetBounds(8, 8, 200, 100);
    group->Items()->Add("jedna");
    group->Items()->Add("dvě");
    group->Items()->Add("tři");
    group->Values()->Add("1");
    group->Values()->Add("2"); // "tři" stands for itself
    group->SetDataSource(f.source);
    group->SetDataField("Text 80");
    f.Show();
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(group->Value(), "2");
    f.table->Next();
    EXPECT_EQ(group->ItemIndex(), -1);

    SendMessageW(group->Buttons(2)->Handle(), BM_CLICK, 0, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(f.table->State(), dsEdit);
    f.table->Post();
    EXPECT_EQ(f.FileText(1), "tři");
}

TEST(DBListAndCombo, ChoosingAnItemWritesIt)
{
    DbForm f;
    auto* list = Place<TDBListBox>(f, "Text 80", 8);
    list->SetHeight(80);
    auto* combo = Place<TDBComboBox>(f, "Text 80", 100);
    for (const char* s : {"Nájem", "Plyn", "Voda"}) {
        list->Items()->Add(s);
        combo->Items()->Add(s);
    }
    list->SetDataField("");
    list->SetDataField("Text 80"); // shows the value now that the items exist
    combo->SetDataField("");
    combo->SetDataField("Text 80");
    f.Show();
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), "Nájem");

    list->SetFocus();
    Application()->ProcessMessages();
    f.Key(VK_DOWN);
    f.Key(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(f.table->State(), dsEdit);
    f.table->Post();
    EXPECT_EQ(f.FileText(0), "Voda");
    EXPECT_EQ(combo->Text(), "Voda");

    combo->SetFocus();
    Application()->ProcessMessages();
    combo->SelectAll();
    for (wchar_t ch : std::wstring(L"Teplo")) { // into the box's own edit window, which has the focus
        PostMessageW(GetFocus(), WM_CHAR, ch, 1);
        Application()->ProcessMessages();
    }
    EXPECT_EQ(f.table->State(), dsEdit);
    f.table->Post();
    EXPECT_EQ(f.FileText(0), "Teplo");
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST(DBImage, ShowsABitmapAndANoteForDamagedData)
{
    DbForm f;
    TBitmap bmp;
    bmp.SetSize(8, 6);
    bmp.Canvas()->Brush()->SetColor(clRed);
    bmp.Canvas()->FillRect(Rect(0, 0, 8, 6));
    TStringStream s;
    bmp.SaveToStream(s);
    f.table->Edit();
    f.table->FieldByName("Graph 10")->SetAsString(s.DataString());
    f.table->Post();
    f.table->Next();
    f.table->Edit();
    f.table->FieldByName("Graph 10")->SetAsString("BM this is not a picture");
    f.table->Post();
    f.table->First();

    auto* image = Place<TDBImage>(f, "Graph 10", 8);
    image->SetBounds(8, 8, 40, 40);
    f.Show();
    ASSERT_NE(image->Picture()->Graphic(), nullptr);
    EXPECT_EQ(image->Picture()->Width(), 8);
    EXPECT_FALSE(image->BadPicture());
    {
        Snapshot shot(image);
        TRect inner = image->ClientRect();
        EXPECT_EQ(shot.Count(inner, RGB(255, 0, 0)), 48);
    }
    f.table->Next();
    EXPECT_TRUE(image->BadPicture());
    {
        Snapshot shot(image);
    } // paints the note, does not throw
    EXPECT_EQ(f.table->FieldByName("Graph 10")->AsString(), "BM this is not a picture");

    // A picture the program puts in goes into the field with the post.
    f.table->Last();
    image->Picture()->SetGraphic(&bmp);
    EXPECT_EQ(f.table->State(), dsEdit);
    f.table->Post();
    EXPECT_EQ(f.table->FieldByName("Graph 10")->AsString(), s.DataString());
}

} // namespace
