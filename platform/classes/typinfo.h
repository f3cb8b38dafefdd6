// Published property and method tables: what form data can set on an object, and how.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/sets.h"

enum class TPropKind {
    Integer, // any integer type; may have identifiers (TCursor crDefault ...)
    Enum, // an enumeration with its names
    Set, // TSet<enumeration>
    Boolean,
    String, // UTF-8
    Char, // one character (a code point)
    Float,
    Currency, // four decimal places
    Color, // an integer with colour names (clRed ...), converters registered as "TColor"
    Component, // a reference to a component, resolved once the whole form is read
    Object, // a nested persistent object (font, pen ...) written as Font.Name = ...
    Collection, // a TCollection written as <item ... end>
    Strings, // a string list written as ('a' 'b')
    Event, // a handler bound by name through the root's method table
};

// The names of an enumeration's values, in order. Declared once per enumeration type with
// DECLARE_ENUM_NAMES(TAlign, "alNone", "alTop", ...) at namespace scope beside the enum.
struct TEnumInfo {
    std::string typeName;
    std::vector<std::string> names;
    int Find(std::string_view name) const; // -1 when unknown (compared without case)
};

#define DECLARE_ENUM_NAMES(Enum, ...)                      \
    inline const TEnumInfo& EnumInfoOf(Enum*)              \
    {                                                      \
        static const TEnumInfo info{#Enum, {__VA_ARGS__}}; \
        return info;                                       \
    }

template <class E>
const TEnumInfo& EnumInfo()
{
    return EnumInfoOf(static_cast<E*>(nullptr));
}

// Names for integer values of a type ("TColor": clRed <-> 0x0000FF). The graphics layer registers the
// colour names; without a converter values are written and read as numbers.
using TIdentToInt = bool (*)(std::string_view ident, int64_t& value);
using TIntToIdent = bool (*)(int64_t value, std::string& ident);
void RegisterIntegerConsts(const std::string& typeName, TIdentToInt identToInt, TIntToIdent intToIdent);
bool IdentToInteger(const std::string& typeName, std::string_view ident, int64_t& value);
bool IntegerToIdent(const std::string& typeName, int64_t value, std::string& ident);

class TPropInfo {
public:
    std::string name;
    TPropKind kind = TPropKind::Integer;
    const TEnumInfo* enumInfo = nullptr; // Enum and Set
    std::string identType; // Integer and Color: the name the ident converters go by
    TClass (*refClass)() = nullptr; // Component: the class a referenced component must have
    const std::type_info* eventSig = nullptr;

    std::function<int64_t(const TObject*)> getOrd; // Integer, Enum, Set (bits), Boolean, Char, Color
    std::function<void(TObject*, int64_t)> setOrd;
    std::function<double(const TObject*)> getFloat; // Float, Currency
    std::function<void(TObject*, double)> setFloat;
    std::function<std::string(const TObject*)> getStr;
    std::function<void(TObject*, const std::string&)> setStr;
    std::function<TPersistent*(const TObject*)> getObj; // Object, Collection, Component
    std::function<void(TObject*, TComponent*)> setComp;
    std::function<std::vector<std::string>(const TObject*)> getList; // Strings
    std::function<void(TObject*, const std::vector<std::string>&)> setList;
    std::function<TEventBase(const TObject*)> getEvent;
    // Binds the event to target's method (null method: clears it).
    std::function<void(TObject*, const TMethodInfo*, TObject* target)> setEvent;

    bool hasDefault = false;
    int64_t defOrd = 0;
    double defFloat = 0;
    std::string defStr;
    std::function<bool(const TObject*)> stored; // empty: always stored

    // A default makes the writer skip a value equal to it. Ordinal properties without one are always written;
    // strings default to '' and floats to 0.
    TPropInfo& Default(int64_t value)
    {
        hasDefault = true;
        defOrd = value;
        return *this;
    }
    TPropInfo& NoDefault()
    {
        hasDefault = false;
        return *this;
    }
    TPropInfo& Stored(bool value)
    {
        stored = [value](const TObject*) { return value; };
        return *this;
    }
    template <class C>
    TPropInfo& Stored(bool (C::*isStored)() const)
    {
        stored = [isStored](const TObject* o) { return (static_cast<const C*>(o)->*isStored)(); };
        return *this;
    }
    TPropInfo& Idents(std::string typeName)
    {
        identType = std::move(typeName);
        return *this;
    }

    bool IsStored(const TObject* o) const { return !stored || stored(o); }
    bool IsReadOnly() const;
};

// A published method: a handler the form data can name.
class TMethodInfo {
public:
    std::string name;
    const std::type_info* sig = nullptr;
    TMethodCode code;
    // *event = TEvent<Sig>(target, method), named.
    std::function<void(TObject* target, void* event)> bind;
};

// ---- Publishing -------------------------------------------------------------------------------------------
// A class publishes in a static function of its own:
//     static void Publish(TPublisher<TButton>& p);
//     void TButton::Publish(TPublisher<TButton>& p) {
//         p.Integer("Left", &TButton::Left, &TButton::SetLeft, 0);
//         p.Event("OnClick", &TButton::OnClick, &TButton::SetOnClick);
//     }
// and a form publishes its handlers: p.Method("Button1Click", &TForm1::Button1Click).
namespace typinfo_detail {
template <class T>
int64_t ToOrd(T v)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v));
    else
        return static_cast<int64_t>(v);
}
template <class T>
T FromOrd(int64_t v)
{
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v != 0;
    } else {
        using L = std::numeric_limits<T>;
        if (v < static_cast<int64_t>(L::min()) ||
            (L::max() <= uint64_t(INT64_MAX) && v > static_cast<int64_t>(L::max())))
            throw ERangeError("Range check error");
        return static_cast<T>(v);
    }
}
template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {
    using Enum = E;
};

