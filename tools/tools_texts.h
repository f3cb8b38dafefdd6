// The texts the household tools show to the user, in one place.
#pragma once

namespace ToolsTexts {

// Meter readings: the twelve month rows are fixed.
inline constexpr const char* InsertRefused = "Zde nemůžete vkládat další položky !";
inline constexpr const char* DeleteRefused = "Zde nemůžete mazat položky !";

// Calculator: an error with where it was found (a 1-based position) and what it is; and the evaluator's own
// message for a text longer than it reads.
inline constexpr const char* ExpressionError = "Chyba ve výrazu na pozici %d: %s";
inline constexpr const char* ExpressionTooLong = "výraz je delší než 255 znaků";

// What the evaluator found wrong, for the user; %s is a function's name.
namespace Expression {
inline constexpr const char* NoExpression = "chybí výraz";
inline constexpr const char* NoTerm = "za znaménkem chybí číslo";
inline constexpr const char* NoFactor = "za znaménkem chybí číslo";
inline constexpr const char* Garbage = "za výrazem následuje nečekaný znak";
inline constexpr const char* ConstantTooBig = "číslo je příliš velké";
inline constexpr const char* NoDecimals = "za desetinnou tečkou chybí číslice";
inline constexpr const char* NoExponent = "chybí exponent";
inline constexpr const char* NoExponentMagnitude = "za znaménkem exponentu chybí číslo";
inline constexpr const char* ExponentNotNumber = "exponent není číslo";
inline constexpr const char* ExponentTooLarge = "exponent je větší než 37";
inline constexpr const char* AdditionOverflow = "výsledek sčítání je příliš velký";
inline constexpr const char* SubtractionOverflow = "výsledek odčítání je příliš velký";
inline constexpr const char* MultiplicationOverflow = "výsledek násobení je příliš velký";
inline constexpr const char* DivisionOverflow = "výsledek dělení je příliš velký";
inline constexpr const char* DivisionByZero = "dělení nulou";
inline constexpr const char* FunctionOverflow = "výsledek funkce %s je příliš velký";
inline constexpr const char* LnNotPositive = "argument funkce LN musí být kladný";
inline constexpr const char* SqrtNegative = "argument funkce SQRT je záporný";
inline constexpr const char* ArgumentMissing = "funkci %s chybí argument";
inline constexpr const char* ExtraArgument = "funkce %s má příliš mnoho argumentů";
inline constexpr const char* UnknownFunction = "neznámá funkce %s";
inline constexpr const char* ArgumentsNotClosed = "argumenty funkce nejsou uzavřeny závorkou „)“";
inline constexpr const char* CommaMissing = "mezi argumenty funkce chybí čárka";
inline constexpr const char* BracketNotClosed = "chybí uzavírací závorka „)“";
inline constexpr const char* BracketExpected = "za výrazem v závorce chybí „)“";
inline constexpr const char* FactorExpected = "na tomto místě má být číslo, funkce nebo „(“";
} // namespace Expression

// Telephone book and address book: the delete questions, and a number longer than the telephony service takes.
inline constexpr const char* DeleteCaption = "Smazat ?";
inline constexpr const char* DeletePhoneQuestion = "Smazat tento záznam z Tel. seznamu ?";
inline constexpr const char* DeleteAddressQuestion = "Smazat tento záznam z databáze Adres ?";
inline constexpr const char* DialRequested =
    "Číslo %s bylo předáno k vytočení telefonní službě Windows, která je vytočí modemem. Pokud se hovor "
    "nespojí, zkontrolujte, zda je modem připojen a v systému nastaven.";
inline constexpr const char* DialTooLong =
    "Číslo k vytočení má %d znaků, telefonní služba jich přijme nejvýše %d. Zkraťte je a vytočte znovu.";

// Alarm clock: what its picture tells when clicked.
inline constexpr const char* AlarmOnlyWhileRunning =
    "Budík je aktivní pouze při zapnutém programu Kasomat. Po vypnutí tohoto proramu se vypne !";

} // namespace ToolsTexts
