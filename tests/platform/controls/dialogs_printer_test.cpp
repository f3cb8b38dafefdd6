// The printer object and the print dialogs: the no-printer path (the usual case under Wine) and job calls
// out of order.
#include "platform/controls/dialogs.h"
#include "platform/controls/printers.h"
#include "platform/controls/testing.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// Checks the printer object when no printer is installed: every use that needs a device, including
// both print dialogs, must raise EPrinter with the same message. Job calls made outside a print
// job must also be refused. MessageOf turns a call into the message of the EPrinter it raises, or
// into a marker text when none is raised, so each case is one string comparison.
const std::string kNoPrinter = "Není nainstalována žádná tiskárna.";

std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EPrinter& e) {
        return e.Message();
    }
    // Reached only when action returns normally; any other exception type propagates and fails the
    // test.
    return "(no EPrinter)";
}

TEST(DialogsPrinter, WithoutAPrinterEveryUseSaysSoInCzech)
{
    TPrinter* printer = Printer();
    // Refresh first so the printer count reflects this machine now; with any printer present, the
    // test is skipped.
    printer->Refresh();
    if (printer->Printers()->Count() > 0)
        GTEST_SKIP() << "this machine has a printer";
    EXPECT_EQ(printer->PrinterIndex(), -1);
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"BeginDoc", [&] { printer->BeginDoc(); }},
        {"PageWidth", [&] { printer->PageWidth(); }},
        {"PageHeight", [&] { printer->PageHeight(); }},
        {"Orientation", [&] { printer->SetOrientation(poLandscape); }},
        {"Copies", [&] { printer->SetCopies(2); }},
        {"Canvas", [&] { printer->Canvas(); }},
        {"PrinterIndex", [&] { printer->SetPrinterIndex(0); }},
        {"TPrintDialog", [] { TPrintDialog(nullptr).Execute(); }},
        {"TPrinterSetupDialog", [] { TPrinterSetupDialog(nullptr).Execute(); }},
    };
    TScriptedUser user; // a system dialog would be a fault here: the script reports it
    for (const auto& [name, use] : uses)
        EXPECT_EQ(MessageOf(use), kNoPrinter) << name;
    EXPECT_FALSE(printer->Printing());
    EXPECT_TRUE(user.Unexpected().empty());
}

TEST(DialogsPrinter, JobCallsOutsideAJobAreRefused)
{
    TPrinter printer;
    // Member pointers let one loop call all three; a new TPrinter has no job open, so each call
    // must throw.
    for (auto call : {&TPrinter::NewPage, &TPrinter::EndDoc, &TPrinter::Abort})
        EXPECT_EQ(MessageOf([&] { (printer.*call)(); }), "Tiskárna právě netiskne.");
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 0);
}

} // namespace
