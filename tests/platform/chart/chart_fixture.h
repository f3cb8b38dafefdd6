// Helpers of the chart tests and the chart gallery: a scratch folder with a chart work table made by the
// table engine, rows written through a real TTable, and the form that holds a chart with four series.
#pragma once

#include "platform/controls/forms.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/datetime.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

// The chart window's form: a chart with a line, an area, a bar and a pie series over Table1.
class TChartForm : public TForm {
    DECLARE_CLASS(TChartForm, TForm)
public:
    explicit TChartForm(TComponent* AOwner) : TForm(AOwner) {}
};

class TChartScratch {
public:
    TChartScratch()
    {
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("kasomat-chart-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TChartScratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Folder() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct TWorkRow {
    std::optional<TDateTime> datum;
    std::optional<double> castka;
    std::string text;
};

// The chart's work table: Castka (money), Datum (date), Text (alpha 50), Barva (number).
inline void CreateWorkTable(const std::string& path)
{
    TParadoxTable::Create(path, {{"Castka", TPxFieldType::Money, 0},
                                 {"Datum", TPxFieldType::Date, 0},
                                 {"Text", TPxFieldType::Alpha, 50},
                                 {"Barva", TPxFieldType::Number, 0}});
}

// Appends rows through the open table, as the chart window fills its work table.
inline void AppendRows(TTable* table, const std::vector<TWorkRow>& rows)
{
    for (const TWorkRow& r : rows) {
        table->Append();
        if (r.datum)
            table->FieldByName("Datum")->SetAsDateTime(*r.datum);
        if (r.castka)
            table->FieldByName("Castka")->SetAsFloat(*r.castka);
        table->FieldByName("Text")->SetAsString(r.text);
        table->Post();
    }
}
