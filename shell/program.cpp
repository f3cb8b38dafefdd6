// The program block: start-up order, loading window and the message loop.
#include "shell/program.h"

#include <string>

#include "controls/application.h"
#include "controls/buttons.h"
#include "controls/comctrls.h"
#include "controls/extctrls.h"
#include "controls/menus.h"
#include "controls/stdctrls.h"
#include "controls/zkv/background.h"
#include "controls/zkv/fill_background.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/reg_entry.h"
#include "controls/zkv/tip_dialog.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "db/table.h"
#include "ledger/insert_wizard.h"
#include "ledger/item_names_module.h"
#include "ledger/ledger_module.h"
#include "ledger/ledger_reader_module.h"
#include "ledger/stock_texts_module.h"
#include "ledger/stock_texts_window.h"
#include "shell/intro_card.h"
#include "shell/loading_window.h"
#include "shell/main_window.h"
#include "shell/password_prompt.h"
#include "shell/settings_dialog.h"
#include "shell/shutdown_wait.h"
#include "tools/area_codes_module.h"
#include "tools/phone_book_module.h"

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
}

void CreateStartUpModules(TFormLoad* Load)
{
    RegisterFormClasses();
    TApplication* app = Application();
    auto step = [Load] {
        if (Load)
            Load->Krok();
    };
    step(); app->CreateForm(DataModule12);
    step(); app->CreateForm(Hlavni_Formular);   // the first form: the application's main window
    step(); app->CreateForm(Form11);
    step(); app->CreateForm(DataModule14);
    step(); app->CreateForm(DataModule6);
    step(); app->CreateForm(DataModule19);
    step(); app->CreateForm(Form8);
    step(); app->CreateForm(DataModule23);
    step(); app->CreateForm(Form26);
    step(); app->CreateForm(DataModule2);
    step(); app->CreateForm(FrmPruvodce);
    step(); app->CreateForm(FrmHeslo);
    step(); app->CreateForm(Form45);
    step();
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
    FrmPruvodce = nullptr;
    FrmHeslo = nullptr;
    Form45 = nullptr;
}

int RunKasomat()
{
    const std::string version = "4.6";
    RegisterFormClasses();

    TFormLoad* load = NewForm<TFormLoad>(nullptr);
    load->VerzePg->SetCaption("Verze " + version);
    load->Show();
    load->Update();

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

    Application()->Run();
    FreeStartUpModules();
    return 0;
}
