// The control library's texts that a user can see: the message dialog's captions and buttons, and the errors
// a user can meet (a dialog or printer the system refuses, system resources running out). Texts only a
// programming error can cause stay English where they are raised; "Not enough timers available" is the class
// library's text, quoted as it stands.
#pragma once

#include <string>

namespace ControlsText {

// Message dialog captions by kind (warning, error, information, confirmation) and button captions by
// TMsgDlgBtn, with their accelerators.
inline constexpr const char* MsgDlgCaptions[] = {"Upozornění", "Chyba", "Informace", "Potvrzení"};
inline constexpr const char* MsgDlgButtons[] = {"&Ano",       "&Ne",  "OK",       "Storno",    "&Přerušit", "&Opakovat",
                                                "&Ignorovat", "&Vše", "Ne vš&em", "Ano vše&m", "Nápově&da"};

// Captions of the bitmap buttons' kinds, by TBitBtnKind (bkCustom has none).
inline constexpr const char* BitBtnCaptions[] = {"",        "OK",       "Storno",    "&Nápověda",  "&Ano", "&Ne",
                                                 "&Zavřít", "Přerušit", "&Opakovat", "&Ignorovat", "&Vše"};

inline constexpr const char* UnknownError = "Neznámá chyba";
inline constexpr const char* NotEnoughTimers = "Not enough timers available";
inline constexpr const char* OutOfSystemResources = "Nedostatek systémových prostředků.";
inline constexpr const char* CannotCreateWindow = "Okno nelze vytvořit (nedostatek systémových prostředků).";
inline constexpr const char* CannotAddListItem = "Položku nelze přidat do seznamu.";
inline constexpr const char* CannotChangeImageList = "Seznam obrázků nelze změnit (nedostatek systémových prostředků).";
inline constexpr const char* DamagedImageList = "Poškozená data seznamu obrázků";
// A masked edit left with a value its mask does not take.
inline constexpr const char* MaskEditInvalid = "Neplatná hodnota. Změny zrušíte klávesou Esc";

// Common dialogs.
inline std::string DialogFailed(const std::string& code)
{
    return "Dialog nelze zobrazit (chyba " + code + ").";
}
inline constexpr const char* TooManyFiles = "Vybráno příliš mnoho souborů najednou.";
inline constexpr const char* CannotCreateFont = "Písmo nelze vytvořit.";
inline constexpr const char* NoPrinter = "Není nainstalována žádná tiskárna.";

// The printer.
inline constexpr const char* Printing = "Tisk již probíhá.";
inline constexpr const char* NotPrinting = "Tiskárna právě netiskne.";
inline constexpr const char* BadPrinterIndex = "Neplatný index tiskárny.";
inline std::string CannotOpenPrinter(const std::string& name)
{
    return "Tiskárnu \"" + name + "\" nelze otevřít.";
}
inline std::string CannotUsePrinter(const std::string& name)
{
    return "Tiskárnu \"" + name + "\" nelze použít.";
}
inline std::string BadCopies(int copies)
{
    return "Neplatný počet kopií: " + std::to_string(copies);
}
inline constexpr const char* CannotStartPrinting = "Tisk nelze zahájit.";
inline constexpr const char* CannotSendPage = "Chyba tisku: stránku nelze odeslat.";
// The spooler did not take the finished document (a queue stopped or refusing jobs, a printer gone).
inline std::string DocumentNotPrinted(const std::string& name)
{
    return "Tiskárna \"" + name +
           "\" úlohu nepřijala, dokument nebyl vytištěn. Zkontrolujte, zda je tiskárna "
           "zapnutá a přijímá úlohy, a zkuste tisk znovu.";
}

} // namespace ControlsText
