// Forms driven for real under Wine: modal results, activation, closing, the main form and Run.
#include "platform/classes/formdata.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/testing.h"
#include "test_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Forms made by a test are freed by it, whatever happens.
struct FormList {
    // Forms in the order they were made.
    std::vector<TCustomForm*> forms;
    template <class T = TForm>
    T* Make(const std::string& caption)
    {
        T* f = NewForm<T>(nullptr);
        f->SetCaption(caption);
        forms.push_back(f);
        return f;
    }
    ~FormList()
    {
        // Freed newest first, the reverse of creation.
        for (auto it = forms.rbegin(); it != forms.rend(); ++it)
            (*it)->Free();
    }
};

TEST(FormModal, ButtonEndsTheModalLoopWithItsResult)
{
    FormList list;
    TForm* dialog = list.Make("Dotaz");
    auto* ok = new TTestButton(dialog);
    ok->SetParent(dialog);
    ok->SetCaption("&OK");
    // Clicking the button sets this result on the form, and that ends the modal loop.
    ok->ModalResult = mrOk;

    TScriptedUser user;
    // The window is found by the caption "Dotaz" and the button by "OK", its caption without the
    // ampersand.
    user.ClickButton("Dotaz", "OK");
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    // Ending the loop hides the form without freeing it, which the second ShowModal below relies
    // on.
    EXPECT_FALSE(dialog->Visible());
    // The same form can be shown modally again (forms that live for the whole run).
    user.SetModalResult("Dotaz", mrCancel);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST(FormModal, OtherWindowsAreDisabledWhileModalAndEnabledAfter)
{
    FormList list;
    TForm* owner = list.Make("Hlavní");
    owner->Show();
    TForm* dialog = list.Make("Dialog");
    bool ownerEnabledInside = true;
    TScriptedUser user;
    // The action runs inside the modal loop, so it sees the owner while the dialog is modal.
    user.Act("Dialog", [&](TCustomForm* f) {
        ownerEnabledInside = IsWindowEnabled(owner->Handle()) != FALSE;
        f->SetModalResult(mrOk);
    });
    dialog->ShowModal();
    EXPECT_FALSE(ownerEnabledInside);
    // Once the loop ends, the owner is enabled again.
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
}

TEST(FormModal, ShowModalOfAVisibleFormFails)
{
    FormList list;
    TForm* f = list.Make("Viditelný");
    f->Show();
    EXPECT_THROW(f->ShowModal(), EInvalidOperation);
}

TEST(FormModal, CloseQueryCanRefuseAndOnCloseSeesTheResult)
{
    FormList list;
    TForm* dialog = list.Make("Zavřít");
    int queries = 0;
    std::vector<std::string> order;
    dialog->OnCloseQuery = [&](TObject*, bool& canClose) {
        order.push_back("query");
        // The first query sets queries to 1 and refuses. The second sets it to 2 and allows the
        // close.
        canClose = ++queries > 1;
    };
    dialog->OnClose = [&](TObject*, TCloseAction&) { order.push_back("close"); };
    dialog->OnHide = [&](TObject*) { order.push_back("hide"); };
    TScriptedUser user;
    user.Act("Zavřít", [](TCustomForm* f) { f->Close(); }); // refused: the loop goes on
    user.Act("Zavřít", [](TCustomForm* f) { f->Close(); });
    // Closing without a set result ends the loop with mrCancel. OnClose and OnHide each run once,
    // and only after the query that allowed the close.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(order, (std::vector<std::string>{"query", "query", "close", "hide"}));
}

TEST(FormActivation, OnActivateCountsAcrossANestedModalDialog)
{
    FormList list;
    TForm* ledger = list.Make("Databáze");
    TForm* question = list.Make("Pravidelné platby");
    // nestedDepth counts OnActivate calls still running, and maxDepth keeps the deepest reached.
    int activations = 0, nestedDepth = 0, maxDepth = 0;
    ledger->OnActivate = [&](TObject*) {
        ++activations;
        maxDepth = std::max(maxDepth, ++nestedDepth);
        // The activation routine asks a question: the modal dialog closes inside OnActivate.
        question->ShowModal();
        --nestedDepth;
    };
    TScriptedUser user;
    user.SetModalResult("Pravidelné platby", mrYes); // asked by the first activation
    user.Act("Databáze", [&](TCustomForm*) { EXPECT_EQ(activations, 1); });
    user.Act("Databáze", [&](TCustomForm*) { question->ShowModal(); }); // a dialog of the window
    user.SetModalResult("Pravidelné platby", mrNo); // that dialog
    user.SetModalResult("Pravidelné platby", mrNo); // asked again by the second activation
    user.Act("Databáze", [&](TCustomForm* f) { f->SetModalResult(mrOk); });
    // Reactivation after each inner dialog fires OnActivate again. A maxDepth of 1 shows it never
    // starts while an earlier call is still running, even though a modal dialog opens and closes
    // inside it.
    ledger->ShowModal();
    EXPECT_TRUE(user.Done());
    for (const auto& u : user.Unexpected())
        ADD_FAILURE() << u;
    EXPECT_EQ(maxDepth, 1);
    // First show, then the return from the dialog opened from the window (its own question included).
    EXPECT_EQ(activations, 2);
}

TEST(FormActivation, EventsOfAFormRunInTheClassLibraryOrder)
{
    std::vector<std::string> order;
    // Made with new rather than NewForm, and AfterConstruction is called by hand after the
    // handlers are assigned.
    TForm* f = new TForm(nullptr);
    f->OnCreate = [&](TObject*) { order.push_back("create"); };
    f->OnShow = [&](TObject*) { order.push_back("show"); };
    f->OnActivate = [&](TObject*) { order.push_back("activate"); };
    f->OnPaint = [&](TObject*) {
        // Paint may come many times, and only the first is recorded so the expected list stays
        // fixed.
        if (std::find(order.begin(), order.end(), "paint") == order.end())
            order.push_back("paint");
    };
    f->OnHide = [&](TObject*) { order.push_back("hide"); };
    f->OnDestroy = [&](TObject*) { order.push_back("destroy"); };
    f->AfterConstruction();
    f->Show();
    // Painting arrives through the message queue, so the queue is pumped until the first paint or
    // for up to 2000 ms.
    PumpUntil([&] { return std::find(order.begin(), order.end(), "paint") != order.end(); }, 2000);
    f->Hide();
    f->Free();
    EXPECT_EQ(order, (std::vector<std::string>{"create", "show", "activate", "paint", "hide", "destroy"}));
}

TEST(FormStyles, BorderStyleAndIconsMakeTheWindowStyles)
{
    FormList list;
    TForm* f = list.Make("Styl");
    struct Case {
        TFormBorderStyle border;
        DWORD style, notStyle, exStyle;
    };
    // Each case lists the styles that must be set, the styles that must be absent, and the
    // extended styles that must be set.
    const Case cases[] = {
        {bsNone, WS_POPUP, WS_CAPTION | WS_SYSMENU, 0},
        {bsSingle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_THICKFRAME, 0},
        {bsSizeable, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, 0, 0},
        {bsDialog, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_DLGMODALFRAME},
        {bsToolWindow, WS_CAPTION, WS_THICKFRAME | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
        {bsSizeToolWin, WS_CAPTION | WS_THICKFRAME, WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
    };
    f->Show();
    for (const Case& c : cases) {
        f->SetBorderStyle(c.border); // a shown form gets a new window
        // The handle is read again after each change, because the old window has been replaced.
        HWND h = f->Handle();
        DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)),
              ex = static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE));
        EXPECT_EQ(style & c.style, c.style) << c.border;
        EXPECT_EQ(style & c.notStyle, 0u) << c.border;
        EXPECT_EQ(ex & c.exStyle, c.exStyle) << c.border;
        EXPECT_TRUE(IsWindowVisible(h)) << c.border;
        // The caption survives each re-creation of the window.
        EXPECT_EQ(f->Caption(), "Styl");
    }
    // With no border icons, the system menu style is dropped.
    f->SetBorderIcons({});
    EXPECT_EQ(GetWindowLongW(f->Handle(), GWL_STYLE) & WS_SYSMENU, 0);
    f->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(GetWindowLongW(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST(FormStyles, ScreenCentrePlacesTheFormOnFirstShow)
{
    FormList list;
    TForm* f = list.Make("Střed");
    f->SetBounds(0, 0, 264, 167);
    f->SetPosition(poScreenCenter);
    f->Show();
    // Integer halving of the leftover space: on a screen 1024 wide, (1024 − 264) / 2 = 380.
    EXPECT_EQ(f->Left(), (Screen()->Width() - 264) / 2);
    EXPECT_EQ(f->Top(), (Screen()->Height() - 167) / 2);
}

TEST(FormStyles, ClientSizeSetsTheWindowAroundIt)
{
    FormList list;
    TForm* f = list.Make("Klient");
    f->SetBorderStyle(bsSingle);
    // The client size holds both before the window exists and after it is shown with its frame.
    f->SetClientSize(532, 148);
    EXPECT_EQ(f->ClientWidth(), 532);
    EXPECT_EQ(f->ClientHeight(), 148);
    f->Show();
    EXPECT_EQ(f->ClientWidth(), 532);
    EXPECT_EQ(f->ClientHeight(), 148);
}

TEST(ApplicationRun, FirstFormIsMainFormAndClosingItEndsRun)
{
    TForm* first = nullptr;
    TForm* second = nullptr;
    // The first form made this way becomes the main form. The second does not replace it.
    Application()->CreateForm(first);
    Application()->CreateForm(second);
    EXPECT_EQ(Application()->MainForm(), first);
    first->SetCaption("Kasomat");
    bool destroyed = false;
    first->OnDestroy = [&](TObject*) { destroyed = true; };
    // Closing the second form only hides it; closing the main form ends the loop.
    first->OnShow = [&](TObject*) {
        // Posted rather than sent, so both closes are handled once Run's loop pumps them.
        PostMessageW(second->Handle(), WM_CLOSE, 0, 0);
        PostMessageW(first->Handle(), WM_CLOSE, 0, 0);
    };
    second->Show();
    Application()->Run();
    EXPECT_TRUE(Application()->Terminated());
    EXPECT_FALSE(second->Visible());
    // Terminated stays set after Run returns, so it is cleared for the tests that follow.
    Application()->ResetTerminated();
    second->Free();
    first->Free();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Application()->MainForm(), nullptr);
}

TEST(ApplicationRun, CloseQueryOfTheMainFormCanKeepTheProgramRunning)
{
    FormList list;
    TForm* main = list.Make("Hlavní");
    int asked = 0;
    // The first close is refused and the second allowed.
    main->OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
    Application()->FormCreated(main);
    if (Application()->MainForm() != main)
        GTEST_SKIP() << "another main form is alive";
    main->Show();
    main->Close();
    // A condition that is never true makes PumpUntil pump for 50 ms and return false, giving the
    // refused close time to be handled.
    EXPECT_TRUE(PumpUntil([] { return false; }, 50) == false);
    EXPECT_FALSE(Application()->Terminated());
    main->Close();
    PumpUntil([] { return Application()->Terminated(); }, 2000);
    EXPECT_TRUE(Application()->Terminated());
    Application()->ResetTerminated();
}

TEST(ApplicationErrors, ExceptionsInHandlersAreShownAndAbortIsSilent)
{
    FormList list;
    TForm* f = list.Make("Chyba");
    f->Show();
    TScriptedUser user;
    user.AnswerMessageBox("Soubor nelze otevřít", IDOK);
    f->OnClick = [](TObject*) { throw EInOutError("Soubor nelze otevřít"); };
    // A button down and up at the same point make the click that runs OnClick.
    SendMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Abort raises the silent exception, which shows no box, so the count below stays at one.
    f->OnClick = [](TObject*) { Abort(); };
    SendMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    // The box shows the exception text with a full stop added.
    EXPECT_EQ(user.MessageBoxes()[0].second, "Soubor nelze otevřít.");
    EXPECT_TRUE(user.Unexpected().empty());

    std::string seen;
    // With OnException set, the handler receives the exception instead of a box being shown, and
    // gets the bare text.
    Application()->OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
    f->OnClick = [](TObject*) { throw EConvertError("'x' není číslo"); };
    SendMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Cleared so later errors are shown as boxes again.
    Application()->OnException = nullptr;
    EXPECT_EQ(seen, "'x' není číslo");
}

} // namespace

