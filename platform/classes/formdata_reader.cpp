// Reading form data into components: creation by class name, properties, events, references, Loaded.
#include <algorithm>
#include <map>
#include <mutex>

#include "classes/filer.h"
#include "classes/formdata.h"
#include "classes/stream.h"
#include "classes/typinfo.h"
#include "rtl/strings.h"
#include "platform/rtl/scope_guard.h"

namespace {

// Loaded roots (forms, data modules) that "Form.Component" references can reach, and references to roots
// not loaded yet, set when such a root arrives.
struct PendingReference {
    // Entries are matched by this pointer to drop them when that component goes or when its root's
    // read is abandoned.
    TComponent* holder;  // the component whose property (or nested object's property) it is
    // The object whose property is set: the holder itself, an object reached through a dotted
    // name, or a collection item.
    TPersistent* instance;
    const TPropInfo* prop;
    // A dotted path whose first part names a loaded root, as in Form2.Table1.
    std::string name;
};

// Recursive because ResolvePendingReferences holds the lock while calling FindGlobalComponent,
// which locks it again on the same thread.
std::recursive_mutex globalLock;
// Kept in load order; FindGlobalComponent searches from the back, so the most recently registered
// root with a name wins.
std::vector<TComponent*>& GlobalRoots()
{
    static std::vector<TComponent*> roots;
    return roots;
}
std::vector<PendingReference>& PendingReferences()
{
    static std::vector<PendingReference> pending;
    return pending;
}
// Keys are upper-cased on store and lookup, so class names match regardless of case.
std::map<std::string, std::string>& RegisteredFormData()
{
    static std::map<std::string, std::string> texts;
    return texts;
}

// Always yields at least one part: "Form2.Table1" gives {"Form2", "Table1"}, "Panel" gives
// {"Panel"}, and "a..b" gives {"a", "", "b"}.
std::vector<std::string> SplitDots(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Walks owned components by name from parts[from] on; a null base or any missing step gives null,
// and when from is past the end the base itself comes back.
TComponent* FindPath(TComponent* base, const std::vector<std::string>& parts, size_t from)
{
    for (size_t i = from; base && i < parts.size(); ++i) base = base->FindComponent(parts[i]);
    return base;
}

// Retries every queued cross-form reference against the current roots. i advances only past
// entries still unresolved, because erasing shifts the next entry into slot i.
void ResolvePendingReferences()
{
    std::lock_guard guard(globalLock);
    auto& pending = PendingReferences();
    for (size_t i = 0; i < pending.size();) {
        auto parts = SplitDots(pending[i].name);
        TComponent* target = FindPath(FindGlobalComponent(parts[0]), parts, 1);
        if (!target) {
            ++i;
            continue;
        }
        // The entry is copied before erase, which would leave a reference into the vector
        // dangling.
        PendingReference ref = pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        try {
            // The entry is already removed, so a rejected target is not retried later.
            ref.prop->setComp(ref.instance, target);
        } catch (const Exception&) {
            // a component of the wrong class: the reference stays empty
        }
    }
}

}  // namespace

// The form-data layer forgets a component that goes.
void FormDataForgetComponent(TComponent* component)
{
    // Drops the component from the roots and discards pending references it holds, so a later
    // resolution no longer writes into its objects.
    std::lock_guard guard(globalLock);
    auto& roots = GlobalRoots();
    roots.erase(std::remove(roots.begin(), roots.end(), component), roots.end());
    auto& pending = PendingReferences();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const PendingReference& r) { return r.holder == component; }),
                  pending.end());
}

TComponent* FindGlobalComponent(std::string_view name)
{
    std::lock_guard guard(globalLock);
    auto& roots = GlobalRoots();
    // The name comparison ignores case.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (SameText((*it)->Name(), name)) return *it;
    return nullptr;
}

// ---- TReader ----------------------------------------------------------------------------------------------

