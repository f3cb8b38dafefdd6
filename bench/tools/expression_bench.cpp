// The expression evaluator on a 30-token expression, beside a baseline that only reads the same numbers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "tools/expression_evaluator.h"

namespace {

// 30 tokens: 9 numbers, 3 function names, 10 operators (one a sign) and 8 brackets.
const std::string expression = "12.5*(3+4.25)/2-SQRT(16)+ABS(-7.5)*1e2-(8/3)*PI";

void BM_EvaluateExpression(benchmark::State& state)
{
    TExpressionEvaluator evaluator;
    double value = 0;
    int position = 0;
    for (auto _ : state) {
        evaluator.EvaluateExpression(expression, value, position);
        benchmark::DoNotOptimize(value);
    }
    if (position != 0) state.SkipWithError("the expression failed");
}
BENCHMARK(BM_EvaluateExpression);

// Baseline: strtod over every number of the text, no grammar at all.
void BM_NaiveNumberScan(benchmark::State& state)
{
    for (auto _ : state) {
        double sum = 0;
        const char* p = expression.c_str();
        while (*p) {
            if (*p >= '0' && *p <= '9') {
                char* end = nullptr;
                sum += std::strtod(p, &end);
                p = end;
            } else {
                ++p;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NaiveNumberScan);

}  // namespace
