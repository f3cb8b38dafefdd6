// Creating an empty table: the .DB header with its field descriptors and names, and the .MB header block.
#include "platform/paradox/paradox_table.h"

#include "platform/paradox/paradox_bytes.h"
#include "platform/paradox/paradox_codepage.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_texts.h"
#include "platform/rtl/exceptions.h"

#include <cstring>
#include <set>

namespace {

// These field types exist only from level 5 on, so CheckFields refuses them in a level 4 table.
bool NeedsLevel5(TPxFieldType t)
{
    switch (t) {
        case TPxFieldType::Long:
        case TPxFieldType::Logical:
        case TPxFieldType::Time:
        case TPxFieldType::Timestamp:
        case TPxFieldType::AutoInc:
        case TPxFieldType::Bcd:
        case TPxFieldType::Bytes:
            return true;
        default:
            return false;
    }
}

// Every rule is checked before any byte is written. Each failure throws EDBEngineError carrying
// the path and the reason.
void CheckFields(const std::string& path, const std::vector<TParadoxFieldDef>& fields, int level, int codePage)
{
    auto fail = [&](const std::string& why) { throw EDBEngineError(PxText::CannotCreate(path, why)); };
    if (level != 4 && level != 5 && level != 7)
        fail("neznámá úroveň tabulky");
    if (!PxCodePageKnown(codePage))
        fail("neznámá kódová stránka");
    if (fields.empty() || fields.size() > 255)
        fail("počet polí musí být 1 až 255");
    std::set<std::string> names;
    for (const auto& f : fields) {
        // Limits apply to the encoded bytes, so 25 counts bytes in the table's code page. A
        // character the page lacks has already become a single '?'.
        const std::string stored = PxEncodeText(codePage, f.Name);
        if (stored.empty() || stored.size() > 25 || stored.find('\0') != std::string::npos)
            fail("název pole \"" + f.Name + "\" musí mít 1 až 25 znaků");
        // Folds ASCII letters only, so "Name" and "NAME" clash, while names that differ only in
        // the case of bytes above 0x7F both pass.
        std::string folded = stored;
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (!names.insert(folded).second)
            fail("pole \"" + f.Name + "\" je uvedeno dvakrát");
        if (level == 4 && NeedsLevel5(f.Type))
            fail("pole \"" + f.Name + "\" vyžaduje tabulku úrovně 5 nebo 7");
        bool ok = true;
        switch (f.Type) {
            case TPxFieldType::Alpha:
            case TPxFieldType::Bytes:
                ok = f.Size >= 1 && f.Size <= 255;
                break;
            case TPxFieldType::Bcd:
                ok = f.Size >= 0 && f.Size <= 32;
                break;
            case TPxFieldType::Memo:
                ok = f.Size >= 1 && f.Size <= 240;
                break;
            case TPxFieldType::Binary:
            case TPxFieldType::FmtMemo:
            case TPxFieldType::Ole:
            case TPxFieldType::Graphic:
                ok = f.Size >= 0 && f.Size <= 240;
                break;
            default:
                // Other types carry no size rule here; only the type code must be known.
                ok = PxIsKnownType(static_cast<std::uint8_t>(f.Type));
                break;
        }
        if (!ok)
            fail("pole \"" + f.Name + "\" má neplatnou velikost");
    }
}

// Writes to path + "-new", syncs it, then renames it into place, so the target name appears only
// with complete contents. A stale temp file is removed first. On any error the temp file is
// removed and the error rethrown.
void WriteNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string temp = path + "-new";
    PxRemoveFile(temp);
    try {
        TPxFile file(temp, TPxFile::TMode::CreateNew);
        file.WriteAt(0, bytes.data(), bytes.size());
        file.Sync();
        file.Close();
        // std::filesystem::rename can replace an existing target, so this check keeps an existing
        // file intact.
        if (PxFileExists(path))
            throw EDBEngineError(PxText::AlreadyExists(path));
        PxRenameFile(temp, path);
    } catch (...) {
        try {
            PxRemoveFile(temp);
        } catch (...) {}
        throw;
    }
    // Flushes the folder so the rename itself survives a crash.
    PxSyncFolderOf(path);
}

} // namespace

