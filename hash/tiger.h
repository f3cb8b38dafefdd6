// Tiger (Anderson and Biham), 192-bit digest, three passes.
#pragma once

#include "hash/md4.h"

extern const uint64_t kTigerSBoxes[4 * 256];

class THashTiger : public THashMD4 {
public:
    KASOMAT_HASH_CLASS(THashTiger, 24)
    explicit THashTiger(std::shared_ptr<TProcessor> processor = nullptr);

    int Rounds() const { return rounds_; }
    // Pass counts from 3 to 32 are used; others keep the current count.
    void SetRounds(int rounds);

protected:
    void ResetState() override;
    void Transform(const uint8_t* blocks, size_t count) override;
    uint8_t PadByte() const override { return 0x01; }

private:
    int rounds_ = 3;
};
