// TPersistent: objects that can be copied into one another (Assign) and stored in form data.
#pragma once

#include <string>

#include "platform/classes/object.h"

class TFiler;

class TPersistent : public TObject {
    DECLARE_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object. A class that knows Source's kind overrides Assign; otherwise Source is
    // asked (AssignTo); when neither knows the other: EConvertError "Cannot assign a X to a Y".
    virtual void Assign(const TPersistent* Source);
    // A name that says where the object lives, e.g. "Form1.Button1" or "TFont".
    virtual std::string GetNamePath() const;
    // Stored data beside the published properties (binary pictures and the like), declared to the filer.
    virtual void DefineProperties(TFiler& Filer) {}
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* Dest) const;
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};
