// Writing components as form data: only stored, non-default values (or, for an inherited form, what differs
// from the ancestor).
#include <cmath>

#include "classes/filer.h"
#include "classes/formdata.h"
#include "classes/stream.h"
#include "classes/typinfo.h"
#include "rtl/strings.h"
#include "platform/rtl/scope_guard.h"

// ---- TWriter ----------------------------------------------------------------------------------------------

TWriter::TWriter(TComponent* Root, TPersistent* Ancestor, std::string Prefix, std::vector<TFormProperty>& Out)
    : prefix_(std::move(Prefix)), out_(Out)
{
    root_ = Root;
    ancestor_ = Ancestor;
}

// Each Write method only stores a value in pending_. DefineProperty later turns that value into a
// property.
void TWriter::WriteInteger(int64_t Value)
{
    TFormValue v;
    v.kind = TFormValue::vaInteger;
    v.integer = Value;
    WriteValue(std::move(v));
}

void TWriter::WriteBoolean(bool Value) { WriteIdent(Value ? "True" : "False"); }

void TWriter::WriteFloat(double Value)
{
    if (!std::isfinite(Value)) throw EWriteError("Invalid floating point value");
    TFormValue v;
    v.kind = TFormValue::vaFloat;
    v.real = Value;
    WriteValue(std::move(v));
}

void TWriter::WriteString(const std::string& Value)
{
    TFormValue v;
    v.kind = TFormValue::vaString;
    v.text = Value;
    WriteValue(std::move(v));
}

void TWriter::WriteIdent(const std::string& Value)
{
    if (!IsValidIdent(Value)) throw EWriteError("Invalid identifier " + Value);
    TFormValue v;
    v.kind = TFormValue::vaIdent;
    v.text = Value;
    WriteValue(std::move(v));
}

void TWriter::WriteValue(TFormValue Value)
{
    // A single DefineProperty callback may write only one value. A second write throws.
    if (pending_) throw EWriteError("A defined property holds one value");
    pending_ = std::move(Value);
}

void TWriter::DefineProperty(const std::string& Name, const std::function<void(TReader&)>&,
                             const std::function<void(TWriter&)>& WriteData, bool HasData)
{
    // The reader callback is not used when writing. Nothing is emitted when HasData is false or no
    // writer callback is given.
    if (!HasData || !WriteData) return;
    // pending_ is cleared before the callback runs, so a callback that writes nothing produces no
    // property. prefix_ makes a name such as "Font." plus Name for sub-objects.
    pending_.reset();
    WriteData(*this);
    if (!pending_) return;
    out_.push_back({prefix_ + Name, std::move(*pending_), 0});
    pending_.reset();
}

void TWriter::DefineBinaryProperty(const std::string& Name, const std::function<void(TStream&)>&,
                                   const std::function<void(TStream&)>& WriteData, bool HasData)
{
    if (!HasData || !WriteData) return;
    TMemoryStream stream;
    WriteData(stream);
    TFormValue v;
    v.kind = TFormValue::vaBinary;
    auto* bytes = static_cast<const uint8_t*>(stream.Memory());
    // Memory() may be null for an empty stream, and then the value is an empty blob.
    if (bytes) v.bytes.assign(bytes, bytes + stream.Size());
    out_.push_back({prefix_ + Name, std::move(v), 0});
}

// ---- The writing of one form ------------------------------------------------------------------------------

namespace {

class TFormWriterSession {
public:
    TFormWriterSession(TComponent* root, TComponent* ancestor) : root_(root), ancestorRoot_(ancestor) {}

    TFormObject WriteRoot()
    {
        TFormObject obj = WriteComponent(root_, ancestorRoot_);
        // Only the root's kind is set here from ancestorRoot_. WriteComponent would have chosen
        // object or inline for it, because it compares c with root_.
        if (ancestorRoot_) obj.kind = TFormObject::okInherited;
        return obj;
    }

private:
    TFormObject WriteComponent(TComponent* c, TComponent* ancestor)
    {
        TFormObject obj;
        // A non-root component is marked inherited only when a component of the same name was
        // found in the ancestor form.
        obj.kind = ancestor && c != root_ ? TFormObject::okInherited
                   : c->ComponentState().Contains(csInline) ? TFormObject::okInline
                                                             : TFormObject::okObject;
        obj.name = c->Name();
        obj.className = c->ClassName();
        c->SetState(csWriting, true);
        // The guard clears csWriting even when a value throws EWriteError partway through.
        TScopeGuard restore([&] { c->SetState(csWriting, false); });
        WriteProperties(c, ancestor, "", obj.properties);
        c->GetChildren(
            [&](TComponent* child) {
                // Children are matched to the ancestor by name in the whole ancestor form, not
                // under the matching ancestor parent.
                TComponent* childAncestor = ancestorRoot_ ? ancestorRoot_->FindComponent(child->Name()) : nullptr;
                obj.children.push_back(WriteComponent(child, childAncestor));
            },
            root_);
        return obj;
    }

