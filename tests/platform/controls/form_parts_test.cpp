// FindPart and ShowModalAndFree: a form's typed parts, and a window opened for one use and freed however it ends.
#include "platform/controls/application.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/testing.h"
#include "platform/rtl/scope_guard.h"
#include "test_button.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// FindPart finds a component by name and hands it back only when it has the requested class or
// derives from it.
TEST(FormParts, FindPartGivesTheTypedPartOrNamesTheBrokenFormData)
{
    TForm* form = NewForm<TForm>(nullptr);
    TScopeGuard free([form] { form->Free(); });
    auto* button = new TTestButton(form);
    button->SetName("Tlacitko");
    EXPECT_EQ(FindPart<TTestButton>(form, "Tlacitko"), button);
    // A base class matches too, so the same button comes back as a TControl.
    EXPECT_EQ(FindPart<TControl>(form, "Tlacitko"), button);

    struct Case {
        const char* name;
        std::string message;
    };
    // A missing name and a name held by a component of another class give the same message, naming
    // the form's class and the part.
    const Case cases[] = {
        {"Chybi", "TForm: v datech formuláře chybí součást Chybi"},
        {"Tlacitko", "TForm: v datech formuláře chybí součást Tlacitko"}, // there, but of another class
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            FindPart<TForm>(form, c.name);
            // Reached only if FindPart returned instead of throwing.
            ADD_FAILURE() << "no exception";
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

void Entitle(TForm* Form)
{
    Form->SetCaption("Jednou");
}
void Refuse(TForm*)
{
    throw EComponentError("nelze");
}

TEST(FormParts, ShowModalAndFreeFreesTheFormAfterItsRunAndWhenPreparingFails)
{
    // The owner's component count shows what ShowModalAndFree leaves behind. Zero after each call
    // means the form was freed.
    TComponent owner(nullptr);
    TScriptedUser user;
    // The scripted user finds the window by the caption Entitle gives it, so the preparation has
    // run before the modal loop starts.
    user.SetModalResult("Jednou", mrOk);
    EXPECT_EQ(ShowModalAndFree<TForm>(&owner, Entitle), mrOk);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(owner.ComponentCount(), 0);

    // A preparation that captures what it sets.
    const std::string caption = "Podruhé";
    user.SetModalResult(caption, mrCancel);
    EXPECT_EQ(ShowModalAndFree<TForm>(&owner, [&](TForm* f) { f->SetCaption(caption); }), mrCancel);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(owner.ComponentCount(), 0);

    // Refuse throws before anything is shown, and the exception reaches the caller. The count
    // still at zero shows the form was freed on that path too.
    EXPECT_THROW(ShowModalAndFree<TForm>(&owner, Refuse), EComponentError);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

} // namespace