TReader::TReader(TComponent* Root, std::string PropName, const TFormValue& Value)
    : propName_(std::move(PropName)), value_(Value)
{
    // root_ belongs to the base TFiler, so it is set in the body; a base's members cannot appear
    // in the derived initializer list.
    root_ = Root;
}

int64_t TReader::ReadInteger() const
{
    if (value_.kind != TFormValue::vaInteger) throw EReadError("neplatná hodnota");
    return value_.integer;
}

bool TReader::ReadBoolean() const
{
    if (value_.kind == TFormValue::vaIdent) {
        if (SameText(value_.text, "True")) return true;
        if (SameText(value_.text, "False")) return false;
    }
    throw EReadError("neplatná hodnota");
}

double TReader::ReadFloat() const
{
    if (value_.kind == TFormValue::vaFloat) return value_.real;
    // Integers are accepted where a float is asked for: 3 reads as 3.0.
    if (value_.kind == TFormValue::vaInteger) return static_cast<double>(value_.integer);
    throw EReadError("neplatná hodnota");
}

std::string TReader::ReadString() const
{
    if (value_.kind != TFormValue::vaString) throw EReadError("neplatná hodnota");
    return value_.text;
}

std::string TReader::ReadIdent() const
{
    if (value_.kind != TFormValue::vaIdent) throw EReadError("neplatná hodnota");
    return value_.text;
}

void TReader::DefineProperty(const std::string& Name, const std::function<void(TReader&)>& ReadData,
                             const std::function<void(TWriter&)>&, bool)
{
    // DefineProperties defines every property of the class, but only the first whose name matches
    // the one being read runs; found_ stops a second definition of the same name from reading
    // again.
    if (found_ || !SameText(Name, propName_)) return;
    found_ = true;
    if (ReadData) ReadData(*this);
}

void TReader::DefineBinaryProperty(const std::string& Name, const std::function<void(TStream&)>& ReadData,
                                   const std::function<void(TStream&)>&, bool)
{
    if (found_ || !SameText(Name, propName_)) return;
    found_ = true;
    if (value_.kind != TFormValue::vaBinary) throw EReadError("neplatná hodnota");
    TMemoryStream stream;
    // An empty byte list writes nothing, and ReadData then sees an empty stream at position 0.
    if (!value_.bytes.empty())
        stream.WriteBuffer(value_.bytes.data(), static_cast<int64_t>(value_.bytes.size()));
    stream.SetPosition(0);
    if (ReadData) ReadData(stream);
}

// ---- The reading of one form ------------------------------------------------------------------------------

namespace {

// The class of a component that form data makes, checked: it exists and can be made. Form and line place the
// message, as the reader's other errors do.
TClass ComponentClass(const std::string& form, int line, const std::string& className)
{
    auto fail = [&](const char* what) {
        throw EFilerError(form + " (řádek " + std::to_string(line) + "): třída " + className + what);
    };
    TClass cls = GetClass(className);
    if (!cls) fail(" neexistuje");
    // The class must both derive from TComponent and be creatable through the registry.
    if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreateComponent()) fail(" není komponenta");
    return cls;
}

}  // namespace

class TFormReaderSession {
public:
    explicit TFormReaderSession(TComponent* root) : root_(root) {}

    // Reads one form-data tree into the root (an inherited form reads several, its ancestors' first).
    void Read(const TFormObject& obj)
    {
        // Messages name the form by the tree's name, else the root's name, else the class name.
        form_ = obj.name.empty() ? root_->Name() : obj.name;
        if (form_.empty()) form_ = obj.className;
        // The root may be of a class derived from the data's class, so an ancestor's data can be
        // read into a descendant form.
        if (!root_->ClassType()->InheritsFrom(obj.className))
            Fail(obj.line, "třída " + obj.className + " neodpovídá třídě " + root_->ClassName());
        // Only an unnamed root takes the data's name. Within its owner a clash gets a suffix:
        // Form1, then Form1_1, Form1_2, until the name is free or already the root's own.
        if (root_->Name().empty() && !obj.name.empty()) {
            std::string name = obj.name;
            if (TComponent* owner = root_->Owner())
                for (int n = 1; owner->FindComponent(name) && owner->FindComponent(name) != root_; ++n)
                    name = obj.name + "_" + std::to_string(n);
            Guard(obj.line, "", [&] { root_->SetName(name); });
        }
        StartLoading(root_);
        // The root's owner is the root itself, so components made here are owned by the form, not
        // by their visual parent.
        ReadBody(obj, root_, root_);
    }

