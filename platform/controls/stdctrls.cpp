// The standard controls' shared helpers and their class registrations; each control has its own
// stdctrls_*.cpp. The classes register here together: forms name them by text only, and a program that
// links one of them links the others through this file, so that all of them reach the class registry.
#include "platform/controls/stdctrls.h"

#include "platform/rtl/strings.h"

IMPLEMENT_CLASS(TCustomLabel)
IMPLEMENT_CLASS(TLabel)
IMPLEMENT_CLASS(TStaticText)
IMPLEMENT_CLASS(TCustomEdit)
IMPLEMENT_CLASS(TEdit)
IMPLEMENT_CLASS(TMemoStrings)
IMPLEMENT_CLASS(TCustomMemo)
IMPLEMENT_CLASS(TMemo)
IMPLEMENT_CLASS(TButtonControl)
IMPLEMENT_CLASS(TButton)
IMPLEMENT_CLASS(TCustomCheckBox)
IMPLEMENT_CLASS(TCheckBox)
IMPLEMENT_CLASS(TRadioButton)
IMPLEMENT_CLASS(TCustomGroupBox)
IMPLEMENT_CLASS(TGroupBox)
IMPLEMENT_CLASS(TCustomRadioGroup)
IMPLEMENT_CLASS(TRadioGroup)
IMPLEMENT_CLASS(TWinListStrings)
IMPLEMENT_CLASS(TCustomListBox)
IMPLEMENT_CLASS(TListBox)
IMPLEMENT_CLASS(TCustomComboBox)
IMPLEMENT_CLASS(TComboBox)

char32_t GetHotkey(const std::string& Caption)
{
    std::u32string s = Utf8ToU32(Caption);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != U'&')
            continue;
        if (s[i + 1] == U'&') {
            ++i;
            continue;
        }
        return s[i + 1];
    }
    return 0;
}

bool IsAccel(wchar_t Key, const std::string& Caption)
{
    char32_t hot = GetHotkey(Caption);
    if (!hot || !Key)
        return false;
    std::string a, b;
    AppendUtf8(a, hot);
    AppendUtf8(b, static_cast<char32_t>(Key));
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}
