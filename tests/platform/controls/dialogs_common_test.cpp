// Common dialogs run for real under Wine and answered by the scripted user: file dialogs (and the working
// folder they must not move), colour, find and replace (modeless, through the application's loop).
#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/forms.h"
#include "platform/controls/testing.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/working_folder.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Nothing fixes the working folder here: it is the process's current folder.
std::wstring CurrentDir()
{
    // WorkingFolder is UTF-8; converting it lets it be compared with the wide base path.
    return Utf8ToUtf16(WorkingFolder());
}

// A folder of its own in the temporary folder, with a subfolder "Data" holding two text files; the
// working folder is the base folder while the test runs.
class DialogsFileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t tmp[MAX_PATH]{};
        GetTempPathW(MAX_PATH, tmp);
        // The process id in the name keeps two test processes from sharing the folder.
        base = std::wstring(tmp) + L"kasomat_dialogs_" + std::to_wstring(GetCurrentProcessId());
        data = base + L"\\Data";
        CreateDirectoryW(base.c_str(), nullptr);
        CreateDirectoryW(data.c_str(), nullptr);
        for (const wchar_t* name : {L"leden.txt", L"unor.txt"}) {
            // Creates empty files; CREATE_ALWAYS truncates any left over from an earlier run, and
            // the handle is closed at once.
            HANDLE h = CreateFileW((data + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            CloseHandle(h);
        }
        // The optional lets the guard be built only here and destroyed at a chosen point in
        // TearDown.
        current.emplace();
        // Failing here stops the test before any dialog runs with the wrong working folder.
        ASSERT_TRUE(current->Change(Utf16ToUtf8(base)));
    }
    void TearDown() override
    {
        // Reset first, so base is no longer the current folder when it is removed below.
        current.reset();
        // vypis.txt comes from the save test, which reports it as vypis.TXT; file names compare
        // without regard to case here.
        for (const wchar_t* name : {L"leden.txt", L"unor.txt", L"vypis.txt"})
            DeleteFileW((data + L"\\" + name).c_str());
        RemoveDirectoryW(data.c_str());
        RemoveDirectoryW(base.c_str());
    }
    // The full path of a file in Data, in UTF-8 like the names the dialogs report.
    std::string Data(const std::wstring& name) const { return Utf16ToUtf8(data + L"\\" + name); }

    std::wstring base, data;
    std::optional<TCurrentFolderGuard> current; // the folder current before, put back at the end
};

TEST_F(DialogsFileDialog, OpenAnsweredByTheScriptGivesTheFileAndKeepsTheWorkingFolder)
{
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Otevřít zálohu");
    dialog.SetFilter("Textový soubor [*.txt]|*.txt|Všechny soubory|*.*");
    dialog.SetInitialDir(Utf16ToUtf8(data));
    dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofFileMustExist});
    int shown = 0, closed = 0;
    dialog.OnShow = [&](TObject*) { ++shown; };
    dialog.OnClose = [&](TObject*) { ++closed; };

    TScriptedUser user;
    // Scripts the answer for a dialog with this title: the name is typed in and confirmed.
    // Unexpected lists dialogs that had no script.
    user.AnswerFileDialog("Otevřít zálohu", "unor.txt");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    // Compared in lower case, since the path the dialog builds may differ in case from the one
    // built here.
    EXPECT_EQ(AnsiLowerCase(dialog.FileName()), AnsiLowerCase(Data(L"unor.txt")));
    ASSERT_EQ(dialog.Files()->Count(), 1);
    // FilterIndex counts from 1: the first description and pattern pair.
    EXPECT_EQ(dialog.FilterIndex(), 1);
    // The dialog browsed into Data, yet the working folder is still base.
    EXPECT_EQ(CurrentDir(), base);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);
    // The dialog window is gone once Execute returns.
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST_F(DialogsFileDialog, CancelLeavesTheFileNameAsItWas)
{
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Otevřít zálohu");
    dialog.SetFileName("puvodni.txt");
    TScriptedUser user;
    // Cancel in the dialog makes Execute return false and leaves FileName untouched.
    user.PressSystemButton("Otevřít zálohu", IDCANCEL);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(dialog.FileName(), "puvodni.txt");
    EXPECT_EQ(CurrentDir(), base);
}

