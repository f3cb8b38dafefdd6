// Fuzz target for the table reader. Input: u32 LE length of the .DB part, the .DB bytes, then the .MB bytes
// (none when empty). Opening, reading every record and one append must end in a value or EDBEngineError.
#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A scratch folder for the process, removed when it ends.
struct TFolder {
    std::filesystem::path Dir =
        std::filesystem::temp_directory_path() / ("kasomat-pdx-fuzz-" + std::to_string(::getpid()));
    TFolder() { std::filesystem::create_directories(Dir); }
    ~TFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

const std::filesystem::path& Folder()
{
    static const TFolder folder;
    return folder.Dir;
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
    if (size < 4)
        return 0;
    const std::size_t dbSize = std::min<std::size_t>(PxGet32(data), size - 4);
    const std::string db = PxPathString(Folder() / "F.db"), mb = PxPathString(Folder() / "F.mb");
    Put(db, data + 4, dbSize);
    if (size - 4 - dbSize > 0)
        Put(mb, data + 4 + dbSize, size - 4 - dbSize);
    else
        PxRemoveFile(mb);
    PxRemoveFile(db + "-journal");
    try {
        TParadoxTable t(db);
        for (int i = 0; i < t.RecordCount() && i < 2000; ++i) {
            try {
                t.ReadRecord(i);
            } catch (const EDBEngineError&) {}
        }
        t.Append(t.NewRecord());
        t.Delete(0);
    } catch (const EDBEngineError&) {}
    return 0;
}
