// TResourceStream over the test program's own RCDATA resource.
#include <gtest/gtest.h>

#include "platform/classes/resource_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/winapi.h"

TEST(ResourceStream, ReadsRcDataByName)
{
    // UTILTEST is an RCDATA resource looked up in the module of the running test program.
    TResourceStream r(GetModuleHandleW(nullptr), "UTILTEST");
    // Size is the length of the resource, so the string is sized to hold it exactly.
    std::string text(static_cast<size_t>(r.Size()), '\0');
    r.ReadBuffer(text.data(), r.Size());
    EXPECT_EQ(text, "Kasomat resource");
    try {
        r.WriteBuffer("x", 1);
        ADD_FAILURE() << "no exception";
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(), "Can't write to a read-only resource stream");
    }
    try {
        // For a missing resource the constructor itself throws EResNotFound, naming the resource.
        TResourceStream missing(GetModuleHandleW(nullptr), "NOSUCH");
        ADD_FAILURE() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource NOSUCH not found");
    }
}
