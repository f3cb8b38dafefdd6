// TResourceStream: a read-only stream over a module's resource.
#include "platform/classes/resource_stream.h"

#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

IMPLEMENT_CLASS(TResourceStream)

TResourceStream::TResourceStream(TInstance Instance, const std::string& ResName)
{
    // RT_RCDATA is the system's predefined type for raw data resources, so it goes to the lookup
    // as is, with no conversion.
    Initialize(Instance, ResName, RT_RCDATA);
}

TResourceStream::TResourceStream(TInstance Instance, const std::string& ResName, const std::string& ResType)
{
    // The converted type string has to live until Initialize returns, because only its c_str
    // pointer is passed down.
    std::wstring type = Utf8ToUtf16(ResType);
    Initialize(Instance, ResName, type.c_str());
}

void TResourceStream::Initialize(TInstance Instance, const std::string& ResName, const wchar_t* ResType)
{
    HMODULE module = static_cast<HMODULE>(Instance);
    std::wstring name = Utf8ToUtf16(ResName);
    HRSRC info = FindResourceW(module, name.c_str(), ResType);
    if (info == nullptr)
        throw EResNotFound("Resource " + ResName + " not found");
    HGLOBAL data = LoadResource(module, info);
    // LockResource is only called when LoadResource returned a handle. A null from either step is
    // reported the same way as a missing resource.
    void* bytes = data ? LockResource(data) : nullptr;
    if (bytes == nullptr)
        throw EResNotFound("Resource " + ResName + " not found");
    handle_ = data;
    // The stream reads straight from the locked resource memory, and its size is what
    // SizeofResource reports for the block that was found.
    SetPointer(bytes, SizeofResource(module, info));
}

TResourceStream::~TResourceStream()
{
    if (handle_ != nullptr)
        FreeResource(static_cast<HGLOBAL>(handle_));
}

std::int64_t TResourceStream::Write(const void*, std::int64_t)
{
    // Every write throws. WriteBuffer or CopyFrom into this stream therefore fails with
    // EStreamError, not EWriteError.
    throw EStreamError("Can't write to a read-only resource stream");
}
