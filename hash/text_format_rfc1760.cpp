// The RFC 1760 word format, generalised from 64-bit values to any length.
// Bit fields are numbered from the most significant bit of the first byte.
#include "hash/text_format_rfc1760.h"

#include "hash/hash_routines.h"
#include "platform/rtl/exceptions.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Holds the word list in slot order, so a word's position in it is the index its bits encode.
struct Dictionary {
    uint32_t count = 0;
    uint32_t wordLength = 0;
    unsigned width = 0; // bits per word index
    std::vector<std::string> words;
};

// Shared by every call through State(); lock guards the other three fields, and loaded stays true
// after a failed parse, so a damaged dictionary is not read again until SetRFC1760DictionarySource
// changes the source.
struct DictionaryState {
    std::mutex lock;
    TRFC1760DictionarySource source;
    bool loaded = false;
    std::optional<Dictionary> dictionary; // empty when missing or damaged
};

DictionaryState& State()
{
    static DictionaryState state;
    return state;
}

uint32_t ReadLE32(const std::string& s, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// Layout: three little-endian 32-bit words (checksum, word count, slot width), then count
// fixed-width slots; bytes after the last slot are ignored. The limits keep count * wordLength at
// most 4 MiB.
std::optional<Dictionary> ParseDictionary(const std::string& raw)
{
    if (raw.size() < 12)
        return std::nullopt;
    Dictionary d;
    const uint32_t crc = ReadLE32(raw, 0);
    d.count = ReadLE32(raw, 4);
    d.wordLength = ReadLE32(raw, 8);
    if (d.count < 1 || d.wordLength < 1 || d.count > 65536 || d.wordLength > 64)
        return std::nullopt;
    const size_t area = static_cast<size_t>(d.count) * d.wordLength;
    if (raw.size() - 12 < area)
        return std::nullopt;
    // The stored value is the inverted CRC-32 of the slot area alone, started from all ones, so
    // the 12 header bytes are not covered.
    if (~CRC32(0xFFFFFFFFu, raw.data() + 12, area) != crc)
        return std::nullopt;
    d.width = BitsHighest(d.count);
    if (d.width == 0)
        return std::nullopt; // a single word cannot carry any bits
    d.words.reserve(d.count);
    for (uint32_t i = 0; i < d.count; ++i) {
        const char* w = raw.data() + 12 + static_cast<size_t>(i) * d.wordLength;
        // A slot ends at its first zero byte or at its full width, so a word that fills its slot
        // needs no terminator.
        d.words.emplace_back(w, strnlen(w, d.wordLength));
    }
    return d;
}

// The loaded dictionary; raises when it is missing or damaged.
const Dictionary& CheckedDictionary(const TTextFormat& format)
{
    // Loads on first use, under the same lock that SetRFC1760DictionarySource takes; a set source
    // function is used in place of LoadRFC1760Resource.
    DictionaryState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.loaded) {
        s.dictionary = ParseDictionary(s.source ? s.source() : LoadRFC1760Resource());
        s.loaded = true;
    }
    if (!s.dictionary)
        throw ETextFormat("Used Dictionary in " + format.DisplayName() + " is invalid.");
    return *s.dictionary;
}

// The k-bit field at bit position pos; bits beyond the buffer count as zero.
uint32_t GetBits(const std::vector<uint8_t>& buf, size_t pos, unsigned k)
{
    uint32_t v = 0;
    for (unsigned i = 0; i < k; ++i) {
        const size_t bit = pos + i;
        const size_t byte = bit / 8;
        // Bits are read most significant first: for buf {0xB4} (10110100), pos 2 and k 3 give 110,
        // that is 6. k must stay at most 32 to fit v.
        const unsigned b = byte < buf.size() ? (buf[byte] >> (7 - bit % 8)) & 1u : 0u;
        v = (v << 1) | b;
    }
    return v;
}

// Writes the low k bits of value most significant first, clearing as well as setting bits, and
// drops any bit that falls past the buffer.
void PutBits(std::vector<uint8_t>& buf, size_t pos, unsigned k, uint32_t value)
{
    for (unsigned i = 0; i < k; ++i) {
        const size_t bit = pos + i;
        const size_t byte = bit / 8;
        if (byte >= buf.size())
            continue;
        const uint8_t mask = static_cast<uint8_t>(1u << (7 - bit % 8));
        if ((value >> (k - 1 - i)) & 1u)
            buf[byte] |= mask;
        else
            buf[byte] &= static_cast<uint8_t>(~mask);
    }
}

// Sum of the c-bit fields at 0, c, 2c ... below bits, modulo 2^c.
uint32_t Checksum(const std::vector<uint8_t>& buf, size_t bits, unsigned c)
{
    uint64_t sum = 0;
    for (size_t p = 0; p < bits; p += c)
        sum += GetBits(buf, p, c);
    // Only the low c bits of the sum are kept: with 2-bit fields, sums of 5 and 1 both give 1. A c
    // of at most 32 keeps the shift within 64 bits.
    return static_cast<uint32_t>(sum & ((1ull << c) - 1));
}

bool IsSeparator(char c)
{
    // Zero bytes act as separators, so text that carries its terminator inside length still
    // decodes.
    return c == '\0' || std::strchr("\t\n\r \"$'()*+,-/:;[\\]{}", c) != nullptr;
}

