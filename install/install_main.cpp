// kasomat-install FOLDER: lays out a fresh working folder, creating only what is missing.
#include "install/folder_layout.h"

#include "platform/paradox/paradox_file.h"
#include "platform/rtl/exceptions.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Returns the exit code: 0 when the folder was laid out, 1 when laying it out raised. The printed
// count is the number of paths LayOutWorkingFolder created, so a folder that is already complete
// reports 0.
int Run(const std::string& folder)
{
    try {
        const auto created = LayOutWorkingFolder(folder);
        std::printf("Pracovní složka %s: vytvořeno %u položek.\n", folder.c_str(),
                    static_cast<unsigned>(created.size()));
        return 0;
    } catch (const std::exception& e) {
        // Every failure from the layout ends here as one line on stderr, carrying the exception's
        // own message.
        std::fprintf(stderr, "kasomat-install: %s\n", e.what());
        return 1;
    }
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv)
{
    // Exactly one argument, the folder, is required. Anything else prints the usage and exits with
    // 2, which keeps it apart from a failed layout's 1.
    if (argc != 2) {
        std::fprintf(stderr, "Použití: kasomat-install SLOŽKA\n");
        return 2;
    }
    // The wide argument is turned into the narrow string that Run and the layout functions take,
    // by way of a std::filesystem::path.
    return Run(PxPathString(std::filesystem::path(argv[1])));
}
#else
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Použití: kasomat-install SLOŽKA\n");
        return 2;
    }
    return Run(argv[1]);
}
#endif
