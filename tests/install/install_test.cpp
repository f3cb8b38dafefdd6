// kasomat-install lays out every table with its exact fields and a complete settings file, and never
// touches what already exists.
#include "install/folder_layout.h"

#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

// Each instance names its own folder under the system temp directory and deletes it, with
// everything in it, when it goes away.
class TFolder {
public:
    TFolder()
    {
        std::random_device rd;
        // The random number in the name keeps folders of concurrent or repeated runs apart.
        path_ = std::filesystem::temp_directory_path() / ("kasomat-install-" + std::to_string(rd()));
    }
    ~TFolder()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    std::string Root() const { return PxPathString(path_); }
    // Relative paths such as "Data/Leden.db" are joined under the root through PxPath.
    std::string File(const std::string& rel) const { return PxPathString(path_ / PxPath(rel)); }

private:
    std::filesystem::path path_;
};

// "Name:A80" style field lists, as the table catalogue of the program gives them.
std::string Describe(const std::vector<TParadoxFieldDef>& fields)
{
    std::string s;
    for (const auto& f : fields) {
        // Built once and shared by every call. at() throws std::out_of_range for a field type
        // missing here, so an unexpected type fails the test rather than printing nothing.
        static const std::map<TPxFieldType, const char*> letters = {
            {TPxFieldType::Alpha, "A"},   {TPxFieldType::Date, "D"},      {TPxFieldType::Short, "S"},
            {TPxFieldType::Long, "I"},    {TPxFieldType::Money, "$"},     {TPxFieldType::Number, "N"},
            {TPxFieldType::Logical, "L"}, {TPxFieldType::Memo, "M"},      {TPxFieldType::Binary, "B"},
            {TPxFieldType::FmtMemo, "F"}, {TPxFieldType::Ole, "O"},       {TPxFieldType::Graphic, "G"},
            {TPxFieldType::Time, "T"},    {TPxFieldType::Timestamp, "@"}, {TPxFieldType::AutoInc, "+"},
            {TPxFieldType::Bcd, "#"},     {TPxFieldType::Bytes, "Y"}};
        // A size of 0 is left out, so an Alpha field "Text 80" of size 80 gives "Text 80:A80",
        // while a Money field gives "Castka:$".
        s += (s.empty() ? "" : ", ") + f.Name + ":" + letters.at(f.Type) + (f.Size ? std::to_string(f.Size) : "");
    }
    return s;
}

// The field list shared by every monthly ledger and record table.
const char* const Ledger =
    "Datum:D, Text 80:A80, Castka:$, Text 2 100:A100, Cislo:N, Cena:$, Kratky - Short:S, Vysoke Cislo:I, "
    "BCD 2:#2, BCD 3:#3, BCD 5:#5, BCD 10:#10, Datum 2:D, Cas - Time:T, Time Stamp:@, Memo Polozka 10:M10, "
    "Formated Memo 10:F10, Graph 10:G10, Ole 10:O10, Logical:L, Autoincrement:+, Bytes 2 20:Y20, Binary 10:B10, "
    "Bytes:Y10";
const char* const ItemNames =
    "St 0:A100, String 1:A100, String 2:A100, String 3:A100, String 4:A100, String 5:A100, String 6:A100, "
    "String 7:A100, String 8:A100, String 9:A100, String 10:A100, String 11:A100, String 12:A100, String 80:A80, "
    "String 100 a:A100, String 100 b:A100, String 200:A200";
// The field list shared by the four meter tables. The layout test recognises them by this exact
// string.
const char* const Meter = "Mesic:A15, Pocatek:N, Konec:N, Spotreba:N";

