// Component core: ownership and destruction order, names, notifications, Assign, classes, events, collections.
#include <gtest/gtest.h>

#include "formdata_fixture.h"

namespace {

// The form has no owner and is held by unique_ptr, so a test ends it by reset or at the end of
// scope.
std::unique_ptr<TTestForm> MakeForm()
{
    auto form = std::make_unique<TTestForm>(nullptr);
    form->SetName("Form1");
    return form;
}

// The owner takes the widget. The raw pointer is deleted only by tests that check removal from the
// owner.
TTestWidget* Widget(TComponent* owner, const std::string& name)
{
    auto* w = new TTestWidget(owner);
    w->SetName(name);
    return w;
}

} // namespace

// Deleting B removes it from the owner's list, 3 to 2. When the form goes, the remaining widgets
// are destroyed in reverse creation order, C before A.
TEST(ComponentOwnership, OwnerDestroysLastMadeFirstAndChildLeavesOwnerWhenDeleted)
{
    TestLog().clear();
    {
        auto form = MakeForm();
        Widget(form.get(), "A");
        TTestWidget* b = Widget(form.get(), "B");
        Widget(form.get(), "C");
        ASSERT_EQ(form->ComponentCount(), 3);
        EXPECT_EQ(b->ComponentIndex(), 1);
        delete b;
        EXPECT_EQ(form->ComponentCount(), 2);
        EXPECT_EQ(form->FindComponent("b"), nullptr);
        // Clearing the log here leaves only the form's teardown in it.
        TestLog().clear();
    }
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"destroy C", "destroy A"}));
}

TEST(ComponentOwnership, ComponentsIndexIsChecked)
{
    auto form = MakeForm();
    // An index into an empty list throws EListError rather than reading out of range.
    EXPECT_THROW(form->Components(0), EListError);
    EXPECT_EQ(form->Owner(), nullptr);
}

TEST(ComponentNames, InvalidAndDuplicateNamesAreRejected)
{
    auto form = MakeForm();
    TTestWidget* a = Widget(form.get(), "Edit1");
    TTestWidget* b = Widget(form.get(), "Edit2");
    // Rejected: a leading digit, a space, a hyphen, a non-ASCII letter and a dot. FAIL catches a
    // name that was accepted.
    for (const char* bad : {"1abc", "a b", "a-b", "ž", "a.b"}) {
        try {
            b->SetName(bad);
            FAIL() << bad;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), std::string("Component name \"") + bad + "\" is not valid");
        }
    }
    // Names clash regardless of case, so EDIT1 collides with Edit1, and the failed rename keeps
    // Edit2.
    try {
        b->SetName("EDIT1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named EDIT1 already exists");
    }
    EXPECT_EQ(b->Name(), "Edit2");
    // Renaming a component to its own name in another case is not a clash.
    a->SetName("EDIT1"); // its own name in other case
    b->SetName(""); // unnamed components are fine
    EXPECT_EQ(form->FindComponent("edit1"), a);
}

// Target and holder have different owners, so the link set by SetBuddy is what lets the holder
// hear of the deletion, after the target's destructor has logged.
TEST(ComponentNotification, FreeNotificationAcrossOwnersBothWays)
{
    TestLog().clear();
    auto form = MakeForm();
    auto module = std::make_unique<TTestModule>(nullptr);
    TTestWidget* target = Widget(module.get(), "Target");
    TTestWidget* holder = Widget(form.get(), "Holder");
    holder->SetBuddy(target);
    delete target;
    EXPECT_EQ(holder->Buddy(), nullptr);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"destroy Target", "Holder hears Target go"}));

    // The holder goes first: the target must not call it later (the sanitizers watch).
    TTestWidget* target2 = Widget(module.get(), "Target2");
    holder->SetBuddy(target2);
    delete holder;
    module.reset();
}

TEST(ComponentNotification, SiblingsHearOnceAndOwnerTeardownIsSafe)
{
    TestLog().clear();
    auto form = MakeForm();
    TTestWidget* a = Widget(form.get(), "A");
    TTestWidget* b = Widget(form.get(), "B");
    a->SetBuddy(b);
    delete b;
    // A is told once, even though A and B share an owner.
    EXPECT_EQ(std::count(TestLog().begin(), TestLog().end(), "A hears B go"), 1);
    EXPECT_EQ(a->Buddy(), nullptr);

    // Later-made C goes before A when the form goes; A still holds it and must hear it.
    TTestWidget* c = Widget(form.get(), "C");
    a->SetBuddy(c);
    TestLog().clear();
    form.reset();
    // C was made after A and so goes first while A still holds it. A hears of it before A itself
    // is destroyed.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"destroy C", "A hears C go", "destroy A"}));
}

