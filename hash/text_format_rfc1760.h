// The RFC 1760 word format: bytes as short dictionary words with a checksum (six words for eight bytes).
#pragma once

#include "hash/text_format.h"

#include <functional>
#include <string>

class TTextFormatRFC1760 : public TTextFormat {
public:
    static const TTextFormat* Class();
    std::string Decode(const char* value, size_t length) const override;
    std::string Encode(const char* value, size_t length) const override;
    std::string DisplayName() const override { return "RFC1760"; }
    uint32_t Format() const override { return 1760; }
    bool IsValid(const char* value, size_t length, bool forDecoding) const override;
    const char* ClassName() const override { return "TTextFormatRFC1760"; }
};

// Where the dictionary's bytes come from: by default the program's "RFC1760" data resource.
// Setting another source (tests) drops the loaded dictionary; an empty function restores the default.
using TRFC1760DictionarySource = std::function<std::string()>;
void SetRFC1760DictionarySource(TRFC1760DictionarySource source);

// The dictionary resource as the program carries it (defined per flavour); empty when it is missing.
std::string LoadRFC1760Resource();
