// A shown form over a small ledger table in a scratch folder, with the user's keys, characters and clicks
// delivered through the message loop to whatever window has the focus.
#pragma once

#include "controls/application.h"
#include "controls/forms.h"
#include "controls/testing.h"
#include "db/dbctrls.h"
#include "db/dbgrids.h"
#include "db/table.h"
#include "db_test_support.h"
#include "rtl/strings.h"
#include "tests/support/gui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The ledger fields the controls show, in a narrow table.
inline std::vector<TParadoxFieldDef> SmallLedgerFields()
{
    // The names match LedgerFields, so MakeLedger finds its four fields here too. The memo,
    // graphic and logical fields are included for the memo, image and check-box controls.
    return {
        {"Datum", TPxFieldType::Date, 0},           {"Text 80", TPxFieldType::Alpha, 80},
        {"Castka", TPxFieldType::Money, 0},         {"Cena", TPxFieldType::Money, 0},
        {"Kratky - Short", TPxFieldType::Short, 0}, {"Logical", TPxFieldType::Logical, 0},
        {"Memo Polozka 10", TPxFieldType::Memo, 10}, {"Graph 10", TPxFieldType::Graphic, 10},
    };
}

struct DbForm {
    // dir is declared first, so the folder exists before the constructor calls Path(). It is
    // destroyed after the destructor body has freed the form.
    TDbScratch dir;
    TForm* form = nullptr;
    TTable* table = nullptr;
    TDataSource* source = nullptr;

    // The tests rely on these three rows and their order: Nájem, then Plyn, then Výplata, with the
    // short field 1 to 3.
    explicit DbForm(const std::vector<TLedgerRow>& rows = {{"Nájem", -5000, 0, 1}, {"Plyn", -800, 0, 2},
                                                           {"Výplata", 30000, 0, 3}})
    {
        MakeLedger(Path(), rows, SmallLedgerFields());
        form = NewForm<TForm>(nullptr);
        form->SetCaption("Data");
        form->SetBounds(40, 40, 640, 360);
        // The table and the source are created with the form as their owner. The destructor frees
        // only the form.
        table = new TTable(form);
        table->SetName("Table1");
        // The database folder is the backslash-ended Data folder and the table name is Leden.db,
        // which together are the file that Path() names.
        table->SetDatabaseName(dir.Folder("Data"));
        table->SetTableName("Leden.db");
        table->Open();
        source = new TDataSource(form);
        source->SetName("DataSource1");
        source->SetDataSet(table);
    }
    ~DbForm() { form->Free(); }
    DbForm(const DbForm&) = delete;
    DbForm& operator=(const DbForm&) = delete;

    std::string Path() const { return dir.File("Data/Leden.db"); }
    void Show()
    {
        form->Show();
        // Processing messages here lets the windows be created and painted before a test looks at
        // them or sends them input.
        Application()->ProcessMessages();
    }

    // What the file holds now, read through the engine beside the dataset.
    int FileRows() const { return TParadoxTable(Path(), TParadoxTable::TMode::ReadOnly).RecordCount(); }
    std::string FileText(int row, const std::string& field = "Text 80") const
    {
        // A separate read-only engine is opened on every call. It therefore sees only what has
        // been posted to the file, not the dataset's unposted buffer.
        TParadoxTable t(Path(), TParadoxTable::TMode::ReadOnly);
        return t.ReadField(row, t.FieldIndex(field)).AsString();
    }

    // Returns null when the focused window isn't one of the program's controls; Key and Type then
    // fall back to the form.
    static TWinControl* Focused() { return TWinControl::FindOwnControl(GetFocus()); }
    void Key(WORD key, TShiftState shift = {})
    {
        TWinControl* target = Focused();
        SimulateKey(target ? target : form, key, shift);
        Application()->ProcessMessages();
    }
    void Type(const std::string& text)
    {
        for (wchar_t ch : Utf8ToUtf16(text)) {
            // The target is looked up again for every character, because the first character can
            // open an editor that takes the focus, as the grid tests show. Each UTF-16 unit
            // becomes its own WM_CHAR with a repeat count of 1.
            TWinControl* target = Focused();
            PostMessageW((target ? target : form)->Handle(), WM_CHAR, ch, 1);
            Application()->ProcessMessages();
        }
    }
};
