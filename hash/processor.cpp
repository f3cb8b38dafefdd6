// The processing chain.
#include "hash/processor.h"

#include "hash/text_format.h"
#include "rtl/exceptions.h"
#include "platform/rtl/scope_guard.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Data moves through the chain in pieces of at most this many bytes. A 10000-byte source goes as
// 4096, 4096 and 1808.
constexpr size_t kChunk = 4096;

// The lock and the callback are function-local statics, built on first use, so they are ready even
// when a progress call happens during static initialisation.
std::mutex& ProgressLock()
{
    static std::mutex lock;
    return lock;
}

TProgressEvent& ProgressEvent()
{
    static TProgressEvent event;
    return event;
}

}  // namespace

// The program holds one progress callback for all processors. An empty function turns reporting
// off, because DoProgress tests the event before calling it.
void SetProgress(TProgressEvent event)
{
    std::lock_guard<std::mutex> guard(ProgressLock());
    ProgressEvent() = std::move(event);
}

TProcessor::TProcessor(std::shared_ptr<TProcessor> processor)
{
    SetProcessor(std::move(processor));
}

void TProcessor::SetProcessor(std::shared_ptr<TProcessor> processor)
{
    // Re-attaching the current object needs no loop check.
    if (processor == processor_) return;
    // The walk covers the new chain, including processor == this itself. Finding this object would
    // make the pass-on slots recurse without end. The throw comes before the assignment, so the
    // old link stays.
    for (TProcessor* p = processor.get(); p; p = p->processor_.get())
        if (p == this) throw EProcessor("Circular Processor detected, Processor Object is invalid.");
    processor_ = std::move(processor);
}

void TProcessor::CodeInit(TPAction action)
{
    // The base slots only pass the call on; without an attached object they do nothing.
    if (processor_) processor_->CodeInit(action);
}

void TProcessor::CodeDone(TPAction action)
{
    if (processor_) processor_->CodeDone(action);
}

void TProcessor::CodeBuf(void* buffer, size_t size, TPAction action)
{
    if (processor_) processor_->CodeBuf(buffer, size, action);
}

size_t TProcessor::CodeBuffer(void* buffer, size_t size, TPAction action)
{
    CodeInit(action);
    CodeBuf(buffer, size, action);
    CodeDone(action);
    return size;
}

void TProcessor::DoProgress(int64_t current, int64_t total)
{
    TProgressEvent event;
    {
        std::lock_guard<std::mutex> guard(ProgressLock());
        // The callback is copied under the lock and called outside it, so a callback may call
        // SetProgress without deadlocking on the non-recursive mutex.
        event = ProgressEvent();
    }
    if (event) event(this, current, total);
}

void TProcessor::CodeChunks(const std::function<size_t(void*, size_t)>& read,
                            const std::function<void(const void*, size_t)>& write, int64_t size, TPAction action)
{
    CodeInit(action);
    DoProgress(0, size);
    std::vector<uint8_t> buffer(kChunk);
    int64_t done = 0;
    {
        // The guard also runs when read, CodeBuf or write throws: the buffer is cleared and (0, 0)
        // is reported. CodeDone is reached only on a normal exit.
        TScopeGuard wipe([&] {
            std::fill(buffer.begin(), buffer.end(), 0);
            DoProgress(0, 0);
        });
        while (done < size) {
            const size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kChunk), size - done));
            const size_t got = read(buffer.data(), want);
            // A read giving 0 ends the loop early. CodeStream checks the count afterwards, while
            // CodeString's reader cannot come up short.
            if (got == 0) break;
            CodeBuf(buffer.data(), got, action);
            // Calculation only digests, so nothing is written back.
            if (action != paCalc) write(buffer.data(), got);
            done += static_cast<int64_t>(got);
            DoProgress(done, size);
        }
    }
    CodeDone(action);
}

std::string TProcessor::CodeString(const std::string& text, TPAction action, uint32_t format)
{
    // Empty text returns at once, without CodeInit or CodeDone reaching the chain.
    if (text.empty()) return {};
    std::string data = action == paDecode ? DecodeFormat(text, format) : text;
    size_t readAt = 0, writeAt = 0;
    CodeChunks(
        [&](void* p, size_t n) {
            // readAt never passes data.size(), so the subtraction cannot wrap. The last chunk is
            // the remainder.
            n = std::min(n, data.size() - readAt);
            std::memcpy(p, data.data() + readAt, n);
            readAt += n;
            return n;
        },
        [&](const void* p, size_t n) {
            // Each chunk is written back over the bytes it was read from, so data is rewritten in
            // place. With paCalc, write is never called and the input itself gets encoded.
            std::memcpy(data.data() + writeAt, p, n);
            writeAt += n;
        },
        static_cast<int64_t>(data.size()), action);
    return action == paDecode ? data : EncodeFormat(data, format);
}
