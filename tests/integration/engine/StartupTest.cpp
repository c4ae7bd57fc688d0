// The program's start with a missing or broken sprite sheet: the view's creation fails, the
// framework says so in its box, and no game window is ever shown.

#include "framework/Cp932.h"
#include "tests/support/GameHarness.h"
#include "tests/support/SpriteFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct StartCase {
    const char* name;
    std::function<void(GameHarness&)> prepare;
    bool complains; // one line on standard error
};

TEST(Startup, BadSpriteSheetEndsTheStart) {
    const StartCase cases[] = {
        {"missing", [](GameHarness&) {}, false},
        {"cut short",
         [](GameHarness& h) {
             const auto& sheet = GetSpriteFixtureBytes();
             h.WriteFile("KELDOVAR.DIB", std::span(sheet.data(), 5000));
         },
         true},
        {"24 bits",
         [](GameHarness& h) {
             auto sheet = GetSpriteFixtureBytes();
             sheet[28] = 24;
             h.WriteFile("KELDOVAR.DIB", sheet);
         },
         true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::None, false});
        c.prepare(h);
        ::testing::internal::CaptureStderr();
        const BOOL started = h.Start();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(started);
        EXPECT_EQ(h.View(), nullptr);
        ASSERT_EQ(h.Backend().Boxes().size(), 1u);
        EXPECT_EQ(h.Backend().Boxes()[0].text.Str(),
                  Utf8ToCp932("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"));
        // The high-score file was read, and made, before the sheet.
        EXPECT_TRUE(h.FileExists("KELDOVAR.dat"));
        if (c.complains) {
            EXPECT_EQ(err.rfind("KELDOVAR.DIB: ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(Startup, GeneratedSheetLoads) {
    GameHarness h(GameHarness::Options{1000, GameHarness::Sprites::Generated, true});
    ASSERT_TRUE(h.IsStarted());
    ASSERT_NE(h.View(), nullptr);
    EXPECT_NE(h.View()->m_hPalette, nullptr);
    EXPECT_TRUE(h.Backend().Boxes().empty());
}

} // namespace
