// TExpressionEvaluator: the calculator's arithmetic over a text (recursive descent, nine functions, range checks).
#include "tools/expression_evaluator.h"
#include "tools/tools_texts.h"

#include <cmath>
#include <cstdint>

namespace {

// The range, widened by far more than rounding can add, so that results meant to be exactly 1e37 or 1e-37
// ("1e36*10", "1e-37") are inside it on every floating-point unit (x87 keeps more digits than SSE2).
constexpr double Slack = 1e-12;
// About 1.000000000001e37: a result is too big only past this, so a 1e37 that rounding made a hair
// too high still passes.
constexpr double Limit = TExpressionEvaluator::Limit * (1 + Slack);
// About 9.99999999999e-38: the smallest magnitude kept, so "5e-38" becomes 0 while "1e-37" stays.
constexpr double Tiny = (1 - Slack) / TExpressionEvaluator::Limit;

bool TooBig(double v)
{
    return std::fabs(v) > Limit;
}
double ZeroIfTiny(double v)
{
    return std::fabs(v) < Tiny ? 0 : v;
}
// The natural logarithm of 10, with which EXP turns its argument into the power of ten of its
// result.
const double Ln10 = std::log(10.0);

// 10^0 .. 10^37, each literal rounded once (repeated multiplication would drift).
constexpr double Powers10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
                               1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
                               1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// ASCII letters only: a byte of a UTF-8 letter such as "č" ends a function name, or is the
// factor-expected error where a factor is due.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Quoted(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

// A user's message with a function's name in place of its "%s".
std::string Named(std::string_view Pattern, std::string_view Name)
{
    std::string s(Pattern);
    if (const size_t at = s.find("%s"); at != std::string::npos)
        s.replace(at, 2, Name);
    return s;
}

namespace T = ToolsTexts::Expression;

} // namespace

bool TExpressionEvaluator::EvaluateExpression(std::string_view Text, double& Value, int& ErrorPosition)
{
    text_ = Text;
    // Sizes here are bytes: a 300-byte text is parsed only in its first 255, and if those parse,
    // the too-long error is raised at position 256.
    length_ = Text.size() < static_cast<size_t>(MaxLength) ? Text.size() : MaxLength;
    pos_ = 0;
    failed_ = false;
    errorText_.clear();
    errorMessage_.clear();

    Value = SimpleExpression();
    if (!failed_) {
        SkipBlanks();
        // What follows a whole expression is garbage: in "2 3" the blank is no separator (a group
        // needs three digits), so the error is at "3", position 3. Garbage is reported before the
        // too-long error.
        if (!AtEnd())
            Fail("expression followed by garbage", T::Garbage);
        else if (Text.size() > static_cast<size_t>(MaxLength))
            Fail(ToolsTexts::ExpressionTooLong, ToolsTexts::ExpressionTooLong);
    }
    ErrorPosition = failed_ ? static_cast<int>(pos_) + 1 : 0;
    return !failed_;
}

// Only the first error counts: a later call keeps the first message, so an outer rule failing
// after an inner one cannot overwrite it.
void TExpressionEvaluator::Fail(std::string_view Message, std::string_view UserMessage)
{
    if (failed_)
        return;
    failed_ = true;
    errorText_ = "Error:  " + std::string(Message) + ".";
    errorMessage_ = UserMessage;
}

// Called only with pos_ inside the text. A separator counts only before exactly three digits: in
// "12 345" it is one byte long, in "1 2345" the fourth digit makes it 0, and a group cut by the
// MaxLength limit is none.
size_t TExpressionEvaluator::GroupSeparator() const
{
    size_t n = 0;
    if (text_[pos_] == ' ')
        n = 1;
    else if (text_.substr(pos_, 2) == "\xC2\xA0") // U+00A0, as the Czech number format groups digits
        n = 2;
    else
        return 0;
    const size_t group = pos_ + n;
    for (size_t i = group; i < group + 3; ++i)
        if (i >= length_ || !IsDigit(text_[i]))
            return 0;
    return group + 3 < length_ && IsDigit(text_[group + 3]) ? 0 : n;
}

