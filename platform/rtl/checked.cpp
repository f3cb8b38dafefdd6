// The errors of the checked integer helpers.
#include "platform/rtl/checked.h"

void RaiseIntOverflow()
{
    throw EIntOverflow("Integer overflow");
}
void RaiseRangeError()
{
    throw ERangeError("Range check error");
}
void RaiseDivByZero()
{
    throw EDivByZero("Division by zero");
}
