// TPersistent: the Assign protocol and name paths.
#include "platform/classes/persistent.h"

#include "platform/classes/typinfo.h"

IMPLEMENT_CLASS(TPersistent)

void TPersistent::Assign(const TPersistent* Source)
{
    // A null Source is reported as "nil". Otherwise the source's AssignTo gets its turn, since the
    // destination's override of Assign did not handle it.
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

// Neither side knew the other, so the error is raised from the destination, giving "Cannot assign
// a TSource to a TDest".
void TPersistent::AssignTo(TPersistent* Dest) const
{
    Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const
{
    std::string sourceName = Source ? Source->ClassName() : "nil";
    throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

// An owner whose path is empty adds nothing. With an owner path "Form1" the result is
// "Form1.TFont".
std::string TPersistent::GetNamePath() const
{
    std::string result = ClassName();
    if (TPersistent* owner = GetOwner()) {
        std::string ownerPath = owner->GetNamePath();
        if (!ownerPath.empty())
            result = ownerPath + "." + result;
    }
    return result;
}
