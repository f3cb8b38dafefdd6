// The classes that the tools' windows name in their form data.
#include "tools/tools_classes.h"

#include "controls/lx/lx_gradient_caption.h"
#include "controls/lx/lx_placement.h"
#include "controls/lx/lx_switch.h"
#include "controls/misc/db_navigator_sinea.h"
#include "controls/misc/edit_and_dial.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbctrls.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "tools/address_book_editor.h"
#include "tools/address_book_window.h"
#include "tools/area_codes_window.h"
#include "tools/calculator_dialog.h"
#include "tools/meter_windows.h"
#include "tools/phone_book_editor.h"
#include "tools/phone_book_window.h"

void RegisterToolsClasses()
{
    // The windows register what their own form data names when they are made.
    RegisterClasses({TdlgCalculator::StaticClass(), TSpotrebaVody::StaticClass(), TSpotrebaElektriny::StaticClass(),
                     TSpotrebaPlynu::StaticClass()});
    // The telephone book, area codes and address book windows and what their form data names.
    RegisterClasses({TForm15::StaticClass(), TForm16::StaticClass(), TForm18::StaticClass(), TAdresy::StaticClass(),
                     TFrmEditAdres::StaticClass()});
    RegisterClasses({TLabel::StaticClass(), TButton::StaticClass(), TEdit::StaticClass(), TCheckBox::StaticClass(),
                     TRadioButton::StaticClass(), TGroupBox::StaticClass(), TTable::StaticClass(),
                     TStringField::StaticClass(), TDataSource::StaticClass(), TDBGrid::StaticClass(),
                     TDBEdit::StaticClass(), TDBMemo::StaticClass(), TDBNavigator::StaticClass(),
                     TDBNavigatorSinea::StaticClass(), TEditAndDial::StaticClass(), TLxSwitch::StaticClass(),
                     TLxGradientCaption::StaticClass(), TFormPlacement::StaticClass()});
}
