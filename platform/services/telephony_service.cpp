// TTapiTelephony: tapiRequestMakeCall of the telephony library, looked up when a call is asked for.
#include "platform/services/telephony_service.h"

#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/winapi.h"
#include "platform/services/service_errors.h"

namespace {

// The results tapiRequestMakeCall may give besides 0.
constexpr long TapiErrNoRequestRecipient = -2, TapiErrRequestQueueFull = -3, TapiErrInvalDestAddress = -4;

constexpr size_t MaxChars = 255; // the service's buffers hold 256 with the terminating zero

using TRequestW = LONG(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR);
using TRequestA = LONG(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);

// Converts the UTF-8 text to UTF-16 and keeps at most MaxChars code units. For example, a
// 300-character address arrives at the service as its first 255 characters.
std::wstring Cut(const std::string& s)
{
    std::wstring w = Utf8ToUtf16(s);
    if (w.size() > MaxChars)
        w.resize(MaxChars);
    return w;
}

// Converts to the system ANSI code page in two passes: the first call only measures the byte
// count, the second fills a string of that size. An empty input returns at once.
std::string Ansi(const std::wstring& w)
{
    if (w.empty())
        return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Owns one loaded module and frees it when it leaves scope, so every throw in RequestMakeCall
// still releases the library.
class TLibrary {
public:
    explicit TLibrary(const std::wstring& name) : h_(LoadLibraryW(name.c_str())) {}
    ~TLibrary()
    {
        if (h_)
            FreeLibrary(h_);
    }
    HMODULE get() const { return h_; }

private:
    HMODULE h_;
};

} // namespace

// One function-local instance bound to the default TAPI32.DLL, created on first use.
TTelephonyService& TTelephonyService::System()
{
    static TTapiTelephony tapi;
    return tapi;
}

// The three known codes map to their own texts, and only the bad-address text names DestAddress.
// Any other value, e.g. -5, gives the refused text with both the address and the number.
std::string TelephonyErrorText(long Result, const std::string& DestAddress)
{
    switch (Result) {
        case TapiErrNoRequestRecipient:
            return ServiceTexts::TapiNoRecipient;
        case TapiErrRequestQueueFull:
            return ServiceTexts::TapiQueueFull;
        case TapiErrInvalDestAddress:
            return Format(ServiceTexts::TapiBadAddress, DestAddress);
        default:
            return Format(ServiceTexts::TapiRefused, DestAddress, static_cast<int>(Result));
    }
}

void TTapiTelephony::RequestMakeCall(const std::string& DestAddress, const std::string& AppName,
                                     const std::string& CalledParty, const std::string& Comment)
{
    // A missing library must not bring up the system's "cannot find" box.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    TLibrary library(library_);
    // The old error mode comes back right after the load, so the quieter mode covers only this one
    // LoadLibraryW.
    SetErrorMode(previousMode);
    if (!library.get())
        throw ETelephonyError(ServiceTexts::TapiMissing);

    // The texts are cut before either entry point is tried, so both the wide and the ANSI call get
    // the same texts of at most 255 characters.
    const std::wstring dest = Cut(DestAddress), app = Cut(AppName), party = Cut(CalledParty), comment = Cut(Comment);
    LONG result;
    // The wide export is preferred. Without it, the ANSI name is tried, and a library with neither
    // counts as missing.
    if (auto w = reinterpret_cast<TRequestW>(
            reinterpret_cast<void*>(GetProcAddress(library.get(), "tapiRequestMakeCallW")))) {
        result = w(dest.c_str(), app.c_str(), party.c_str(), comment.c_str());
    } else if (auto a = reinterpret_cast<TRequestA>(
                   reinterpret_cast<void*>(GetProcAddress(library.get(), "tapiRequestMakeCall")))) {
        result = a(Ansi(dest).c_str(), Ansi(app).c_str(), Ansi(party).c_str(), Ansi(comment).c_str());
    } else {
        throw ETelephonyError(ServiceTexts::TapiMissing);
    }
    if (result != 0)
        throw ETelephonyError(TelephonyErrorText(result, Utf16ToUtf8(dest)));
}
