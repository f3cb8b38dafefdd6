// The settings file's figures: a writer killed many times (whole files after each kill), the cost of one
// settings write, and the time of one password check. bench_settings [KILLS] (default 500).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hash/sha1_x86.h"
#include "platform/classes/inifile.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "shell/password_digest.h"
#include "tests/support/settings_kills.h"

namespace {

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // The first argument is the kill count, read with std::stoi. It defaults to 500.
    const int kills = argc > 1 ? std::stoi(argv[1]) : 500;
    wchar_t self[MAX_PATH];
    // The ini file and the writer program are looked up beside this executable, whatever the
    // working folder is.
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path here = std::filesystem::path(self).parent_path();
    const std::string ini = Utf16ToUtf8((here / L"bench_settings.ini").wstring());

    auto start = std::chrono::steady_clock::now();
    // The kill run uses the same ini file that the timed writes below then reuse.
    const TSettingsKills run = KillSettingsWriters((here / L"bench_settings_writer.exe").wstring(), ini, kills, 7);
    std::printf("kills: %d, files not whole after a kill: %d, whole writes before the kills: %d (%.1f s)\n", run.Kills,
                run.Damaged, run.Writes, Ms(std::chrono::steady_clock::now() - start) / 1000);
    if (run.Damaged)
        std::printf("first damage: %s\n", run.FirstDamage.c_str());

    // Each timing loop makes 200 writes and prints the mean, which is the total divided by writes.
    // For example, 400 ms in total prints 2.00 ms.
    const int writes = 200;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < writes; ++i)
        TIniFile(ini).WriteBool("Nastaveni", "Scr", i % 2 != 0);
    std::printf("one settings write (read, temporary file flushed, moved over): %.2f ms\n",
                Ms(std::chrono::steady_clock::now() - start) / writes);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < writes; ++i)
        TIniFile(ini).WriteBool("Nastaveni", "Scr", true);
    std::printf("one write of the value already stored: %.2f ms\n",
                Ms(std::chrono::steady_clock::now() - start) / writes);

    const std::string value = PasswordDigestValue("heslo");
    // substr(1, size-2) drops the first and the last character. For example, a 10-character value
    // keeps characters 1 through 8.
    const std::string stored = value.substr(1, value.size() - 2);
    // The check is timed twice: first with portable SHA-1 not forced, then with it forced.
    for (bool portable : {false, true}) {
        Sha1ForcePortable(portable);
        std::vector<double> checks;
        // Seven runs are sorted, so checks[3] is the middle one (the median), and front and back
        // are the min and max.
        for (int i = 0; i < 7; ++i) {
            start = std::chrono::steady_clock::now();
            PasswordDigestMatches(stored, "heslo");
            checks.push_back(Ms(std::chrono::steady_clock::now() - start));
        }
        std::sort(checks.begin(), checks.end());
        std::printf("password check, %u rounds of PBKDF2-HMAC-SHA-1%s: median %.0f ms (min %.0f, max %.0f)\n",
                    PasswordDigestRounds,
                    portable ? " without the SHA instructions" : (Sha1UsesX86() ? " on the SHA instructions" : ""),
                    checks[3], checks.front(), checks.back());
    }
    // The forced setting is reset and the ini file is deleted before exit.
    Sha1ForcePortable(false);
    DeleteFileW(Utf8ToUtf16(ini).c_str());
    // The exit code is 1 when any kill left a file that was not whole.
    return run.Damaged == 0 ? 0 : 1;
}
