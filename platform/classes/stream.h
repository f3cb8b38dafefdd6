// TStream and its family: memory, string, handle, file and resource streams. Sizes and positions are 64-bit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/classes/object.h"

enum TSeekOrigin : std::uint16_t { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

// TFileStream modes: one of fmCreate / fmOpenRead / fmOpenWrite / fmOpenReadWrite, or'ed with a share mode.
constexpr std::uint16_t fmCreate = 0xFF00;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareCompat = 0x0000;
constexpr std::uint16_t fmShareExclusive = 0x0010;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;
constexpr std::uint16_t fmShareDenyRead = 0x0030;
constexpr std::uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
    DECLARE_CLASS(TStream, TObject)
public:
    // Reads or writes up to Count bytes at the position and moves past them; returns how many moved.
    virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
    virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
    // Returns the new position.
    virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

    // All or nothing: EReadError "Stream read error" / EWriteError (texts in classes_texts.h).
    void ReadBuffer(void* Buffer, std::int64_t Count);
    void WriteBuffer(const void* Buffer, std::int64_t Count);
    // Copies Count bytes from Source's position; Count 0 copies the whole of Source from its start.
    std::int64_t CopyFrom(TStream& Source, std::int64_t Count);

    std::int64_t Position();
    void SetPosition(std::int64_t Pos) { Seek(Pos, soFromBeginning); }
    virtual std::int64_t Size();
    virtual void SetSize(std::int64_t NewSize);

protected:
    TStream() = default;
};

// A stream over an operating-system file handle (a HANDLE on Windows, a descriptor elsewhere).
// The handle is not closed here: TFileStream owns the one it opens.
class THandleStream : public TStream {
    DECLARE_CLASS(THandleStream, TStream)
public:
    using THandle = std::intptr_t;
    explicit THandleStream(THandle AHandle) : handle_(AHandle) {}

    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(std::int64_t NewSize) override;
    THandle Handle() const { return handle_; }

protected:
    THandle handle_;
};

class TFileStream : public THandleStream {
    DECLARE_CLASS(TFileStream, THandleStream)
public:
    // EFCreateError / EFOpenError naming the file, each with the system's reason.
    TFileStream(const std::string& FileName, std::uint16_t Mode);
    ~TFileStream() override;

    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

// Common ground of the streams that keep their bytes in memory.
class TCustomMemoryStream : public TStream {
    DECLARE_CLASS(TCustomMemoryStream, TStream)
public:
    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override { return size_; }
    void* Memory() const { return memory_; }
    void SaveToStream(TStream& Stream);
    void SaveToFile(const std::string& FileName);

protected:
    void SetPointer(void* Ptr, std::int64_t Size);

    void* memory_ = nullptr;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    DECLARE_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    TMemoryStream() = default;

    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    void SetSize(std::int64_t NewSize) override;
    void Clear();
    // Replaces the content by the whole of Stream (from its start) or of the file; position 0.
    void LoadFromStream(TStream& Stream);
    void LoadFromFile(const std::string& FileName);

private:
    std::vector<std::uint8_t> buffer_;
    void Reserve(std::int64_t NewSize);
};

// A stream over a string of bytes.
class TStringStream : public TStream {
    DECLARE_CLASS(TStringStream, TStream)
public:
    explicit TStringStream(std::string AString = {}) : data_(std::move(AString)) {}

    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
    void SetSize(std::int64_t NewSize) override;
    std::string ReadString(std::int64_t Count);
    void WriteString(const std::string& AString)
    {
        WriteBuffer(AString.data(), static_cast<std::int64_t>(AString.size()));
    }
    const std::string& DataString() const { return data_; }

private:
    std::string data_;
    std::int64_t position_ = 0;
};

// Writes FileName through Write into a temporary file beside it, forces it to the disk and only then puts it
// in the file's place, so a failed write (a full disk, an error in Write) leaves the old file as it was.
void SaveFileReplacing(const std::string& FileName, const std::function<void(TStream&)>& Write);
