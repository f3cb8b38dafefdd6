// The ledger report and its preview over a working folder laid out by the installer: the print codes, the
// report's layout on the page model, the preview window's life (it frees the report form and closes its
// table), and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "controls/lx/lx_speed_button.h"
#include "ledger/ledger_preview.h"
#include "ledger/ledger_report.h"
#include "platform/controls/application.h"
#include "platform/controls/printers.h"
#include "platform/controls/testing.h"
#include "platform/db/fields.h"
#include "platform/db/table.h"
#include "platform/report/report.h"
#include "platform/report/report_preview.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/working_folder.h"

namespace {

// A key as the keyboard gives it, with Ctrl held when asked.
void RealKey(WORD Key, bool Ctrl = false)
{
    // All events go into one array so a single SendInput call injects them in order: Ctrl down,
    // the key down, the key up, then Ctrl up, so Ctrl is held only around the key.
    std::vector<INPUT> in;
    auto add = [&](WORD vk, DWORD flags) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = flags;
        in.push_back(i);
    };
    if (Ctrl)
        add(VK_CONTROL, 0);
    // Page Up, Page Down, Home and End are sent with KEYEVENTF_EXTENDEDKEY, as the keys of the
    // navigation block are, and not as their number-pad twins.
    const DWORD extended =
        Key == VK_PRIOR || Key == VK_NEXT || Key == VK_HOME || Key == VK_END ? KEYEVENTF_EXTENDEDKEY : 0;
    add(Key, extended);
    // The release carries the same extended flag as the press, so both halves describe the same
    // key.
    add(Key, extended | KEYEVENTF_KEYUP);
    if (Ctrl)
        add(VK_CONTROL, KEYEVENTF_KEYUP);
    // The events go to the window that has the keyboard focus, so the tests bring the preview
    // forward and focus it before sending keys.
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Wheel notches as the mouse gives them (negative: towards the user), with Ctrl held when asked.
void RealWheel(int Notches, bool Ctrl = false)
{
    std::vector<INPUT> in;
    // One Ctrl event serves for both halves: pushed with flags 0 for the press, then again with
    // KEYEVENTF_KEYUP for the release.
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_CONTROL;
    if (Ctrl)
        in.push_back(key);
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // The wheel amount is notches times WHEEL_DELTA, positive away from the user; Notches = -1
    // gives -120, stored as its two's complement in the unsigned field and read back as a signed
    // distance.
    wheel.mi.mouseData = static_cast<DWORD>(Notches * WHEEL_DELTA);
    in.push_back(wheel);
    if (Ctrl) {
        key.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(key);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Lets the input just sent reach the windows.
void Settle()
{
    // The predicate is never true, so PumpUntil keeps dispatching messages for its whole timeout
    // of 60.
    PumpUntil([] { return false; }, 60);
}

// One ledger row to be appended: its text and its amount ("Castka").
struct Row {
    std::string text;
    double castka;
};

// Each test gets a fresh scratch working folder, Czech format settings and a record of how many
// forms were open when it began.
class LedgerReport : public ::testing::Test {
protected:
    // forms_ is the baseline that TearDown and AllGone compare the screen's form count against.
    void SetUp() override { forms_ = Screen()->FormCount(); }
    // Previews are freed first; a preview owns its report form, so that frees the form too, and
    // the second loop only meets report forms left without a preview. Both loops walk downwards
    // because each Free takes a form out of the screen's list and shifts the higher indices.
    void TearDown() override
    {
        // Whatever a failed test left open goes before its folder.
        for (int i = Screen()->FormCount() - 1; i >= forms_; --i)
            if (auto* prw = dynamic_cast<TFrmPrw*>(Screen()->Forms(i)))
                prw->Free();
        for (int i = Screen()->FormCount() - 1; i >= forms_; --i)
            if (auto* form = dynamic_cast<TLedgerReport*>(Screen()->Forms(i)))
                form->Free();
        // The cursor is put back so the crDefault checks of later tests start from the default.
        Screen()->SetCursor(crDefault);
    }

    // Fills an empty ledger of the working folder ("Cervenec.db") through the dataset.
    static void Fill(const std::string& file, const std::vector<Row>& rows)
    {
        // The table is named by its folder "Data\\" and file, the same way the report form's
        // Table1 names it.
        TTable t(nullptr);
        t.SetDatabaseName("Data\\");
        t.SetTableName(file);
        t.Open();
        int n = 0;
        for (const Row& r : rows) {
            t.Append();
            // The day is taken before n is raised: row 1 is 1 July, row 31 is 31 July, row 32 is 1
            // July again, so every row stays in July 2026 whatever the file.
            t.FieldByName("Datum")->SetAsDateTime(EncodeDate(2026, 7, n % 31 + 1));
            t.FieldByName("Text 80")->SetAsString(r.text);
            t.FieldByName("Castka")->SetAsFloat(r.castka);
            // The short integer field gets the row's running number, starting at 1.
            t.FieldByName("Kratky - Short")->SetAsInteger(++n);
            t.Post();
        }
        t.Close();
    }
    // Amounts alternate in sign and grow with the row: row 1 gives -125.5, row 2 gives 251, row 3
    // gives -376.5.
    static std::vector<Row> Rows(int n)
    {
        std::vector<Row> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({"Nákup č. " + std::to_string(i), (i % 2 ? -1 : 1) * 125.5 * i});
        return rows;
    }

    // True when the ledger can be opened exclusively, i.e. no table of this process holds it open.
    static bool NobodyHolds(const std::string& file)
    {
        // An exclusive open fails while any table holds the file open; every Exception is caught,
        // so a missing file also yields false.
        TTable probe(nullptr);
        probe.SetDatabaseName("Data\\");
        probe.SetTableName(file);
        probe.SetExclusive(true);
        try {
            probe.Open();
        } catch (const Exception&) {
            return false;
        }
        probe.Close();
        return true;
    }

    // The preview windows open now.
    std::vector<TFrmPrw*> Previews() const
    {
        // The screen's forms are scanned on each call, so the list reflects windows closed since
        // the previous call.
        std::vector<TFrmPrw*> found;
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (auto* p = dynamic_cast<TFrmPrw*>(Screen()->Forms(i)))
                found.push_back(p);
        return found;
    }
    bool AllGone() const
    {
        // Gives PumpUntil's result, so a timeout before the count returns to forms_ reads as
        // false.
        return PumpUntil([&] { return Screen()->FormCount() == forms_; });
    }

    // work_ must stay declared before folder_: members initialise in declaration order and folder_
    // is a reference bound to work_.Path(). Being a member, work_ also outlives TearDown, so forms
    // are freed before the folder goes.
    TScratchWorkingFolder work_{"kasomat-ledger-report"};
    const std::filesystem::path& folder_ = work_.Path();
    int forms_ = 0;
    // The Czech settings decide the date text and the amount format ("-15 400,00 Kč") checked in
    // the page tests; they are held for the whole fixture's life.
    ScopedFormatSettings czech_{CzechFormatSettings()};
};

TEST_F(LedgerReport, PrintCodesChooseTheFileAndTheTitle)
{
    struct Case {
        const char* code;
        const char* file;
        const char* title;
    };
    // Month codes 1 to 12 give the month's file and name; "S" plus a number gives "Zaznam" plus
    // that number; "2S" plus a number gives "Zaznam0" plus the number, so "2S1" is Zaznam01.db and
    // "2S10" is Zaznam010.db. Both record kinds take their title from the second argument.
    const Case cases[] = {
        {"1", "Leden.db", "Leden"},           {"2", "Unor.db", "Únor"},
        {"7", "Cervenec.db", "Červenec"},     {"10", "Rijen.db", "Říjen"},
        {"12", "Prosinec.db", "Prosinec"},    {"S1", "Zaznam1.db", "Dovolená"},
        {"S3", "Zaznam3.db", "Dovolená"},     {"S12", "Zaznam12.db", "Dovolená"},
        {"2S1", "Zaznam01.db", "Dovolená"},   {"2S9", "Zaznam09.db", "Dovolená"},
        {"2S10", "Zaznam010.db", "Dovolená"}, {"2S12", "Zaznam012.db", "Dovolená"},
    };
    // One form serves every case, so each PrMesic call re-targets the same Table1 and leaves it
    // open.
    TLedgerReport* form = NewForm<TLedgerReport>(Application());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        form->PrMesic(c.code, "Dovolená");
        EXPECT_EQ(form->Table1->TableName(), c.file);
        EXPECT_TRUE(form->Table1->Active());
        EXPECT_EQ(form->Title(), c.title);
    }

    // Anything else is refused by name before the table is touched.
    for (const char* code :
         {"0", "13", "07", "S0", "S13", "S", "2S", "2S0", "2S13", "s3", "3S1", "1 ", "", "Leden.db"}) {
        // Leading zeros, lowercase "s", a trailing space, the empty string and a file name are all
        // refused; the form must still show the last valid case, Zaznam012.db open with the title
        // "Dovolená".
        SCOPED_TRACE(std::string("\"") + code + "\"");
        std::string message;
        try {
            form->PrMesic(code, "Jiné");
        } catch (const EDatabaseError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, std::string("Nelze připravit tiskovou sestavu: neznámý kód databáze \"") + code + "\".");
        EXPECT_EQ(form->Table1->TableName(), "Zaznam012.db");
        EXPECT_TRUE(form->Table1->Active());
        EXPECT_EQ(form->Title(), "Dovolená");
    }
    form->Free();
}

TEST_F(LedgerReport, TheFormDataHoldsTheLedgerAndTheReportLayout)
{
    TLedgerReport* form = NewForm<TLedgerReport>(Application());
    EXPECT_EQ(form->Caption(), "Tisková sestava");
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Table1->DatabaseName(), "Data\\");
    // Before any PrMesic call the table carries the name it was designed with, in capitals.
    EXPECT_EQ(form->Table1->TableName(), "LEDEN.DB");
    EXPECT_EQ(form->Table1->FieldCount(), 24);
    // Every declared field matches a ledger of the installer, so a ledger lacking one does not open.
    form->Table1->Open();
    form->Table1->Close();

    TReport* qr = form->QR;
    EXPECT_EQ(qr->DataSet(), form->Table1);
    EXPECT_EQ(qr->Units(), ruMM);
    EXPECT_EQ(qr->Zoom(), 80);
    EXPECT_EQ(qr->Font()->Name(), "Arial");
    EXPECT_EQ(qr->Font()->Size(), 10);
    // Page sizes are held in tenths of a millimetre: 2100 by 2970 is an A4 sheet and 100 is a 10
    // mm margin.
    const TReportDef s = qr->Def();
    EXPECT_EQ(
        std::vector<double>({s.TopMargin, s.PaperHeight, s.LeftMargin, s.PaperWidth, s.BottomMargin, s.RightMargin}),
        std::vector<double>({100, 2970, 100, 2100, 100, 100}));
    EXPECT_EQ(s.Columns, 1);
    EXPECT_TRUE(s.FirstPageHeader && s.LastPageFooter);
    EXPECT_FALSE(s.PrintIfEmpty);
    EXPECT_FALSE(s.Frame.Any());
    ASSERT_EQ(s.Bands.size(), 4u);
    EXPECT_EQ(s.Bands[0].Type, rbTitle);
    EXPECT_EQ(s.Bands[1].Type, rbColumnHeader);
    EXPECT_EQ(s.Bands[2].Type, rbDetail);
    EXPECT_DOUBLE_EQ(s.Bands[2].Height, 48);
    EXPECT_EQ(s.Bands[3].Type, rbPageFooter);

    const TBandElementDef& title = s.Bands[0].Elements.at(0);
    EXPECT_TRUE(title.AlignToBand);
    EXPECT_EQ(title.Alignment, taCenter);
    EXPECT_EQ(title.Font.Name, "Arial");
    // A font held as a pixel height converts back to points only approximately, so sizes are
    // compared within 0.3.
    EXPECT_NEAR(title.Font.Size, 20, 0.3); // held as a pixel height
    EXPECT_TRUE(title.Font.Bold && title.Font.Italic);
    EXPECT_EQ(title.Font.Color, clNavy);

    // The three columns in 0.1 mm: heads over the rows, with a line under each head.
    struct Column {
        const char* head;
        const char* field;
        double left, width;
        TAlignment alignment;
    };
    // Column spans in 0.1 mm: the date runs 10.6 to 256.6, the text 275 to 1569 and the amount
    // 1587.5 to 1886.5, with gaps between them.
    const Column columns[] = {{"Datum", "Datum", 10.6, 246, taLeftJustify},
                              {"Informační text", "Text 80", 275, 1294, taLeftJustify},
                              {"Částka", "Castka", 1587.5, 299, taRightJustify}};
    for (const Column& c : columns) {
        SCOPED_TRACE(c.head);
        const TBandElementDef* head = nullptr;
        const TBandElementDef* line = nullptr;
        const TBandElementDef* value = nullptr;
        // The head is found by its label text, its line by a left edge within 0.01, and the value
        // in the detail band by its data field; the last match wins.
        for (const auto& e : s.Bands[1].Elements) {
            if (e.Kind == TBandElementKind::Label && e.Text == c.head)
                head = &e;
            if (e.Kind == TBandElementKind::Shape && std::abs(e.Left - c.left) < 0.01)
                line = &e;
        }
        for (const auto& e : s.Bands[2].Elements)
            if (e.DataField == c.field)
                value = &e;
        ASSERT_TRUE(head && line && value);
        for (const TBandElementDef* e : {head, line, value}) {
            EXPECT_NEAR(e->Left, c.left, 0.01);
            EXPECT_NEAR(e->Width, c.width, 0.01);
        }
        EXPECT_EQ(head->Alignment, c.alignment);
        EXPECT_EQ(value->Alignment, c.alignment);
        EXPECT_TRUE(head->Font.Bold);
        EXPECT_EQ(head->Font.Color, clBlack);
        EXPECT_NEAR(head->Font.Size, 10, 0.3);
        EXPECT_EQ(line->Shape, rsHorLine);
        // The line must start at or below the head's bottom edge, so it sits under the head and
        // does not cross it.
        EXPECT_GE(line->Top, head->Top + head->Height);
        EXPECT_TRUE(value->WordWrap);
        EXPECT_FALSE(value->Font.Bold);
        EXPECT_NEAR(value->Font.Size, 10, 0.3);
    }
    form->Free();
}

TEST_F(LedgerReport, PagesOfARealLedger)
{
    // Capitals, wider than the text column: the row wraps.
    const std::string longText = "NÁJEM A ZÁLOHY: VODNÉ, STOČNÉ, VÝTAH, OSVĚTLENÍ, ÚKLID SPOLEČNÝCH PROSTOR DOMU";
    TLedgerReport* form = NewForm<TLedgerReport>(Application());

    // Empty: no pages at all.
    form->PrMesic("7", "");
    // With PrintIfEmpty off, a ledger with no rows prepares no pages at all.
    EXPECT_EQ(form->QR->Prepare().Count(), 0);

    // One page: title, heads, the rows with right-aligned amounts, footer with the date and "Strana 1".
    std::vector<Row> rows = Rows(51);
    rows[0] = {longText, -15400};
    Fill("Cervenec.db", rows);
    form->PrMesic("7", "");
    {
        const TReportPages& pages = form->QR->Prepare();
        ASSERT_EQ(pages.Count(), 1);
        EXPECT_EQ(pages.FindText(0, "Červenec").size(), 1u);
        for (const char* head : {"Datum", "Informační text", "Částka"})
            EXPECT_EQ(pages.FindText(0, head).size(), 1u) << head;
        EXPECT_EQ(pages.FindText(0, "Strana 1").size(), 1u);
        EXPECT_EQ(pages.FindText(0, DateToStr(Date())).size(), 1u) << "the print date";
        EXPECT_EQ(pages.FindText(0, "Nákup č. 51").size(), 1u);
        // The expected text is "-15", a no-break space as the Czech thousands separator, then
        // "400,00 Kč".
        const auto amount = pages.FindText(0, "-15"
                                              "\u00A0"
                                              "400,00 Kč");
        ASSERT_EQ(amount.size(), 1u);
        EXPECT_EQ(amount[0]->Alignment, taRightJustify);
        // Page items are measured from the paper's edge, so the amount's right edge is the 100
        // margin plus the column's left 1587.5 plus its width 299, 1986.5, within 1.
        EXPECT_NEAR(amount[0]->Box.Right, 100 + 1587.5 + 299, 1);
        // The long text breaks into lines inside its column.
        int lines = 0;
        // Only text items that are pieces of the long text and lie between 375 and 1669 (margin
        // plus the text column, with 1 of slack) are counted; two or more means the row wrapped.
        for (const TPageItem& item : pages.Pages[0].Items)
            if (item.Kind == TPageItemKind::Text && !item.Text.empty() &&
                longText.find(item.Text) != std::string::npos && item.Box.Left >= 100 + 275 - 1 &&
                item.Box.Right <= 100 + 275 + 1294 + 1)
                ++lines;
        EXPECT_GE(lines, 2);
    }

    // Two pages: the heads again on page 2, the title only on page 1, each page numbered.
    Fill("Zaznam3.db", Rows(80));
    form->PrMesic("S3", "Červenec");
    {
        const TReportPages& pages = form->QR->Prepare();
        ASSERT_EQ(pages.Count(), 2);
        EXPECT_EQ(pages.FindText(1, "Červenec").size(), 0u);
        for (const char* head : {"Datum", "Informační text", "Částka"})
            EXPECT_EQ(pages.FindText(1, head).size(), 1u) << head;
        EXPECT_EQ(pages.FindText(0, "Strana 1").size(), 1u);
        EXPECT_EQ(pages.FindText(1, "Strana 2").size(), 1u);
        EXPECT_EQ(pages.FindText(1, "Nákup č. 80").size(), 1u);
        EXPECT_EQ(pages.FindText(0, "Nákup č. 80").size(), 0u);
    }
    form->Free();
}

TEST_F(LedgerReport, ThePreviewWindowShowsPageOneAndFreesTheReportWhenItCloses)
{
    Fill("Zaznam010.db", Rows(80));
    // "2S10" opens Zaznam010.db and "Chata" becomes the printed title, found on page 1 below.
    TLedgerReport* form = TiskSestavy("2S10", "Chata");
    EXPECT_EQ(Screen()->Cursor(), crDefault);
    ASSERT_EQ(Previews().size(), 1u);
    TFrmPrw* prw = Previews()[0];
    EXPECT_EQ(form->Preview(), prw);
    EXPECT_EQ(form->Owner(), prw) << "the preview owns the report form";
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(prw->Caption(), "Náhled před tiskem");
    EXPECT_TRUE(prw->Visible());
    EXPECT_EQ(prw->FormStyle(), fsStayOnTop);
    EXPECT_EQ(prw->WindowState(), wsMaximized);
    EXPECT_EQ(prw->QRPreview1->Zoom(), 100);
    EXPECT_EQ(prw->QRPreview1->PageNumber(), 1);
    EXPECT_EQ(prw->QRPreview1->PageCount(), 2);
    EXPECT_EQ(prw->QRPreview1->Pages()->FindText(0, "Chata").size(), 1u);
    for (const char* name : {"Zavrit", "Tisk", "Nastaveni"}) {
        auto* b = dynamic_cast<TLxSpeedButton*>(prw->FindComponent(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->Glyph()->Empty()) << name;
    }
    EXPECT_EQ(dynamic_cast<TLxSpeedButton*>(prw->FindComponent("Zavrit"))->Caption(), "Zavřít");
    EXPECT_EQ(dynamic_cast<TLxSpeedButton*>(prw->FindComponent("Tisk"))->Caption(), "Tisk");
    EXPECT_EQ(dynamic_cast<TLxSpeedButton*>(prw->FindComponent("Nastaveni"))->Caption(), "Nastavení tisku");
    // While the preview is shown the report's table keeps the file open, so the exclusive probe
    // fails.
    EXPECT_FALSE(NobodyHolds("Zaznam010.db")) << "the report reads the ledger while it is previewed";

    // "Náhled" again brings the same window forward.
    form->NahledClick(nullptr);
    EXPECT_EQ(Previews().size(), 1u);

    // "Zavřít" shows its picture (the green arrow leaving through the door) and answers the real mouse.
    SetForegroundWindow(prw->Handle());
    auto* zavrit = dynamic_cast<TLxSpeedButton*>(prw->FindComponent("Zavrit"));
    // The pump lets the button paint before its pixels are read.
    PumpUntil([] { return false; }, 200);
    // Left and Top are in the parent's client coordinates, so the parent's DC is read; pixels of
    // exactly RGB(0, 128, 0) are counted.
    HDC dc = GetDC(zavrit->Parent()->Handle());
    int arrow = 0;
    for (int y = zavrit->Top(); y < zavrit->Top() + zavrit->Height(); ++y)
        for (int x = zavrit->Left(); x < zavrit->Left() + zavrit->Width(); ++x)
            arrow += GetPixel(dc, x, y) == RGB(0, 0x80, 0) ? 1 : 0;
    ReleaseDC(zavrit->Parent()->Handle(), dc);
    EXPECT_GT(arrow, 6);
    // The click lands on the button's centre, turned into screen coordinates for the real mouse.
    const TPoint p = zavrit->ClientToScreen(Point(zavrit->Width() / 2, zavrit->Height() / 2));
    RealClick({p.X, p.Y});
    EXPECT_TRUE(AllGone()) << "the preview and the report form are freed";
    EXPECT_TRUE(NobodyHolds("Zaznam010.db"));

    // "Uvolnit" on the report form frees the preview, and the report form with it.
    form = TiskSestavy("1", "");
    form->UvolnitClick(nullptr);
    EXPECT_TRUE(AllGone());
    EXPECT_TRUE(NobodyHolds("Leden.db"));
}

TEST_F(LedgerReport, ThePreviewCarriesTheUserThroughEveryPageWithTheWheelTheScrollBarAndTheKeys)
{
    // 140 rows take three pages.
    Fill("Cervenec.db", Rows(140));
    TiskSestavy("7", "");
    ASSERT_EQ(Previews().size(), 1u);
    TFrmPrw* prw = Previews()[0];
    TReportPreview* preview = prw->QRPreview1;
    ASSERT_EQ(preview->PageCount(), 3);
    SetForegroundWindow(prw->Handle());
    preview->SetFocus();
    // The keys below reach only the focused window, so the test waits for the preview control to
    // hold the focus.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == preview->Handle(); }));
    const TPoint middle = preview->ClientToScreen(Point(preview->ClientWidth() / 2, preview->ClientHeight() / 2));
    // The pointer rests over the pages for all the wheel steps that follow.
    SetCursorPos(middle.X, middle.Y);
    EXPECT_EQ(preview->StatusText(), "Strana 1 z 3");

    // The wheel goes on past the end of page 1 to the end of the report, and back.
    std::vector<int> seen;
    // Up to 80 single notches; each new page number is recorded once, so the list must be exactly
    // 1, 2, 3, with no page skipped and no step back.
    for (int i = 0; i < 80 && preview->PageNumber() < 3; ++i) {
        RealWheel(-1);
        Settle();
        if (seen.empty() || seen.back() != preview->PageNumber())
            seen.push_back(preview->PageNumber());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(preview->StatusText(), "Strana 3 z 3");
    // Two notches at a time back up until the view is at its very top.
    for (int i = 0; i < 80 && preview->ScrollTop() > 0; ++i) {
        RealWheel(2);
        Settle();
    }
    EXPECT_EQ(preview->ScrollTop(), 0);
    EXPECT_EQ(preview->PageNumber(), 1);

    // Clicks in the scroll bar below its thumb page down to the last page.
    const TPoint corner = preview->ClientToScreen(Point(preview->ClientWidth(), preview->ClientHeight()));
    // The point lies inside the vertical scroll bar, half a bar's width right of the client edge
    // and an arrow's height plus 4 pixels above the bottom: below the thumb while the view is not
    // at its end, so each click pages down.
    const POINT below{corner.X + GetSystemMetrics(SM_CXVSCROLL) / 2, corner.Y - GetSystemMetrics(SM_CYVSCROLL) - 4};
    for (int i = 0; i < 40 && preview->PageNumber() < 3; ++i) {
        RealClick(below);
        Settle();
    }
    EXPECT_EQ(preview->PageNumber(), 3);
    EXPECT_GT(preview->ScrollTop(), 0);

    // The page keys: each page's top at the top of the view.
    struct Step {
        WORD key;
        bool ctrl;
        int page;
    };
    // Ctrl+Home goes to page 1, Page Down to 2 and 3, a further Page Down stays on 3, Page Up
    // returns to 2, Ctrl+End goes to 3 and Ctrl+Home to 1.
    for (const Step& s :
         {Step{VK_HOME, true, 1}, Step{VK_NEXT, false, 2}, Step{VK_NEXT, false, 3}, Step{VK_NEXT, false, 3},
          Step{VK_PRIOR, false, 2}, Step{VK_END, true, 3}, Step{VK_HOME, true, 1}}) {
        SCOPED_TRACE(std::to_string(s.key) + (s.ctrl ? " with Ctrl" : ""));
        RealKey(s.key, s.ctrl);
        Settle();
        EXPECT_EQ(preview->PageNumber(), s.page);
        EXPECT_EQ(preview->StatusText(), Format("Strana %d z 3", s.page));
        // The last page is left out of the check: at the end of the scroll range its top need not
        // sit at 12.
        if (s.page < 3) {
            EXPECT_EQ(preview->PaperRect(s.page - 1).Top, 12) << "the page's top at the top of the view";
        }
    }

    // Ctrl with the wheel zooms; the page stays.
    RealKey(VK_NEXT);
    Settle();
    const int width = preview->PaperRect().Width();
    // Two notches away with Ctrl take the zoom from 100 to 120, and the paper's width must grow by
    // the same factor 1.2, within 2 pixels.
    RealWheel(2, true);
    Settle();
    EXPECT_EQ(preview->Zoom(), 120);
    EXPECT_NEAR(preview->PaperRect().Width(), width * 1.2, 2);
    EXPECT_EQ(preview->PageNumber(), 2);
    RealWheel(-2, true);
    Settle();
    EXPECT_EQ(preview->Zoom(), 100);
    EXPECT_EQ(preview->PageNumber(), 2);

    // "Strana 2 z 3" is drawn over the pages in the control itself.
    {
        // At least a third of the status box must show the tooltip background colour, and more
        // than 30 pixels inside its 2-pixel border must differ from it: the drawn text.
        Snapshot shot(preview);
        const TRect box = preview->StatusRect();
        ASSERT_GT(box.Width() * box.Height(), 0);
        EXPECT_GT(shot.Count(box, GetSysColor(COLOR_INFOBK)), box.Width() * box.Height() / 3);
        const TRect inner{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
        EXPECT_GT(inner.Width() * inner.Height() - shot.Count(inner, GetSysColor(COLOR_INFOBK)), 30) << "its text";
    }
    prw->Close();
    EXPECT_TRUE(AllGone());
}

// Esc closes the preview as "Zavřít" does.
TEST_F(LedgerReport, EscClosesThePreview)
{
    // No March ledger is filled, so this preview has no pages; only the Esc key is tested.
    TiskSestavy("3", "");
    ASSERT_EQ(Previews().size(), 1u);
    SetForegroundWindow(Previews()[0]->Handle());
    // Esc goes to the foreground window, so the test waits until the preview is in front.
    ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == Previews()[0]->Handle(); }));
    RealKey(VK_ESCAPE);
    Settle();
    EXPECT_TRUE(AllGone());
}

TEST_F(LedgerReport, AnEmptyMonthSaysSoInThePreview)
{
    TiskSestavy("3", "");
    ASSERT_EQ(Previews().size(), 1u);
    TReportPreview* preview = Previews()[0]->QRPreview1;
    EXPECT_EQ(preview->PageCount(), 0);
    EXPECT_EQ(preview->PageNumber(), 0);
    EXPECT_EQ(preview->StatusText(), "Sestava je prázdná: nemá žádnou stránku k zobrazení ani k tisku.");
    Snapshot shot(preview);
    const TRect box = preview->StatusRect();
    ASSERT_GT(box.Width() * box.Height(), 0);
    // Centred means the box's horizontal middle is within 2 pixels of the control's.
    EXPECT_NEAR((box.Left + box.Right) / 2, preview->ClientWidth() / 2, 2) << "in the middle of the control";
    EXPECT_GT(shot.Count(box, GetSysColor(COLOR_INFOBK)), box.Width() * box.Height() / 3);
    // Keys and the wheel on no pages change nothing.
    preview->SetFocus();
    RealKey(VK_NEXT);
    RealWheel(-3);
    Settle();
    EXPECT_EQ(preview->PageNumber(), 0);
    EXPECT_EQ(preview->ScrollTop(), 0);
    Previews()[0]->Close();
    EXPECT_TRUE(AllGone());
}

TEST_F(LedgerReport, TenPreviewsOpenedAndClosedLeaveNoTableOpen)
{
    // Each round must bring the form count back to forms_; after ten rounds the exclusive probe
    // shows no table left holding the file.
    Fill("Srpen.db", Rows(30));
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        TiskSestavy("8", "");
        ASSERT_EQ(Previews().size(), 1u);
        Previews()[0]->Close();
        ASSERT_TRUE(AllGone());
    }
    EXPECT_TRUE(NobodyHolds("Srpen.db"));
}

