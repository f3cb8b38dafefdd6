// Fuzz target: the edit-mask language. The first line is a mask; the rest is both a text to convert and a
// script of editing steps. Nothing may crash, and the editing state keeps the mask's shape throughout.
#include "platform/controls/mask_engine.h"
#include "platform/rtl/strings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// The state after any editing step: one character per position, the caret inside the text.
void CheckState(const TEditMask& mask, const TEditMask::TState& state)
{
    Check(static_cast<int>(state.text.size()) == mask.Length());
    Check(state.selStart >= 0 && state.selStart <= mask.Length());
    Check(state.selLength >= 0);
    Check(U32ToUtf8(state.text) == mask.FormatEditText(U32ToUtf8(state.text)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string_view maskText = input.substr(0, newline);
    const std::string_view rest = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    const TEditMask mask(maskText, ".", ":");
    const int length = mask.Length();
    if (!mask.IsMasked())
        return 0;

    // Conversions: any text takes the mask's shape, and shaping twice changes nothing.
    const std::string empty = mask.EmptyEditText();
    Check(static_cast<int>(Utf8ToU32(empty).size()) == length);
    const std::string shaped = mask.FormatEditText(rest);
    Check(static_cast<int>(Utf8ToU32(shaped).size()) == length);
    Check(mask.FormatEditText(shaped) == shaped);
    const std::string text = mask.TextFromEditText(shaped);
    Check(static_cast<int>(Utf8ToU32(mask.EditTextFromText(text)).size()) == length);
    Check(static_cast<int>(Utf8ToU32(mask.EditTextFromText(rest)).size()) == length);
    int errorPos = 0;
    if (!mask.Validate(rest, errorPos))
        Check(errorPos >= 0 && errorPos <= length);
    for (int pos = -1; pos <= length; ++pos) {
        Check(mask.NextInputPos(pos) >= 0 && mask.NextInputPos(pos) <= length);
        Check(mask.PrevInputPos(pos) >= -1 && mask.PrevInputPos(pos) < length);
    }

    // Editing: each character of the rest picks a step, the next one is its argument.
    const std::u32string script = Utf8ToU32(rest);
    TEditMask::TState state;
    state.text = Utf8ToU32(empty);
    for (size_t i = 0; i < script.size(); ++i) {
        const char32_t arg = i + 1 < script.size() ? script[i + 1] : U'x';
        switch (script[i] % 5) {
            case 0:
                mask.InputChar(state, arg);
                ++i;
                break;
            case 1:
                mask.DeleteChars(state, false);
                break;
            case 2:
                mask.DeleteChars(state, true);
                break;
            case 3:
                state.selStart = static_cast<int>(arg % static_cast<char32_t>(length + 1));
                state.selLength = static_cast<int>((arg >> 4) % static_cast<char32_t>(length + 1));
                ++i;
                continue; // the selection alone is not an editing step
            default: {
                const std::u32string_view pasted = std::u32string_view(script).substr(i + 1, arg % 8);
                mask.Paste(state, pasted);
                i += pasted.size();
                break;
            }
        }
        CheckState(mask, state);
    }
    return 0;
}
