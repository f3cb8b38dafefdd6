// The statement readers over any bytes: each either reads or raises EStatementError, never anything worse.
// One source, three targets: KASOMAT_FUZZ_READER picks the reader (1 GPC, 2 camt.053, 3 CSV).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ledger/import/camt_reader.h"
#include "ledger/import/csv_reader.h"
#include "ledger/import/gpc_reader.h"
#include "ledger/import/import_rules.h"
#include "ledger/import/statement_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        TStatementFile file;
#if KASOMAT_FUZZ_READER == 1
        file = ReadGpc(bytes);
#elif KASOMAT_FUZZ_READER == 2
        file = ReadCamt053(bytes);
#else
        const std::string text = DecodeStatementText(bytes);
        const TCsvLayout layout = DetectCsvLayout(text);
        const TCsvMapping mapping = GuessCsvMapping(text, layout);
        PreviewCsv(text, layout, mapping, 10);
        TCsvMapping::Parse(mapping.Serialize());
        if (!mapping.Complete())
            return 0;
        file = ReadCsv(text, layout, mapping);
#endif
        // What the preview does with what was read.
        const TImportPlan plan = PlanImport(file, 2024);
        PlanTotals(plan);
    } catch (const EStatementError&) {}
    return 0;
}
