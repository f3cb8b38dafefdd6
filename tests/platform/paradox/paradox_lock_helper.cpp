// The second process of the lock tests: paradox_lock_helper TABLE rw|ro MESSAGE-FILE [append]
// Exit 0 when the table opened (and the row was appended), 3 when the open was refused (message written).
#include "platform/paradox/paradox_file.h"
#include "platform/paradox/paradox_table.h"
#include "platform/rtl/exceptions.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    try {
        TParadoxTable t(argv[1], std::string(argv[2]) == "ro" ? TParadoxTable::TMode::ReadOnly
                                                              : TParadoxTable::TMode::ReadWrite);
        if (argc > 4 && std::string(argv[4]) == "append") {
            TParadoxRecord r = t.NewRecord();
            r[0] = TParadoxValue::Text("from the second process");
            t.Append(r);
        }
        return 0;
    } catch (const EDBEngineError& e) {
        TPxFile out(argv[3], TPxFile::TMode::CreateNew);
        const std::string text = e.what();
        out.WriteAt(0, text.data(), text.size());
        out.Close();
        return 3;
    }
}
