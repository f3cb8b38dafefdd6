// The classes that the tools' windows name in their form data.
#include "tools/tools_classes.h"

#include "tools/calculator_dialog.h"
#include "tools/contact_window_parts.h"
#include "tools/meter_windows.h"

void RegisterToolsClasses()
{
    // The windows register what their own form data names when they are made.
    RegisterClasses({TdlgCalculator::StaticClass(), TSpotrebaVody::StaticClass(), TSpotrebaElektriny::StaticClass(),
                     TSpotrebaPlynu::StaticClass()});
    // The telephone book, area codes and address book windows and what their form data names.
    RegisterContactWindowClasses();
}
