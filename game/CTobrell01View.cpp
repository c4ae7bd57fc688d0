#include "game/CTobrell01View.h"

#include "game/CTobrell01Doc.h"
#include "game/ResourceIds.h"
#include "framework/CWinApp.h"
#include "framework/Ids.h"
#include "framework/Runtime.h"
#include "framework/gdi/CPaletteObject.h"
#include "game/CommandTable.h"

// The game loop of the play view: creation, the start of a game and the tick.

IMPLEMENT_DYNCREATE(CTobrell01View, CView)

BEGIN_MESSAGE_MAP(CTobrell01View, CView)
ON_WM_CREATE()
ON_WM_TIMER()
ON_COMMAND(ID_FILE_NEW, OnGameStart)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(ID_HOWTOPLAY, OnHowToPlay)
ON_COMMAND(ID_HIGHSCORE, OnHighScore)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETCURSOR()
ON_COMMAND(ID_ARROW_SHOW, OnArrowShow)
ON_COMMAND(ID_ARROW_HIDE, OnArrowHide)
// No menu item or accelerator sends these; they reach the framework's printing, which declines.
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kGameTimer = 1; // the view's only timer
} // namespace

// Every member of the game-state record gets its value in OnCreate or at the start of a game;
// the zeros the header gives them only keep a member from ever being read uninitialised.
CTobrell01View::CTobrell01View() = default;

// The sprite buffer goes with m_pSpriteFile; the palette is released here.
CTobrell01View::~CTobrell01View() {
    if (m_hPalette != nullptr)
        DeleteObject(m_hPalette);
}

CTobrell01Doc* CTobrell01View::GetDocument() const {
    return static_cast<CTobrell01Doc*>(m_pDocument);
}

BOOL CTobrell01View::PreCreateWindow(CREATESTRUCT& cs) {
    return CView::PreCreateWindow(cs);
}

void CTobrell01View::OnInitialUpdate() {
    CView::OnInitialUpdate();
}

BOOL CTobrell01View::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CTobrell01View::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CTobrell01View::OnEndPrinting(CDC*, CPrintInfo*) {}

void CTobrell01View::RequestFullRepaint() {
    GetDocument()->UpdateAllViews(nullptr, 0, nullptr);
}

int CTobrell01View::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;

    m_nTickMs = 100;
    m_nTopScore = 0;
    m_nScoreCap = 1000000000;
    m_nMaxSpeedSteps = 24;
    m_nBasePeriodMs = 1200;
    m_nScore = 0;
    m_hCursor = AfxGetApp()->LoadCursor(IDC_GAME_CURSOR);
    m_bShowArrows = 0;
    m_bPartialPaint = 0;
    // A file error in either load leaves this handler as an exception; the framework then
    // fails the creation and nothing below runs.
    LoadHighScores();
    LoadSpriteSheet();
    m_nCommand = kNoCommand;
    m_bBeep = 0;
    AppRuntime::srand(AppRuntime::GetTickCount());
    m_nGameState = GAME_IDLE;
    m_nPose = 1;
    m_fRandMax = 32767.0f;
    RequestFullRepaint();
    return 0;
}

LONG CTobrell01View::DrawCommand() {
    return CommandFromRandom(AppRuntime::rand(), m_fRandMax);
}

// The start may come in any state; during a game it drops that game on the spot, without a
// verdict and without touching the high-score table.
void CTobrell01View::OnGameStart() {
    KillTimer(kGameTimer);
    m_nTicksPerCommand = m_nBasePeriodMs / m_nTickMs;
    m_nSpeedStep = 0;
    m_nScore = 0;
    m_bWhiteUp = 0;
    m_bRedUp = 0;
    m_bWhiteTarget = 0;
    m_bRedTarget = 0;
    m_nTick = 0;
    m_bWhiteKeyHeld = 0;
    m_bRedKeyHeld = 0;
    m_bBeep = 0;
    m_bPartialPaint = 0;
    m_nCommand = kNoCommand;
    m_nGameState = GAME_IDLE;
    m_nPose = 1;
    RequestFullRepaint();

    // Both targets are down now, so the first command may not be a "do not lower" one (4, 8):
    // those ask for a raised flag. It may repeat the last command of the previous game.
    while (m_nCommand == kNoCommand || m_nCommand == 4 || m_nCommand == 8)
        m_nCommand = DrawCommand();

    // "Ｇｅｔ　ｒｅａｄｙ！". While it is open the state is idle and no timer runs, so input and
    // ticks change nothing; a paint meanwhile applies the first command but draws no text.
    MessageBox("\x82\x66\x82\x85\x82\x94\x81\x40\x82\x92\x82\x85\x82\x81\x82\x84\x82\x99\x81\x49",
               nullptr, MB_OK);

    m_nGameState = GAME_PLAYING;
    m_nPose = 4;
    m_nScoreLen = 1;
    m_bBeep = 1;
    RequestFullRepaint();
    // Without a timer no deadline ever comes; the result is not looked at.
    SetTimer(kGameTimer, UINT(m_nTickMs), nullptr);
}

