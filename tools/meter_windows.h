// The meter reading windows: water (hot and cold side by side), electricity and gas, over twelve fixed month rows.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "tools/tools_texts.h"

class TDataSet;
class TTable;

// What the three windows share: each has one or two tables ("Table1", "Table2") with the fields Mesic,
// Pocatek, Konec and Spotreba, a grid and a "Vlož počáteční stav" button ("Vloz1", "Vloz2") per table,
// and "OK ". The consumption is worked out whenever a row is posted (and put right for a row that is left
// without it), on the readings as numbers; a reading left empty becomes 0. Rows are never added or deleted.
class TMeterWindow : public TForm {
    DECLARE_CLASS(TMeterWindow, TForm)
public:
    static constexpr const char* InsertRefused = ToolsTexts::InsertRefused;
    static constexpr const char* DeleteRefused = ToolsTexts::DeleteRefused;
    static constexpr const char* PreviousYearFolder = "Data\\Data01\\";

    explicit TMeterWindow(TComponent* AOwner);
    static void Publish(TPublisher<TMeterWindow>& p);

    // Switches the window to the previous year's tables; the caption says which year. Called by the opener
    // after creation and before showing.
    void LonskyRok();

    // The tables in the order of their grids.
    const std::vector<TTable*>& Tables() const { return tables_; }
    // "Vlož počáteční stav": the current row's start reading := the previous row's end reading. On the first
    // row there is no previous reading and nothing changes.
    void CopyStartReading(TTable* Table);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void VlozClick(TObject* Sender);
    void OKClick(TObject* Sender);
    void TableBeforePost(TDataSet* DataSet);
    void TableBeforeScroll(TDataSet* DataSet);
    void TableBeforeInsert(TDataSet* DataSet);
    void TableBeforeDelete(TDataSet* DataSet);

protected:
    void Loaded() override;

private:
    void PostPending();

    std::vector<TTable*> tables_;
    std::vector<TComponent*> copyButtons_;   // "Vlož počáteční stav", one per table
};

class TSpotrebaVody : public TMeterWindow {
    DECLARE_CLASS(TSpotrebaVody, TMeterWindow)
public:
    using TMeterWindow::TMeterWindow;
    static void Publish(TPublisher<TSpotrebaVody>&) {}
};

class TSpotrebaElektriny : public TMeterWindow {
    DECLARE_CLASS(TSpotrebaElektriny, TMeterWindow)
public:
    using TMeterWindow::TMeterWindow;
    static void Publish(TPublisher<TSpotrebaElektriny>&) {}
};

class TSpotrebaPlynu : public TMeterWindow {
    DECLARE_CLASS(TSpotrebaPlynu, TMeterWindow)
public:
    using TMeterWindow::TMeterWindow;
    static void Publish(TPublisher<TSpotrebaPlynu>&) {}
};
