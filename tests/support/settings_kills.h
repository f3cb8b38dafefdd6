// Kills a process that keeps writing a settings file, again and again, and checks the file after each kill:
// whole (the text before a write or after it), never empty or cut. Windows only; the writer is
// tests/platform/classes/inifile_writer_helper.cpp.
#pragma once

#include <chrono>
#include <random>
#include <string>

#include "platform/classes/ini_text.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/winapi.h"
#include "tests/support/file_bytes.h"

// A settings file of the size of the real one: every key the writer does not touch.
inline std::string SettingsKillFixture()
{
    std::string s = "[Nastaveni]\r\n";
    for (int i = 0; i < 64; ++i)
        s += "Klic" + std::to_string(i) + "=hodnota " + std::to_string(i * 7919) + "\r\n";
    return s + "Scr=0\r\nPocet=0\r\n\r\n[SetMesice]\r\nTextDop=Doplněk\r\n";
}

// True when Bytes is the fixture after some whole writes: "Scr" 0 or 1, "Pocet" a number, all else as it was.
inline bool SettingsKillWhole(const std::string& Bytes)
{
    const size_t at = Bytes.find("\r\nPocet=");
    if (at == std::string::npos)
        return false;
    const std::string count = Bytes.substr(at + 8, Bytes.find("\r\n", at + 8) - at - 8);
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
        return false;
    for (const char* scr : {"0", "1"})
        if (Bytes == IniTextSetValue(IniTextSetValue(SettingsKillFixture(), "Nastaveni", "Scr", scr), "Nastaveni",
                                     "Pocet", count))
            return true;
    return false;
}

struct TSettingsKills {
    int Kills = 0;
    int Damaged = 0; // files found not whole after a kill
    int Writes = 0; // whole writes the writers had made when killed, all kills together
    std::string FirstDamage; // the first damaged file's size and start
};

// Starts Helper on Ini Kills times, kills it at a random moment while it writes, and checks the file.
inline TSettingsKills KillSettingsWriters(const std::wstring& Helper, const std::string& Ini, int Kills, unsigned Seed)
{
    TSettingsKills result;
    std::mt19937 random(Seed);
    WriteBytes(std::filesystem::path(Utf8ToUtf16(Ini)), SettingsKillFixture());
    for (int k = 0; k < Kills; ++k) {
        const std::wstring event =
            L"kasomat-ini-writer-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(k);
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
        std::wstring command = L"\"" + Helper + L"\" \"" + Utf8ToUtf16(Ini) + L"\" " + event;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(Helper.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(ready);
            result.FirstDamage = "the writer did not start";
            ++result.Damaged;
            return result;
        }
        // Killed only once it writes: the start of a process is not what is tested.
        WaitForSingleObject(ready, 20000);
        Sleep(std::uniform_int_distribution<DWORD>(0, 40)(random));
        TerminateProcess(pi.hProcess, 9);
        WaitForSingleObject(pi.hProcess, 20000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        CloseHandle(ready);
        ++result.Kills;
        const std::string bytes = ReadBytes(std::filesystem::path(Utf8ToUtf16(Ini)));
        if (!SettingsKillWhole(bytes)) {
            if (result.Damaged++ == 0)
                result.FirstDamage = std::to_string(bytes.size()) + " bytes: " + bytes.substr(0, 60);
            WriteBytes(std::filesystem::path(Utf8ToUtf16(Ini)), SettingsKillFixture());
        } else {
            const size_t at = bytes.find("\r\nPocet=") + 8;
            result.Writes += std::stoi(bytes.substr(at, bytes.find("\r\n", at) - at));
        }
    }
    return result;
}
