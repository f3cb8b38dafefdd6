// The texts a user can meet from the ledger grid and the captioned navigator.
#pragma once

#include <array>

namespace MiscTexts {
// Marking switched on before the grid knows which field identifies a row.
inline constexpr const char* KeyFieldMissing = "Položka \"KeyField\" musí být definována";
// The navigator's captions, button by button (first, prior, next, last, insert, delete, edit, post, cancel,
// refresh).
inline constexpr std::array<const char*, 10> NavigatorCaptions = {
    "První", "Předch", "Další", "Posled", "Přidat", "Smazat", "Opravit", "Uložit", "Storno", "Obnovit"};
}  // namespace MiscTexts
