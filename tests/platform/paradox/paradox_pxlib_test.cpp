// An independent check: pxlib reads every table this engine writes, and this engine reads pxlib's tables.
// (pxlib cannot read blob files, so blob fields are checked by this engine's own round trips.)
#include "paradox_test_support.h"

#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Owns one pxlib document opened on a path. Doc stays null when PX_open_file fails, so callers
// check it before use. The destructor closes and deletes only a document that opened.
struct TPxDoc {
    pxdoc_t* Doc = nullptr;
    explicit TPxDoc(const std::string& path)
    {
        Doc = PX_new();
        if (PX_open_file(Doc, path.c_str()) < 0) {
            PX_delete(Doc);
            Doc = nullptr;
        }
    }
    ~TPxDoc()
    {
        if (Doc) {
            PX_close(Doc);
            PX_delete(Doc);
        }
    }
};

// The value pxlib decodes from a record, in this engine's terms.
TParadoxValue PxlibValue(pxdoc_t* doc, const TParadoxFieldDef& f, char* data)
{
    // StorageSize is this field's width inside the fixed record buffer; the caller passes data
    // already moved to this field's offset.
    const int len = f.StorageSize();
    // Null is all-zero bytes; pxlib reads some of them as 0 or -2147483648.
    if (std::all_of(data, data + len, [](char c) { return c == 0; }))
        return {};
    switch (f.Type) {
        case TPxFieldType::Alpha: {
            char* s = nullptr;
            // pxlib allocates the decoded string with the document's own allocator, so it is
            // copied into a Text value and then released through doc->free. A non-positive return
            // or a null string counts as null.
            if (PX_get_data_alpha(doc, data, len, &s) <= 0 || !s)
                return {};
            TParadoxValue v = TParadoxValue::Text(s);
            doc->free(doc, s);
            return v;
        }
        case TPxFieldType::Short: {
            short v = 0;
            return PX_get_data_short(doc, data, len, &v) > 0 ? TParadoxValue::Integer(v) : TParadoxValue();
        }
        case TPxFieldType::Date:
        case TPxFieldType::Long:
        case TPxFieldType::Time:
        case TPxFieldType::AutoInc: {
            long v = 0;
            // Date, Long, Time and AutoInc are all four-byte integers to pxlib. The long is
            // narrowed back to 32 bits so that it compares equal to the engine's Integer.
            return PX_get_data_long(doc, data, len, &v) > 0 ? TParadoxValue::Integer(static_cast<std::int32_t>(v))
                                                            : TParadoxValue();
        }
        case TPxFieldType::Money:
        case TPxFieldType::Number:
        case TPxFieldType::Timestamp: {
            double v = 0;
            // Money, Number and Timestamp all decode as eight-byte doubles.
            return PX_get_data_double(doc, data, len, &v) > 0 ? TParadoxValue::Float(v) : TParadoxValue();
        }
        case TPxFieldType::Logical: {
            char v = 0;
            return PX_get_data_byte(doc, data, len, &v) > 0 ? TParadoxValue::Boolean(v != 0) : TParadoxValue();
        }
        case TPxFieldType::Bcd: {
            char* s = nullptr;
            // BCD is decoded with f.Size rather than the storage length. The result is a decimal
            // string, released the same way as alpha text.
            if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(data), f.Size, &s) <= 0 || !s)
                return {};
            TParadoxValue v = TParadoxValue::Bcd(s);
            doc->free(doc, s);
            return v;
        }
        case TPxFieldType::Bytes:
            return std::all_of(data, data + len, [](char c) { return c == 0; })
                       ? TParadoxValue()
                       : TParadoxValue::Bytes(std::string(data, len));
        default:
            return {};
    }
}

