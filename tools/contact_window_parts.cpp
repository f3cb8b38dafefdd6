// What the contact windows share: their classes and their look from the program's settings.
#include "tools/contact_window_parts.h"
#include "controls/zkv/panel.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_label.h"
#include "controls/lx/lx_placement.h"
#include "controls/lx/lx_switch.h"
#include "controls/misc/db_navigator_sinea.h"
#include "controls/misc/edit_and_dial.h"
#include "controls/zkv/button.h"
#include "controls/zkv/check_buttons.h"
#include "controls/zkv/ini_entry.h"
#include "controls/zkv/label.h"
#include "controls/zkv/zkv_navigator.h"
#include "controls/zkv/zkv_office_edit.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbctrls.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "tools/address_book_editor.h"
#include "tools/address_book_window.h"
#include "tools/area_codes_window.h"
#include "tools/phone_book_editor.h"
#include "tools/phone_book_window.h"

// ApplyGradientCaptionSettings is called in every case: with no main window, or no "INISet" that
// is a settings entry, the defaults (off, colour 0) are what it gets.
void ApplyContactWindowLook(TForm* Form)
{
    bool gradient = false;
    int color = 0;
    TCustomForm* main = Application()->MainForm();
    // A component named "INISet" of some other class counts as no settings, since the cast gives
    // null.
    if (auto* settings = main ? dynamic_cast<TZKVINIEntry*>(main->FindComponent("INISet")) : nullptr) {
        gradient = settings->ReadBool("GradientCaption1");
        color = settings->ReadInteger("GradientColor");
    }
    ApplyGradientCaptionSettings(Form, gradient, color);
}

// Three calls: first the contact windows and editors themselves, then the platform's standard and
// database controls with the table and field classes, then the program's own controls. A class the
// form data names but these lists lack is not registered by this function.
void RegisterContactWindowClasses()
{
    RegisterClasses({TPhoneBookWindow::StaticClass(), TPhoneBookEditor::StaticClass(), TAreaCodesWindow::StaticClass(),
                     TAdresy::StaticClass(), TFrmEditAdres::StaticClass()});
    RegisterClasses({TLabel::StaticClass(), TButton::StaticClass(), TEdit::StaticClass(), TCheckBox::StaticClass(),
                     TRadioButton::StaticClass(), TGroupBox::StaticClass(), TTable::StaticClass(),
                     TStringField::StaticClass(), TDataSource::StaticClass(), TDBGrid::StaticClass(),
                     TDBEdit::StaticClass(), TDBMemo::StaticClass(), TDBNavigator::StaticClass(),
                     TDBNavigatorSinea::StaticClass(), TEditAndDial::StaticClass(), TLxSwitch::StaticClass(),
                     TLxGradientCaption::StaticClass(), TFormPlacement::StaticClass(), TImage::StaticClass()});
    RegisterClasses({TZKVLabel::StaticClass(), TLxLabel::StaticClass(), TZKVButton::StaticClass(),
                     TZKVCheckbox::StaticClass(), TZKVRadiobutton::StaticClass(), TZKVDBOfficeEdit::StaticClass(),
                     TZKVDBNavigator::StaticClass(), TZKVPanel::StaticClass()});
}