    // References, then Loaded for every component read, in order.
    void Finish()
    {
        // References are resolved only after every tree is read, so a property may name a
        // component that appears later in the data.
        for (const auto& f : fixups_) ResolveReference(f);
        fixups_.clear();
        {
            std::lock_guard guard(globalLock);
            auto& roots = GlobalRoots();
            // The root becomes reachable by other forms before any Loaded runs.
            if (std::find(roots.begin(), roots.end(), root_) == roots.end()) roots.push_back(root_);
        }
        // csReading is cleared on all components before the first Loaded, so no Loaded sees a
        // sibling still reading.
        for (TComponent* c : loaded_) c->SetState(csReading, false);
        for (TComponent* c : loaded_) {
            c->SetState(csLoading, false);
            c->Loaded();
        }
        loaded_.clear();
        // Run last, so references queued earlier by other forms that name this root are now set.
        ResolvePendingReferences();
    }

    // After an error: the components this read made go again; the others leave the loading state.
    void Abandon() noexcept
    {
        // Walks created components newest first, taking each out of loaded_ before deleting it, so
        // the loop below never touches a deleted component.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), *it), loaded_.end());
            delete *it;
        }
        created_.clear();
        for (TComponent* c : loaded_) {
            c->SetState(csReading, false);
            c->SetState(csLoading, false);
        }
        loaded_.clear();
        std::lock_guard guard(globalLock);
        auto& pending = PendingReferences();
        // Pending references this session queued under root_ are dropped; those whose holder is
        // another component stay queued.
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const PendingReference& r) { return r.holder == root_; }),
                      pending.end());
    }

