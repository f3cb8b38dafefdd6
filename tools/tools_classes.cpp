// The classes that the tools' windows name in their form data.
#include "tools/tools_classes.h"

#include "tools/alarm_windows.h"
#include "tools/calculator_dialog.h"
#include "tools/calendar_window.h"
#include "tools/contact_window_parts.h"
#include "tools/meter_windows.h"
#include "tools/screen_saver_window.h"

void RegisterToolsClasses()
{
    // The windows register what their own form data names when they are made.
    RegisterClasses({TdlgCalculator::StaticClass(), TSpotrebaVody::StaticClass(), TSpotrebaElektriny::StaticClass(),
                     TSpotrebaPlynu::StaticClass()});
    RegisterClasses({TCalendarWindow::StaticClass(), TFrmBudik::StaticClass(), TFrmBudikActive::StaticClass(),
                     TSporic::StaticClass()});
    // The telephone book, area codes and address book windows and what their form data names.
    RegisterContactWindowClasses();
}
