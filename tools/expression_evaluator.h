// TExpressionEvaluator: the calculator's arithmetic over a text (recursive descent, nine functions, range checks).
#pragma once

#include <string>
#include <string_view>

// Evaluates texts such as "2*(3+4)", "-sqrt(2)/PI" or "1.5e-3*ABS(-4)".
//
// Grammar (blanks are spaces only, skipped before every token):
//   simple expression = [ "+" | "-" ] term { ( "+" | "-" ) term }
//   term              = factor { ( "*" | "/" ) factor }
//   factor            = "(" simple expression ")" | unsigned number | function call
//   unsigned number   = digits [ "." digits ] [ ( "e" | "E" ) [ "+" | "-" ] digits ]
//   function call     = letters [ "(" simple expression { "," simple expression } ")" ]
// Functions (names in any case): ABS, ARCTAN, COS, EXP, LN, PI (no argument), SIN, SQR, SQRT; angles in radians.
//
// Arithmetic is IEEE double (binary64) in both builds. Every constant and every intermediate result is kept
// within 1e-37 .. 1e37 in magnitude: a result above that range is an error, a product, quotient, constant or
// function value below it becomes 0. Double holds that range with room to spare, so the test is made on the
// computed result itself (no logarithms), with a margin of 1e-12 of the limit so that rounding never decides:
// "1e36*10" is 1e37 and "1e-37" stays 1e-37 on every floating-point unit.
//
// A blank or a no-break space between digit groups of three is a thousands separator: "12 345" is 12345, while
// "2 3" is a number followed by garbage.
//
// Errors never raise. The first error found stops the evaluation; ErrorText() is then "Error:  " + message + "."
// (the evaluator's own English wording), ErrorMessage() the same error said to the user in Czech, and the error
// position is the 1-based position in the text at which it was found (one past the text's end
// for end-of-text errors). The value returned is the value reached so far (for "2+" it is 2). Each function call
// has its own argument list. Texts longer than MaxLength characters are not evaluated beyond that length and
// are an error at position MaxLength + 1.
class TExpressionEvaluator {
public:
    static constexpr int MaxLength = 255;
    static constexpr double Limit = 1e37;

    // Returns true on success. Value is the value reached so far; ErrorPosition is 0 on success.
    bool EvaluateExpression(std::string_view Text, double& Value, int& ErrorPosition);

    const std::string& ErrorText() const { return errorText_; }
    const std::string& ErrorMessage() const { return errorMessage_; }

private:
    double SimpleExpression();
    double Term();
    double Factor();
    double Number();
    double FunctionCall();

    void Fail(std::string_view Message, std::string_view UserMessage);
    void SkipBlanks();
    // The length of a thousands separator at the current position followed by a group of three digits, else 0.
    size_t GroupSeparator() const;
    bool AtEnd() const { return pos_ >= length_; }

    // The text and the 0-based position in it (the text's 1-based position is pos_ + 1).
    std::string_view text_;
    size_t length_ = 0;
    size_t pos_ = 0;
    bool failed_ = false;
    std::string errorText_;
    std::string errorMessage_;
};
