// Filter expressions: one or more comparisons `Field = 'text'` joined by "and"/"or"; a trailing * in the
// text matches every value that begins with what comes before it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TFilterExpression {
public:
    // EDatabaseError when the text is no such expression.
    explicit TFilterExpression(const std::string& Text);

    // FieldText gives a field's value as text (EDatabaseError when the field is unknown).
    bool Matches(const std::function<std::string(const std::string& Field)>& FieldText, bool CaseInsensitive,
                 bool NoPartialCompare) const;

private:
    struct TTerm {
        std::string Field;
        std::string Op; // = <> < > <= >=
        std::string Value;
        bool OrWithPrevious = false;
    };
    std::vector<TTerm> terms_;
};
