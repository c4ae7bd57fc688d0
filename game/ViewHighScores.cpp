// The high-score store's part of the play view: reading and writing the table's file, asking
// a ranked player's name, and the listing of the five best.

#include "framework/CFileException.h"
#include "framework/Diagnostics.h"
#include "framework/Messages.h"
#include "game/CTobrell01View.h"
#include "game/CNameEntryDlg.h"
#include "scores/HighScoreFile.h"
#include "scores/HighScoreListing.h"

#include <cstring>

namespace {

constexpr char kScoreFileName[] = "KELDOVAR.dat";

// What a player who declines to give a name, and a dialog that could not be shown, leave in
// the table.
constexpr char kAnonymousName[] = "\x93\xbd\x96\xbc"; // 匿名
constexpr char kErrorName[] = "\x83G\x83\x89\x81[";   // エラー

} // namespace

void CTobrell01View::LoadHighScores() {
    static_assert(sizeof kScoreFileName <= sizeof m_szScoreFile);
    std::memcpy(m_szScoreFile, kScoreFileName, sizeof kScoreFileName);
    try {
        HighScoreFile::Load(m_szScoreFile, m_aHighScores);
    } catch (const CFileException& e) {
        // The start-up ends with the framework's one box, which cannot say why; one line on
        // standard error names the file, its folder and the cause.
        WriteDiagnosticLine(DescribeFileLocation(m_szScoreFile) +
                            ": the high-score file cannot be read or created: " +
                            e.DescribeCause());
        throw;
    }
    m_nTopScore = m_aHighScores[0].lScore;
}

void CTobrell01View::SaveHighScores() {
    HighScoreFile::Save(m_szScoreFile, m_aHighScores);
}

CString CTobrell01View::AskPlayerName() {
    // Without a parent the framework makes the main window the owner.
    CNameEntryDlg dialog;
    switch (dialog.DoModal()) {
    case IDOK:
        return dialog.m_strName;
    case IDCANCEL:
        return CString(kAnonymousName);
    default:
        return CString(kErrorName);
    }
}

// The listing is available in every game state. Its box does not stop the game timer: a game
// in progress goes on behind it, and can even end while it is open.
void CTobrell01View::OnHighScore() {
    HighScoreListing::Format(m_szMessage, sizeof m_szMessage, m_aHighScores);
    MessageBox(m_szMessage, nullptr, MB_OK);
}
