// Form data from the program's resources (Windows).
#include <gtest/gtest.h>

#include "formdata_fixture.h"

TEST(FormDataResource, ReadComponentResReadsTheRcdataResource)
{
    TTestModule module(nullptr);
    // The resource must hold form data whose root is named Module9 and contains a widget W. An
    // unknown resource name throws EResNotFound.
    ReadComponentRes("TTestModuleRes", &module);
    EXPECT_EQ(module.Name(), "Module9");
    auto* w = static_cast<TTestWidget*>(module.FindComponent("W"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "zš");
    EXPECT_THROW(ReadComponentRes("TNoSuchForm", &module), EResNotFound);
}
