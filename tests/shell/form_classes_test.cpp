// Every class that the program's form data names is known once the program has registered its classes.
// This executable links what the program links and refers to no class itself, so a class that only a
// form names and that nothing pulls into the program shows up here as unknown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/classes/object.h"
#include "shell/program.h"

namespace {

TEST(FormClasses, EveryClassInTheProgramsFormDataIsRegistered)
{
    RegisterFormClasses();
    const std::regex object(R"(^\s*(object|inherited|inline)\s+(\w+\s*:\s*)?(\w+))");
    int forms = 0;
    for (const char* folder : {"ledger", "shell", "tools"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(KASOMAT_SOURCE_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".form")
                continue;
            ++forms;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (std::regex_search(line, m, object))
                    EXPECT_NE(GetClass(m[3].str()), nullptr)
                        << entry.path().filename().string() << ":" << n << ": class " << m[3].str();
            }
        }
    }
    EXPECT_GT(forms, 0);
}

} // namespace
