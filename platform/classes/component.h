// TComponent: named objects in an ownership tree, with notifications, states and form-data loading.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/persistent.h"
#include "platform/classes/sets.h"

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
    csLoading, // being read from form data; cleared just before Loaded
    csReading, // its own properties are being read
    csWriting, // being written to form data
    csDestroying, // on its way out
    csDesigning, // in a form designer (never at run time)
    csAncestor, // comes from an ancestor's form data
    csInline, // an inline root (frame) inside a form
    csFreeNotification,
};
using TComponentState = TSet<TComponentStateItem>;

// A component created with an owner is destroyed by that owner: never delete it yourself while the owner
// lives unless you mean to (deleting it removes it from the owner). Components are destroyed last-made
// first. Components that asked (FreeNotification) hear Notification(this, opRemove) when it goes.
class TComponent : public TPersistent {
    DECLARE_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    static void Publish(TPublisher<TComponent>& p);

    TComponent* Owner() const { return owner_; }
    TPersistent* GetOwner() const override;
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int Index) const; // EListError on a bad index
    int ComponentIndex() const; // position in the owner's list; -1 without owner
    void SetComponentIndex(int Index);
    TComponent* FindComponent(std::string_view AName) const; // case-insensitive; null when none
    void InsertComponent(TComponent* AComponent); // takes ownership; EComponentError on a duplicate name
    void RemoveComponent(TComponent* AComponent); // gives it up without destroying it
    void DestroyComponents(); // destroys every owned component, last-made first

    const std::string& Name() const { return name_; }
    // EComponentError when the name is no identifier or another component of the owner has it.
    virtual void SetName(const std::string& NewName);
    int Tag() const { return tag_; }
    void SetTag(int Value) { tag_ = Value; }

    const TComponentState& ComponentState() const { return state_; }
    // Marks this component and those it owns as being destroyed. A descendant whose destructor must run with
    // the flag set calls it first.
    void Destroying();
    void SetDesigning(bool Value, bool SetChildren = true);

    // Asks to hear Notification(AComponent, opRemove) when AComponent goes (and AComponent of this one).
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    std::string GetNamePath() const override;

    // Form-data hooks. Loaded runs once the whole form is read and references are resolved (csLoading is
    // already clear). The reader calls SetParentComponent on a component read inside another object's
    // block, before its properties. The writer asks each object for its children (GetChildren: by default
    // a root lists the components it owns that have no parent).
    virtual void Loaded();
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value) {}
    virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);

    // Used by the form-data reader and writer.
    void SetState(TComponentStateItem Item, bool On);
    void SetInline(bool Value) { SetState(csInline, Value); }

protected:
    // Override to check a new name further; the default checks the identifier and uniqueness in the owner.
    virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName);

private:
    friend class TFormReaderSession;
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);

    TComponent* owner_ = nullptr;
    std::string name_;
    int tag_ = 0;
    TComponentState state_;
    std::vector<TComponent*> components_; // owned, in creation order
    std::vector<TComponent*> freeNotifies_; // mutual: each side lists the other
};

// A valid component name: a letter or underscore, then letters, digits and underscores (ASCII).
bool IsValidIdent(std::string_view Ident);
