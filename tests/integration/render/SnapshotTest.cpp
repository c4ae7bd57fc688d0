// radozu-sim's snapshots: the view's surface as a PNG after the paint that shows a chosen
// command, at a chosen size, with the generated sprite sheet; and the command line's errors.

#include "framework/gdi/Dib.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RunCommand.h"
#include "tools/radozu-sim/GameSimulator.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<BYTE> rgb;
    COLORREF At(int x, int y) const {
        const BYTE* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

bool ReadPng(const std::filesystem::path& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

// A working directory with the generated sheet; the program is not started there.
GameHarness::Options GeneratedSheetOnly() {
    return GameHarness::Options{1000, GameHarness::Sprites::Generated, false};
}

std::string RunSim(const std::string& arguments, int& status) {
    return RunCommand(std::string(RADOZU_SIM) + " " + arguments, status);
}

// The command numbers of a --trace output, in order.
std::vector<int> TracedCommands(const std::string& out) {
    std::vector<int> commands;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        int game = 0, command = 0;
        if (std::sscanf(line.c_str(), "%d\t%d\t", &game, &command) == 2)
            commands.push_back(command);
    }
    return commands;
}

} // namespace

// The first command of the first game at 250 x 333: below the corner the picture is frame 4
// of the generated sheet (every game begins with both flags down) pixel for pixel, and the
// corner shows the command's face colour.
TEST(Snapshot, FirstCommandShowsFrame4AndTheCommand) {
    GameHarness dir(GeneratedSheetOnly());
    SimOptions options;
    options.limit = 2;
    options.trace = true;
    options.snapshot = (dir.Directory() / "first.png").string();
    GameSimulator simulator(options);
    std::ostringstream trace;
    SimSummary summary;
    std::string error;
    ASSERT_TRUE(simulator.Run(trace, summary, error)) << error;
    ASSERT_TRUE(simulator.GetSnapshotResult(error)) << error;

    Picture picture;
    ASSERT_TRUE(ReadPng(dir.Directory() / "first.png", picture));
    ASSERT_EQ(picture.width, 250);
    ASSERT_EQ(picture.height, 333);
    const std::vector<BYTE> sheet = dir.ReadFile("KELDOVAR.DIB");
    const BYTE* table = sheet.data() + 14 + 40;
    const BYTE* pixels = sheet.data() + ReadUInt32LE(sheet.data() + 10);
    auto frame4 = [&](int x, int y) {
        const BYTE* entry = table + 4 * pixels[std::size_t(332 - y) * 1252 + 750 + std::size_t(x)];
        return RGB(entry[2], entry[1], entry[0]);
    };
    int wrong = 0;
    for (int y = 80; y < 333; ++y)
        for (int x = 0; x < 250; ++x)
            wrong += picture.At(x, y) != frame4(x, y);
    EXPECT_EQ(wrong, 0);

    const std::vector<int> commands = TracedCommands(trace.str());
    ASSERT_FALSE(commands.empty());
    const COLORREF face = commands[0] <= 4 ? RGB(255, 0, 0) : RGB(255, 255, 255);
    int facePixels = 0;
    for (int y = 4; y < 22; ++y)
        for (int x = 4; x < 112; ++x)
            facePixels += picture.At(x, y) == face && frame4(x, y) != face;
    EXPECT_GT(facePixels, 50);
}

// The third command at 800 x 1066 with the arrows: the arrow's seed has the command's colour
// (the generated sheet has no pure black to stop the fill).
TEST(Snapshot, ChosenCommandAtALargeSizeWithTheArrow) {
    GameHarness dir(GeneratedSheetOnly());
    int status = 0;
    const std::string out =
        RunSim("--limit 4 --trace --arrows --size 800x1066 --snapshot " +
                   (dir.Directory() / "third.png").string() + " --snapshot-at 3",
               status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;
    Picture picture;
    ASSERT_TRUE(ReadPng(dir.Directory() / "third.png", picture));
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 1066);
    const std::vector<int> commands = TracedCommands(out);
    ASSERT_GE(commands.size(), 3u);
    const int command = commands[2];
    const double xoff = command > 4 ? 0.4 : 0.0;
    const COLORREF fill = command <= 4 ? RGB(255, 0, 0) : RGB(255, 255, 255);
    EXPECT_EQ(picture.At(int((xoff + 0.3) * 800), 533), fill) << "command " << command;
    // The tip of the arrow is black.
    EXPECT_EQ(picture.At(int((xoff + 0.3) * 800), command % 2 == 1 ? 319 : 746), RGB(0, 0, 0));
}

TEST(Snapshot, CommandLineErrors) {
    GameHarness dir(GeneratedSheetOnly());
    int status = 0;
    std::string out = RunSim("--snapshot-at 2", status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("--snapshot-at needs --snapshot"), std::string::npos) << out;
    for (const char* size : {"800", "800x", "x600", "-1x5", "800x600x2", "20000x10"}) {
        out = RunSim(std::string("--size ") + size, status);
        EXPECT_EQ(WEXITSTATUS(status), 2) << size << ": " << out;
    }
    out = RunSim("--size 0x333 --snapshot x.png", status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;

    // A command the run never shows, and a file that cannot be written.
    out = RunSim("--limit 2 --snapshot late.png --snapshot-at 10", status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("command 10 was never shown"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.Directory() / "late.png"));
    out =
        RunSim("--limit 2 --snapshot " + (dir.Directory() / "missing" / "x.png").string(), status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("no snapshot"), std::string::npos) << out;

    // An empty view plays as well, without a snapshot.
    out = RunSim("--limit 2 --size 0x0", status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("1 games, 3 commands, best 2"), std::string::npos) << out;
}
