// Fuzz target: the calculator's expression evaluator over any text.
#include "tools/expression_evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TExpressionEvaluator evaluator;
    double value = 0;
    int position = -1;
    const bool ok = evaluator.EvaluateExpression(std::string_view(reinterpret_cast<const char*>(data), size), value,
                                                 position);
    // The value stays within range, a success has no error, and an error lies within the text (or one past it).
    if (!std::isfinite(value) || std::fabs(value) > TExpressionEvaluator::Limit * 10) abort();
    if (ok != (position == 0) || ok != evaluator.ErrorText().empty()) abort();
    if (position < 0 || position > TExpressionEvaluator::MaxLength + 1) abort();
    if (!ok && static_cast<size_t>(position) > size + 1) abort();
    return 0;
}
