// Sounds: files found in "\Windows", resources and memory measured from their wave data, a busy device
// refusing SND_NOSTOP, beeps, and sounds that cannot be found or are no waves.
#include "platform/wince/DeviceSound.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A silent 8 kHz 8-bit mono wave of the given length.
std::vector<BYTE> Wave(DWORD ms)
{
    // 8000 one-byte samples a second are 8 bytes per millisecond, so 50 ms takes 400 bytes.
    DWORD bytes = 8 * ms;
    // 44 header bytes come before the samples. Unsigned 8-bit sound is silent at its midpoint
    // 0x80, not at 0; the header's share of the fill is overwritten below.
    std::vector<BYTE> w(44 + bytes, 0x80);
    // RIFF numbers are little-endian, so the lowest byte is stored first.
    auto put32 = [&](size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i) w[at + i] = BYTE(v >> (8 * i));
    };
    memcpy(&w[0], "RIFF", 4);
    // The RIFF size leaves out its own tag and size field, 8 bytes: 44 + bytes - 8. A 50 ms wave
    // stores 436.
    put32(4, 36 + bytes);
    memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put32(20, 0x00010001);  // PCM, one channel
    put32(24, 8000);
    // Bytes per second equal the sample rate because a sample is one byte.
    put32(28, 8000);
    // Two 16-bit fields share one write, and the low half lands first: 1 at offset 32, then 8 at
    // offset 34.
    put32(32, 0x00080001);  // block align 1, 8 bits
    memcpy(&w[36], "data", 4);
    put32(40, bytes);
    return w;
}

// ASSERT_NE needs a function returning void, and on failure it leaves only this helper: the
// calling test goes on.
void WriteBytes(const wchar_t* path, const std::vector<BYTE>& bytes)
{
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(h);
}

class DeviceSound : public ::testing::Test {
protected:
    // The list of played sounds is shared by the tests, and they check it by index and count, so
    // each must start with an empty one.
    void SetUp() override { CeClearPlayedSounds(); }
};

