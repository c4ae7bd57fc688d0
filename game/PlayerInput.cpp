#include "game/CTobrell01Doc.h"
#include "game/CTobrell01View.h"

// The player's input: the left button and the red keys hold the red flag up, the right button
// and the white keys the white flag. Only a running game listens; the one exception is the
// left double click, which starts a game when none runs. Every change asks for a full repaint,
// also when the flag had the value already.

namespace {

// Virtual-key codes do not depend on Shift or Caps Lock, so the letters work in either case;
// each flag also answers to a key of the numeric keypad.
constexpr UINT kKeyF = 70;
constexpr UINT kKeyJ = 74;
constexpr UINT kKeyNumpad6 = 102;
constexpr UINT kKeyMultiply = 106;

bool IsRedKey(UINT nChar) {
    return nChar == kKeyF || nChar == kKeyNumpad6;
}
bool IsWhiteKey(UINT nChar) {
    return nChar == kKeyJ || nChar == kKeyMultiply;
}

} // namespace

// The pose is the frame of the sprite sheet that shows the two flags as they stand:
// 2 red up, 3 both up, 4 both down, 5 white up.
void CTobrell01View::RaiseRed() {
    m_bRedUp = 1;
    m_nPose = m_bWhiteUp ? 3 : 2;
    RequestFullRepaint();
}

void CTobrell01View::LowerRed() {
    m_bRedUp = 0;
    m_nPose = m_bWhiteUp ? 5 : 4;
    RequestFullRepaint();
}

void CTobrell01View::RaiseWhite() {
    m_bWhiteUp = 1;
    m_nPose = m_bRedUp ? 3 : 5;
    RequestFullRepaint();
}

void CTobrell01View::LowerWhite() {
    m_bWhiteUp = 0;
    m_nPose = m_bRedUp ? 2 : 4;
    RequestFullRepaint();
}

void CTobrell01View::OnLButtonDown(UINT, CPoint) {
    if (m_nGameState == GAME_PLAYING)
        RaiseRed();
    Default();
}

void CTobrell01View::OnLButtonUp(UINT, CPoint) {
    if (m_nGameState == GAME_PLAYING)
        LowerRed();
    Default();
}

void CTobrell01View::OnRButtonDown(UINT, CPoint) {
    if (m_nGameState == GAME_PLAYING)
        RaiseWhite();
    Default();
}

void CTobrell01View::OnRButtonUp(UINT, CPoint) {
    if (m_nGameState == GAME_PLAYING)
        LowerWhite();
    Default();
}

// The window system reports a double click as press, release, double click, release: during a
// game it acts as a second press; with no game running it starts one, and never restarts a
// game in progress.
void CTobrell01View::OnLButtonDblClk(UINT, CPoint) {
    if (m_nGameState == GAME_PLAYING)
        RaiseRed();
    if (m_nGameState == GAME_IDLE || m_nGameState == GAME_OVER)
        OnGameStart();
    Default();
}

void CTobrell01View::OnRButtonDblClk(UINT, CPoint) {
    if (m_nGameState == GAME_PLAYING)
        RaiseWhite();
    Default();
}

// The key guards stop the keyboard's auto-repeat, which keeps sending key-downs while a key is
// held, from raising the flag again after the mouse has lowered it. The mouse ignores the
// guards: each flag simply follows the last raising or lowering event of either source.
void CTobrell01View::OnKeyDown(UINT nChar, UINT, UINT) {
    if (m_nGameState == GAME_PLAYING) {
        if (IsRedKey(nChar) && m_bRedKeyHeld == 0) {
            m_bRedKeyHeld = 1;
            RaiseRed();
        }
        if (IsWhiteKey(nChar) && m_bWhiteKeyHeld == 0) {
            m_bWhiteKeyHeld = 1;
            RaiseWhite();
        }
    }
    Default();
}

void CTobrell01View::OnKeyUp(UINT nChar, UINT, UINT) {
    if (m_nGameState == GAME_PLAYING) {
        if (IsRedKey(nChar)) {
            m_bRedKeyHeld = 0;
            LowerRed();
        }
        if (IsWhiteKey(nChar)) {
            m_bWhiteKeyHeld = 0;
            LowerWhite();
        }
    }
    Default();
}
