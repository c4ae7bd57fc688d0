#pragma once
// CTobrell01View: the play view. It owns the whole game-state record, the high-score table and
// the sprite sheet, and its message handlers are the game: the creation handler initialises
// the record, the start command starts a game, every timer message is a tick towards the
// current command's deadline, the mouse and key handlers move the two flags, and the paint
// shows the pose, the command, the score and the arrow hint. All its member files are here in
// game/, one per subsystem: the loop (CTobrell01View.cpp, with the command table in
// CommandTable.cpp), the input
// (PlayerInput.cpp), the end of a game (EndGame.cpp), the table's load and save
// (ViewHighScores.cpp), the sprite sheet (ViewSpriteSheet.cpp), the paint
// (CTobrell01ViewDraw.cpp), the arrow hint (ArrowOverlay.cpp) and the menu handlers
// (ViewMenuHandlers.cpp). What they use that knows nothing of the view lives below: scores/ (the
// file format, the listing text, the verdict and ranking) and sprites/ (the sheet's checks and
// frames, the arrow's geometry).

#include "framework/CView.h"
#include "framework/Types.h"
#include "game/ArrowHintCache.h"
#include "game/TextStamps.h"
#include "scores/HighScoreEntry.h"
#include "sprites/SpriteFileBytes.h"

#include <memory>

class CDC;
class CTobrell01Doc;

enum GameState : LONG {
    GAME_IDLE = 1,    // no game, and while a game's start-up box is open
    GAME_PLAYING = 2, // a game runs; only now do input, text, score and arrows act
    GAME_OVER = 3,    // the last game has ended; kept until the next start
};

class CTobrell01View : public CView {
    DECLARE_DYNCREATE(CTobrell01View)
public:
    CTobrell01View();
    ~CTobrell01View() override;

    CTobrell01Doc* GetDocument() const;

    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- the game-state record, in declaration order; flags (m_b...) hold exactly 0 or 1 ----
    LONG m_nTick = 0;
    LONG m_nSpeedStep = 0;
    LONG m_nMaxSpeedSteps = 0;
    LONG m_nTicksPerCommand = 0;
    LONG m_nBasePeriodMs = 0;
    LONG m_nScore = 0;
    LONG m_nScoreCap = 0;
    LONG m_nTopScore = 0;
    LONG m_nGameState = 0;
    LONG m_nTickMs = 0;
    LONG m_nCommand = 0;
    LONG m_nPrevCommand = 0;
    float m_fRandMax = 0.0f;
    BOOL m_bRedUp = FALSE;
    BOOL m_bWhiteUp = FALSE;
    LONG m_nPose = 0;
    BOOL m_bRedTarget = FALSE;
    BOOL m_bWhiteTarget = FALSE;
    char m_szScore[12] = {};
    LONG m_nDigitCount = 0;
    LONG m_nScoreLen = 0;
    LONG m_nDigitRest = 0;
    BOOL m_bBeep = FALSE;
    char m_szMessage[600] = {};
    BOOL m_bRedKeyHeld = FALSE;
    BOOL m_bWhiteKeyHeld = FALSE;
    char m_szScoreFile[52] = {};
    HCURSOR m_hCursor = nullptr;
    BOOL m_bPartialPaint = FALSE;
    BOOL m_bShowArrows = FALSE;
    HighScoreEntry m_aHighScores[5];
    SpriteFileBytes m_pSpriteFile; // the whole sprite file, m_nSpriteFileLen bytes, and its content
    DWORD m_nSpriteFileLen = 0;
    const BYTE* m_pSpriteInfo = nullptr; // the bitmap header inside m_pSpriteFile (offset 14)
    HPALETTE m_hPalette = nullptr;

    // ---- the subsystems' operations ----
    // The end-of-game sequence after a failed deadline (EndGame.cpp).
    void EndGame();
    // The high-score table and its file (ViewHighScores.cpp).
    void LoadHighScores();
    void SaveHighScores();
    CString AskPlayerName();
    // The sprite sheet (ViewSpriteSheet.cpp) and the arrow hint (ArrowOverlay.cpp).
    void LoadSpriteSheet();
    void DrawArrowOverlay(CDC* pDC, const CRect& rcClient);

    // Whether the paint draws the arrow hint and the texts from the pieces it keeps between
    // paints, or every piece afresh with the plain GDI calls: the same pixels either way, the
    // fresh paint being what the kept pieces are compared with.
    enum class PaintPieces { Kept, Fresh };
    PaintPieces m_paintPieces = PaintPieces::Kept;
    // What the arrow hint keeps between paints (ArrowHintCache.h), and the command's and the
    // score's characters as kept pixels (TextStamps.h).
    ArrowHintCache m_arrowHints;
    TextStamps m_textStamps;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT nIDEvent);
    void OnGameStart();
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnHowToPlay();
    void OnHighScore();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnArrowShow();
    void OnArrowHide();
    DECLARE_MESSAGE_MAP()

private:
    // ---- helpers of the loop and the input ----
    // The command step of every paint: text into the document, target of the command's side.
    void ApplyCurrentCommand();
    // One value of the random source turned into a command number, 1 to 8.
    LONG DrawCommand();
    // The draw after an obeyed command, repeated until no refusal rule throws the number away.
    LONG DrawNextCommand();
    // The pace after an obeyed command, while the speed-up still runs.
    void RecomputePace();
    // m_nScoreLen from m_nScore.
    void CountScoreDigits();
    void RaiseRed();
    void LowerRed();
    void RaiseWhite();
    void LowerWhite();
    // Asks the document for a full repaint of the view.
    void RequestFullRepaint();
};