TEST_F(DeviceSound, RequestsAreFoundMeasuredAndRecorded)
{
    std::vector<BYTE> memory = Wave(50);
    HMODULE self = GetModuleHandleW(nullptr);
    // These three requests cover the file lookup: a bare name is sought in \Windows, a name
    // without extension also gets ".wav", and a full path is used as given.
    EXPECT_TRUE(CeSndPlaySound(L"Notice.wav", SND_ASYNC));
    EXPECT_TRUE(CePlaySound(L"Warn", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(CePlaySound(L"\\Windows\\Error.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(CePlaySound(L"TICK", self, SND_RESOURCE | SND_ASYNC));
    // With SND_MEMORY the name parameter carries the wave's address. The length can only come from
    // the header: 400 data bytes at 8000 a second give the expected 50 ms.
    EXPECT_TRUE(CePlaySound(reinterpret_cast<LPCWSTR>(memory.data()), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(CeMessageBeep(MB_ICONHAND));
    // One row for each request above, in call order. MB_ICONHAND is 0x10, hence "#16"; a beep has
    // no wave to measure, so its duration is 0.
    struct Expected {
        const wchar_t* call;
        const wchar_t* sound;
        DWORD durationMs;
    } expected[] = {
        {L"sndPlaySound", L"\\Windows\\Notice.wav", 200},
        {L"PlaySound", L"\\Windows\\Warn.wav", 200},
        {L"PlaySound", L"\\Windows\\Error.wav", 200},
        {L"PlaySound", L"TICK", 2},
        {L"PlaySound", L"<memory>", 50},
        {L"MessageBeep", L"#16", 0},
    };
    std::vector<CePlayedSound> played = CeGetPlayedSounds();
    ASSERT_EQ(sizeof expected / sizeof expected[0], played.size());
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(expected[i].call, played[i].call) << i;
        EXPECT_EQ(expected[i].sound, played[i].sound) << i;
        EXPECT_EQ(expected[i].durationMs, played[i].durationMs) << i;
        EXPECT_TRUE(played[i].played) << i;
    }
}

TEST_F(DeviceSound, NoStopRequestsAreSkippedWhileASoundPlays)
{
    CreateDirectoryW(L"\\Temp\\sound", nullptr);
    // 1.5 seconds leaves the sound still playing when the next calls are made.
    WriteBytes(L"\\Temp\\sound\\long.wav", Wave(1500));
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_TRUE(CePlaySound(L"\\Temp\\sound\\long.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(CePlaySound(L"TICK", self, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));
    EXPECT_TRUE(CePlaySound(L"TICK", self, SND_RESOURCE | SND_ASYNC));  // without SND_NOSTOP it cuts in
    // TICK lasts 2 ms, so after 20 ms the device should be free again.
    Sleep(20);
    EXPECT_TRUE(CePlaySound(L"TICK", self, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));  // the tick has ended
    ASSERT_TRUE(CePlaySound(L"\\Temp\\sound\\long.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(CePlaySound(nullptr, nullptr, 0));  // stops it
    EXPECT_TRUE(CePlaySound(L"TICK", self, SND_RESOURCE | SND_ASYNC | SND_NOSTOP));
    std::vector<CePlayedSound> played = CeGetPlayedSounds();
    // Refused and stopping requests are recorded too: long, refused tick, tick, tick, long, stop,
    // tick. The refused one is therefore at index 1 and the last tick at index 6.
    ASSERT_EQ(7u, played.size());
    EXPECT_FALSE(played[1].played);
    EXPECT_TRUE(played[2].played && played[3].played && played[6].played);
}

TEST_F(DeviceSound, AReadySoundPlaysEachTimeUnlessASoundStillPlays)
{
    CreateDirectoryW(L"\\Temp\\sound", nullptr);
    WriteBytes(L"\\Temp\\sound\\long.wav", Wave(1500));
    HMODULE self = GetModuleHandleW(nullptr);
    // The sound is looked up once on construction, and Play can then be repeated. Constructing
    // adds nothing to the played list; each Play adds one entry, even when it fails.
    CeReadySound tick(L"TICK", self);
    ASSERT_TRUE(tick.Found());
    EXPECT_TRUE(tick.Play());
    Sleep(20);
    EXPECT_TRUE(tick.Play());  // the first has ended
    ASSERT_TRUE(CePlaySound(L"\\Temp\\sound\\long.wav", nullptr, SND_FILENAME | SND_ASYNC));
    // Play gives way to a running sound, as a request with SND_NOSTOP does; the flags checked at
    // the end show that it is recorded as one.
    EXPECT_FALSE(tick.Play());
    EXPECT_TRUE(CePlaySound(nullptr, nullptr, 0));
    EXPECT_TRUE(tick.Play());
    Sleep(20);
    CeReadySound missing(L"NOPE", self), notWave(L"NOTAWAVE", self);
    EXPECT_FALSE(missing.Found());
    EXPECT_FALSE(notWave.Found());
    EXPECT_FALSE(missing.Play());
    EXPECT_FALSE(notWave.Play());
    struct Expected {
        const wchar_t* sound;
        // The empty name is the stopping call, which counts as played. The last two rows come from
        // Play on sounds that were not found.
        bool played;
    } expected[] = {{L"TICK", true},  {L"TICK", true}, {L"\\Temp\\sound\\long.wav", true}, {L"TICK", false},
                    {L"", true},      {L"TICK", true}, {L"NOPE", false},                        {L"NOTAWAVE", false}};
    std::vector<CePlayedSound> played = CeGetPlayedSounds();
    ASSERT_EQ(sizeof expected / sizeof expected[0], played.size());
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(expected[i].sound, played[i].sound) << i;
        EXPECT_EQ(expected[i].played, played[i].played) << i;
    }
    EXPECT_EQ(DWORD(SND_RESOURCE | SND_ASYNC | SND_NOSTOP), played[0].flags);
    EXPECT_EQ(2u, played[0].durationMs);
}

TEST_F(DeviceSound, MissingSoundsAndNonWavesAreRefused)
{
    CreateDirectoryW(L"\\Temp\\sound", nullptr);
    WriteBytes(L"\\Temp\\sound\\text.wav", std::vector<BYTE>(100, 'x'));
    std::vector<BYTE> truncated = Wave(10);
    // The full wave has 124 bytes. Cut to 30 it ends inside the format fields, before the data
    // chunk, though its RIFF and WAVE tags are intact.
    truncated.resize(30);
    WriteBytes(L"\\Temp\\sound\\short.wav", truncated);
    HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_FALSE(CeSndPlaySound(L"Missing.wav", SND_ASYNC));
    EXPECT_FALSE(CePlaySound(L"\\Temp\\sound\\text.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(CePlaySound(L"\\Temp\\sound\\short.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(CePlaySound(L"NOPE", self, SND_RESOURCE | SND_ASYNC));
    EXPECT_FALSE(CePlaySound(L"NOTAWAVE", self, SND_RESOURCE | SND_ASYNC));
    // The RIFF length of 4 covers just the form name, and that is JUNK where a wave has WAVE.
    const char notWave[] = "RIFF\x04\0\0\0JUNK";
    EXPECT_FALSE(CePlaySound(reinterpret_cast<LPCWSTR>(notWave), nullptr, SND_MEMORY));
    std::vector<CePlayedSound> played = CeGetPlayedSounds();
    ASSERT_EQ(6u, played.size());
    for (const CePlayedSound& p : played) EXPECT_FALSE(p.played) << std::string(p.sound.begin(), p.sound.end());
    // A failed lookup records the path that was tried, not the bare name passed in.
    EXPECT_EQ(L"\\Windows\\Missing.wav", played[0].sound);
}

} // namespace