private:
    struct Fixup {
        TComponent* holder;
        TPersistent* instance;
        const TPropInfo* prop;
        std::string name;
        int line;
    };

    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw EFilerError(form_ + " (řádek " + std::to_string(line) + "): " + what);
    }

    // Runs f; a failure other than our own becomes "<form> (řádek N): <prop>: <message>".
    template <class F>
    void Guard(int line, const std::string& prop, F&& f)
    {
        // An EFilerError already carries form and line and passes through unchanged; any other
        // Exception gets them prefixed, and other exception types pass through untouched.
        try {
            f();
        } catch (const EFilerError&) {
            throw;
        } catch (const Exception& e) {
            Fail(line, prop.empty() ? e.Message() : prop + ": " + e.Message());
        }
    }

    void StartLoading(TComponent* c)
    {
        c->SetState(csLoading, true);
        // loaded_ keeps each component once in first-seen order, so with several trees (an
        // inherited form) each gets one Loaded.
        if (std::find(loaded_.begin(), loaded_.end(), c) == loaded_.end()) loaded_.push_back(c);
    }

    void ReadBody(const TFormObject& obj, TComponent* c, TComponent* owner)
    {
        // csReading is set only while the component's own properties are assigned and is cleared
        // before its children are read.
        c->SetState(csReading, true);
        for (const auto& prop : obj.properties) ReadProperty(c, c, prop);
        c->SetState(csReading, false);
        for (const auto& child : obj.children) ReadChild(child, c, owner);
    }

    void ReadChild(const TFormObject& obj, TComponent* parent, TComponent* owner)
    {
        TComponent* c = nullptr;
        if (obj.kind == TFormObject::okInherited) {
            // An inherited component already exists in the owner, which may differ from its parent
            // in the data.
            c = owner->FindComponent(obj.name);
            if (!c) Fail(obj.line, "komponenta " + obj.name + " neexistuje");
            if (!c->ClassType()->InheritsFrom(obj.className))
                Fail(obj.line, "třída " + obj.className + " neodpovídá třídě " + c->ClassName());
        } else {
            TClass cls = ComponentClass(form_, obj.line, obj.className);
            Guard(obj.line, "", [&] { c = cls->CreateComponent(owner); });
            // Recorded right after creation, so Abandon deletes it even if naming or parenting
            // then fails.
            created_.push_back(c);
            if (obj.kind == TFormObject::okInline) c->SetInline(true);
            Guard(obj.line, "", [&] { c->SetName(obj.name); });
        }
        StartLoading(c);
        Guard(obj.line, "", [&] { c->SetParentComponent(parent); });
        // An inline frame owns its own children, so their names and inherited lookups are resolved
        // within the frame.
        ReadBody(obj, c, obj.kind == TFormObject::okInline ? c : owner);
    }

    // Sets one property of instance (the component c or an object inside it), following dotted names.
    void ReadProperty(TComponent* c, TPersistent* instance, const TFormProperty& prop)
    {
        // "Font.Name" splits to {"Font", "Name"}: the loop fetches the Font object, then Name is
        // set on it. Each step before the last must be an Object property with a non-null value.
        auto parts = SplitDots(prop.name);
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            const TPropInfo* pi = instance->ClassType()->FindProperty(parts[i]);
            if (!pi || pi->kind != TPropKind::Object) Fail(prop.line, "vlastnost " + prop.name + " neexistuje");
            instance = pi->getObj(instance);
            if (!instance) Fail(prop.line, "vlastnost " + prop.name + " neexistuje");
        }
        const std::string& name = parts.back();
        // A published property wins; otherwise the class's DefineProperties is asked with a
        // TReader for the last name part.
        if (const TPropInfo* pi = instance->ClassType()->FindProperty(name)) {
            if (pi->IsReadOnly()) Fail(prop.line, "vlastnost " + prop.name + " je jen pro čtení");
            Guard(prop.line, prop.name, [&] { SetValue(c, instance, pi, prop); });
            return;
        }
        TReader reader(root_, name, prop.value);
        Guard(prop.line, prop.name, [&] { instance->DefineProperties(reader); });
        if (!reader.Found()) Fail(prop.line, "vlastnost " + prop.name + " neexistuje");
    }

    [[noreturn]] void BadValue(const TFormProperty& prop) const
    {
        Fail(prop.value.line, "neplatná hodnota vlastnosti " + prop.name);
    }

    // BadValue never returns, so no case falls into the next one.
    int64_t Ordinal(const TPropInfo* pi, const TFormProperty& prop)
    {
        const TFormValue& v = prop.value;
        switch (pi->kind) {
        case TPropKind::Boolean:
            if (v.kind == TFormValue::vaIdent && SameText(v.text, "True")) return 1;
            if (v.kind == TFormValue::vaIdent && SameText(v.text, "False")) return 0;
            BadValue(prop);
        case TPropKind::Enum:
            if (v.kind == TFormValue::vaIdent) {
                int index = pi->enumInfo->Find(v.text);
                if (index >= 0) return index;
            }
            BadValue(prop);
        case TPropKind::Set: {
            if (v.kind != TFormValue::vaSet) BadValue(prop);
            uint64_t bits = 0;
            for (const auto& n : v.names) {
                int index = pi->enumInfo->Find(n);
                // Set members map to bit positions 0 to 63: members at indices 0 and 1 give bits
                // 0b11, the value 3.
                if (index < 0 || index >= 64) BadValue(prop);
                bits |= uint64_t(1) << index;
            }
            return static_cast<int64_t>(bits);
        }
        case TPropKind::Char: {
            // A Char takes an integer code or a one-character string; "é", two bytes in UTF-8, is
            // one code point and gives 233.
            if (v.kind == TFormValue::vaInteger) return v.integer;
            if (v.kind != TFormValue::vaString) BadValue(prop);
            auto chars = Utf8ToU32(v.text);
            if (chars.size() != 1) BadValue(prop);
            return static_cast<int64_t>(chars[0]);
        }
        default: {  // Integer, Color
            if (v.kind == TFormValue::vaInteger) return v.integer;
            int64_t value = 0;
            // An identifier is accepted only when the property names an identifier type that maps
            // it to an integer.
            if (v.kind == TFormValue::vaIdent && !pi->identType.empty() && IdentToInteger(pi->identType, v.text, value))
                return value;
            BadValue(prop);
        }
        }
    }

    void SetValue(TComponent* c, TPersistent* instance, const TPropInfo* pi, const TFormProperty& prop)
    {
        const TFormValue& v = prop.value;
        switch (pi->kind) {
        case TPropKind::String:
            if (v.kind != TFormValue::vaString) BadValue(prop);
            pi->setStr(instance, v.text);
            break;
        case TPropKind::Float:
        case TPropKind::Currency:
            if (v.kind == TFormValue::vaFloat) pi->setFloat(instance, v.real);
            else if (v.kind == TFormValue::vaInteger) pi->setFloat(instance, static_cast<double>(v.integer));
            else BadValue(prop);
            break;
        case TPropKind::Component:
            if (v.kind != TFormValue::vaIdent) BadValue(prop);
            // nil clears the reference at once; any other name is queued and resolved in Finish.
            if (SameText(v.text, "nil")) pi->setComp(instance, nullptr);
            else fixups_.push_back({c, instance, pi, v.text, prop.line});
            break;
        case TPropKind::Object:
            // An object property cannot be assigned whole; its contents are reached only through
            // dotted names.
            BadValue(prop);
        case TPropKind::Collection: {
            if (v.kind != TFormValue::vaCollection) BadValue(prop);
            auto* collection = static_cast<TCollection*>(pi->getObj(instance));
            if (!collection) BadValue(prop);
            TUpdateGuard update(collection);
            // Existing items are replaced, not merged: the collection is cleared, then each data
            // item gets one Add and its properties, with c as the holder of any references inside.
            collection->Clear();
            for (const auto& item : v.items) {
                TCollectionItem* it = collection->Add();
                for (const auto& p : item.properties) ReadProperty(c, it, p);
            }
            break;
        }
        case TPropKind::Strings: {
            if (v.kind != TFormValue::vaList) BadValue(prop);
            std::vector<std::string> lines;
            for (const auto& item : v.list) {
                // Every list element must be a string; one other value rejects the whole list.
                if (item.kind != TFormValue::vaString) BadValue(prop);
                lines.push_back(item.text);
            }
            pi->setList(instance, lines);
            break;
        }
        case TPropKind::Event: {
            if (v.kind != TFormValue::vaIdent) BadValue(prop);
            if (SameText(v.text, "nil")) {
                pi->setEvent(instance, nullptr, root_);
                break;
            }
            // Handlers are looked up in the root's method table and bound to the root, and the
            // signatures must match exactly.
            const TMethodInfo* m = root_->ClassType()->FindMethod(v.text);
            if (!m) Fail(prop.line, "metoda " + v.text + " neexistuje");
            if (*m->sig != *pi->eventSig)
                Fail(prop.line, "metoda " + v.text + " nemá parametry události " + prop.name);
            pi->setEvent(instance, m, root_);
            break;
        }
        default:
            pi->setOrd(instance, Ordinal(pi, prop));
            break;
        }
    }

    void ResolveReference(const Fixup& f)
    {
        auto parts = SplitDots(f.name);
        // The first part is tried as the root's own name, then as a component the root owns, then
        // as another loaded root.
        TComponent* base = SameText(parts[0], root_->Name()) ? root_ : root_->FindComponent(parts[0]);
        if (!base) base = FindGlobalComponent(parts[0]);
        TComponent* target = FindPath(base, parts, 1);
        if (!target) {
            // Only a multi-part name whose first part found nothing is queued for later; a missing
            // single name, or a missing tail under a found base, fails.
            if (parts.size() > 1 && !base) {  // another form, not loaded yet: set when it is
                std::lock_guard guard(globalLock);
                PendingReferences().push_back({f.holder, f.instance, f.prop, f.name});
                return;
            }
            Fail(f.line, "komponenta " + f.name + " neexistuje");
        }
        // When the property restricts the class, the target must derive from it.
        if (f.prop->refClass && !target->InheritsFrom(f.prop->refClass()))
            Fail(f.line, "komponenta " + f.name + " nepatří do třídy " + f.prop->refClass()->ClassName());
        Guard(f.line, f.prop->name, [&] { f.prop->setComp(f.instance, target); });
    }

    TComponent* root_;
    std::string form_;
    std::vector<TComponent*> loaded_;
    std::vector<TComponent*> created_;
    std::vector<Fixup> fixups_;
};

