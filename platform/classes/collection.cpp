// TCollection and TCollectionItem.
#include "classes/collection.h"

#include <algorithm>

#include "classes/typinfo.h"
#include "platform/rtl/scope_guard.h"

IMPLEMENT_CLASS(TCollectionItem)
IMPLEMENT_CLASS(TCollection)

// ---- TCollectionItem --------------------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

// Leaving the collection goes through RemoveItem, which erases this pointer and calls Changed. The
// collection's own destructor raises updateCount_ first, so its deletes report nothing.
TCollectionItem::~TCollectionItem()
{
    if (collection_) collection_->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value)
{
    // Setting the same collection again does nothing, so the item keeps both its ID and its place.
    if (collection_ == Value) return;
    if (collection_) collection_->RemoveItem(this);
    // A move detaches from the old collection first. InsertItem then appends the item at the end
    // and hands it a fresh id_.
    if (Value) Value->InsertItem(this);
}

// Found by a linear search, so each call costs O(Count).
int TCollectionItem::Index() const
{
    if (!collection_) return -1;
    auto& items = collection_->items_;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int Value)
{
    int current = Index();
    // A negative target is ignored rather than clamped, and so is an item outside any collection.
    if (current < 0 || Value < 0) return;
    auto& items = collection_->items_;
    // Only the top is clamped. With 3 items, SetIndex(7) on item 0 gives Value 2: the item is
    // erased at 0 and inserted at 2, so it ends last.
    Value = std::min(Value, static_cast<int>(items.size()) - 1);
    if (Value == current) return;
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
    // The item reports itself with AllItems set, so the collection sees Update(nullptr) because
    // every position may have shifted.
    Changed(true);
}

std::string TCollectionItem::DisplayName() const { return ClassName(); }

std::string TCollectionItem::GetNamePath() const
{
    if (!collection_) return ClassName();
    // For example "Form1.Columns[2]" when the collection's path is "Form1.Columns" and the item
    // sits at index 2.
    return collection_->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

void TCollectionItem::Changed(bool AllItems)
{
    // While an update is open the change is dropped; EndUpdate later reports one Update(nullptr)
    // instead.
    if (collection_ && collection_->updateCount_ == 0) collection_->ItemChanged(AllItems ? nullptr : this);
}

// ---- TCollection ------------------------------------------------------------------------------------------

TCollection::TCollection(TClass ItemClass, TPersistent* Owner) : itemClass_(ItemClass), owner_(Owner) {}

TCollection::~TCollection()
{
    updateCount_ = 1;  // no Update calls into a half-destroyed owner
    while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return items_[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::Add()
{
    // The item joins from inside its base constructor; the owner hears of it only once the whole item
    // is made, so an Update that reads the new item never sees it half-constructed.
    TUpdateGuard update(this);
    // An item made by CreateItem that has not joined this collection through its constructor is
    // joined by the next line.
    TCollectionItem* item = itemClass_->CreateItem(this);
    if (item->collection_ != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int Index)
{
    // The outer update spans both the append and the move, so they are reported together and not
    // one by one.
    TUpdateGuard update(this);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index)
{
    // Items throws on a bad index before anything is deleted. The item's destructor removes it
    // from items_.
    delete Items(Index);
}

void TCollection::Clear()
{
    // An empty collection returns here, so clearing it reports no Update.
    if (items_.empty()) return;
    TUpdateGuard update(this);
    while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::FindItemID(int ID) const
{
    // IDs come from nextId_ and are not reused after a delete, so at most one item matches.
    for (TCollectionItem* item : items_)
        if (item->id_ == ID) return item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate()
{
    // An EndUpdate with no open update is ignored. Only closing the outermost one calls Changed.
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Changed()
{
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::ItemChanged(TCollectionItem* Item)
{
    if (updateCount_ == 0) Update(Item);
}

void TCollection::Assign(const TPersistent* Source)
{
    auto* source = dynamic_cast<const TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Self-assignment must stop here, because Clear would otherwise empty the source before the
    // copy.
    if (source == this) return;
    TUpdateGuard update(this);
    Clear();
    // Copies keep the source's order. Each new item gets a new ID from Add.
    for (TCollectionItem* item : source->items_) Add()->Assign(item);
}

std::string TCollection::GetNamePath() const
{
    if (!owner_ || propName_.empty()) return ClassName();
    std::string ownerPath = owner_->GetNamePath();
    // An owner with an empty path gives just the property name; otherwise the result is
    // "OwnerPath.PropName".
    return ownerPath.empty() ? propName_ : ownerPath + "." + propName_;
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    items_.push_back(Item);
    Item->collection_ = this;
    Item->id_ = nextId_++;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    auto it = std::find(items_.begin(), items_.end(), Item);
    // An item that is not in the list is still detached and still reported.
    if (it != items_.end()) items_.erase(it);
    Item->collection_ = nullptr;
    Changed();
}
