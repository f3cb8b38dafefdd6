// Types shared by the data-access classes: field data types, locate options, text alignment.
#pragma once

#include "platform/classes/alignment.h"
#include "platform/classes/sets.h"
#include "platform/classes/typinfo.h"

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
};
DECLARE_ENUM_NAMES(TFieldType, "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat",
                   "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc",
                   "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle")

// The name a type goes by in messages ("String", "Currency" ...).
const char* FieldTypeName(TFieldType Type);

enum TLocateOption { loCaseInsensitive, loPartialKey };
DECLARE_ENUM_NAMES(TLocateOption, "loCaseInsensitive", "loPartialKey")
