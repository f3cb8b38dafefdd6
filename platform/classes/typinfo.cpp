// Published property tables: enumeration names and integer identifiers.
#include "platform/classes/typinfo.h"

#include <map>
#include <mutex>

#include "platform/rtl/strings.h"

// Compares without case and returns the first match: for names {"alNone", "alTop"}, Find("ALTOP")
// gives 1, and an unknown name gives -1.
int TEnumInfo::Find(std::string_view name) const
{
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], name))
            return static_cast<int>(i);
    return -1;
}

namespace {
struct IntegerConsts {
    TIdentToInt identToInt;
    TIntToIdent intToIdent;
};
std::mutex constsLock;
// A function-local static, so the map is built on first use even when another file's static
// initializer registers converters.
std::map<std::string, IntegerConsts>& Consts()
{
    static std::map<std::string, IntegerConsts> map;
    return map;
}
} // namespace

void RegisterIntegerConsts(const std::string& typeName, TIdentToInt identToInt, TIntToIdent intToIdent)
{
    std::lock_guard guard(constsLock);
    // Registering the same type name again replaces its earlier pair of converters.
    Consts()[typeName] = {identToInt, intToIdent};
}

bool IdentToInteger(const std::string& typeName, std::string_view ident, int64_t& value)
{
    std::lock_guard guard(constsLock);
    auto it = Consts().find(typeName);
    // False when the type has no entry, has no such converter, or its converter rejects the ident.
    return it != Consts().end() && it->second.identToInt && it->second.identToInt(ident, value);
}

bool IntegerToIdent(const std::string& typeName, int64_t value, std::string& ident)
{
    std::lock_guard guard(constsLock);
    auto it = Consts().find(typeName);
    return it != Consts().end() && it->second.intToIdent && it->second.intToIdent(value, ident);
}

// Object, Collection and Strings are never read-only, since they are filled in place; every other
// kind is read-only when its setter is empty.
bool TPropInfo::IsReadOnly() const
{
    switch (kind) {
        case TPropKind::Object:
        case TPropKind::Collection:
        case TPropKind::Strings:
            return false; // filled in place
        case TPropKind::Float:
        case TPropKind::Currency:
            return !setFloat;
        case TPropKind::String:
            return !setStr;
        case TPropKind::Component:
            return !setComp;
        case TPropKind::Event:
            return !setEvent;
        default:
            return !setOrd;
    }
}
