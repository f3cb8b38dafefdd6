// The data-access layer's messages to the user (Czech), in one place. Format patterns take the values in
// the order given. The conversion error of a typed whole number keeps the class library's wording, which the
// program's forms quote ("'%s' is not a valid integer value"); the other conversions of typed text say it in
// Czech.
#pragma once

namespace DbText {

inline constexpr const char* DataSetClosed = "Tabulka není otevřená.";
inline constexpr const char* DataSetOpen = "U otevřené tabulky to nejde; nejdřív ji zavřete.";
inline constexpr const char* ReadOnly = "Tabulka je otevřená jen pro čtení.";
inline constexpr const char* NotEditing = "Řádek se právě neupravuje ani nevkládá.";
inline constexpr const char* EmptyDataSet = "Tabulka je prázdná.";
inline constexpr const char* RecordDeleted = "Řádek mezitím zmizel z tabulky.";
inline constexpr const char* RecordNotFound = "Řádek se v tabulce nenašel.";
inline constexpr const char* TableFull = "Tabulka je plná: víc než %d řádků nepojme.";
inline constexpr const char* MissingTableName = "Není zadán název tabulky.";
inline constexpr const char* LocateKeys = "Hledání potřebuje jednu hodnotu pro každé pole.";
inline constexpr const char* FieldNotFound = "Pole '%s' v tabulce není.";
inline constexpr const char* TypeMismatch = "Pole '%s' má v tabulce jiný typ: čeká se %s, tabulka má %s.";
inline constexpr const char* FieldRequired = "Pole '%s' musí mít hodnotu.";
inline constexpr const char* FieldNoDataSet = "Pole '%s' nepatří k žádné tabulce.";
inline constexpr const char* FieldReadOnly = "Pole '%s' nelze měnit.";
inline constexpr const char* FieldAccess = "Pole '%s' nelze číst ani zapsat jako %s.";
inline constexpr const char* FieldCannotHold = "Do pole '%s' nelze uložit hodnotu typu %s.";
inline constexpr const char* FieldTypeUnsupported = "Typ pole %s program nepodporuje.";
inline constexpr const char* OutOfRange = "%s není platná hodnota pole '%s'.";
inline constexpr const char* OutOfRangeLimits = "%d není platná hodnota pole '%s'. Povolený rozsah je %d až %d.";
inline constexpr const char* NotANumber = "„%s“ není platné číslo.";
inline constexpr const char* NotADate = "„%s“ není platné datum.";
inline constexpr const char* NotATime = "„%s“ není platný čas.";
inline constexpr const char* NotADateTime = "„%s“ není platné datum a čas.";
inline constexpr const char* NotBoolean = "„%s“ není platná hodnota ano/ne pole „%s“.";
inline constexpr const char* BadBooleanTexts = "'%s' nejsou platné texty pro ano a ne.";
inline constexpr const char* NotCaching = "Tabulka nemá zapnuté odložené zápisy.";
inline constexpr const char* UpdatesPending = "Tabulka má neuložené odložené změny; nejdřív je uložte nebo zrušte.";
inline constexpr const char* UpdateConflict =
    "Řádek %d mezitím změnil jiný uživatel tabulky; změny nebyly uloženy. Zrušte je a zadejte znovu.";
inline constexpr const char* UpdateNoKey =
    "Tabulku mezitím změnil jiný uživatel a tabulka nemá klíč, podle kterého by se řádky daly najít; "
    "změny nebyly uloženy.";
inline constexpr const char* BadFilter = "Filtr je špatně zapsaný: ";

} // namespace DbText
