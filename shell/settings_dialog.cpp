// TSettingsDialog: the settings dialog, created at start and kept for the run.
#include "shell/settings_dialog.h"

#include <array>
#include <cmath>
#include <exception>
#include <memory>

#include "controls/lx/lx_color_combo.h"
#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_spin_edit.h"
#include "controls/zkv/background.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/paint_objects.h"
#include "controls/zkv/zkv_indicators.h"
#include "platform/controls/application.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphics_texts.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"
#include "shell/main_window.h"
#include "shell/password_digest.h"

TSettingsDialog* Form11 = nullptr;

namespace {

// A style's text as it appears in the combo boxes, and the number stored in the settings for it.
struct TStyleName {
    const char* text;
    int value;
};

// List order of the combo boxes; the stored number goes with each text.
constexpr std::array<TStyleName, 13> Styles = {{
    {"Kruh", 2},
    {"Zrdcadlový", 3},
    {"Horizontalní", 0},
    {"Horizontální Zrdcadlový", 4},
    {"LevoHorní", 5},
    {"Přepážka H", 6},
    {"Přepážka V", 7},
    {"Jemný Kruh", 8},
    {"Rohový", 9},
    {"Spektrum", 10},
    {"Trojůhelníkový", 11},
    {"Vertikální", 1},
    {"Vertikální Zrdcadlový", 12},
}};

// The refresh of the main window that follows writing a check box's key.
enum class TApply { None, Menus, RychloTl, StaraDat, StatusBar, Tray, Caption, MainFill };

// Links a check box's name to its settings key and to the refresh that its change needs.
struct TCheckKey {
    const char* control;
    const char* key;
    TApply apply;
};

// Used by name in Loaded, LoadControls and CheckboxClick. AdrTel's action rereads the RychloTl
// key, so its change refreshes the panel with RychloTl's current value.
constexpr TCheckKey CheckKeys[] = {
    {"DADCheckbox5", "DatabazeMesic", TApply::Menus},
    {"DADCheckbox6", "DatabazeUzv", TApply::Menus},
    {"DADCheckbox7", "DatabazeUzv2", TApply::Menus},
    {"AdrTel", "RAdrTel", TApply::RychloTl},
    {"MenOkn", "MenOkn", TApply::None},
    {"Esp", "Esp", TApply::Menus},
    {"Voda", "Voda", TApply::Menus},
    {"elekt", "Elekt", TApply::Menus},
    {"Plyn", "Plyn", TApply::Menus},
    {"X", "X", TApply::Menus},
    {"StaraDat1", "StaraDat01", TApply::StaraDat},
    {"DADCheckbox1", "StatusBar1", TApply::StatusBar},
    {"DADCheckbox2", "TrayIcon1", TApply::Tray},
    {"RychloTl", "RychloTl", TApply::RychloTl},
    {"Tipy", "Tipy", TApply::None},
    {"DADCheckbox3", "GradientCaption1", TApply::Caption},
    {"DADCheckbox4", "GradientBckg1", TApply::MainFill},
    {"GrPol", "GrPol", TApply::None},
    {"Scr", "Scr", TApply::None},
};

struct TColorKey {
    const char* control;
    const char* key;
    // Only the first entry is true: it updates the main window's caption and this dialog's own
    // caption.
    bool caption; // the main window's caption rather than one of the backgrounds
};

constexpr TColorKey ColorKeys[] = {
    {"ColorComboBox1", "GradientColor", true}, {"ColorComboBox2", "BkgStartColor", false},
    {"ColorComboBox3", "BkgEndColor", false},  {"ColorComboBox4", "BtnColor1", false},
    {"ColorComboBox5", "BtnColor2", false},    {"ColorComboBox6", "OknoCl1", false},
    {"ColorComboBox7", "OknoCl2", false},
};

// Each "Nastav barvy" button writes the number of colours of its spin edit.
struct TCountKey {
    // A button's name, the spin edit it reads and the key it writes.
    const char* button;
    const char* spin;
    const char* key;
};

// The numbers of colours a gradient takes (any other it ignores, and the next start would draw differently).
constexpr int kFewestColours = 2, kMostColours = 255;
// Shown when the rounded spin value falls outside 2 to 255; nothing is written.
constexpr const char* CountRefused =
    "Počet barev musí být od 2 do 255. Zadejte číslo v tomto rozsahu; nastavení zůstalo beze změny.";

constexpr TCountKey CountKeys[] = {
    {"NastavBarvy", "DADSpinEdit1", "BckgColors"},
    {"NastavitBarvyBtn", "SpinEdit1", "BtnColor"},
    {"NastavitBarvyOkna", "SpinEdit2", "OknoClx"},
};

bool DirectoryExists(const std::string& Path)
{
    // The path is converted from UTF-8; a missing or unreadable path returns
    // INVALID_FILE_ATTRIBUTES and gives false, as does a path that exists but is a file.
    const DWORD a = GetFileAttributesW(Utf8ToUtf16(Path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

int SettingsStyleCount()
{
    // The list position is the combo index; the value is the stored number, and the two differ:
    // "Horizontalní" is at index 2 and stores 0.
    return static_cast<int>(Styles.size());
}

const char* SettingsStyleText(int Index)
{
    // at() throws std::out_of_range for an index outside 0 to 12 instead of reading past the
    // table.
    return Styles.at(static_cast<size_t>(Index)).text;
}

int SettingsStyleValue(int Index)
{
    return Styles.at(static_cast<size_t>(Index)).value;
}

int SettingsStyleIndex(int Value)
{
    // Linear search for the first position with that value, or -1. For example, 12 gives 12 and 0
    // gives 2.
    for (size_t i = 0; i < Styles.size(); ++i)
        if (Styles[i].value == Value)
            return static_cast<int>(i);
    return -1;
}

TSettingsDialog::TSettingsDialog(TComponent* AOwner) : TForm(AOwner) {}

void TSettingsDialog::Publish(TPublisher<TSettingsDialog>& p)
{
    p.Method("FormCreate", &TSettingsDialog::FormCreate);
    p.Method("FormActivate", &TSettingsDialog::FormActivate);
    p.Method("INISetError", &TSettingsDialog::INISetError);
    p.Method("CheckboxClick", &TSettingsDialog::CheckboxClick);
    p.Method("ColorChange", &TSettingsDialog::ColorChange);
    p.Method("ColorsButtonClick", &TSettingsDialog::ColorsButtonClick);
    p.Method("StyleChange", &TSettingsDialog::StyleChange);
    p.Method("FormaChange", &TSettingsDialog::FormaChange);
    p.Method("OtevritBMPClick", &TSettingsDialog::OtevritBMPClick);
    p.Method("UlozitHesloClick", &TSettingsDialog::UlozitHesloClick);
    p.Method("ZrusitHesloClick", &TSettingsDialog::ZrusitHesloClick);
    p.Method("OKBtnClick", &TSettingsDialog::OKBtnClick);
}

void TSettingsDialog::Loaded()
{
    TForm::Loaded();
    INISet = FindPart<TZKVINIEntry>(this, "INISet");
    ComboBox1 = FindPart<TComboBox>(this, "ComboBox1");
    ComboBox2 = FindPart<TComboBox>(this, "ComboBox2");
    ComboBox3 = FindPart<TComboBox>(this, "ComboBox3");
    DADSpinEdit1 = FindPart<TLxSpinEdit>(this, "DADSpinEdit1");
    SpinEdit1 = FindPart<TLxSpinEdit>(this, "SpinEdit1");
    SpinEdit2 = FindPart<TLxSpinEdit>(this, "SpinEdit2");
    Heslo = FindPart<TEdit>(this, "Heslo");
    Heslo2 = FindPart<TEdit>(this, "Heslo2");
    AHes = FindPart<TZKVLed>(this, "AHes");
    OpenPictureDialog1 = FindPart<TOpenPictureDialog>(this, "OpenPictureDialog1");
    // Found here only by type; the handlers later find the same controls again by name with
    // FindComponent and cast them without a check.
    for (const TCheckKey& c : CheckKeys)
        FindPart<TZKVCheckbox>(this, c.control);
    for (const TColorKey& c : ColorKeys)
        FindPart<TColorComboBox>(this, c.control);
}

void TSettingsDialog::FormCreate(TObject*)
{
    ApplyOwnCaption();
    // The sample shows the shared window background as the dialogs paint it.
    if (Hlavni_Formular)
        if (auto* sample = dynamic_cast<TZKVFillBackground*>(FindComponent("Vzorek")))
            sample->SetBackground(Hlavni_Formular->PozadiOkna);
}

void TSettingsDialog::ApplyOwnCaption()
{
    // Without the main window or its entry, the values read last (or the members' first values)
    // are applied again.
    if (Hlavni_Formular && Hlavni_Formular->INISet) {
        gradientCaption_ = Hlavni_Formular->INISet->ReadBool("GradientCaption1");
        gradientColor_ = Hlavni_Formular->INISet->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(this, gradientCaption_, gradientColor_);
}

void TSettingsDialog::FormActivate(TObject*)
{
    if (!Hlavni_Formular)
        return;
    // Both entries address the one file the main window fixed at its creation.
    INISet->SetFilename(Hlavni_Formular->INISet->ReadString("Directory"));
    LoadTexture();
    LoadControls();
}

void TSettingsDialog::LoadTexture()
{
    // Loaded whichever form is chosen, so a texture that went missing is replaced before it is picked.
    TZKVBackground* okno = Hlavni_Formular->PozadiOkna;
    try {
        Hlavni_Formular->ReloadWindowTexture();
    } catch (const std::exception&) {
        // Not even the working folder's own picture: the old texture stays. No message here, as closing it
        // would activate the dialog and fail again.
    }
    // FrmZobr 0 means gradient; any other stored value selects the texture.
    okno->SetBackgroundStyle(INISet->ReadInteger("FrmZobr") == 0 ? bGradient : bTexture);
}

void TSettingsDialog::LoadControls()
{
    // Every change handler returns while loading_ is set, so filling the controls writes nothing
    // back; the guard clears the flag even on a throw.
    loading_ = true;
    TScopeGuard quiet([this] { loading_ = false; });
    TZKVINIEntry& s = *INISet;

    // A stored number outside the table leaves the combo box as it was.
    auto style = [&s](TComboBox* Combo, const char* Key) {
        const int index = SettingsStyleIndex(s.ReadInteger(Key));
        if (index >= 0)
            Combo->SetItemIndex(index);
    };
    style(ComboBox1, "BtnStyl");
    style(ComboBox2, "OknoStyl");
    const int frmZobr = s.ReadInteger("FrmZobr");
    // Only 0 and 1 are forms the combo offers; any other value leaves it unchanged.
    if (frmZobr == 0 || frmZobr == 1)
        ComboBox3->SetItemIndex(frmZobr);

    // Counts are shown as stored; a number outside 2 to 255 is refused only when its button is
    // pressed.
    SpinEdit1->SetValue(s.ReadInteger("BtnColor"));
    SpinEdit2->SetValue(s.ReadInteger("OknoClx"));
    DADSpinEdit1->SetValue(s.ReadInteger("BckgColors"));

    for (const TColorKey& c : ColorKeys)
        static_cast<TColorComboBox*>(FindComponent(c.control))
            ->SetColorValue(static_cast<TColor>(s.ReadInteger(c.key)));
    for (const TCheckKey& c : CheckKeys)
        static_cast<TZKVCheckbox*>(FindComponent(c.control))->SetChecked(s.ReadBool(c.key));
    AHes->SetLedisOn(s.ReadBool("HAct"));
}

void TSettingsDialog::INISetError(TObject*) {}

void TSettingsDialog::CheckboxClick(TObject* Sender)
{
    auto* box = dynamic_cast<TZKVCheckbox*>(Sender);
    if (loading_ || !box || !Hlavni_Formular)
        return;
    const TCheckKey* entry = nullptr;
    // The control is matched by its name; the loop keeps the last match.
    for (const TCheckKey& c : CheckKeys)
        if (box->Name() == c.control)
            entry = &c;
    if (!entry)
        return;
    const bool on = box->Checked();
    INISet->WriteBool(entry->key, on);

    THlavni_Formular& main = *Hlavni_Formular;
    switch (entry->apply) {
        case TApply::None:
            break;
        case TApply::Menus:
            main.ApplyMenuSettings();
            break;
        case TApply::RychloTl:
            main.CoRychloTl(INISet->ReadBool("RychloTl"));
            break;
        case TApply::StaraDat:
            // The old-year button shows only when the box is checked and "Data\Data01" exists
            // under the working folder; otherwise it is hidden even while checked.
            if (on && DirectoryExists(WorkingFolder() + "\\Data\\Data01")) {
                main.NastavJmenaStareDatabaze();
                main.StaraDat->SetVisible(true);
            } else {
                main.StaraDat->SetVisible(false);
            }
            break;
        case TApply::StatusBar:
            main.StatusBar1->SetVisible(on);
            break;
        case TApply::Tray:
            main.SetTrayIconActive(on);
            break;
        case TApply::Caption:
            main.ApplyCaptionSettings();
            ApplyOwnCaption();
            break;
        case TApply::MainFill:
            // The gradient and the picture take turns: one key each, always opposite.
            INISet->WriteBool("PozadiBckg1", !on);
            main.FillBckg1->SetVisible(on);
            main.Pozadi->SetVisible(!on);
            break;
    }
}

void TSettingsDialog::ColorChange(TObject* Sender)
{
    auto* combo = dynamic_cast<TColorComboBox*>(Sender);
    if (loading_ || !combo || !Hlavni_Formular)
        return;
    for (const TColorKey& c : ColorKeys) {
        // The loop does not stop at the match; the other entries are simply skipped.
        if (combo->Name() != c.control)
            continue;
        INISet->WriteInteger(c.key, static_cast<int>(combo->ColorValue()));
        if (c.caption) {
            Hlavni_Formular->ApplyCaptionSettings();
            ApplyOwnCaption();
        } else {
            Hlavni_Formular->ApplyLookSettings();
        }
    }
}

void TSettingsDialog::ColorsButtonClick(TObject* Sender)
{
    // No loading_ test is needed here, since a button press does not come from LoadControls.
    auto* button = dynamic_cast<TComponent*>(Sender);
    if (!button || !Hlavni_Formular)
        return;
    for (const TCountKey& c : CountKeys) {
        if (button->Name() != c.button)
            continue;
        auto* spin = static_cast<TLxSpinEdit*>(FindComponent(c.spin));
        // Rounded before the range test: 1.6 becomes 2 and is accepted, while 255.5 becomes 256
        // and is refused.
        const double count = std::round(spin->Value());
        if (count < kFewestColours || count > kMostColours) {
            Application()->MessageBox(CountRefused, Caption(), MB_OK | MB_ICONWARNING);
            // Focus moves to the spin edit only when it can take it, so the user can correct the
            // number.
            if (spin->CanFocus())
                spin->SetFocus();
            return;
        }
        INISet->WriteInteger(c.key, static_cast<int>(count));
        Hlavni_Formular->ApplyLookSettings();
    }
}

void TSettingsDialog::StyleChange(TObject* Sender)
{
    auto* combo = dynamic_cast<TComboBox*>(Sender);
    if (loading_ || !combo || !Hlavni_Formular)
        return;
    const int index = combo->ItemIndex();
    if (index < 0 || index >= SettingsStyleCount())
        return;
    // ComboBox1 writes BtnStyl and any other combo writes OknoStyl; for example, index 0, "Kruh",
    // stores 2.
    INISet->WriteInteger(combo == ComboBox1 ? "BtnStyl" : "OknoStyl", SettingsStyleValue(index));
    Hlavni_Formular->ApplyLookSettings();
}

void TSettingsDialog::FormaChange(TObject*)
{
    if (loading_ || !Hlavni_Formular)
        return;
    const int index = ComboBox3->ItemIndex();
    // Only the two offered forms are written; -1 (nothing selected) writes nothing.
    if (index != 0 && index != 1)
        return;
    INISet->WriteInteger("FrmZobr", index);
    Hlavni_Formular->ApplyLookSettings();
}

void TSettingsDialog::OtevritBMPClick(TObject*)
{
    if (!Hlavni_Formular)
        return;
    // Table paths are relative to the working folder: whatever happens, the current folder comes back.
    TCurrentFolderGuard keep;
    if (!OpenPictureDialog1->Execute())
        return;
    const std::string file = OpenPictureDialog1->FileName();
    ShowMessage("Soubor se bude otevírat z " + file);
    // Loaded aside first, so a bad picture leaves the old texture and the setting as they were.
    auto picture = std::make_unique<TBitmap>();
    try {
        picture->LoadFromFile(file);
    } catch (const std::exception& e) {
        MessageDlg("Obrázek \"" + file + "\" nelze použít jako texturu:\n" + GraphicsText::PictureLoadReason(e.what()),
                   mtError, {mbOK});
        return;
    }
    // On success the texture, the stored path and the main window's look change together, in that
    // order.
    Hlavni_Formular->PozadiOkna->Texture()->Image()->Assign(picture.get());
    INISet->WriteString("Textura", file);
    Hlavni_Formular->ApplyLookSettings();
}

void TSettingsDialog::UlozitHesloClick(TObject*)
{
    const std::string password = Heslo->Text();
    // Both entries must match exactly; on a mismatch neither Pas nor HAct is touched.
    if (password != Heslo2->Text()) {
        // A mistyped confirmation changes nothing: the password in force stays in force.
        ShowMessage("KONTROLA: Hesla nejsou stejná !");
        return;
    }
    // Only the password's digest is stored, never the password itself.
    {
        TBusyCursor hourglass;
        INISet->WriteString("Pas", PasswordDigestValue(password));
    }
    INISet->WriteBool("HAct", true);
    AHes->SetLedisOn(true);
    ShowMessage("Od této chvíle při každém spuštění Kasomatu bude program žádat heslo !");
}

void TSettingsDialog::ZrusitHesloClick(TObject*)
{
    // Only HAct is cleared; the stored digest in Pas stays in the file.
    INISet->WriteBool("HAct", false);
    AHes->SetLedisOn(false);
}

void TSettingsDialog::OKBtnClick(TObject*)
{
    Close();
}

// Registered under the name TForm11 rather than the class's own name.
IMPLEMENT_CLASS_AS(TSettingsDialog, "TForm11")
