// Helpers of the report tests: a working folder made by the installer with a month ledger filled through
// the dataset, and the month ledger report's layout as plain layout data.
#pragma once

#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/report/report_layout.h"
#include "tests/support/working_folder.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

class TReportScratch {
public:
    std::string Folder(const std::string& sub) const { return (folder_.Path() / sub).string(); }

private:
    TScratchWorkingFolder folder_{"kasomat-report", false};
};

struct TLedgerRow {
    std::string datum; // "d.M.yyyy"
    std::string text;
    double castka;
};

// Appends the rows to the open table through the dataset, as the ledger window would.
inline void AppendRows(TTable& Table, const std::vector<TLedgerRow>& Rows)
{
    for (const TLedgerRow& r : Rows) {
        Table.Append();
        Table.FieldByName("Datum")->SetAsString(r.datum);
        Table.FieldByName("Text 80")->SetAsString(r.text);
        Table.FieldByName("Castka")->SetAsFloat(r.castka);
        Table.Post();
    }
}

// n ordinary rows of a month.
inline std::vector<TLedgerRow> MonthRows(int n)
{
    static const char* const texts[] = {
        "Nájem za byt",   "Potraviny – týdenní nákup", "Výplata", "Elektřina", "Plyn", "Kapesné dětem",
        "Léky v lékárně", "Pojištění domácnosti"};
    std::vector<TLedgerRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(
            {std::to_string(i % 28 + 1) + ".3.2026", texts[i % 8], (i % 3 == 2 ? 1 : -1) * (150.0 + i * 37.5)});
    return rows;
}

inline TReportFontDef Arial(double size, bool bold = false)
{
    TReportFontDef f;
    f.Size = size;
    f.Bold = bold;
    return f;
}

inline TBandElementDef Text(TBandElementKind kind, const std::string& text, double left, double width,
                            TAlignment alignment, TReportFontDef font = Arial(10))
{
    TBandElementDef e;
    e.Kind = kind;
    (kind == TBandElementKind::DBText ? e.DataField : e.Text) = text;
    e.Left = left;
    e.Top = 3;
    e.Width = width;
    e.Height = 42;
    e.Alignment = alignment;
    e.Font = font;
    return e;
}

// The month ledger report in 0.1 mm: A4 with 10 mm margins, title 12 mm, column header 7 mm, detail 4.8 mm
// with word wrap, page footer 6 mm.
inline TReportDef LedgerReportDef()
{
    using K = TBandElementKind;
    TReportDef s;
    s.PrintIfEmpty = false;
    s.PrintDate = EncodeDate(2026, 3, 31);

    TReportBandDef title{rbTitle, 120, {}, {}};
    TBandElementDef mesic = Text(K::Label, "Březen", 0, 500, taCenter, Arial(20, true));
    mesic.AlignToBand = true;
    mesic.Font.Italic = true;
    mesic.Font.Color = clNavy;
    mesic.Height = 90;
    title.Elements.push_back(mesic);

    TReportBandDef header{rbColumnHeader, 70, {}, {}};
    header.Elements = {Text(K::Label, "Datum", 10.6, 246, taLeftJustify, Arial(10, true)),
                       Text(K::Label, "Informační text", 275, 1294, taLeftJustify, Arial(10, true)),
                       Text(K::Label, "Částka", 1587.5, 299, taRightJustify, Arial(10, true))};
    for (double left : {10.6, 275.0, 1587.5}) {
        TBandElementDef line;
        line.Kind = K::Shape;
        line.Shape = rsHorLine;
        line.Left = left;
        line.Top = 55;
        line.Width = left == 275.0 ? 1294 : left == 10.6 ? 246 : 299;
        line.Height = 4;
        header.Elements.push_back(line);
    }

    TReportBandDef detail{rbDetail, 48, {}, {}};
    detail.Elements = {Text(K::DBText, "Datum", 10.6, 246, taLeftJustify),
                       Text(K::DBText, "Text 80", 275, 1294, taLeftJustify),
                       Text(K::DBText, "Castka", 1587.5, 299, taRightJustify)};
    for (auto& e : detail.Elements)
        e.WordWrap = true;

    TReportBandDef footer{rbPageFooter, 60, {}, {}};
    TBandElementDef date = Text(K::SysData, "", 0, 400, taLeftJustify);
    date.Data = sdDate;
    TBandElementDef page = Text(K::SysData, "Strana ", 0, 0, taRightJustify);
    page.Data = sdPageNumber;
    page.AlignToBand = true;
    footer.Elements = {date, page};

    s.Bands = {title, header, detail, footer};
    return s;
}
