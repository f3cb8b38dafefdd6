// The classes that the tools' windows name in their form data.
#include "tools/tools_classes.h"

#include "controls/lx/lx_gradient_caption.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/db/datasource.h"
#include "platform/db/dbctrls.h"
#include "platform/db/dbgrids.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "tools/calculator_dialog.h"
#include "tools/meter_windows.h"

void RegisterToolsClasses()
{
    RegisterClasses({TdlgCalculator::StaticClass(), TSpotrebaVody::StaticClass(), TSpotrebaElektriny::StaticClass(),
                     TSpotrebaPlynu::StaticClass(), TLabel::StaticClass(), TEdit::StaticClass(),
                     TButton::StaticClass(), TPopupMenu::StaticClass(), TMenuItem::StaticClass(),
                     TLxGradientCaption::StaticClass(), TTable::StaticClass(), TStringField::StaticClass(),
                     TFloatField::StaticClass(), TDataSource::StaticClass(), TDBGrid::StaticClass(),
                     TDBEdit::StaticClass(), TDBNavigator::StaticClass()});
}
