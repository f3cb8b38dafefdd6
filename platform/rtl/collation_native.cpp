// Locale comparison without Windows: the portable Czech order.
#include "platform/rtl/collation.h"

#include "platform/rtl/strings.h"

int SystemCollate(std::string_view a, std::string_view b, bool withCase)
{
    return CzechCollate(a, b, withCase);
}
