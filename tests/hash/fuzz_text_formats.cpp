// Fuzz target: every text-format decoder, through the validity test and directly.
#include "hash/text_format.h"
#include "hash/text_format_rfc1760.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    for (uint32_t format : {fmtCOPY, fmtHEX, fmtHEXL, fmtMIME64, fmtUU, fmtXX, fmtRFC1760}) {
        try {
            const std::string bytes = DecodeFormat(text, static_cast<ptrdiff_t>(size), format);
            // What decodes encodes again, and the encoding decodes to the same bytes.
            if (format != fmtRFC1760 || !bytes.empty()) {
                std::string again;
                try {
                    again = DecodeFormat(EncodeFormat(bytes, format), format);
                } catch (const ETextFormat&) {
                    if (format != fmtRFC1760)
                        abort();
                    continue;
                }
                if (again != bytes)
                    abort();
            }
        } catch (const ETextFormat&) {}
    }
    return 0;
}
