// The flat edits: which frame shows when, their height and colour, and the data-aware one writing through its
// field on post and refusing typing on a read-only table.
#include "controls/zkv/zkv_office_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/messages.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/strings.h"

namespace {

TEST(ZKVOfficeFrame, FlatOrRaised)
{
    // From the case names, the five flags are design time, enabled, focus, mouse over, and an
    // office edit holding the focus. The frame is raised when focused, or when hovered unless some
    // other office edit has the focus; at design time it follows enabled.
    const struct {
        const char* name;
        TZKVOfficeFrameState state;
        bool flat;
    } cases[] = {
        {"at rest", {false, true, false, false, false}, true},
        {"focused", {false, true, true, false, false}, false},
        {"under the mouse", {false, true, false, true, false}, false},
        {"under the mouse while another office edit has the focus", {false, true, false, true, true}, true},
        {"focused and under the mouse", {false, true, true, true, true}, false},
        {"designing, enabled", {true, true, false, false, false}, false},
        {"designing, disabled", {true, false, false, false, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZKVOfficeFrameFlat(c.state), c.flat);
    }
}

struct EditForm : ::testing::Test {
    EditForm()
    {
        Application();
        form = new TForm(nullptr);
        form->SetCaption("Úpravy");
        form->SetBounds(50, 50, 300, 200);
    }
    ~EditForm() override { form->Free(); }

    // Places a control owned by the form at left 10, 150 wide and 19 high, at the given top.
    template <class T>
    T* Place(int top)
    {
        auto* e = new T(form);
        e->SetParent(form);
        e->SetBounds(10, top, 150, 19);
        return e;
    }
    // Posts one WM_CHAR for each UTF-16 unit to the focused window and pumps after each, so
    // characters such as ř arrive as the edit would get them from the keyboard.
    void Type(const std::string& text)
    {
        for (wchar_t ch : Utf8ToUtf16(text)) {
            HWND target = GetFocus();
            PostMessageW(target ? target : form->Handle(), WM_CHAR, ch, 1);
            Application()->ProcessMessages();
        }
    }
    void Focus(TWinControl* c)
    {
        c->SetFocus();
        Application()->ProcessMessages();
    }
    TForm* form;
};

TEST_F(EditForm, HoverRaisesTheFrameUnlessAnotherOfficeEditHasTheFocus)
{
    auto* a = Place<TZKVOfficeEdit>(10);
    auto* b = Place<TZKVOfficeEdit>(40);
    auto* plain = Place<TEdit>(70);
    form->Show();
    Application()->ProcessMessages();
    EXPECT_EQ(a->BorderStyle(), bsNone);
    EXPECT_EQ(a->Height(), 19);
    // The client area is the window less the 3-pixel frame.
    RECT w, c;
    GetWindowRect(a->Handle(), &w);
    GetClientRect(a->Handle(), &c);
    // BorderStyle is none, and the 3-pixel frame on each side comes off both client dimensions.
    EXPECT_EQ(c.right, (w.right - w.left) - 6);
    EXPECT_EQ(c.bottom, (w.bottom - w.top) - 6);

    Focus(a);
    EXPECT_FALSE(a->FrameFlat());
    // The mouse is not moved; the enter message is sent directly.
    SendMessageW(b->Handle(), CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(b->MouseOver());
    // b is hovered but a holds the focus, so b stays flat.
    EXPECT_TRUE(b->FrameFlat());
    Focus(plain);
    // With focus on a plain TEdit, a flattens and the still-hovered b rises.
    EXPECT_TRUE(a->FrameFlat());
    EXPECT_FALSE(b->FrameFlat());
    SendMessageW(b->Handle(), CM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(b->FrameFlat());
}

TEST_F(EditForm, HeightFollowsTheFontAndColourTheEnabledState)
{
    auto* e = Place<TZKVOfficeEdit>(10);
    form->Show();
    e->Font()->SetSize(16);
    HDC dc = GetDC(nullptr);
    HFONT old = static_cast<HFONT>(SelectObject(dc, e->Font()->Handle()));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The height is the font's text height plus the 6 pixels of the frame.
    EXPECT_EQ(e->Height(), tm.tmHeight + 6);
    e->SetEnabled(false);
    EXPECT_EQ(e->Color(), clBtnFace);
    e->SetEnabled(true);
    EXPECT_EQ(e->Color(), clWindow);
}

// The table is owned by the form; this destructor closes it before the base destructor frees the
// form, and then removes the folder.
struct DbEditForm : EditForm {
    DbEditForm()
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("kasomat-zkvedit-" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        path = (folder / "Adresy.db").string();
        TParadoxTable::Create(path, {{"Jmeno", TPxFieldType::Alpha, 40}});
        {
            TParadoxTable t(path);
            TParadoxRecord r = t.NewRecord();
            r[0] = TParadoxValue::Text("Novák");
            t.Append(r);
        }
        table = new TTable(form);
        table->SetDatabaseName(folder.string());
        table->SetTableName("Adresy.db");
        source = new TDataSource(form);
        source->SetDataSet(table);
    }
    ~DbEditForm() override
    {
        table->Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Reads the first record straight from the file, read-only and past TTable, to see what has
    // reached the disk.
    std::string StoredName()
    {
        TParadoxTable t(path, TParadoxTable::TMode::ReadOnly);
        return t.ReadRecord(0)[0].AsString();
    }
    std::filesystem::path folder;
    std::string path;
    TTable* table;
    TDataSource* source;
};

TEST_F(DbEditForm, TypingWritesThroughOnPostAndAReadOnlyTableRefusesIt)
{
    auto* e = Place<TZKVDBOfficeEdit>(10);
    e->SetDataSource(source);
    e->SetDataField("Jmeno");
    table->Open();
    form->Show();
    EXPECT_EQ(e->Text(), "Novák");
    Focus(e);
    e->SelectAll();
    Type("Dvořák");
    EXPECT_EQ(table->State(), dsEdit);
    // The typed text has put the table in edit state, but the file still holds the old name until
    // Post.
    EXPECT_EQ(StoredName(), "Novák");
    table->Post();
    EXPECT_EQ(StoredName(), "Dvořák");

    table->Close();
    table->SetReadOnly(true);
    table->Open();
    Focus(e);
    e->SelectAll();
    Type("x");
    // On a read-only table the typing changes nothing: the table stays in browse and the text and
    // file keep the old name.
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(e->Text(), "Dvořák");
    EXPECT_EQ(StoredName(), "Dvořák");
}

} // namespace
