// An independent reader (pxlib) reads the ledger rows an import wrote: date, texts in cp1250, amount and the
// identity bytes, after the rows the ledger had before.
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <filesystem>
#include <random>

#include "install/folder_layout.h"
#include "ledger/import/import_writer.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/datetime.h"

TEST(ImportPxlib, PxlibReadsTheImportedRows)
{
    std::random_device rd;
    const auto root = std::filesystem::temp_directory_path() / ("kasomat-import-pxlib-" + std::to_string(rd()));
    LayOutWorkingFolder(root.string());
    const std::string data = (root / "Data").string();
    const std::string ledger = LedgerPath(data, "Brezen.db");
    {
        TParadoxTable t(ledger);
        TParadoxRecord own = t.NewRecord();
        own[t.FieldIndex("Text 80")] = TParadoxValue::Text("vlastní");
        t.Append(own);
    }
    TStatementFile f;
    f.Statements.emplace_back();
    for (int i = 0; i < 3; ++i) {
        TStatementEntry e;
        e.BookingDate = {2024, 3, 5 + i};
        e.Amount = -12345 * (i + 1);
        e.CounterParty = "Řezník Šťastný";
        e.VariableSymbol = std::to_string(i + 1);
        f.Statements[0].Entries.push_back(e);
    }
    const TImportPlan plan = PlanImport(f, 2024);
    WriteImport(plan, data, (root / "PosledniImport.txt").string(), "a", SourceDigestOf("a"));

    // pxlib without the blob file (it cannot read one): the record fields only.
    pxdoc_t* doc = PX_new();
    ASSERT_GE(PX_open_file(doc, ledger.c_str()), 0);
    PX_set_targetencoding(doc, "UTF-8");
    ASSERT_EQ(PX_get_num_records(doc), 4);
    const int fields = PX_get_num_fields(doc);
    std::vector<char> record(static_cast<size_t>(PX_get_recordsize(doc)));
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(PX_get_record(doc, i, record.data()), nullptr);
        int offset = 0;
        for (int k = 0; k < fields; ++k) {
            const pxfield_t* field = PX_get_field(doc, k);
            char* at = record.data() + offset;
            const std::string name = field->px_fname;
            if (name == "Text 80" || name == "Text 2 100") {
                char* text = nullptr;
                ASSERT_GT(PX_get_data_alpha(doc, at, field->px_flen, &text), 0);
                EXPECT_STREQ(text, name == "Text 80" ? "Řezník Šťastný" : ("VS " + std::to_string(i)).c_str());
                doc->free(doc, text);
            } else if (name == "Castka") {
                double v = 0;
                ASSERT_GT(PX_get_data_double(doc, at, field->px_flen, &v), 0);
                EXPECT_DOUBLE_EQ(v, -123.45 * i);
            } else if (name == "Datum") {
                long v = 0;
                ASSERT_GT(PX_get_data_long(doc, at, field->px_flen, &v), 0);
                EXPECT_EQ(v, static_cast<long>(EncodeDate(2024, 3, 4 + i)) + PxDateDelta);
            } else if (name == "Bytes 2 20") {
                EXPECT_EQ(std::string(at, 20), plan.Rows[static_cast<size_t>(i - 1)].Digest);
            }
            offset += field->px_flen;
        }
    }
    PX_close(doc);
    PX_delete(doc);
    std::filesystem::remove_all(root);
}
