// The checks of a backup's file names, settings file and background pictures before a restore commits.
#include "shell/restore_checks.h"

#include <cstdint>
#include <vector>

#include "install/folder_layout.h"
#include "platform/classes/inifile.h"
#include "platform/classes/stream.h"
#include "platform/graphics/graphic.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_utils.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shell/backup_texts.h"

namespace {

// Splits at both kinds of separator: "Data\x.db" gives {"Data", "x.db"}; a leading, trailing or
// doubled separator leaves an empty part.
std::vector<std::string> SplitPath(const std::string& Name)
{
    std::vector<std::string> parts(1);
    for (char c : Name) {
        if (c == '\\' || c == '/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Compares the part before its first dot, with trailing blanks dropped and upper-cased: "com1
// .txt" gives "COM1" and counts, while "COM10" does not, being five letters.
bool IsDeviceName(const std::string& Part)
{
    // Windows opens these devices whatever the extension ("NUL.txt" too).
    const std::string base = UpperCase(TrimRight(Part.substr(0, Part.find('.'))));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
        if (base == device)
            return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '0' &&
           base[3] <= '9';
}

// Little-endian value of Bytes bytes from At: bytes 34 12 give 0x1234; the caller keeps At + Bytes
// within b.
uint32_t Le(const std::string& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}
// Big-endian 16 bits, the order in which JPEG stores segment lengths and sizes.
uint32_t Be16(const std::string& b, size_t at)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) | static_cast<uint8_t>(b[at + 1]);
}

// Width and height from the picture's header, for the formats whose size a header states; false when the header
// gives none (metafiles, icons) or cannot be read.
bool HeaderSize(const std::string& Head, long long& Width, long long& Height)
{
    // BMP: 26 bytes reach the height at 22..25; both sizes are signed, and a negative height marks
    // a top-down picture, so both are made positive.
    if (Head.size() >= 26 && Head.compare(0, 2, "BM") == 0) {
        Width = static_cast<int32_t>(Le(Head, 18, 4));
        Height = static_cast<int32_t>(Le(Head, 22, 4));
        if (Le(Head, 14, 4) == 12) { // the old core header: 16-bit sizes
            Width = Le(Head, 18, 2);
            Height = Le(Head, 20, 2);
        }
        Width = Width < 0 ? -Width : Width;
        Height = Height < 0 ? -Height : Height;
        return true;
    }
    // GIF: the logical screen size, two little-endian 16-bit values at 6 and 8.
    if (Head.size() >= 10 && Head.compare(0, 4, "GIF8") == 0) {
        Width = Le(Head, 6, 2);
        Height = Le(Head, 8, 2);
        return true;
    }
    if (Head.size() >= 4 && static_cast<uint8_t>(Head[0]) == 0xFF && static_cast<uint8_t>(Head[1]) == 0xD8) {
        // The first frame header (SOF0 .. SOF15 but the table markers C4, C8 and CC) holds the size.
        size_t at = 2;
        // Keeps at + 8, the last byte a frame header's size needs, inside the head; a frame header
        // beyond the head is not found.
        while (at + 9 < Head.size()) {
            if (static_cast<uint8_t>(Head[at]) != 0xFF) {
                ++at;
                continue;
            }
            const uint8_t marker = static_cast<uint8_t>(Head[at + 1]);
            // A fill byte 0xFF moves on by one; the markers that carry no length move on by two.
            if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += marker == 0xFF ? 1 : 2;
                continue;
            }
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                Height = Be16(Head, at + 5);
                Width = Be16(Head, at + 7);
                return true;
            }
            // Other segments are jumped over by their length, which counts its own two bytes but
            // not the marker.
            at += 2 + Be16(Head, at + 2);
        }
    }
    return false;
}

// Reads up to Bytes from the start; an unreadable file gives an empty or short head, which
// HeaderSize answers with false, so the decoder decides.
std::string ReadHead(const std::string& File, size_t Bytes)
{
    std::string head;
    try {
        TFileStream stream(File, fmOpenRead | fmShareDenyNone);
        head.resize(Bytes);
        head.resize(static_cast<size_t>(stream.Read(head.data(), static_cast<int64_t>(Bytes))));
    } catch (const std::exception&) {}
    return head;
}

// A path under the working folder W ("C:\Kasomat\"), made relative; empty when it lies elsewhere.
std::string BelowFolder(const std::string& Path, const std::string& W)
{
    // The path must be strictly longer than W, compared without case, so W itself gives empty:
    // "C:\kasomat\Data\a.bmp" gives "Data\a.bmp".
    if (Path.size() > W.size() && AnsiSameText(Path.substr(0, W.size()), W))
        return Path.substr(W.size());
    return {};
}

bool IsAbsolute(const std::string& Path)
{
    return !Path.empty() && (Path[0] == '\\' || Path[0] == '/' || (Path.size() > 1 && Path[1] == ':'));
}

} // namespace

