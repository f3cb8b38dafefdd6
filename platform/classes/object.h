// TObject and class metadata: class names, parents, factories, the class registry.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

class TObject;
class TComponent;
class TCollection;
class TCollectionItem;
class TPropInfo;
class TMethodInfo;
struct TMethodCode;
template <class C>
class TPublisher;

// What the program knows of a class at run time: its name, its parent, how to make one (components and
// collection items), its published properties and its published methods (event handlers bound by name).
class TMetaClass {
public:
    using ParentFn = const TMetaClass* (*)();
    using ComponentFactory = TComponent* (*)(TComponent* owner);
    using ItemFactory = TCollectionItem* (*)(TCollection* collection);
    using PublishFn = void (*)(TMetaClass& meta);

    TMetaClass(const char* name, ParentFn parent, ComponentFactory makeComponent, ItemFactory makeItem,
               PublishFn publish);
    ~TMetaClass();
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;

    const std::string& ClassName() const { return name_; }
    const TMetaClass* ClassParent() const { return parent_ ? parent_() : nullptr; }
    bool InheritsFrom(const TMetaClass* other) const;
    // True when this class or an ancestor has the given name (compared without case).
    bool InheritsFrom(std::string_view className) const;

    bool CanCreateComponent() const { return makeComponent_ != nullptr; }
    bool CanCreateItem() const { return makeItem_ != nullptr; }
    // A new component of this class owned by owner; EFilerError when the class cannot be made.
    TComponent* CreateComponent(TComponent* owner) const;
    // A new item of this class, added to the collection; EFilerError when the class cannot be made.
    TCollectionItem* CreateItem(TCollection* collection) const;

    // Published properties, the parent's first; a property published again by a descendant (a new default,
    // say) takes the parent's place.
    const std::vector<const TPropInfo*>& Properties() const;
    const TPropInfo* FindProperty(std::string_view name) const;
    // Published methods of this class and its parents, found by name (without case) or by code.
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TMethodInfo* FindMethod(const TMethodCode& code) const;

    // Used while the class publishes (inside its Publish function).
    TPropInfo& AddProperty(std::unique_ptr<TPropInfo> prop);
    void AddMethod(std::unique_ptr<TMethodInfo> method);

private:
    void EnsureTables() const;

    std::string name_;
    ParentFn parent_;
    ComponentFactory makeComponent_;
    ItemFactory makeItem_;
    PublishFn publish_;

    mutable std::once_flag tablesOnce_;
    mutable std::vector<std::unique_ptr<TPropInfo>> ownProps_;
    mutable std::vector<const TPropInfo*> allProps_;
    mutable std::vector<std::unique_ptr<TMethodInfo>> methods_;
};

using TClass = const TMetaClass*;

// Every class of the class library derives from TObject. A class that wants its own name at run time says
// DECLARE_CLASS(TName, TParent) in its body and IMPLEMENT_CLASS(TName) in its source (see typinfo.h).
class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    const std::string& ClassName() const { return ClassType()->ClassName(); }
    bool InheritsFrom(TClass c) const { return ClassType()->InheritsFrom(c); }

    template <class T>
    bool Is() const
    {
        return dynamic_cast<const T*>(this) != nullptr;
    }
    // The checked cast: EInvalidCast when this object is not a T.
    template <class T>
    T* As()
    {
        if (auto* p = dynamic_cast<T*>(this))
            return p;
        throw EInvalidCast("Invalid class typecast");
    }
    template <class T>
    const T* As() const
    {
        if (auto* p = dynamic_cast<const T*>(this))
            return p;
        throw EInvalidCast("Invalid class typecast");
    }
};

#define DECLARE_CLASS(Class, Parent)  \
public:                               \
    using inherited = Parent;         \
    template <class>                  \
    friend struct TClassInfo;         \
    static TClass StaticClass();      \
    TClass ClassType() const override \
    {                                 \
        return Class::StaticClass();  \
    }

// ---- The class registry -----------------------------------------------------------------------------------
// Classes whose source uses IMPLEMENT_CLASS register themselves when the program starts; RegisterClass adds
// one by hand. Names are compared without case.
void RegisterClass(TClass c);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass c);
TClass GetClass(std::string_view name); // null when unknown
TClass FindClass(std::string_view name); // EClassNotFound "Class %s not found" when unknown
