// The graphics library's texts that a user can meet: a damaged or unknown picture, an empty clipboard,
// system resources running out. Texts only a programming error can cause stay English where they are raised.
#pragma once

#include <cstdint>
#include <string>

namespace GraphicsText {

// The class library's texts, quoted as they stand (a bitmap without a handle, a programming error).
inline constexpr const char* BitmapNotValid = "Bitmap image is not valid";
// A BMP or DIB file that cannot be read.
inline constexpr const char* BitmapFileNotValid = "Obrázek BMP je poškozený nebo to není bitmapa";
inline std::string NotValidInteger(const std::string& text)
{
    return "'" + text + "' is not a valid integer value";
}

inline constexpr const char* IconNotValid = "Obrázek ikony je poškozený nebo to není ikona.";
inline constexpr const char* MetafileNotValid = "Metasoubor je poškozený nebo to není metasoubor.";
// Why a metafile is refused: "Metasoubor nelze použít: " + a reason below.
inline std::string MetafileRefused(const std::string& reason)
{
    return "Metasoubor nelze použít: " + reason + ".";
}
inline constexpr const char* NotMetafile = "není to metasoubor WMF ani EMF";
inline constexpr const char* MetafileBadHeader = "hlavička souboru udává nesprávné rozměry nebo velikosti";
inline constexpr const char* MetafileNoEnd = "chybí závěrečný záznam (soubor je neúplný)";
inline constexpr const char* MetafileRecordCount = "počet záznamů nesouhlasí s hlavičkou";
inline std::string MetafileTooManyRecords(uint32_t limit)
{
    return "obsahuje více než " + std::to_string(limit) + " záznamů";
}
inline std::string MetafileTooBig(uint64_t megabytes)
{
    return "soubor je větší než " + std::to_string(megabytes) + " MB";
}
// "záznam č. 12 " + what the record does wrong.
inline std::string MetafileRecord(uint32_t number, const char* what)
{
    return "záznam č. " + std::to_string(number) + " " + what;
}
inline constexpr const char* MetafileBadRecordSize = "má nesprávnou délku";
inline constexpr const char* MetafileUnknownRecord = "je neznámého druhu";
inline constexpr const char* MetafileBadObject =
    "odkazuje mimo tabulku objektů nebo popisuje neplatné pero, štětec či písmo";
inline constexpr const char* MetafileOutsideRecord = "má body, texty nebo oblasti mimo svůj záznam";
inline constexpr const char* MetafileBadCoordinates = "má souřadnice nebo měřítko mimo povolený rozsah";
inline constexpr const char* MetafileBadBitmap = "obsahuje poškozenou nebo příliš velkou bitmapu";
inline std::string JpegNotValid(const std::string& reason)
{
    return "Obrázek JPEG nelze načíst: " + reason;
}
// The reasons, for libjpeg's own (English) messages and for the reader's checks.
inline constexpr const char* JpegNotJpeg = "soubor není obrázek JPEG";
inline constexpr const char* JpegTruncated = "soubor je prázdný nebo neúplný";
inline constexpr const char* JpegDamaged = "soubor je poškozený";
inline constexpr const char* JpegUnsupported = "tento druh obrázku JPEG program neumí zobrazit";
inline constexpr const char* JpegOutOfMemory = "nedostatek paměti";
inline std::string JpegTooLarge(uint64_t width, uint64_t height, uint64_t maxPixels)
{
    return "obrázek je příliš velký (" + std::to_string(width) + " × " + std::to_string(height) +
           " bodů, program zobrazí nejvýše " + std::to_string(maxPixels / 1000000) + " milionů bodů)";
}
inline constexpr const char* JpegEmpty = "Obrázek JPEG je prázdný.";
inline std::string UnknownExtension(const std::string& ext)
{
    return "Soubory s příponou ." + ext + " nejsou podporovaným formátem obrázku.";
}
// Why a picture file could not be loaded, as the user is told it: the class library's English texts (quoted
// by the Parts where they are raised) become a Czech reason here.
inline std::string PictureLoadReason(const std::string& what)
{
    if (what == "Stream read error")
        return "soubor je poškozený nebo neúplný";
    if (what == BitmapNotValid)
        return BitmapFileNotValid;
    return what;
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
