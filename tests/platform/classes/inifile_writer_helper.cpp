// The settings writer the kill tests kill: inifile_writer_helper INI-FILE EVENT writes the file key by key, as a
// check box of the settings dialog does, for ever; EVENT is set once the first writes are done.
#include <string>

#include "platform/classes/inifile.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::string ini = Utf16ToUtf8(argv[1]);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    for (int i = 1;; ++i) {
        TIniFile(ini).WriteBool("Nastaveni", "Scr", i % 2 != 0);
        TIniFile(ini).WriteInteger("Nastaveni", "Pocet", i);
        if (i == 2 && ready)
            SetEvent(ready);
    }
}
