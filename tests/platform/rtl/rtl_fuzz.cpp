// Fuzzes the text readers and the picture parser: StrToFloat, StrToCurr, StrToInt, StrToDate, StrToTime,
// FormatFloat and FormatDateTime with arbitrary pictures. Conversion errors are expected; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no mode byte and is skipped.
    if (size < 1)
        return 0;
    // Bit 7 of the first byte picks the English or Czech settings, and its low three bits pick one
    // of the eight branches below.
    const uint8_t mode = data[0];
    // The remaining bytes, in any encoding, are the text under test.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const TFormatSettings fs = (mode & 0x80) ? EnglishFormatSettings() : CzechFormatSettings();
    try {
        switch (mode & 7) {
            case 0: {
                double v;
                if (TryStrToFloat(text, v, fs))
                    (void)FloatToStr(v, fs);
                Currency c;
                (void)TryStrToCurr(text, c, fs);
                int64_t i;
                (void)TryStrToInt64(text, i);
                break;
            }
            case 1: {
                TDateTime d;
                if (TryStrToDate(text, d, fs))
                    (void)DateToStr(d, fs);
                (void)TryStrToDateTime(text, d, fs);
                (void)TryStrToTime(text, d, fs);
                break;
            }
            case 2:
            case 3: {
                // Picture first, then a value taken from the last 8 bytes when there are enough.
                double value = 1234.5678;
                std::string picture = text;
                if (picture.size() > 8) {
                    // The last 8 bytes are copied bit for bit into the double, so NaN, infinities
                    // and subnormals reach FormatFloat too; an input of exactly 8 bytes stays
                    // whole as the picture.
                    std::memcpy(&value, picture.data() + picture.size() - 8, 8);
                    picture.resize(picture.size() - 8);
                }
                (void)FormatFloat(picture, value, fs);
                (void)FormatFloat(picture, -value, fs);
                (void)FormatFloat(picture, 0.0, fs);
                break;
            }
            case 4:
                (void)FormatDateTime(text, 36525.75, fs);
                (void)FormatDateTime(text, -1.25, fs);
                break;
            case 5:
                (void)Format(fs, text, 42, "text", 1.5, Currency(2));
                break;
            case 6:
                (void)AnsiCompareText(text.substr(0, text.size() / 2), text.substr(text.size() / 2));
                (void)Utf8ToCp1250(AnsiUpperCase(Cp1250ToUtf8(text)));
                break;
            default:
                (void)StringReplace(text, text.substr(0, 2), "xy", rfReplaceAll | rfIgnoreCase);
                break;
        }
    } catch (const EConvertError&) {
    } catch (const EMathError&) {}
    // Only conversion and math errors are caught; any other exception leaves the function and the
    // fuzzer reports it.
    return 0;
}
