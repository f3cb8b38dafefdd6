// A shown form with a string grid on it, and the user's keys, characters and clicks as the message loop
// delivers them to whatever window has the focus.
#pragma once

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/testing.h"
#include "platform/grids/inplace_edit.h"
#include "platform/grids/string_grid.h"
#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

#include <string>

struct GridForm {
    TForm* form = nullptr;
    TStringGrid* grid = nullptr;

    explicit GridForm(int cols = 6, int rows = 30)
    {
        form = NewForm<TForm>(nullptr);
        form->SetCaption("Mřížka");
        form->SetBounds(50, 50, 400, 300);
        grid = new TStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 300, 200);
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        form->Show();
        grid->SetFocus();
        Application()->ProcessMessages();
    }
    ~GridForm() { form->Free(); }
    GridForm(const GridForm&) = delete;
    GridForm& operator=(const GridForm&) = delete;

    // The control that has the keyboard now (the grid or its editor).
    static TWinControl* Focused()
    {
        TWinControl* c = TWinControl::FindOwnControl(GetFocus());
        return c;
    }
    void Key(WORD key, TShiftState shift = {})
    {
        TWinControl* target = Focused();
        SimulateKey(target ? target : grid, key, shift);
    }
    void Type(const std::string& text)
    {
        for (wchar_t ch : Utf8ToUtf16(text)) {
            TWinControl* target = Focused();
            PostMessageW((target ? target : grid)->Handle(), WM_CHAR, ch, 1);
            Application()->ProcessMessages();
        }
    }
    void Click(int x, int y, WPARAM keys = 0)
    {
        SendMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        SendMessageW(grid->Handle(), WM_LBUTTONUP, keys, MAKELPARAM(x, y));
        Application()->ProcessMessages();
    }
    void ClickCell(int col, int row)
    {
        TRect r = grid->CellRect(col, row);
        ASSERT_GT(r.Width(), 0) << "cell " << col << "," << row << " is not shown";
        Click(r.Left + 3, r.Top + 3);
    }
    bool Editing() const
    {
        TInplaceEdit* e = grid->InplaceEditor();
        return grid->EditorMode() && e && e->HandleAllocated() && IsWindowVisible(e->WindowHandle());
    }
    // The current cell lies fully inside the client area.
    bool CurrentShown() const
    {
        TRect r = grid->CellRect(grid->Col(), grid->Row());
        return r.Width() > 0 && r.Right <= grid->ClientWidth() && r.Bottom <= grid->ClientHeight();
    }
};
