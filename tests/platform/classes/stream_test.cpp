// Streams: positioning, the all-or-nothing buffer calls, copying, files (with their errors and 64-bit sizes)
// and the memory, string and resource streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/classes/stream.h"
#include "platform/rtl/exceptions.h"

namespace {

// Builds paths under the build folder, so test files stay out of the source tree.
std::string TempPath(const std::string& name)
{
    return std::string(KASOMAT_BINARY_DIR) + "/" + name;
}

// Rewinds and reads the whole stream. ReadBuffer throws when fewer bytes are available, so a wrong
// Size shows up as an exception.
std::string ReadAll(TStream& s)
{
    s.SetPosition(0);
    std::string out(static_cast<size_t>(s.Size()), '\0');
    s.ReadBuffer(out.data(), static_cast<std::int64_t>(out.size()));
    return out;
}

// Returns the message of an exception of type E. An exception of any other type is not caught and
// passes through.
template <class E>
std::string MessageOf(const std::function<void()>& op)
{
    try {
        op();
    } catch (const E& e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace

// The same positioning rules for every kind of stream.
class StreamKinds : public ::testing::TestWithParam<const char*> {
protected:
    // Builds the kind of stream named by the test parameter. Only the file kind sets path_, and
    // TearDown removes a file only when path_ is set.
    std::unique_ptr<TStream> Make()
    {
        std::string kind = GetParam();
        if (kind == "memory")
            return std::make_unique<TMemoryStream>();
        if (kind == "string")
            return std::make_unique<TStringStream>();
        path_ = TempPath("stream_kinds.bin");
        // fmCreate starts each run with a new, empty file.
        return std::make_unique<TFileStream>(path_, fmCreate);
    }
    void TearDown() override
    {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    std::string path_;
};

TEST_P(StreamKinds, SeekReadWrite)
{
    auto s = Make();
    s->WriteBuffer("hello world", 11);
    EXPECT_EQ(s->Position(), 11);
    EXPECT_EQ(s->Size(), 11);
    // Seeking from the end gives 11 - 5 = 6, the start of "world".
    EXPECT_EQ(s->Seek(-5, soFromEnd), 6);
    char buf[8] = {};
    // Read returns the count it actually read: 5 of the 8 asked for, then 0 at the end.
    EXPECT_EQ(s->Read(buf, 8), 5);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(s->Read(buf, 8), 0);
    // After the reads the position is 11, so moving back 11 reaches 0, and "J" overwrites the "h".
    s->Seek(-11, soFromCurrent);
    s->WriteBuffer("J", 1);
    // Past the end: the gap reads as zeros.
    s->SetPosition(13);
    s->WriteBuffer("!", 1);
    // Writing at 13 on an 11-byte stream leaves bytes 11 and 12 as zeros. The length 14 keeps
    // those zeros in the expected string.
    EXPECT_EQ(ReadAll(*s), std::string("Jello world\0\0!", 14));
    // Shrinking below the position moves the position down to the new end, 5.
    s->SetSize(5);
    EXPECT_EQ(s->Size(), 5);
    EXPECT_EQ(s->Position(), 5);
    EXPECT_EQ(ReadAll(*s), "Jello");

    s->SetPosition(2);
    // ReadBuffer needs all 4 bytes, but only 3 remain after position 2, so it throws rather than
    // reading part.
    EXPECT_EQ(MessageOf<EReadError>([&] { s->ReadBuffer(buf, 4); }), "Stream read error");
}

// Each TEST_P runs once for each of the three kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, StreamKinds, ::testing::Values("memory", "string", "file"));

TEST(Stream, CopyFrom)
{
    TStringStream source("0123456789");
    TMemoryStream dest;
    source.SetPosition(7);
    EXPECT_EQ(dest.CopyFrom(source, 0), 10); // 0: the whole source from its start
    EXPECT_EQ(ReadAll(dest), "0123456789");
    // A count of 3 from position 2 copies "234" and leaves the source at position 5.
    source.SetPosition(2);
    dest.Clear();
    EXPECT_EQ(dest.CopyFrom(source, 3), 3);
    EXPECT_EQ(ReadAll(dest), "234");
    EXPECT_EQ(source.Position(), 5);
    // Only 5 bytes remain after position 5, so a copy of 6 throws.
    EXPECT_THROW(dest.CopyFrom(source, 6), EReadError);
}

TEST(Stream, MemoryStreamFilesAndClear)
{
    const std::string path = TempPath("stream_memory.bin");
    TMemoryStream m;
    // The bytes include a zero and 0xFF, to check that binary data is kept as it is.
    std::string bytes("a\0b\xFF", 4);
    m.WriteBuffer(bytes.data(), 4);
    EXPECT_EQ(std::memcmp(m.Memory(), bytes.data(), 4), 0);
    m.SaveToFile(path);
    TMemoryStream back;
    // LoadFromFile replaces the earlier content, sets the size to the file's and rewinds to 0.
    back.WriteBuffer("old content", 11);
    back.LoadFromFile(path);
    EXPECT_EQ(back.Size(), 4);
    EXPECT_EQ(back.Position(), 0);
    EXPECT_EQ(ReadAll(back), bytes);
    EXPECT_THROW(back.LoadFromFile(TempPath("no-such-file.bin")), EFOpenError);
    EXPECT_EQ(ReadAll(back), bytes); // a failed load keeps the content
    back.Clear();
    EXPECT_EQ(back.Size(), 0);
    // Clear frees the buffer, so Memory returns nullptr.
    EXPECT_EQ(back.Memory(), nullptr);
    std::remove(path.c_str());
}

TEST(Stream, StringStreamDataString)
{
    TStringStream s("abc");
    s.Seek(0, soFromEnd);
    // Writing at the end appends, and DataString returns the whole content.
    s.WriteString("déf");
    EXPECT_EQ(s.DataString(), "abcdéf");
    s.SetPosition(1);
    EXPECT_EQ(s.ReadString(2), "bc");
    // ReadString returns at most what remains, so a request for 100 gives the rest and a request
    // past the end gives "".
    EXPECT_EQ(s.ReadString(100), "déf");
    EXPECT_EQ(s.ReadString(1), "");
}

TEST(Stream, NegativePositionMovesNothing)
{
    TMemoryStream m;
    m.WriteBuffer("xyz", 3);
    // Seeking before the start is allowed, giving 3 - 10 = -7. At that position Read returns 0,
    // and a write throws and leaves the content as it was.
    EXPECT_EQ(m.Seek(-10, soFromCurrent), -7);
    char c;
    EXPECT_EQ(m.Read(&c, 1), 0);
    EXPECT_EQ(MessageOf<EWriteError>([&] { m.WriteBuffer("q", 1); }), "Data nelze zapsat (disk je možná plný).");
    EXPECT_EQ(ReadAll(m), "xyz");
}

TEST(FileStream, OpenErrorsNameTheFileAndTheReason)
{
    const std::string missing = TempPath("no-such-folder/file.bin");
    // Open and create errors start with the file name, and a reason follows it. Only the prefix is
    // fixed, so the size check ensures that some reason is present.
    std::string open = MessageOf<EFOpenError>([&] { TFileStream f(missing, fmOpenRead); });
    EXPECT_EQ(open.rfind("Soubor " + missing + " nelze otevřít. ", 0), 0u) << open;
    EXPECT_GT(open.size(), ("Soubor " + missing + " nelze otevřít. ").size()) << "no reason given";
    std::string create = MessageOf<EFCreateError>([&] { TFileStream f(missing, fmCreate); });
    EXPECT_EQ(create.rfind("Soubor " + missing + " nelze vytvořit. ", 0), 0u) << create;
}

// A save that fails half way (a full disk, an error while writing) keeps the old file whole.
TEST(FileStream, FailedSaveKeepsTheOldFile)
{
    const std::string path = TempPath("stream_replace.txt");
    // SaveFileReplacing gives the callback a stream. When the callback throws, the exception
    // reaches the caller and the file keeps its old text.
    SaveFileReplacing(path, [](TStream& s) { s.WriteBuffer("old text", 8); });
    EXPECT_THROW(SaveFileReplacing(path,
                                   [](TStream& s) {
                                       s.WriteBuffer("new", 3);
                                       throw EWriteError("Stream write error");
                                   }),
                 EWriteError);
    {
        TFileStream back(path, fmOpenRead);
        EXPECT_EQ(ReadAll(back), "old text");
    }
    // The temporary file beside the target, named path plus ".~tmp", must be gone after the failed
    // save.
    EXPECT_THROW(TFileStream(path + ".~tmp", fmOpenRead), EFOpenError) << "temporary file left behind";

    SaveFileReplacing(path, [](TStream& s) { s.WriteBuffer("new text", 8); });
    TFileStream again(path, fmOpenRead);
    EXPECT_EQ(ReadAll(again), "new text");
}

TEST(FileStream, ModesAndSharing)
{
    const std::string path = TempPath("stream_modes.bin");
    {
        TFileStream f(path, fmCreate);
        f.WriteBuffer("12345", 5);
    }
    {
        TFileStream f(path, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(f.Size(), 5);
        // A stream opened only for reading refuses writes with EWriteError.
        EXPECT_EQ(MessageOf<EWriteError>([&] { f.WriteBuffer("x", 1); }), "Data nelze zapsat (disk je možná plný).");
    }
    {
        TFileStream f(path, fmOpenReadWrite);
        f.Seek(0, soFromEnd);
        f.WriteBuffer("6", 1);
    }
    {
        TFileStream f(path, fmOpenWrite); // opening for writing keeps the content
        f.WriteBuffer("A", 1);
    }
    TMemoryStream m;
    m.LoadFromFile(path);
    // "12345" with "6" appended, and then "A" written over the first byte.
    EXPECT_EQ(ReadAll(m), "A23456");
#ifdef _WIN32
    {
        // While the file is held exclusive, every other open fails.
        TFileStream exclusive(path, fmOpenReadWrite | fmShareExclusive);
        EXPECT_THROW(TFileStream(path, fmOpenRead | fmShareDenyNone), EFOpenError);
    }
    {
        // A reader that denies writing lets other readers in but refuses an open for read-write.
        TFileStream reader(path, fmOpenRead | fmShareDenyWrite);
        EXPECT_NO_THROW(TFileStream(path, fmOpenRead | fmShareDenyNone));
        EXPECT_THROW(TFileStream(path, fmOpenReadWrite | fmShareDenyNone), EFOpenError);
    }
#endif
    std::remove(path.c_str());
}

TEST(FileStream, PositionsBeyond4GiB)
{
    const std::string path = TempPath("stream_large.bin");
    // 5 GiB plus 3 lies beyond what 32 bits can hold, so this checks that positions and sizes are
    // 64-bit.
    const std::int64_t far = (std::int64_t(5) << 30) + 3;
    {
        TFileStream f(path, fmCreate);
        EXPECT_EQ(f.Seek(far, soFromBeginning), far);
        f.WriteBuffer("z", 1);
        EXPECT_EQ(f.Size(), far + 1);
        EXPECT_EQ(f.Seek(-1, soFromEnd), far);
        char c = 0;
        f.ReadBuffer(&c, 1);
        EXPECT_EQ(c, 'z');
        // SetSize shrinks the large file back to 10 bytes before it is removed.
        f.SetSize(10);
        EXPECT_EQ(f.Size(), 10);
    }
    std::remove(path.c_str());
}
