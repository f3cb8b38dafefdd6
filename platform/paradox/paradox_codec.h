// Field values <-> their bytes in a record (every type but the blobs, which paradox_blob handles).
#pragma once

#include "platform/paradox/paradox_types.h"

#include <cstdint>

// Writes `value` into the field's bytes; a null value clears them. Raises EDBEngineError when the value
// does not fit the field (range, kind, a non-finite number).
void PxEncodeField(const TParadoxFieldDef& field, const TParadoxValue& value, int codePage, std::uint8_t* dst);
// Raises EDBEngineError for bytes no writer produces (a BCD digit above 9).
TParadoxValue PxDecodeField(const TParadoxFieldDef& field, const std::uint8_t* src, int codePage);
// Fast path for money, number and integer fields: the value as a float, 0 for null.
double PxDecodeFloat(const TParadoxFieldDef& field, const std::uint8_t* src);
