// The transfer through the shared buffer: exact bytes at the chunk edges, failures reported with their
// error, cancel between chunks.
#include "explorer/storage/FileTransfer.h"
#include "explorer/storage/TransferBuffer.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceIo.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Drives TransferFileData and WriteFilledData over two files on the device and checks the bytes,
// the result, the error and the chunk sizes. WriteSource makes the source from Pattern; Transfer
// opens both files, runs one copy with a Counter as its progress object and returns what happened
// as an Outcome. Cancelling is tried both ways a progress object can ask for it, by the return
// value of OnChunk and by GoOn. The tests share the two file names, so each writes its own source
// first.
const wchar_t kSource[] = L"\\Temp\\transfer source.bin";
const wchar_t kTarget[] = L"\\Temp\\transfer target.bin";

std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    // The i / 7 term stretches the repeat from 256 bytes to 7 * 256 = 1792, so data shifted by 256
    // bytes would not pass unnoticed.
    for (size_t i = 0; i < size; ++i) bytes[i] = (char)(i * 131 + i / 7);
    return bytes;
}

void WriteSource(const std::string& bytes)
{
    HANDLE h = CeCreateFile(kSource, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD put = 0;
    // An empty source skips the write and stays as CREATE_ALWAYS made it, with no bytes.
    ASSERT_TRUE(bytes.empty() || CeWriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr));
    CeCloseHandle(h);
}

class Counter : public CTransferProgress {
public:
    explicit Counter(int stopAfter = -1) : m_stopAfter(stopAfter) {}
    BOOL OnChunk(DWORD bytes) override
    {
        chunks.push_back(bytes);
        // A negative m_stopAfter never stops. Otherwise the chunk with that number answers FALSE:
        // with 1, the first call already has 1 < 1 and cancels.
        return m_stopAfter < 0 || (int)chunks.size() < m_stopAfter;
    }
    std::vector<DWORD> chunks;

private:
    int m_stopAfter;
};

struct Outcome {
    TransferResult result;
    DWORD error;
    std::vector<DWORD> chunks;
};

Outcome Transfer(int stopAfter = -1)
{
    HANDLE from = CeCreateFile(kSource, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // CREATE_ALWAYS discards the target of the case before, so old bytes cannot make a short copy
    // look complete.
    HANDLE to = CeCreateFile(kTarget, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    Counter counter(stopAfter);
    Outcome outcome;
    outcome.result = TransferFileData(from, to, &counter, &outcome.error);
    outcome.chunks = counter.chunks;
    CeCloseHandle(from);
    CeCloseHandle(to);
    return outcome;
}

TEST(FileTransfer, CopiesEveryByteInChunksOfTheBuffer)
{
    struct Case {
        size_t size;
        // 300000 has to lie above one buffer and within two, so that the last case ends with a
        // partial chunk. An empty file must not report a chunk at all.
        std::vector<DWORD> chunks;
    } cases[] = {{0, {}}, {1000, {1000}}, {kTransferBufferSize, {kTransferBufferSize}},
                 {300000, {kTransferBufferSize, 300000 - kTransferBufferSize}}};
    for (const Case& c : cases) {
        std::string bytes = Pattern(c.size);
        WriteSource(bytes);
        Outcome outcome = Transfer();
        EXPECT_EQ(TransferResult::Done, outcome.result) << c.size;
        EXPECT_EQ(c.chunks, outcome.chunks) << c.size;
        EXPECT_EQ(bytes, testing_support::ReadFileBytes(kTarget)) << c.size;
    }
}

TEST(FileTransfer, ReportsFailuresWithTheirError)
{
    WriteSource(Pattern(600000));
    struct Case {
        const char* what;
        void (*arm)();
        TransferResult result;
        DWORD error;
    } cases[] = {
        {"write fault", [] { CeFailWritesAfter(300000, ERROR_WRITE_FAULT); }, TransferResult::WriteFailed,
         ERROR_WRITE_FAULT},
        {"disk full", [] { CeFailWritesAfter(10, ERROR_DISK_FULL); }, TransferResult::WriteFailed, ERROR_DISK_FULL},
        {"read error", [] { CeFailReadsAfter(262145, ERROR_READ_FAULT); }, TransferResult::ReadFailed,
         ERROR_READ_FAULT},
    };
    for (const Case& c : cases) {
        // Armed after WriteSource, so that writing the source does not meet the fault, and cleared
        // before the checks, so that the next case starts without it.
        c.arm();
        Outcome outcome = Transfer();
        CeClearFileFaults();
        EXPECT_EQ(c.result, outcome.result) << c.what;
        EXPECT_EQ(c.error, outcome.error) << c.what;
    }
}

TEST(FileTransfer, StopsWhenTheCallbackCancels)
{
    WriteSource(Pattern(700000));
    Outcome outcome = Transfer(1);
    EXPECT_EQ(TransferResult::Cancelled, outcome.result);
    // The source needs more than one chunk; a single report shows that the copy did not go on
    // after the refusal.
    EXPECT_EQ(1u, outcome.chunks.size());
}

// Stands for a Cancel tapped while the first chunk was shown: the question before the next chunk says stop.
class CancelledWhileShown : public CTransferProgress {
public:
    // True until the first chunk has been reported. OnChunk itself agrees to go on, so the stop
    // can come from this question alone.
    BOOL GoOn() override { return chunks.empty(); }
    BOOL OnChunk(DWORD bytes) override
    {
        chunks.push_back(bytes);
        return TRUE;
    }
    std::vector<DWORD> chunks;
};

// Such a Cancel is heeded before any byte of the next chunk is written, by an overwrite in place and a copy.
TEST(FileTransfer, ACancelSeenAfterAChunkWritesNothingMore)
{
    const std::string source = Pattern(700000);
    WriteSource(source);
    // OPEN_EXISTING keeps the old contents, which the check below needs: the first buffer is zeros
    // and everything after it is still the pattern.
    HANDLE h = CeCreateFile(kSource, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD error = 0;
    CancelledWhileShown fill;
    EXPECT_EQ(TransferResult::Cancelled, WriteFilledData(h, source.size(), 0, &fill, &error));
    CeCloseHandle(h);
    EXPECT_EQ(std::string(kTransferBufferSize, '\0') + source.substr(kTransferBufferSize),
              testing_support::ReadFileBytes(kSource));

    HANDLE from = CeCreateFile(kSource, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE to = CeCreateFile(kTarget, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CancelledWhileShown copy;
    EXPECT_EQ(TransferResult::Cancelled, TransferFileData(from, to, &copy, &error));
    CeCloseHandle(from);
    CeCloseHandle(to);
    // The source still has 700000 bytes, so a target of exactly one buffer means the second chunk
    // was not written.
    EXPECT_EQ(kTransferBufferSize, testing_support::ReadFileBytes(kTarget).size());
}

TEST(FileTransfer, FillWritesTheCountInPlace)
{
    WriteSource(Pattern(300000));
    HANDLE h = CeCreateFile(kSource, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD error = 0;
    Counter counter;
    // The count equals the size of the file, so the fill covers all of it without making it
    // longer.
    EXPECT_EQ(TransferResult::Done, WriteFilledData(h, 300000, 0xFF, &counter, &error));
    CeCloseHandle(h);
    EXPECT_EQ(std::string(300000, '\xFF'), testing_support::ReadFileBytes(kSource));
    EXPECT_EQ((std::vector<DWORD>{kTransferBufferSize, 300000 - kTransferBufferSize}), counter.chunks);
}

} // namespace