// Spaces only: a tab, or a no-break space outside a digit group, is not skipped and ends as
// garbage or a factor error.
void TExpressionEvaluator::SkipBlanks()
{
    while (pos_ < length_ && text_[pos_] == ' ')
        ++pos_;
}

double TExpressionEvaluator::SimpleExpression()
{
    SkipBlanks();
    if (AtEnd()) {
        Fail("end of expression encountered where simple expression expected", T::NoExpression);
        return 0;
    }
    // The sign covers the whole first term: "-2*3" is -(2*3), and a second sign ("--2") is the
    // factor-expected error.
    bool negate = false;
    if (text_[pos_] == '+' || text_[pos_] == '-') {
        negate = text_[pos_] == '-';
        ++pos_;
        SkipBlanks();
        if (AtEnd()) {
            Fail("end of expression encountered where term was expected", T::NoTerm);
            return 0;
        }
    }
    double value = Term();
    if (negate)
        value = -value;
    while (!failed_) {
        SkipBlanks();
        if (AtEnd() || (text_[pos_] != '+' && text_[pos_] != '-'))
            break;
        const bool add = text_[pos_] == '+';
        ++pos_;
        SkipBlanks();
        if (AtEnd()) {
            Fail("end of expression encountered where term was expected", T::NoTerm);
            break;
        }
        const double b = add ? Term() : -Term();
        if (failed_)
            break;
        // Only operands of one sign can leave the range; their sum is exact enough to tell.
        const double r = value + b;
        // Sums are never set to 0 when tiny: "2e-37-1.5e-37" leaves 5e-38. Each operand is at most
        // about 1e37, so the sum is finite and the test exact.
        if (TooBig(r)) {
            Fail(add ? "overflow detected during addition" : "overflow detected during subtraction",
                 add ? T::AdditionOverflow : T::SubtractionOverflow);
            break;
        }
        value = r;
    }
    return value;
}

double TExpressionEvaluator::Term()
{
    double value = Factor();
    while (!failed_) {
        SkipBlanks();
        if (AtEnd() || (text_[pos_] != '*' && text_[pos_] != '/'))
            break;
        const bool multiply = text_[pos_] == '*';
        ++pos_;
        SkipBlanks();
        if (AtEnd()) {
            Fail("end of expression encountered where factor expected", T::NoFactor);
            break;
        }
        const double b = Factor();
        if (failed_)
            break;
        if (multiply) {
            // A zero operand gives +0 at once, so "0*(-5)" is 0, not the negative zero IEEE
            // multiplication would give.
            const double r = (value == 0 || b == 0) ? 0 : value * b;
            // Both operands are within about 1e37, so the product (at most about 1e74) is finite
            // and compared as computed.
            if (TooBig(r)) {
                Fail("overflow detected during multiplication", T::MultiplicationOverflow);
                break;
            }
            value = ZeroIfTiny(r);
        } else {
            // Tested before any quotient is formed: "1/0" and "1/(2-2)" fail here instead of
            // giving infinity.
            if (b == 0) {
                Fail("division by zero attempted", T::DivisionByZero);
                break;
            }
            // As with the product, a zero dividend gives +0: "0/(-5)" is 0.
            const double r = value == 0 ? 0 : value / b;
            // A divisor can be small without being zero, so the quotient can pass the limit:
            // "1/(2e-37-1.5e-37)" is 2e37 and fails.
            if (TooBig(r)) {
                Fail("overflow detected during division", T::DivisionOverflow);
                break;
            }
            value = ZeroIfTiny(r);
        }
    }
    return value;
}

double TExpressionEvaluator::Factor()
{
    SkipBlanks();
    if (AtEnd()) {
        Fail("end of expression encountered where factor expected", T::NoFactor);
        return 0;
    }
    const char c = text_[pos_];
    // A failure inside the brackets returns at once, keeping the inner position; a missing ")" at
    // the end, as in "(2+3", is reported at position 5.
    if (c == '(') {
        ++pos_;
        const double value = SimpleExpression();
        if (failed_)
            return value;
        SkipBlanks();
        if (AtEnd())
            Fail("end of expression encountered where " + Quoted(")") + " was expected", T::BracketNotClosed);
        else if (text_[pos_] != ')')
            Fail("expression not followed by " + Quoted(")"), T::BracketExpected);
        else
            ++pos_;
        return value;
    }
    if (IsDigit(c))
        return Number();
    if (IsLetter(c))
        return FunctionCall();
    Fail("function, unsigned number, or " + Quoted("(") + " expected", T::FactorExpected);
    return 0;
}

