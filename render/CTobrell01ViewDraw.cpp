#include "app/CTobrell01Doc.h"
#include "framework/Runtime.h"
#include "framework/gdi/CDC.h"
#include "game/CTobrell01View.h"

// The paint of the play view. Every paint first applies the current command, in every game
// state: that is the moment a new command's required flag state takes effect, between the tick
// that drew it and the deadline that tests it.
void CTobrell01View::OnDraw(CDC* pDC) {
    (void)pDC;
    // 1. The command step: text into the document, target of the command's side.
    ApplyCurrentCommand();

    // [drawing steps 2-5: palette, stretch mode, client rectangle, the whole frame when the
    //  paint is not partial]

    // 6. Outside a game only the picture is drawn; a pending beep and a pending partial paint
    //    wait for the next paint during a game.
    if (m_nGameState != GAME_PLAYING)
        return;

    // [drawing steps 7-11: the corner piece of a partial paint, the command text with its
    //  outline, the score in its colour]

    // 12. The beep comes with the paint that shows the new command.
    if (m_bBeep == 1) {
        win32::MessageBeep(0xFFFF);
        m_bBeep = 0;
    }

    // [drawing step 13: the arrow hint when m_bShowArrows is 1]

    // 14.
    m_bPartialPaint = 0;
}
