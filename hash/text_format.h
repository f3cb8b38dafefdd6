// String formats: classes that turn bytes into text and back, and their registry by format number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// A format is used as a class, never as an object: each descendant has one shared instance, and a
// "class reference" is a pointer to it. Bytes travel in std::string.
class TTextFormat {
public:
    virtual ~TTextFormat() = default;
    static const TTextFormat* Class();

    virtual std::string Decode(const char* value, size_t length) const; // text to bytes
    virtual std::string Encode(const char* value, size_t length) const; // bytes to text
    virtual std::string DisplayName() const;
    virtual uint32_t Format() const { return 1; }
    virtual bool IsValid(const char* value, size_t length, bool forDecoding) const;
    virtual const char* CharTable() const { return nullptr; }
    virtual const char* ClassName() const { return "TTextFormat"; }

protected:
    TTextFormat() = default;
};

using TTextFormatClass = const TTextFormat*;

class TTextFormatHEX : public TTextFormat {
public:
    static const TTextFormat* Class();
    std::string Decode(const char* value, size_t length) const override;
    std::string Encode(const char* value, size_t length) const override;
    std::string DisplayName() const override { return "Hexadecimal"; }
    uint32_t Format() const override { return 16; }
    bool IsValid(const char* value, size_t length, bool forDecoding) const override;
    const char* CharTable() const override;
    const char* ClassName() const override { return "TTextFormatHEX"; }
};

class TTextFormatHEXL : public TTextFormatHEX {
public:
    static const TTextFormat* Class();
    std::string DisplayName() const override { return "Hexadecimal lowercase"; }
    uint32_t Format() const override { return 1016; }
    const char* CharTable() const override;
    const char* ClassName() const override { return "TTextFormatHEXL"; }
};

class TTextFormatMIME64 : public TTextFormatHEX {
public:
    static const TTextFormat* Class();
    std::string Decode(const char* value, size_t length) const override;
    std::string Encode(const char* value, size_t length) const override;
    std::string DisplayName() const override { return "MIME Base 64"; }
    uint32_t Format() const override { return 4196; }
    const char* CharTable() const override;
    const char* ClassName() const override { return "TTextFormatMIME64"; }
};

class TTextFormatUU : public TTextFormat {
public:
    static const TTextFormat* Class();
    std::string Decode(const char* value, size_t length) const override;
    std::string Encode(const char* value, size_t length) const override;
    std::string DisplayName() const override { return "UU Coding"; }
    uint32_t Format() const override { return 21845; }
    bool IsValid(const char* value, size_t length, bool forDecoding) const override;
    const char* CharTable() const override;
    const char* ClassName() const override { return "TTextFormatUU"; }

protected:
    // Parses line after line; false on a malformed text. out may be null (validity test only).
    bool Parse(const char* value, size_t length, std::string* out) const;
};

class TTextFormatXX : public TTextFormatUU {
public:
    static const TTextFormat* Class();
    std::string DisplayName() const override { return "XX Coding"; }
    uint32_t Format() const override { return 22616; }
    const char* CharTable() const override;
    const char* ClassName() const override { return "TTextFormatXX"; }
};

// Format numbers.
constexpr uint32_t fmtNone = 0;
constexpr uint32_t fmtCOPY = 1;
constexpr uint32_t fmtHEX = 16;
constexpr uint32_t fmtHEXL = 1016;
constexpr uint32_t fmtMIME64 = 4196;
constexpr uint32_t fmtUU = 21845;
constexpr uint32_t fmtXX = 22616;
constexpr uint32_t fmtRFC1760 = 1760;
constexpr uint32_t fmtDefault = 0xFFFFFFFFu; // stands for DefaultStringFormat()

uint32_t DefaultStringFormat();
void SetDefaultStringFormat(uint32_t format);

// The registered class with that number, or null.
TTextFormatClass StringFormat(uint32_t format);
// Registers classes: an already registered number is replaced in place, others appended.
void RegisterStringFormats(std::initializer_list<TTextFormatClass> classes);
// Every registered class in order.
size_t StringFormatCount();
TTextFormatClass StringFormatAt(size_t index);

// Decodes text in a format; a negative length means up to the terminating zero.
// Raises ETextFormat for an unregistered format or invalid text; format 0 gives an empty result.
std::string DecodeFormat(const char* value, ptrdiff_t length, uint32_t format);
std::string DecodeFormat(const std::string& value, uint32_t format);
// Encodes bytes in a format, with the same rules.
std::string EncodeFormat(const char* value, ptrdiff_t length, uint32_t format);
std::string EncodeFormat(const std::string& value, uint32_t format);
