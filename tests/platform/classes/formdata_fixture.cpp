// Test components for the form-data tests and the fuzz target.
#include "formdata_fixture.h"

#include "platform/classes/stream.h"

// Returns one function-local vector, created on first call and shared by every fixture class and
// every test in the process. Nothing empties it on its own, so a test clears it before it checks
// which components logged what.
std::vector<std::string>& TestLog()
{
    static std::vector<std::string> log;
    return log;
}

IMPLEMENT_CLASS(TTestFont)
IMPLEMENT_CLASS(TTestItem)
IMPLEMENT_CLASS(TTestWidget)
IMPLEMENT_CLASS(TTestForm)
IMPLEMENT_CLASS(TTestForm2)
IMPLEMENT_CLASS(TTestModule)

void TTestFont::Publish(TPublisher<TTestFont>& p)
{
    // These defaults equal the initializers of name_ and size_. An untouched font therefore
    // matches its defaults, and the unchanged widget in the defaults test writes no Font lines.
    p.String("Name", &TTestFont::Name, &TTestFont::SetName, "Arial");
    p.Integer("Size", &TTestFont::Size, &TTestFont::SetSize, 8);
}

void TTestFont::Assign(const TPersistent* Source)
{
    // Assign copies both fields only from another TTestFont. Any other source goes to the base
    // Assign, which decides what to do with it.
    if (auto* f = dynamic_cast<const TTestFont*>(Source)) {
        name_ = f->name_;
        size_ = f->size_;
        return;
    }
    TPersistent::Assign(Source);
}

void TTestItem::Publish(TPublisher<TTestItem>& p)
{
    p.String("Caption", &TTestItem::Caption, &TTestItem::SetCaption);
    // The default 10 equals width_'s initializer. That is why the second column in RichForm, left
    // untouched, appears as an empty item block in the written text.
    p.Integer("Width", &TTestItem::Width, &TTestItem::SetWidth, 10);
}

void TTestItem::Assign(const TPersistent* Source)
{
    // Assign copies caption and width only from another TTestItem. Any other source goes to
    // TCollectionItem::Assign.
    if (auto* i = dynamic_cast<const TTestItem*>(Source)) {
        caption_ = i->caption_;
        width_ = i->width_;
        return;
    }
    TCollectionItem::Assign(Source);
}

// The font, collection and string list are created here and live as long as the widget, so their
// getters always return a live object. The collection is given TTestItem's class and this widget,
// and the tests rely on its Add() returning a TTestItem.
TTestWidget::TTestWidget(TComponent* AOwner)
    : TComponent(AOwner), font_(std::make_unique<TTestFont>()),
      columns_(std::make_unique<TCollection>(TTestItem::StaticClass(), this)), lines_(std::make_unique<TStringList>())
{}

TTestWidget::~TTestWidget()
{
    // Name() is still valid here because the TComponent base is destroyed only after this body
    // runs.
    TestLog().push_back("destroy " + Name());
}

void TTestWidget::Publish(TPublisher<TTestWidget>& p)
{
    p.Integer("Left", &TTestWidget::Left, &TTestWidget::SetLeft, 0);
    p.Integer("Small", &TTestWidget::Small, &TTestWidget::SetSmall, 0);
    p.Boolean("Visible", &TTestWidget::Visible, &TTestWidget::SetVisible, true);
    p.Enum("Align", &TTestWidget::Align, &TTestWidget::SetAlign, taNone);
    p.Set("Options", &TTestWidget::Options, &TTestWidget::SetOptions, TTestOptions{toOne});
    // The Stored rule keeps the caption "<skip>" out of the text. The defaults test sets it and
    // expects no Caption line.
    p.String("Caption", &TTestWidget::Caption, &TTestWidget::SetCaption).Stored(&TTestWidget::IsCaptionStored);
    p.Char("PasswordChar", &TTestWidget::PasswordChar, &TTestWidget::SetPasswordChar, 0);
    p.Float("Ratio", &TTestWidget::Ratio, &TTestWidget::SetRatio);
    p.Currency("Amount", &TTestWidget::Amount, &TTestWidget::SetAmount);
    // The default 0xFFFFFF equals color_'s initializer. Once RegisterTestColors has run, 0x0000FF
    // is written as clRed, while 123456 has no name and is written as a number.
    p.Color("Color", &TTestWidget::Color, &TTestWidget::SetColor, 0xFFFFFF);
    p.Component("Buddy", &TTestWidget::Buddy, &TTestWidget::SetBuddy);
    // Font, Columns and Lines are given getters only. Reading can only fill the object the getter
    // returns and can never replace it.
    p.Object("Font", &TTestWidget::Font);
    p.Collection("Columns", &TTestWidget::Columns);
    p.Strings("Lines", &TTestWidget::Lines);
    p.Event("OnClick", &TTestWidget::OnClick, &TTestWidget::SetOnClick);
    // OnKey is published from the public field itself rather than through a getter/setter pair.
    p.Event("OnKey", &TTestWidget::OnKey);
}

