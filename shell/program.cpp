// The program block: start-up order, loading window and the message loop.
#include "shell/program.h"

#include <string>

#include "controls/lx/lx_label.h"
#include "controls/misc/hover_buttons.h"
#include "controls/zkv/background.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/db_label.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "controls/zkv/panel.h"
#include "controls/zkv/question_box.h"
#include "controls/zkv/reg_entry.h"
#include "controls/zkv/tip_dialog.h"
#include "controls/zkv/zkv_navigator.h"
#include "controls/zkv/zkv_office_edit.h"
#include "ledger/chart_window_spec.h"
#include "ledger/item_names_module.h"
#include "ledger/item_names_window.h"
#include "ledger/ledger_dialogs.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/ledger_report.h"
#include "ledger/ledger_search.h"
#include "ledger/ledger_window.h"
#include "ledger/regular_payments.h"
#include "ledger/stock_texts_module.h"
#include "ledger/stock_texts_window.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "platform/rtl/working_folder.h"
#include "shell/backup_files.h"
#include "shell/backup_window.h"
#include "shell/intro_card.h"
#include "shell/loading_window.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "shell/settings_dialog.h"
#include "shell/settings_file.h"
#include "shell/shutdown_wait.h"
#include "shell/single_instance.h"
#include "shell/startup_trace.h"
#include "tools/area_codes_module.h"
#include "tools/phone_book_module.h"
#include "tools/tools_classes.h"

void RegisterFormClasses()
{
    // Named only in form data: registering them here also links them into the program.
    RegisterClasses({TLabel::StaticClass(), TEdit::StaticClass(), TButton::StaticClass(), TSpeedButton::StaticClass(),
                     TPanel::StaticClass(), TShape::StaticClass(), TImage::StaticClass(), TStatusBar::StaticClass(),
                     TProgressBar::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass(),
                     TMenuItem::StaticClass(), TTable::StaticClass(), TStringField::StaticClass(),
                     TDataSource::StaticClass(), TZKVINIEntry::StaticClass(), TZKVRegEntry::StaticClass()});
    // The control set's components named only in the main window's form data.
    RegisterClasses({TZKVBackground::StaticClass(), TZKVFillBackground::StaticClass(), TZKVTipTricks::StaticClass()});
    // The painted controls of the dialogs.
    RegisterClasses({TZKVButton::StaticClass(), TZKVCheckbox::StaticClass(), TZKVRadiobutton::StaticClass(),
                     TZKVLabel::StaticClass(), TLxLabel::StaticClass(), TZKVDBLabel::StaticClass(),
                     TZKVPanel::StaticClass(), TZKVOfficeEdit::StaticClass(), TZKVDBOfficeEdit::StaticClass(),
                     TZKVDBNavigator::StaticClass(), TEncartaButton::StaticClass()});
    RegisterLedgerReportClasses();
    RegisterItemNamesWindowClasses();
    RegisterLedgerWindowClasses();
    RegisterQuestionBoxClasses();
    RegisterRegularPaymentsClasses();
    RegisterChartWindowClasses();
    RegisterLedgerDialogClasses();
    RegisterLedgerSearchClasses();
    RegisterStockTextsWindowClasses();
    RegisterToolsClasses();
    RegisterBackupClasses();
    RegisterDesktopClasses();
}