double TExpressionEvaluator::Number()
{
    double mantissa = 0;
    for (;;) {
        if (AtEnd())
            break;
        if (!IsDigit(text_[pos_])) {
            const size_t separator = GroupSeparator();
            if (separator == 0)
                break;
            pos_ += separator;
        }
        // Tested before each digit is added, so the integer part stays near 1e37 at most: 37 nines
        // are read, and a 38th digit fails with pos_ on it.
        if (mantissa > 1e36) {
            Fail("constant is too big", T::ConstantTooBig);
            return mantissa;
        }
        mantissa = mantissa * 10 + (text_[pos_] - '0');
        ++pos_;
    }
    if (!AtEnd() && text_[pos_] == '.') {
        ++pos_;
        if (AtEnd()) {
            Fail("end of expression encountered where decimal part expected", T::NoDecimals);
            return mantissa;
        }
        if (!IsDigit(text_[pos_])) {
            Fail("decimal part of real number is missing", T::NoDecimals);
            return mantissa;
        }
        // The decimals as one whole number over a power of ten: "0.3" is the double nearest 0.3. Digits past
        // the seventeenth cannot change a double and are read but not added.
        uint64_t digits = 0;
        int count = 0;
        while (!AtEnd() && IsDigit(text_[pos_])) {
            // At most 17 digits are kept, so digits stays below 10^17, far inside uint64_t, and
            // Powers10[count] never runs past the table.
            if (count < 17) {
                digits = digits * 10 + static_cast<uint64_t>(text_[pos_] - '0');
                ++count;
            }
            ++pos_;
        }
        // For "0.3": digits 3, count 1, so 3 / 1e1; both are exact, so the value comes from one
        // correctly rounded division.
        mantissa += static_cast<double>(digits) / Powers10[count];
    }
    if (AtEnd() || (text_[pos_] != 'e' && text_[pos_] != 'E'))
        return mantissa;
    ++pos_;
    if (AtEnd()) {
        Fail("end of expression encountered where exponent expected", T::NoExponent);
        return mantissa;
    }
    // Only digits may follow the exponent's sign: "1e-3" is read, while "1e -3" is the
    // nonnumeric-exponent error.
    bool negative = false;
    if (text_[pos_] == '+' || text_[pos_] == '-') {
        negative = text_[pos_] == '-';
        ++pos_;
    }
    if (AtEnd()) {
        Fail("end of expression encountered where exponent magnitude expected", T::NoExponentMagnitude);
        return mantissa;
    }
    if (!IsDigit(text_[pos_])) {
        Fail("nonnumeric exponent encountered", T::ExponentNotNumber);
        return mantissa;
    }
    int magnitude = 0;
    while (!AtEnd() && IsDigit(text_[pos_])) {
        // Accumulation stops once past 37, so the int cannot overflow however many digits follow:
        // "1e0400" reads 0, 4, 40 and then only skips.
        if (magnitude <= 37)
            magnitude = magnitude * 10 + (text_[pos_] - '0');
        ++pos_;
    }
    if (magnitude > 37) {
        Fail("magnitude of exponent is too large", T::ExponentTooLarge);
        return mantissa;
    }
    if (mantissa == 0)
        return 0;
    // The exact power of ten is applied with one rounding: "1e-37" is 1 / 1e37 and stays above
    // Tiny; "5e-38" becomes 0; "2e37" fails and hands back the mantissa 2.
    const double value = negative ? mantissa / Powers10[magnitude] : mantissa * Powers10[magnitude];
    if (TooBig(value)) {
        Fail("constant is too big", T::ConstantTooBig);
        return mantissa;
    }
    return ZeroIfTiny(value);
}

