// A shown form with the ledger grid over the ledger module's table in a working folder made by the installer.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "controls/misc/db_grid_sinea.h"
#include "ledger/ledger_module.h"
#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/paradox/paradox_table.h"
#include "tests/support/working_folder.h"

// Writes Rows() rows to Data/Unor.db, opens them through the ledger module and shows a grid with
// marking enabled. It also offers clicks on the indicator column and a read of the marked rows.
class LedgerGridFixture : public ::testing::Test {
protected:
    // Rows "řádek 1" .. "řádek Rows" with amounts 1 .. Rows.
    virtual int Rows() const { return 12; }

    // The inner scope ends the writer before the module opens the same file.
    void SetUp() override
    {
        {
            TParadoxTable t((folder_ / "Data/Unor.db").string());
            // All Rows() records are appended between BeginUpdate and EndUpdate. Row i gets text
            // "řádek i", amount i and short i; for example, row 3 is "řádek 3" with 3.0 and 3.
            t.BeginUpdate();
            for (int i = 1; i <= Rows(); ++i) {
                TParadoxRecord r = t.NewRecord();
                r[t.FieldIndex("Text 80")] = TParadoxValue::Text("řádek " + std::to_string(i));
                r[t.FieldIndex("Castka")] = TParadoxValue::Float(i);
                r[t.FieldIndex("Kratky - Short")] = TParadoxValue::Integer(i);
                t.Append(r);
            }
            t.EndUpdate();
        }
        // AfterConstruction is called by hand after new, before the module is given the file name.
        module = new TLedgerDataModule(nullptr);
        module->AfterConstruction();
        module->Soubor("Unor.db");
        table = module->Table1;
        table->First();

        form = new TForm(nullptr);
        form->SetCaption("Pokladní kniha");
        form->SetBounds(60, 60, 520, 300);
        grid = new TDbGridSinea(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 500, 250);
        grid->SetDataSource(module->DataSource1);
        // Marks are kept by the value of this key field, and IsChecked takes that integer rather
        // than a row number.
        grid->SetKeyField(TLedgerDataModule::MarkKeyField);
        grid->SetCheckEnabled(true);
        grid->SetCheckedSignum(true);
        grid->SetCheckedColor(clYellow);
        grid->OnCheckRow = [this](TObject*) { ++checkRows; };
        form->Show();
        // Pending messages are handled so the form is painted before a test starts sending mouse
        // input.
        Application()->ProcessMessages();
    }

    void TearDown() override
    {
        // A test may free the form itself and set the pointer to null, so the form is freed here
        // only if it is still present.
        if (form)
            form->Free();
        module->Free();
        // The screen cursor is reset so a cursor set during a test does not carry into the next
        // one.
        Screen()->SetCursor(crDefault);
    }

    // A click in the indicator cell of grid row ARow.
    void ClickIndicator(int ARow, bool right = false)
    {
        // Column 0 is the indicator column. The click lands 4 pixels inside the cell's top-left
        // corner, and a down and an up are both sent.
        TRect cell = grid->CellRect(0, ARow);
        LPARAM at = MAKELPARAM(cell.Left + 4, cell.Top + 4);
        SendMessageW(grid->Handle(), right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
        SendMessageW(grid->Handle(), right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
        Application()->ProcessMessages();
    }

    // The texts of the records the grid has marked, read by a walk over the table.
    std::set<std::string> MarkedTexts()
    {
        std::set<std::string> texts;
        // The walk moves the cursor, so the position is saved and restored. DisableControls keeps
        // the grid from following the walk, and records with a null key are skipped.
        TBookmark here = table->GetBookmark();
        table->DisableControls();
        for (table->First(); !table->Eof(); table->Next()) {
            TField* key = table->FieldByName(TLedgerDataModule::MarkKeyField);
            if (!key->IsNull() && grid->IsChecked(key->AsInteger()))
                texts.insert(table->FieldByName("Text 80")->AsString());
        }
        table->GotoBookmark(here);
        table->FreeBookmark(here);
        table->EnableControls();
        return texts;
    }

    std::string CurrentText() const { return table->FieldByName("Text 80")->AsString(); }

    // work_ is declared before folder_ because folder_ refers to work_.Path(), and members are
    // initialised in declaration order.
    TScratchWorkingFolder work_{"kasomat-grid"};
    const std::filesystem::path& folder_ = work_.Path();
    TLedgerDataModule* module = nullptr;
    TTable* table = nullptr;
    TForm* form = nullptr;
    TDbGridSinea* grid = nullptr;
    int checkRows = 0;
};
