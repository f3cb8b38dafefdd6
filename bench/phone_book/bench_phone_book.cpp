// Searching a telephone book of 10 000 entries as the telephone book window does: the search over the table,
// then a 20-row list showing the first rows found; medians of 7 runs. A plain executable, so the Windows build
// runs it under Wine as well: bench_phone_book [folder].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "install/folder_layout.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"
#include "tools/contact_search.h"

namespace {

constexpr int Entries = 10000;

// There are 32 surnames, so the entry index i modulo 32 picks one, and each repeats every 32
// entries.
const char* const Surnames[] = {"Novák",   "Svoboda", "Novotný",  "Dvořák",  "Černý", "Procházka", "Kučera",
                                "Veselý",  "Horák",   "Němec",    "Pokorný", "Marek", "Pospíšil",  "Hájek",
                                "Jelínek", "Král",    "Růžička",  "Beneš",   "Fiala", "Sedláček",  "Doležal",
                                "Zeman",   "Kolář",   "Navrátil", "Čermák",  "Vaněk", "Urban",     "Blažek",
                                "Kříž",    "Kovář",   "Bartoš",   "Vlček"};
const char* const Names[] = {"Jan", "Petr", "Josef", "Pavel", "Martin", "Tomáš", "Jana",  "Marie",
                             "Eva", "Hana", "Lucie", "Věra",  "Alena",  "Jiří",  "Lenka", "Šárka"};

void MakeBook(const std::filesystem::path& dir)
{
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string p = PxPathString(dir / "TelSez.DB");
    for (const TTableLayout& t : KasomatTables())
        if (t.File == "TelSez.DB")
            TParadoxTable::Create(p, t.Fields);
    TParadoxTable t(p);
    t.BeginUpdate();
    TParadoxRecord r = t.NewRecord();
    const int name = t.FieldIndex("Prijmeni"), code = t.FieldIndex("Predvolba"), number = t.FieldIndex("Telefon"),
              note = t.FieldIndex("Poznamka");
    for (int i = 0; i < Entries; ++i) {
        // Entry 9 becomes "Němec Petr 9": the surname is 9 % 32 = 9 and the given name is (9 / 7)
        // % 16 = 1; the trailing index makes every name unique.
        r[name] = TParadoxValue::Text(std::string(Surnames[i % std::size(Surnames)]) + " " +
                                      Names[(i / 7) % std::size(Names)] + " " + std::to_string(i));
        // The area codes run from "02" to "061": i = 59 gives 2 + 59 = 61.
        r[code] = TParadoxValue::Text("0" + std::to_string(2 + i % 60));
        // The numbers stay within 200000 to 999999; entry 1 gives 207919.
        r[number] = TParadoxValue::Text(std::to_string(200000 + (i * 7919) % 800000));
        // Every tenth entry has a note, and the others get an empty value.
        r[note] = i % 10 == 0 ? TParadoxValue::Text("práce") : TParadoxValue();
        t.Append(r);
    }
    t.EndUpdate();
}

// The window's list: 20 rows, each change reads the names it shows.
class TListLink : public TDataLink {
public:
    // The 20-row buffer matches the window's list, so each change reads at most 20 names.
    explicit TListLink(TDataSource* source)
    {
        SetBufferCount(20);
        SetDataSource(source);
    }
    // This is the total length of every name shown, printed at the end so that the reads have an
    // observable result.
    long Read = 0;

protected:
    void DataSetChanged() override { Show(); }
    void DataSetScrolled(int) override { Show(); }

private:
    void Show()
    {
        // The list's active record is saved and restored around the walk, so the current row ends
        // where it began.
        const int saved = ActiveRecord();
        for (int i = 0; i < RecordCount(); ++i) {
            SetActiveRecord(i);
            Read += static_cast<long>(DataSet()->FieldByName("Prijmeni")->DisplayText().size());
        }
        SetActiveRecord(saved);
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The list is sorted by value, and the element at size / 2 is taken; with 7 runs that is the
    // fourth.
    return v[v.size() / 2];
}

void Measure(const char* name, const std::function<void()>& action)
{
    std::vector<double> ms;
    for (int k = 0; k < 7; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        action();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("%-44s %9.2f ms\n", name, Median(ms));
    // Flushing shows each case's line as soon as it is done.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // A folder given on the command line is kept after the run (see the end of main); the default
    // one in the temp folder is removed.
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / "kasomat-bench-phone-book";
    MakeBook(dir);

    TTable table(nullptr);
    TDataSource source(nullptr);
    source.SetDataSet(&table);
    TListLink list(&source);
    table.SetDatabaseName(PxPathString(dir));
    table.SetTableName("TelSez.DB");
    table.Open();
    TContactSearch search(&table);
    long found = 0;

    struct Case {
        const char* label;
        const char* field;
        const char* text;
    };
    // The surname "nov" matches the entries with i % 32 equal to 0 or 2, which is 313 + 313 = 626
    // rows.
    const Case cases[] = {
        {"name \"nov\" (2 of 32 surnames)", "Prijmeni", "nov"},
        {"name \"Čermák Jan\" (a few rows)", "Prijmeni", "Čermák Jan"},
        {"name \"x'*\" (no row)", "Prijmeni", "x'*"},
        {"name \"\" (every row)", "Prijmeni", ""},
        {"number \"2\" (an eighth of the rows)", "Telefon", "2"},
    };
    for (const Case& c : cases) {
        Measure(c.label, [&] {
            search.Search(c.field, c.text);
            // The row count after the search is the number of rows found; found adds it for all 7
            // runs of each case.
            found += table.RecordCount();
        });
    }
    Measure("search off (every row)", [&] {
        // The search is switched back on after the count, so the next run starts from the same
        // state.
        search.SetActive(false);
        found += table.RecordCount();
        search.SetActive(true);
    });
    std::printf("(%d entries; rows found %ld, names read %ld)\n", Entries, found, list.Read);
    table.Close();
    std::error_code ec;
    // The folder is removed only when the benchmark chose the folder itself.
    if (argc <= 1)
        std::filesystem::remove_all(dir, ec);
    return 0;
}