// Builds a table with every field type at levels 5 and 7 using this engine. It then reads each
// record back through pxlib and compares it field by field with what the engine itself read before
// closing.
TEST(ParadoxPxlib, PxlibReadsWhatTheEngineWrites)
{
    for (int level : {5, 7}) {
        SCOPED_TRACE(level);
        TScratchFolder dir;
        const std::string path = dir.File("Check.db");
        TParadoxTable::Create(path, EveryType(level), {level, 1250, 1});
        std::vector<TParadoxRecord> expected;
        {
            TParadoxTable t(path);
            // Inserts at the top and in the middle give a block chain out of file order.
            for (int i = 0; i < 60; ++i)
                t.Insert(i % 3 == 0 ? 0 : t.RecordCount() / 2, SampleRecord(t, i));
            // With i % 3 == 0 going to the top and the rest to the middle, the first three inserts
            // land at 0, 0 and 1 (RecordCount()/2 of 2). The two deletes remove an interior record
            // and then the top one, leaving 58.
            t.Delete(10);
            t.Delete(0);
            for (int i = 0; i < t.RecordCount(); ++i)
                expected.push_back(t.ReadRecord(i));
        }
        TPxDoc px(path);
        ASSERT_NE(px.Doc, nullptr);
        // Makes pxlib convert alpha text into UTF-8, so it compares with the engine's strings.
        PX_set_targetencoding(px.Doc, "UTF-8");
        ASSERT_EQ(PX_get_num_records(px.Doc), static_cast<int>(expected.size()));
        ASSERT_EQ(PX_get_num_fields(px.Doc), static_cast<int>(EveryType(level).size()));
        const auto fields = EveryType(level);
        // One buffer of pxlib's record size is reused for every row.
        std::vector<char> data(PX_get_recordsize(px.Doc));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_NE(PX_get_record(px.Doc, static_cast<int>(i), data.data()), nullptr);
            // Fields lie back to back in definition order, so each offset is the sum of the
            // earlier storage sizes. The offset still grows past blob fields, which are skipped,
            // so later fields stay aligned.
            int offset = 0;
            for (std::size_t k = 0; k < fields.size(); ++k) {
                const TParadoxFieldDef& f = fields[k];
                EXPECT_STREQ(PX_get_field(px.Doc, static_cast<int>(k))->px_fname, f.Name.c_str());
                if (!PxIsBlobType(f.Type)) {
                    TParadoxValue ours = expected[i][k];
                    TParadoxValue theirs = PxlibValue(px.Doc, f, data.data() + offset);
                    // Both sides are reprinted through strtod and to_string, which always gives
                    // six decimals, so 12.25 from either side becomes 12.250000.
                    if (f.Type == TPxFieldType::Bcd && !ours.IsNull()) // pxlib prints BCD without padding
                        ours = TParadoxValue::Bcd(std::to_string(std::strtod(ours.AsString().c_str(), nullptr)));
                    if (f.Type == TPxFieldType::Bcd && !theirs.IsNull())
                        theirs = TParadoxValue::Bcd(std::to_string(std::strtod(theirs.AsString().c_str(), nullptr)));
                    EXPECT_EQ(theirs, ours) << "record " << i << " field " << f.Name;
                }
                offset += f.StorageSize();
            }
        }
    }
}

