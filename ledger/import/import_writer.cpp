// Writing an import into the ledgers, its record, and taking it back.
#include "ledger/import/import_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "hash/hash.h"
#include "hash/sha.h"
#include "ledger/import/statement_text.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace {

// WriteImport checks this limit for each ledger before writing anything at all.
constexpr int MaxLedgerRows = 32767;
constexpr const char* IdentityField = "Bytes 2 20";
// The record file's first line; ReadImportRecord treats any other first line as damage.
constexpr const char* RecordHeader = "Kasomat: poslední import výpisu 1";

std::string Hex(const std::string& raw)
{
    static const char* digits = "0123456789abcdef";
    std::string h;
    h.reserve(raw.size() * 2);
    for (char c : raw) {
        h += digits[static_cast<unsigned char>(c) >> 4];
        h += digits[static_cast<unsigned char>(c) & 15];
    }
    return h;
}

std::string Sha1(const std::string& data)
{
    return THash::CalcString(HashClass<THashSHA1>(), data, nullptr, 1);
}

std::int64_t Hundredths(double money)
{
    // Rounds to the nearest hundredth instead of truncating, so a stored Float such as 0.29 gives
    // 29 even when it is held slightly below.
    return static_cast<std::int64_t>(std::llround(money * 100));
}

// What was written into a row's fields that a user can change, as one digest.
struct TRowFields {
    // Field indexes, or -1 for a field the table lacks; Cena, Cislo, Memo and Number may be
    // missing.
    int Datum, Text80, Castka, Text2, Cena, Cislo, Memo, Identity, Number;
    explicit TRowFields(const TParadoxTable& t)
        : Datum(t.FieldIndex("Datum")), Text80(t.FieldIndex("Text 80")), Castka(t.FieldIndex("Castka")),
          Text2(t.FieldIndex("Text 2 100")), Cena(t.FieldIndex("Cena")), Cislo(t.FieldIndex("Cislo")),
          Memo(t.FieldIndex("Memo Polozka 10")), Identity(t.FieldIndex(IdentityField)),
          Number(t.FieldIndex("Kratky - Short"))
    {
        // Without these fields, or with an identity field that is not Bytes of at least 20, the
        // table is refused before any row is read or written.
        const bool ok = Datum >= 0 && Text80 >= 0 && Castka >= 0 && Text2 >= 0 && Identity >= 0 &&
                        t.Fields()[static_cast<size_t>(Identity)].Type == TPxFieldType::Bytes &&
                        t.Fields()[static_cast<size_t>(Identity)].Size >= static_cast<int>(ImportDigestSize);
        if (!ok)
            throw EDBEngineError("Tabulka " + t.FileName() + " není účetní kniha Kasomatu (chybí jí pole " +
                                 "Datum, Text 80, Castka, Text 2 100 nebo " + IdentityField + "); import do ní " +
                                 "nelze zapsat.");
    }
};

std::string Fingerprint(std::int32_t day, const std::string& text80, std::int64_t castka, const std::string& text2,
                        std::int64_t cena, double cislo, const std::string& memo)
{
    const char sep = '\x1F';
    // Joins the day, the texts and the amounts in hundredths (Cislo rounded) with 0x1F and hashes
    // them with SHA-1 into 40 hex characters. UndoImport compares this with the fingerprint
    // written in the record to tell a row the user edited.
    return Hex(Sha1(std::to_string(day) + sep + text80 + sep + std::to_string(castka) + sep + text2 + sep +
                    std::to_string(cena) + sep + std::to_string(std::llround(cislo)) + sep + memo));
}

std::string FingerprintOf(const TParadoxTable& t, const TRowFields& f, int row)
{
    const TParadoxRecord r = t.ReadRecord(row);
    // Missing fields and nulls read as empty text or 0, and texts lose trailing blanks, so a row
    // the import wrote unchanged gives the same fingerprint as RowFingerprint.
    const auto text = [&](int field) { return field < 0 ? std::string() : TrimRight(r[field].AsString()); };
    const auto number = [&](int field) { return field < 0 || r[field].IsNull() ? 0.0 : r[field].AsFloat(); };
    return Fingerprint(r[f.Datum].IsNull() ? 0 : r[f.Datum].AsInteger(), text(f.Text80), Hundredths(number(f.Castka)),
                       text(f.Text2), Hundredths(number(f.Cena)), number(f.Cislo), text(f.Memo));
}

