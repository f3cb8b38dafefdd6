// The runtime's exception classes: every failure in the program is one of these.
// The class library's names live in the global namespace, as the program's code uses them.
#pragma once

#include <stdexcept>
#include <string>

// Message text is UTF-8. what() returns it, so any std::exception handler can show it.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

#define RTL_EXCEPTION_CLASS(Name, Base)                                   \
    class Name : public Base {                                            \
    public:                                                               \
        using Base::Base;                                                 \
        const char* ClassName() const noexcept override { return #Name; } \
    };

RTL_EXCEPTION_CLASS(EAbort, Exception) // silent: the application's handler shows nothing
RTL_EXCEPTION_CLASS(EConvertError, Exception)
RTL_EXCEPTION_CLASS(EIntError, Exception)
RTL_EXCEPTION_CLASS(EIntOverflow, EIntError)
RTL_EXCEPTION_CLASS(EDivByZero, EIntError)
RTL_EXCEPTION_CLASS(ERangeError, EIntError)
RTL_EXCEPTION_CLASS(EMathError, Exception)
RTL_EXCEPTION_CLASS(EZeroDivide, EMathError)
RTL_EXCEPTION_CLASS(EOverflow, EMathError)
RTL_EXCEPTION_CLASS(EInvalidOp, EMathError)
RTL_EXCEPTION_CLASS(EInOutError, Exception)
RTL_EXCEPTION_CLASS(EOutOfMemory, Exception)
RTL_EXCEPTION_CLASS(EInvalidPointer, Exception)
RTL_EXCEPTION_CLASS(EInvalidCast, Exception)
RTL_EXCEPTION_CLASS(EInvalidOperation, Exception)
RTL_EXCEPTION_CLASS(EOutOfResources, Exception)
RTL_EXCEPTION_CLASS(EResNotFound, Exception)
RTL_EXCEPTION_CLASS(EStreamError, Exception)
RTL_EXCEPTION_CLASS(EFCreateError, EStreamError)
RTL_EXCEPTION_CLASS(EFOpenError, EStreamError)
RTL_EXCEPTION_CLASS(EReadError, EStreamError)
RTL_EXCEPTION_CLASS(EWriteError, EStreamError)
RTL_EXCEPTION_CLASS(EFilerError, EStreamError)
RTL_EXCEPTION_CLASS(EClassNotFound, EFilerError)
RTL_EXCEPTION_CLASS(EListError, Exception)
RTL_EXCEPTION_CLASS(EStringListError, Exception)
RTL_EXCEPTION_CLASS(EComponentError, Exception)
RTL_EXCEPTION_CLASS(EPropertyError, Exception)
RTL_EXCEPTION_CLASS(EThread, Exception)
RTL_EXCEPTION_CLASS(ERegistryException, Exception)
RTL_EXCEPTION_CLASS(EIniFileException, Exception)
RTL_EXCEPTION_CLASS(EInvalidGraphic, Exception)
RTL_EXCEPTION_CLASS(EInvalidGraphicOperation, Exception)
RTL_EXCEPTION_CLASS(EDatabaseError, Exception)
RTL_EXCEPTION_CLASS(EDBEngineError, EDatabaseError)
RTL_EXCEPTION_CLASS(EDBEditError, Exception) // a masked edit holds a value its mask refuses
RTL_EXCEPTION_CLASS(EPrinter, Exception)
RTL_EXCEPTION_CLASS(EMenuError, Exception)
RTL_EXCEPTION_CLASS(EInvalidGridOperation, Exception)
RTL_EXCEPTION_CLASS(EProcessor, Exception) // hash library: processing chains
RTL_EXCEPTION_CLASS(ETextFormat, Exception) // hash library: string formats

#undef RTL_EXCEPTION_CLASS

// Raises EAbort: ends the current operation without a message.
[[noreturn]] inline void Abort()
{
    throw EAbort("Operation aborted");
}
