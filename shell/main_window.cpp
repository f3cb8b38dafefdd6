// THlavni_Formular: creation, activation, first paint, destruction and hint routing of the main window.
#include "shell/main_window.h"
#include "controls/misc/ita_toolbar.h"

#include <algorithm>

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_popup_menu.h"
#include "controls/lx/lx_speed_button.h"
#include "controls/zkv/background.h"
#include "controls/zkv/button.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/reg_entry.h"
#include "ledger/import/statement_import.h"
#include "ledger/item_names_module.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/regular_payments.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/menus.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"
#include "shell/intro_card.h"
#include "shell/ledger_commands.h"
#include "shell/main_ledger_host.h"
#include "shell/main_window_menus.h"
#include "shell/password_prompt.h"
#include "shell/program.h"
#include "shell/settings_dialog.h"
#include "shell/startup_trace.h"
#include "tools/alarm_windows.h"
#include "tools/calendar_window.h"
#include "tools/screen_saver_window.h"

// FormCreate sets both version texts. FormActivate builds the window caption ("Kasomat " +
// VerzeProgramu) and the "Verze " hint from VerzeProgramu, so they read empty until FormCreate has
// run.
std::string VerzeProgramu;
std::string VerzeWindows;
bool DatabazeViditelna = false;
std::string JmenoOtevreneDatabaze;
std::string NazevGrafu;

// Cleared by the destructor only while it still points at the window being destroyed.
THlavni_Formular* Hlavni_Formular = nullptr;

