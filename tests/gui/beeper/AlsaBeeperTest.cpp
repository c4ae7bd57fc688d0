// The desktop program's beep: the tone itself, and the beeper playing it on a real ALSA device.
// The device is ALSA's own "file" device, which keeps every sample the beeper writes in a file
// (its slave, the "null" device, takes them as fast as they come), so a test can compare what
// was played, sample for sample, with the tone.

#include "platform/qt/AlsaBeeper.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Far longer than any beep takes; only a beeper that never gets quiet waits this long.
constexpr std::chrono::milliseconds Patience{10000};

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8));
    return samples;
}

std::vector<std::int16_t> Repeated(const std::vector<std::int16_t>& tone, int times) {
    std::vector<std::int16_t> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), tone.begin(), tone.end());
    return all;
}

class AlsaBeeperTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = MakeTemporaryFolder("radozu-beeper");
        m_played = m_folder / "played.raw";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // ALSA's file device writing raw samples to m_played.
    std::string FileDevice() const { return "file:FILE='" + m_played.string() + "',FORMAT=raw"; }

    std::filesystem::path m_folder;
    std::filesystem::path m_played;
};

} // namespace

// 880 Hz for 80 ms at whatever rate the device runs, with 5 ms edges that rise from and fall to
// silence, so that the tone starts and stops without a click.
TEST(AlsaBeeperTone, IsAShortSoftEdgedTone) {
    for (const unsigned rate : {48000u, 44100u, 22050u}) {
        SCOPED_TRACE(rate);
        const std::vector<std::int16_t> tone = AlsaBeeper::BuildTone(rate);
        ASSERT_EQ(tone.size(), std::size_t(rate * 80 / 1000));
        EXPECT_EQ(tone.front(), 0);
        EXPECT_LE(std::abs(tone.back()), 2);
        int crossings = 0;
        int loudest = 0;
        for (std::size_t i = 0; i < tone.size(); ++i) {
            loudest = std::max(loudest, std::abs(int(tone[i])));
            if (i > 0 && (tone[i - 1] < 0) != (tone[i] < 0))
                ++crossings;
        }
        // 880 Hz for 80 ms is 70.4 periods, two crossings each.
        EXPECT_NEAR(crossings, 141, 2);
        EXPECT_NEAR(loudest, 0.45 * 32767, 0.45 * 32767 * 0.01);
        // Within the edges the tone is held below its full height, step by step.
        const std::size_t edge = rate * 5 / 1000;
        for (std::size_t i = 0; i < edge; ++i) {
            const double limit = 0.45 * 32767 * double(i) / double(edge) + 1;
            EXPECT_LE(std::abs(tone[i]), limit) << i;
            EXPECT_LE(std::abs(tone[tone.size() - 1 - i]), limit) << i;
        }
    }
}

// Each beep plays the whole tone, the first one too when it is asked for before the stream has
// been opened (it opens the stream first), and the stream stays ready for the next one.
TEST_F(AlsaBeeperTest, PlaysEveryBeepWhole) {
    struct Case {
        const char* name;
        bool openFirst;
        int beeps;
    };
    for (const Case& c : {Case{"opened after the first paint", true, 1},
                          Case{"asked for before the stream is open", false, 1},
                          Case{"one after another", true, 3}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> opened{0};
        {
            AlsaBeeper beeper(FileDevice());
            beeper.SetOpenedCallback([&opened] { ++opened; });
            if (c.openFirst) {
                beeper.OpenStream();
                ASSERT_TRUE(beeper.WaitUntilQuiet(Patience));
                EXPECT_TRUE(beeper.HasStream());
            }
            for (int i = 0; i < c.beeps; ++i) {
                beeper.Beep();
                ASSERT_TRUE(beeper.WaitUntilQuiet(Patience));
            }
            EXPECT_TRUE(beeper.HasStream());
        }
        EXPECT_EQ(opened.load(), 1);
        EXPECT_EQ(ReadSamples(m_played), Repeated(AlsaBeeper::BuildTone(48000), c.beeps));
    }
}

// Without a sound device the beeps are silence: nothing blocks, nothing is said on the
// terminal, and the program learns that there is no stream.
TEST_F(AlsaBeeperTest, IsSilentWithoutADevice) {
    testing::internal::CaptureStderr();
    std::atomic<int> opened{0};
    {
        AlsaBeeper beeper("radozu_no_such_device");
        beeper.SetOpenedCallback([&opened] { ++opened; });
        beeper.OpenStream();
        beeper.OpenStream();
        beeper.Beep();
        beeper.Beep();
        ASSERT_TRUE(beeper.WaitUntilQuiet(Patience));
        EXPECT_FALSE(beeper.HasStream());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(opened.load(), 1);
}

// A beeper that is never asked for anything opens nothing and ends at once.
TEST_F(AlsaBeeperTest, OpensNothingUntilAsked) {
    std::atomic<int> opened{0};
    {
        AlsaBeeper beeper(FileDevice());
        beeper.SetOpenedCallback([&opened] { ++opened; });
        ASSERT_TRUE(beeper.WaitUntilQuiet(Patience));
        EXPECT_FALSE(beeper.HasStream());
    }
    EXPECT_EQ(opened.load(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_played));
}