template <class C, class G>
using GetType = std::remove_cvref_t<std::invoke_result_t<G, const C*>>;
} // namespace typinfo_detail

template <class C>
class TPublisher {
public:
    explicit TPublisher(TMetaClass& meta) : meta_(meta) {}

    template <class G, class S>
    TPropInfo& Integer(std::string name, G get, S set, std::optional<int64_t> def = {})
    {
        using T = typinfo_detail::GetType<C, G>;
        auto& p = Ordinal<T>(std::move(name), TPropKind::Integer, get, set);
        if (def)
            p.Default(*def);
        return p;
    }
    template <class G, class S>
    TPropInfo& Color(std::string name, G get, S set, std::optional<int64_t> def = {})
    {
        using T = typinfo_detail::GetType<C, G>;
        auto& p = Ordinal<T>(std::move(name), TPropKind::Color, get, set);
        p.identType = "TColor";
        if (def)
            p.Default(*def);
        return p;
    }
    template <class G, class S>
    TPropInfo& Boolean(std::string name, G get, S set, std::optional<bool> def = {})
    {
        auto& p = Ordinal<bool>(std::move(name), TPropKind::Boolean, get, set);
        if (def)
            p.Default(*def ? 1 : 0);
        return p;
    }
    template <class G, class S>
    TPropInfo& Char(std::string name, G get, S set, std::optional<char32_t> def = {})
    {
        using T = typinfo_detail::GetType<C, G>;
        auto& p = Ordinal<T>(std::move(name), TPropKind::Char, get, set);
        if (def)
            p.Default(static_cast<int64_t>(*def));
        return p;
    }
    template <class G, class S>
    TPropInfo& Enum(std::string name, G get, S set, std::optional<typinfo_detail::GetType<C, G>> def = {})
    {
        using E = typinfo_detail::GetType<C, G>;
        static_assert(std::is_enum_v<E>, "Enum properties need an enumeration getter");
        auto& p = Ordinal<E>(std::move(name), TPropKind::Enum, get, set);
        p.enumInfo = &EnumInfo<E>();
        if (def)
            p.Default(typinfo_detail::ToOrd(*def));
        return p;
    }
    template <class G, class S>
    TPropInfo& Set(std::string name, G get, S set, typinfo_detail::GetType<C, G> def = {})
    {
        using T = typinfo_detail::GetType<C, G>;
        using E = typename typinfo_detail::IsTSet<T>::Enum;
        auto& p = Add(std::move(name), TPropKind::Set);
        p.enumInfo = &EnumInfo<E>();
        p.getOrd = [get](const TObject* o) { return static_cast<int64_t>(std::invoke(get, Self(o)).Bits()); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.setOrd = [set](TObject* o, int64_t v) {
                std::invoke(set, Self(o), T::FromBits(static_cast<uint64_t>(v)));
            };
        p.Default(static_cast<int64_t>(def.Bits()));
        return p;
    }
    template <class G, class S>
    TPropInfo& String(std::string name, G get, S set, std::string def = {})
    {
        auto& p = Add(std::move(name), TPropKind::String);
        p.getStr = [get](const TObject* o) { return std::string(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.setStr = [set](TObject* o, const std::string& v) { std::invoke(set, Self(o), v); };
        p.defStr = std::move(def);
        return p;
    }
    template <class G, class S>
    TPropInfo& Float(std::string name, G get, S set, double def = 0)
    {
        return Floating(std::move(name), TPropKind::Float, get, set, def);
    }
    template <class G, class S>
    TPropInfo& Currency(std::string name, G get, S set, double def = 0)
    {
        return Floating(std::move(name), TPropKind::Currency, get, set, def);
    }
    // A reference to another component (null by default). The setter should ask for a free notification.
    template <class G, class S>
    TPropInfo& Component(std::string name, G get, S set)
    {
        using P = typinfo_detail::GetType<C, G>;
        using T = std::remove_pointer_t<P>;
        static_assert(std::is_base_of_v<TComponent, T>, "Component properties hold component pointers");
        auto& p = Add(std::move(name), TPropKind::Component);
        p.refClass = &T::StaticClass;
        p.getObj = [get](const TObject* o) -> TPersistent* { return std::invoke(get, Self(o)); };
        p.setComp = [set](TObject* o, TComponent* c) {
            T* t = c ? dynamic_cast<T*>(c) : nullptr;
            if (c && !t)
                throw EInvalidCast("Invalid class typecast");
            std::invoke(set, Self(o), t);
        };
        return p;
    }
    // A persistent object the class owns (a font, a pen): its own properties are read and written.
    template <class G>
    TPropInfo& Object(std::string name, G get)
    {
        auto& p = Add(std::move(name), TPropKind::Object);
        p.getObj = [get](const TObject* o) -> TPersistent* { return std::invoke(get, Self(o)); };
        return p;
    }
    template <class G>
    TPropInfo& Collection(std::string name, G get)
    {
        using T = std::remove_pointer_t<typinfo_detail::GetType<C, G>>;
        static_assert(std::is_base_of_v<TCollection, T>, "Collection properties hold collections");
        auto& p = Add(std::move(name), TPropKind::Collection);
        p.getObj = [get](const TObject* o) -> TPersistent* { return std::invoke(get, Self(o)); };
        return p;
    }
    // A string list: any class with Count(), Strings(i), Clear() and Add(s).
    template <class G>
    TPropInfo& Strings(std::string name, G get)
    {
        auto& p = Add(std::move(name), TPropKind::Strings);
        p.getList = [get](const TObject* o) {
            auto* list = std::invoke(get, Self(o));
            std::vector<std::string> out;
            if (list)
                for (int i = 0; i < list->Count(); ++i)
                    out.push_back(std::string(list->Strings(i)));
            return out;
        };
        p.setList = [get](TObject* o, const std::vector<std::string>& v) {
            auto* list = std::invoke(get, static_cast<const C*>(Self(o)));
            if (!list)
                return;
            list->Clear();
            for (const auto& s : v)
                list->Add(s);
        };
        return p;
    }
    // An event held in a field of the class.
    template <class Sig>
    TPropInfo& Event(std::string name, TEvent<Sig> C::*field)
    {
        return Event(
            std::move(name), [field](const C* c) -> const TEvent<Sig>& { return c->*field; },
            [field](C* c, const TEvent<Sig>& e) { c->*field = e; });
    }
    // An event behind a getter and a setter.
    template <class G, class S>
    TPropInfo& Event(std::string name, G get, S set)
    {
        using Ev = typinfo_detail::GetType<C, G>;
        auto& p = Add(std::move(name), TPropKind::Event);
        p.eventSig = &typeid(typename Ev::Signature);
        p.getEvent = [get](const TObject* o) -> TEventBase { return std::invoke(get, Self(o)); };
        p.setEvent = [set](TObject* o, const TMethodInfo* m, TObject* target) {
            Ev e;
            if (m)
                m->bind(target, &e);
            std::invoke(set, Self(o), e);
        };
        return p;
    }
    // A handler form data can bind by name.
    template <class R, class... A>
    void Method(std::string name, R (C::*method)(A...))
    {
        auto m = std::make_unique<TMethodInfo>();
        m->sig = &typeid(R(A...));
        m->code = TMethodCode::Of(method);
        m->bind = [method, n = name](TObject* target, void* event) {
            C* c = dynamic_cast<C*>(target);
            if (!c)
                throw EInvalidCast("Invalid class typecast");
            auto& e = *static_cast<TEvent<R(A...)>*>(event);
            e = TEvent<R(A...)>(c, method);
            e.SetMethodName(n);
        };
        m->name = std::move(name);
        meta_.AddMethod(std::move(m));
    }

private:
    static const C* Self(const TObject* o) { return static_cast<const C*>(o); }
    static C* Self(TObject* o) { return static_cast<C*>(o); }

    TPropInfo& Add(std::string name, TPropKind kind)
    {
        auto p = std::make_unique<TPropInfo>();
        p->name = std::move(name);
        p->kind = kind;
        return meta_.AddProperty(std::move(p));
    }
    template <class T, class G, class S>
    TPropInfo& Ordinal(std::string name, TPropKind kind, G get, S set)
    {
        auto& p = Add(std::move(name), kind);
        p.getOrd = [get](const TObject* o) { return typinfo_detail::ToOrd(static_cast<T>(std::invoke(get, Self(o)))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.setOrd = [set](TObject* o, int64_t v) { std::invoke(set, Self(o), typinfo_detail::FromOrd<T>(v)); };
        return p;
    }
    template <class G, class S>
    TPropInfo& Floating(std::string name, TPropKind kind, G get, S set, double def)
    {
        using T = typinfo_detail::GetType<C, G>;
        auto& p = Add(std::move(name), kind);
        p.getFloat = [get](const TObject* o) { return static_cast<double>(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.setFloat = [set](TObject* o, double v) { std::invoke(set, Self(o), static_cast<T>(v)); };
        p.defFloat = def;
        return p;
    }

    TMetaClass& meta_;
};

// ---- Class definitions ------------------------------------------------------------------------------------
// What IMPLEMENT_CLASS makes of a class: factories where the class can be made, and its Publish function.
template <class C>
struct TClassInfo {
    static TMetaClass::ComponentFactory Component()
    {
        if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                      requires(TComponent * o) { new C(o); })
            return [](TComponent* owner) -> TComponent* { return new C(owner); };
        else
            return nullptr;
    }
    static TMetaClass::ItemFactory Item()
    {
        if constexpr (std::is_base_of_v<TCollectionItem, C> && !std::is_abstract_v<C> &&
                      requires(TCollection * c) { new C(c); })
            return [](TCollection* c) -> TCollectionItem* { return new C(c); };
        else
            return nullptr;
    }
    static TMetaClass::PublishFn Publish()
    {
        if constexpr (requires { &C::Publish; }) {
            if constexpr (std::is_same_v<decltype(&C::Publish), void (*)(TPublisher<C>&)>)
                return [](TMetaClass& meta) {
                    TPublisher<C> p(meta);
                    C::Publish(p);
                };
        }
        return nullptr;
    }
    static TClass Parent() { return C::inherited::StaticClass(); }
};

struct TClassRegistrar {
    explicit TClassRegistrar(TClass c);
};

// IMPLEMENT_CLASS_AS gives a class a run-time name other than its C++ name: the name form data, window
// classes and stored placements know it by. Keeps files written by earlier builds readable when a class is
// renamed in the code.
#define IMPLEMENT_CLASS_AS(Class, StoredName)                                                                \
    TClass Class::StaticClass()                                                                              \
    {                                                                                                        \
        static const TMetaClass meta(StoredName, &TClassInfo<Class>::Parent, TClassInfo<Class>::Component(), \
                                     TClassInfo<Class>::Item(), TClassInfo<Class>::Publish());               \
        return &meta;                                                                                        \
    }                                                                                                        \
    static const TClassRegistrar Class##_registrar_(Class::StaticClass());

#define IMPLEMENT_CLASS(Class) IMPLEMENT_CLASS_AS(Class, #Class)
