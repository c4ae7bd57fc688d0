#pragma once
// QtFrameWindow: the widget of a framework frame, a QMainWindow. It builds the menu bar from
// the menu resource (mnemonics with "&", the accelerator label after "\t" shown right-aligned),
// turns the accelerator table into shortcuts, keeps the check marks exactly as CheckMenuItem
// set them, reports the highlighted menu item to the frame for its status-bar prompt, gives the
// keyboard back to the view as soon as a menu has closed, holds the status bar's panes, places
// the view in a sunken edge, and gives its outer frame the size the program asked for once the
// window manager's borders are known. It can be minimised and resized but not maximised;
// closing it asks the frame (WM_CLOSE), which decides.

#include "framework/Backend.h"
#include "framework/Resources.h"

#include <QMainWindow>

#include <map>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QtBackend;

class QtFrameWindow : public QMainWindow {
public:
    QtFrameWindow(QtBackend& backend, WindowId id, const WindowDesc& desc,
                  const Resources* resources);

    WindowId GetId() const { return m_id; }
    // The outer rectangle the program asked for (empty: the window system places it).
    const CRect& GetRequestedRect() const { return m_requested; }

    void SetView(QWidget* view);
    // The accelerators become shortcuts of this window (once; later calls change nothing).
    void InstallAccelerators(const AcceleratorTable& table);

    // The action of a command item, or null.
    QAction* FindAction(UINT commandId) const;
    void SetMenuCheck(UINT commandId, bool checked);
    bool IsMenuChecked(UINT commandId) const;

    // Pane 0 stretches; each other pane is as wide as its indicator text. The status bar is in
    // the desktop's status font.
    void CreatePanes(const std::vector<QString>& indicatorTexts);
    // Whether text fits pane 0 as it is now.
    bool PromptFits(const QString& text) const;
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;
    int GetPaneCount() const { return int(m_panes.size()); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu(QMenu* menu, std::span<const MenuItemTemplate> items);
    void WatchMenu(QMenu* menu);
    void CorrectOuterSize();
    void CheckMenuClosed();
    void ReturnKeyboardToView();
    // An event for the timestamp log, when there is one.
    void Trace(const char* event) const;

    QtBackend& m_backend;
    WindowId m_id;
    CRect m_requested;
    bool m_resizable;
    bool m_sizeCorrected = false;
    int m_sizeChecks = 0;
    bool m_menuOpen = false;
    bool m_acceleratorsInstalled = false;
    std::multimap<UINT, QAction*> m_actions;
    std::map<UINT, bool> m_checks;
    QWidget* m_paneRow = nullptr;
    std::vector<QLabel*> m_panes;
};