namespace {

void ReadTrees(TComponent* root, const std::vector<TFormObject>& trees)
{
    // One session over all trees, so references resolve and Loaded runs once after the last tree;
    // any exception abandons the read and is rethrown.
    TFormReaderSession session(root);
    try {
        for (const auto& tree : trees) session.Read(tree);
        session.Finish();
    } catch (...) {
        session.Abandon();
        throw;
    }
}

}  // namespace

TComponent* ReadComponentFromText(std::string_view text, TComponent* Root, TComponent* Owner)
{
    TFormObject tree = ParseFormData(text);
    if (Root) {
        ReadTrees(Root, {tree});
        return Root;
    }
    // Here the form label is the tree's name, or its class name when the tree is unnamed.
    TClass cls = ComponentClass(tree.name.empty() ? tree.className : tree.name, tree.line, tree.className);
    TComponent* root = cls->CreateComponent(Owner);
    try {
        ReadTrees(root, {tree});
    } catch (...) {
        // Abandon already deleted the children this read made; the root made here is deleted too.
        delete root;
        throw;
    }
    return root;
}

void RegisterFormData(const std::string& className, std::string text)
{
    std::lock_guard guard(globalLock);
    RegisteredFormData()[UpperCase(className)] = std::move(text);
}

bool LoadFormDataResource(const std::string& name, std::string& text);  // formdata_res_*.cpp

