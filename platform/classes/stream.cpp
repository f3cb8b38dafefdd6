// TStream and its portable family: memory and string streams, buffer helpers and copying.
#include "platform/classes/stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/classes/classes_texts.h"
#include "platform/classes/typinfo.h"
#include "platform/rtl/exceptions.h"

IMPLEMENT_CLASS(TStream)
IMPLEMENT_CLASS(THandleStream)
IMPLEMENT_CLASS(TFileStream)
IMPLEMENT_CLASS(TCustomMemoryStream)
IMPLEMENT_CLASS(TMemoryStream)
IMPLEMENT_CLASS(TStringStream)

namespace {

// A position that can address a byte in this process's memory.
bool FitsInMemory(std::int64_t size)
{
    // Accepts 0 up to half the largest size_t. A negative size is rejected before the unsigned
    // cast could turn it into a large one.
    return size >= 0 && static_cast<std::uint64_t>(size) <= std::numeric_limits<std::size_t>::max() / 2;
}

std::int64_t NewPosition(std::int64_t current, std::int64_t size, std::int64_t offset, TSeekOrigin origin)
{
    // The base is the current position for soFromCurrent, the size for soFromEnd, and 0 for
    // soFromBeginning or any other origin value.
    std::int64_t base = origin == soFromCurrent ? current : origin == soFromEnd ? size : 0;
    // Checks before adding that base plus offset stays within int64. For example, base 10 with
    // offset INT64_MAX throws instead of wrapping. A negative result is allowed, and later reads
    // at it return 0.
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) ||
        (offset < 0 && base < std::numeric_limits<std::int64_t>::min() - offset))
        throw EStreamError(ClassesText::BadStreamPosition);
    return base + offset;
}

} // namespace

// ---- TStream ----

void TStream::ReadBuffer(void* Buffer, std::int64_t Count)
{
    // A zero count succeeds without calling Read. A short read throws, but the bytes already read
    // have moved the position.
    if (Count != 0 && Read(Buffer, Count) != Count)
        throw EReadError(ClassesText::StreamReadError);
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count)
        throw EWriteError(ClassesText::StreamWriteError);
}

