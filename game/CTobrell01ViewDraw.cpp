#include "framework/CPaintDC.h"
#include "framework/Runtime.h"
#include "framework/gdi/CDC.h"
#include "game/CTobrell01Doc.h"
#include "game/CTobrell01View.h"
#include "game/CommandTable.h"
#include "sprites/SpriteFrames.h"

#include <algorithm>
#include <iterator>

// The paint of the play view: the flag holder in the current pose stretched over the whole
// client area and, during a game, the command and the score in the top-left corner, the beep of
// a new command and the arrow hint. A new command is shown by a partial paint that renews only
// the corner (and the arrow area) without erasing, so the rest of the picture does not flicker
// at every command.

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kOlive = RGB(128, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The corner a partial paint renews: where the command text and the score are drawn.
constexpr int kCornerWidth = 150;
constexpr int kCornerHeight = 80;

// Four black copies around the face give the command a one-pixel outline.
constexpr CPoint kCommandOutline[] = {{5, 4}, {5, 6}, {4, 5}, {6, 5}};
constexpr CPoint kCommandFace = {5, 5};
// Five copies in one colour give the score a thicker stroke.
constexpr CPoint kScoreStrokes[] = {{5, 35}, {4, 35}, {6, 35}, {5, 34}, {5, 36}};

} // namespace

void CTobrell01View::OnDraw(CDC* pDC) {
    // The command step: text into the document, target of the command's side. Every paint
    // applies the current command, in every game state: that is the moment a new command's
    // required flag state takes effect, between the tick that drew it and the deadline that
    // tests it.
    ApplyCurrentCommand();

    // A paint that began by erasing has lost the whole picture, so it draws the whole picture,
    // even when a partial paint was pending: a flag change, an uncovered window or a new size
    // between a tick and its paint must not leave an empty window with only the corner drawn.
    if (const auto* paintDC = dynamic_cast<const CPaintDC*>(pDC);
        paintDC != nullptr && paintDC->IsBackgroundErased())
        m_bPartialPaint = 0;

    // The sheet's palette in the foreground, and smooth stretching.
    pDC->SelectPalette(m_hPalette, FALSE);
    pDC->RealizePalette();
    pDC->SetStretchBltMode(HALFTONE);

    // Everything is laid out on the client area as it is now.
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = rcClient.right - rcClient.left;
    const int h = rcClient.bottom - rcClient.top;
    // An empty client area shows nothing; the corner's source size would divide by zero.
    const bool bVisible = w > 0 && h > 0;

    const BYTE* pPixels = GetSpritePixels(m_pSpriteFile.Get());
    const auto* pInfo = reinterpret_cast<const BITMAPINFO*>(m_pSpriteInfo);
    const int xFrame = GetFrameLeft(m_nPose);

    // The whole frame over the whole client area. During a game the pose changes with nearly
    // every command, among the four a game shows, so the stretcher keeps their colour-converted
    // rows under the sheet's name (a third of a megabyte each at the sheet's size). The idle
    // picture is painted only when the window is uncovered or a box closes, so its rows are
    // converted afresh each time rather than kept beside the game's.
    if (m_bPartialPaint == 0 && bVisible)
        pDC->StretchDIBits(0, 0, w, h, xFrame, 0, kFrameWidth, kFrameHeight, pPixels, pInfo,
                           DIB_RGB_COLORS, SRCCOPY,
                           m_nGameState == GAME_PLAYING ? m_pSpriteFile.GetContent()
                                                        : kUnnamedDibContent);

    // Outside a game only the picture is drawn; a pending beep and a pending partial paint
    // wait for the next paint during a game.
    if (m_nGameState != GAME_PLAYING)
        return;

    if (bVisible) {
        // The piece of the frame that the full paint puts into the client's top-left
        // 150 x 80 pixels, so the old command and score vanish under the picture.
        if (m_bPartialPaint == 1) {
            const int sw = kCornerWidth * kFrameWidth / w;
            const int sh = kCornerHeight * kFrameHeight / h;
            pDC->StretchDIBits(0, 0, kCornerWidth, kCornerHeight, xFrame, kFrameHeight - sh, sw, sh,
                               pPixels, pInfo, DIB_RGB_COLORS, SRCCOPY, m_pSpriteFile.GetContent());
        }

        // The command, all of its bytes, outlined in black.
        const CString& strCommand = GetDocument()->m_strCommandText;
        // The texts come from kept stamps of their characters (TextStamps.h), the same pixels
        // as TextOut at each position.
        const bool bStamps = m_paintPieces == PaintPieces::Kept;
        pDC->SetTextColor(kBlack);
        pDC->SetBkMode(TRANSPARENT);
        if (bStamps)
            m_textStamps.Paint(pDC->GetSurface(), strCommand.GetString(), strCommand.GetLength(),
                               kCommandOutline, int(std::size(kCommandOutline)), kBlack);
        else
            for (const CPoint& at : kCommandOutline)
                pDC->TextOut(at.x, at.y, strCommand);
        const COLORREF crFace = GetCommandInfo(m_nCommand).crColour;
        pDC->SetTextColor(crFace);
        if (bStamps)
            m_textStamps.Paint(pDC->GetSurface(), strCommand.GetString(), strCommand.GetLength(),
                               &kCommandFace, 1, crFace);
        else
            pDC->TextOut(kCommandFace.x, kCommandFace.y, strCommand);

        // The score's colour: olive; blue when not above the fifth-best score; red above the
        // best, which wins even over blue.
        COLORREF crScore = kOlive;
        if (m_nScore <= m_aHighScores[4].lScore)
            crScore = kBlue;
        if (m_nScore > m_aHighScores[0].lScore)
            crScore = kRed;

        // The score's first m_nScoreLen characters, the digit count the game loop keeps.
        wsprintf(m_szScore, "%ld", m_nScore);
        const int nScoreLen = std::min<int>(m_nScoreLen, int(sizeof m_szScore));
        pDC->SetTextColor(crScore);
        pDC->SetBkMode(TRANSPARENT);
        if (bStamps)
            m_textStamps.Paint(pDC->GetSurface(), m_szScore, nScoreLen, kScoreStrokes,
                               int(std::size(kScoreStrokes)), crScore);
        else
            for (const CPoint& at : kScoreStrokes)
                pDC->TextOut(at.x, at.y, m_szScore, nScoreLen);
    }

    // The beep comes with the paint that shows the new command.
    if (m_bBeep == 1) {
        AppRuntime::MessageBeep(0xFFFF);
        m_bBeep = 0;
    }

    // The arrow hint over the picture, when the player has it shown.
    if (m_bShowArrows == 1 && bVisible)
        DrawArrowOverlay(pDC, rcClient);

    // The next paint is a full one unless a tick asks for a partial one again.
    m_bPartialPaint = 0;
}