TEST_F(DialogsFileDialog, SaveAddsTheDefaultExtensionAndAsksBeforeOverwriting)
{
    TSaveDialog dialog(nullptr);
    dialog.SetTitle("Uložit obsah jako TXT soubor");
    // DefaultExt is given without a dot; "vypis" gets ".TXT" appended exactly as written.
    dialog.SetDefaultExt("TXT");
    dialog.SetFilter("Textový soubor [*.txt]|*.txt");
    dialog.SetInitialDir(Utf16ToUtf8(data));
    {
        TScriptedUser user;
        // Only the start of the title is given, and the scripted user still finds the dialog.
        user.AnswerFileDialog("Uložit obsah", "vypis");
        ASSERT_TRUE(dialog.Execute());
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(AnsiLowerCase(dialog.FileName()), AnsiLowerCase(Data(L"vypis.TXT")));
    }
    // An existing file: the system asks, the user says yes.
    dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofOverwritePrompt});
    TScriptedUser user;
    // Two steps in order: the name first, then Yes in the overwrite question the system raises
    // because leden.txt exists.
    user.AnswerFileDialog("Uložit obsah", "leden.txt").PressSystemButton("Uložit obsah", IDYES);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(user.Unexpected().empty());
    EXPECT_EQ(AnsiLowerCase(dialog.FileName()), AnsiLowerCase(Data(L"leden.txt")));
    EXPECT_EQ(CurrentDir(), base);
}

TEST_F(DialogsFileDialog, MultiSelectGivesEveryFileWithItsFolder)
{
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Vybrat soubory");
    dialog.SetInitialDir(Utf16ToUtf8(data));
    dialog.SetOptions(TOpenOptions{ofHideReadOnly, ofAllowMultiSelect, ofFileMustExist});
    TScriptedUser user;
    // Several names, each in quotes and separated by spaces, as typed into the name box.
    user.AnswerFileDialog("Vybrat soubory", "\"leden.txt\" \"unor.txt\"");
    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(dialog.Files()->Count(), 2);
    EXPECT_EQ(AnsiLowerCase(dialog.Files()->Strings(0)), AnsiLowerCase(Data(L"leden.txt")));
    EXPECT_EQ(AnsiLowerCase(dialog.Files()->Strings(1)), AnsiLowerCase(Data(L"unor.txt")));
    // FileName is the first entry of Files.
    EXPECT_EQ(dialog.FileName(), dialog.Files()->Strings(0));
}

TEST_F(DialogsFileDialog, ADialogNobodyExpectsIsCancelledAndReported)
{
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Nečekaný dialog");
    TScriptedUser user;
    // With nothing scripted, the dialog is cancelled, Execute returns false, and its title is
    // recorded.
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(user.Unexpected().size(), 1u);
    EXPECT_NE(user.Unexpected()[0].find("Nečekaný dialog"), std::string::npos);
}

TEST(DialogsColor, TheChosenColourAndTheCustomColoursComeBack)
{
    TColorDialog dialog(nullptr);
    dialog.SetColor(14286847);
    dialog.SetOptions(TColorDialogOptions{cdFullOpen});
    // Custom colours are passed as "Color<letter>=<hex>" lines.
    dialog.CustomColors()->Add("ColorC=00FF00");
    dialog.CustomColors()->Add("ColorZ=123456"); // no such slot: ignored
    dialog.CustomColors()->Add("ColorD=xyz"); // not a number: ignored
    TScriptedUser user;
    // An empty title presses OK in the dialog, whatever it is called.
    user.PressSystemButton("", IDOK);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(user.Done());
    // Confirming without a change returns the colour the dialog opened with.
    EXPECT_EQ(dialog.Color(), 14286847);
    // All 16 slots come back in order: index 2 is C, and D, whose value was ignored, comes back as
    // FFFFFF.
    ASSERT_EQ(dialog.CustomColors()->Count(), 16);
    EXPECT_EQ(dialog.CustomColors()->Strings(2), "ColorC=00FF00");
    EXPECT_EQ(dialog.CustomColors()->Strings(3), "ColorD=FFFFFF");
}

TEST(DialogsFont, ConfirmingKeepsTheFontItOpenedWith)
{
    TFontDialog dialog(nullptr);
    // A face the dialog lists: the one it offers first.
    {
        TScriptedUser user;
        user.PressSystemButton("", IDOK);
        // The first run only learns which face the dialog offers, so the second run starts from a
        // face it lists.
        ASSERT_TRUE(dialog.Execute());
    }
    const std::string face = dialog.Font()->Name();
    ASSERT_FALSE(face.empty());
    // Size, style and colour are set on Font before Execute; confirming keeps them along with the
    // face.
    dialog.Font()->SetSize(12);
    dialog.Font()->SetStyle(TFontStyles{fsBold});
    dialog.Font()->SetColor(clRed);
    TScriptedUser user;
    user.PressSystemButton("", IDOK);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(dialog.Font()->Name(), face);
    EXPECT_EQ(dialog.Font()->Size(), 12);
    EXPECT_TRUE(dialog.Font()->Style().Contains(fsBold));
    EXPECT_EQ(dialog.Font()->Color(), clRed);
}