TEST_F(LedgerReport, FailedPrintsLeaveNothingBehind)
{
    struct Case {
        const char* code;
        std::string message;
    };
    // With Zaznam5.db removed, "S5" passes the code check and fails only when the table is opened.
    std::filesystem::remove(folder_ / "Data" / "Zaznam5.db");
    const Case cases[] = {
        {"2S13", "Nelze připravit tiskovou sestavu: neznámý kód databáze \"2S13\"."},
        {"S5", ""}, // the data layer's own message about the missing file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string message;
        try {
            TiskSestavy(c.code, "Auto");
        } catch (const EDatabaseError& e) {
            message = e.Message();
        }
        if (!c.message.empty()) {
            EXPECT_EQ(message, c.message);
        } else {
            EXPECT_NE(message.find("Zaznam5"), std::string::npos) << message;
        }
        // After either failure no form may remain open and the cursor must be back to the default.
        EXPECT_EQ(Screen()->FormCount(), forms_);
        EXPECT_EQ(Screen()->Cursor(), crDefault);
    }
}

TEST_F(LedgerReport, WithoutAPrinterTiskAndNastaveniSaySoInCzech)
{
    // The printer list is refreshed before counting, so the skip decision reflects this machine.
    Printer()->Refresh();
    if (Printer()->Printers()->Count() > 0)
        GTEST_SKIP() << "this machine has a printer";
    Fill("Leden.db", Rows(3));
    TiskSestavy("1", "");
    TFrmPrw* prw = Previews().at(0);
    TScriptedUser user;
    for (void (TFrmPrw::*click)(TObject*) : {&TFrmPrw::TiskClick, &TFrmPrw::NastaveniClick}) {
        // The placeholder stays if a handler returns without throwing EPrinter, and the equality
        // check then fails on it.
        std::string message = "(no EPrinter)";
        try {
            (prw->*click)(nullptr);
        } catch (const EPrinter& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, "Není nainstalována žádná tiskárna.");
    }
    EXPECT_TRUE(user.Unexpected().empty());
    prw->Close();
    EXPECT_TRUE(AllGone());
}

} // namespace
