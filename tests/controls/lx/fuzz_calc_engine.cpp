// Fuzz target: the calculator panel's key and paste engine. Input: one settings byte (precision, decimal
// separator), then keys; the bytes after the first 0xFF are the clipboard's text for Ctrl+V, and 0xF0..0xF4
// are the memory keys and taking the value. After every key the display reads as the number the engine
// takes from it (or shows "Error" in error status), a key the engine ignores changes nothing and fires
// nothing, and a key it refuses with a beep changes nothing.
#include "controls/lx/lx_calc_engine.h"
#include "platform/rtl/sysutils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace {

struct TState {
    std::string Text;
    TCalcState Status;
    wchar_t Operator;
    double Operand, Memory;
    bool operator==(const TState& o) const
    {
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return Text == o.Text && Status == o.Status && Operator == o.Operator && same(Operand, o.Operand) &&
               same(Memory, o.Memory);
    }
};

TState Snapshot(const TCalcEngine& e)
{
    return {e.Text(), e.Status(), e.Operator(), e.Operand(), e.Memory()};
}

bool Handled(wchar_t key)
{
    const wchar_t k = static_cast<wchar_t>(std::towupper(key));
    if ((k >= L'0' && k <= L'9') || k == L'.' || k == L',')
        return true;
    const std::string& sep = FormatSettings.DecimalSeparator;
    if (sep.size() == 1 && k == static_cast<unsigned char>(sep[0]))
        return true;
    for (wchar_t h : {L'R', L'Q', L'_', L'C', L'+', L'-', L'*', L'/', L'=', L'%', TCalcEngine::kEscape,
                      TCalcEngine::kBackspace, TCalcEngine::kEnter, TCalcEngine::kCopy, TCalcEngine::kPaste})
        if (k == h)
            return true;
    return false;
}

void CheckDisplay(const TCalcEngine& e)
{
    const std::string& t = e.Text();
    if (t.empty() || t.size() > 40)
        abort();
    if ((e.Status() == csError) != (t == "Error"))
        abort();
    if (e.Status() == csError)
        return;
    // A number being typed may end in the separator ("12,"): it stands for the number before it.
    std::string number = t;
    const std::string& sep = FormatSettings.DecimalSeparator;
    if (number.size() > sep.size() && number.compare(number.size() - sep.size(), sep.size(), sep) == 0)
        number.resize(number.size() - sep.size());
    double v = 0;
    if (!TryStrToFloat(number, v) || !std::isfinite(v))
        abort();
    if (e.DisplayAsNumber() != v)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = data[0] & 0x20 ? "." : ",";
    TCalcEngine e;
    e.SetPrecision(data[0] & 0x1F);
    size_t keysEnd = 1;
    while (keysEnd < size && data[keysEnd] != 0xFF)
        ++keysEnd;
    const std::string clipboard(reinterpret_cast<const char*>(data) + std::min(size, keysEnd + 1),
                                reinterpret_cast<const char*>(data) + size);
    int beeps = 0, errors = 0, events = 0;
    e.OnBeep = [&] { ++beeps; };
    e.OnError = [&] { ++errors; };
    e.OnResult = [&] { ++events; };
    e.OnTextChange = [&] { ++events; };
    e.OnDisplayChange = [&] { ++events; };
    e.OnCopy = [&](const std::string& text) {
        ++events;
        if (text != e.Text())
            abort();
    };
    e.OnPaste = [&](std::string& text) {
        text = clipboard;
        return (data[0] & 0x40) == 0;
    };
    CheckDisplay(e);
    for (size_t i = 1; i < keysEnd; ++i) {
        const TState before = Snapshot(e);
        const int beepsBefore = beeps, errorsBefore = errors, eventsBefore = events;
        const uint8_t b = data[i];
        bool ignored = false;
        switch (b) {
            case 0xF0:
                e.MemoryAdd();
                break;
            case 0xF1:
                e.MemoryStore();
                break;
            case 0xF2:
                e.MemoryRecall();
                break;
            case 0xF3:
                e.MemoryClear();
                break;
            case 0xF4: {
                // The value handed back is the one shown, to the 15 digits a double holds (a precision above
                // that lets more digits be typed than the value keeps).
                const double shown = e.DisplayAsNumber();
                const double v = e.GetValue();
                if (before.Status != csError && std::fabs(v - shown) > std::fabs(shown) * 1e-14)
                    abort();
                break;
            }
            default:
                ignored = !Handled(b);
                e.HandleKey(static_cast<wchar_t>(b));
        }
        const TState after = Snapshot(e);
        if (ignored && (!(after == before) || events != eventsBefore || beeps != beepsBefore))
            abort();
        if (beeps != beepsBefore && errors == errorsBefore && b < 0xF0 && !(after == before))
            abort();
        if (before.Status == csError && b < 0xF0 && std::towupper(b) != L'C' && b != TCalcEngine::kEscape &&
            !(after == before))
            abort();
        CheckDisplay(e);
    }
    FormatSettings = saved;
    return 0;
}