std::int32_t DayNumber(const TStatementDate& d)
{
    // The integer day stored in Datum. UndoImport subtracts the same PxDateDelta to show it as a
    // date.
    return static_cast<std::int32_t>(EncodeDate(d.Year, d.Month, d.Day)) + PxDateDelta;
}

std::string RowFingerprint(const TImportRow& r)
{
    // Cena, Cislo and Memo count as 0, 0 and empty, because the import writes none of them.
    return Fingerprint(DayNumber(r.Entry.BookingDate), r.Text80, r.Entry.Amount, r.Supplement, 0, 0, "");
}

// Ledgers in the order of the year: last year's first, then this year's, each January to December.
int LedgerOrder(const std::string& file)
{
    // For example, "Data01\Brezen.db" gives 3 and "Brezen.db" gives 103. An unknown name keeps
    // month 0 and sorts at 0 or 100.
    int month = 0;
    bool lastYear = false;
    ParseLedgerFile(file, month, lastYear);
    return (lastYear ? 0 : 100) + month;
}

bool ByYearOrder(const std::string& a, const std::string& b)
{
    return LedgerOrder(a) < LedgerOrder(b);
}

// Every digest a ledger holds, with how many rows hold it.
std::unordered_map<std::string, int> LedgerDigests(const TParadoxTable& t)
{
    // Builds TRowFields first, so a table that is not a ledger throws here. Only the first 20
    // bytes of each non-null identity count, and an empty table gives an empty map.
    const TRowFields f(t);
    std::unordered_map<std::string, int> digests;
    const int n = t.RecordCount();
    digests.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TParadoxValue v = t.ReadField(i, f.Identity);
        if (!v.IsNull())
            ++digests[v.AsString().substr(0, ImportDigestSize)];
    }
    return digests;
}

std::string Unhex(const std::string& hex)
{
    std::string raw;
    // The reverse of Hex; a trailing odd character is ignored, and its inputs were checked as hex
    // by ReadImportRecord.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        raw += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return raw;
}

// The verb's form that agrees with a count of rows: "Zapsán 1", "Zapsány 3", "Zapsáno 5" (and 0).
const char* Agreeing(int n, const char* one, const char* few, const char* many)
{
    // Uses the same count ranges as CountText, so the verb agrees with the noun after it.
    return n == 1 ? one : n >= 2 && n <= 4 ? few : many;
}

[[noreturn]] void DamagedRecord(const std::string& file)
{
    // Thrown for any deviation from the record's layout, so a partly read record is never used.
    throw EInOutError("Záznam posledního importu " + file +
                      " je poškozený, import proto nelze vrátit. Soubor můžete smazat; účetní knihy se tím nezmění.");
}

} // namespace

