// The statement readers over statements written by hand: GPC, camt.053 and CSV, their strict errors, line
// ends, encodings and the statements' own checks.
#include <gtest/gtest.h>

#include "ledger/import/camt_reader.h"
#include "ledger/import/csv_reader.h"
#include "ledger/import/gpc_reader.h"
#include "ledger/import/statement_format.h"
#include "ledger/import/statement_text.h"
#include "platform/rtl/strings.h"
#include "tests/ledger/import/statement_samples.h"

using namespace samples;

namespace {

// Builds a GPC statement with four items, one 078 text line after the first item, and an unknown
// 099 record between the items. eol and lastEol let the same content be written with other line
// ends, with or without a final one. The result is in cp1250 bytes, which the encoding test
// converts to UTF-8.
std::string GoodGpc(const std::string& eol = "\r\n", bool lastEol = true)
{
    // Card payment with code 1, a debit. Its counter account is all zeros, and the reader gives it
    // an empty counter account.
    GpcItem card{.counter = std::string(16, '0'),
                 .id = "0000000000000",
                 .amount = 4550,
                 .code = '1',
                 .ks = 0,
                 .text = "Řezník Šťastný"};
    // Salary with code 2, a credit. Its date is "100324" and is read as 10 March 2024.
    GpcItem salary{.counter = "0000000987654321",
                   .id = "0000000000002",
                   .amount = 3000000,
                   .code = '2',
                   .vs = 202403,
                   .ks = 300000308,
                   .date = "100324",
                   .text = "Mzda"};
    // Code 4 is read as a reversal with a positive amount. Code 5 below is read as a reversal with
    // a negative amount.
    GpcItem back{.id = "0000000000003", .amount = 4550, .code = '4', .text = "Storno platby"};
    GpcItem reversedIn{.id = "0000000000004", .amount = 1000, .code = '5', .date = "150324", .text = "Vrácení"};
    // Items: -45.50 +30000 +45.50 -10.00 ; debits 55.50 / credits 30045.50 counted with the money's way.
    return Lines({GpcHeader(100000, 100000 - 4550 + 3000000 + 4550 - 1000, 4550 + 1000, 3000000 + 4550), GpcLine(card),
                  "078" + Field("Platba kartou v obchodě", 35) + Field("Brno", 35) + std::string(55, ' '),
                  GpcLine(salary), "099 neznámý záznam", GpcLine(back), GpcLine(reversedIn)},
                 eol, lastEol);
}

} // namespace

TEST(GpcReader, ReadsHeaderItemsAndTexts)
{
    const TStatementFile f = ReadGpc(GoodGpc());
    ASSERT_EQ(f.Statements.size(), 1u);
    const TStatement& s = f.Statements[0];
    // The header's account is expected without its leading zeros.
    EXPECT_EQ(s.Account, "123456789");
    EXPECT_EQ(*s.Totals.OpeningBalance, 100000);
    // The 078 line is not an entry, and neither is the unknown 099 record, so four entries remain.
    ASSERT_EQ(s.Entries.size(), 4u);
    struct Want {
        std::int64_t amount;
        bool reversal;
        const char* party;
        const char* counter;
        const char* vs;
        const char* ks;
        const char* ref;
        TStatementDate date;
    };
    // Each item's expected values, in the order the items appear. Empty strings are fields the
    // reader leaves empty for that item.
    const Want want[] = {
        {-4550, false, "Řezník Šťastný", "", "", "", "", {2024, 3, 5}},
        {3000000, false, "Mzda", "987654321/0300", "202403", "0308", "0000000000002", {2024, 3, 10}},
        {4550, true, "Storno platby", "19-123457/0800", "", "0308", "0000000000003", {2024, 3, 5}},
        {-1000, true, "Vrácení", "19-123457/0800", "", "0308", "0000000000004", {2024, 3, 15}},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TStatementEntry& e = s.Entries[i];
        EXPECT_EQ(e.Amount, want[i].amount);
        EXPECT_EQ(e.Reversal, want[i].reversal);
        EXPECT_EQ(e.CounterParty, want[i].party);
        EXPECT_EQ(e.CounterAccount, want[i].counter);
        EXPECT_EQ(e.VariableSymbol, want[i].vs);
        EXPECT_EQ(e.ConstantSymbol, want[i].ks);
        EXPECT_EQ(e.BankReference, want[i].ref);
        EXPECT_EQ(e.BookingDate, want[i].date);
        EXPECT_EQ(e.Currency, "CZK");
    }
    // The two 35-character fields of the 078 line are trimmed, joined with one space, and become
    // the message of the item before them.
    EXPECT_EQ(s.Entries[0].Message, "Platba kartou v obchodě Brno");
    EXPECT_TRUE(CheckStatementFile(f).Ok) << CheckStatementFile(f).Text;
}

