// TCollection and TCollectionItem: an owned, ordered list of items of one class.
#pragma once

#include <string>
#include <vector>

#include "platform/classes/persistent.h"

class TCollection;

// An item belongs to at most one collection; creating it with a collection adds it there, and deleting it
// takes it out again.
class TCollectionItem : public TPersistent {
    DECLARE_CLASS(TCollectionItem, TPersistent)
public:
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    void SetCollection(TCollection* Value);
    int ID() const { return id_; }
    int Index() const; // -1 outside a collection
    void SetIndex(int Value);
    virtual std::string DisplayName() const; // by default the class name
    virtual void SetDisplayName(const std::string& Value) { Changed(false); }
    std::string GetNamePath() const override;
    TPersistent* GetOwner() const override;

protected:
    // Tells the collection that this item (or, with AllItems, every item) changed.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

class TCollection : public TPersistent {
    DECLARE_CLASS(TCollection, TPersistent)
public:
    // Owner is the object whose property the collection is (for names and the form designer).
    explicit TCollection(TClass ItemClass, TPersistent* Owner = nullptr);
    ~TCollection() override;

    TClass ItemClass() const { return itemClass_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TCollectionItem* Items(int Index) const; // EListError on a bad index
    template <class T>
    T* ItemsAs(int Index) const
    {
        return Items(Index)->As<T>();
    }
    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    TCollectionItem* FindItemID(int ID) const;

    // Update(item) runs on every change while no update is open; EndUpdate of the last open one runs
    // Update(nullptr) once.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Makes this collection a copy of Source (another collection): clears, then adds and assigns each item.
    void Assign(const TPersistent* Source) override;
    TPersistent* GetOwner() const override { return owner_; }
    std::string GetNamePath() const override;
    // The property name the owner publishes this collection under (used in name paths).
    void SetPropName(std::string Name) { propName_ = std::move(Name); }

protected:
    virtual void Update(TCollectionItem* Item) {}
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void ItemChanged(TCollectionItem* Item);

    TClass itemClass_;
    TPersistent* owner_;
    std::vector<TCollectionItem*> items_; // owned
    int updateCount_ = 0;
    int nextId_ = 0;
    std::string propName_;
};