namespace {

// What the start tells the user about the working folder.
namespace Texts {
const char* const Caption = "Kasomat";
const char* const CannotStartIn = "Kasomat nelze spustit ve složce „";
const char* const CodePage = "“: její cesta obsahuje znaky, které Windows v české kódové stránce (1250) neumí zapsat. "
                             "Přesuňte pracovní složku do cesty jen s českými či anglickými písmeny, číslicemi a "
                             "běžnými znaky.";
const char* const NotWritableIn = "Do pracovní složky „";
const char* const NotWritable = "“ nelze zapisovat. Kasomat v ní ukládá nastavení a data: spusťte jej ve složce, "
                                "do které smíte zapisovat, nebo této složce zápis povolte.";
const char* const GoesOnWithoutTable = "\n\nProgram pokračuje bez dat této tabulky; soubor zůstal beze změny.";
} // namespace Texts

// Messages of the start: the working folder's own path left out, and a table that cannot be opened told as
// one the program goes on without. The box stays above the loading window.
// The loading window while it is up: it stays on top of everything but a message, so it steps aside for one.
TFormLoad* startLoad = nullptr;

void ShowStartUpException(TObject*, const std::exception& E)
{
    std::string text = RelativeToWorkingFolder(E.what(), WorkingFolder());
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    if (dynamic_cast<const EDatabaseError*>(&E))
        text += Texts::GoesOnWithoutTable;
    TFormLoad* load = startLoad && startLoad->Visible() ? startLoad : nullptr;
    if (load)
        load->SetVisible(false);
    TScopeGuard back([load] {
        if (load && startLoad == load)
            load->SetVisible(true);
    });
    Application()->MessageBox(text, Texts::Caption, MB_OK | MB_ICONERROR | MB_TOPMOST);
}

} // namespace

std::string RelativeToWorkingFolder(const std::string& Text, const std::string& Folder)
{
    if (Folder.empty())
        return Text;
    const std::string prefix = UpperCase(Folder + "\\");
    const std::string upper = UpperCase(Text);
    std::string out;
    size_t from = 0;
    for (size_t at; (at = upper.find(prefix, from)) != std::string::npos; from = at + prefix.size())
        out.append(Text, from, at - from);
    out.append(Text, from, std::string::npos);
    return out;
}

TFolderCheck CheckWorkingFolder(const std::string& Folder)
{
    TFolderCheck result;
    const std::wstring wide = Utf8ToUtf16(Folder);
    // The program and its tables spell file names in code page 1250.
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(1250, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr,
                                      0, nullptr, &lost);
    if (lost || (n == 0 && !wide.empty())) {
        result.Error = Texts::CannotStartIn + Folder + Texts::CodePage;
        return result;
    }
    // Settings and tables are written in this folder.
    const std::wstring probe = wide + L"\\~kasomat-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
    } else if (const DWORD e = GetLastError(); e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) {
        result.Error = Texts::NotWritableIn + Folder + Texts::NotWritable;
        return result;
    }
    // A restore cut off (a crash, a power cut) is settled before the settings file is looked at: it may lie aside.
    result.Notice = RecoverUnfinishedRestore(Folder).Message;
    const TSettingsCheck settings = CheckSettingsFile(Folder);
    result.Error = settings.Error;
    if (!settings.Notice.empty())
        result.Notice += (result.Notice.empty() ? "" : "\n\n") + settings.Notice;
    return result;
}

void CreateStartUpModules(TFormLoad* Load)
{
    Randomize(); // a run of its own: the tip of the day is not the same at every start
    RegisterFormClasses();
    TApplication* app = Application();
    FixWorkingFolder(); // for the whole run (for a test's start, until FreeStartUpModules)
    const TExceptionEvent previous = app->OnException;
    app->OnException = TExceptionEvent(&ShowStartUpException);
    struct TRestore {
        TExceptionEvent Previous;
        ~TRestore()
        {
            Application()->OnException = Previous;
            startLoad = nullptr;
        }
    } restore{previous};
    startLoad = Load;
    auto step = [Load] {
        if (Load)
            Load->Krok();
    };
    step();
    app->CreateForm(DataModule12);
    StartupMark("DataModule12");
    step();
    app->CreateForm(Hlavni_Formular); // the first form: the application's main window
    StartupMark("Hlavni_Formular");
    step();
    app->CreateForm(Form11);
    StartupMark("Form11");
    step();
    app->CreateForm(DataModule14);
    StartupMark("DataModule14");
    step();
    app->CreateForm(DataModule6);
    StartupMark("DataModule6");
    step();
    app->CreateForm(DataModule19);
    StartupMark("DataModule19");
    step();
    app->CreateForm(Form8);
    StartupMark("Form8");
    step();
    app->CreateForm(DataModule23);
    StartupMark("DataModule23");
    // The ledger modules tell their progress in the main window's status bar.
    DataModule23->SetHost(&Hlavni_Formular->LedgerHost());
    step();
    app->CreateForm(Form26);
    StartupMark("Form26");
    step();
    app->CreateForm(DataModule2);
    StartupMark("DataModule2");
    DataModule2->SetHost(&Hlavni_Formular->LedgerHost());
    step();
    app->CreateForm(FrmHeslo);
    StartupMark("FrmHeslo");
    step();
    // The program is open: the status bar's "Otevírá se..." has said its part.
    if (TStatusPanels* panels = Hlavni_Formular->StatusBar1->Panels(); panels->Count() > 1)
        panels->Items(1)->SetText("");
}

