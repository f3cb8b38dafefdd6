// The base family of the control set's non-visual components.
#include "controls/zkv/zkv_classes.h"

IMPLEMENT_CLASS(TZKVComponent)
IMPLEMENT_CLASS(TZKVExecComponent)

void TZKVExecComponent::Publish(TPublisher<TZKVExecComponent>& p)
{
    p.String("DesignExecute", &TZKVExecComponent::DesignExecute, &TZKVExecComponent::SetDesignExecute, IdleText);
}

void TZKVExecComponent::SetDesignExecute(const std::string& Value)
{
    if (Value == TriggerText)
        Execute();
}
