// Exports a month ledger through the ledger window's HTML export, with the program's own hooks, to the file named
// on the command line, for tests/ledger/html_export_check.sh to check with tidy. Runs in a working folder made by
// the installer; the texts hold Czech letters, quotes, "<", ">" and "&".
#include <cstdio>
#include <string>

#include "ledger/ledger_module.h"
#include "ledger/ledger_window.h"
#include "ledger/stock_texts_module.h"
#include "platform/controls/application.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "tests/ledger/fake_ledger_host.h"
#include "tests/support/working_folder.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string out = argv[1];
    TScratchWorkingFolder folder("kasomat-html-export");
    ScopedFormatSettings czech(CzechFormatSettings());
    struct TRow {
        int day;
        const char* text;
        double amount;
    };
    const TRow rows[] = {
        {5, "Nájem \"byt\" & garáž", -12500},
        {6, "Výplata – Žluťoučký kůň úpěl ďábelské ódy", 38250.5},
        {7, "Nákup <potravin> „drogerie“", -0.5},
        {8, "", 1234.5},
    };
    try {
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName("Brezen.db");
        t.Open();
        for (const TRow& r : rows) {
            t.Append();
            t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 3, r.day));
            t.FieldByName("Text 80")->SetAsString(r.text);
            t.FieldByName("Castka")->SetAsFloat(r.amount);
            t.Post();
        }
        t.Close();
        RegisterLedgerWindowClasses();
        Application()->CreateForm(DataModule2);
        Application()->CreateForm(DataModule6);
        DataModule2->Soubor("Brezen.db");
        TFakeLedgerHost host;
        TLedgerWindow* form = NewLedgerWindow(nullptr, host, 0);
        form->SetCaption("Měsíc <březen> & \"spol\"");
        form->ExportHtml(out);
        form->Free();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
