// The edit-mask language of masked edits: parsing a mask, checking typed characters, and converting between
// the text the user sees (EditText, with literals and blanks) and the value a program reads (Text).
// Portable: positions are 0-based indices of code points in the edit text.
//
//   mask[;save[;blank]]   save '0' keeps literals out of Text; blank is the character of an empty position
//   L l  letter (required, optional)       A a  letter or digit     C c  any character
//   0 9  digit                             #    digit or sign (optional)
//   > <  upper / lower case from here on   <>   no case change      !  optional blanks lead instead of trail
//   \x   x as a literal                    _    a blank literal     :  /  the locale's time / date separator
//   anything else is a literal
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TEditMask {
public:
    TEditMask() = default;
    // DateSeparator and TimeSeparator replace '/' and ':' (the locale's, UTF-8, one character).
    explicit TEditMask(std::string_view Mask, std::string_view DateSeparator = "/",
                       std::string_view TimeSeparator = ":");

    bool IsMasked() const { return !slots_.empty(); }
    bool SaveLiterals() const { return saveLiterals_; }
    char32_t Blank() const { return blank_; }
    // Number of positions of the edit text.
    int Length() const { return static_cast<int>(slots_.size()); }
    bool IsLiteral(int Pos) const;
    bool IsRequired(int Pos) const;

    // Ch as it stands at Pos once accepted (case applied), or 0 when Pos does not take it.
    char32_t Accept(int Pos, char32_t Ch) const;

    // The edit text of an empty field: literals and blanks.
    std::string EmptyEditText() const;
    // Any text made into a valid-shaped edit text: literals in place, unacceptable characters blank.
    std::string FormatEditText(std::string_view Text) const;
    // Text from the edit text: blanks become spaces; literals stay only when the mask saves them.
    std::string TextFromEditText(std::string_view EditText) const;
    // Edit text for a Text value (the inverse of TextFromEditText; a text with literals is split at them).
    std::string EditTextFromText(std::string_view Text) const;
    // True when every required position is filled and every filled position holds what it may; else ErrorPos
    // is the first wrong position.
    bool Validate(std::string_view EditText, int& ErrorPos) const;

    // Editing state: the edit text with the selection, as the window shows them.
    struct TState {
        std::u32string text;
        int selStart = 0;
        int selLength = 0;
    };
    // The first input position at or after Pos (Length() when none), and at or before Pos (-1 when none).
    int NextInputPos(int Pos) const;
    int PrevInputPos(int Pos) const;
    // A typed character; false when it does not fit (the caller beeps).
    bool InputChar(TState& State, char32_t Ch) const;
    // Delete (forward) or Backspace; a selection is cleared in either case.
    void DeleteChars(TState& State, bool Backspace) const;
    // Pasted text, typed in character by character from the caret; false when nothing fitted.
    bool Paste(TState& State, std::u32string_view Text) const;

private:
    enum class TKind { Literal, Required, Optional };
    enum class TClass { Letter, AlphaNum, Any, Digit, DigitSign };
    enum class TCase { None, Upper, Lower };
    struct TSlot {
        TKind kind = TKind::Literal;
        TClass cls = TClass::Any;
        TCase caseMode = TCase::None;
        char32_t literal = 0;
    };
    std::vector<TSlot> slots_;
    bool saveLiterals_ = true;
    bool leadingBlanks_ = false; // '!'
    char32_t blank_ = U'_';

    std::u32string Empty() const;
    std::u32string Format(std::u32string_view Text) const;
    void ClearRange(std::u32string& Text, int From, int To) const;
};