void FreeStartUpModules()
{
    TApplication* app = Application();
    for (int i = app->ComponentCount() - 1; i >= 0; --i) {
        if (i >= app->ComponentCount())
            continue;
        TComponent* c = app->Components(i);
        if (auto* form = dynamic_cast<TCustomForm*>(c))
            form->Free();
        else if (auto* module = dynamic_cast<TDataModule*>(c))
            module->Free();
    }
    DataModule12 = nullptr;
    Hlavni_Formular = nullptr;
    Form11 = nullptr;
    DataModule14 = nullptr;
    DataModule6 = nullptr;
    DataModule19 = nullptr;
    Form8 = nullptr;
    DataModule23 = nullptr;
    Form26 = nullptr;
    DataModule2 = nullptr;
    FrmHeslo = nullptr;
    Form45 = nullptr;
    ReleaseWorkingFolder();
}

int RunKasomat()
{
    const std::string version = "4.6";
    StartupMark("RunKasomat");
    RegisterFormClasses();

    // Nothing is fixed yet: the working folder is the folder the program was started in.
    // A second start on the same working folder (a double click too many) brings the running copy forward.
    TRunningCopy copy(WorkingFolder());
    if (!copy.First()) {
        copy.WakeRunningCopy();
        return 0;
    }

    // A folder the program cannot work in is refused before any window is made.
    const TFolderCheck check = CheckWorkingFolder(WorkingFolder());
    if (!check.Error.empty()) {
        Application()->MessageBox(check.Error, Texts::Caption, MB_OK | MB_ICONSTOP);
        return 1;
    }
    if (!check.Notice.empty())
        Application()->MessageBox(check.Notice, Texts::Caption, MB_OK | MB_ICONINFORMATION);

    StartupMark("working folder checked");
    TFormLoad* load = NewForm<TFormLoad>(nullptr);
    load->VerzePg->SetCaption("Verze " + version);
    StartupMark("loading window made");
    load->SetVisible(true); // not Show(): the loading window never takes the focus
    load->Update();
    StartupMark("loading window painted");

    Application()->Initialize();
    Application()->SetTitle("Kasomat");
    try {
        CreateStartUpModules(load);
    } catch (...) {
        load->Free();
        Application()->HandleException(nullptr);
        FreeStartUpModules();
        return 1;
    }
    load->Hide();
    load->Free();
    StartupMark("loading window gone");

    Application()->HookMainWindow(
        [](TMessage& Message) {
            if (Message.Msg != TRunningCopy::WakeUpMessage())
                return false;
            BringProgramToFront();
            return true;
        },
        &copy);
    copy.Publish(Application()->Handle());
    StartupMark("Run");
    Application()->Run();
    copy.Publish(nullptr);
    Application()->UnhookMainWindow(&copy);
    const std::string folder = WorkingFolder();
    FreeStartUpModules();
    // What this run changed becomes the last good copy.
    KeepLastGoodSettings(folder);
    return 0;
}
