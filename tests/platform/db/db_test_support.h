// Helpers of the data-access tests: a scratch folder with ledger tables made by the table engine.
#pragma once

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/paradox/paradox_table.h"

// Each instance gets its own folder under the system temp directory, with Data\Data01 made inside
// it at once. The destructor deletes the folder and everything in it.
class TDbScratch {
public:
    TDbScratch()
    {
        // The counter is static and atomic, so two scratches made in one process get different
        // names even if the random number repeats. The random part keeps separate test processes
        // apart.
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("kasomat-db-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        // A single call makes the folder, Data and Data01 together. This overload throws if the
        // folders can't be made, so a test never starts without its folder.
        std::filesystem::create_directories(path_ / "Data" / "Data01");
    }
    ~TDbScratch()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing, for example when a file is
        // still held open. On failure the folder stays behind.
        std::filesystem::remove_all(path_, ec);
    }
    // The folder as form data and settings write it: backslashes, ending in one.
    std::string Folder(const std::string& sub = "") const
    {
        // Example: for a path_ of /tmp/kasomat-db-7-0 and sub "Data", this gives
        // \tmp\kasomat-db-7-0\Data\. With sub empty, path_ / "" already ends in a separator, so no
        // second backslash is added.
        std::string s = (path_ / sub).string();
        for (char& c : s)
            if (c == '/')
                c = '\\';
        // The empty check keeps back() from being called on an empty string.
        if (!s.empty() && s.back() != '\\')
            s += '\\';
        return s;
    }
    // Unlike Folder, this keeps the native separators, for handing straight to the table engine.
    std::string File(const std::string& rel) const { return (path_ / rel).string(); }

private:
    std::filesystem::path path_;
};

// The 24 fields of a ledger, in a physical order of their own.
inline std::vector<TParadoxFieldDef> LedgerFields()
{
    return {
        {"Datum", TPxFieldType::Date, 0},
        {"Text 80", TPxFieldType::Alpha, 80},
        {"Castka", TPxFieldType::Money, 0},
        {"Text 2 100", TPxFieldType::Alpha, 100},
        {"Cislo", TPxFieldType::Number, 0},
        {"Cena", TPxFieldType::Money, 0},
        {"Kratky - Short", TPxFieldType::Short, 0},
        {"Vysoke Cislo", TPxFieldType::Long, 0},
        {"BCD 2", TPxFieldType::Bcd, 2},
        {"BCD 3", TPxFieldType::Bcd, 3},
        {"BCD 5", TPxFieldType::Bcd, 5},
        {"BCD 10", TPxFieldType::Bcd, 10},
        {"Datum 2", TPxFieldType::Date, 0},
        {"Cas - Time", TPxFieldType::Time, 0},
        {"Time Stamp", TPxFieldType::Timestamp, 0},
        {"Memo Polozka 10", TPxFieldType::Memo, 10},
        {"Formated Memo 10", TPxFieldType::FmtMemo, 10},
        {"Graph 10", TPxFieldType::Graphic, 10},
        {"Ole 10", TPxFieldType::Ole, 10},
        {"Logical", TPxFieldType::Logical, 0},
        {"Autoincrement", TPxFieldType::AutoInc, 0},
        {"Bytes 2 20", TPxFieldType::Bytes, 20},
        {"Binary 10", TPxFieldType::Binary, 10},
        {"Bytes", TPxFieldType::Bytes, 10},
    };
}

// Only these four of the ledger's fields are filled by MakeLedger; every other field keeps
// whatever NewRecord gives it.
struct TLedgerRow {
    std::string text;
    double castka;
    double cena;
    int kratky;
};

// Makes a ledger with the given rows (text, amount, hidden amount, row number).
inline void MakeLedger(const std::string& path, const std::vector<TLedgerRow>& rows,
                       std::vector<TParadoxFieldDef> fields = LedgerFields())
{
    // Any field list passed in must contain the four names looked up below; both LedgerFields and
    // SmallLedgerFields do. Rows are appended in vector order, so rows[i] is file row i.
    TParadoxTable::Create(path, fields);
    TParadoxTable t(path);
    for (const auto& r : rows) {
        TParadoxRecord rec = t.NewRecord();
        rec[t.FieldIndex("Text 80")] = TParadoxValue::Text(r.text);
        rec[t.FieldIndex("Castka")] = TParadoxValue::Float(r.castka);
        rec[t.FieldIndex("Cena")] = TParadoxValue::Float(r.cena);
        rec[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(r.kratky);
        t.Append(rec);
    }
}
