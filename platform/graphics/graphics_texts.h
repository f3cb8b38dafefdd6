// The graphics library's texts that a user can meet: a damaged or unknown picture, an empty clipboard,
// system resources running out. Texts only a programming error can cause stay English where they are raised.
#pragma once

#include <string>

namespace GraphicsText {

// The class library's texts, quoted as they stand.
inline constexpr const char* BitmapNotValid = "Bitmap image is not valid";
inline std::string NotValidInteger(const std::string& text)
{
    return "'" + text + "' is not a valid integer value";
}

inline constexpr const char* IconNotValid = "Obrázek ikony je poškozený nebo to není ikona.";
inline constexpr const char* MetafileNotValid = "Metasoubor je poškozený nebo to není metasoubor.";
inline std::string JpegNotValid(const std::string& reason)
{
    return "Obrázek JPEG nelze načíst: " + reason;
}
inline constexpr const char* JpegEmpty = "Obrázek JPEG je prázdný.";
inline std::string UnknownExtension(const std::string& ext)
{
    return "Soubory s příponou ." + ext + " nejsou podporovaným formátem obrázku.";
}
inline constexpr const char* UnsupportedClipboard = "Schránka neobsahuje obrázek v podporovaném formátu.";

inline constexpr const char* OutOfSystemResources = "Nedostatek systémových prostředků.";
inline std::string CannotCreateFont(const std::string& name)
{
    return "Písmo " + name + " nelze vytvořit.";
}
inline constexpr const char* CannotCreatePen = "Pero nelze vytvořit (nedostatek systémových prostředků).";
inline constexpr const char* CannotCreateBrush = "Štětec nelze vytvořit (nedostatek systémových prostředků).";

} // namespace GraphicsText
