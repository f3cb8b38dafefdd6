// Form data: the text that describes a form's components, its parsed tree, and reading and writing it.
//
//   object Form1: TForm1          (or "inherited" for an ancestor's component, "inline" for a frame)
//     Caption = 'Dotaz'#13#10 +   strings: UTF-8 in quotes, #nnn for a character code, + continues
//       'druhý řádek'
//     Left = -10                  integers ($hex too), floats, identifiers (True, alClient, clRed ...)
//     Anchors = [akLeft, akTop]   sets
//     Items = ('a' 'b')           string lists
//     Captions = <item Caption = 'x' end>   collections
//     Font.Name = 'Arial'         nested objects by dotted name
//     Data = {0A0B0C}             binary data (DefineBinaryProperty), hex
//     OnClick = Button1Click      events, bound through the form's method table
//     object Button1: TButton     owned components, nested under their parent
//     end
//   end
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/component.h"

struct TFormItem;

struct TFormValue {
    enum TKind { vaInteger, vaFloat, vaString, vaIdent, vaSet, vaList, vaCollection, vaBinary };
    TKind kind = vaInteger;
    int64_t integer = 0;
    double real = 0;
    std::string text; // string or identifier
    std::vector<std::string> names; // set members
    std::vector<TFormValue> list;
    std::vector<TFormItem> items;
    std::vector<uint8_t> bytes;
    int line = 0;

    bool operator==(const TFormValue& o) const; // the line does not count
};

struct TFormProperty {
    std::string name; // may be dotted: Font.Name
    TFormValue value;
    int line = 0;
};

struct TFormItem {
    std::vector<TFormProperty> properties;
    int line = 0;
    bool operator==(const TFormItem& o) const;
};

struct TFormObject {
    enum TKind { okObject, okInherited, okInline };
    TKind kind = okObject;
    std::string name; // may be empty
    std::string className;
    std::vector<TFormProperty> properties;
    std::vector<TFormObject> children;
    int line = 0;
};

// Text <-> tree. Errors are EFilerError "<form> (řádek N): <what>"; sourceName names the form until the
// text's own first line does.
TFormObject ParseFormData(std::string_view text, const std::string& sourceName = "formulář");
std::string FormatFormData(const TFormObject& root);

// Reads form data into Root, or, with Root null, into a new component of the data's class owned by Owner
// (without Owner the caller owns it). Children are made by class name from the class registry, events are
// bound through Root's method table, references are resolved at the end, then every component read gets
// Loaded, in order. On an error the components this read made are destroyed again and EFilerError names
// the form, the line and the culprit.
TComponent* ReadComponentFromText(std::string_view text, TComponent* Root, TComponent* Owner = nullptr);
// Writes Root and its children. With Ancestor (the same form as its ancestor class makes it), only what
// differs from the ancestor is written and the ancestor's components appear as "inherited".
std::string WriteComponentToText(TComponent* Root, TComponent* Ancestor = nullptr);
TFormObject WriteComponentToTree(TComponent* Root, TComponent* Ancestor = nullptr);

// Where a class's form data comes from: texts registered here, then (on Windows) the program's RCDATA
// resource named after the class.
void RegisterFormData(const std::string& className, std::string text);
std::optional<std::string> FindFormData(const std::string& className);
// Reads the form data of Instance's class and of each ancestor class below RootAncestor (an inherited form
// gets its ancestor's data first), in one pass: Loaded runs once. False when there was none.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);
// Reads the form data named ResName (a resource of the program) into Instance (null: a new component).
// EResNotFound when there is no such form data.
TComponent* ReadComponentRes(const std::string& ResName, TComponent* Instance);

// A loaded form or data module by name (the last one loaded wins): references "Form2.Table1" reach it.
TComponent* FindGlobalComponent(std::string_view name);
