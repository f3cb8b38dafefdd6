// Lays out a fresh working folder: the data folders, every table the program opens, and "Kasomat.ini".
#include "install/folder_layout.h"
#include "platform/classes/ini_text.h"

#include "platform/paradox/paradox_codepage.h"
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/exceptions.h"

#include <filesystem>
#include <system_error>

namespace {

using F = TParadoxFieldDef;
using T = TPxFieldType;

// ASCII month names used in file names, in the same order as MonthNames.
const char* const MonthFiles[12] = {"Leden",    "Unor",  "Brezen", "Duben", "Kveten",   "Cerven",
                                    "Cervenec", "Srpen", "Zari",   "Rijen", "Listopad", "Prosinec"};
// The month names with Czech diacritics, written into the first column of the meter tables.
const char* const MonthNames[12] = {"Leden",    "Únor",  "Březen", "Duben", "Květen",   "Červen",
                                    "Červenec", "Srpen", "Září",   "Říjen", "Listopad", "Prosinec"};

// Each call returns a fresh copy of the 24-field layout shared by every monthly and record ledger
// table.
std::vector<F> LedgerFields()
{
    return {{"Datum", T::Date, 0},
            {"Text 80", T::Alpha, 80},
            {"Castka", T::Money, 0},
            {"Text 2 100", T::Alpha, 100},
            {"Cislo", T::Number, 0},
            {"Cena", T::Money, 0},
            {"Kratky - Short", T::Short, 0},
            {"Vysoke Cislo", T::Long, 0},
            {"BCD 2", T::Bcd, 2},
            {"BCD 3", T::Bcd, 3},
            {"BCD 5", T::Bcd, 5},
            {"BCD 10", T::Bcd, 10},
            {"Datum 2", T::Date, 0},
            {"Cas - Time", T::Time, 0},
            {"Time Stamp", T::Timestamp, 0},
            {"Memo Polozka 10", T::Memo, 10},
            {"Formated Memo 10", T::FmtMemo, 10},
            {"Graph 10", T::Graphic, 10},
            {"Ole 10", T::Ole, 10},
            {"Logical", T::Logical, 0},
            {"Autoincrement", T::AutoInc, 0},
            {"Bytes 2 20", T::Bytes, 20},
            {"Binary 10", T::Binary, 10},
            {"Bytes", T::Bytes, 10}};
}

// Seventeen text fields: "St 0", "String 1" to "String 12", then four more of mixed lengths.
std::vector<F> ItemNameFields()
{
    std::vector<F> f{{"St 0", T::Alpha, 100}};
    for (int i = 1; i <= 12; ++i)
        f.push_back({"String " + std::to_string(i), T::Alpha, 100});
    f.push_back({"String 80", T::Alpha, 80});
    f.push_back({"String 100 a", T::Alpha, 100});
    f.push_back({"String 100 b", T::Alpha, 100});
    f.push_back({"String 200", T::Alpha, 200});
    return f;
}

// Four fields for the payment itself, then twelve logical fields named D1 to D12, sixteen in all.
std::vector<F> PaymentFields()
{
    std::vector<F> f{
        {"Nazev-Pl", T::Alpha, 150}, {"K-Datum", T::Date, 0}, {"P-Datum", T::Date, 0}, {"Castka", T::Money, 0}};
    for (int i = 1; i <= 12; ++i) {
        std::string name(1, 'D');
        name.append(std::to_string(i));
        f.push_back({name, T::Logical, 0});
    }
    return f;
}

// Meter tables come with their twelve month rows; readings start at zero.
std::vector<TParadoxRecord> MeterRows()
{
    std::vector<TParadoxRecord> rows;
    for (const char* month : MonthNames) {
        TParadoxRecord r(4);
        // Values follow the meter fields' order: the month name in the 15-character "Mesic" field,
        // then zero in each of the three number fields.
        r[0] = TParadoxValue::Text(month);
        for (int k = 1; k < 4; ++k)
            r[k] = TParadoxValue::Float(0);
        rows.push_back(r);
    }
    return rows;
}

} // namespace

