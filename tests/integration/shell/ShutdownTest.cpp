// Closing the program: at once, in every state, with no question, no verdict and nothing
// written, the game's timer ending with the view.

#include "tests/support/GameHarness.h"

#include "app/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

struct CloseCase {
    const char* name;
    bool byExitCommand; // ゲーム終了 (Ctrl+X) rather than the close button
};

class Shutdown : public ::testing::TestWithParam<CloseCase> {};

TEST_P(Shutdown, DuringAGameEndsAtOnceWithoutVerdictOrWrite) {
    GameHarness h;
    ASSERT_TRUE(h.IsStarted());
    // Bytes of our own in the file (the table in memory was read at start-up), so that any
    // write would show.
    const BYTE table[] = "q        25AB\0         0\0         0\0         0\0         0";
    h.WriteFile("KELDOVAR.dat", std::span<const BYTE>(table, sizeof table - 1));
    ASSERT_TRUE(h.StartGame());
    ASSERT_TRUE(h.ObeyCommands(30)); // a verdict would rank 30 and rewrite the file
    std::size_t boxesBefore = h.Backend().Boxes().size();

    if (GetParam().byExitCommand)
        h.Backend().Command(ID_APP_EXIT);
    else
        h.Backend().Close();
    h.Backend().RunFor(0);
    ASSERT_TRUE(h.Backend().HasQuit());

    // Nothing was asked or said, the windows are gone and with them the timer.
    EXPECT_EQ(h.Backend().Boxes().size(), boxesBefore);
    EXPECT_TRUE(h.Backend().Dialogs().empty());
    EXPECT_EQ(h.Backend().FindWindow(WindowKind::Frame), 0u);
    EXPECT_EQ(h.Backend().FindWindow(WindowKind::View), 0u);
    h.Backend().RunFor(10000);
    EXPECT_EQ(h.Backend().Boxes().size(), boxesBefore);
    std::vector<BYTE> after = h.ReadFile("KELDOVAR.dat");
    EXPECT_EQ(after, std::vector<BYTE>(table, table + sizeof table - 1));
}

INSTANTIATE_TEST_SUITE_P(Ways, Shutdown,
                         ::testing::Values(CloseCase{"CloseButton", false},
                                           CloseCase{"ExitCommand", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShutdownWhileIdle, LeavesTheFileAsStartUpMadeIt) {
    GameHarness h;
    ASSERT_TRUE(h.IsStarted());
    h.Backend().Close();
    h.Backend().RunFor(0);
    EXPECT_TRUE(h.Backend().HasQuit());
    EXPECT_TRUE(h.Backend().Boxes().empty());
    EXPECT_TRUE(h.FileExists("KELDOVAR.dat"));
    EXPECT_TRUE(h.ReadFile("KELDOVAR.dat").empty()); // created empty, never written
}

} // namespace