std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count)
{
    // Count 0 means the whole source: it is rewound first, so bytes before its old position are
    // copied too.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    if (Count < 0)
        throw EReadError(ClassesText::StreamReadError);
    constexpr std::int64_t BufferSize = 0xF000;
    // Data moves in chunks of at most 0xF000 bytes, and the buffer is never larger than Count. For
    // example, Count 100 allocates 100 bytes and loops once.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(Count, BufferSize)));
    std::int64_t left = Count;
    while (left > 0) {
        std::int64_t n = std::min(left, BufferSize);
        // ReadBuffer and WriteBuffer throw on any short transfer, so when the loop ends all Count
        // bytes have moved.
        Source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return Count;
}

std::int64_t TStream::Position()
{
    return Seek(0, soFromCurrent);
}

std::int64_t TStream::Size()
{
    // The fallback for streams without their own size: it seeks to the end and back again, so the
    // position is kept.
    std::int64_t pos = Seek(0, soFromCurrent);
    std::int64_t size = Seek(0, soFromEnd);
    Seek(pos, soFromBeginning);
    return size;
}

// The base stream ignores a size change.
void TStream::SetSize(std::int64_t) {}

// ---- TCustomMemoryStream ----

void TCustomMemoryStream::SetPointer(void* Ptr, std::int64_t Size)
{
    // Neither copies nor owns Ptr: the caller keeps that memory alive. The position is left as it
    // was, even past the new size.
    memory_ = Ptr;
    size_ = Size;
}

std::int64_t TCustomMemoryStream::Read(void* Buffer, std::int64_t Count)
{
    // Nothing is read before the start, at or past the end, or for a count that is not positive.
    if (position_ < 0 || Count <= 0 || position_ >= size_)
        return 0;
    // Clamped to what remains. For example, size 10, position 8 and Count 5 copy 2 bytes.
    std::int64_t n = std::min(Count, size_ - position_);
    std::memcpy(Buffer, static_cast<const std::uint8_t*>(memory_) + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    // Negative positions and positions past the end are accepted. Read then returns 0, and
    // TMemoryStream::Write fills a gap past the end.
    position_ = NewPosition(position_, size_, Offset, Origin);
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream& Stream)
{
    if (size_ != 0)
        Stream.WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const std::string& FileName)
{
    // Goes through SaveFileReplacing, so a failing write leaves any existing file as it was.
    SaveFileReplacing(FileName, [this](TStream& file) { SaveToStream(file); });
}

// ---- TMemoryStream ----

void TMemoryStream::Reserve(std::int64_t NewSize)
{
    // Negative and oversized requests are rejected before the cast to size_t.
    if (!FitsInMemory(NewSize))
        throw EOutOfMemory(ClassesText::OutOfMemory);
    try {
        auto wanted = static_cast<std::size_t>(NewSize);
        // Capacity grows to at least 1.5 times its old value. For example, capacity 100 and a
        // request for 101 reserve 150, so a run of small writes does not reallocate each time.
        if (wanted > buffer_.capacity())
            buffer_.reserve(std::max(wanted, buffer_.capacity() + buffer_.capacity() / 2));
        // resize zero-fills new bytes and keeps the old ones. Shrinking keeps the capacity.
        buffer_.resize(wanted);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(ClassesText::OutOfMemory);
    }
    // The vector may have moved, so memory_ is refreshed after every resize. An empty buffer gives
    // a null pointer.
    SetPointer(buffer_.empty() ? nullptr : buffer_.data(), NewSize);
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count)
{
    if (position_ < 0 || Count <= 0)
        return 0;
    std::int64_t end = position_ + Count;
    if (end < position_)
        return 0;
    if (end > size_)
        Reserve(end); // a gap left by seeking past the end reads as zeros
    // memory_ is valid here: either Reserve has just set it, or end already lies within size_.
    std::memcpy(static_cast<std::uint8_t*>(memory_) + position_, Buffer, static_cast<std::size_t>(Count));
    position_ = end;
    return Count;
}

void TMemoryStream::SetSize(std::int64_t NewSize)
{
    // Negative sizes throw. Growing zero-fills, and shrinking pulls a position that lies past the
    // new end back to it.
    if (NewSize < 0)
        throw EStreamError(ClassesText::BadStreamSize);
    Reserve(NewSize);
    if (position_ > NewSize)
        position_ = NewSize;
}

void TMemoryStream::Clear()
{
    // Swapping with an empty vector releases the capacity, which clear alone would keep.
    std::vector<std::uint8_t>().swap(buffer_);
    SetPointer(nullptr, 0);
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream)
{
    // Rewinds the source, so all of it is loaded whatever its position.
    Stream.SetPosition(0);
    std::int64_t count = Stream.Size();
    std::vector<std::uint8_t> bytes;
    if (!FitsInMemory(count))
        throw EOutOfMemory(ClassesText::OutOfMemory);
    bytes.resize(static_cast<std::size_t>(count));
    Stream.ReadBuffer(bytes.data(), count); // a failed read leaves the old content in place
    // The old bytes are replaced only after a full read succeeded. They leave with the local
    // vector.
    buffer_.swap(bytes);
    SetPointer(buffer_.empty() ? nullptr : buffer_.data(), count);
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

// ---- TStringStream ----

std::int64_t TStringStream::Read(void* Buffer, std::int64_t Count)
{
    // The string's length is the end of the stream.
    std::int64_t size = Size();
    if (position_ < 0 || Count <= 0 || position_ >= size)
        return 0;
    std::int64_t n = std::min(Count, size - position_);
    std::memcpy(Buffer, data_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

std::int64_t TStringStream::Write(const void* Buffer, std::int64_t Count)
{
    if (position_ < 0 || Count <= 0)
        return 0;
    std::int64_t end = position_ + Count;
    // Rejects a sum that wrapped and an end too large to index the string.
    if (end < position_ || !FitsInMemory(end))
        return 0;
    if (end > Size())
        data_.resize(static_cast<std::size_t>(end));
    std::memcpy(data_.data() + position_, Buffer, static_cast<std::size_t>(Count));
    position_ = end;
    return Count;
}

std::int64_t TStringStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    position_ = NewPosition(position_, Size(), Offset, Origin);
    return position_;
}

void TStringStream::SetSize(std::int64_t NewSize)
{
    if (!FitsInMemory(NewSize))
        throw EStreamError(ClassesText::BadStreamSize);
    // Growing pads with NULs. Shrinking truncates and clamps the position.
    data_.resize(static_cast<std::size_t>(NewSize));
    if (position_ > NewSize)
        position_ = NewSize;
}

std::string TStringStream::ReadString(std::int64_t Count)
{
    // The bytes left after the position, or zero when the position is negative or past the end.
    // Count is clamped into that: 5 bytes left and Count 10 give a 5-byte string.
    std::int64_t left = position_ >= 0 ? std::max<std::int64_t>(0, Size() - position_) : 0;
    std::string result(static_cast<std::size_t>(std::clamp<std::int64_t>(Count, 0, left)), '\0');
    Read(result.data(), static_cast<std::int64_t>(result.size()));
    return result;
}

// ---- Replacing a file safely ------------------------------------------------------------------------------

// Platform side (file_stream_*.cpp): forces Temp to the disk and moves it over Target; removes a temporary file.
void CommitAndReplaceFile(const std::string& Temp, const std::string& Target);
void RemoveFileQuietly(const std::string& FileName);

void SaveFileReplacing(const std::string& FileName, const std::function<void(TStream&)>& Write)
{
    // The temporary file sits beside the target, named as the target with .~tmp appended.
    const std::string temp = FileName + ".~tmp";
    try {
        {
            TFileStream stream(temp, fmCreate);
            Write(stream);
        }
        CommitAndReplaceFile(temp, FileName);
    } catch (...) {
        RemoveFileQuietly(temp);
        throw;
    }
}