std::optional<std::string> FindFormData(const std::string& className)
{
    {
        // The lock covers only the registry lookup, returning a copy; resource loading runs
        // unlocked.
        std::lock_guard guard(globalLock);
        auto it = RegisteredFormData().find(UpperCase(className));
        if (it != RegisteredFormData().end()) return it->second;
    }
    std::string text;
    if (LoadFormDataResource(className, text)) return text;
    return std::nullopt;
}

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor)
{
    std::vector<TClass> chain;
    // The chain runs from the instance's class up to, not including, RootAncestor. For TForm2
    // deriving from TForm1 deriving from TForm with RootAncestor TForm, it holds {TForm2, TForm1},
    // and TForm1's data is read first.
    for (TClass c = Instance->ClassType(); c && c != RootAncestor; c = c->ClassParent()) chain.push_back(c);
    std::vector<TFormObject> trees;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto text = FindFormData((*it)->ClassName())) trees.push_back(ParseFormData(*text, (*it)->ClassName()));
    if (trees.empty()) return false;
    ReadTrees(Instance, trees);
    return true;
}

TComponent* ReadComponentRes(const std::string& ResName, TComponent* Instance)
{
    auto text = FindFormData(ResName);
    if (!text) throw EResNotFound("data formuláře " + ResName + " nenalezena");
    // No owner is passed, so a component made here belongs to the caller.
    return ReadComponentFromText(*text, Instance);
}
