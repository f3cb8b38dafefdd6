// TOwnerDrawComboBox and TColorComboBox: a drop-down list of the sixteen basic colours, each a framed swatch
// with its name.
#pragma once

#include <memory>
#include <string>

// Form data makes the class by name: a source that includes this header links it.
extern const char kLxColorComboLinked;
[[gnu::used]] static const char* const kLxColorComboLink = &kLxColorComboLinked;

#include "platform/classes/string_list.h"
#include "platform/controls/stdctrls.h"

enum TOwnerDrawComboStyle { ocsDropDown, ocsSimple, ocsDropDownList };
DECLARE_ENUM_NAMES(TOwnerDrawComboStyle, "csDropDown", "csSimple", "csDropDownList")

// A combo box with fixed-height owner-drawn items whose height follows the font.
class TOwnerDrawComboBox : public TCustomComboBox {
    DECLARE_CLASS(TOwnerDrawComboBox, TCustomComboBox)
public:
    explicit TOwnerDrawComboBox(TComponent* AOwner);
    TOwnerDrawComboStyle Style() const { return odStyle_; }
    void SetStyle(TOwnerDrawComboStyle Value);
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void ResetItemHeight();

private:
    TOwnerDrawComboStyle odStyle_ = ocsDropDownList;
};

class TColorComboBox : public TOwnerDrawComboBox {
    DECLARE_CLASS(TColorComboBox, TOwnerDrawComboBox)
public:
    static constexpr int kColorCount = 16;
    // The sixteen colours in list order.
    static TColor ListColor(int Index);

    explicit TColorComboBox(TComponent* AOwner);
    ~TColorComboBox() override;

    TColor ColorValue();
    void SetColorValue(TColor Value);
    TStrings* ColorNames() const { return colorNames_.get(); }
    void SetColorNames(const TStrings* Value) { colorNames_->Assign(Value); }
    bool DisplayNames() const { return displayNames_; }
    void SetDisplayNames(bool Value);
    static void Publish(TPublisher<TColorComboBox>& p);

protected:
    void CreateWnd() override;
    void Change() override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;

private:
    void FillList();
    void NamesChanged(TObject* Sender);
    int IndexOfColor(TColor Value);
    void ShowColor(TColor Value, int Selected);

    TColor colorValue_ = clBlack;
    std::unique_ptr<TStringList> colorNames_;
    bool displayNames_ = true;
    bool filling_ = false;
};
