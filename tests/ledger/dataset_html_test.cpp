// The HTML table writer over a real Paradox table: the exact lines of an empty export, rows with markup
// characters and Czech text read back by a strict parser (and, natively, by Python's html.parser), the
// cell event, repeatable output, and failed exports that leave an earlier file untouched.
#include "ledger/dataset_html.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

#ifdef _WIN32
#include "platform/rtl/winapi.h"
#else
#include <csignal>
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

// Binary mode hands back the bytes exactly as written, so CR LF ends and the code page 1250 bytes
// reach the callers undecoded.
std::string ReadBytes(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines (CR LF ends), as UTF-8.
std::vector<std::string> ReadLines(const fs::path& Path)
{
    // Decoding first is harmless to the split below, because CR and LF are plain ASCII in both
    // code page 1250 and UTF-8.
    const std::string text = Cp1250ToUtf8(ReadBytes(Path));
    std::vector<std::string> lines;
    size_t start = 0;
    // Each CR LF found ends one line, and start then jumps past both bytes; for "a\r\nb\r\n" this
    // gives "a" and "b" with start ending at 6, the text's size.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // A last line without CR LF leaves start short of the size, so that fragment is dropped from
    // the result and this check fails.
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

// A strict reading of the writer's HTML: every end tag closes the element open last (meta stands alone),
// text holds no raw < > " and only the entities &amp; &lt; &gt; &quot; &nbsp; and &#N;. Returns the decoded
// text of each cell (th or td) row by row, without the one blank the writer puts before the end tag.
std::vector<std::vector<std::string>> StrictCells(const std::string& Html)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> open;
    std::string cell;
    bool inCell = false;
    // A single pass in which each branch advances i itself: past a whole tag, past an entity, or
    // by one character.
    for (size_t i = 0; i < Html.size();) {
        const char c = Html[i];
        if (c == '<') {
            // A tag runs only to the first '>', so a '>' inside an attribute value would cut the
            // tag short and show up later as raw text.
            const size_t end = Html.find('>', i);
            if (end == std::string::npos) {
                ADD_FAILURE() << "unclosed tag at " << i;
                break;
            }
            std::string tag = Html.substr(i + 1, end - i - 1);
            i = end + 1;
            const bool closing = !tag.empty() && tag[0] == '/';
            // The name is what follows the optional slash up to the first blank or line end, so
            // "th  " and "/th" both give "th"; with no blank, find returns npos and substr takes
            // the rest.
            std::string name =
                tag.substr(closing ? 1 : 0, tag.find_first_of(" \r\n", closing ? 1 : 0) - (closing ? 1 : 0));
            // Lower-casing lets <TR> and </tr> match on the stack.
            name = LowerCase(name);
            // Because the tag ended at the first '>', a '<' in it means an earlier tag was never
            // closed, as in "<th <td>".
            if (tag.find('<') != std::string::npos)
                ADD_FAILURE() << "a < inside the tag " << tag;
            // meta has no end tag, so it is skipped rather than pushed, which would otherwise
            // leave it open at the end.
            if (name == "meta")
                continue;
            if (!closing) {
                open.push_back(name);
                // Each tr starts a new row, so the header cells form row 0 of the result.
                if (name == "tr")
                    rows.emplace_back();
                if (name == "th" || name == "td") {
                    inCell = true;
                    cell.clear();
                }
                continue;
            }
            // A mismatched end tag is reported and the stack is left as it was, so one error can
            // cause further reports.
            if (open.empty() || open.back() != name) {
                ADD_FAILURE() << "</" << name << "> closes " << (open.empty() ? "nothing" : "<" + open.back() + ">");
                continue;
            }
            open.pop_back();
            if (name == "th" || name == "td") {
                inCell = false;
                // Only one blank is stripped, so a cell written as "&nbsp; " decodes to a lone
                // U+00A0.
                if (cell.size() >= 1 && cell.back() == ' ')
                    cell.pop_back();
                if (rows.empty())
                    ADD_FAILURE() << "a cell outside a row";
                else
                    rows.back().push_back(cell);
            }
            continue;
        }
        // A raw '<' cannot reach this branch, because every '<' is taken as the start of a tag
        // above.
        if (c == '>' || c == '"') {
            ADD_FAILURE() << "raw " << c << " in text at " << i;
            ++i;
            continue;
        }
        if (c == '&') {
            const size_t semi = Html.find(';', i);
            // Without a semicolon, the reference is the next eight characters including the '&',
            // which never matches a name and is reported.
            const std::string ref = semi == std::string::npos ? Html.substr(i, 8) : Html.substr(i + 1, semi - i - 1);
            std::string decoded;
            if (ref == "amp")
                decoded = "&";
            else if (ref == "lt")
                decoded = "<";
            else if (ref == "gt")
                decoded = ">";
            else if (ref == "quot")
                decoded = "\"";
            else if (ref == "nbsp")
                decoded = "\u00A0";
            else if (ref.size() > 1 && ref[0] == '#' && ref.find_first_not_of("0123456789", 1) == std::string::npos)
                decoded = Utf16ToUtf8(std::wstring(1, static_cast<wchar_t>(std::stoul(ref.substr(1)))));
            else
                ADD_FAILURE() << "bad entity " << ref;
            // Entities outside cells are still checked but their text is dropped.
            if (inCell)
                cell += decoded;
            // A missing semicolon ends the scan, since nothing after it can be parsed reliably.
            i = semi == std::string::npos ? Html.size() : semi + 1;
            continue;
        }
        // Text outside cells, such as the title, is ignored.
        if (inCell)
            cell += c;
        ++i;
    }
    EXPECT_TRUE(open.empty()) << open.size() << " elements left open";
    return rows;
}

// Each test gets a fresh temporary folder holding a new Paradox table, Leden.db, with a TTable and
// the writer bound to it; the table stays closed until a test calls Open.
struct HtmlExport : ::testing::Test {
    HtmlExport()
    {
        std::random_device rd;
        // The random suffix keeps separate runs from sharing a folder.
        folder = fs::temp_directory_path() / ("kasomat-html-" + std::to_string(rd()));
        fs::create_directories(folder);
        // Each field is given as a name, a type and a size, and only the Alpha field has a size
        // (80).
        TParadoxTable::Create((folder / "Leden.db").string(), {{"Datum", TPxFieldType::Date, 0},
                                                               {"Text 80", TPxFieldType::Alpha, 80},
                                                               {"Castka", TPxFieldType::Money, 0},
                                                               {"Cena", TPxFieldType::Money, 0}});
        table = std::make_unique<TTable>(nullptr);
        table->SetDatabaseName(folder.string());
        table->SetTableName("Leden.db");
        // The writer is bound before the table is opened, so SetDataSet does not need an open
        // dataset.
        writer.SetDataSet(table.get());
    }
    ~HtmlExport() override
    {
        // The table is closed before the folder is removed; the error_code overload keeps a failed
        // cleanup from throwing out of the destructor.
        table->Close();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Opens the table with the hidden amount invisible and display labels needing escapes (the arrow has no
    // byte in code page 1250).
    void Open()
    {
        table->Open();
        // Cena is hidden, while AddRow always stores 99 in it, so any "99" in an export shows that
        // a hidden field leaked.
        table->FieldByName("Cena")->SetVisible(false);
        // This label holds all four characters that need escaping: < > & ".
        table->FieldByName("Text 80")->SetDisplayLabel("Text <popis> & \"poznámka\"");
        table->FieldByName("Castka")->SetDisplayLabel("Částka →");
    }
    void AddRow(double Date, const std::string& Text, const double* Amount)
    {
        table->Append();
        // A date of 0 leaves Datum null, and a null Amount leaves Castka null; both produce the
        // empty row in the parser test.
        if (Date != 0)
            table->FieldByName("Datum")->SetAsDateTime(Date);
        table->FieldByName("Text 80")->SetAsString(Text);
        if (Amount)
            table->FieldByName("Castka")->SetAsFloat(*Amount);
        table->FieldByName("Cena")->SetAsFloat(99);
        table->Post();
    }
    // Files in the folder other than the table's own.
    std::vector<std::string> Exports() const
    {
        std::vector<std::string> names;
        // The table's .db file is skipped, and the sorting makes the list comparable regardless of
        // directory order.
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() != ".db")
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first, so the Czech settings are in force before the table is created and remain
    // until every other member is gone; they give the comma decimals and the "Kč" amounts expected
    // below.
    ScopedFormatSettings czech{CzechFormatSettings()};
    fs::path folder;
    std::unique_ptr<TTable> table;
    TKDataSetToHTML writer{nullptr};
};

TEST_F(HtmlExport, EmptyDatasetGivesExactlyTheseLines)
{
    Open();
    // With no rows, the table tag says rows = "0" and only the header row is written; the hidden
    // Cena column has no th.
    writer.SaveToHTMLFile((folder / "prazdny.htm").string());
    const std::vector<std::string> expected = {
        "<html>",
        "<head> <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\"> <title> DataSet "
        "</title> </head>",
        "<body>",
        "<table border = \"1\" rows = \"0\" bordercolor=\"#000000\" cellspacing=\"0\" cellpadding=\"2\">",
        "<tr>",
        "<th  >Datum </th>",
        "<th  >Text &lt;popis&gt; &amp; &quot;poznámka&quot; </th>",
        "<th  >Částka &#8594; </th>",
        "</tr>",
        "</table>",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(ReadLines(folder / "prazdny.htm"), expected);

    // The owner's header and footer replace the default ones, copied when assigned.
    TStringList header, footer;
    // The custom header uses CharsetMetaTag, so the file still declares the charset its bytes are
    // in.
    header.Add("<html><head>" + TKDataSetToHTML::CharsetMetaTag() + "<title>Leden</title></head><body>");
    footer.Add("</body></html>");
    writer.SetHeader(&header);
    writer.SetFooter(&footer);
    // This is added after SetHeader and must not appear in the output, which shows the writer
    // keeps its own copy.
    header.Add("not this");
    writer.SaveToHTMLFile((folder / "vlastni.htm").string());
    const auto lines = ReadLines(folder / "vlastni.htm");
    // Nine lines: the custom header, the table tag, tr, three th, /tr, /table and the custom
    // footer.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.front(), header[0]);
    EXPECT_EQ(lines.back(), "</body></html>");
}

TEST_F(HtmlExport, RowsReadBackThroughAStrictParser)
{
    Open();
    const double income = 1234.5, expense = -0.5;
    AddRow(EncodeDate(2026, 1, 5), "Nájem <byt> & \"garáž\" – Žluťoučký kůň", &income);
    // This row has no date, empty text and no amount.
    AddRow(0, "", nullptr);
    AddRow(EncodeDate(2026, 1, 31), "Šipka -> dál", &expense);
    writer.SaveToHTMLFile((folder / "leden.htm").string());
    const std::string html = Cp1250ToUtf8(ReadBytes(folder / "leden.htm"));

    const std::vector<std::vector<std::string>> expected = {
        {"Datum", "Text <popis> & \"poznámka\"", "Částka →"},
        {DateToStr(EncodeDate(2026, 1, 5)), "Nájem <byt> & \"garáž\" – Žluťoučký kůň", "1\u00A0234,50 Kč"},
        {"\u00A0", "\u00A0", "0,00 Kč"}, // an empty amount is written as 0, as the ledger counts it
        {DateToStr(EncodeDate(2026, 1, 31)), "Šipka -> dál", "-0,50 Kč"},
    };
    EXPECT_EQ(StrictCells(html), expected);
    // The rows attribute counts data rows only: three here, with the header row not included.
    EXPECT_NE(html.find("rows = \"3\""), std::string::npos);
    EXPECT_NE(html.find("<td nowrap  >&nbsp; </td>"), std::string::npos);
    EXPECT_EQ(html.find("99"), std::string::npos) << "the invisible field stays out";
    // The export walks the dataset and leaves it at the end rather than restoring the position.
    EXPECT_TRUE(table->Eof()) << "left after the last row";

#ifndef _WIN32
    // An independent reader: Python's html.parser, strict about nesting and entities, on the cp1250 bytes.
    const fs::path script = folder / "check.py", out = folder / "cells.txt";
    // The script checks the charset declaration and that every '&' starts a complete reference,
    // decodes entities through convert_charrefs, and keeps a nesting stack like StrictCells; it
    // then writes the cells tab-separated, one row per line, in UTF-8.
    std::ofstream(script) << R"PY(
import html.entities, html.parser, re, sys
data = open(sys.argv[1], 'rb').read().decode('cp1250')
assert re.search(r'charset=windows-1250', data)
for m in re.finditer(r'&', data):
    assert re.match(r'&(#[0-9]+|[a-zA-Z]+);', data[m.start():]), data[m.start():m.start() + 10]
class P(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.rows, self.cell = [], [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'meta':
            return
        self.stack.append(tag)
        if tag == 'tr':
            self.rows.append([])
        if tag in ('th', 'td'):
            self.cell = ''
    def handle_endtag(self, tag):
        assert self.stack and self.stack[-1] == tag, (tag, self.stack)
        self.stack.pop()
        if tag in ('th', 'td'):
            self.rows[-1].append(self.cell[:-1] if self.cell.endswith(' ') else self.cell)
            self.cell = None
    def handle_data(self, d):
        if self.cell is not None:
            self.cell += d
p = P()
p.feed(data)
p.close()
assert not p.stack, p.stack
with open(sys.argv[2], 'w', encoding='utf-8') as f:
    for row in p.rows:
        f.write('\t'.join(row) + '\n')
)PY";
    // A failed assertion in the script, or a missing python3, gives a nonzero status and stops the
    // test here.
    ASSERT_EQ(std::system(
                  ("python3 " + script.string() + " " + (folder / "leden.htm").string() + " " + out.string()).c_str()),
              0);
    // Builds the same tab-and-newline text from the expected cells, for a byte-for-byte
    // comparison.
    std::string read;
    for (const auto& row : expected) {
        for (size_t i = 0; i < row.size(); ++i)
            read += (i ? "\t" : "") + row[i];
        read += "\n";
    }
    EXPECT_EQ(ReadBytes(out), read);
#endif
}

TEST_F(HtmlExport, FormatCellSeesEveryCellAndItsChangesAreWritten)
{
    Open();
    const double amount = 10;
    AddRow(EncodeDate(2026, 2, 1), "a", &amount);
    AddRow(EncodeDate(2026, 2, 2), "b", &amount);
    std::vector<std::tuple<int, int, std::string, std::string>> seen; // row, column, field, text
    writer.OnFormatCell = [&](TObject* Sender, int Row, std::string& Text, std::string& Attribs,
                              const std::string& Field, int Column) {
        EXPECT_EQ(Sender, &writer);
        seen.emplace_back(Row, Column, Field, Text);
        // This applies to both the header and the data cells of Castka, as the th check below
        // shows.
        if (Field == "Castka")
            Attribs = "align=\"right\"";
        // Row 3, column 2 is the text "b"; the added markup is written unescaped, so the event's
        // text goes to the file exactly as left by the handler.
        if (Row == 3 && Column == 2)
            Text = "<b>" + Text + "</b>";
    };
    writer.SaveToHTMLFile((folder / "udalost.htm").string());
    // Hidden Cena never reaches the event, so each row reports three columns.
    const decltype(seen) expected = {
        {1, 1, "Datum", "Datum"},
        {1, 2, "Text 80", "Text &lt;popis&gt; &amp; &quot;poznámka&quot;"},
        {1, 3, "Castka", "Částka &#8594;"},
        {2, 1, "Datum", DateToStr(EncodeDate(2026, 2, 1))},
        {2, 2, "Text 80", "a"},
        {2, 3, "Castka", "10,00 Kč"},
        {3, 1, "Datum", DateToStr(EncodeDate(2026, 2, 2))},
        {3, 2, "Text 80", "b"},
        {3, 3, "Castka", "10,00 Kč"},
    };
    EXPECT_EQ(seen, expected);
    const auto lines = ReadLines(folder / "udalost.htm");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<th align=\"right\" >Částka &#8594; </th>"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<td nowrap  ><b>b</b> </td>"), lines.end());
}

TEST_F(HtmlExport, TheSameExportTwiceGivesIdenticalFiles)
{
    Open();
    const double amount = -1500;
    AddRow(EncodeDate(2026, 3, 1), "Plyn & voda", &amount);
    writer.SaveToHTMLFile((folder / "a.htm").string());
    writer.SaveToHTMLFile((folder / "b.htm").string());
    const std::string first = ReadBytes(folder / "a.htm");
    // Writing over an existing export must produce the same bytes.
    writer.SaveToHTMLFile((folder / "a.htm").string()); // over itself
    EXPECT_EQ(ReadBytes(folder / "a.htm"), first);
    EXPECT_EQ(ReadBytes(folder / "b.htm"), first);
    EXPECT_EQ(Exports(), (std::vector<std::string>{"a.htm", "b.htm"})) << "no temporary file stays";
}

TEST_F(HtmlExport, AFailedExportLeavesTheEarlierFileAsItWas)
{
    Open();
    const double amount = 1;
    AddRow(EncodeDate(2026, 4, 1), "první", &amount);
    const fs::path target = folder / "duben.htm";
    writer.SaveToHTMLFile(target.string());
    const std::string earlier = ReadBytes(target);
    // Three hundred rows of about sixty characters of text each push the file well past the 4 kB
    // limit used below.
    for (int i = 0; i < 300; ++i)
        AddRow(EncodeDate(2026, 4, 2), "další řádek s dostatečně dlouhým textem, aby soubor narostl", &amount);

    // The folder is missing: nothing is written anywhere.
    EXPECT_THROW(writer.SaveToHTMLFile((folder / "chybi" / "x.htm").string()), Exception);
    // The writer does not create a missing folder.
    EXPECT_FALSE(fs::exists(folder / "chybi"));

    // The cell event fails halfway.
    writer.OnFormatCell = [](TObject*, int Row, std::string&, std::string&, const std::string&, int) {
        // Throwing at row 100 interrupts the export partway through the data rows.
        if (Row == 100)
            throw EConvertError("chyba");
    };
    EXPECT_THROW(writer.SaveToHTMLFile(target.string()), EConvertError);
    EXPECT_EQ(ReadBytes(target), earlier);
    // The event is cleared, so the next failure comes from the write itself.
    writer.OnFormatCell = nullptr;

    // The write itself fails: the file is held open by someone else (Windows), or the disk fills up halfway
    // (a file-size limit of 4 kB).
#ifdef _WIN32
    HANDLE held = CreateFileW(Utf8ToUtf16(target.string()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(writer.SaveToHTMLFile(target.string()), Exception);
    CloseHandle(held);
#else
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Ignoring SIGXFSZ means that exceeding the size limit makes the write fail with an error
    // instead of the process being killed.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool threw = false;
    try {
        writer.SaveToHTMLFile(target.string());
    } catch (const Exception&) {
        threw = true;
    }
    // The limit and the handler are restored before any check, so the remaining steps and the
    // teardown run unrestricted.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
#endif
    EXPECT_EQ(ReadBytes(target), earlier);
    EXPECT_EQ(Exports(), std::vector<std::string>{"duben.htm"}) << "no half-written temporary file stays";

    // Without a dataset the writer says so.
    writer.SetDataSet(nullptr);
    // Without a dataset the call throws before the target file is touched.
    EXPECT_THROW(writer.SaveToHTMLFile(target.string()), EDatabaseError);
    EXPECT_EQ(ReadBytes(target), earlier);
}

TEST_F(HtmlExport, FreeingTheDatasetClearsTheReference)
{
    // Destroying the table must clear the writer's pointer to it.
    table.reset();
    EXPECT_EQ(writer.DataSet(), nullptr);
    // A new table is created so that the fixture's destructor has one to close.
    table = std::make_unique<TTable>(nullptr);
}

} // namespace