// Builds 93 layouts: 42 in each of "Data" and "Data/Data01", five more in "Data" alone and four in
// "VlDb Data". Folder names always use '/', which LayOutWorkingFolder splits into native path
// parts.
std::vector<TTableLayout> KasomatTables()
{
    std::vector<TTableLayout> t;
    const std::vector<F> meter = {
        {"Mesic", T::Alpha, 15}, {"Pocatek", T::Number, 0}, {"Konec", T::Number, 0}, {"Spotreba", T::Number, 0}};
    for (const char* folder : {"Data", "Data/Data01"}) {
        for (const char* month : MonthFiles)
            t.push_back({folder, std::string(month) + ".db", LedgerFields(), {}});
        // Names come from plain concatenation: i = 10 gives "Zaznam10.db" here and "Zaznam010.db"
        // in the next series, so the two sets of names never collide.
        for (int i = 1; i <= 12; ++i)
            t.push_back({folder, "Zaznam" + std::to_string(i) + ".db", LedgerFields(), {}});
        for (int i = 1; i <= 12; ++i)
            t.push_back({folder, "Zaznam0" + std::to_string(i) + ".db", LedgerFields(), {}});
        // Only the first row is used; it exists so that the names can be edited.
        for (const char* file : {"Položky1.db", "Položky2.db"})
            t.push_back({folder, file, ItemNameFields(), {TParadoxRecord(ItemNameFields().size())}});
        // Every meter table shares one four-field layout and starts with the twelve month rows.
        for (const char* file : {"SPVodaT.db", "SPVodaS.db", "SPElektr.db", "SPPlyn.db"})
            t.push_back({folder, file, meter, MeterRows()});
    }
    // The payment, chart and yearly tables exist only in "Data", not in "Data/Data01".
    for (const char* file : {"PravPl1.db", "PravPl2.db", "PravPl3.db"})
        t.push_back({"Data", file, PaymentFields(), {}});
    t.push_back({"Data",
                 "NGraf.db",
                 {{"Castka", T::Money, 0}, {"Datum", T::Date, 0}, {"Text", T::Alpha, 50}, {"Barva", T::Number, 0}},
                 {}});
    // Declared by the chart window but never opened; the types of its first two fields follow their
    // namesakes in the other tables.
    t.push_back({"Data", "Rocni.db", {{"Castka", T::Money, 0}, {"Mesic", T::Alpha, 15}, {"Text", T::Alpha, 200}}, {}});
    t.push_back({"VlDb Data", "TextData.db", {{"Text", T::Alpha, 255}}, {}});
    t.push_back({"VlDb Data",
                 "TelSez.DB",
                 {{"Prijmeni", T::Alpha, 100},
                  {"Predvolba", T::Alpha, 80},
                  {"Telefon", T::Alpha, 200},
                  {"Poznamka", T::Alpha, 250},
                  {"A", T::Alpha, 100}},
                 {}});
    t.push_back({"VlDb Data", "Predvlby.db", {{"Mesto", T::Alpha, 150}, {"Predvolba", T::Alpha, 30}}, {}});
    t.push_back({"VlDb Data",
                 "Adresy.db",
                 {{"Prijmeni", T::Alpha, 100},
                  {"Jmeno", T::Alpha, 100},
                  {"Ulice", T::Alpha, 100},
                  {"Mesto", T::Alpha, 100},
                  {"PSC", T::Alpha, 10},
                  {"Poznámka", T::Alpha, 255}},
                 {}});
    return t;
}

// Lines end in CRLF. Directory names the settings file itself and ParentDirectory the folder with
// a trailing separator: for folder "C:\Kasomat" and '\' they are "C:\Kasomat\Kasomat.ini" and
// "C:\Kasomat\".
std::string KasomatIniText(const std::string& folder, char separator)
{
    std::string s;
    auto key = [&](const std::string& name, const std::string& value) { s += name + "=" + value + "\r\n"; };
    const std::string directory = folder + separator + "Kasomat.ini";
    s += "[Nastaveni]\r\n";
    key("Directory", directory);
    key("ParentDirectory", folder + separator);
    // Feature switches, all written as on.
    for (const char* on : {"StaraDat01", "DatabazeMesic", "DatabazeUzv", "DatabazeUzv2", "RychloTl", "RAdrTel", "Esp",
                           "Voda", "Elekt", "Plyn", "X", "StatusBar1", "GradientCaption1"})
        key(on, "1");
    key("GradientColor", "8388608"); // navy
    key("GradientBckg1", "1");
    key("BkgStartColor", "8388608");
    key("BkgEndColor", "0");
    key("BckgColors", "64");
    key("PozadiBckg1", "0");
    key("PozadiPath", "");
    key("BtnStyl", "0");
    key("BtnColor", "64");
    key("BtnColor1", "16711680"); // blue
    key("BtnColor2", "8388608");
    key("OknoStyl", "0");
    key("OknoCl1", "12632256"); // silver
    key("OknoCl2", "8421504"); // grey
    key("OknoClx", "64");
    key("FrmZobr", "0");
    key("Textura", "Textura.bmp");
    // Desktop buttons in two columns of six.
    for (int i = 1; i <= 12; ++i) {
        // Buttons 1 to 6 sit at left 24 and 7 to 12 at left 120, with rows 72 apart from top 24:
        // button 8 gets left 120 and top 96.
        key("But" + std::to_string(i) + ".L", std::to_string(i <= 6 ? 24 : 120));
        key("But" + std::to_string(i) + ".T", std::to_string(24 + ((i - 1) % 6) * 72));
    }
    key("TrayIcon1", "0");
    key("Tipy", "0");
    key("HAct", "0");
    key("Pas", "");
    key("Scr", "0");
    key("MenOkn", "0");
    key("GrPol", "0");
    key("TextBudik", "");
    for (const char* section : {"SetMesice", "SetUziv1"}) {
        // Each later section is preceded by a blank line.
        s += std::string("\r\n[") + section + "]\r\n";
        for (const char* on :
             {"Doplnek", "Celkem", "BtnHledani", "BtnSipky", "BtnEditace", "MenuGrafu", "TlKal", "Cas1"})
            key(on, "1");
        key("TextDop", "");
        key("BckgDatabaze", "16777215"); // white grid
        // Only the first of the two sections repeats the Directory key.
        if (std::string(section) == "SetMesice")
            key("Directory", directory);
    }
    return s;
}