    void WriteProperties(TPersistent* instance, TPersistent* ancestor, const std::string& prefix,
                         std::vector<TFormProperty>& out)
    {
        // With a different class, the property lists cannot be matched, so this instance is
        // written against defaults instead.
        if (ancestor && ancestor->ClassType() != instance->ClassType()) ancestor = nullptr;
        for (const TPropInfo* pi : instance->ClassType()->Properties()) {
            if (!pi->IsStored(instance)) continue;
            if (pi->kind == TPropKind::Object) {
                TPersistent* sub = pi->getObj(instance);
                TPersistent* ancestorSub = ancestor ? pi->getObj(ancestor) : nullptr;
                // Object properties are flattened into dotted names, such as Font.Size, instead of
                // nested objects. A null sub-object writes nothing.
                if (sub) WriteProperties(sub, ancestorSub, prefix + pi->name + ".", out);
                continue;
            }
            std::optional<TFormValue> value = ValueOf(instance, pi);
            if (ancestor) {
                // The comparison uses TFormValue equality, so collections and lists are compared
                // element by element.
                if (ValueOf(ancestor, pi) == value) continue;
                if (!value) continue;  // cleared in the descendant: nothing to say in text
            } else if (!value || IsDefault(instance, pi)) {
                continue;
            }
            out.push_back({prefix + pi->name, std::move(*value), 0});
        }
        // Defined properties are appended after the published ones, with the same prefix and
        // output list.
        TWriter writer(root_, ancestor, prefix, out);
        instance->DefineProperties(writer);
    }

    static bool IsDefault(TPersistent* instance, const TPropInfo* pi)
    {
        switch (pi->kind) {
        case TPropKind::String:
            return pi->getStr(instance) == pi->defStr;
        case TPropKind::Float:
        case TPropKind::Currency:
            // Floats compare exactly, so a value that differs from the default only by rounding is
            // still written.
            return pi->getFloat(instance) == pi->defFloat;
        case TPropKind::Collection:
            return static_cast<TCollection*>(pi->getObj(instance))->Count() == 0;
        case TPropKind::Strings:
            return pi->getList(instance).empty();
        case TPropKind::Component:
        case TPropKind::Event:
            return false;  // ValueOf says nullopt when empty
        default:
            // An ordinal counts as default only when the property declares one.
            return pi->hasDefault && pi->getOrd(instance) == pi->defOrd;
        }
    }