namespace {

// Default places of the desktop buttons, relative to DesktopOriginX.
constexpr std::array<std::pair<int, int>, 12> DefaultPlaces = {{
    {128, 40},
    {544, 40},
    {272, 40},
    {272, 96},
    {408, 40},
    {408, 96},
    {544, 96},
    {128, 96},
    {272, 152},
    {408, 152},
    {272, 208},
    {408, 208},
}};

// Index is 0-based and the key number is 1-based: ButtonKey(0, 'L') gives "But1.L" and
// ButtonKey(11, 'T') gives "But12.T". ApplySettings reads these keys and FormDestroy writes them,
// so both sides stay in step.
std::string ButtonKey(int Index, char Side)
{
    return "But" + std::to_string(Index + 1) + "." + Side;
}

// True only when the attributes can be read and carry the directory flag, so a plain file of that
// name counts as absent. The UTF-8 path is converted for the wide API.
bool DirectoryExists(const std::string& Path)
{
    const DWORD a = GetFileAttributesW(Utf8ToUtf16(Path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A stored value the settings file did not have (or had in no usable form).
bool IsMissing(int Value)
{
    // Either of the entry's two sentinel results counts as missing. Every other integer, including
    // zero and negative numbers, is taken as a stored position.
    return Value == TZKVINIEntry::MissingInteger || Value == TZKVINIEntry::EmptyKeyInteger;
}

// Looks the name up among the owner's components. An unknown name is ignored. A menu item is tried
// before a control, and a component that is neither keeps its visibility.
void SetItemVisible(TComponent* Owner, const char* Name, bool Visible)
{
    if (auto* c = Owner->FindComponent(Name)) {
        if (auto* item = dynamic_cast<TMenuItem*>(c))
            item->SetVisible(Visible);
        else if (auto* control = dynamic_cast<TControl*>(c))
            control->SetVisible(Visible);
    }
}

} // namespace

// Integer division truncates toward zero. With ClientWidth 800: (800 - 26) / 2 = 387, then 387 -
// 373 = 14. With 640: 614 / 2 - 373 = -66, so a narrow window gives a negative origin.
int DesktopOriginX(int ClientWidth)
{
    return (ClientWidth - 26) / 2 - 373;
}

// The window owns the host through a unique_ptr and passes itself as the host's main window, so
// the host is destroyed together with the window it points at.
THlavni_Formular::THlavni_Formular(TComponent* AOwner)
    : TForm(AOwner), ledgerHost_(std::make_unique<TMainLedgerHost>(this))
{}

// The reference stays valid for as long as the window exists.
TLedgerHost& THlavni_Formular::LedgerHost()
{
    return *ledgerHost_;
}

// A different window that is being destroyed leaves the global alone.
THlavni_Formular::~THlavni_Formular()
{
    if (Hlavni_Formular == this)
        Hlavni_Formular = nullptr;
}

// Maps the handler names used by the form data to member functions. Every ledger command's Handler
// name maps to the single LedgerCommandClick, which tells the commands apart by the name its
// sender is bound with. PublishDesktop adds the desktop's handlers.
void THlavni_Formular::Publish(TPublisher<THlavni_Formular>& p)
{
    p.Method("FormCreate", &THlavni_Formular::FormCreate);
    p.Method("FormActivate", &THlavni_Formular::FormActivate);
    p.Method("FormPaint", &THlavni_Formular::FormPaint);
    p.Method("FormResize", &THlavni_Formular::FormResize);
    p.Method("FormDestroy", &THlavni_Formular::FormDestroy);
    p.Method("INISetError", &THlavni_Formular::INISetError);
    p.Method("Konec1Click", &THlavni_Formular::Konec1Click);
    p.Method("XClick", &THlavni_Formular::XClick);
    p.Method("PrPlatbyClick", &THlavni_Formular::PrPlatbyClick);
    p.Method("ImportVypisuClick", &THlavni_Formular::ImportVypisuClick);
    p.Method("VratitImportClick", &THlavni_Formular::VratitImportClick);
    p.Method("KalendarClick", &THlavni_Formular::KalendarClick);
    p.Method("Budik1Click", &THlavni_Formular::Budik1Click);
    p.Method("ZKVButton8Click", &THlavni_Formular::ZKVButton8Click);
    p.Method("Alarm2Alarm", &THlavni_Formular::Alarm2Alarm);
    p.Method("ZobrazitBudikClick", &THlavni_Formular::ZobrazitBudikClick);
    p.Method("DeaktivovatClick", &THlavni_Formular::DeaktivovatClick);
    p.Method("Vlastnosti1Click", &THlavni_Formular::Vlastnosti1Click);
    for (const TLedgerCommand& c : LedgerCommands())
        p.Method(c.Handler, &THlavni_Formular::LedgerCommandClick);
    p.Method("CommandMenuPopup", &THlavni_Formular::CommandMenuPopup);
    p.Method("CommandMenuGetImageIndex", &THlavni_Formular::CommandMenuGetImageIndex);
    PublishDesktop(p);
}

// The base Loaded runs first, and only then are the named parts looked up. ZKVButton[0..11] take
// "ZKVButton1".."ZKVButton12". FormResize and FormDestroy check for these pointers, so they must
// be filled before those handlers can act.
void THlavni_Formular::Loaded()
{
    StartupMark("main window form data read");
    TForm::Loaded();
    INISet = FindPart<TZKVINIEntry>(this, "INISet");
    RunFrm = FindPart<TZKVRegEntry>(this, "RunFrm");
    MainMenu1 = FindPart<TMainMenu>(this, "MainMenu1");
    StaraDat = FindPart<TMenuItem>(this, "StaraDat");
    StatusBar1 = FindPart<TStatusBar>(this, "StatusBar1");
    Pozadi = FindPart<TImage>(this, "Pozadi");
    FillBckg1 = FindPart<TZKVFillBackground>(this, "FillBckg1");
    ActiveMenu = FindPart<TZKVFillBackground>(this, "ActiveMenu");
    Background1 = FindPart<TZKVBackground>(this, "Background1");
    BtnColor = FindPart<TZKVBackground>(this, "BtnColor");
    PozadiOkna = FindPart<TZKVBackground>(this, "PozadiOkna");
    StartMenu = FindPart<TitaPanel>(this, "StartMenu");
    StartBtn = FindPart<TLxSpeedButton>(this, "StartBtn");
    Table1 = FindPart<TTable>(this, "Table1");
    for (int i = 0; i < 12; ++i)
        ZKVButton[static_cast<size_t>(i)] = FindPart<TZKVButton>(this, "ZKVButton" + std::to_string(i + 1));
    FindDesktopParts();
}

// The order matters. The lock flags are cleared, the item setup of DataModule12 runs, the settings
// file is pointed at the working folder, and only then do the steps below read from it.
void THlavni_Formular::FormCreate(TObject*)
{
    StartupMark("FormCreate");
    VerzeProgramu = "4.6";
    VerzeWindows = "2.6";

    // A run that ended abnormally leaves no lock behind.
    RunFrm->WriteBool("RunFrm", false);
    RunFrm->WriteBool("FrmGraf", false);

    // DataModule12 may be null. If its setup throws, the error is reported and creation goes on.
    if (DataModule12) {
        try {
            DataModule12->NastavitPolozky(this);
        } catch (...) {
            Application()->HandleException(this);
        }
    }

    // Reset here so that the first FormPaint posts the first-paint message exactly once.
    firstPaint_ = false;
    // Hints go to StatusBar1 until a ledger window calls DtVisTrue.
    DatabazeViditelna = false;

    const std::string workingFolder = WorkingFolder();
    // Every INISet read below depends on this file name. "Directory" and "ParentDirectory" are
    // rewritten at each start from the current working folder.
    INISet->SetFilename(workingFolder + "\\Kasomat.ini");
    INISet->WriteString("Directory", workingFolder + "\\Kasomat.ini");
    INISet->WriteString("ParentDirectory", workingFolder + "\\");

    // One alignment pass for everything placed below instead of one per moved or hidden control.
    DisableAlign();
    // A destructor-based guard: EnableAlign runs even when an unguarded line below throws, such as
    // PlaceBottomStrip or SetHint, so alignment is never left disabled.
    struct TAlignAfter {
        THlavni_Formular* Form;
        ~TAlignAfter() { Form->EnableAlign(); }
    } alignAfter{this};

    // Each step stands on its own: one that fails is reported and the rest still run.
    auto step = [this](auto&& Work) {
        try {
            Work();
        } catch (...) {
            Application()->HandleException(this);
        }
    };
    // "StaraDat01" is read only when the Data\Data01 folder exists. If NastavJmenaStareDatabaze
    // throws, the step reports it and the menu stays visible.
    step([this] {
        if (!DirectoryExists(WorkingFolder() + "\\Data\\Data01"))
            return; // the menu keeps its form-data state (hidden)
        if (INISet->ReadBool("StaraDat01")) {
            StaraDat->SetVisible(true);
            NastavJmenaStareDatabaze();
        } else {
            StaraDat->SetVisible(false);
        }
    });
    StartupMark("old data menus");
    step([this] { ApplySettings(); });
    StartupMark("ApplySettings");
    step([this] { ApplyMainWindowMenuPictures(this); });
    StartupMark("menu pictures");
    step([this] { LoadBackgroundAtStart(); });
    StartupMark("background picture");
    // Runs outside any step, so an exception here leaves FormCreate, although the alignment guard
    // still runs.
    PlaceBottomStrip();
    SetHint("Verze " + VerzeProgramu);
    // Set last so that hints only arrive once the parts are placed. FormDestroy removes this
    // handler again.
    Application()->OnHint = TNotifyEvent(this, &THlavni_Formular::ShowHint);
    StartupMark("FormCreate body over");
}

// Menu settings come first because they call CoRychloTl, which sets button visibility. Positions,
// the status bar, the caption, the fill and the look follow.
void THlavni_Formular::ApplySettings()
{
    ApplyMenuSettings();

    // Positions the file does not hold fall back to the default layout instead of leaving the button
    // unreachable off the window.
    TZKVINIEntry& s = *INISet;
    // For example, with ClientWidth 800 the origin x0 is 14, so button 0 with no stored left goes
    // to 14 + 128 = 142, and with no stored top to 40.
    const int x0 = DesktopOriginX(ClientWidth());
    for (int i = 0; i < 12; ++i) {
        const int left = s.ReadInteger(ButtonKey(i, 'L'));
        const int top = s.ReadInteger(ButtonKey(i, 'T'));
        TZKVButton* b = ZKVButton[static_cast<size_t>(i)];
        const auto& place = DefaultPlaces[static_cast<size_t>(i)];
        // Left and top are checked separately. A stored left with a missing top keeps that left
        // and takes only the default top.
        b->SetLeft(IsMissing(left) ? x0 + place.first : left);
        b->SetTop(IsMissing(top) ? place.second : top);
    }

    StatusBar1->SetVisible(s.ReadBool("StatusBar1"));
    ApplyCaptionSettings();
    FillBckg1->SetVisible(s.ReadBool("GradientBckg1"));
    ApplyLookSettings();
}

// The top-level items 1..3 are set only when the main menu has more than three items, and item 0
// is never touched. Each key also drives four named components, and missing names are skipped.
void THlavni_Formular::ApplyMenuSettings()
{
    TZKVINIEntry& s = *INISet;
    const bool mesic = s.ReadBool("DatabazeMesic");
    const bool uzv = s.ReadBool("DatabazeUzv");
    const bool uzv2 = s.ReadBool("DatabazeUzv2");
    TMenuItem* top = MainMenu1->Items();
    if (top->Count() > 3) {
        top->Items(1)->SetVisible(mesic);
        top->Items(2)->SetVisible(uzv);
        top->Items(3)->SetVisible(uzv2);
    }
    for (const char* n : {"MnDatabaze", "MnDatabazeGrafy", "LxLabel1", "LxLabel2"})
        SetItemVisible(this, n, mesic);
    for (const char* n : {"MnSkup1", "MnSkupGraf1", "LxLabel3", "LxLabel4"})
        SetItemVisible(this, n, uzv);
    for (const char* n : {"MnSkup2", "MnSkupGraf2", "LxLabel5", "LxLabel6"})
        SetItemVisible(this, n, uzv2);

    // CoRychloTl reads the three ledger keys again itself.
    CoRychloTl(s.ReadBool("RychloTl"));

    SetItemVisible(this, "ESp", s.ReadBool("Esp"));
    SetItemVisible(this, "voda", s.ReadBool("Voda"));
    SetItemVisible(this, "elekt", s.ReadBool("Elekt"));
    SetItemVisible(this, "plyn", s.ReadBool("Plyn"));
    SetItemVisible(this, "X", s.ReadBool("X"));
}

void THlavni_Formular::ApplyCaptionSettings()
{
    // Stored in look_ first, then applied from those copies.
    look_.GradientCaption = INISet->ReadBool("GradientCaption1");
    look_.GradientColor = INISet->ReadInteger("GradientColor");
    ApplyGradientCaptionSettings(this, look_.GradientCaption, look_.GradientColor);
}

void THlavni_Formular::ApplyLookSettings()
{
    // BtnStyl and OknoStyl must be within 0..12, and FrmZobr must be 0 or 1, before look_ takes
    // them. Colours and the texture name are copied as read. ApplyBackgrounds reads the two styles
    // and FrmZobr from the file again rather than from look_.
    TZKVINIEntry& s = *INISet;
    // The style table runs 0..12; any other value leaves the style as it was.
    auto style = [](int Value, int& Style) {
        if (Value >= 0 && Value <= 12)
            Style = Value;
    };
    style(s.ReadInteger("BtnStyl"), look_.BtnStyl);
    look_.BtnColor = s.ReadInteger("BtnColor");
    look_.BtnColor1 = s.ReadInteger("BtnColor1");
    look_.BtnColor2 = s.ReadInteger("BtnColor2");
    look_.OknoCl1 = s.ReadInteger("OknoCl1");
    look_.OknoCl2 = s.ReadInteger("OknoCl2");
    look_.OknoClx = s.ReadInteger("OknoClx");
    style(s.ReadInteger("OknoStyl"), look_.OknoStyl);
    const int frmZobr = s.ReadInteger("FrmZobr");
    if (frmZobr == 0 || frmZobr == 1)
        look_.FrmZobr = frmZobr;
    look_.Textura = s.ReadString("Textura");
    look_.BkgStartColor = s.ReadInteger("BkgStartColor");
    look_.BkgEndColor = s.ReadInteger("BkgEndColor");
    look_.BckgColors = s.ReadInteger("BckgColors");
    ApplyBackgrounds();
}

// Number is 1-based and maps to index Number - 1. Buttons 1, 2, 7 and 8 follow Show alone. The
// others follow their keys: 11 and 12 "RAdrTel", 3 and 5 "DatabazeMesic", 4 and 6 "DatabazeUzv", 9
// and 10 "DatabazeUzv2".
void THlavni_Formular::CoRychloTl(bool Show)
{
    auto show = [this](int Number, bool Visible) { ZKVButton[static_cast<size_t>(Number - 1)]->SetVisible(Visible); };
    for (int n : {1, 2, 7, 8})
        show(n, Show);
    // When Show is off, all twelve buttons are hidden whatever the other keys hold, and no key is
    // read.
    if (!Show) {
        for (int n = 1; n <= 12; ++n)
            show(n, false);
        return;
    }
    const bool adrTel = INISet->ReadBool("RAdrTel");
    const bool mesic = INISet->ReadBool("DatabazeMesic");
    const bool uzv = INISet->ReadBool("DatabazeUzv");
    const bool uzv2 = INISet->ReadBool("DatabazeUzv2");
    show(11, adrTel);
    show(12, adrTel);
    show(3, mesic);
    show(5, mesic);
    show(4, uzv);
    show(6, uzv);
    show(9, uzv2);
    show(10, uzv2);
}

// Only the positions change; each button keeps its own width and height.
void THlavni_Formular::DefaultButtonLayout()
{
    const int x0 = DesktopOriginX(ClientWidth());
    for (size_t i = 0; i < 12; ++i)
        ZKVButton[i]->SetBounds(x0 + DefaultPlaces[i].first, DefaultPlaces[i].second, ZKVButton[i]->Width(),
                                ZKVButton[i]->Height());
}

// Every top is measured from the client height. With a height of 600: StartMenu at 284, StartBtn
// at 551, ActiveMenu at 578, and the strip spans the whole client width.
void THlavni_Formular::PlaceBottomStrip()
{
    const int h = ClientHeight();
    StartMenu->SetTop(h - 316);
    StartBtn->SetTop(h - 49);
    ActiveMenu->SetTop(h - 22);
    ActiveMenu->SetWidth(ClientWidth());
}

// StartMenu stays null until Loaded has found the parts, so resizes that come earlier do nothing.
void THlavni_Formular::FormResize(TObject*)
{
    if (StartMenu)
        PlaceBottomStrip();
}

// Runs two groups in turn on the shared Table1. For n = 0..12 it fills the caption of item
// prefix+n, for example "LVD3", and skips any missing item. Field "St 0" feeds n = 0 and "String
// n" feeds the rest. An empty text becomes the group name, or for n = 3 "3. " followed by 19
// dashes.
void THlavni_Formular::NastavJmenaStareDatabaze()
{
    struct Group {
        const char* file;
        const char* prefix;
        const char* name;
    };
    for (const Group& g :
         {Group{"Položky1.db", "LVD", "Skupina databáze 1"}, Group{"Položky2.db", "LV2D", "Skupina databáze 2"}}) {
        // Closed first, so each group opens its own file in the same table object. On an exception
        // the table is also closed before the exception is rethrown.
        Table1->Close();
        Table1->SetDatabaseName(WorkingFolder() + "\\Data\\Data01\\");
        Table1->SetTableName(g.file);
        Table1->Open();
        try {
            for (int n = 0; n <= 12; ++n) {
                auto* item = dynamic_cast<TMenuItem*>(FindComponent(g.prefix + std::to_string(n)));
                if (!item)
                    continue;
                const std::string field = n == 0 ? "St 0" : "String " + std::to_string(n);
                std::string text = Table1->FieldByName(field)->AsString();
                if (text.empty())
                    text = n == 0 ? std::string(g.name) : std::to_string(n) + ". " + std::string(19, '-');
                item->SetCaption(text);
            }
        } catch (...) {
            Table1->Close();
            throw;
        }
        Table1->Close();
    }
}

// Runs on every activation and sets the window caption, the gradient caption (when that component
// exists) and the three hints again.
void THlavni_Formular::FormActivate(TObject*)
{
    SetCaption("Kasomat " + VerzeProgramu);
    if (auto* caption = dynamic_cast<TLxGradientCaption*>(FindComponent("LxGradientCaption1")))
        caption->SetFormCaption("Kasomat " + VerzeProgramu);
    const std::string hint = "Verze " + VerzeProgramu;
    Pozadi->SetHint(hint);
    FillBckg1->SetHint(hint);
    SetHint(hint);
}

namespace {
// Posted by the first paint: the start's prompts run once that paint is over.
constexpr UINT kFirstPaintOver = WM_APP + 0x101;
} // namespace

// Only the first call does anything; every later paint returns at once.
void THlavni_Formular::FormPaint(TObject*)
{
    if (firstPaint_)
        return;
    StartupMark("first paint");
    firstPaint_ = true;
    // The desktop (the picture, the fill, the buttons) is painted after this handler: the password prompt and
    // the tip of the day come after it, so they stand over a drawn window.
    PostMessageW(WindowHandle(), kFirstPaintOver, 0, 0);
}

// Only the private first-paint message is taken here; every other message goes to the base class.
void THlavni_Formular::Dispatch(TMessage& Message)
{
    if (Message.Msg == kFirstPaintOver) {
        FirstPaintOver();
        return;
    }
    TForm::Dispatch(Message);
}

// BackgroundDrawn runs on every call, including the early returns. The two flags keep the prompt
// and DesktopFirstPaint from running twice, and keep them from running after a refusal.
void THlavni_Formular::FirstPaintOver()
{
    // The background picture has been drawn once: it did not end the program.
    BackgroundDrawn();
    if (firstPaintDone_ || passwordRefused_)
        return;
    // The prompt is freed on both paths. When ShowModal throws, the form is freed first and the
    // exception is then rethrown.
    if (INISet->ReadBool("HAct")) {
        TFrmHeslo* prompt = NewForm<TFrmHeslo>(this);
        TModalResult answer = mrCancel;
        try {
            answer = prompt->ShowModal();
        } catch (...) {
            prompt->Free();
            throw;
        }
        prompt->Free();
        // The answer starts as mrCancel, so anything other than an explicit OK closes the window.
        if (answer != mrOk) {
            // No second attempt, and nothing else of the start runs.
            passwordRefused_ = true;
            Close();
            return;
        }
    }
    DesktopFirstPaint();
    StartupMark("first paint over");
    firstPaintDone_ = true;
}

// Unhooks the hint handler and detaches the two ledger modules from this window's host. Then it
// saves the button positions under the same ButtonKey keys that ApplySettings reads, so a moved
// button comes back in place at the next start.
void THlavni_Formular::FormDestroy(TObject*)
{
    if (Application()->OnHint.Assigned())
        Application()->OnHint = nullptr;
    // The ledger modules told their progress through this window's host.
    if (DataModule2)
        DataModule2->SetHost(nullptr);
    if (DataModule23)
        DataModule23->SetHost(nullptr);
    // A window whose form data failed part-way has no buttons to remember.
    if (!INISet || std::any_of(ZKVButton.begin(), ZKVButton.end(), [](const auto* b) { return b == nullptr; }))
        return;
    for (int i = 0; i < 12; ++i) {
        INISet->WriteInteger(ButtonKey(i, 'L'), ZKVButton[static_cast<size_t>(i)]->Left());
        INISet->WriteInteger(ButtonKey(i, 'T'), ZKVButton[static_cast<size_t>(i)]->Top());
    }
}

void THlavni_Formular::INISetError(TObject*) {}

void THlavni_Formular::Konec1Click(TObject*)
{
    Close();
}

void THlavni_Formular::PrPlatbyClick(TObject*)
{
    ShowModalAndFree<TRegularPaymentsWindow>(this);
}

// Both import commands check the same guard before running, and pass a null argument.
void THlavni_Formular::ImportVypisuClick(TObject*)
{
    if (!LedgerCommandsAllowed()) {
        Application()->MessageBox(GuardRefusalText(false), Application()->Title(), MB_OK | MB_ICONWARNING);
        return;
    }
    RunStatementImport(nullptr);
}

void THlavni_Formular::VratitImportClick(TObject*)
{
    if (!LedgerCommandsAllowed()) {
        Application()->MessageBox(GuardRefusalText(false), Application()->Title(), MB_OK | MB_ICONWARNING);
        return;
    }
    RunUndoImport(nullptr);
}

// One handler serves every ledger command; the sender's bound handler name picks which command
// runs.
void THlavni_Formular::LedgerCommandClick(TObject* Sender)
{
    RunLedgerCommand(ClickHandlerOf(Sender), this);
}

// Senders that are not pop-up menus are ignored. Submenu visibility is decided from the settings
// file as it reads at the moment the menu opens.
void THlavni_Formular::CommandMenuPopup(TObject* Sender)
{
    auto* menu = dynamic_cast<TPopupMenu*>(Sender);
    if (!menu)
        return;
    CopyGroupCaptions(menu->Items());
    ShowLedgerSubmenus(menu->Items(), [this](const std::string& Key) { return INISet->ReadBool(Key); });
}

// The picture count is 0 when the sender is not an Lx pop-up menu or has no image list, and it is
// capped at 16. For example, an image list of 20 pictures passes 16.
void THlavni_Formular::CommandMenuGetImageIndex(TObject* Sender, TMenuItem* Item, int& ImageIndex)
{
    auto* menu = dynamic_cast<TLxPopupMenu*>(Sender);
    const int count = menu && menu->Images() ? menu->Images()->Count() : 0;
    ImageIndex = ItemImageByTag(Item, std::min(count, 16));
}

void THlavni_Formular::XClick(TObject*)
{
    Close();
}

// The intro card is shown before the modal calendar opens.
void THlavni_Formular::KalendarClick(TObject*)
{
    ShowIntroCard(this, "Cal");
    ShowModalAndFree<TCalendarWindow>(this);
}

void THlavni_Formular::Budik1Click(TObject*)
{
    ShowAlarmSetting(this, false);
}

// Passes the 1-based button number 8 to the shared desktop handling.
void THlavni_Formular::ZKVButton8Click(TObject*)
{
    DesktopButtonClick(8);
}

void THlavni_Formular::Alarm2Alarm(TObject*)
{
    AlarmRings(TAlarmParts::Of(this));
}

void THlavni_Formular::ZobrazitBudikClick(TObject*)
{
    ShowAlarmSetting(this, true);
}

void THlavni_Formular::DeaktivovatClick(TObject*)
{
    AlarmOff(TAlarmParts::Of(this));
}

// Nothing happens while the settings dialog does not exist.
void THlavni_Formular::Vlastnosti1Click(TObject*)
{
    if (!Form11)
        return;
    // Open already: the dialog comes back to the front as it was left, without the card. Shown afresh, it comes
    // back also where a window manager minimised it on its own (a window without a minimise box stays open for
    // the program) and where it would not take the activation from the main window.
    if (Form11->Visible() && Form11->HandleAllocated()) {
        if (IsIconic(Form11->WindowHandle()))
            ShowWindow(Form11->WindowHandle(), SW_RESTORE);
        Form11->Hide();
        Form11->Show();
        return;
    }
    ShowIntroCard(this, "Nast");
    Form11->Show();
}

void THlavni_Formular::DtVisTrue()
{
    DatabazeViditelna = true;
}

void THlavni_Formular::DtVisFalse()
{
    DatabazeViditelna = false;
}

// Setting the same value again does nothing. The old bar's free notification is removed and the
// new one's is registered, so Notification can clear the pointer when the bar is destroyed.
void THlavni_Formular::SetLedgerStatusBar(TStatusBar* Value)
{
    if (ledgerStatusBar_ == Value)
        return;
    if (ledgerStatusBar_)
        ledgerStatusBar_->RemoveFreeNotification(this);
    ledgerStatusBar_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

// The base class is notified first. Only the removal of the current ledger bar clears it.
void THlavni_Formular::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == ledgerStatusBar_)
        ledgerStatusBar_ = nullptr;
}

// The hint goes to panel 1, so a bar with fewer than two panels shows nothing.
void THlavni_Formular::ShowHint(TObject*)
{
    // The flag alone could point at a ledger window that is gone: the live status bar decides.
    TStatusBar* target = DatabazeViditelna && ledgerStatusBar_ ? ledgerStatusBar_ : StatusBar1;
    if (target && target->Panels()->Count() > 1)
        target->Panels()->Items(1)->SetText(Application()->Hint());
}
// ---- Backgrounds ----------------------------------------------------------------------------------------------
void THlavni_Formular::ApplyBackgrounds()
{
    // Read values are applied as they are: the descriptions themselves refuse what they cannot take.
    auto gradient = [](TZKVBackground* Target, int Style, int Colors, int Begin, int End) {
        TZKVGradient* g = Target->Gradient();
        TZKVFillStyle fill;
        // When the raw style cannot be mapped, the fill style that was set before stays in place.
        if (FillStyleFromSetting(Style, fill))
            g->SetFillStyle(fill);
        g->SetNoOfColors(Colors);
        g->SetBeginColor(static_cast<TColor>(Begin));
        g->SetEndColor(static_cast<TColor>(End));
    };
    gradient(BtnColor, INISet->ReadInteger("BtnStyl"), look_.BtnColor, look_.BtnColor1, look_.BtnColor2);
    for (TZKVButton* button : ZKVButton)
        if (button)
            FitCaptionToBackground(button);
    gradient(PozadiOkna, INISet->ReadInteger("OknoStyl"), look_.OknoClx, look_.OknoCl1, look_.OknoCl2);
    // Only FrmZobr 1 loads the texture. Any value other than 0 or 1 leaves the background style as
    // it was.
    switch (INISet->ReadInteger("FrmZobr")) {
        case 0:
            PozadiOkna->SetBackgroundStyle(bGradient);
            break;
        case 1:
            PozadiOkna->SetBackgroundStyle(bTexture);
            LoadWindowTexture();
            break;
        default:
            break;
    }
    Background1->Gradient()->SetBeginColor(static_cast<TColor>(look_.BkgStartColor));
    Background1->Gradient()->SetEndColor(static_cast<TColor>(look_.BkgEndColor));
    Background1->Gradient()->SetNoOfColors(look_.BckgColors);
}

// Texture style is forced here whatever FrmZobr holds.
void THlavni_Formular::ReloadWindowTexture()
{
    look_.Textura = INISet->ReadString("Textura");
    PozadiOkna->SetBackgroundStyle(bTexture);
    LoadWindowTexture();
}

// "C:\a.bmp" (a colon as the second character) and "\a.bmp" are used as given. "Pics\a.bmp"
// becomes the working folder + "\Pics\a.bmp", and an empty name becomes the working folder plus a
// backslash.
void THlavni_Formular::LoadWindowTexture()
{
    // Names without a folder are the working folder's.
    auto path = [this](const std::string& Name) {
        const bool absolute =
            !Name.empty() && (Name[0] == '\\' || Name[0] == '/' || (Name.size() > 1 && Name[1] == ':'));
        return absolute ? Name : WorkingFolder() + "\\" + Name;
    };
    TBitmap* image = PozadiOkna->Texture()->Image();
    try {
        image->LoadFromFile(path(look_.Textura));
        return;
    } catch (const std::exception&) {
        // The picture the working folder comes with takes over, and the setting follows it.
    }
    image->LoadFromFile(path("Textura.bmp"));
    look_.Textura = "Textura.bmp";
    INISet->WriteString("Textura", look_.Textura);
}

IMPLEMENT_CLASS(THlavni_Formular)