// Empty when nothing but blanks and 0x1A bytes remain, including an empty view; Junk when any
// other control byte below 0x20 appears, while bytes from 0x80 up pass; otherwise the result
// depends on whether the Nastaveni section, the one KasomatIniText writes first, holds values.
TSettingsDamage SettingsFileDamage(std::string_view Bytes)
{
    if (Bytes.find_first_not_of(" \t\r\n\x1A") == std::string_view::npos)
        return TSettingsDamage::Empty;
    for (const unsigned char c : Bytes)
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != 0x1A)
            return TSettingsDamage::Junk;
    return IniTextSectionHasValues(Bytes, "Nastaveni") ? TSettingsDamage::None : TSettingsDamage::NoSettingsSection;
}

void WriteKasomatIni(const std::string& folder)
{
#ifdef _WIN32
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    const std::filesystem::path root = PxPath(folder);
    const std::string ini = PxPathString(root / "Kasomat.ini");
    std::string base = folder;
    // Trailing separators are stripped so the keys do not double them, but one character is always
    // kept, so a root of "/" stays "/".
    while (base.size() > 1 && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    // The settings text is stored in code page 1250.
    const std::string text = PxEncodeText(1250, KasomatIniText(base, separator));
    const std::string temp = ini + "-new";
    // The text goes to a "-new" file that is synced and closed before the rename, so Kasomat.ini
    // is only given complete contents; a temp left from an earlier run is removed first because
    // the file is opened with CreateNew.
    PxRemoveFile(temp);
    try {
        TPxFile f(temp, TPxFile::TMode::CreateNew);
        f.WriteAt(0, text.data(), text.size());
        f.Sync();
        f.Close();
        PxRenameFile(temp, ini);
    } catch (...) {
        // The temp file is removed with its own errors swallowed, and the original exception is
        // rethrown.
        try {
            PxRemoveFile(temp);
        } catch (...) {}
        throw;
    }
}

// Creates only what is missing and returns the folders and files it made, in creation order;
// existing folders, tables, settings and texture are left untouched, so a second run returns an
// empty list.
std::vector<std::string> LayOutWorkingFolder(const std::string& folder)
{
    std::vector<std::string> created;
    const std::filesystem::path root = PxPath(folder);
    auto makeFolder = [&](const std::filesystem::path& p) {
        // An error from is_directory counts as a missing folder; only a failing create_directories
        // raises. Only the requested folder is recorded, even when its parents are made too.
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec))
            return;
        std::filesystem::create_directories(p, ec);
        if (ec)
            throw EInOutError("Složku " + PxPathString(p) + " nelze vytvořit: " + ec.message() + ".");
        created.push_back(PxPathString(p));
    };
    makeFolder(root);
    for (const auto& table : KasomatTables()) {
        std::filesystem::path dir = root;
        // Splits on '/': "Data/Data01" gives "Data" (slash at 4), then "Data01" (slash taken as
        // the size, 11), after which from is 12 and the loop ends.
        for (std::size_t from = 0; from <= table.Folder.size();) {
            const std::size_t slash = std::min(table.Folder.find('/', from), table.Folder.size());
            dir /= PxPath(table.Folder.substr(from, slash - from));
            from = slash + 1;
        }
        makeFolder(dir);
        const std::string path = PxPathString(dir / PxPath(table.File));
        // An existing table file is kept as it is, whatever its structure.
        if (PxFileExists(path))
            continue;
        TParadoxTable::Create(path, table.Fields);
        // Rows are appended between BeginUpdate and EndUpdate, after Create has made the empty
        // table.
        if (!table.Rows.empty()) {
            TParadoxTable t(path);
            t.BeginUpdate();
            for (const auto& row : table.Rows)
                t.Append(row);
            t.EndUpdate();
        }
        created.push_back(path);
    }
    const std::string ini = PxPathString(root / "Kasomat.ini");
    if (!PxFileExists(ini)) {
        // WriteKasomatIni gets the folder as given, not root, and strips its trailing separators
        // itself.
        WriteKasomatIni(folder);
        created.push_back(ini);
    }
    // The window background's texture, which the settings name and fall back to.
    const std::string texture = PxPathString(root / "Textura.bmp");
    if (!PxFileExists(texture)) {
        // Written with the same temp-file-and-rename steps as the settings file.
        const std::string_view bytes = TexturaBmp();
        const std::string temp = texture + "-new";
        PxRemoveFile(temp);
        TPxFile f(temp, TPxFile::TMode::CreateNew);
        f.WriteAt(0, bytes.data(), bytes.size());
        f.Sync();
        f.Close();
        PxRenameFile(temp, texture);
        created.push_back(texture);
    }
    return created;
}
