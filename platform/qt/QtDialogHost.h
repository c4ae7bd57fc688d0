#pragma once
// QtDialogHost: one modal dialog built from its template. Controls are placed absolutely in
// dialog units turned into pixels by the dialog font's metrics (a quarter of the average
// character width across, an eighth of the character height down), in template order, which
// is also the tab order. The dialog has a modal frame and no title bar and opens centred over
// its owner. Push buttons go to the dialog's HandleButton; Enter presses the default button
// and Esc is IDCANCEL. While it runs, the owner gets no input, and timers and paints go on.

#include "framework/Backend.h"
#include "framework/Messages.h"
#include "framework/Resources.h"

#include <QDialog>
#include <QFont>

#include <map>

class CDialog;
class QtTrace;

class QtDialogHost : public QDialog, public DialogHost {
public:
    QtDialogHost(CDialog& dialog, const DialogTemplate& tmpl, const Resources* resources,
                 QWidget* owner);
    ~QtDialogHost() override;

    // OnInitDialog, then the modal loop; the EndDialog result.
    int Run();

    // The widget of control id (objectName "item<id>"), or null.
    QWidget* FindItem(int id) const;
    // The font that sized the dialog, and its base units in pixels.
    const QFont& GetDialogFont() const { return m_font; }
    QSize GetBaseUnits() const { return QSize(m_unitX, m_unitY); }
    // The pixel rectangle of a template rectangle in dialog units (client coordinates).
    QRect MapDialogRect(int x, int y, int cx, int cy) const;

    // DialogHost
    void SetItemText(int id, const CString& text) override;
    CString GetItemText(int id) const override;
    void LimitItemText(int id, int maxBytes) override;
    void FocusItem(int id) override;
    void EndDialog(int result) override;

    // The nearest font of this system to a dialog font of the classic Japanese system.
    static QFont ChooseDialogFont(const DialogTemplate& tmpl);

protected:
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildItems(const DialogTemplate& tmpl, const Resources* resources);
    void PlaceOverOwner(QWidget* owner);

    CDialog& m_dialog;
    QFont m_font;
    int m_unitX = 0;
    int m_unitY = 0;
    std::map<int, QWidget*> m_items;
    QWidget* m_firstTabStop = nullptr;
    bool m_ended = false;
    int m_result = IDCANCEL;
};
