// Replays fuzz inputs (files, or every file of a folder) through LLVMFuzzerTestOneInput,
// so the seed corpus runs as an ordinary test under the sanitizers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void replay(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A temporary folder of the replay's own, given to the target as TMPDIR and removed at the end, so that
// whatever scratch files a target makes (and never removes, as libFuzzer may stop it at any input) go too.
class ScratchTmp {
public:
    ScratchTmp() : path_(std::filesystem::temp_directory_path() / ("kasomat-fuzz-replay-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~ScratchTmp()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
};

int main(int argc, char** argv)
{
    ScratchTmp scratch;
    // The empty input first: every reader must survive it.
    LLVMFuzzerTestOneInput(nullptr, 0);
    int count = 1;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) {
                    replay(e.path());
                    ++count;
                }
        } else {
            replay(p);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
