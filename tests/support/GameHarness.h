#pragma once
// GameHarness: the whole program on a headless backend, in a fresh working directory of its
// own, for tests that play games.
//
//   GameHarness h;                    // temp dir, KELDOVAR.DIB fixture, program started
//   ASSERT_TRUE(h.IsStarted());
//   ASSERT_TRUE(h.StartGame());       // ID_FILE_NEW, "Get ready" answered, first paint done
//   ASSERT_TRUE(h.ObeyCommands(30));  // 30 commands obeyed through real mouse input
//   ASSERT_TRUE(h.MissDeadline());    // a wrong flag at the next deadline: the game ends
//
// The constructor makes a new temporary directory, changes into it (the program opens its
// files relative to the current directory) and writes the sprite sheet there; the destructor
// ends the program, changes back and removes the directory. With Options::start false the
// test can prepare files first (WriteFile) and call Start itself.
//
// The helpers act only through the program's input (mouse messages, commands) and run the
// virtual clock; they read the view's members to decide what to do, never write them. Each
// returns false (and records a test failure) when the program does not behave as they expect.

#include "app/CMainFrame.h"
#include "app/CTobrell01App.h"
#include "game/CTobrell01Doc.h"
#include "game/CTobrell01View.h"
#include "platform/headless/HeadlessBackend.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class GameHarness {
public:
    enum class Sprites {
        Fixture,   // the small fixture of SpriteFixture.h
        Generated, // a copy of the sheet the build draws (build/.../play/KELDOVAR.DIB)
        None,      // no KELDOVAR.DIB at all
    };
    struct Options {
        DWORD startTick = 1000; // GetTickCount at creation, so the seed of the random source
        Sprites sprites = Sprites::Fixture;
        bool start = true;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // The working directory and its files.
    const std::filesystem::path& Directory() const { return m_directory; }
    void WriteFile(const char* name, std::span<const BYTE> bytes) const;
    std::vector<BYTE> ReadFile(const char* name) const;
    bool FileExists(const char* name) const;

    // Starts the program (CWinApp::Start with the program's resources); its result.
    BOOL Start();
    BOOL IsStarted() const { return m_started; }

    HeadlessBackend& Backend() { return m_backend; }
    CTobrell01App& App() { return *m_app; }
    // Null before the start and when the creation failed.
    CTobrell01View* View() const;
    CMainFrame* Frame() const;
    CTobrell01Doc* Document() const;

    // Runs until the view has no paint pending (at most maxMs of virtual time).
    bool RunUntilPainted(DWORD maxMs = 1000);
    // Chooses "start a game" and runs until the game plays and its first command is painted.
    // Boxes are answered by the backend's box responder (by default at once with OK).
    bool StartGame();
    // Brings the flags to (red, white) with the mouse (left button red, right white) and lets
    // the input be handled; the buttons stay held while a flag is to stay up.
    bool SetFlags(BOOL bRed, BOOL bWhite);
    // Obeys the current command and the next ones, count commands in all: the flags are set
    // to the targets the paint applied, then the clock runs to the deadline and the paint of
    // the next command. False if the game ended on the way.
    // afterDeadline, when given, runs after each obeyed deadline, before the paint that
    // applies the new command: the view then holds the new number and the old targets.
    bool ObeyCommands(int count, const std::function<void()>& afterDeadline = {});
    // Puts the red flag against its target and runs until the game is no longer playing (the
    // end of game's boxes and dialog answered by the responders).
    bool MissDeadline();

private:
    Options m_options;
    std::filesystem::path m_previousDirectory;
    std::filesystem::path m_directory;
    HeadlessBackend m_backend;
    std::unique_ptr<CTobrell01App> m_app;
    BOOL m_started = FALSE;
};