// Writes a 150-row table with pxlib and checks that this engine reads back the same field
// definitions and values, with every tenth row left entirely null.
TEST(ParadoxPxlib, TheEngineReadsWhatPxlibWrites)
{
    TScratchFolder dir;
    const std::string path = dir.File("Px.db");
    const std::vector<TParadoxFieldDef> fields = {
        {"Jméno", TPxFieldType::Alpha, 30}, {"Datum", TPxFieldType::Date, 0},  {"Castka", TPxFieldType::Money, 0},
        {"Kusy", TPxFieldType::Short, 0},   {"Pocet", TPxFieldType::Long, 0},  {"Cislo", TPxFieldType::Number, 0},
        {"Ano", TPxFieldType::Logical, 0},  {"Cas", TPxFieldType::Time, 0},    {"Kdy", TPxFieldType::Timestamp, 0},
        {"Auto", TPxFieldType::AutoInc, 0}, {"Bajty", TPxFieldType::Bytes, 4}, {"BCD", TPxFieldType::Bcd, 2},
    };
    const int rows = 150; // several blocks
    {
        pxdoc_t* doc = PX_new();
        // pxlib owns the field array and frees it with its own allocator.
        auto* pf = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * fields.size(), "fields"));
        for (std::size_t k = 0; k < fields.size(); ++k) {
            // The one accented name is handed to pxlib as an escaped byte string. The engine must
            // still report it equal to the definition's name.
            pf[k].px_fname = PX_strdup(doc, fields[k].Name == "Jméno" ? "Jm\xe9no" : fields[k].Name.c_str());
            pf[k].px_ftype = static_cast<char>(fields[k].Type);
            // BCD is described to pxlib with a length of 17 and 2 decimals. The later Fields()
            // comparison requires the engine to read this back as Size 2.
            pf[k].px_flen = fields[k].Type == TPxFieldType::Bcd ? 17 : fields[k].StorageSize();
            pf[k].px_fdc = fields[k].Type == TPxFieldType::Bcd ? 2 : 0;
        }
        ASSERT_EQ(PX_create_file(doc, pf, static_cast<int>(fields.size()), path.c_str(), pxfFileTypNonIndexDB), 0);
        // The code page is set after creation, through pxlib's value interface.
        PX_set_value(doc, "codepage", 1250);
        std::vector<char> data(PX_get_recordsize(doc));
        for (int i = 0; i < rows; ++i) {
            // Clearing the buffer on every row is what leaves the skipped rows all-zero, which
            // both sides read as null.
            std::fill(data.begin(), data.end(), 0);
            char* p = data.data();
            if (i % 10 != 9) { // every tenth row stays null
                std::string name = "\xC8\xED\x9E"
                                   "ek " +
                                   std::to_string(i); // "Čížek" in cp1250
                // Offsets follow definition order: Alpha 0–29, Date at 30, Money at 34 (30 + 4),
                // Short at 42, Long at 44, Number at 48, Logical at 56, Time at 57, Timestamp at
                // 61, AutoInc at 69, Bytes at 73 and BCD at 77.
                PX_put_data_alpha(doc, p, 30, name.data());
                PX_put_data_long(doc, p + 30, 4, 730120 + i);
                PX_put_data_double(doc, p + 34, 8, i * 1.25 - 50);
                PX_put_data_short(doc, p + 42, 2, static_cast<short>(i - 75));
                PX_put_data_long(doc, p + 44, 4, i * 1000 - 3);
                PX_put_data_double(doc, p + 48, 8, i / 7.0);
                PX_put_data_byte(doc, p + 56, 1, static_cast<char>(i % 2));
                PX_put_data_long(doc, p + 57, 4, i * 1000);
                PX_put_data_double(doc, p + 61, 8, (730120.0 + i) * 86400000.0);
                PX_put_data_long(doc, p + 69, 4, i + 1);
                PX_put_data_bytes(doc, p + 73, 4, const_cast<char*>("\x01\x02\x03\x04"));
                std::string bcd = std::to_string(i) + ".25";
                PX_put_data_bcd(doc, p + 77, 2, bcd.data());
            }
            ASSERT_GE(PX_put_record(doc, data.data()), 0);
        }
        PX_close(doc);
        PX_delete(doc);
    }
    TParadoxTable t(path, TParadoxTable::TMode::ReadOnly);
    ASSERT_EQ(t.RecordCount(), rows);
    EXPECT_EQ(t.Fields(), fields);
    for (int i = 0; i < rows; ++i) {
        const TParadoxRecord r = t.ReadRecord(i);
        if (i % 10 == 9) {
            for (std::size_t k = 0; k < r.Count(); ++k)
                EXPECT_TRUE(r[k].IsNull()) << i;
            continue;
        }
        // The expected name is the UTF-8 spelling, so the engine must convert the stored cp1250
        // bytes when it reads them.
        EXPECT_EQ(r[0].AsString(), "Čížek " + std::to_string(i));
        EXPECT_EQ(r[1].AsInteger(), 730120 + i);
        EXPECT_EQ(r[2].AsFloat(), i * 1.25 - 50);
        EXPECT_EQ(r[3].AsInteger(), i - 75);
        EXPECT_EQ(r[4].AsInteger(), i * 1000 - 3);
        EXPECT_EQ(r[5].AsFloat(), i / 7.0);
        // Logical is compared as a Boolean: the stored i % 2 byte of 0 or 1 maps to false or true.
        EXPECT_EQ(r[6], TParadoxValue::Boolean(i % 2 == 1));
        EXPECT_EQ(r[7].AsInteger(), i * 1000);
        EXPECT_EQ(r[8].AsFloat(), (730120.0 + i) * 86400000.0);
        EXPECT_EQ(r[9].AsInteger(), i + 1);
        EXPECT_EQ(r[10], TParadoxValue::Bytes("\x01\x02\x03\x04"));
        // BCD comes back as a string with exactly two decimals; row 7, for example, reads 7.25.
        EXPECT_EQ(r[11].AsString(), std::to_string(i) + ".25");
    }
}

} // namespace
