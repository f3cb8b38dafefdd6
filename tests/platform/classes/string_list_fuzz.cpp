// Fuzz target: any bytes read as comma text or as a cp1250 text file must load, and what the list then
// writes must read back as the same lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/classes/stream.h"
#include "platform/classes/string_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);

    TStringList list;
    list.SetCommaText(text);
    TStringList back;
    back.SetCommaText(list.CommaText());
    if (back.Text() != list.Text())
        std::abort();

    TStringStream in(text);
    list.LoadFromStream(in);
    TStringStream out;
    list.SaveToStream(out);
    out.SetPosition(0);
    back.LoadFromStream(out);
    if (back.Text() != list.Text())
        std::abort();

    list.SetSorted(true);
    for (int i = 0; i < list.Count(); ++i) {
        if (list.IndexOf(list[i]) < 0)
            std::abort();
        bool named = list[i].find('=') != std::string::npos;
        if (named && list.Names(i) + "=" + list.ValueFromIndex(i) != list[i])
            std::abort();
    }
    return 0;
}