std::string LedgerPath(const std::string& folder, const std::string& file)
{
    std::string path = folder;
    // Adds a slash unless the folder already ends in one. Every separator then becomes the
    // platform's own, so "Data01\Brezen.db" works on both systems.
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '/';
    path += file;
#ifndef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#else
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

std::string SourceDigestOf(const std::string& bytes)
{
    // Lowercase hex SHA-1 of the source bytes; WriteImport compares it with the previous record to
    // tell the same file imported again.
    return Hex(Sha1(bytes));
}

TImportLedgers::TImportLedgers(std::string DataFolder) : folder_(std::move(DataFolder)) {}

TImportLedgers::~TImportLedgers() = default;

const std::unordered_map<std::string, int>& TImportLedgers::Digests(const std::string& ledger)
{
    // operator[] creates the cache entry on first use. Each ledger is opened read-only once and
    // kept open for later calls.
    TLedger& l = ledgers_[ledger];
    if (!l.Table) {
        l.Table = std::make_unique<TParadoxTable>(LedgerPath(folder_, ledger), TParadoxTable::TMode::ReadOnly);
        // The bitwise complement differs from ChangeCount, which forces the first read below.
        l.ReadAt = ~l.Table->ChangeCount();
    }
    // Reads the digests again only after the table's change count has moved, so repeated calls on
    // an unchanged ledger cost nothing.
    if (l.ReadAt != l.Table->ChangeCount()) {
        l.Digests = LedgerDigests(*l.Table);
        l.ReadAt = l.Table->ChangeCount();
    }
    return l.Digests;
}

void MarkWrittenRows(TImportPlan& plan, const std::string& folder)
{
    // A fresh cache for a single call; callers that mark and then write can share one
    // TImportLedgers instead.
    TImportLedgers ledgers(folder);
    MarkWrittenRows(plan, ledgers);
}

TImportWriteResult WriteImport(const TImportPlan& plan, const std::string& folder, const std::string& recordFile,
                               const std::string& sourceName, const std::string& sourceDigest)
{
    TImportLedgers ledgers(folder);
    return WriteImport(plan, ledgers, recordFile, sourceName, sourceDigest);
}

void MarkWrittenRows(TImportPlan& plan, TImportLedgers& ledgers)
{
    const std::string& folder = ledgers.DataFolder();
    std::map<std::string, std::vector<TImportRow*>> byLedger;
    // Only New rows are checked; rows already in another state keep it.
    for (TImportRow& r : plan.Rows)
        if (r.State == TImportState::New)
            byLedger[r.Ledger].push_back(&r);
    for (auto& [ledger, rows] : byLedger) {
        const std::string path = LedgerPath(folder, ledger);
        int month = 0;
        bool lastYear = false;
        // A last-year row whose ledger file does not exist cannot be written, so it is treated as
        // outside the years and unticked.
        if (ParseLedgerFile(ledger, month, lastYear) && lastYear && !PxFileExists(path)) {
            for (TImportRow* r : rows) {
                r->State = TImportState::OutsideYears;
                r->Ticked = false;
            }
            continue;
        }
        const auto& digests = ledgers.Digests(ledger);
        for (TImportRow* r : rows) {
            // Compares the raw 20-byte digest with those already in the ledger; a match becomes
            // already written and loses its tick.
            if (digests.count(r->Digest)) {
                r->State = TImportState::AlreadyWritten;
                r->Ticked = false;
            }
        }
    }
}

int TImportWriteResult::Total() const
{
    int n = 0;
    for (const auto& [ledger, rows] : Written)
        n += rows;
    return n;
}

TImportWriteResult WriteImport(const TImportPlan& plan, TImportLedgers& ledgerCache, const std::string& recordFile,
                               const std::string& sourceName, const std::string& sourceDigest)
{
    const std::string& folder = ledgerCache.DataFolder();
    TImportWriteResult result;
    std::map<std::string, std::vector<const TImportRow*>> byLedger;
    // Rows go to a ledger when ticked, importable and with a ledger. Unticked already-written rows
    // count as skipped.
    for (const TImportRow& r : plan.Rows) {
        if (r.Ticked && Importable(r) && !r.Ledger.empty())
            byLedger[r.Ledger].push_back(&r);
        else if (r.State == TImportState::AlreadyWritten)
            ++result.Skipped;
    }
    std::vector<std::string> ledgers;
    for (const auto& [ledger, rows] : byLedger)
        ledgers.push_back(ledger);
    // Ledgers are handled in year order, so results and errors follow the calendar rather than the
    // order of file names.
    std::sort(ledgers.begin(), ledgers.end(), ByYearOrder);

    // What each ledger gets: rows found written meanwhile are left out (unless the user ticked them as such).
    struct TWork {
        // Each ledger is opened for writing at this stage and kept open until its rows are
        // appended.
        std::unique_ptr<TParadoxTable> table;
        std::vector<const TImportRow*> rows;
    };
    std::vector<TWork> work;
    TImportRecord record;
    // A record from another source file is replaced, so undo only ever takes back the most recent
    // file.
    if (const auto previous = ReadImportRecord(recordFile); previous && previous->SourceDigest == sourceDigest)
        record = *previous; // the same file again: what its first run wrote stays part of this import
    record.SourceName = sourceName;
    record.SourceDigest = sourceDigest;
    // Rows before this index came from an earlier run of the same file, and rows from here on come
    // from this run.
    const size_t firstNew = record.Rows.size();
    for (const std::string& ledger : ledgers) {
        TWork w;
        w.table = std::make_unique<TParadoxTable>(LedgerPath(folder, ledger));
        const auto& digests = ledgerCache.Digests(ledger);
        for (const TImportRow* r : byLedger[ledger]) {
            // A New row whose digest has reached the ledger since MarkWrittenRows is skipped. A
            // row the user ticked as already written is written again.
            if (r->State == TImportState::New && digests.count(r->Digest)) {
                ++result.Skipped;
                continue;
            }
            w.rows.push_back(r);
        }
        // Every ledger is checked before the record or any ledger is written, so this error leaves
        // everything as it was.
        if (w.table->RecordCount() + static_cast<int>(w.rows.size()) > MaxLedgerRows)
            throw EDBEngineError(
                "Do účetní knihy " + LedgerTitle(ledger, 0) + " se " +
                CountText(static_cast<int>(w.rows.size()), "nový řádek", "nové řádky", "nových řádků") +
                " nevejde: kniha může mít nejvýš 32 767 řádků. Nic nebylo zapsáno.");
        for (const TImportRow* r : w.rows)
            record.Rows.push_back({ledger, Hex(r->Digest), RowFingerprint(*r)});
        work.push_back(std::move(w));
    }
    // Of an earlier run of the same file, what this run writes again (it was not written then) is listed once.
    std::set<std::pair<std::string, std::string>> now;
    // Earlier-run rows that this run writes again are dropped from the old part. If the first run
    // listed A and B and this run writes A, the record keeps B once and the new A once.
    for (size_t i = firstNew; i < record.Rows.size(); ++i)
        now.emplace(record.Rows[i].Ledger, record.Rows[i].Digest);
    record.Rows.erase(std::remove_if(record.Rows.begin(), record.Rows.begin() + static_cast<std::ptrdiff_t>(firstNew),
                                     [&](const TImportRecord::TRow& r) {
                                         return now.count({r.Ledger, r.Digest});
                                     }),
                      record.Rows.begin() + static_cast<std::ptrdiff_t>(firstNew));
    // The record is saved before the ledgers change, so an interrupted write still leaves a record
    // for UndoImport, which counts rows it cannot find as missing.
    WriteImportRecord(recordFile, record);

    for (size_t i = 0; i < work.size(); ++i) {
        TParadoxTable& t = *work[i].table;
        const TRowFields f(t);
        // Each ledger's rows go in one update; a failure cancels that ledger's update and
        // rethrows, and ledgers finished before it stay written.
        t.BeginUpdate();
        try {
            for (const TImportRow* r : work[i].rows) {
                TParadoxRecord rec = t.NewRecord();
                rec[f.Datum] = TParadoxValue::Integer(DayNumber(r->Entry.BookingDate));
                rec[f.Text80] = TParadoxValue::Text(r->Text80);
                rec[f.Castka] = TParadoxValue::Float(static_cast<double>(r->Entry.Amount) / 100);
                rec[f.Text2] = TParadoxValue::Text(r->Supplement);
                rec[f.Identity] = TParadoxValue::Bytes(r->Digest);
                if (f.Number >= 0)
                    rec[f.Number] = TParadoxValue::Integer(t.RecordCount() + 1);
                t.Append(rec);
            }
            t.EndUpdate();
        } catch (...) {
            t.CancelUpdate();
            throw;
        }
        // Only ledgers that got rows are listed, in the year order used above.
        if (!work[i].rows.empty())
            result.Written.emplace_back(ledgers[i], static_cast<int>(work[i].rows.size()));
    }
    return result;
}

std::string ImportResultText(const TImportWriteResult& r, int currentYear)
{
    std::string text;
    if (r.Total() == 0) {
        text = "Nic nebylo zapsáno.";
    } else {
        // For example: "Zapsány 3 řádky: Březen 2, Duben 1."
        text = std::string(Agreeing(r.Total(), "Zapsán", "Zapsány", "Zapsáno")) + " " +
               CountText(r.Total(), "řádek", "řádky", "řádků") + ": ";
        for (size_t i = 0; i < r.Written.size(); ++i)
            text += (i ? ", " : "") + LedgerTitle(r.Written[i].first, currentYear) + " " +
                    std::to_string(r.Written[i].second);
        text += ".";
    }
    if (r.Skipped > 0)
        text += " Již zapsaných přeskočeno: " + std::to_string(r.Skipped) + ".";
    return text;
}

std::optional<TImportRecord> ReadImportRecord(const std::string& file)
{
    // No record file means there is nothing to undo, which is not an error.
    if (!PxFileExists(file))
        return std::nullopt;
    const std::vector<std::uint8_t> bytes = PxReadFile(file, 64u << 20);
    const std::string text(bytes.begin(), bytes.end());
    const std::vector<std::string_view> lines = SplitLines(text);
    // At least the header, the "soubor" line and the final "konec" must be present.
    if (lines.size() < 3 || lines[0] != RecordHeader || lines.back() != "konec")
        DamagedRecord(file);
    TImportRecord record;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::vector<std::string> parts;
        size_t start = 0;
        const std::string line(lines[i]);
        // Splits on tabs. WriteImportRecord passes the source name through StorableText, which
        // turns tabs into spaces, so a name cannot add fields.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            parts.push_back(line.substr(start, tab - start));
        parts.push_back(line.substr(start));
        const auto hex = [](const std::string& s, size_t n) {
            return s.size() == n && s.find_first_not_of("0123456789abcdef") == std::string::npos;
        };
        int month = 0;
        bool lastYear = false;
        if (i == 1 && parts.size() == 3 && parts[0] == "soubor" && hex(parts[1], 40)) {
            record.SourceDigest = parts[1];
            record.SourceName = parts[2];
        } else if (i > 1 && parts.size() == 4 && parts[0] == "radek" && ParseLedgerFile(parts[1], month, lastYear) &&
                   hex(parts[2], 2 * ImportDigestSize) && hex(parts[3], 40)) {
            record.Rows.push_back({parts[1], parts[2], parts[3]});
        } else {
            DamagedRecord(file);
        }
    }
    return record;
}

