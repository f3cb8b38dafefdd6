// import-check LEDGER: prints a ledger's rows as the session test checks them, one "date|text|amount|supplement"
// line per row (UTF-8), read through the table engine only for reading.
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/paradox/paradox_table.h"
#include "platform/rtl/datetime.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: import-check LEDGER.db\n", stderr);
        return 2;
    }
    try {
        const TParadoxTable t(argv[1], TParadoxTable::TMode::ReadOnly);
        const int date = t.FieldIndex("Datum"), text = t.FieldIndex("Text 80"), amount = t.FieldIndex("Castka"),
                  supplement = t.FieldIndex("Text 2 100");
        for (int i = 0; i < t.RecordCount(); ++i) {
            const TParadoxRecord r = t.ReadRecord(i);
            int y = 0, m = 0, d = 0;
            if (!r[date].IsNull())
                DecodeDate(r[date].AsInteger() - PxDateDelta, y, m, d);
            std::printf("%d.%d.%d|%s|%.2f|%s\n", d, m, y, r[text].AsString().c_str(), r[amount].AsFloat(),
                        r[supplement].AsString().c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "import-check: %s\n", e.what());
        return 1;
    }
    return 0;
}
