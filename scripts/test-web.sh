#!/usr/bin/env bash
# The browser build's tests: builds the `web` preset once (the page and the test programs, all
# WebAssembly), runs the unit and integration tests under node, then the end-to-end test of the
# page in headless Chromium, on a computer and on an emulated phone. Screenshots go to
# build/web/e2e/ and build/web/e2e-phone/ (the phone's layout in portrait and landscape).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${RADOZU_JOBS:-$(nproc)}            # parallel compile jobs
test_jobs=${RADOZU_TEST_JOBS:-$jobs}     # parallel test jobs
# Debian's Emscripten finds its JavaScript helpers (acorn) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

cmake --preset web
cmake --build --preset web -j "$jobs"

# Tests that cannot run under node, each for a reason of the platform, not of the program:
# - Emscripten's flock does nothing (in the page each tab's files are its own memory, so there
#   is no second opener to refuse): the tests of a second opener, or a running save, being
#   refused or kept;
# - node has no child processes (fork, exec) and WebAssembly has no users or owners: the tests
#   that start another program, kill a save half-way, or save as another user or as root;
# - node's file functions have no pipes, devices or hard links (Emscripten's mkfifo and mknod
#   make plain files there, link fails): the tests of those;
# - gtest's capture of standard error redirects descriptor 2, which Emscripten's console output
#   does not go through: the tests that read what the program printed there;
# - the build has no threads: the test of the per-thread file system;
# - node's files (NODERAWFS) answer fstat by the open file's name, so a file replaced under a save
#   looks like the one at the name: the tests of a second saver replacing the file (in the page
#   each tab's files are its own memory, where no second saver can reach them).
excluded=(
  # locks
  'CFileTest\.ExclusiveOpenRefusesASecondOpenerInTheSameProcess'
  'CFileTest\.SharingOpenersAdmitOneAnotherButNoExclusiveOne'
  'ScoreFileTest\.LoadIsRefusedWhileAnotherOpenerHoldsTheFile'
  'ScoreFileTest\.TheFileStaysLockedUntilTheNewContentIsInPlace'
  'ScoreFileTest\.EverySaveFailureIsReportedByItsCauseAndLeavesTheOldFile'
  'SpriteSheetLoader\.MissingOrLockedFileFailsWithItsLine'
  'SaveSituations\.LeftoversOfDeadSavesAreRemovedAndOnlyThose'
  'Startup\.AFileHeldByAnotherProgramIsNamed'
  # child processes, users and owners
  'CFileTest\.ExclusiveOpenRefusesAnotherProcess'
  'ScoreFileTest\.AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewTable'
  'SaveSituations\.AnOrdinaryUserSavesWhereverTheFileItselfIsWritable'
  'SaveSituations\.ASaveByRootKeepsTheOwnerAndGroup'
  # pipes, devices, hard links
  'CFileTest\.WhatIsNotARegularFileIsRefusedAtOnce'
  'SaveSituations\.WhatIsNotARegularFileIsRefusedAndNeverReplaced'
  'SaveSituations\.EveryHardLinkSeesTheNewTable'
  'Startup\.AScoreFileThatIsNoFileOrCannotBeMadeIsNamed'
  # standard error
  'SpriteSheetLoader\.RefusesSheetsCutShort'
  'SpriteSheetLoader\.RefusesBadHeaderFields'
  'Startup\.BadSpriteSheetEndsTheStart'
  # threads
  'FaultInjectingFileSystemTest\.OverrideIsPerThreadAndNests'
  # fstat by name
  'SaveRace\.TheLaterSaveIsAtTheNameWhenTheFileIsReplacedBeforeItsLock'
  'SaveRace\.ANameThatKeepsChangingIsReportedAsHeldByAnotherProgram'
)
pattern=$(IFS='|'; echo "^(${excluded[*]})\$")
ctest --preset web -j "$test_jobs" -E "$pattern"
echo "test-web: left out under node (see the reasons above): ${#excluded[@]} tests"

/usr/bin/python3 tests/web/e2e_web.py build/web/site build/web/e2e
/usr/bin/python3 tests/web/e2e_phone.py build/web/site build/web/e2e-phone
