// The texts a user can meet from the other controls.
#pragma once

#include <array>

namespace MiscTexts {
// Marking switched on before the grid knows which field identifies a row.
inline constexpr const char* KeyFieldMissing = "Položka \"KeyField\" musí být definována";
// The navigator's captions, button by button (first, prior, next, last, insert, delete, edit, post, cancel,
// refresh).
inline constexpr std::array<const char*, 10> NavigatorCaptions = {
    "První", "Předch", "Další", "Posled", "Přidat", "Smazat", "Opravit", "Uložit", "Storno", "Obnovit"};
// The move and resize handles refuse a form.
inline constexpr const char* HandlesNotAttachable = "Handles can not be attached to this component.";
// A caption-bar widget made with an owner that is not a form.
inline constexpr const char* WidgetNeedsForm = "A Widget must be owned by a form";
// The wizard's buttons.
inline constexpr const char* WizardNext = "&Next >";
inline constexpr const char* WizardFinish = "&Finish";
inline constexpr const char* WizardBack = "< &Back";
}  // namespace MiscTexts
