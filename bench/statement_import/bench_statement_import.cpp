// A 10 000-entry GPC statement read, planned, checked against twelve month ledgers and written, timed step by
// step in two cases: ledgers full (32 767 rows each) that already hold the whole statement (an overlapping
// statement: nothing to write), and ledgers nearly full that take all 10 000 rows. The ledgers are filled
// before the clock starts.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "install/folder_layout.h"
#include "ledger/import/gpc_reader.h"
#include "ledger/import/import_writer.h"
#include "platform/paradox/paradox_table.h"

namespace {

constexpr int Entries = 10000;
constexpr int Year = 2024;

// Zeros left-pads with '0' to the given width, so v must have at most width digits. For example,
// Zeros(7, 2) gives "07" and Zeros(Year % 100, 2) gives "24".
std::string Zeros(long long v, size_t width)
{
    std::string s = std::to_string(v);
    return std::string(width - s.size(), '0') + s;
}

std::string Statement()
{
    std::string items;
    long long debit = 0, credit = 0;
    for (int i = 0; i < Entries; ++i) {
        // The month cycles 1..12 with i, and the day moves on every 12 entries and wraps after 28.
        // For example, i=25 gives month 2, day 3.
        const int month = 1 + i % 12, day = 1 + i / 12 % 28;
        // Amounts run from 100 to 5099.
        const long long amount = 100 + i % 5000;
        // Two entries in three are outgoing (debit, code "1"). Every third one, where i % 3 == 0,
        // is incoming (credit, code "2").
        const bool out = i % 3 != 0;
        (out ? debit : credit) += amount;
        const std::string date = Zeros(day, 2) + Zeros(month, 2) + Zeros(Year % 100, 2);
        std::string text = "Obchod " + std::to_string(i % 97);
        // resize pads the text with spaces to exactly 20 characters.
        text.resize(20, ' ');
        // Each item line is fixed-width fields joined together. Only the amount, direction, index,
        // dates and text change from entry to entry.
        items += "075" + std::string("0000000123456789") + "0000190000123457" + std::string(13, '0') +
                 Zeros(amount, 12) + (out ? "1" : "2") + Zeros(i, 10) + "0800000308" + Zeros(0, 10) + date + text +
                 "01203" + date + "\r\n";
    }
    // The closing balance is the opening balance plus credits minus debits, so the header agrees
    // with the items.
    const long long opening = 10000000, closing = opening + credit - debit;
    std::string name = "Jan Novak";
    name.resize(20, ' ');
    // The header line comes first, then all the items.
    return "074" + std::string("0000000123456789") + name + "010124" + Zeros(opening, 14) + "+" + Zeros(closing, 14) +
           "+" + Zeros(debit, 14) + "0" + Zeros(credit, 14) + "0" + "001" + "311224" + std::string(14, ' ') + "\r\n" +
           items;
}

void Fill(const std::string& data, int rows)
{
    static const char* const months[] = {"Leden.db",  "Unor.db",   "Brezen.db",   "Duben.db",
                                         "Kveten.db", "Cerven.db", "Cervenec.db", "Srpen.db",
                                         "Zari.db",   "Rijen.db",  "Listopad.db", "Prosinec.db"};
    for (const char* m : months) {
        TParadoxTable t(LedgerPath(data, m));
        t.BeginUpdate();
        TParadoxRecord r = t.NewRecord();
        // Starting at the current row count means Fill only tops up. A second call appends just
        // the difference, and a call asking for fewer rows than exist appends nothing.
        for (int i = t.RecordCount(); i < rows; ++i) {
            r[t.FieldIndex("Text 80")] = TParadoxValue::Text("Nákup č. " + std::to_string(i));
            // Amounts run from 0 down to -49.99.
            r[t.FieldIndex("Castka")] = TParadoxValue::Float(-(i % 5000) / 100.0);
            // The 20 bytes are built as follows. The first four hold i, low byte first, and the
            // fifth holds the first letter of the month file. The rest are 'x'. For example, i=258
            // gives 0x02, 0x01, 0, 0.
            std::string digest(20, 'x');
            for (int b = 0; b < 4; ++b)
                digest[static_cast<size_t>(b)] = static_cast<char>(i >> (8 * b));
            digest[4] = m[0];
            r[t.FieldIndex("Bytes 2 20")] = TParadoxValue::Bytes(digest);
            t.Append(r);
        }
        t.EndUpdate();
    }
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Read, plan, check against the ledgers, write: the times of each step and the whole.
void Run(const char* what, const std::string& bytes, const std::string& data, const std::string& record)
{
    const auto start = Clock::now();
    // start measures the whole run, and t is restarted before each step.
    auto t = Clock::now();
    const TStatementFile file = ReadGpc(bytes);
    const double read = Ms(t);
    t = Clock::now();
    TImportPlan plan = PlanImport(file, Year);
    const double planned = Ms(t);
    t = Clock::now();
    // The ledgers are opened inside the check step, so their opening counts toward the check time.
    TImportLedgers ledgers(data);
    MarkWrittenRows(plan, ledgers);
    const double checked = Ms(t);
    t = Clock::now();
    // SourceDigestOf runs inside the write timing.
    const TImportWriteResult result = WriteImport(plan, ledgers, record, "bench.gpc", SourceDigestOf(bytes));
    const double written = Ms(t);
    std::printf("%s: read %.0f ms, plan %.0f ms, check against the ledgers %.0f ms, write %.0f ms (%d rows, %d "
                "skipped); whole %.0f ms\n",
                what, read, planned, checked, written, result.Total(), result.Skipped, Ms(start));
}

} // namespace

int main()
{
    const auto root = std::filesystem::temp_directory_path() / "kasomat-bench-import";
    // Clearing leftovers lets LayOutWorkingFolder start from an empty folder.
    std::filesystem::remove_all(root);
    LayOutWorkingFolder(root.string());
    const std::string data = (root / "Data").string(), record = (root / "PosledniImport.txt").string();
    const std::string bytes = Statement();

    // Room for the statement's 834 rows a month.
    Fill(data, 32767 - 900);
    Run("10 000 new rows into nearly full ledgers", bytes, data, record);
    // If the first run wrote all its rows, January holds 31867 + 834 = 32701 rows. Fill then
    // appends 66 to fill it to 32767.
    Fill(data, 32767);
    Run("the same statement again, ledgers full", bytes, data, record);
    {
        // Where a pass over a full ledger goes: opening it, and reading every row's identity.
        auto t = Clock::now();
        TParadoxTable table(LedgerPath(data, "Leden.db"), TParadoxTable::TMode::ReadOnly);
        const double opened = Ms(t);
        t = Clock::now();
        const int field = table.FieldIndex("Bytes 2 20");
        size_t bytes = 0;
        // Summing the sizes makes every row's identity field actually read.
        for (int i = 0; i < table.RecordCount(); ++i)
            bytes += table.ReadField(i, field).AsString().size();
        std::printf("one full ledger: open %.0f ms, read its %d identities %.0f ms (%zu bytes)\n", opened,
                    table.RecordCount(), Ms(t), bytes);
    }
    // The whole working folder is removed at the end.
    std::filesystem::remove_all(root);
    return 0;
}