// Each of the two data folders has 12 month ledgers, 24 record tables, 2 item tables and 4 meter
// tables, 42 in all. That makes 84, plus 5 more in Data and 4 in "VlDb Data", 93 in total.
std::map<std::string, std::string> ExpectedTables()
{
    std::map<std::string, std::string> t;
    const char* months[] = {"Leden",    "Unor",  "Brezen", "Duben", "Kveten",   "Cerven",
                            "Cervenec", "Srpen", "Zari",   "Rijen", "Listopad", "Prosinec"};
    for (std::string dir : {"Data/", "Data/Data01/"}) {
        for (const char* m : months)
            t[dir + m + ".db"] = Ledger;
        for (int i = 1; i <= 12; ++i) {
            t[dir + "Zaznam" + std::to_string(i) + ".db"] = Ledger;
            // "Zaznam0" + "10" gives "Zaznam010", which is distinct from "Zaznam10", so all 24
            // names stay separate keys.
            t[dir + "Zaznam0" + std::to_string(i) + ".db"] = Ledger;
        }
        // Both item tables share one field list through chained assignment.
        t[dir + "Položky1.db"] = t[dir + "Položky2.db"] = ItemNames;
        for (const char* m : {"SPVodaT.db", "SPVodaS.db", "SPElektr.db", "SPPlyn.db"})
            t[dir + m] = Meter;
    }
    for (const char* p : {"PravPl1.db", "PravPl2.db", "PravPl3.db"})
        t[std::string("Data/") + p] = "Nazev-Pl:A150, K-Datum:D, P-Datum:D, Castka:$, D1:L, D2:L, D3:L, D4:L, D5:L, "
                                      "D6:L, D7:L, D8:L, D9:L, D10:L, D11:L, D12:L";
    t["Data/NGraf.db"] = "Castka:$, Datum:D, Text:A50, Barva:N";
    t["Data/Rocni.db"] = "Castka:$, Mesic:A15, Text:A200";
    t["VlDb Data/TextData.db"] = "Text:A255";
    t["VlDb Data/TelSez.DB"] = "Prijmeni:A100, Predvolba:A80, Telefon:A200, Poznamka:A250, A:A100";
    t["VlDb Data/Predvlby.db"] = "Mesto:A150, Predvolba:A30";
    t["VlDb Data/Adresy.db"] = "Prijmeni:A100, Jmeno:A100, Ulice:A100, Mesto:A100, PSC:A10, Poznámka:A255";
    return t;
}

TEST(InstallLayout, EveryTableExistsWithItsExactFields)
{
    TFolder dir;
    LayOutWorkingFolder(dir.Root());
    const auto expected = ExpectedTables();
    EXPECT_EQ(expected.size(), 93u);
    // Every table is opened read-only, so checking it cannot change the folder.
    for (const auto& [file, fields] : expected) {
        SCOPED_TRACE(file);
        TParadoxTable t(dir.File(file), TParadoxTable::TMode::ReadOnly);
        EXPECT_EQ(Describe(t.Fields()), fields);
        EXPECT_EQ(t.CodePage(), 1250);
        // A meter table holds the twelve month names in its first field. Row 5's fourth field,
        // Spotreba, starts at zero.
        if (fields == std::string(Meter)) {
            ASSERT_EQ(t.RecordCount(), 12);
            EXPECT_EQ(t.ReadField(0, 0).AsString(), "Leden");
            EXPECT_EQ(t.ReadField(11, 0).AsString(), "Prosinec");
            EXPECT_EQ(t.ReadField(5, 3).AsFloat(), 0.0);
        } else if (fields == std::string(ItemNames)) {
            EXPECT_EQ(t.RecordCount(), 1); // the row whose names the user edits
        } else {
            EXPECT_EQ(t.RecordCount(), 0);
        }
    }
}

TEST(InstallLayout, SettingsFileHoldsEveryKeyInCp1250WithCrLf)
{
    TFolder dir;
    LayOutWorkingFolder(dir.Root());
    const auto bytes = PxReadFile(dir.File("Kasomat.ini"));
    const std::string text(bytes.begin(), bytes.end());
    std::map<std::string, std::set<std::string>> keys;
    std::string section;
    std::istringstream in(text);
    // getline splits on LF only, so a CR left at the end of every line, the last one included,
    // proves CR LF throughout.
    for (std::string line; std::getline(in, line);) {
        ASSERT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
        line.pop_back();
        if (line.empty())
            continue;
        if (line.front() == '[')
            section = line.substr(1, line.size() - 2);
        else
            EXPECT_TRUE(keys[section].insert(line.substr(0, line.find('='))).second) << line;
    }
    std::set<std::string> nastaveni = {"Directory",
                                       "ParentDirectory",
                                       "StaraDat01",
                                       "DatabazeMesic",
                                       "DatabazeUzv",
                                       "DatabazeUzv2",
                                       "RychloTl",
                                       "RAdrTel",
                                       "Esp",
                                       "Voda",
                                       "Elekt",
                                       "Plyn",
                                       "X",
                                       "StatusBar1",
                                       "GradientCaption1",
                                       "GradientColor",
                                       "GradientBckg1",
                                       "BkgStartColor",
                                       "BkgEndColor",
                                       "BckgColors",
                                       "PozadiBckg1",
                                       "PozadiPath",
                                       "BtnStyl",
                                       "BtnColor",
                                       "BtnColor1",
                                       "BtnColor2",
                                       "OknoStyl",
                                       "OknoCl1",
                                       "OknoCl2",
                                       "OknoClx",
                                       "FrmZobr",
                                       "Textura",
                                       "TrayIcon1",
                                       "Tipy",
                                       "HAct",
                                       "Pas",
                                       "Scr",
                                       "MenOkn",
                                       "GrPol",
                                       "TextBudik"};
    // Adds But1.L to But12.T, 24 keys.
    for (int i = 1; i <= 12; ++i) {
        nastaveni.insert("But" + std::to_string(i) + ".L");
        nastaveni.insert("But" + std::to_string(i) + ".T");
    }
    const std::set<std::string> view = {"Doplnek",   "Celkem", "BtnHledani", "BtnSipky", "BtnEditace",
                                        "MenuGrafu", "TlKal",  "Cas1",       "TextDop",  "BckgDatabaze"};
    // SetMesice carries the same keys as SetUziv1 plus Directory.
    std::set<std::string> mesice = view;
    mesice.insert("Directory");
    EXPECT_EQ(keys["Nastaveni"], nastaveni);
    EXPECT_EQ(keys["SetMesice"], mesice);
    EXPECT_EQ(keys["SetUziv1"], view);
    // Directory holds the root the layout was made in.
    EXPECT_NE(text.find("Directory=" + dir.Root()), std::string::npos);
}

