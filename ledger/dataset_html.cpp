// TKDataSetToHTML: writes the rows of a dataset as one HTML table into a file, between header and footer lines.
#include "ledger/dataset_html.h"

#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TKDataSetToHTML)

namespace {

// What the writer tells the user.
namespace Texts {
const char* const NoDataSet = "Export do HTML nemá zadanou tabulku, kterou má zapsat.";
} // namespace Texts

// The code point of the UTF-8 sequence at Text[I], advancing I; malformed bytes come out as U+FFFD.
char32_t NextCodePoint(const std::string& Text, size_t& I)
{
    // A byte below 0x80 is a whole ASCII character.
    const auto b = static_cast<unsigned char>(Text[I++]);
    if (b < 0x80)
        return b;
    // The lead byte gives the count of continuation bytes: 0xC0 to 0xDF one, 0xE0 to 0xEF two,
    // 0xF0 to 0xF7 three; a stray continuation byte (0x80 to 0xBF) or 0xF8 and above is malformed
    // on its own.
    const int more = b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0)
        return 0xFFFD;
    // The lead byte keeps its low bits under mask 0x1F, 0x0F or 0x07 and each continuation byte
    // adds six bits: for C5 A1, c starts at 0x05 and becomes (0x05 << 6) | 0x21 = 0x161.
    char32_t c = b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // A missing or wrong continuation byte is not consumed, so the next call reads it again as
        // a lead byte and only the broken sequence turns into U+FFFD.
        if (I >= Text.size() || (static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(Text[I++]) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters: the file gets U+FFFD for them.
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    // least[more] is the smallest value that needs that many bytes: C0 80 decodes to 0, below
    // 0x80, and is refused.
    if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    return c;
}

} // namespace

TKDataSetToHTML::TKDataSetToHTML(TComponent* AOwner)
    : TComponent(AOwner), header_(std::make_unique<TStringList>()), footer_(std::make_unique<TStringList>())
{}

TKDataSetToHTML::~TKDataSetToHTML() = default;

void TKDataSetToHTML::Publish(TPublisher<TKDataSetToHTML>& p)
{
    p.Component("DataSet", &TKDataSetToHTML::DataSet, &TKDataSetToHTML::SetDataSet);
    p.Strings("Header", &TKDataSetToHTML::Header);
    p.Strings("Footer", &TKDataSetToHTML::Footer);
    p.Event("OnFormatCell", &TKDataSetToHTML::OnFormatCell);
}

void TKDataSetToHTML::SetDataSet(TDataSet* Value)
{
    // FreeNotification makes Notification clear dataSet_ when the dataset is destroyed; the old
    // dataset's notice is removed first, and setting the same dataset again changes nothing.
    if (dataSet_ == Value)
        return;
    if (dataSet_)
        RemoveFreeNotification(dataSet_);
    dataSet_ = Value;
    if (dataSet_)
        FreeNotification(dataSet_);
}

void TKDataSetToHTML::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dataSet_)
        dataSet_ = nullptr;
}

std::string TKDataSetToHTML::CharsetMetaTag()
{
    return "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">";
}

std::string TKDataSetToHTML::EscapeHTML(const std::string& Text)
{
    std::string out;
    out.reserve(Text.size());
    // Works one code point at a time so a multibyte character is never split; the four special
    // characters are replaced and continue past the rest of the body.
    for (size_t i = 0; i < Text.size();) {
        const size_t start = i;
        const char32_t c = NextCodePoint(Text, i);
        switch (c) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
        }
        // Malformed input is written as the UTF-8 form of U+FFFD instead of its bad bytes.
        const std::string ch = c == 0xFFFD ? std::string("\xEF\xBF\xBD") : Text.substr(start, i - start);
        // ASCII passes unchanged, which keeps a real "?" from looking like a failed conversion;
        // any other character passes when Utf8ToCp1250 gives more than "?", else it becomes a
        // decimal reference: U+4E2D gives "&#20013;".
        if (c < 0x80 || Utf8ToCp1250(ch) != "?")
            out += ch;
        else
            out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
    }
    return out;
}

void TKDataSetToHTML::BuildLines(TStrings* Lines)
{
    if (!dataSet_)
        throw EDatabaseError(Texts::NoDataSet);
    TDataSet* ds = dataSet_;
    // An empty Header gets a minimal head with CharsetMetaTag; a given Header is copied as it
    // stands, with nothing added.
    if (header_->Count() == 0) {
        Lines->Add("<html>");
        Lines->Add("<head> " + CharsetMetaTag() + " <title> DataSet </title> </head>");
        Lines->Add("<body>");
    } else {
        Lines->AddStrings(header_.get());
    }
    // The rows attribute takes RecordCount before the walk starts.
    Lines->Add("<table border = \"1\" rows = \"" + std::to_string(ds->RecordCount()) +
               "\" bordercolor=\"#000000\" cellspacing=\"0\" cellpadding=\"2\">");

    Lines->Add("<tr>");
    // Only written cells are counted: hidden fields get no column, the title row is row 1 and row
    // grows before each record, so the first record is row 2.
    int column = 0;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields(i);
        if (!f->Visible())
            continue;
        // Escaped before OnFormatCell, so the handler gets the HTML form and its changes are not
        // escaped again.
        std::string text = EscapeHTML(f->DisplayLabel());
        std::string attribs;
        ++column;
        if (OnFormatCell)
            OnFormatCell(this, 1, text, attribs, f->FieldName(), column);
        Lines->Add("<th " + attribs + " >" + text + " </th>");
    }
    Lines->Add("</tr>");

    int row = 1;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ++row;
        Lines->Add("<tr>");
        column = 0;
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields(i);
            if (!f->Visible())
                continue;
            std::string text;
            // Currency fields are formatted here with two decimals instead of using their display
            // text.
            if (f->DataType() == ftCurrency)
                text = CurrToStrF(f->AsCurrency(), ffCurrency, 2); // an empty amount reads 0
            else
                text = f->Text();
            // &nbsp; is set after escaping, so it stays an entity instead of becoming
            // "&amp;nbsp;".
            text = text.empty() ? std::string("&nbsp;") : EscapeHTML(text);
            std::string attribs;
            ++column;
            if (OnFormatCell)
                OnFormatCell(this, row, text, attribs, f->FieldName(), column);
            Lines->Add("<td nowrap " + attribs + " >" + text + " </td>");
        }
        Lines->Add("</tr>");
    }
    Lines->Add("</table>");
    // Same rule as the header: a given Footer replaces the closing tags.
    if (footer_->Count() == 0) {
        Lines->Add("</body>");
        Lines->Add("</html>");
    } else {
        Lines->AddStrings(footer_.get());
    }
}

void TKDataSetToHTML::SaveToHTMLFile(const std::string& FileName)
{
    // Every line is built in memory before SaveToFile runs, so an exception from BuildLines, one
    // from OnFormatCell included, comes before the file is touched.
    TStringList lines;
    BuildLines(&lines);
    lines.SaveToFile(FileName); // through a temporary file beside it
}
