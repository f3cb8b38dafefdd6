// The texts the household tools show to the user, in one place.
#pragma once

namespace ToolsTexts {

// Meter readings: the twelve month rows are fixed.
inline constexpr const char* InsertRefused = "Zde nemůžete vkládat další položky !";
inline constexpr const char* DeleteRefused = "Zde nemůžete mazat položky !";

// Calculator: where an error was found, after the evaluator's text; and the evaluator's own message for a
// text longer than it reads.
inline constexpr const char* ErrorPosition = " (pozice %d)";
inline constexpr const char* ExpressionTooLong = "výraz je delší než 255 znaků";

// Telephone book and address book: the delete questions, and a number longer than the telephony service takes.
inline constexpr const char* DeleteCaption = "Smazat ?";
inline constexpr const char* DeletePhoneQuestion = "Smazat tento záznam z Tel. seznamu ?";
inline constexpr const char* DeleteAddressQuestion = "Smazat tento záznam z databáze Adres ?";
inline constexpr const char* DialTooLong =
    "Číslo k vytočení má %d znaků, telefonní služba jich přijme nejvýše %d. Zkraťte je a vytočte znovu.";

// Alarm clock: what its picture tells when clicked.
inline constexpr const char* AlarmOnlyWhileRunning =
    "Budík je aktivní pouze při zapnutém programu Kasomat. Po vypnutí tohoto proramu se vypne !";

} // namespace ToolsTexts