TEST(ComponentNotification, DestroyingFlagReachesOwnedComponents)
{
    auto form = MakeForm();
    TTestWidget* a = Widget(form.get(), "A");
    // Destroying on the owner also marks every owned component with csDestroying.
    form->Destroying();
    EXPECT_TRUE(a->ComponentState().Contains(csDestroying));
}

// Assign between unrelated classes raises EConvertError naming both classes, with "nil" as the
// source when null is passed.
TEST(PersistentAssign, UnknownPairRaisesConvertError)
{
    TTestFont font;
    TTestItem* item = nullptr;
    TCollection c(TTestItem::StaticClass());
    item = static_cast<TTestItem*>(c.Add());
    try {
        font.Assign(item);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TTestItem to a TTestFont");
    }
    try {
        font.Assign(nullptr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TTestFont");
    }
}

TEST(ClassRegistry, NamesParentsAndLookup)
{
    TTestForm2 form(nullptr);
    EXPECT_EQ(form.ClassName(), "TTestForm2");
    EXPECT_TRUE(form.InheritsFrom(TTestForm::StaticClass()));
    EXPECT_TRUE(form.InheritsFrom(TComponent::StaticClass()));
    EXPECT_FALSE(TTestForm::StaticClass()->InheritsFrom(TTestForm2::StaticClass()));
    EXPECT_EQ(TTestForm2::StaticClass()->ClassParent(), TTestForm::StaticClass());
    // GetClass ignores case and returns null for an unknown name, while FindClass throws
    // EClassNotFound.
    EXPECT_EQ(GetClass("ttestwidget"), TTestWidget::StaticClass());
    EXPECT_EQ(GetClass("TNothing"), nullptr);
    try {
        FindClass("TNothing");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNothing not found");
    }
    // Component classes can create components and item classes can create items. TTestFont can do
    // neither kind tested here.
    EXPECT_TRUE(TTestWidget::StaticClass()->CanCreateComponent());
    EXPECT_FALSE(TTestFont::StaticClass()->CanCreateComponent());
    EXPECT_TRUE(TTestItem::StaticClass()->CanCreateItem());
    TObject* o = &form;
    EXPECT_TRUE(o->Is<TTestForm>());
    EXPECT_THROW(o->As<TTestWidget>(), EInvalidCast);
    // A descendant's property table holds its parent's properties first.
    auto props = TTestWidget::StaticClass()->Properties();
    ASSERT_FALSE(props.empty());
    EXPECT_EQ(props[0]->name, "Tag");
    EXPECT_NE(TTestWidget::StaticClass()->FindProperty("caption"), nullptr);
    EXPECT_NE(TTestForm2::StaticClass()->FindMethod("WidgetClick"), nullptr);
}

namespace {
// A class renamed in the code keeps the name stored files know it by.
class TRenamedWindow : public TComponent {
    DECLARE_CLASS(TRenamedWindow, TComponent)
public:
    using TComponent::TComponent;
};
// Registers the class under "TForm99" only: ClassName reports it, the code name is not found, and
// FindClass, ignoring case, creates the right class.
IMPLEMENT_CLASS_AS(TRenamedWindow, "TForm99")
} // namespace

TEST(ClassRegistry, ARenamedClassIsKnownByItsStoredName)
{
    TRenamedWindow w(nullptr);
    EXPECT_EQ(w.ClassName(), "TForm99");
    EXPECT_EQ(GetClass("TForm99"), TRenamedWindow::StaticClass());
    EXPECT_EQ(GetClass("TRenamedWindow"), nullptr);
    std::unique_ptr<TComponent> made(FindClass("tform99")->CreateComponent(nullptr));
    EXPECT_TRUE(made->Is<TRenamedWindow>());
}

TEST(Events, EmptyMethodAndLambdaClosures)
{
    // An empty event tests false, does nothing when called, and one with a result returns the
    // value-initialised 0.
    TNotifyEvent empty;
    EXPECT_FALSE(empty);
    empty(nullptr); // does nothing
    TEvent<int(int)> none;
    EXPECT_EQ(none(5), 0);

    TTestForm form(nullptr);
    // Equality compares both the object and the method, so the same object with OtherClick is not
    // equal.
    TNotifyEvent click(&form, &TTestForm::WidgetClick);
    click(&form);
    ASSERT_EQ(form.clicks.size(), 1u);
    EXPECT_EQ(click.Data(), &form);
    EXPECT_TRUE(click == TNotifyEvent(&form, &TTestForm::WidgetClick));
    EXPECT_FALSE(click == TNotifyEvent(&form, &TTestForm::OtherClick));

    TEvent<void(TObject*, int&)> key(&form, &TTestForm::KeyPress);
    int k = 13;
    key(nullptr, k);
    // KeyPress clears the key through the reference parameter.
    EXPECT_EQ(k, 0);

    int calls = 0;
    // A copy of a lambda event equals the original, while a different lambda, even one with the
    // same signature, does not.
    TNotifyEvent lambda = [&](TObject*) { ++calls; };
    TNotifyEvent copy = lambda;
    copy(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(copy == lambda);
    EXPECT_FALSE(lambda == TNotifyEvent([](TObject*) {}));
}

namespace {
// Records the argument of every Update, so a test can see when notifications arrive and for which
// item.
class TCountingCollection : public TCollection {
public:
    using TCollection::TCollection;
    std::vector<TCollectionItem*> updates;

protected:
    void Update(TCollectionItem* Item) override { updates.push_back(Item); }
};
} // namespace

// IDs follow creation order, a 0, b 1, x 2, whatever the position, and indexes shift on Insert.
// After SetIndex the order is b, x, a; Delete(0) removes b and the delete removes x, leaving a,
// and the next Add still gets ID 3.
TEST(Collection, AddInsertDeleteIndexAndIds)
{
    TCountingCollection c(TTestItem::StaticClass());
    auto* a = c.Add();
    auto* b = c.Add();
    auto* x = c.Insert(0);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Items(0), x);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(a->ID(), 0);
    EXPECT_EQ(b->ID(), 1);
    EXPECT_EQ(x->ID(), 2);
    EXPECT_EQ(c.FindItemID(1), b);
    b->SetIndex(0);
    EXPECT_EQ(c.Items(0), b);
    c.Delete(0);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.FindItemID(1), nullptr);
    delete c.Items(0); // an item deleted by hand leaves its collection
    EXPECT_EQ(c.Count(), 1);
    EXPECT_THROW(c.Items(5), EListError);
    EXPECT_EQ(c.Add()->ID(), 3); // IDs are never reused
}

