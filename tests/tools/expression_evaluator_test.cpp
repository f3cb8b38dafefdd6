// The calculator's expression evaluator: values, error texts and positions, partial values, range limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/expression_evaluator.h"

namespace {

struct Case {
    std::string text;
    double value; // the value returned (the partial value on an error)
    int position; // 0 = success
    const char* error; // the message between "Error:  " and "." ("" on success)
};

// Q stands for a double quote in the messages below.
#define Q "\""

const Case cases[] = {
    // Precedence, brackets, unary signs, blanks.
    {"2+3*4", 14, 0, ""},
    {"2*(3+4)", 14, 0, ""},
    {"-2*3", -6, 0, ""},
    {"+2-3", -1, 0, ""},
    {"-(2+3)*2", -10, 0, ""},
    {"8/4/2", 1, 0, ""},
    {"10-4-3", 3, 0, ""},
    {"  2 *  ( 1 + 1 )  ", 4, 0, ""},
    {"((((7))))", 7, 0, ""},
    // Numbers and exponents.
    {"1.5", 1.5, 0, ""},
    {"0.25e2", 25, 0, ""},
    {"25E-2", 0.25, 0, ""},
    {"3e+3", 3000, 0, ""},
    {"1e37", 1e37, 0, ""},
    {"1e-37", 1e-37, 0, ""},
    {"0.5e-37", 0, 0, ""},
    {"0e37", 0, 0, ""},
    {"1e38", 1, 5, "magnitude of exponent is too large"},
    {"99e36", 99, 6, "constant is too big"},
    {"12345678901234567890123456789012345678", 1234567890123456789012345678901234567.0, 38, "constant is too big"},
    {"1.", 1, 3, "end of expression encountered where decimal part expected"},
    {"1.x", 1, 3, "decimal part of real number is missing"},
    {"1e", 1, 3, "end of expression encountered where exponent expected"},
    {"1e-", 1, 4, "end of expression encountered where exponent magnitude expected"},
    {"1ex", 1, 3, "nonnumeric exponent encountered"},
    // Range checks of the operators at 1e37.
    {"1e37*10", 1e37, 8, "overflow detected during multiplication"},
    {"1e36*10", 1e37, 0, ""},
    {"1e-19*1e-18", 1e-37, 0, ""},
    {"1e-19*1e-19", 0, 0, ""},
    {"1e-20*1e-20", 0, 0, ""},
    {"1e37/0.1", 1e37, 9, "overflow detected during division"},
    {"1e-30/1e10", 0, 0, ""},
    {"0/5", 0, 0, ""},
    {"1/0", 1, 4, "division by zero attempted"},
    {"1e37+1e37", 1e37, 10, "overflow detected during addition"},
    {"-1e37-1e37", -1e37, 11, "overflow detected during subtraction"},
    {"1e37-1e37", 0, 0, ""},
    // Functions, names in any case.
    {"SQRT(16)", 4, 0, ""},
    {"sqrt(2)", std::sqrt(2.0), 0, ""},
    {"PI", 3.14159265358979323846, 0, ""},
    {"Pi*2", 6.28318530717958647692, 0, ""},
    {"ABS(-3.5)", 3.5, 0, ""},
    {"ARCTAN(1)*4", 3.14159265358979323846, 0, ""},
    {"COS(0)", 1, 0, ""},
    {"SIN(0)+1", 1, 0, ""},
    {"EXP(1)", 2.71828182845904523536, 0, ""},
    {"EXP(-90)", 0, 0, ""},
    {"EXP(85)", std::exp(85.0), 0, ""},
    {"LN(EXP(2))", 2, 0, ""},
    {"SQR(-3)", 9, 0, ""},
    {"SQR(0)", 0, 0, ""},
    {"SQR(1e-20)", 0, 0, ""},
    {"SQR(3.1e18)", 9.61e36, 0, ""},
    {"SQRT(SQR(ABS(-5)))", 5, 0, ""},
    {"2*ABS(-(1+2))", 6, 0, ""},
    // Function errors: the message names the function as upper-cased.
    {"EXP(86)", 0, 8, "overflow detected while calculating " Q "EXP" Q},
    {"SQR(1e19)", 0, 10, "overflow detected during calculation of " Q "SQR" Q},
    {"SQR(3.2e18)", 0, 12, "overflow detected during calculation of " Q "SQR" Q},
    {"ln(0)", 0, 6, "argument to " Q "LN" Q " is other than positive"},
    {"SQRT(-1)", 0, 9, "argument to " Q "SQRT" Q " is negative"},
    {"sin", 0, 4, "argument to " Q "SIN" Q " is missing"},
    {"ABS(1,2)", 0, 9, "extraneous argument supplied to function " Q "ABS" Q},
    {"ABS(1,SQRT(4))", 0, 15, "extraneous argument supplied to function " Q "ABS" Q},
    {"ABS(SQRT(4),1)", 0, 15, "extraneous argument supplied to function " Q "ABS" Q},
    {"PI(1)", 0, 6, "extraneous argument supplied to function " Q "PI" Q},
    {"foo(1)", 0, 7, "the function " Q "FOO" Q " is unrecognized"},
    {"ABS(1", 0, 6, Q ")" Q " to terminate function arguments is missing"},
    {"ABS(1 2)", 0, 7, "comma missing from function arguments"},
    {"ABS(", 0, 5, "end of expression encountered where simple expression expected"},
    {"SQRT(1/0)", 0, 9, "division by zero attempted"},
    // Syntax errors and the partial value.
    {"", 0, 1, "end of expression encountered where simple expression expected"},
    {"   ", 0, 4, "end of expression encountered where simple expression expected"},
    {"-", 0, 2, "end of expression encountered where term was expected"},
    {"2+", 2, 3, "end of expression encountered where term was expected"},
    {"2*", 2, 3, "end of expression encountered where factor expected"},
    {"2 3", 2, 3, "expression followed by garbage"},
    {"2)", 2, 2, "expression followed by garbage"},
    {"(1", 1, 3, "end of expression encountered where " Q ")" Q " was expected"},
    {"(1 2", 1, 4, "expression not followed by " Q ")" Q},
    {"2*-3", 2, 3, "function, unsigned number, or " Q "(" Q " expected"},
    {"1,5", 1, 2, "expression followed by garbage"},
    // Digits grouped by thousands with a blank or a no-break space; anything else after a blank is garbage.
    {"12 345", 12345, 0, ""},
    {"1 000 000.25*2", 2000000.5, 0, ""},
    {"12\xC2\xA0"
     "345",
     12345, 0, ""},
    {"-1 234+1", -1233, 0, ""},
    {"12 34", 12, 4, "expression followed by garbage"},
    {"1 2345", 1, 3, "expression followed by garbage"},
    {"1.5 000", 1.5, 5, "expression followed by garbage"},
    {"12  345", 12, 5, "expression followed by garbage"},
    {"5*(2+)", 5, 6, "function, unsigned number, or " Q "(" Q " expected"},
};

TEST(ExpressionEvaluator, ValuesErrorsAndPositions)
{
    TExpressionEvaluator evaluator;
    for (const Case& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        double value = -12345;
        int position = -1;
        const bool ok = evaluator.EvaluateExpression(c.text, value, position);
        EXPECT_EQ(ok, c.position == 0);
        EXPECT_EQ(position, c.position);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(evaluator.ErrorText(), c.position == 0 ? std::string() : "Error:  " + std::string(c.error) + ".");
        EXPECT_EQ(evaluator.ErrorMessage().empty(), c.position == 0) << "every error is also said in Czech";
    }
}

// The state of one evaluation does not leak into the next.
TEST(ExpressionEvaluator, EachEvaluationStartsAfresh)
{
    TExpressionEvaluator evaluator;
    double value = 0;
    int position = 0;
    EXPECT_FALSE(evaluator.EvaluateExpression("ABS(1,2", value, position));
    EXPECT_TRUE(evaluator.EvaluateExpression("ABS(-2)", value, position));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(evaluator.ErrorText(), "");
}

// Long texts: nothing past the limit is read, and the position does not wrap round.
TEST(ExpressionEvaluator, TextsLongerThanTheLimit)
{
    TExpressionEvaluator evaluator;
    double value = 0;
    int position = 0;

    std::string sum = "1";
    while (sum.size() < 255)
        sum += "+1"; // 255 characters: 128 ones
    ASSERT_EQ(sum.size(), 255u);
    EXPECT_TRUE(evaluator.EvaluateExpression(sum, value, position));
    EXPECT_EQ(value, 128);

    EXPECT_FALSE(evaluator.EvaluateExpression(sum + "+1", value, position));
    EXPECT_EQ(position, 256);
    EXPECT_EQ(value, 128);
    EXPECT_EQ(evaluator.ErrorText(), "Error:  výraz je delší než 255 znaků.");

    // An error past the limit is not reached: the text is cut at the limit.
    EXPECT_FALSE(evaluator.EvaluateExpression(std::string(300, ' ') + "1/0", value, position));
    EXPECT_EQ(position, 256);
    EXPECT_EQ(evaluator.ErrorText(), "Error:  end of expression encountered where simple expression expected.");

    // Deep brackets within the limit.
    const std::string deep = std::string(127, '(') + "1" + std::string(127, ')');
    EXPECT_TRUE(evaluator.EvaluateExpression(deep, value, position));
    EXPECT_EQ(value, 1);
}

} // namespace