    // The value as form data, or nullopt when there is nothing to write (no reference, no handler).
    std::optional<TFormValue> ValueOf(TPersistent* instance, const TPropInfo* pi)
    {
        TFormValue v;
        switch (pi->kind) {
        case TPropKind::String:
            v.kind = TFormValue::vaString;
            v.text = pi->getStr(instance);
            return v;
        case TPropKind::Float:
        case TPropKind::Currency: {
            double d = pi->getFloat(instance);
            if (!std::isfinite(d)) throw EWriteError("Invalid floating point value in " + pi->name);
            // Currency is rounded to four decimals, so 1.23456 becomes 12345.6, which rounds to
            // 12346, giving 1.2346.
            if (pi->kind == TPropKind::Currency) d = std::round(d * 10000.0) / 10000.0;
            v.kind = TFormValue::vaFloat;
            v.real = d;
            return v;
        }
        case TPropKind::Boolean:
            v.kind = TFormValue::vaIdent;
            v.text = pi->getOrd(instance) ? "True" : "False";
            return v;
        case TPropKind::Enum: {
            int64_t index = pi->getOrd(instance);
            if (index < 0 || index >= static_cast<int64_t>(pi->enumInfo->names.size()))
                throw EWriteError("Invalid property value " + pi->name);
            v.kind = TFormValue::vaIdent;
            v.text = pi->enumInfo->names[static_cast<size_t>(index)];
            return v;
        }
        case TPropKind::Set: {
            uint64_t bits = static_cast<uint64_t>(pi->getOrd(instance));
            v.kind = TFormValue::vaSet;
            // Bit i stands for enum name i, so bits 0b101 give [names[0], names[2]]. Any set bit
            // without a name throws.
            for (size_t i = 0; i < 64 && bits; ++i, bits >>= 1) {
                if (!(bits & 1)) continue;
                if (i >= pi->enumInfo->names.size()) throw EWriteError("Invalid property value " + pi->name);
                v.names.push_back(pi->enumInfo->names[i]);
            }
            return v;
        }
        case TPropKind::Char: {
            int64_t code = pi->getOrd(instance);
            // Codes that are not Unicode scalar values cannot be written as UTF-8, so they are
            // written as integers instead.
            if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                v.kind = TFormValue::vaInteger;
                v.integer = code;
                return v;
            }
            v.kind = TFormValue::vaString;
            AppendUtf8(v.text, static_cast<char32_t>(code));
            return v;
        }
        case TPropKind::Component: {
            auto* target = static_cast<TComponent*>(pi->getObj(instance));
            // Unnamed targets cannot be written by reference and are left out.
            if (!target || target->Name().empty()) return std::nullopt;
            v.kind = TFormValue::vaIdent;
            v.text = ReferenceName(target);
            return v;
        }
        case TPropKind::Collection: {
            auto* collection = static_cast<TCollection*>(pi->getObj(instance));
            if (!collection) return std::nullopt;
            v.kind = TFormValue::vaCollection;
            for (int i = 0; i < collection->Count(); ++i) {
                TFormItem item;
                // Collection items are always written in full against defaults, with no ancestor,
                // even on inherited forms.
                WriteProperties(collection->Items(i), nullptr, "", item.properties);
                v.items.push_back(std::move(item));
            }
            return v;
        }
        case TPropKind::Strings:
            v.kind = TFormValue::vaList;
            for (auto& s : pi->getList(instance)) {
                TFormValue line;
                line.kind = TFormValue::vaString;
                line.text = std::move(s);
                v.list.push_back(std::move(line));
            }
            return v;
        case TPropKind::Event: {
            TEventBase e = pi->getEvent(instance);
            if (!e.Assigned()) return std::nullopt;
            std::string name;
            // Only a handler bound to root_ whose code has a published method name in the root's
            // class can be written, as that name.
            if (e.IsMethod() && e.Data() == root_) {
                if (const TMethodInfo* m = root_->ClassType()->FindMethod(e.Code())) name = m->name;
            }
            if (name.empty()) return std::nullopt;  // a lambda or another object's method: not form data
            v.kind = TFormValue::vaIdent;
            v.text = name;
            return v;
        }
        case TPropKind::Object:
            return std::nullopt;
        default: {  // Integer, Color
            int64_t value = pi->getOrd(instance);
            std::string ident;
            // When the property's identifier type can name the value, the name is written instead
            // of the number.
            if (!pi->identType.empty() && IntegerToIdent(pi->identType, value, ident)) {
                v.kind = TFormValue::vaIdent;
                v.text = ident;
            } else {
                v.kind = TFormValue::vaInteger;
                v.integer = value;
            }
            return v;
        }
        }
    }

    // Components of this form by name; of another form as Form.Component.
    std::string ReferenceName(TComponent* target) const
    {
        // Components of this form or of the ancestor form are written by their bare names.
        if (target == root_ || target->Owner() == root_) return target->Name();
        if (ancestorRoot_ && (target == ancestorRoot_ || target->Owner() == ancestorRoot_)) return target->Name();
        std::string name = target->Name();
        // Otherwise owner names are prefixed, walking up the owners. The walk stops at the first
        // owner registered globally under its name, or before an unnamed owner. So Button1 owned
        // by a registered Form2 gives "Form2.Button1".
        for (TComponent* o = target->Owner(); o && !o->Name().empty(); o = o->Owner()) {
            name = o->Name() + "." + name;
            if (FindGlobalComponent(o->Name()) == o) break;
        }
        return name;
    }

    TComponent* root_;
    TComponent* ancestorRoot_;
};

}  // namespace

TFormObject WriteComponentToTree(TComponent* Root, TComponent* Ancestor)
{
    return TFormWriterSession(Root, Ancestor).WriteRoot();
}

std::string WriteComponentToText(TComponent* Root, TComponent* Ancestor)
{
    // The tree is built in full before being formatted, so an EWriteError leaves no partial text
    // behind.
    return FormatFormData(WriteComponentToTree(Root, Ancestor));
}