void TParadoxTable::Create(const std::string& path, const std::vector<TParadoxFieldDef>& fieldsIn,
                           const TParadoxCreateOptions& options)
{
    const int level = options.Level;
    CheckFields(path, fieldsIn, level, options.CodePage);
    // Works on a copy because sizes are normalised below.
    std::vector<TParadoxFieldDef> fields = fieldsIn;
    bool blobs = false;
    int recordSize = 0;
    for (auto& f : fields) {
        // Only Alpha, Bytes, Bcd and the blob types keep the caller's Size. The rest are set to 0,
        // so a stray value cannot reach the record size or the descriptors.
        if (!PxIsBlobType(f.Type) && f.Type != TPxFieldType::Alpha && f.Type != TPxFieldType::Bytes &&
            f.Type != TPxFieldType::Bcd)
            f.Size = 0;
        blobs = blobs || PxIsBlobType(f.Type);
        recordSize += f.StorageSize();
    }
    int blockK = options.BlockSizeK;
    if (blockK == 0)
        blockK = recordSize < 80 ? 2 : recordSize < 140 ? 3 : level >= 5 ? 16 : 4;
    // Allowed sizes are 1, 2, 3, 4, 16 and 32 K, and anything above 4 needs level 5 or 7. Six
    // bytes per block are not available to records, so a 2 K block holds records up to 2042 bytes.
    if ((blockK != 1 && blockK != 2 && blockK != 3 && blockK != 4 && blockK != 16 && blockK != 32) ||
        (blockK > 4 && level < 5) || blockK * 1024 - 6 < recordSize)
        throw EDBEngineError(PxText::CannotCreate(path, "záznam se nevejde do bloku"));

    const int n = static_cast<int>(fields.size());
    const int version = level == 4 ? 0x09 : level == 5 ? 0x0B : 0x0C;
    const std::size_t nameLength = level == 7 ? 261 : 79;
    const std::string sortOrder = "ANSIINTL";
    std::vector<std::string> storedNames;
    std::size_t namesSize = 0;
    for (const auto& f : fields) {
        storedNames.push_back(PxEncodeText(options.CodePage, f.Name));
        // The +1 is each name's terminating zero. The header buffer starts zeroed, so the zero is
        // never written explicitly.
        namesSize += storedNames.back().size() + 1;
    }
    const std::size_t base = 0x78;
    // Layout after the 0x78 fixed part: 2 bytes per field descriptor, 4 bytes, 4 bytes per field,
    // then the table name, the names, 2-byte field numbers and the sort order with its zero. For
    // example, 3 fields named A, BB and C at level 5 give 142, 221, 228, 234 and a real header of
    // 243, rounded up to 2048.
    const std::size_t tableNameAt = base + 2 * n + 4 + 4 * n;
    const std::size_t namesAt = tableNameAt + nameLength;
    const std::size_t numbersAt = namesAt + namesSize;
    const std::size_t sortAt = numbersAt + 2 * n;
    const std::size_t realHeader = sortAt + sortOrder.size() + 1;
    // Rounded up to a multiple of 0x800.
    const std::size_t headerSize = (realHeader + 0x7FF) / 0x800 * 0x800;

    std::vector<std::uint8_t> h(headerSize, 0);
    PxPut16(&h[0x00], recordSize);
    PxPut16(&h[0x02], static_cast<std::uint32_t>(headerSize));
    h[0x04] = 2;
    h[0x05] = static_cast<std::uint8_t>(blockK);
    PxPut16(&h[0x21], n);
    PxPut32(&h[0x25], 0xFF00FF00u);
    h[0x29] = 0x62;
    h[0x2D] = 2;
    h[0x2E] = 1;
    h[0x39] = static_cast<std::uint8_t>(version);
    h[0x3E] = 0x1F;
    h[0x3F] = 0x0F;
    PxPut16(&h[0x51], static_cast<std::uint32_t>(realHeader));
    h[0x56] = 0x20;
    PxPut16(&h[0x58], 0x0100 + version);
    PxPut16(&h[0x5A], 0x0100 + version);
    PxPut16(&h[0x64], n + 1);
    PxPut16(&h[0x66], static_cast<std::uint32_t>(numbersAt - 0x58));
    PxPut16(&h[0x6A], options.CodePage);
    h[0x6C] = 1;
    h[0x6D] = 1;
    PxPut16(&h[0x6E], static_cast<std::uint32_t>(realHeader - 0x61));
    for (int i = 0; i < n; ++i) {
        const TParadoxFieldDef& f = fields[i];
        h[base + 2 * i] = static_cast<std::uint8_t>(f.Type);
        // A Bcd descriptor holds the caller's Size, which CheckFields limits to 0..32; every other
        // type holds its storage size.
        h[base + 2 * i + 1] = static_cast<std::uint8_t>(f.Type == TPxFieldType::Bcd ? f.Size : f.StorageSize());
    }
    std::string tableName = PxEncodeText(options.CodePage, PxPathString(PxPath(path).filename()));
    // Cut so that at least one zero byte ends the name inside its field.
    tableName.resize(std::min(tableName.size(), nameLength - 1));
    std::memcpy(&h[tableNameAt], tableName.data(), tableName.size());
    std::size_t pos = namesAt;
    for (const auto& name : storedNames) {
        std::memcpy(&h[pos], name.data(), name.size());
        pos += name.size() + 1;
    }
    for (int i = 0; i < n; ++i)
        PxPut16(&h[numbersAt + 2 * i], i + 1);
    std::memcpy(&h[sortAt], sortOrder.data(), sortOrder.size());

    // Refuses before any file is created. WriteNewFile checks again just before each rename.
    if (PxFileExists(path))
        throw EDBEngineError(PxText::AlreadyExists(path));
    // A .MB file is created only when some field is a blob. ".db" gives ".mb", and any other
    // extension, ".DB" included, gives ".MB".
    if (blobs) {
        std::filesystem::path mb = PxPath(path);
        const std::string ext = PxPathString(mb.extension());
        mb.replace_extension(PxPath(ext == ".db" ? ".mb" : ".MB"));
        std::vector<std::uint8_t> m(4096, 0);
        const std::uint8_t head[] = {0x00, 0x01, 0x00, 0x01, 0x00, 0x82, 0x73, 0x02, 0x00, 0x29, 0x00,
                                     0x00, 0x10, 0x00, 0x10, 0x00, 0x10, 0x40, 0x00, 0x00, 0x08};
        std::memcpy(m.data(), head, sizeof head);
        // The .MB file is written before the .DB file, so a finished .DB never lacks its .MB.
        WriteNewFile(PxPathString(mb), m);
    }
    WriteNewFile(path, h);
}
