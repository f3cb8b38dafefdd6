// TObject, class metadata and the class registry.
#include "platform/classes/object.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/classes/typinfo.h"
#include "platform/rtl/strings.h"

namespace {

// Registry keys are stored upper-cased, so "tbutton" and "TButton" look up the same entry.
std::string Upper(std::string_view s)
{
    return UpperCase(s);
}

// One map guarded by one mutex; every function below that reads or changes the map holds the lock
// for the whole lookup.
struct Registry {
    std::mutex lock;
    std::map<std::string, TClass> classes; // by upper-case name
};

// A function-local static is built on first use, so TClassRegistrar objects constructed during
// static initialization can reach it whatever order the translation units start in.
Registry& TheRegistry()
{
    static Registry r;
    return r;
}

} // namespace

// ---- TMetaClass -------------------------------------------------------------------------------------------

TMetaClass::TMetaClass(const char* name, ParentFn parent, ComponentFactory makeComponent, ItemFactory makeItem,
                       PublishFn publish)
    : name_(name), parent_(parent), makeComponent_(makeComponent), makeItem_(makeItem), publish_(publish)
{}

TMetaClass::~TMetaClass() = default;

// The walk starts at this class, so a class inherits from itself; it ends at a null parent, which
// is where TObject's chain stops.
bool TMetaClass::InheritsFrom(const TMetaClass* other) const
{
    for (const TMetaClass* c = this; c; c = c->ClassParent())
        if (c == other)
            return true;
    return false;
}

bool TMetaClass::InheritsFrom(std::string_view className) const
{
    for (const TMetaClass* c = this; c; c = c->ClassParent())
        if (SameText(c->ClassName(), className))
            return true;
    return false;
}

// A class without a component factory cannot be made this way, and the caller gets EFilerError
// rather than a null pointer.
TComponent* TMetaClass::CreateComponent(TComponent* owner) const
{
    if (!makeComponent_)
        throw EFilerError("Cannot create an instance of " + name_);
    return makeComponent_(owner);
}

TCollectionItem* TMetaClass::CreateItem(TCollection* collection) const
{
    if (!makeItem_)
        throw EFilerError("Cannot create an instance of " + name_);
    return makeItem_(collection);
}

// This runs once per class; call_once makes concurrent first readers wait. The class publishes
// first, which fills ownProps_ and methods_. Then the parent's merged list is copied, and
// parent->Properties() builds the parent's tables on the way. Last, each own property either
// replaces the same-named entry in place or is appended. For example, parent [Left, Top] with
// child Top and Width gives [Left, Top (the child's), Width].
void TMetaClass::EnsureTables() const
{
    std::call_once(tablesOnce_, [this] {
        // publish_ needs a non-const TMetaClass, but every member it changes is mutable.
        if (publish_)
            publish_(const_cast<TMetaClass&>(*this));
        if (const TMetaClass* parent = ClassParent())
            allProps_ = parent->Properties();
        for (const auto& own : ownProps_) {
            auto same = std::find_if(allProps_.begin(), allProps_.end(),
                                     [&](const TPropInfo* p) { return SameText(p->name, own->name); });
            if (same != allProps_.end())
                *same = own.get();
            else
                allProps_.push_back(own.get());
        }
    });
}

const std::vector<const TPropInfo*>& TMetaClass::Properties() const
{
    EnsureTables();
    return allProps_;
}

// This searches the merged list, so a property a descendant published again is found as the
// descendant's version.
const TPropInfo* TMetaClass::FindProperty(std::string_view name) const
{
    for (const TPropInfo* p : Properties())
        if (SameText(p->name, name))
            return p;
    return nullptr;
}

// Methods are not merged like properties. Each class on the chain has its tables built so its
// publish function has added its methods. The first match wins, so a descendant's method hides a
// parent's method of the same name.
const TMethodInfo* TMetaClass::FindMethod(std::string_view name) const
{
    for (const TMetaClass* c = this; c; c = c->ClassParent()) {
        c->EnsureTables();
        for (const auto& m : c->methods_)
            if (SameText(m->name, name))
                return m.get();
    }
    return nullptr;
}

const TMethodInfo* TMetaClass::FindMethod(const TMethodCode& code) const
{
    for (const TMetaClass* c = this; c; c = c->ClassParent()) {
        c->EnsureTables();
        for (const auto& m : c->methods_)
            if (m->code == code)
                return m.get();
    }
    return nullptr;
}

// Properties are held by unique_ptr, so a TPropInfo keeps its address when the vector grows;
// allProps_ relies on this because it stores raw pointers.
TPropInfo& TMetaClass::AddProperty(std::unique_ptr<TPropInfo> prop)
{
    ownProps_.push_back(std::move(prop));
    return *ownProps_.back();
}

void TMetaClass::AddMethod(std::unique_ptr<TMethodInfo> method)
{
    methods_.push_back(std::move(method));
}

// ---- TObject ----------------------------------------------------------------------------------------------

TClass TObject::StaticClass()
{
    // With no parent, factories or publish function, TObject ends every parent chain and cannot be
    // created through a factory.
    static const TMetaClass meta("TObject", nullptr, nullptr, nullptr, nullptr);
    return &meta;
}

// ---- Registry ---------------------------------------------------------------------------------------------

void RegisterClass(TClass c)
{
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // emplace never replaces an entry. Registering the same class again does nothing, while a
    // different class under the same name, ignoring case, throws.
    auto [it, added] = r.classes.emplace(Upper(c->ClassName()), c);
    if (!added && it->second != c)
        throw EFilerError("A class named " + c->ClassName() + " already exists");
}

void RegisterClasses(std::initializer_list<TClass> classes)
{
    for (TClass c : classes)
        RegisterClass(c);
}

// The entry is erased only when it is this very class, so unregistering a class whose name is held
// by another leaves that other class registered.
void UnRegisterClass(TClass c)
{
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.classes.find(Upper(c->ClassName()));
    if (it != r.classes.end() && it->second == c)
        r.classes.erase(it);
}

TClass GetClass(std::string_view name)
{
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.classes.find(Upper(name));
    return it == r.classes.end() ? nullptr : it->second;
}

TClass FindClass(std::string_view name)
{
    if (TClass c = GetClass(name))
        return c;
    // The message carries the name as asked for, not in upper case.
    throw EClassNotFound("Class " + std::string(name) + " not found");
}

TClassRegistrar::TClassRegistrar(TClass c)
{
    // At start-up: a second class of the same name keeps the first.
    auto& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // The result of emplace is ignored here, so this never throws.
    r.classes.emplace(Upper(c->ClassName()), c);
}
