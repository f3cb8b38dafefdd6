// Test components with one published property of every kind, a form with handlers, and a data module.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/filer.h"
#include "platform/classes/string_list.h"
#include "platform/classes/typinfo.h"

enum TTestAlign { taNone, taTop, taBottom, taClient };
// These names are the text written for Align, for example "Align = taClient". An unknown
// identifier such as alLeft fails as an invalid value.
DECLARE_ENUM_NAMES(TTestAlign, "taNone", "taTop", "taBottom", "taClient")
enum TTestOption { toOne, toTwo, toThree };
// A set is written as a bracketed list of these names, such as "[toTwo, toThree]". An unknown name
// like toFour fails.
DECLARE_ENUM_NAMES(TTestOption, "toOne", "toTwo", "toThree")
using TTestOptions = TSet<TTestOption>;

// Every component the fixtures make says what happened to it here.
std::vector<std::string>& TestLog();

// TTestFont is a persistent sub-object, not a component. Its properties appear under the owner's
// property name, as in "Font.Name = 'Tahoma'".
class TTestFont : public TPersistent {
    DECLARE_CLASS(TTestFont, TPersistent)
public:
    static void Publish(TPublisher<TTestFont>& p);
    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    void Assign(const TPersistent* Source) override;

private:
    // These initializers must equal the defaults passed in Publish, or a fresh font would write
    // its values.
    std::string name_ = "Arial";
    int size_ = 8;
};

// TTestItem is a collection item. Each one is written as an item block inside "Columns = < ... >".
class TTestItem : public TCollectionItem {
    DECLARE_CLASS(TTestItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    static void Publish(TPublisher<TTestItem>& p);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    void Assign(const TPersistent* Source) override;

private:
    std::string caption_;
    int width_ = 10;
};

// TTestWidget carries one published property of each kind, plus unpublished Data and IsWide added
// through DefineProperties. It also keeps probes that record the parent, buddy and loading state
// the reader left it with.
class TTestWidget : public TComponent {
    DECLARE_CLASS(TTestWidget, TComponent)
public:
    explicit TTestWidget(TComponent* AOwner);
    ~TTestWidget() override;
    static void Publish(TPublisher<TTestWidget>& p);

    int Left() const { return left_; }
    void SetLeft(int v) { left_ = v; }
    // Small is an int16_t, so "Small = 40000" is out of range and fails with a range check error,
    // while -32768 round-trips.
    int16_t Small() const { return small_; }
    void SetSmall(int16_t v) { small_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    TTestAlign Align() const { return align_; }
    void SetAlign(TTestAlign v) { align_ = v; }
    TTestOptions Options() const { return options_; }
    void SetOptions(TTestOptions v) { options_ = v; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    // PasswordChar holds a full code point, so U'ž' and "#42" (which gives '*') both fit.
    char32_t PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char32_t v) { passwordChar_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    // Amount is published as Currency but stored as a double. The tests compare it with
    // EXPECT_DOUBLE_EQ.
    double Amount() const { return amount_; }
    void SetAmount(double v) { amount_ = v; }
    int Color() const { return color_; }
    void SetColor(int v) { color_ = v; }
    TTestWidget* Buddy() const { return buddy_; }
    // SetBuddy is not a plain setter: it also moves the free-notification registration from the
    // old buddy to the new one.
    void SetBuddy(TTestWidget* v);
    TTestFont* Font() const { return font_.get(); }
    TCollection* Columns() const { return columns_.get(); }
    TStringList* Lines() const { return lines_.get(); }
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(const TNotifyEvent& v) { onClick_ = v; }
    const std::vector<uint8_t>& Data() const { return data_; }
    void SetData(std::vector<uint8_t> v) { data_ = std::move(v); }

    // These three getters read values that the fixture records during reading.
    TComponent* ParentSeen() const { return parentSeen_; }
    bool LoadingSeenInLoaded() const { return loadingInLoaded_; }
    TTestWidget* BuddyInLoaded() const { return buddyInLoaded_; }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    // SetParentComponent only stores the parent. Nesting in the text decides the parent, while the
    // form stays the owner of every component.
    void SetParentComponent(TComponent* Value) override { parentSeen_ = Value; }
    void DefineProperties(TFiler& Filer) override;

    TEvent<void(TObject*, int&)> OnKey; // public field event for the field form of Event()

private:
    // IsCaptionStored is private, yet it is handed to Publish as the Stored rule for Caption.
    bool IsCaptionStored() const { return caption_ != "<skip>"; }

    int left_ = 0;
    int16_t small_ = 0;
    bool visible_ = true;
    TTestAlign align_ = taNone;
    // The default {toOne} must equal the default given to Options in Publish.
    TTestOptions options_{toOne};
    std::string caption_;
    char32_t passwordChar_ = 0;
    double ratio_ = 0;
    double amount_ = 0;
    // The default 0xFFFFFF must equal Color's published default, so an untouched widget writes no
    // Color line.
    int color_ = 0xFFFFFF;
    // buddy_ does not own the buddy. Notification nulls it when the buddy is freed.
    TTestWidget* buddy_ = nullptr;
    // The font, columns and lines are owned and created in the constructor, and are never null
    // afterwards.
    std::unique_ptr<TTestFont> font_;
    std::unique_ptr<TCollection> columns_;
    std::unique_ptr<TStringList> lines_;
    TNotifyEvent onClick_;
    // data_ is not published. It is read and written only through the "Data" binary property in
    // DefineProperties.
    std::vector<uint8_t> data_;
    TComponent* parentSeen_ = nullptr;
    // loadingInLoaded_ and buddyInLoaded_ are set only inside Loaded.
    bool loadingInLoaded_ = false;
    TTestWidget* buddyInLoaded_ = nullptr;
};

// TTestForm is the root component of most tests. Its published methods are the handler names that
// event properties may refer to.
class TTestForm : public TComponent {
    DECLARE_CLASS(TTestForm, TComponent)
public:
    using TComponent::TComponent;
    static void Publish(TPublisher<TTestForm>& p);
    // WidgetClick records each sender, so a test can check that a handler read from text was bound
    // to this form.
    void WidgetClick(TObject* Sender) { clicks.push_back(Sender); }
    void OtherClick(TObject* Sender) {}
    // KeyPress zeroes the key. The round-trip test passes 65 and expects 0.
    void KeyPress(TObject* Sender, int& Key) { Key = 0; }
    void Loaded() override;

    std::vector<TObject*> clicks;
};

// A form class that inherits TTestForm's form data.
class TTestForm2 : public TTestForm {
    DECLARE_CLASS(TTestForm2, TTestForm)
public:
    using TTestForm::TTestForm;
    static void Publish(TPublisher<TTestForm2>& p);
    void Form2Click(TObject* Sender) {}
};

// TTestModule has no published properties of its own. It serves as a second root for resources and
// references across forms.
class TTestModule : public TComponent {
    DECLARE_CLASS(TTestModule, TComponent)
public:
    using TComponent::TComponent;
};

// Registers the colour names clRed and clWhite.
void RegisterTestColors();
