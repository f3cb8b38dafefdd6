// Form data as program resources: an RCDATA resource named after the form's class.
#include <string>

#include "platform/classes/resource_stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

bool LoadFormDataResource(const std::string& name, std::string& text)
{
    HMODULE module = GetModuleHandleW(nullptr);
    std::wstring wide = Utf8ToUtf16(name);
    if (!FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */))
        return false;
    TResourceStream stream(module, name);
    text.resize(static_cast<size_t>(stream.Size()));
    if (!text.empty())
        stream.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    return true;
}
