// Dialling through the system's telephony service: tapiRequestMakeCall of TAPI32.DLL, loaded when a call is asked
// for. TelephonyService() is the real service unless a test installed a recording fake.
#pragma once

#include "platform/services/service_slot.h"

#include <string>

class TTelephonyService {
public:
    virtual ~TTelephonyService() = default;
    // Asks the telephony service to dial DestAddress. Each text is cut to 255 characters. Raises ETelephonyError
    // with a Czech message when the service is missing or refuses the request.
    virtual void RequestMakeCall(const std::string& DestAddress, const std::string& AppName,
                                 const std::string& CalledParty, const std::string& Comment) = 0;

    static TTelephonyService& System();
};

inline TTelephonyService& TelephonyService()
{
    return TServiceSlot<TTelephonyService>::Current();
}
using TScopedTelephonyService = TScopedService<TTelephonyService>;

// The service in a telephony library (TAPI32.DLL unless told otherwise), loaded for each request.
class TTapiTelephony : public TTelephonyService {
public:
    explicit TTapiTelephony(std::wstring Library = L"TAPI32.DLL") : library_(std::move(Library)) {}
    void RequestMakeCall(const std::string& DestAddress, const std::string& AppName, const std::string& CalledParty,
                         const std::string& Comment) override;

private:
    std::wstring library_;
};

// The Czech message for a result of tapiRequestMakeCall (TAPIERR_... codes are negative).
std::string TelephonyErrorText(long Result, const std::string& DestAddress);
