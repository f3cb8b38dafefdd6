// The base family of the control set's non-visual components: TZKVComponent and TZKVExecComponent.
#pragma once

#include <string>

#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"

class TZKVComponent : public TComponent {
    DECLARE_CLASS(TZKVComponent, TComponent)
public:
    explicit TZKVComponent(TComponent* AOwner) : TComponent(AOwner) {}
};

// A component that does its one job on Execute.
class TZKVExecComponent : public TZKVComponent {
    DECLARE_CLASS(TZKVExecComponent, TZKVComponent)
public:
    static constexpr const char* IdleText = "(Execute)";
    static constexpr const char* TriggerText = "(Busy...)";

    explicit TZKVExecComponent(TComponent* AOwner) : TZKVComponent(AOwner) {}
    static void Publish(TPublisher<TZKVExecComponent>& p);

    virtual bool Execute() { return false; }
    // Always reads "(Execute)"; assigning "(Busy...)" runs Execute, anything else does nothing.
    std::string DesignExecute() const { return IdleText; }
    void SetDesignExecute(const std::string& Value);
};
