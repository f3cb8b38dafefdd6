// TResourceStream: a read-only stream over a resource of a loaded module (Windows only).
#pragma once

#include <string>

#include "platform/classes/stream.h"

class TResourceStream : public TCustomMemoryStream {
    DECLARE_CLASS(TResourceStream, TCustomMemoryStream)
public:
    using TInstance = void*; // an HINSTANCE
    // Type defaults to RCDATA. EResNotFound "Resource %s not found" when the module has no such resource.
    TResourceStream(TInstance Instance, const std::string& ResName);
    TResourceStream(TInstance Instance, const std::string& ResName, const std::string& ResType);
    ~TResourceStream() override;

    // EStreamError "Can't write to a read-only resource stream".
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;

private:
    void* handle_ = nullptr; // the loaded resource (HGLOBAL)
    void Initialize(TInstance Instance, const std::string& ResName, const wchar_t* ResType);
};
