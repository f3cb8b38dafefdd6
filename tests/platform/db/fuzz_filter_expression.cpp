// Fuzz target for filter expressions. Input: the expression, a zero byte, then the value every field has.
// Parsing and matching must end in a result or EDatabaseError.
#include <cstdint>
#include <string>

#include "platform/db/filter_expression.h"
#include "platform/rtl/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string text = input.substr(0, zero);
    const std::string value = zero == std::string::npos ? std::string() : input.substr(zero + 1);
    try {
        TFilterExpression e(text);
        for (int options = 0; options < 4; ++options)
            e.Matches([&](const std::string&) { return value; }, options & 1, options & 2);
    } catch (const EDatabaseError&) {}
    return 0;
}
