// The process-wide instance of a system service: the real one unless a test installed a fake for a while.
#pragma once

// Service must offer `static Service& System()`, the real implementation.
template <class Service>
class TServiceSlot {
public:
    static Service& Current() { return installed_ ? *installed_ : Service::System(); }
    // Installs s (null: back to the real one) and returns what was installed before.
    static Service* Install(Service* s)
    {
        Service* previous = installed_;
        installed_ = s;
        return previous;
    }

private:
    static inline Service* installed_ = nullptr;
};

// Installs a service for the lifetime of this object, then puts the previous one back. The caller keeps the
// service alive while it is installed.
template <class Service>
class TScopedService {
public:
    explicit TScopedService(Service& s) : previous_(TServiceSlot<Service>::Install(&s)) {}
    ~TScopedService() { TServiceSlot<Service>::Install(previous_); }
    TScopedService(const TScopedService&) = delete;
    TScopedService& operator=(const TScopedService&) = delete;

private:
    Service* previous_;
};