TEST(GpcReader, LineEndsAndEncodingsReadAlike)
{
    // The CRLF cp1250 form serves as the reference, and every other form must give the same
    // entries.
    const TStatementFile crlf = ReadGpc(GoodGpc());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"LF", GoodGpc("\n")},
        {"CR LF without the last", GoodGpc("\r\n", false)},
        {"UTF-8", Cp1250ToUtf8(GoodGpc())},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + Cp1250ToUtf8(GoodGpc("\n"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Format detection must also see through a BOM and other line ends.
        EXPECT_EQ(DetectStatementFormat(c.bytes), TStatementFormat::Gpc);
        const TStatementFile f = ReadGpc(c.bytes);
        ASSERT_EQ(f.Statements.at(0).Entries.size(), crlf.Statements[0].Entries.size());
        for (size_t i = 0; i < f.Statements[0].Entries.size(); ++i) {
            EXPECT_EQ(f.Statements[0].Entries[i].CounterParty, crlf.Statements[0].Entries[i].CounterParty);
            EXPECT_EQ(f.Statements[0].Entries[i].Amount, crlf.Statements[0].Entries[i].Amount);
        }
    }
}

TEST(GpcReader, MalformedLinesAreNamed)
{
    // The header's balances add up for an empty statement, so only the line being spoiled can
    // cause an error.
    const std::string header = GpcHeader(0, -100, 100, 0);
    const std::string item = GpcLine({});
    std::string badAmount = item;
    // Index 50 lies inside the amount field, and the message names the whole field as characters
    // 49–60, counted from 1.
    badAmount.replace(50, 3, "1x3");
    std::string badCode = item;
    badCode[60] = '3';
    std::string badDate = item;
    // "320324" has a day of 32, so it is no date, and the message names characters 123–128.
    badDate.replace(122, 6, "320324");
    std::string otherAccount = GpcLine({.account = "0000000999999999"});
    const struct {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        {"truncated", Lines({header, item, item.substr(0, 70)}, "\r\n", false), "řádek 3: záznam 075 má 70 znaků"},
        {"amount", Lines({header, badAmount}), "řádek 2, znaky 49–60: očekáváno částka v haléřích"},
        {"code", Lines({header, badCode}), "řádek 2, znak 61: očekáváno účtovací kód 1, 2, 4 nebo 5"},
        {"date", Lines({header, badDate}), "řádek 2, znaky 123–128: očekáváno datum zaúčtování"},
        {"item first", Lines({item, header}), "řádek 1: položka (075) stojí před hlavičkou"},
        {"text first", Lines({header, "078" + std::string(125, ' ')}), "řádek 2: záznam 078 nenásleduje"},
        {"account", Lines({header, otherAccount}), "řádek 2, znaky 4–19: očekáváno číslo účtu z hlavičky"},
        {"no header", Lines({"hello"}), "chybí hlavička výpisu"},
        {"long line", Lines({header, item + "X"}), "řádek 2: záznam má víc než 128 znaků"},
    };
    // Each case must throw EStatementError, and its message must contain the expected text. The
    // line numbers in the messages count from 1, the header included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadGpc(c.file);
            ADD_FAILURE() << "no error";
        } catch (const EStatementError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(GpcReader, TurnoversThatDoNotAddUpFailTheCheck)
{
    // A single debit of 5000 against headers with different balances and turnovers.
    const std::string item = GpcLine({.amount = 5000, .code = '1'});
    const struct {
        const char* what;
        std::string header;
        bool ok;
    } cases[] = {
        {"adds up", GpcHeader(10000, 5000, 5000, 0), true},
        {"debit turnover", GpcHeader(10000, 5000, 6000, 1000), false},
        {"closing balance", GpcHeader(10000, 6000, 5000, 0), false},
        {"negative balances", GpcHeader(-1000, -6000, 5000, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TStatementCheck check = CheckStatementFile(ReadGpc(Lines({c.header, item})));
        EXPECT_TRUE(check.Available);
        EXPECT_EQ(check.Ok, c.ok) << check.Text;
        if (!c.ok) {
            // Every failed check explains itself with a text containing "nesouhlasí".
            EXPECT_NE(check.Text.find("nesouhlasí"), std::string::npos);
        }
    }
}

TEST(CamtReader, ReadsEntriesStatesAndBalances)
{
    // Five entries: a default debit, a credit with structured symbols, a reversal, a pending entry
    // and a EUR entry. The balances are an opening of 1000.00 and a closing of 30954.50.
    const std::string xml = Camt({{.amount = "45.50", .ref = "REF-1", .message = "Káva a dort", .strdRef = "VS:123"},
                                  {.amount = "30000",
                                   .direction = "CRDT",
                                   .date = "2024-03-10",
                                   .ref = "REF-2",
                                   .name = "Zaměstnavatel s.r.o.",
                                   .strdRef = "/VS/202403/SS/7"},
                                  {.amount = "45.50", .direction = "CRDT", .ref = "REF-3", .reversal = true},
                                  {.amount = "12.00", .status = "PDNG", .ref = "REF-4"},
                                  {.amount = "10.00", .ccy = "EUR", .ref = "REF-5"}},
                                 "1000.00", "30954.50");
    EXPECT_EQ(DetectStatementFormat(xml), TStatementFormat::Camt053);
    const TStatementFile f = ReadCamt053(xml);
    ASSERT_EQ(f.Statements.size(), 1u);
    const TStatement& s = f.Statements[0];
    EXPECT_EQ(s.Account, "CZ1201000000000123456789");
    ASSERT_EQ(s.Entries.size(), 5u);
    EXPECT_EQ(s.Entries[0].Amount, -4550);
    EXPECT_EQ(s.Entries[0].CounterParty, "Kavárna U Lípy");
    EXPECT_EQ(s.Entries[0].Message, "Káva a dort");
    // "VS:123" and "/VS/202403/SS/7" are two forms of the structured reference, and both give the
    // variable symbol. The second also gives the specific symbol.
    EXPECT_EQ(s.Entries[0].VariableSymbol, "123");
    EXPECT_EQ(s.Entries[0].CounterAccount, "CZ6508000000192000145399");
    EXPECT_EQ(s.Entries[1].Amount, 3000000);
    EXPECT_EQ(s.Entries[1].CounterParty, "Zaměstnavatel s.r.o.");
    EXPECT_EQ(s.Entries[1].VariableSymbol, "202403");
    EXPECT_EQ(s.Entries[1].SpecificSymbol, "7");
    EXPECT_EQ(s.Entries[1].BookingDate, (TStatementDate{2024, 3, 10}));
    EXPECT_TRUE(s.Entries[2].Reversal);
    EXPECT_EQ(s.Entries[2].Amount, 4550);
    EXPECT_EQ(s.Entries[3].Status, TEntryStatus::Pending);
    EXPECT_EQ(s.Entries[4].Currency, "EUR");
    EXPECT_EQ(s.Entries[4].BankReference, "REF-5");
    // 1000 - 45.50 + 30000 + 45.50 - 10 (EUR counted as the statement does) = 30990; pending is not booked.
    const TStatementCheck bad = CheckStatementFile(f);
    // The balances are there, so the check is available, but the closing balance does not match
    // the expected 30990.
    EXPECT_TRUE(bad.Available);
    EXPECT_FALSE(bad.Ok);
    // One default debit of 45.50 from 100.00 leaves 54.50, so this statement passes.
    EXPECT_TRUE(CheckStatementFile(ReadCamt053(Camt({{.amount = "45.50"}}, "100.00", "54.50"))).Ok);
}

TEST(CamtReader, Cp1250TextsAndBadFiles)
{
    // A file that declares windows-1250 is decoded by that declaration.
    const std::string cp = Utf8ToCp1250(Camt({{.name = "Žluťoučký kůň"}}, "", "", "windows-1250"));
    EXPECT_EQ(ReadCamt053(cp).Statements.at(0).Entries.at(0).CounterParty, "Žluťoučký kůň");
    // Bytes that are no UTF-8 although the declaration says so are read as cp1250.
    const std::string mislabelled = Utf8ToCp1250(Camt({{.name = "Řepka"}}));
    EXPECT_EQ(ReadCamt053(mislabelled).Statements.at(0).Entries.at(0).CounterParty, "Řepka");

    // Two default entries, each case spoiling it in one way. "položka 1" in an expected message
    // names the first entry, counted from 1.
    const std::string good = Camt({{}, {}});
    const struct {
        const char* what;
        std::string xml;
        const char* message;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "neúplný"},
        {"no amount", StringReplace(good, "<Amt Ccy=\"CZK\">100.00</Amt>", "", 0), "položka 1: chybí částka"},
        {"bad direction", StringReplace(good, "<CdtDbtInd>DBIT", "<CdtDbtInd>XX", 0), "chybí směr platby"},
        {"bad date", StringReplace(good, "2024-03-05", "5.3.2024", rfReplaceAll), "chybí datum zaúčtování"},
        {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE Document [<!ENTITY a \"x\">]><Document/>", "DOCTYPE"},
        {"other XML", "<?xml version=\"1.0\"?><Document><Other/></Document>", "chybí v něm výpis"},
        {"other root", "<?xml version=\"1.0\"?><Html/>", "jeho kořen je „Html“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadCamt053(c.xml);
            ADD_FAILURE() << "no error";
        } catch (const EStatementError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

namespace {

const char* const BankCsv = "Výpis z účtu 123456789/0100\n"
                            "Období: 1.3.2024 - 31.3.2024\n"
                            "\n"
                            "Datum;Částka;Měna;Protistrana;Zpráva pro příjemce;VS;ID pohybu\n"
                            "05.03.2024;-45,50;CZK;\"Kavárna; U Lípy\";\"Káva \"\"a\"\" dort\";;1001\n"
                            "10.03.2024;30 000,00;CZK;Zaměstnavatel;Mzda;202403;1002\n"
                            "11.03.2024;-10,00;EUR;Obchod;;;1003\n";

} // namespace

TEST(CsvReader, FindsTheTitleLineAndReadsByTheMapping)
{
    // The same CSV is given as UTF-8, as cp1250 and as UTF-8 with a BOM. Each form must give the
    // same layout, mapping and entries.
    for (const std::string& bytes :
         {std::string(BankCsv), Utf8ToCp1250(BankCsv), "\xEF\xBB\xBF" + std::string(BankCsv)}) {
        // The layout and mapping work on decoded text, while format detection takes the raw bytes.
        const std::string text = DecodeStatementText(bytes);
        EXPECT_EQ(DetectStatementFormat(bytes), TStatementFormat::Csv);
        const TCsvLayout l = DetectCsvLayout(text);
        EXPECT_EQ(l.Separator, ';');
        ASSERT_EQ(l.Titles.size(), 7u);
        EXPECT_EQ(l.Titles[3], "Protistrana");
        const TCsvMapping m = GuessCsvMapping(text, l);
        // The columns are guessed from the Czech titles, each to its position on the title line.
        EXPECT_EQ(m.Columns[TCsvMapping::Date], 0);
        EXPECT_EQ(m.Columns[TCsvMapping::Amount], 1);
        EXPECT_EQ(m.Columns[TCsvMapping::Currency], 2);
        EXPECT_EQ(m.Columns[TCsvMapping::CounterParty], 3);
        EXPECT_EQ(m.Columns[TCsvMapping::Message], 4);
        EXPECT_EQ(m.Columns[TCsvMapping::VariableSymbol], 5);
        EXPECT_EQ(m.Columns[TCsvMapping::Reference], 6);
        EXPECT_TRUE(m.DecimalComma);
        const TStatementFile f = ReadCsv(text, l, m);
        const auto& e = f.Statements.at(0).Entries;
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(e[0].Amount, -4550);
        EXPECT_EQ(e[0].CounterParty, "Kavárna; U Lípy");
        EXPECT_EQ(e[0].Message, "Káva \"a\" dort");
        // Line is the file's line number, counted from 1 with the three lines before the title
        // included.
        EXPECT_EQ(e[0].Line, 5);
        EXPECT_EQ(e[1].Amount, 3000000);
        EXPECT_EQ(e[1].VariableSymbol, "202403");
        EXPECT_EQ(e[2].Currency, "EUR");
        EXPECT_EQ(e[1].BankReference, "1002");
    }
}

TEST(CsvReader, CreditDebitColumnsDateFormsAndErrors)
{
    // The separator is a comma, the decimal mark a dot, and dates are in ISO order. The amount is
    // split over Credit and Debit columns, with the empty one left blank.
    const std::string text = "Date,Credit,Debit,Note\n2024-03-05,,45.50,coffee\n2024-03-06,1200.00,,salary\n";
    const TCsvLayout l = DetectCsvLayout(text);
    EXPECT_EQ(l.Separator, ',');
    TCsvMapping m = GuessCsvMapping(text, l);
    EXPECT_EQ(m.DateForm, TCsvDateForm::YearMonthDay);
    EXPECT_FALSE(m.DecimalComma);
    EXPECT_EQ(m.Columns[TCsvMapping::Credit], 1);
    EXPECT_EQ(m.Columns[TCsvMapping::Debit], 2);
    const TStatementFile f = ReadCsv(text, l, m);
    const auto& e = f.Statements.at(0).Entries;
    ASSERT_EQ(e.size(), 2u);
    // A debit of 45.50 is read as -4550, and a credit of 1200.00 as 120000.
    EXPECT_EQ(e[0].Amount, -4550);
    EXPECT_EQ(e[1].Amount, 120000);
    EXPECT_EQ(e[1].BookingDate, (TStatementDate{2024, 3, 6}));

    // The preview reads the first rows as the import will; a wrong date form names line and column.
    m.DateForm = TCsvDateForm::DayMonthYear;
    // Five rows are asked for, but only the two data lines exist, so two preview rows come back.
    const auto preview = PreviewCsv(text, l, m, 5);
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_FALSE(preview[0].Ok);
    EXPECT_EQ(preview[0].Error,
              "Soubor CSV, řádek 2, sloupec „Date“: očekáváno datum ve tvaru D.M.RRRR, je tam „2024-03-05“.");
    // The reading that the preview showed to fail makes the whole read throw.
    EXPECT_THROW(ReadCsv(text, l, m), EStatementError);
}

TEST(CsvReader, MappingSurvivesTheSettingsAndTheKeyFollowsTheTitles)
{
    TCsvMapping m;
    m.Separator = '\t';
    m.DecimalComma = false;
    m.DateForm = TCsvDateForm::MonthDayYear;
    m.Columns[TCsvMapping::Date] = 2;
    m.Columns[TCsvMapping::Credit] = 4;
    // A mapping must survive Serialize and Parse unchanged, separator and date form included. The
    // malformed serialized forms below must all be refused.
    EXPECT_EQ(TCsvMapping::Parse(m.Serialize()), m);
    for (const char* bad :
         {"", "ERROR", "2,59,1,0,0,1,-1,-1,-1,-1,-1,-1,-1,-1", "1,59,1,0,0", "1,65,1,0,0,1,-1,-1,-1,-1,-1,-1,-1,-1"})
        EXPECT_FALSE(TCsvMapping::Parse(bad)) << bad;

    const TCsvLayout a = DetectCsvLayout("Datum;Částka;Zpráva\n1.3.2024;1;a\n");
    const TCsvLayout b = DetectCsvLayout("hlavička banky\nDatum; Částka ;Zpráva\n2.3.2024;2;b\n3.3.2024;3;c\n");
    const TCsvLayout c = DetectCsvLayout("Datum;Objem;Zpráva\n1.3.2024;1;a\n");
    // The key depends on the titles alone. Lines before the title line, spaces around the titles
    // and the number of data rows leave it the same, while one different title changes it.
    EXPECT_EQ(a.Key, b.Key);
    EXPECT_NE(a.Key, c.Key);
    // Text with no columns throws, and so does empty input; neither is read as any format.
    EXPECT_THROW(DetectStatementFormat("jen text bez sloupců\n"), EStatementError);
    EXPECT_THROW(DetectStatementFormat(""), EStatementError);
}