TEST(DialogsFind, EnterInTheModelessDialogReachesOnFindThroughTheApplicationLoop)
{
    auto dialog = std::make_unique<TFindDialog>(nullptr);
    dialog->SetFindText("Nájem");
    int finds = 0, closes = 0;
    std::string searched;
    dialog->OnFind = [&](TObject* s) {
        ++finds;
        searched = static_cast<TFindDialog*>(s)->FindText();
    };
    dialog->OnClose = [&](TObject*) { ++closes; };
    // Modeless: Execute returns at once while the dialog stays open.
    ASSERT_TRUE(dialog->Execute());
    HWND wnd = dialog->Handle();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(wnd));
    // The application records the open dialog as its dialog window.
    EXPECT_EQ(Application()->DialogHandle(), wnd);
    // A second Execute brings the same dialog forward.
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->Handle(), wnd);

    // Enter in the text box only presses "Find Next" when the loop hands the key to the dialog.
    HWND edit = GetDlgItem(wnd, edt1);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    // Posted, not sent, so the keys travel through the message queue and the application's loop
    // that PumpUntil runs. The key-up lParam sets bits 30 and 31, the previous-state and
    // transition bits, with a repeat count of 1.
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(edit, WM_KEYUP, VK_RETURN, 1 | (3u << 30));
    EXPECT_TRUE(PumpUntil([&] { return finds == 1; }, 3000));
    EXPECT_EQ(searched, "Nájem");
    // OnFind sees frFindNext set, along with frDown.
    EXPECT_TRUE(dialog->Options().Contains(frFindNext));
    EXPECT_TRUE(dialog->Options().Contains(frDown));

    dialog->CloseDialog();
    // OnClose arrives through the loop, so it is pumped for.
    PumpUntil([&] { return closes == 1; }, 2000);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(dialog->Handle(), nullptr);
    EXPECT_FALSE(IsWindow(wnd));
    // The application no longer records a dialog window.
    EXPECT_EQ(Application()->DialogHandle(), nullptr);
}

TEST(DialogsFind, FreedWhileOpenTheDialogGoesWithoutEvents)
{
    auto dialog = std::make_unique<TFindDialog>(nullptr);
    int closes = 0;
    dialog->OnClose = [&](TObject*) { ++closes; };
    ASSERT_TRUE(dialog->Execute());
    HWND wnd = dialog->Handle();
    // Freeing the object while the dialog is open removes its window; even after ProcessMessages,
    // no OnClose is raised.
    dialog.reset();
    Application()->ProcessMessages();
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(Application()->DialogHandle(), nullptr);
}

TEST(DialogsFind, TheDialogBelongsToTheActiveFormAndGoesWithIt)
{
    TForm* form = NewForm<TForm>(nullptr);
    form->SetCaption("Databáze");
    form->Show();
    // Making the form active gives the dialog an owner, which is checked below.
    Screen()->SetActiveForm(form);
    TFindDialog dialog(nullptr);
    dialog.SetFindText("Leden");
    int finds = 0, closes = 0;
    dialog.OnFind = [&](TObject*) { ++finds; };
    dialog.OnClose = [&](TObject*) { ++closes; };
    ASSERT_TRUE(dialog.Execute());
    HWND wnd = dialog.Handle();
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), form->Handle());
    // Reports still arrive after the change of owner.
    SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(wnd, IDOK)));
    EXPECT_EQ(finds, 1);
    // Freeing the owner takes the owned dialog window with it; OnClose fires once and the handle
    // is cleared.
    form->Free();
    Application()->ProcessMessages();
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(dialog.Handle(), nullptr);
    // And it opens again.
    ASSERT_TRUE(dialog.Execute());
    dialog.CloseDialog();
    EXPECT_EQ(closes, 2);
}

TEST(DialogsFind, ReplaceButtonsReachOnReplaceWithBothTexts)
{
    TReplaceDialog dialog(nullptr);
    dialog.SetFindText("Plyn");
    dialog.SetReplaceText("Elektřina");
    std::vector<TFindOptions> seen;
    // Options read inside the handler show which button caused the call.
    dialog.OnReplace = [&](TObject*) { seen.push_back(dialog.Options()); };
    ASSERT_TRUE(dialog.Execute());
    HWND wnd = dialog.Handle();
    // psh1 is the Replace button and psh2 is Replace All in the replace dialog; they show up as
    // frReplace and frReplaceAll in turn.
    SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(psh1, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(wnd, psh1)));
    SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(psh2, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(wnd, psh2)));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].Contains(frReplace));
    EXPECT_TRUE(seen[1].Contains(frReplaceAll));
    // The buttons leave both texts as they were set.
    EXPECT_EQ(dialog.FindText(), "Plyn");
    EXPECT_EQ(dialog.ReplaceText(), "Elektřina");
    dialog.CloseDialog();
    // CloseDialog clears the handle at once, without pumping.
    EXPECT_EQ(dialog.Handle(), nullptr);
}

} // namespace