void WriteImportRecord(const std::string& file, const TImportRecord& record)
{
    std::string text = std::string(RecordHeader) + "\r\n";
    // Lines end in CRLF, and the name cannot hold a tab or line break, so the record always splits
    // back into the same fields.
    text += "soubor\t" + record.SourceDigest + "\t" + StorableText(record.SourceName) + "\r\n";
    for (const TImportRecord::TRow& r : record.Rows)
        text += "radek\t" + r.Ledger + "\t" + r.Digest + "\t" + r.Fingerprint + "\r\n";
    text += "konec\r\n";
    // Whole or not at all: a temporary file, synced, then renamed over the old record.
    const std::string temporary = file + ".novy";
    // A stale temporary from an interrupted run is removed first, so that CreateNew can create the
    // file.
    PxRemoveFile(temporary);
    {
        TPxFile out(temporary, TPxFile::TMode::CreateNew);
        out.WriteAt(0, text.data(), text.size());
        out.Sync();
        out.Close();
    }
    // The rename replaces the old record in one step, and syncing the folder makes that rename
    // durable.
    PxRenameFile(temporary, file);
    PxSyncFolderOf(file);
}

std::optional<TUndoResult> UndoImport(const std::string& folder, const std::string& recordFile, int currentYear)
{
    const auto record = ReadImportRecord(recordFile);
    // No record means there is nothing to undo; the caller gets no result rather than an empty
    // one.
    if (!record)
        return std::nullopt;
    TUndoResult result;
    // Per ledger, how many rows of each digest to take back and with what fingerprint.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> wanted;
    // For each ledger, every digest lists one fingerprint per row written under it, so each list's
    // length is how many rows of that digest to take back.
    for (const TImportRecord::TRow& r : record->Rows)
        wanted[r.Ledger][Unhex(r.Digest)].push_back(r.Fingerprint);
    std::vector<std::string> ledgers;
    for (const auto& [ledger, rows] : wanted)
        ledgers.push_back(ledger);
    std::sort(ledgers.begin(), ledgers.end(), ByYearOrder);
    for (const std::string& ledger : ledgers) {
        auto& digests = wanted[ledger];
        int expected = 0;
        for (const auto& [d, prints] : digests)
            expected += static_cast<int>(prints.size());
        const std::string path = LedgerPath(folder, ledger);
        // A ledger file that has gone counts all its expected rows as missing.
        if (!PxFileExists(path)) {
            result.Missing += expected;
            continue;
        }
        TParadoxTable t(path);
        const TRowFields f(t);
        t.BeginUpdate();
        try {
            // From the end: the import appended its rows, so an older row with the same digest stays.
            for (int i = t.RecordCount() - 1; i >= 0 && expected > 0; --i) {
                // Deleting row i while counting down leaves every lower index where it was.
                const TParadoxValue v = t.ReadField(i, f.Identity);
                if (v.IsNull())
                    continue;
                const auto it = digests.find(v.AsString().substr(0, ImportDigestSize));
                // A digest not in the record, or one whose rows are all accounted for, leaves the
                // row alone.
                if (it == digests.end() || it->second.empty())
                    continue;
                // Each matching row uses up one expected row. An unchanged row is deleted, while
                // an edited one stays and is listed with its date, text and amount, and its digest
                // needs one row fewer.
                --expected;
                const std::string print = FingerprintOf(t, f, i);
                auto& prints = it->second;
                const auto same = std::find(prints.begin(), prints.end(), print);
                if (same != prints.end()) {
                    prints.erase(same);
                    t.Delete(i);
                    ++result.Removed;
                } else {
                    prints.pop_back();
                    const TParadoxRecord r = t.ReadRecord(i);
                    std::string date;
                    if (!r[f.Datum].IsNull())
                        date = DateToStr(static_cast<TDateTime>(r[f.Datum].AsInteger() - PxDateDelta)) + " ";
                    result.Changed.push_back(
                        LedgerTitle(ledger, currentYear) + ": " + date + TrimRight(r[f.Text80].AsString()) + " " +
                        FormatHundredths(Hundredths(r[f.Castka].IsNull() ? 0 : r[f.Castka].AsFloat())));
                }
            }
            t.EndUpdate();
        } catch (...) {
            t.CancelUpdate();
            throw;
        }
        // Expected rows that no ledger row met are counted as missing.
        result.Missing += expected;
    }
    // The record is removed only after every ledger is done; an exception above keeps it, so the
    // undo can be tried again.
    PxRemoveFile(recordFile);
    PxSyncFolderOf(recordFile);
    return result;
}

std::string UndoResultText(const TUndoResult& r)
{
    std::string text = std::string(Agreeing(r.Removed, "Odebrán", "Odebrány", "Odebráno")) + " " +
                       CountText(r.Removed, "řádek", "řádky", "řádků") + " posledního importu.";
    if (r.Missing > 0)
        text +=
            " " +
            CountText(r.Missing, "řádek už v knihách nebyl", "řádky už v knihách nebyly", "řádků už v knihách nebylo") +
            ".";
    if (!r.Changed.empty()) {
        text += "\n\nTyto řádky byly od importu změněny, a proto zůstaly:";
        // Lists at most 15 changed rows, then how many more there are.
        const size_t shown = std::min<size_t>(r.Changed.size(), 15);
        for (size_t i = 0; i < shown; ++i)
            text += "\n" + r.Changed[i];
        if (r.Changed.size() > shown)
            text += "\n… a " + std::to_string(r.Changed.size() - shown) + " dalších";
    }
    return text;
}