// Decodes the words; nullopt on any error.
std::optional<std::string> DecodeWords(const Dictionary& d, const char* value, size_t length)
{
    std::vector<uint32_t> indices;
    size_t i = 0;
    while (i < length) {
        while (i < length && IsSeparator(value[i]))
            ++i;
        if (i >= length)
            break;
        std::string word;
        while (i < length && !IsSeparator(value[i])) {
            char c = value[i++];
            // Only ASCII lowercase is folded, so only dictionary words without lowercase letters
            // can ever match.
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            word += c;
            if (word.size() > d.wordLength)
                return std::nullopt;
        }
        uint32_t index = 0;
        // Linear search; if the dictionary holds a word twice, the first slot wins.
        while (index < d.count && d.words[index] != word)
            ++index;
        if (index >= d.count)
            return std::nullopt;
        indices.push_back(index);
    }
    // Text made only of separators has no words and is rejected.
    if (indices.empty())
        return std::nullopt;
    const unsigned w = d.width;
    const size_t totalBits = indices.size() * w;
    std::vector<uint8_t> buf((totalBits + 7) / 8, 0);
    for (size_t k = 0; k < indices.size(); ++k)
        PutBits(buf, k * w, w, indices[k]);
    // The data takes the largest even number of whole bytes in the word bits and c the rest: six
    // 11-bit words give 66 bits, so 8 data bytes and a 2-bit checksum.
    size_t bytes = (totalBits / 8) & ~static_cast<size_t>(1);
    unsigned c = static_cast<unsigned>(totalBits - 8 * bytes);
    // A remainder of zero means the whole last word is the checksum.
    if (c == 0)
        c = w;
    // The c > 32 test keeps GetBits and the checksum mask within 32 bits.
    if (c > 32 || totalBits < c)
        return std::nullopt;
    // The sum runs over the data bits alone; the checksum bits after them count as zero.
    std::vector<uint8_t> data(buf.begin(), buf.begin() + static_cast<ptrdiff_t>(bytes));
    if (Checksum(data, 8 * bytes, c) != GetBits(buf, totalBits - c, c))
        return std::nullopt;
    std::string out(data.begin(), data.end());
    // Drops the zero that Encode pads odd lengths with: three bytes travel as four and come back
    // as three. An eight-byte result keeps a trailing zero, since RFC 1760 values are eight bytes
    // long.
    if (!out.empty() && out.back() == '\0' && out.size() != 8)
        out.pop_back();
    return out;
}

// Lengths whose decoding could not restore the input: the decoder drops a trailing zero byte of any
// length but 8 to undo the padding of odd lengths, and keeps 8 bytes when 7 were padded.
bool RoundTrips(const char* value, size_t length)
{
    if (length == 7)
        return false;
    if (length % 2 == 0 && length != 8 && length > 0 && value[length - 1] == '\0')
        return false;
    return true;
}

} // namespace

const TTextFormat* TTextFormatRFC1760::Class()
{
    static const TTextFormatRFC1760 instance;
    return &instance;
}

void SetRFC1760DictionarySource(TRFC1760DictionarySource source)
{
    DictionaryState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.source = std::move(source);
    s.loaded = false;
    s.dictionary.reset();
}

bool TTextFormatRFC1760::IsValid(const char* value, size_t length, bool forDecoding) const
{
    // Dictionary problems make any text invalid here instead of raising.
    const Dictionary* d = nullptr;
    try {
        d = &CheckedDictionary(*this);
    } catch (const ETextFormat&) {
        return false;
    }
    if (!forDecoding)
        return RoundTrips(value, length);
    return DecodeWords(*d, value, length).has_value();
}

std::string TTextFormatRFC1760::Decode(const char* value, size_t length) const
{
    const Dictionary& d = CheckedDictionary(*this);
    auto out = DecodeWords(d, value, length);
    if (!out)
        throw ETextFormat("Input is not an valid " + DisplayName() + " Format.");
    return *out;
}

std::string TTextFormatRFC1760::Encode(const char* value, size_t length) const
{
    const Dictionary& d = CheckedDictionary(*this);
    // Inputs over 2^28 bytes are refused before any bit arithmetic, as are the lengths RoundTrips
    // rejects.
    if (length > (1u << 28) || !RoundTrips(value, length))
        throw ETextFormat("Input can not be convert to " + DisplayName() + " Format.");
    const unsigned w = d.width;
    // Two extra zero bytes give odd lengths their zero padding byte and keep the bits after the
    // data at zero for the checksum to be ORed into.
    std::vector<uint8_t> buf(length + 2, 0);
    if (length)
        std::memcpy(buf.data(), value, length);
    // Data is rounded up to whole 16-bit units: 3 bytes give 32 bits, 8 give 64. With 11-bit
    // words, empty input gives 0 bits, c equal to w and a single checksum word of index 0, which
    // decodes back to empty.
    const size_t dataBits = (length + 1) / 2 * 16;
    // c is the room left in the last word, from 1 to w: 64 data bits with 11-bit words leave 2
    // bits in the sixth word, so c is 2 and six words result.
    const unsigned c = w - static_cast<unsigned>(dataBits % w);
    const uint32_t checksum = Checksum(buf, dataBits, c);
    std::string out;
    // The last word starts at or before dataBits, and its low c bits cover exactly the zero
    // positions after the data, so the OR places the checksum there; when p equals dataBits the
    // last word is all checksum.
    for (size_t p = 0; p <= dataBits; p += w) {
        uint32_t index = GetBits(buf, p, w);
        if (p + w > dataBits)
            index |= checksum;
        // A w-bit field can name a missing word only when the count is below 2^w.
        if (index >= d.count)
            throw ETextFormat("Input can not be convert to " + DisplayName() + " Format.");
        if (!out.empty())
            out += ' ';
        out += d.words[index];
    }
    return out;
}
