/*
 * Checks WAV decoding, saving and error reporting for AudioClip, and the contents of the
 * SoundBank. The Wav helper assembles file images byte by byte and the tests feed them to
 * FromWavBytes, while tests that need real files use a TempDir that removes itself. Failures are
 * judged by an empty clip together with the logged message. The bank tests then measure the
 * samples themselves for level, loop seam and smoothness.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Builds a WAV image by hand, so decoding is checked against the format
// itself rather than against our own encoder.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    // WAV numbers are little-endian, so the lowest byte goes first: 0x12345678 is written as 78 56
    // 34 12.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts everything after itself: 4 for WAVE, 8 + 4 for the LIST chunk, 8 + 16
    // for the format chunk, 8 for the data header, and the data. That is 48 plus the data, so the
    // data starts at byte 56.
    u32(uint32_t(4 + 8 + 16 + 8 + 8 + 4 + data.size()));
    tag("WAVE");
    tag("LIST");  // an unrelated chunk first: readers must skip it
    u32(4);
    tag("INFO");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second, followed by bytes per frame: 16-bit mono at 8000 Hz gives 16000 and 2.
    u32(rate * channels * bits / 8);
    u16(uint16_t(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Takes ints so that values from 0x80 to 0xFF can be written without casts; each is cut to its low
// eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int x : v) out.push_back(uint8_t(x));
    return out;
}

// Owns a scratch directory for the length of a scope, and also cleans up when an ASSERT leaves the
// test early. The process id separates test processes running at the same time, but two instances
// within one process would share the same path.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("skymonkey-audio-" + std::to_string(::getpid()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(AudioClipWav, SaveAndLoadRoundTrip) {
    std::vector<float> samples;
    for (int i = 0; i < 2205; ++i) samples.push_back(0.8f * std::sin(float(i) * 0.05f));
    // Full scale in both directions, where a conversion to integers that goes out of range would
    // wrap to the opposite sign.
    samples.push_back(1.f);
    samples.push_back(-1.f);
    auto clip = AudioClip::Create("wave", 22050, samples);
    TempDir dir;
    const auto file = dir.path / "wave.wav";
    ASSERT_TRUE(clip->SaveWav(file));

    auto back = AudioClip::FromWav(file);
    ASSERT_TRUE(back);
    // FromWav receives only a path, so the clip's name has to come from the file name without its
    // extension.
    EXPECT_EQ(back->name(), "wave");
    EXPECT_EQ(back->sampleRate(), 22050);
    ASSERT_EQ(back->sampleCount(), samples.size());
    EXPECT_NEAR(back->length(), samples.size() / 22050.f, 1e-6f);
    // Allows an error of one 16-bit step. ASSERT stops at the first bad sample instead of
    // reporting thousands.
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(back->samples()[i], samples[i], 1.f / 32767) << i;
}

TEST(AudioClipWav, DecodesEncodingsAndMixesChannelsDown) {
    float half = 0.5f;
    uint32_t halfBits;
    // Copies the bit pattern of the float so that its bytes can be listed lowest first. For 0.5
    // this is 0x3F000000, stored as 00 00 00 3F.
    std::memcpy(&halfBits, &half, 4);
    struct Case {
        const char* what;
        uint16_t format, channels, bits;
        std::vector<uint8_t> data;
        std::vector<float> expected;
    };
    // 8-bit samples are unsigned around 128, so 255 gives 127/128 and 0 gives -1. The wider
    // integers are signed: 0x4000 / 32768 = 0.5 and 0xC000 is -0.5. Stereo frames are averaged, so
    // (0.5, 0) becomes 0.25, and four stored values yield two samples.
    const Case cases[] = {
        {"8-bit", 1, 1, 8, Bytes({128, 255, 0}), {0.f, 127.f / 128, -1.f}},
        {"16-bit", 1, 1, 16, Bytes({0x00, 0x40, 0x00, 0xC0}), {0.5f, -0.5f}},
        {"24-bit", 1, 1, 24, Bytes({0x00, 0x00, 0x40, 0x00, 0x00, 0x80}), {0.5f, -1.f}},
        {"32-bit float",
         3,
         1,
         32,
         Bytes({int(halfBits & 0xff), int((halfBits >> 8) & 0xff), int((halfBits >> 16) & 0xff),
                int(halfBits >> 24)}),
         {0.5f}},
        {"16-bit stereo", 1, 2, 16, Bytes({0x00, 0x40, 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC0}), {0.25f, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::FromWavBytes(c.what, Wav(c.format, c.channels, 8000, c.bits, c.data));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate(), 8000);
        ASSERT_EQ(clip->sampleCount(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->samples()[i], c.expected[i], 1e-6f);
    }
}

TEST(AudioClipWav, BadFilesAreReportedAndGiveNoClip) {
    auto good = Wav(1, 1, 8000, 16, Bytes({0, 0, 0, 0}));
    auto truncated = good;
    // The data chunk still announces 4 bytes, but only 1 is left.
    truncated.resize(truncated.size() - 3);
    auto noFmt = good;
    // Byte 24 is where the format tag starts: 12 for the RIFF header plus 12 for the whole LIST
    // chunk.
    std::memcpy(noFmt.data() + 24, "junk", 4);  // rename the fmt chunk
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", Bytes({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}), "not a RIFF/WAVE file"},
        {"truncated", truncated, "data chunk is cut short"},
        {"no format", noFmt, "no format chunk"},
        {"12-bit", Wav(1, 1, 8000, 12, Bytes({0, 0})), "unsupported encoding (format 1, 12 bits)"},
        {"no channels", Wav(1, 0, 8000, 16, Bytes({0, 0})), "bad channel count 0"},
        {"no rate", Wav(1, 1, 0, 16, Bytes({0, 0})), "bad sample rate 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case captures its own log, so a message from an earlier case cannot satisfy a later
        // one.
        testsupport::LogCapture log;
        EXPECT_FALSE(AudioClip::FromWavBytes(c.what, c.bytes));
        EXPECT_TRUE(
            log.Has(LogLevel::Error, std::string("AudioClip: cannot load '") + c.what + "': " + c.reason));
    }

    TempDir dir;
    testsupport::LogCapture log;
    EXPECT_FALSE(AudioClip::FromWav(dir.path / "missing.wav"));
    // The message holds the full path, which differs from run to run, so only its tail is matched.
    EXPECT_TRUE(log.Contains("missing.wav': the file cannot be opened"));
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded. The RIFF and WAVE tags are in place, which takes the reader past the first check and
    // into the broken format chunk.
    std::ofstream(dir.path / "corrupt.wav") << "RIFF1234WAVEfmt garbage";
    EXPECT_FALSE(AudioClip::FromWav(dir.path / "corrupt.wav"));
    EXPECT_TRUE(log.Contains("corrupt.wav': "));
}

TEST(SoundBank, EverySoundExistsIsSharedAndSane) {
    for (const std::string& name : SoundBank::Names()) {
        SCOPED_TRACE(name);
        auto clip = SoundBank::Get(name);
        ASSERT_TRUE(clip);
        // Compares the pointers, so both calls have to return the same clip object and not merely
        // equal samples.
        EXPECT_EQ(clip, SoundBank::Get(name));  // cached
        // Effects are made in the background from the start; music only when played on a device.
        EXPECT_EQ(clip->madeAhead(), !name.starts_with("music_"));
        EXPECT_GT(clip->length(), 0.01f);
        float peak = 0.f;
        for (float s : clip->samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        // The lower bound catches a sound that came out almost silent, the upper one a sound that
        // would clip.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.f);
    }
    const char* required[] = {"click",      "pick",    "drop",      "success",   "fail",
                              "hit",        "shutter", "footstep1", "footstep2", "music_menu",
                              "music_game", "blip1",   "blip2",     "blip3",     "blip4",
                              "whoosh",     "coin",    "splash",    "pop",       "alarm"};
    // The loop above covers only the names the bank lists. This fixed list catches a sound that
    // was removed or renamed.
    for (const char* n : required) EXPECT_TRUE(SoundBank::Has(n)) << n;
}

TEST(SoundBank, MusicLoopsAreDistinctSeamlessAndLongEnough) {
    auto menu = SoundBank::Get("music_menu"), game = SoundBank::Get("music_game");
    for (auto& clip : {menu, game}) {
        SCOPED_TRACE(clip->name());
        EXPECT_GE(clip->length(), 8.f);
        EXPECT_LE(clip->length(), 16.f);
        // Seamless: the jump from the last sample back to the first is no
        // bigger than the steps the music itself takes.
        const auto& s = clip->samples();
        // Gives the seam a limit taken from the music itself: a jump at the loop point no larger
        // than a step that already occurs inside the clip.
        float largestStep = 0.f;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
        // Music, not noise: neighbouring samples agree far more than random ones would.
        double same = 0, total = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            same += double(s[i]) * s[i - 1];
            total += double(s[i]) * s[i];
        }
        // The ratio of neighbour products to squares is near 1 for a smooth wave and near 0 for
        // independent random samples.
        EXPECT_GT(same / total, 0.9);
    }
    EXPECT_NE(menu->length(), game->length());
}

TEST(SoundBank, UnknownNameWarns) {
    testsupport::LogCapture log;
    EXPECT_FALSE(SoundBank::Get("kazoo"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "SoundBank: no sound named 'kazoo'"));
}

}  // namespace