void TTestWidget::SetBuddy(TTestWidget* v)
{
    // Setting the same buddy again returns early, so the notification is not removed and
    // registered twice.
    if (buddy_ == v)
        return;
    // Unregistering from the old buddy means its later destruction no longer calls Notification on
    // this widget.
    if (buddy_)
        buddy_->RemoveFreeNotification(this);
    buddy_ = v;
    // After registering, the buddy's destruction calls Notification with opRemove on this widget,
    // which clears buddy_. The cross-form reference test depends on this.
    if (buddy_)
        buddy_->FreeNotification(this);
}

void TTestWidget::Notification(TComponent* AComponent, TOperation Operation)
{
    // The base handler runs first, before this widget logs or drops its reference.
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        TestLog().push_back(Name() + " hears " + AComponent->Name() + " go");
        // Dropping the pointer here leaves buddy_ null instead of dangling once the buddy is
        // freed.
        if (AComponent == buddy_)
            buddy_ = nullptr;
    }
}

void TTestWidget::Loaded()
{
    // The reading tests expect this to be false, meaning the reader has already cleared csLoading
    // before it calls Loaded.
    loadingInLoaded_ = ComponentState().Contains(csLoading);
    // This is captured before the base Loaded runs. It shows that references, even forward ones,
    // are already resolved when Loaded is called.
    buddyInLoaded_ = buddy_;
    TComponent::Loaded();
    // The log entry comes after the base call, and the tests check the order of these entries
    // across components.
    TestLog().push_back("loaded " + Name());
}

void TTestWidget::DefineProperties(TFiler& Filer)
{
    TComponent::DefineProperties(Filer);
    // Filer.Ancestor() is set when writing against an ancestor, as inherited forms do. In that
    // case Data is stored only if it differs from the ancestor's bytes. Without an ancestor it is
    // stored only when non-empty, so an empty vector writes nothing and 300 bytes write a Data
    // block.
    auto* ancestor = dynamic_cast<TTestWidget*>(Filer.Ancestor());
    bool hasData = ancestor ? ancestor->data_ != data_ : !data_.empty();
    Filer.DefineBinaryProperty(
        "Data",
        [this](TStream& s) {
            // The stream's size gives the byte count. The empty check skips ReadBuffer when there
            // is nothing to read.
            data_.resize(static_cast<size_t>(s.Size()));
            if (!data_.empty())
                s.ReadBuffer(data_.data(), static_cast<int64_t>(data_.size()));
        },
        [this](TStream& s) { s.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size())); }, hasData);
    // IsWide is written as True only when left_ is at least 1000 and there is no ancestor. Reading
    // True forces Left to 1000 whatever was read before: in the reading test, Left = $10 followed
    // by IsWide = True ends at 1000. Reading False keeps Left unchanged.
    Filer.DefineProperty(
        "IsWide", [this](TReader& r) { SetLeft(r.ReadBoolean() ? 1000 : Left()); },
        [](TWriter& w) { w.WriteBoolean(true); }, left_ >= 1000 && !ancestor);
}

void TTestForm::Publish(TPublisher<TTestForm>& p)
{
    // Publishing the handlers by name lets event properties be written as "OnClick = WidgetClick"
    // and matched back to a method of the form being read into.
    p.Method("WidgetClick", &TTestForm::WidgetClick);
    p.Method("OtherClick", &TTestForm::OtherClick);
    p.Method("KeyPress", &TTestForm::KeyPress);
}

void TTestForm::Loaded()
{
    // The log entry follows the base Loaded, giving the "loaded <name>" order the tests compare.
    TComponent::Loaded();
    TestLog().push_back("loaded " + Name());
}

void TTestForm2::Publish(TPublisher<TTestForm2>& p)
{
    // Only TTestForm2's own handler is listed here. The descendant form data binds OnClick =
    // Form2Click through it.
    p.Method("Form2Click", &TTestForm2::Form2Click);
}

namespace {
bool ColorToIdent(int64_t v, std::string& ident)
{
    // ColorToIdent and IdentToColor must stay exact inverses, so that a written name reads back to
    // the same value. Any other value returns false and is written as a plain number.
    if (v == 0x0000FF)
        ident = "clRed";
    else if (v == 0xFFFFFF)
        ident = "clWhite";
    else
        return false;
    return true;
}
bool IdentToColor(std::string_view ident, int64_t& v)
{
    if (ident == "clRed")
        v = 0x0000FF;
    else if (ident == "clWhite")
        v = 0xFFFFFF;
    else
        return false;
    return true;
}
} // namespace

void RegisterTestColors()
{
    // The two functions are registered for "TColor", so the Color property reads and writes clRed
    // and clWhite by name. RichForm calls this on every use.
    RegisterIntegerConsts("TColor", IdentToColor, ColorToIdent);
}