namespace {

HICON ShownIcon(TCustomForm* f)
{
    // WM_GETICON with ICON_BIG returns the large icon the window currently shows.
    return reinterpret_cast<HICON>(SendMessageW(f->Handle(), WM_GETICON, ICON_BIG, 0));
}

std::unique_ptr<TIcon> StockIcon(LPCWSTR Id)
{
    auto icon = std::make_unique<TIcon>();
    // A copy of the shared stock icon, so the TIcon is given a handle of its own.
    icon->SetHandle(CopyIcon(LoadIconW(nullptr, Id)));
    return icon;
}

} // namespace

// A form shows its own icon; without one it shows the application's, also when that changes later.
TEST(FormIcon, OwnIconOrTheApplications)
{
    // The application's icon is kept here and put back at the end.
    TIcon saved;
    saved.Assign(Application()->Icon());
    FormList list;
    TForm* f = list.Make("Ikona");
    // The window exists before the application icon changes, so the check shows the change
    // reaching a window already made.
    f->HandleNeeded();

    auto app = StockIcon(IDI_INFORMATION);
    Application()->SetIcon(app.get());
    EXPECT_EQ(ShownIcon(f), Application()->Icon()->Handle());

    auto own = StockIcon(IDI_ERROR);
    f->SetIcon(own.get());
    EXPECT_EQ(ShownIcon(f), f->Icon()->Handle());
    Application()->SetIcon(StockIcon(IDI_WARNING).get());
    EXPECT_EQ(ShownIcon(f), f->Icon()->Handle()) << "the form's own icon stays";

    // Written into form data and read back, the icon is the same picture.
    std::string text = WriteComponentToText(f);
    // The icon is written as the property Icon.Data.
    EXPECT_NE(text.find("Icon.Data"), std::string::npos) << text;
    TForm* g = list.Make("Kopie");
    // Reading the text into g brings the icon back, and a matching width shows it is the same
    // picture.
    ReadComponentFromText(text, g);
    ASSERT_FALSE(g->Icon()->Empty());
    EXPECT_EQ(g->Icon()->Width(), f->Icon()->Width());
    g->HandleNeeded();
    EXPECT_EQ(ShownIcon(g), g->Icon()->Handle());
    // Puts back the application icon kept at the start.
    Application()->SetIcon(&saved);
}
