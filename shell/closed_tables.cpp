// TClosedTables: the open tables of the application's forms and data modules closed and opened again.
#include "shell/closed_tables.h"

#include <algorithm>

#include "platform/controls/application.h"
#include "platform/db/table.h"

namespace {

void CollectOpenTables(TComponent* Owner, std::vector<TTable*>& Out)
{
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        TComponent* c = Owner->Components(i);
        if (auto* table = dynamic_cast<TTable*>(c); table && table->Active())
            Out.push_back(table);
        else if (c->ComponentCount() > 0)
            CollectOpenTables(c, Out);
    }
}

} // namespace

TClosedTables::TClosedTables()
{
    std::vector<TTable*> open;
    TScreen* screen = Screen();
    for (int i = 0; i < screen->DataModuleCount(); ++i)
        CollectOpenTables(screen->DataModules(i), open);
    for (int i = 0; i < screen->FormCount(); ++i)
        CollectOpenTables(screen->Forms(i), open);
    // A form owned by another one is walked with both.
    std::vector<TTable*> unique;
    for (TTable* t : open)
        if (std::find(unique.begin(), unique.end(), t) == unique.end())
            unique.push_back(t);
    open.swap(unique);
    // A table that fails to post or close stays open; the others are opened again by the destructor.
    struct TReopenOnFailure {
        TClosedTables* Self;
        bool Done = false;
        ~TReopenOnFailure()
        {
            if (!Done)
                Self->Reopen();
        }
    } guard{this};
    for (TTable* table : open) {
        table->CheckBrowseMode();
        table->Close();
        tables_.push_back(table);
    }
    guard.Done = true;
}

TClosedTables::~TClosedTables()
{
    Reopen();
}

void TClosedTables::Reopen(const std::vector<TComponent*>& Owners)
{
    std::vector<TTable*> tables;
    tables.swap(tables_);
    for (TTable* table : tables) {
        if (!Owners.empty() && std::find(Owners.begin(), Owners.end(), table->Owner()) == Owners.end())
            continue;
        try {
            table->Open();
        } catch (...) {
            Application()->HandleException(table);
        }
    }
}
