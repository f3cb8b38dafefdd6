// import-kill-helper DATA RECORD: writes a statement of 3 000 entries over the twelve months of 2024 into the
// ledgers of DATA, as the import does; the kill test ends it at any moment.
#include <cstdio>

#include "ledger/import/import_writer.h"
#include "tests/ledger/import/kill_statement.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    TImportPlan plan = PlanImport(KillStatement(), 2024);
    MarkWrittenRows(plan, argv[1]);
    WriteImport(plan, argv[1], argv[2], "kill.gpc", SourceDigestOf("kill.gpc"));
    std::puts("done");
    return 0;
}
