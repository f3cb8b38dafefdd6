// Fuzz target for journal recovery. Input: one flag byte, then the journal. With the flag's low bit set the
// journal's closing checksum is put right, so the fuzzer reaches the entry checks. Recovery of a small table
// must end in success or EDBEngineError, a refused journal must leave the table's files as they were, and
// one put back must leave a table at least as long as its fixed header and a blob file of whole blocks.
#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_image.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A scratch folder with a small table (and its blob file), removed when the process ends.
struct TFixture {
    std::filesystem::path Dir;
    std::string Db, Mb;
    std::vector<std::uint8_t> DbBytes, MbBytes;
    TFixture()
    {
        Dir = std::filesystem::temp_directory_path() / ("kasomat-journal-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        Db = PxPathString(Dir / "J.db");
        Mb = PxPathString(Dir / "J.mb");
        TParadoxTable::Create(Db, {{"Text", TPxFieldType::Alpha, 100}, {"Memo", TPxFieldType::Memo, 5}}, {7, 1250, 1});
        {
            TParadoxTable t(Db);
            for (int i = 0; i < 20; ++i) {
                TParadoxRecord r = t.NewRecord();
                r[0] = TParadoxValue::Text("row " + std::to_string(i));
                r[1] = TParadoxValue::Text(std::string(i * 40, 'm'));
                t.Append(r);
            }
        }
        DbBytes = PxReadFile(Db);
        MbBytes = PxReadFile(Mb);
    }
    ~TFixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

TFixture& Fixture()
{
    static TFixture f;
    return f;
}

void Put(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    PxRemoveFile(path);
    TPxFile f(path, TPxFile::TMode::CreateNew);
    f.WriteAt(0, data, size);
    f.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    TFixture& fx = Fixture();
    std::vector<std::uint8_t> journal(data + 1, data + size);
    if ((data[0] & 1) && journal.size() >= 4)
        PxPut32(&journal[journal.size() - 4], PxJournalChecksum(journal.data(), journal.size() - 4));
    Put(fx.Db, fx.DbBytes.data(), fx.DbBytes.size());
    Put(fx.Mb, fx.MbBytes.data(), fx.MbBytes.size());
    const std::string path = fx.Db + "-journal";
    Put(path, journal.data(), journal.size());
    try {
        if (PxRecoverJournal(path, {fx.Db, fx.Mb})) {
            const std::size_t db = PxReadFile(fx.Db).size(), mb = PxReadFile(fx.Mb).size();
            if (db < 0x58 || mb == 0 || mb % 4096 != 0)
                std::abort();
        }
    } catch (const EDBEngineError&) {
        if (PxReadFile(fx.Db) != fx.DbBytes || PxReadFile(fx.Mb) != fx.MbBytes)
            std::abort();
    }
    PxRemoveFile(path);
    return 0;
}
