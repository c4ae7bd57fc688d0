#include "game/CTobrell01Doc.h"
#include "framework/Messages.h"
#include "game/CTobrell01View.h"
#include "scores/GameResult.h"

// The end of a game after a failed deadline; the timer is already stopped, so no tick arrives
// while the verdict box and the name dialog run their loops.
void CTobrell01View::EndGame() {
    const LONG s = m_nScore;
    // The verdict compares with the best score from before this game, so it is written before
    // the place can change m_nTopScore.
    GameResult::FormatVerdict(m_szMessage, sizeof m_szMessage, s, m_nTopScore, m_nScoreCap);
    const int place = GameResult::FindPlace(m_aHighScores, s, m_nScoreCap);
    if (place == 0)
        m_nTopScore = s;

    // The view shows its game-over look behind the verdict.
    m_nGameState = GAME_OVER;
    RequestFullRepaint();
    MessageBox(m_szMessage, nullptr, MB_OK);

    if (place != GameResult::kNotRanked) {
        GameResult::InsertEntry(m_aHighScores, place, s);
        m_aHighScores[place].strName = AskPlayerName();
        // A failed save leaves this handler as an exception: the framework shows the stop box,
        // the last repaint is skipped, and the table in memory keeps the new entry.
        SaveHighScores();
    }
    RequestFullRepaint();
}