TEST(Collection, UpdatesWaitForTheLastEndUpdate)
{
    TCountingCollection c(TTestItem::StaticClass());
    // BeginUpdate nests: Update stays silent until the second EndUpdate, then fires once with
    // nullptr for the whole collection.
    c.BeginUpdate();
    c.BeginUpdate();
    c.Add();
    c.Add();
    c.EndUpdate();
    EXPECT_TRUE(c.updates.empty());
    c.EndUpdate();
    EXPECT_EQ(c.updates, (std::vector<TCollectionItem*>{nullptr}));
}

namespace {
// Counts finished constructions, so an Update can tell whether the item it hears about is whole.
int madeItems = 0;
class TMadeItem : public TCollectionItem {
    DECLARE_CLASS(TMadeItem, TCollectionItem)
public:
    // The count goes up only when the constructor body has finished.
    explicit TMadeItem(TCollection* Collection) : TCollectionItem(Collection) { ++madeItems; }
};
IMPLEMENT_CLASS(TMadeItem)

class TCheckingCollection : public TCollection {
public:
    using TCollection::TCollection;
    std::vector<bool> whole;

protected:
    // Count already includes the new item, so the two match only if the item's constructor
    // finished before the collection notified.
    void Update(TCollectionItem*) override { whole.push_back(madeItems == Count()); }
};
} // namespace

// The owner hears of a new item only once the item is fully constructed.
TEST(Collection, AddNotifiesAfterTheItemIsMade)
{
    // Resets the global so counting starts from this test's collection.
    madeItems = 0;
    TCheckingCollection c(TMadeItem::StaticClass());
    c.Add();
    c.Insert(0);
    ASSERT_FALSE(c.whole.empty());
    for (bool w : c.whole)
        EXPECT_TRUE(w);
}

TEST(Collection, AssignCopiesItems)
{
    TCollection a(TTestItem::StaticClass()), b(TTestItem::StaticClass());
    static_cast<TTestItem*>(a.Add())->SetCaption("x");
    static_cast<TTestItem*>(a.Add())->SetCaption("y");
    b.Add();
    // Assign replaces b's single item with copies of a's two, captions included. A source of an
    // unrelated class throws EConvertError.
    b.Assign(&a);
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(b.ItemsAs<TTestItem>(1)->Caption(), "y");
    TTestFont f;
    EXPECT_THROW(b.Assign(&f), EConvertError);
}
