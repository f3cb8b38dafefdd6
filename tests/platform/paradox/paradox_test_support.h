// Helpers of the table engine's tests: a scratch folder, file bytes, a table with every field type.
#pragma once

#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"

#include <atomic>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Makes a folder with a new name under the system temp folder when constructed, and deletes it
// with everything inside when destroyed; tests build file paths inside it through File.
class TScratchFolder {
public:
    TScratchFolder()
    {
        // The counter keeps names apart within one process even if random_device repeats a value,
        // and the random part keeps two test processes running at once from sharing a folder.
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("kasomat-pdx-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TScratchFolder()
    {
        // The error_code overload of remove_all does not throw, so a folder that cannot be removed
        // is left behind and the destructor still returns.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // The name goes through PxPath and the result back through PxPathString, not
    // std::filesystem::path::string, so the string has the form the engine's file functions are
    // given elsewhere in these helpers.
    std::string File(const std::string& name) const { return PxPathString(path_ / PxPath(name)); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> Bytes(const std::string& path)
{
    // A file that does not exist gives an empty vector, so a test can check a file's bytes without
    // first checking that the file is there.
    return PxFileExists(path) ? PxReadFile(path) : std::vector<std::uint8_t>{};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The old file is removed first so that the CreateNew open starts from no file, and the result
    // holds exactly bytes.
    PxRemoveFile(path);
    TPxFile f(path, TPxFile::TMode::CreateNew);
    f.WriteAt(0, bytes.data(), bytes.size());
    f.Close();
}

// One field of every type; level-5 types are left out for a level-4 table.
inline std::vector<TParadoxFieldDef> EveryType(int level = 7)
{
    // These ten fields are added at every level. The third value is nonzero only for Alpha (20)
    // and the blob types (10).
    std::vector<TParadoxFieldDef> f = {
        {"Alpha", TPxFieldType::Alpha, 20},     {"Datum", TPxFieldType::Date, 0},
        {"Short", TPxFieldType::Short, 0},      {"Money", TPxFieldType::Money, 0},
        {"Number", TPxFieldType::Number, 0},    {"Memo", TPxFieldType::Memo, 10},
        {"FmtMemo", TPxFieldType::FmtMemo, 10}, {"Graphic", TPxFieldType::Graphic, 10},
        {"Ole", TPxFieldType::Ole, 10},         {"Binary", TPxFieldType::Binary, 0},
    };
    // Any level of 5 or more adds eight fields, so the default level 7 gives 18 fields and level 4
    // gives 10. "BCD 2" and "BCD 10" have blanks in their names.
    if (level >= 5) {
        const std::vector<TParadoxFieldDef> more = {
            {"Long", TPxFieldType::Long, 0},    {"Logical", TPxFieldType::Logical, 0},
            {"Time", TPxFieldType::Time, 0},    {"Stamp", TPxFieldType::Timestamp, 0},
            {"Auto", TPxFieldType::AutoInc, 0}, {"BCD 2", TPxFieldType::Bcd, 2},
            {"BCD 10", TPxFieldType::Bcd, 10},  {"Bytes", TPxFieldType::Bytes, 6},
        };
        f.insert(f.end(), more.begin(), more.end());
    }
    return f;
}

// Deterministic values for row `i` of an EveryType table; every seventh row is all null.
inline TParadoxRecord SampleRecord(const TParadoxTable& t, int i)
{
    TParadoxRecord r = t.NewRecord();
    // Rows 6, 13, 20 and so on return what NewRecord made, with no field set.
    if (i % 7 == 6)
        return r;
    // set looks each field up by name and skips names the table does not have, so one sample fills
    // both levels; on a level-4 table the values from Long to Bytes are dropped.
    auto set = [&](const char* name, TParadoxValue v) {
        const int k = t.FieldIndex(name);
        if (k >= 0)
            r[k] = std::move(v);
    };
    // The blob is (i * 397) % 5000 bytes long: row 0 gives 0 bytes, which the bytes lambda turns
    // into null, and row 3 gives 1191 bytes.
    std::string blob(static_cast<std::size_t>((i * 397) % 5000), '\0');
    // Byte k is (k * 31 + i) cut to 8 bits, so rows differ in content as well as length; row 3,
    // byte 1 is 34.
    for (std::size_t k = 0; k < blob.size(); ++k)
        blob[k] = static_cast<char>((k * 31 + i) & 0xFF);
    // An empty blob is stored as null.
    auto bytes = [](std::string s) { return s.empty() ? TParadoxValue() : TParadoxValue::Bytes(std::move(s)); };
    set("Alpha", TParadoxValue::Text("Řádek " + std::to_string(i) + " žluťoučký"));
    set("Datum", TParadoxValue::Integer(730120 + i));
    set("Short", TParadoxValue::Integer(i % 2 ? -i : i));
    set("Money", TParadoxValue::Float(i * 12.34 - 100));
    set("Number", TParadoxValue::Float(i / 3.0));
    set("Memo",
        TParadoxValue::Text(std::string(static_cast<std::size_t>(i * 13 % 3000), 'm') + "č" + std::to_string(i)));
    set("FmtMemo", i % 3 ? bytes(blob.substr(0, 40)) : TParadoxValue());
    set("Graphic", bytes(blob));
    set("Ole", TParadoxValue::Bytes("ole" + std::to_string(i)));
    set("Binary", bytes(blob.substr(0, blob.size() / 2)));
    set("Long", TParadoxValue::Integer(i * 100003 - 2000000));
    set("Logical", TParadoxValue::Boolean(i % 2 == 0));
    set("Time", TParadoxValue::Integer((i * 3600123) % 86400000));
    set("Stamp", TParadoxValue::Float((730120.0 + i) * 86400000.0 + 1234));
    set("BCD 2", TParadoxValue::Bcd(i % 2 ? "-123.45" : std::to_string(i) + ".50"));
    set("BCD 10", TParadoxValue::Bcd("0.0000000001"));
    set("Bytes", TParadoxValue::Bytes(std::string("\x01\x02\x03\x04\x05\x06", 6)));
    return r;
}

// What reading back gives: autoincrement values come from the table.
inline TParadoxRecord WithAuto(const TParadoxTable& t, TParadoxRecord r, int autoValue)
{
    // SampleRecord never sets Auto, so the expected record gets the value the table assigns. A
    // table without an Auto field (level 4) gets the record back unchanged.
    const int k = t.FieldIndex("Auto");
    if (k >= 0)
        r[k] = TParadoxValue::Integer(autoValue);
    return r;
}

// Readable values in test failures.
inline void PrintTo(const TParadoxValue& v, std::ostream* os)
{
    // Null prints as "null" so that it stays distinct from an empty string.
    if (v.IsNull()) {
        *os << "null";
        return;
    }
    // Long texts are cut to their first 40 bytes, and the full length is added: a 1191-byte value
    // shows 40 bytes and then "...(1191)". The kind prints as its number.
    std::string s = v.AsString();
    if (s.size() > 40)
        s = s.substr(0, 40) + "...(" + std::to_string(s.size()) + ")";
    *os << static_cast<int>(v.Kind()) << ":" << s;
}

inline void PrintTo(const TParadoxRecord& r, std::ostream* os)
{
    *os << "{";
    // Values print in field order between braces, separated by ", ", each through the value
    // overload above.
    for (std::size_t i = 0; i < r.Count(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(r[i], os);
    }
    *os << "}";
}
