// Every class that the program's form data names is known once the program has registered its classes.
// This executable links what the program links and refers to no class itself, so a class that only a
// form names and that nothing pulls into the program shows up here as unknown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/classes/object.h"
#include "shell/program.h"

namespace {

const std::regex ObjectLine(R"(^\s*(object|inherited|inline)\s+(\w+\s*:\s*)?(\w+))");

// How many components of each class a form's data holds.
std::map<std::string, int> ClassesIn(const std::string& Form)
{
    std::map<std::string, int> classes;
    std::ifstream in(std::string(KASOMAT_SOURCE_DIR) + "/" + Form);
    EXPECT_TRUE(in.good()) << Form;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, ObjectLine))
            ++classes[m[3].str()];
    }
    return classes;
}

// The dialogs wear the painted control set: push buttons, check boxes and radio buttons, captions, the data
// navigators, the flat edits of the item names and address editors, the calendar's hover buttons; the labels
// that name a field are shadowed labels, except in the settings dialog, which is painted throughout. The table
// holds what each window is made of, so that an edit slipping back to a plain control shows up here.
TEST(FormClasses, DialogsWearThePaintedControls)
{
    struct Form {
        const char* file;
        std::map<std::string, int> painted;
        bool dialog = true; // no plain control left at all
    };
    const Form forms[] = {
        {"controls/zkv/question_box.form", {{"TZKVButton", 2}, {"TZKVLabel", 2}}},
        {"ledger/ledger_search.form", {{"TZKVButton", 2}, {"TZKVRadiobutton", 4}}},
        {"ledger/ledger_dialogs_delete.form", {{"TZKVButton", 2}, {"TZKVLabel", 1}, {"TZKVDBLabel", 1}}},
        {"ledger/ledger_dialogs_supplement.form",
         {{"TZKVButton", 2}, {"TZKVLabel", 0}, {"TLxLabel", 2}, {"TZKVDBLabel", 1}}},
        {"ledger/ledger_dialogs_hidden.form",
         {{"TZKVButton", 2}, {"TZKVLabel", 2}, {"TLxLabel", 6}, {"TZKVDBLabel", 3}}},
        {"ledger/ledger_dialogs_default_supplement.form", {{"TZKVButton", 3}, {"TZKVLabel", 0}, {"TLxLabel", 2}}},
        {"ledger/ledger_dialogs_replace.form", {{"TZKVButton", 2}, {"TZKVLabel", 0}, {"TLxLabel", 2}}},
        {"ledger/item_names_window.form",
         {{"TZKVButton", 1}, {"TZKVLabel", 1}, {"TLxLabel", 14}, {"TZKVDBOfficeEdit", 14}}},
        {"ledger/stock_texts_window.form", {{"TZKVButton", 3}, {"TZKVLabel", 1}}},
        {"ledger/regular_payments.form",
         {{"TZKVButton", 3}, {"TZKVLabel", 1}, {"TLxLabel", 2}, {"TZKVDBNavigator", 1}}},
        {"ledger/chart_window.form", {{"TZKVButton", 8}}},
        {"ledger/chart_window_spec.form", {{"TZKVButton", 2}, {"TZKVCheckbox", 3}}},
        {"ledger/insert_wizard.form",
         {{"TZKVButton", 2},
          {"TZKVLabel", 4},
          {"TZKVRadiobutton", 3},
          {"TLxSpeedButton", 2},
          {"TLxLabel", 6},
          {"TSpeedButton", 0}}},
        {"shell/settings_dialog.form", {{"TZKVButton", 7}, {"TZKVLabel", 20}, {"TLxLabel", 0}, {"TZKVCheckbox", 19}}},
        {"shell/loading_window.form", {{"TZKVLabel", 3}}},
        {"ledger/ledger_report.form", {{"TZKVButton", 2}}},
        {"shell/switch_off.form", {{"TZKVButton", 2}, {"TZKVLabel", 1}}},
        {"shell/disk_not_empty.form", {{"TZKVButton", 3}, {"TZKVLabel", 1}}},
        {"shell/password_prompt.form", {{"TZKVButton", 2}, {"TZKVLabel", 0}, {"TLxLabel", 1}}},
        {"shell/about_box.form", {{"TZKVButton", 1}, {"TZKVLabel", 3}, {"TZKVCommandLabel", 2}}},
        {"shell/shutdown_wait.form", {{"TZKVLabel", 2}}},
        {"shell/backup_window.form", {{"TZKVButton", 3}, {"TZKVLabel", 10}, {"TZKVRadiobutton", 2}}},
        {"shell/restore_window.form", {{"TZKVButton", 3}, {"TZKVLabel", 8}, {"TZKVRadiobutton", 2}}},
        {"tools/address_book_editor.form",
         {{"TZKVButton", 3}, {"TZKVLabel", 1}, {"TLxLabel", 6}, {"TZKVDBOfficeEdit", 6}, {"TZKVDBNavigator", 1}}},
        {"tools/phone_book_editor.form",
         {{"TZKVButton", 3}, {"TZKVLabel", 0}, {"TLxLabel", 4}, {"TZKVDBNavigator", 1}}},
        {"tools/meter_windows_water.form",
         {{"TZKVButton", 3}, {"TZKVLabel", 0}, {"TLxLabel", 2}, {"TZKVDBNavigator", 2}}},
        {"tools/meter_windows_electricity.form", {{"TZKVButton", 2}, {"TZKVDBNavigator", 1}}},
        {"tools/meter_windows_gas.form", {{"TZKVButton", 2}, {"TZKVDBNavigator", 1}}},
        {"tools/phone_book_window.form",
         {{"TZKVButton", 3}, {"TZKVLabel", 1}, {"TLxLabel", 4}, {"TZKVPanel", 1}, {"TZKVRadiobutton", 2}}},
        {"tools/address_book_window.form",
         {{"TZKVButton", 3}, {"TZKVLabel", 1}, {"TLxLabel", 6}, {"TZKVPanel", 1}, {"TZKVRadiobutton", 2}}},
        {"tools/area_codes_window.form",
         {{"TZKVButton", 2},
          {"TZKVLabel", 2},
          {"TLxLabel", 2},
          {"TZKVPanel", 1},
          {"TZKVRadiobutton", 2},
          {"TZKVCheckbox", 1}}},
        {"tools/calendar_window.form", {{"TZKVButton", 1}, {"TEncartaButton", 5}}},
        {"tools/calculator_dialog.form", {{"TZKVButton", 23}, {"TZKVLabel", 2}}},
        {"tools/alarm_windows_setting.form", {{"TZKVButton", 2}, {"TZKVLabel", 0}, {"TLxLabel", 3}}},
        {"tools/alarm_windows_ringing.form", {{"TZKVButton", 1}, {"TZKVLabel", 1}}},
        // The main window: the desktop buttons, the hidden menu buttons and the start menu panel with its shadowed
        // arrows and speed buttons.
        {"shell/main_window.form",
         {{"TZKVButton", 12},
          {"TitaPopupButton", 6},
          {"TitaPanel", 1},
          {"TLxSpeedButton", 8},
          {"TLxLabel", 6},
          {"TSpeedButton", 0},
          {"TLabel", 0},
          {"TPanel", 0}},
         false},
        {"ledger/ledger_preview.form", {{"TLxSpeedButton", 3}, {"TSpeedButton", 0}}, false},
    };
    // What the painted set replaces; the two editors with flat edits keep no plain data edit either.
    const std::vector<std::string> plain = {"TButton",      "TLabel",    "TCheckBox", "TRadioButton",
                                            "TDBNavigator", "TGroupBox", "TDBText"};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.file);
        const std::map<std::string, int> classes = ClassesIn(f.file);
        auto count = [&](const std::string& Class) {
            auto it = classes.find(Class);
            return it == classes.end() ? 0 : it->second;
        };
        for (const auto& [cls, n] : f.painted)
            EXPECT_EQ(count(cls), n) << cls;
        for (const std::string& cls : plain)
            if (f.dialog)
                EXPECT_EQ(count(cls), 0) << cls;
        if (f.painted.contains("TZKVDBOfficeEdit"))
            EXPECT_EQ(count("TDBEdit"), 0);
    }
}

TEST(FormClasses, EveryClassInTheProgramsFormDataIsRegistered)
{
    RegisterFormClasses();
    const std::regex& object = ObjectLine;
    int forms = 0;
    for (const char* folder : {"ledger", "shell", "tools"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(KASOMAT_SOURCE_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".form")
                continue;
            ++forms;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (std::regex_search(line, m, object))
                    EXPECT_NE(GetClass(m[3].str()), nullptr)
                        << entry.path().filename().string() << ":" << n << ": class " << m[3].str();
            }
        }
    }
    EXPECT_GT(forms, 0);
}

} // namespace
