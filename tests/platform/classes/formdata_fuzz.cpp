// Fuzz target: arbitrary text read as form data must fail cleanly or load, never crash or leak.
#include <cstdint>
#include <string_view>

#include "formdata_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = (RegisterTestColors(), true);
    (void)once;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TestLog().clear(); // the fixture's classes log to it; across millions of inputs it would only grow
    try {
        TTestForm form(nullptr);
        ReadComponentFromText(text, &form);
        std::string written = WriteComponentToText(&form);
        TTestForm copy(nullptr);
        ReadComponentFromText(written, &copy);
    } catch (const Exception&) {}
    return 0;
}
