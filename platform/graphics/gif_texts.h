// The GIF picture format's user-visible texts and their string-table ids.
#pragma once

namespace lxgif {

constexpr int kErrUnknownVersion = 61092;
constexpr int kErrBitmapEncode = 61093;
constexpr int kErrDecodedCorrupt = 61094;
constexpr int kErrCodeSize = 61095;
constexpr int kErrColorCount = 61096;
constexpr int kErrUnknownExtension = 61097;
constexpr int kErrNoData = 61098;
constexpr int kErrResize = 61099;
constexpr int kDescription = 61100;

inline const char* Text(int id)
{
    switch (id) {
        case kErrUnknownVersion:
            return "Neznámá verse GIF-kódování";
        case kErrBitmapEncode:
            return "Chyba obrazového GIF-kódování";
        case kErrDecodedCorrupt:
            return "Dekódovaná data GIF-kódu jsou poškozená";
        case kErrCodeSize:
            return "Velikost GIF-kódu není v rozsahu mezi 2 a 9";
        case kErrColorCount:
            return "Chybné číslo barvy; musí být násobkem 2";
        case kErrUnknownExtension:
            return "Nerozpoznaný rozšířený blok: %.2x";
        case kErrNoData:
            return "Žádná GIF-data k zápisu";
        case kErrResize:
            return "Velikost obrázku nelze změnit";
        case kDescription:
            return "CompuServe GIF obrázek";
        default:
            return "";
    }
}

// Animated cursors are read only.
inline const char* AniSaveText()
{
    return "Animovaný kurzor nelze uložit";
}

// The stream class's own text for data that end early or make no sense.
inline const char* ReadErrorText()
{
    return "Stream read error";
}

} // namespace lxgif