// The targets read here are those the commands already shown have left: the new command is
// applied only by the paint that shows it. A negated command is offered only when it asks for
// no change of its side's required state; a plain one may repeat the state already required.
// At most three candidates are ever refused, so each draw succeeds with at least 5 in 8.
LONG CTobrell01View::DrawNextCommand() {
    for (;;) {
        LONG candidate = DrawCommand();
        if (candidate == m_nPrevCommand)
            continue;
        if (candidate == 3 && m_bRedTarget == 1)
            continue;
        if (candidate == 4 && m_bRedTarget == 0)
            continue;
        if (candidate == 7 && m_bWhiteTarget == 1)
            continue;
        if (candidate == 8 && m_bWhiteTarget == 0)
            continue;
        return candidate;
    }
}

// The pace quickens by one tick every six obeyed commands until the 24th. The arrow hint costs
// two more ticks, read at each recomputation: switching it after the 24th changes nothing.
void CTobrell01View::RecomputePace() {
    if (m_nSpeedStep >= m_nMaxSpeedSteps)
        return;
    ++m_nSpeedStep;
    m_nTicksPerCommand = m_nBasePeriodMs / m_nTickMs - m_nSpeedStep / 6;
    if (m_bShowArrows == 1)
        m_nTicksPerCommand -= 2;
}

// The paint draws the first m_nScoreLen characters of the score text. A score can be at most
// one above the cap, which has ten digits, so the count always ends below the limit of ten.
void CTobrell01View::CountScoreDigits() {
    m_nDigitCount = 1;
    m_nDigitRest = m_nScore;
    while (m_nDigitRest >= 10) {
        m_nDigitRest /= 10;
        ++m_nDigitCount;
        if (m_nDigitCount > 10)
            return;
    }
    m_nScoreLen = m_nDigitCount;
}

// Every timer message counts as a tick, whatever its id: the timer runs only during a game.
// Only the flags as they stand at the deadline count.
void CTobrell01View::OnTimer(UINT /*nIDEvent*/) {
    ++m_nTick;
    if (m_nTick < m_nTicksPerCommand) {
        Default();
        return;
    }
    // The score may reach one above the cap; the deadline after that ends the game whatever
    // the flags are.
    if (m_bRedUp != m_bRedTarget || m_bWhiteUp != m_bWhiteTarget || m_nScore > m_nScoreCap) {
        KillTimer(kGameTimer);
        EndGame();
        Default();
        return;
    }
    ++m_nScore;
    m_nPrevCommand = m_nCommand;
    m_nCommand = DrawNextCommand();
    m_nTick = 0;
    RecomputePace();
    CountScoreDigits();
    // Only the corner with the text and the arrow area change: repaint without erasing.
    m_bBeep = 1;
    m_bPartialPaint = 1;
    InvalidateRect(nullptr, FALSE);
    Default();
}

// The command step of every paint: the current number becomes the text in the document and the
// required state of its side. The game loop never sets a target itself; a new command takes
// effect through the paint that shows it, so the refusal rules of the next draw see the
// targets that the commands already shown have left. Repeating it is harmless.
void CTobrell01View::ApplyCurrentCommand() {
    const CommandInfo& command = GetCommandInfo(m_nCommand);
    GetDocument()->m_strCommandText = command.pszText;
    if (command.side == FlagSide::Red)
        m_bRedTarget = command.bTarget;
    else if (command.side == FlagSide::White)
        m_bWhiteTarget = command.bTarget;
}
