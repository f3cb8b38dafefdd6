// TComponent: ownership, names, notifications and component states.
#include "platform/classes/component.h"

#include <algorithm>

#include "platform/classes/typinfo.h"
#include "platform/rtl/strings.h"

// The form-data layer forgets a component that goes (global roots, pending cross-form references).
void FormDataForgetComponent(TComponent* component);

IMPLEMENT_CLASS(TComponent)

void TComponent::Publish(TPublisher<TComponent>& p)
{
    // Tag is published with a default of 0.
    p.Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
}

namespace {
void EraseOne(std::vector<TComponent*>& list, TComponent* c)
{
    // Only the first match is erased; the mutual lists never hold duplicates because
    // FreeNotification checks before adding.
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end())
        list.erase(it);
}
} // namespace

bool IsValidIdent(std::string_view ident)
{
    if (ident.empty())
        return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(ident[0]))
        return false;
    // "_a1" passes, while "1a", "a-b" and any non-ASCII letter fail.
    return std::all_of(ident.begin() + 1, ident.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent* AOwner)
{
    // A new component has an empty name, so ValidateRename accepts it without searching.
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // The whole subtree is marked csDestroying before anyone is notified.
    Destroying();
    // Those that asked hear of it first. When the owner lives, components it owns hear it through the
    // owner's notification instead (below), so none hears it twice.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        // Both links are dropped before notifying. The partner's RemoveFreeNotification then finds
        // nothing, and the loop keeps shrinking.
        freeNotifies_.pop_back();
        EraseOne(other->freeNotifies_, this);
        // A sibling is skipped here because the owner's RemoveComponent below notifies all of its
        // components. When DestroyComponents has already cleared owner_, every partner hears
        // directly.
        if (!owner_ || other->owner_ != owner_)
            other->Notification(this, opRemove);
    }
    // Owned components go before this one leaves its owner.
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
    FormDataForgetComponent(this);
}

TPersistent* TComponent::GetOwner() const
{
    return owner_;
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return components_[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int Index)
{
    if (!owner_)
        return;
    auto& list = owner_->components_;
    int current = ComponentIndex();
    if (current < 0)
        return;
    // Both ends are clamped. With 3 components, -5 becomes 0 and 9 becomes 2.
    Index = std::clamp(Index, 0, static_cast<int>(list.size()) - 1);
    if (Index == current)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + Index, this);
}

TComponent* TComponent::FindComponent(std::string_view AName) const
{
    // An empty name never matches, so unnamed components cannot be found by name.
    if (AName.empty())
        return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, AName))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->owner_ == this)
        return;
    // The name is checked against this owner before the component leaves its old owner, so a
    // duplicate name throws and leaves it where it was.
    ValidateRename(AComponent, "", AComponent->name_);
    if (AComponent->owner_)
        AComponent->owner_->RemoveComponent(AComponent);
    Insert(AComponent);
    // The notification reaches this component and, recursively, every component it owns, including
    // the new one.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->owner_ != this)
        return;
    // The component is notified while still in the list, so it hears of its own removal along with
    // its siblings.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    components_.push_back(AComponent);
    AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    EraseOne(components_, AComponent);
    AComponent->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        // Clearing owner_ first stops the child's destructor from calling RemoveComponent on this
        // one.
        c->owner_ = nullptr;
        delete c;
    }
}

void TComponent::SetName(const std::string& NewName)
{
    // The comparison is exact, so a rename that only changes case still passes through
    // ValidateRename.
    if (NewName == name_)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("Component name \"" + NewName + "\" is not valid");
    if (owner_)
        owner_->ValidateRename(this, name_, NewName);
    else
        ValidateRename(nullptr, name_, NewName);
    name_ = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName)
{
    if (!AComponent || NewName.empty() || SameText(CurName, NewName))
        return;
    TComponent* other = FindComponent(NewName);
    // The component may keep a name it already holds, including a case variant of it.
    if (other && other != AComponent)
        throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::Destroying()
{
    // The early return stops repeated marking when a destructor has already called Destroying.
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->Destroying();
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    SetState(csDesigning, Value);
    if (SetChildren)
        for (TComponent* c : components_)
            c->SetDesigning(Value, true);
}

void TComponent::SetState(TComponentStateItem Item, bool On)
{
    if (On)
        state_.Include(Item);
    else
        state_.Exclude(Item);
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // The link is made on both sides at once. Asking twice adds nothing, but csFreeNotification is
    // set either way, and RemoveFreeNotification does not clear it.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
        freeNotifies_.push_back(AComponent);
        AComponent->freeNotifies_.push_back(this);
    }
    state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    EraseOne(freeNotifies_, AComponent);
    EraseOne(AComponent->freeNotifies_, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // A removed component is dropped from the free-notification links, so this one keeps no
    // pointer to it.
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // By index: a handler may free components of this one meanwhile.
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->Notification(AComponent, Operation);
}

std::string TComponent::GetNamePath() const
{
    return name_;
}

void TComponent::Loaded()
{
    state_.Exclude(csLoading);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root)
{
    // Only the root lists children; a call with any other Root yields nothing.
    if (Root != this)
        return;
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->HasParent())
            Proc(components_[i]);
}