TEST(InstallLayout, TheTexturePictureComesWithTheFolder)
{
    TFolder dir;
    LayOutWorkingFolder(dir.Root());
    const auto shipped = PxReadFile(dir.File("Textura.bmp"));
    // The shipped picture must be byte for byte the one in the source tree.
    const auto drawn = PxReadFile(std::string(KASOMAT_SOURCE_DIR) + "/resources/textures/Textura.bmp");
    ASSERT_GT(drawn.size(), 54u);
    EXPECT_EQ(shipped, drawn);
}

TEST(InstallLayout, ExistingFilesAreNeverTouchedAndMissingOnesAreAdded)
{
    TFolder dir;
    LayOutWorkingFolder(dir.Root());
    {
        TParadoxTable t(dir.File("Data/Leden.db"));
        TParadoxRecord r = t.NewRecord();
        r[t.FieldIndex("Castka")] = TParadoxValue::Float(12.5);
        t.Append(r);
    }
    const auto ledger = PxReadFile(dir.File("Data/Leden.db"));
    const auto ini = PxReadFile(dir.File("Kasomat.ini"));
    std::filesystem::remove(PxPath(dir.File("VlDb Data/Adresy.db")));
    // A second layout over the same folder returns only the paths it created.
    const auto created = LayOutWorkingFolder(dir.Root());
    ASSERT_EQ(created.size(), 1u);
    // Compared as paths, not as strings.
    EXPECT_EQ(PxPath(created[0]), PxPath(dir.File("VlDb Data/Adresy.db")));
    EXPECT_EQ(PxReadFile(dir.File("Data/Leden.db")), ledger);
    EXPECT_EQ(PxReadFile(dir.File("Kasomat.ini")), ini);
    // The re-created table gets its full field set.
    EXPECT_EQ(TParadoxTable(dir.File("VlDb Data/Adresy.db")).FieldCount(), 6);
}

} // namespace

TEST(SettingsDamage, WhatCountsAsADamagedSettingsFile)
{
    // A freshly written settings file, which must count as undamaged.
    const std::string fresh = KasomatIniText("C:\\Kasomat", '\\');
    struct Case {
        const char* what;
        std::string bytes;
        TSettingsDamage damage;
    };
    // Bytes that are all white space count as empty. Zero bytes, control bytes or a bitmap header
    // make the file junk. The settings section must appear as a bracketed header followed by at
    // least one key; its name as a key does not count. Section names match regardless of case, and
    // comments, odd lines and other sections around it are tolerated.
    const Case cases[] = {
        {"a fresh file", fresh, TSettingsDamage::None},
        {"0 bytes", "", TSettingsDamage::Empty},
        {"only blanks and line ends", " \r\n\r\n\t", TSettingsDamage::Empty},
        {"cut short and filled with zeros", fresh.substr(0, 100) + std::string(400, '\0'), TSettingsDamage::Junk},
        {"a picture saved over it", std::string("BM\x36\x00\x00\x00", 6) + "[Nastaveni]\r\nA=1", TSettingsDamage::Junk},
        {"control bytes in text", "[Nastaveni]\r\nA=1\x01\x02\r\n", TSettingsDamage::Junk},
        {"text without the section", "[SetMesice]\r\nTextDop=x\r\n", TSettingsDamage::NoSettingsSection},
        {"the section without a value", "[Nastaveni]\r\n\r\n[SetMesice]\r\nA=1\r\n",
         TSettingsDamage::NoSettingsSection},
        {"the section name as a key", "Nastaveni=1\r\n", TSettingsDamage::NoSettingsSection},
        {"other sections and odd lines around it", "; mine\r\nodd line\r\n[setmesice]\r\nA=1\r\n[NASTAVENI]\r\nHAct=0",
         TSettingsDamage::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SettingsFileDamage(c.bytes), c.damage);
    }
}
