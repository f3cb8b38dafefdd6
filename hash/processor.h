// The processing chain: objects that each transform or digest data, driven over buffers, strings,
// streams and files, and the progress callback they report to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TStream;

// What a chain does with the data.
enum TPAction : uint8_t { paEncode = 0, paDecode = 1, paScramble = 2, paCalc = 3, paWipe = 4 };
using TPActions = uint8_t; // bit n set: action n allowed
constexpr TPActions paAllActions = 0x1F;
constexpr TPActions ActionBit(TPAction action)
{
    return static_cast<TPActions>(1u << action);
}

// Reports (object, position, total); total 0 after the last chunk.
using TProgressEvent = std::function<void(class TProcessor* sender, int64_t current, int64_t total)>;
void SetProgress(TProgressEvent event);

// Objects are shared: an attached processor is held by reference count.
class TProcessor : public std::enable_shared_from_this<TProcessor> {
public:
    explicit TProcessor(std::shared_ptr<TProcessor> processor = nullptr);
    virtual ~TProcessor() = default;
    TProcessor(const TProcessor&) = delete;
    TProcessor& operator=(const TProcessor&) = delete;

    const std::shared_ptr<TProcessor>& Processor() const { return processor_; }
    // Raises EProcessor when the new chain would lead back to this object.
    void SetProcessor(std::shared_ptr<TProcessor> processor);
    TPActions Actions() const { return actions_; }
    void SetActions(TPActions actions) { actions_ = actions & paAllActions; }
    bool Allows(TPAction action) const { return action <= paWipe && (actions_ & ActionBit(action)); }

    // Slots in chain order: start, finish and block pass the call on to the attached object.
    virtual void CodeInit(TPAction action);
    virtual void CodeDone(TPAction action);
    virtual void CodeBuf(void* buffer, size_t size, TPAction action);
    // size < 0: the whole source from its start. No destination: the source is rewritten in place.
    virtual void CodeStream(TStream* source, TStream* dest, int64_t size, TPAction action);
    // Same names (or a blank destination) process the file in place.
    virtual void CodeFile(const std::string& source, const std::string& dest, TPAction action);
    // Decode takes text in the format and gives bytes; every other action gives the result encoded.
    virtual std::string CodeString(const std::string& text, TPAction action, uint32_t format);
    // start, block, finish over one buffer; gives the size.
    virtual size_t CodeBuffer(void* buffer, size_t size, TPAction action);

protected:
    void DoProgress(int64_t current, int64_t total);
    // The chunked loop shared by the stream and string operations: read gives up to n bytes at the
    // position where the last read ended, write puts n bytes where the last write ended.
    void CodeChunks(const std::function<size_t(void*, size_t)>& read,
                    const std::function<void(const void*, size_t)>& write, int64_t size, TPAction action);

private:
    std::shared_ptr<TProcessor> processor_;
    TPActions actions_ = paAllActions;
};