// Returns the reason text of the first rule Name breaks, or empty when it may be restored; each
// later check assumes the earlier ones passed.
std::string UnsafeBackupName(const std::string& Name)
{
    if (Name.empty())
        return BackupTexts::NameEmpty;
    if (Name[0] == '\\' || Name[0] == '/')
        return BackupTexts::NameRooted;
    if (Name.find(':') != std::string::npos)
        return BackupTexts::NameDrive;
    for (unsigned char c : Name)
        if (c < 0x20 || std::string_view("<>\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return BackupTexts::NameCharacters;
    const std::vector<std::string> parts = SplitPath(Name);
    for (const std::string& part : parts) {
        if (part == "." || part == "..")
            return BackupTexts::NameClimbs;
        // Windows drops trailing dots and blanks, so ".. " and "..." would name something else than they say.
        if (part.empty() || part.back() == '.' || part.back() == ' ')
            return BackupTexts::NameMalformed;
        if (IsDeviceName(part))
            return BackupTexts::NameDevice;
    }
    // Only Kasomat.ini at the top, or a file inside Data or VlDb Data, is accepted: "Data" alone
    // is one part and so counts as foreign.
    const bool settings = parts.size() == 1 && SameText(parts[0], "Kasomat.ini");
    const bool data = parts.size() > 1 && (SameText(parts[0], "Data") || SameText(parts[0], "VlDb Data"));
    if (!settings && !data)
        return BackupTexts::NameForeign;
    return {};
}

std::string SettingsFileFault(const std::string& Bytes)
{
    // NoSettingsSection leaves the switch for the return that follows it.
    switch (SettingsFileDamage(Bytes)) {
        case TSettingsDamage::None:
            return {};
        case TSettingsDamage::Empty:
            return BackupTexts::SettingsEmpty;
        case TSettingsDamage::Junk:
            return BackupTexts::SettingsJunk;
        case TSettingsDamage::NoSettingsSection:
            break;
    }
    return BackupTexts::SettingsNoSection;
}

std::string PictureFault(const std::string& File)
{
    // Cheapest checks first: existence and byte size before the header, and the header before a
    // full decode.
    if (!FileExists(File))
        return BackupTexts::PictureMissing;
    const int64_t bytes = FileSize(File);
    if (bytes <= 0)
        return BackupTexts::PictureEmpty;
    if (bytes > MaxPictureBytes)
        return BackupTexts::PictureTooLarge;
    long long width = 0, height = 0;
    // A size the header states is checked before anything is decoded: a huge picture is refused unread.
    if (HeaderSize(ReadHead(File, 64 * 1024), width, height) &&
        (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide ||
         width * height > MaxPicturePixels))
        return BackupTexts::PictureTooLarge;
    // The decoded size is checked again, since metafiles and icons state none in a header.
    try {
        TPicture picture;
        picture.LoadFromFile(File);
        if (picture.Width() <= 0 || picture.Height() <= 0)
            return BackupTexts::PictureUnreadable;
        if (picture.Width() > MaxPictureSide || picture.Height() > MaxPictureSide ||
            static_cast<long long>(picture.Width()) * picture.Height() > MaxPicturePixels)
            return BackupTexts::PictureTooLarge;
    } catch (const std::exception&) {
        return BackupTexts::PictureUnreadable;
    }
    return {};
}

// Staged and W have file names appended straight to them; with no staged settings file there is
// nothing to check.
void CheckRestoredSettings(const std::string& Staged, const std::string& W, const std::string& Shown, bool FromBackup)
{
    const std::string file = Staged + "Kasomat.ini";
    if (!FileExists(file))
        return;
    // Only a settings file that came from the backup is checked for damage; a fault throws
    // EInOutError naming it by Shown.
    if (FromBackup) {
        std::string bytes;
        {
            TFileStream stream(file, fmOpenRead | fmShareDenyNone);
            bytes.resize(static_cast<size_t>(stream.Size()));
            stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        }
        if (const std::string damage = SettingsFileFault(bytes); !damage.empty())
            throw EInOutError(Format(BackupTexts::SettingsDamaged, Shown + "Kasomat.ini", damage));
    }

    TIniFile ini(file);
    // The folder the settings file was written in, so that absolute picture paths from that folder
    // can still be mapped into the backup.
    const std::string written = IncludeTrailingBackslash(ini.ReadString("Nastaveni", "ParentDirectory", ""));
    struct TPictureKey {
        const char* Key;
        bool Used;
    };
    // The background picture counts only when PozadiBckg1 is nonzero, and the texture only when
    // FrmZobr is 1.
    const TPictureKey keys[] = {{"PozadiPath", ini.ReadInteger("Nastaveni", "PozadiBckg1", 0) != 0},
                                {"Textura", ini.ReadInteger("Nastaveni", "FrmZobr", 0) == 1}};
    for (const TPictureKey& k : keys) {
        if (!k.Used)
            continue;
        const std::string value = Trim(ini.ReadString("Nastaveni", k.Key, ""));
        // Only the pictures the restore brings: others are not the backup's, and the start checks them itself.
        std::string relative = IsAbsolute(value) ? BelowFolder(value, W) : value;
        // An absolute path outside W may still lie under the folder the file names, as when the
        // file was written in another folder.
        if (relative.empty() && IsAbsolute(value) && IsAbsolute(written))
            relative = BelowFolder(value, written);
        // Skipped: a picture outside both folders, a name the backup could not carry, or one
        // naming the settings file itself.
        if (relative.empty() || !UnsafeBackupName(relative).empty() || SameText(relative, "Kasomat.ini"))
            continue;
        // The staged copy is checked; the error names both the settings file and the picture by
        // their shown paths.
        if (const std::string fault = PictureFault(Staged + relative); !fault.empty())
            throw EInOutError(Format(BackupTexts::SettingsPicture, Shown + "Kasomat.ini", Shown + relative, fault));
    }
}
