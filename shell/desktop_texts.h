// The desktop shell's own texts a user can see (texts the form data carries stay there).
#pragma once

#include <string>

namespace DesktopTexts {

inline constexpr const char* Caption = "Kasomat";
inline constexpr const char* ScreenSaverOff =
    "Spořič obrazovky Windows není zapnut. Zapnete ho v Ovládacích panelech (Zobrazení - Spořič obrazovky).";
inline constexpr const char* PictureTitle = "Obrázek pro pozadí Hlavního okna";
inline constexpr const char* PictureFilter =
    "JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|DIB (*.dib)|*.dib|GIF (*.gif)|*.gif|Bitmapa (*.bmp)|*.bmp|"
    "Rozšířený metasoubor (*.emf)|*.emf|Metasoubor (*.wmf)|*.wmf|Všechny soubory (*.*)|*.*";
inline constexpr const char* PictureSetPrefix = "Soubor se bude načítat ze ";
inline constexpr const char* PictureSetSuffix = "\n Cesta Nastavena...";
inline constexpr const char* PictureRefused = "Obrázek se nepodařilo načíst, pozadí zůstává beze změny.\nSoubor: ";
inline constexpr const char* PictureRefusedHint = "\nVyberte obrázek JPEG, GIF, BMP, DIB, EMF nebo WMF.";
inline constexpr const char* PictureEmpty = "obrázek je prázdný";
inline constexpr const char* PictureTooSlow = "kreslení obrázku trvá příliš dlouho";
// The background picture named in the settings, at start.
inline std::string BackgroundNotLoaded(const std::string& file, const std::string& reason)
{
    return "Obrázek pozadí hlavního okna „" + file + "“ nelze načíst: " + reason +
           "\n\nKasomat se spouští bez něj. Jiný obrázek zvolíte v nabídce Pozadí hlavního okna - Otevřít..., "
           "bez obrázku volbou Žádné.";
}
inline std::string BackgroundEndedTheProgram(const std::string& file)
{
    return "Při minulém spuštění se Kasomat ukončil během kreslení obrázku pozadí „" + file +
           "“. Obrázek je proto vypnut a Kasomat se spouští bez něj. Jiný obrázek zvolíte v nabídce Pozadí hlavního "
           "okna - Otevřít...";
}
// Written in the working folder before the background is first drawn, removed when it has been.
inline constexpr const char* DrawingMarker = "Kasomat.pozadi";
inline constexpr const char* ShutdownRefused = "Windows počítač nevypnuly. ";

// The maker's pages behind the about box's links (one place, for the lead to set).
inline constexpr const char* WebPage = "www.kasomat.cz";
inline constexpr const char* MailAddress = "kasomat@kasomat.cz";

} // namespace DesktopTexts
