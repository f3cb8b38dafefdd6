// The RFC 1760 dictionary from the program's "RFC1760" data resource.
#include "hash/text_format_rfc1760.h"
#include "platform/rtl/winapi.h"

std::string LoadRFC1760Resource()
{
    HMODULE module = GetModuleHandleW(nullptr);
    // The resource is looked up by name in this program's own module. If it is missing or empty,
    // the result is an empty string.
    HRSRC info = FindResourceW(module, L"RFC1760", MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!info)
        return {};
    HGLOBAL handle = LoadResource(module, info);
    const DWORD size = SizeofResource(module, info);
    const void* data = handle ? LockResource(handle) : nullptr;
    if (!data || size == 0)
        return {};
    // The bytes are copied out, so the returned string does not depend on the module's resource
    // memory.
    return std::string(static_cast<const char*>(data), size);
}