double TExpressionEvaluator::FunctionCall()
{
    std::string name;
    while (!AtEnd() && IsLetter(text_[pos_])) {
        const char c = text_[pos_];
        // Names are upper-cased byte by byte in ASCII, so "sqrt", "Sqrt" and "SQRT" are one
        // function.
        name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        ++pos_;
    }
    SkipBlanks();

    // This call's own arguments: how many, and the last (the one a one-argument function takes).
    int count = 0;
    double x = 0;
    // Without a "(" there are no arguments (count 0). With one, at least one expression must
    // follow: "PI()" is the factor-expected error, not an empty list.
    if (!AtEnd() && text_[pos_] == '(') {
        ++pos_;
        for (;;) {
            const double value = SimpleExpression();
            if (failed_)
                return 0;
            x = value;
            ++count;
            SkipBlanks();
            if (AtEnd()) {
                Fail(Quoted(")") + " to terminate function arguments is missing", T::ArgumentsNotClosed);
                return 0;
            }
            const char c = text_[pos_++];
            if (c == ')')
                break;
            if (c != ',') {
                // Back onto the offending character, so "ABS(1 2)" reports position 7, at the "2".
                --pos_;
                Fail("comma missing from function arguments", T::CommaMissing);
                return 0;
            }
        }
    }

    // All arguments are read before the name is looked up, so "FOO(1/0)" reports the division by
    // zero, and an unknown name's error stands after its argument list.
    enum { fAbs, fArcTan, fCos, fExp, fLn, fPi, fSin, fSqr, fSqrt } function;
    if (name == "ABS")
        function = fAbs;
    else if (name == "ARCTAN")
        function = fArcTan;
    else if (name == "COS")
        function = fCos;
    else if (name == "EXP")
        function = fExp;
    else if (name == "LN")
        function = fLn;
    else if (name == "PI")
        function = fPi;
    else if (name == "SIN")
        function = fSin;
    else if (name == "SQR")
        function = fSqr;
    else if (name == "SQRT")
        function = fSqrt;
    else {
        Fail("the function " + Quoted(name) + " is unrecognized", Named(T::UnknownFunction, name));
        return 0;
    }
    if (function == fPi) {
        if (count > 0) {
            Fail("extraneous argument supplied to function " + Quoted(name), Named(T::ExtraArgument, name));
            return 0;
        }
        return 4 * std::atan(1.0);
    }
    if (count == 0) {
        Fail("argument to " + Quoted(name) + " is missing", Named(T::ArgumentMissing, name));
        return 0;
    }
    if (count > 1) {
        Fail("extraneous argument supplied to function " + Quoted(name), Named(T::ExtraArgument, name));
        return 0;
    }
    switch (function) {
        case fAbs:
            return std::fabs(x);
        case fArcTan:
            return std::atan(x);
        case fCos:
            return std::cos(x);
        case fSin:
            return std::sin(x);
        case fExp: {
            // The result's power of ten: x = 86 gives about 37.35 and fails, x = 85 about 36.9 and
            // gives about 8.2e36; below -37 the result is 0 without calling exp.
            const double e = x / Ln10;
            if (e > 37) {
                Fail("overflow detected while calculating " + Quoted("EXP"), Named(T::FunctionOverflow, "EXP"));
                return 0;
            }
            return e < -37 ? 0 : std::exp(x);
        }
        case fLn:
            if (x <= 0) {
                Fail("argument to " + Quoted("LN") + " is other than positive", T::LnNotPositive);
                return 0;
            }
            return std::log(x);
        case fSqr: {
            // x is at most about 1e37, so the square is finite: "SQR(1e19)" is 1e38 and fails,
            // "SQR(1e-19)" becomes 0.
            const double r = x * x;
            if (TooBig(r)) {
                Fail("overflow detected during calculation of " + Quoted("SQR"), Named(T::FunctionOverflow, "SQR"));
                return 0;
            }
            return ZeroIfTiny(r);
        }
        case fSqrt:
            if (x < 0) {
                Fail("argument to " + Quoted("SQRT") + " is negative", T::SqrtNegative);
                return 0;
            }
            return std::sqrt(x);
        case fPi:
            break;
    }
    return 0;
}
