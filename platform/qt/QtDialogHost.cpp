/*
 * Builds a dialog's widgets from its template, runs it modally and carries text and focus between
 * the widgets and the dialog object. The constructor works in a fixed order: the font gives the
 * base units, the units give every rectangle, and the final size is needed for centring. Run then
 * attaches this host to the dialog before OnInitDialog. Button clicks and Esc go out through
 * HandleButton, and the dialog answers with EndDialog, which stores the result that Run returns.
 * Item calls look widgets up by control id and do nothing, or give an empty text, for an unknown
 * one.
 */
#include "platform/qt/QtDialogHost.h"

#include "framework/CDialog.h"
#include "platform/qt/QtByteLimitValidator.h"
#include "platform/qt/QtResourceImages.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <qdrawutil.h>

namespace {
// The modal frame around the client area, as wide as the classic dialog frame.
constexpr int FrameWidth = 3;

// "&&" shows one ampersand, a single "&" marks the mnemonic, which a static text without a
// buddy cannot use.
QString StripMnemonics(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Looks one character ahead and consumes both: "&File" gives "File", "A&&B" gives "A&B",
        // and a lone "&" at the end is dropped.
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&');
            ++i;
            if (i < text.size() && text[i] != QLatin1Char('&'))
                out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

int MultiplyDivide(int value, int numerator, int denominator) {
    // Widened before multiplying so that the product cannot overflow an int. 50 * 7 / 4 is 87.5
    // and gives (350 + 2) / 4 = 88; -50 gives -88, as halves round away from zero.
    long long product = (long long)value * numerator;
    // Rounded to nearest, as the classic MulDiv does for positive values.
    return int((product + (product >= 0 ? denominator / 2 : -denominator / 2)) / denominator);
}
} // namespace

QFont QtDialogHost::ChooseDialogFont(const DialogTemplate& tmpl) {
    QString name = tmpl.fontName != nullptr ? DecodeText(CString(tmpl.fontName)) : QString();
    QStringList families;
    // Mincho is tested before the full-width P, so a proportional Mincho name still gets a Mincho
    // family. A missing or unrecognised name ends in the last list, which starts with the
    // fixed-pitch Gothic.
    if (name.contains(QStringLiteral(u"明朝")) ||
        name.contains(QLatin1String("Mincho"), Qt::CaseInsensitive))
        families = {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho"),
                    QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAGothic")};
    else if (name.contains(QStringLiteral(u"Ｐ")) ||
             name.contains(QLatin1String("P Gothic"), Qt::CaseInsensitive))
        families = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("Noto Sans CJK JP")};
    else
        families = {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("Noto Sans CJK JP")};
    QFont font;
    // Qt takes the families in order and falls back to the next where one is not installed.
    font.setFamilies(families);
    font.setPointSize(tmpl.pointSize > 0 ? tmpl.pointSize : 9);
    return font;
}

QtDialogHost::QtDialogHost(CDialog& dialog, const DialogTemplate& tmpl, const Resources* resources,
                           QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_dialog(dialog),
      m_font(ChooseDialogFont(tmpl)) {
    setObjectName(QStringLiteral("dialog%1").arg(tmpl.id));
    setWindowTitle(tmpl.caption != nullptr ? DecodeText(CString(tmpl.caption)) : QString());
    setWindowModality(Qt::ApplicationModal);
    setFont(m_font);
    // The base units: the average width of the Latin letters and the height of the font.
    QFontMetrics metrics(m_font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // 52 letters divided by 26 is twice the average width, so adding 1 and halving rounds to the
    // nearest pixel: an advance of 390 gives 15, then 8.
    m_unitX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    m_unitY = metrics.height();
    QRect client = MapDialogRect(0, 0, tmpl.cx, tmpl.cy);
    // The template's size is the client area alone, so the frame is added on both sides.
    // PlaceOverOwner reads this size, so it has to be set first.
    setFixedSize(client.width() + 2 * FrameWidth, client.height() + 2 * FrameWidth);
    BuildItems(tmpl, resources);
    PlaceOverOwner(owner);
}

QtDialogHost::~QtDialogHost() = default;

// Valid only once both base units are set. With units of 8 by 16 pixels, 40 by 14 dialog units
// become 80 by 28 pixels. Position and size are rounded separately, so items that touch in the
// template may overlap by a pixel.
QRect QtDialogHost::MapDialogRect(int x, int y, int cx, int cy) const {
    return QRect(MultiplyDivide(x, m_unitX, 4), MultiplyDivide(y, m_unitY, 8),
                 MultiplyDivide(cx, m_unitX, 4), MultiplyDivide(cy, m_unitY, 8));
}

void QtDialogHost::BuildItems(const DialogTemplate& tmpl, const Resources* resources) {
    QWidget* previousTabStop = nullptr;
    for (const DialogItemTemplate& item : tmpl.items) {
        // Template coordinates start at the client area; the shift moves them inside the frame.
        QRect rect =
            MapDialogRect(item.x, item.y, item.cx, item.cy).translated(FrameWidth, FrameWidth);
        QString text = item.text != nullptr ? DecodeText(CString(item.text)) : QString();
        QWidget* widget = nullptr;
        switch (item.kind) {
        case DialogControlKind::PushButton:
        case DialogControlKind::DefPushButton: {
            auto* button = new QPushButton(text, this);
            button->setDefault(item.kind == DialogControlKind::DefPushButton ||
                               (item.style & BS_DEFPUSHBUTTON) != 0);
            // Copied so that the click handler holds no reference to the template item.
            const int id = item.id;
            connect(button, &QPushButton::clicked, this, [this, id] { m_dialog.HandleButton(id); });
            widget = button;
            break;
        }
        case DialogControlKind::Edit: {
            auto* edit = new QLineEdit(text, this);
            edit->setFrame((item.style & WS_BORDER) != 0);
            widget = edit;
            break;
        }
        case DialogControlKind::Static: {
            auto* label =
                new QLabel((item.style & SS_NOPREFIX) != 0 ? text : StripMnemonics(text), this);
            // Plain text keeps Qt from reading a text with tags as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            widget = label;
            break;
        }
        case DialogControlKind::Icon: {
            auto* label = new QLabel(this);
            const IconResource* icon =
                resources != nullptr ? resources->FindIcon(item.iconId) : nullptr;
            if (icon != nullptr) {
                QImage image = CreateIconImage(*icon, 32);
                label->setPixmap(QPixmap::fromImage(image));
                // An icon control takes the size of its icon, whatever the template says.
                rect.setSize(image.size());
            }
            widget = label;
            break;
        }
        }
        // Set after the switch because an icon may have changed the rectangle's size.
        widget->setGeometry(rect);
        widget->setObjectName(QStringLiteral("item%1").arg(item.id));
        // Each tab stop is chained to the one before it, and the first is kept for Run to focus.
        if ((item.style & WS_TABSTOP) != 0) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop != nullptr)
                setTabOrder(previousTabStop, widget);
            else
                m_firstTabStop = widget;
            previousTabStop = widget;
        } else {
            // Overrides the widget's own default policy, so neither Tab nor a click gives this
            // item the focus.
            widget->setFocusPolicy(Qt::NoFocus);
        }
        // Items with id -1 cannot be looked up later. If another id occurs twice, the later widget
        // replaces the earlier one in the map.
        if (item.id != -1)
            m_items[item.id] = widget;
    }
}

void QtDialogHost::PlaceOverOwner(QWidget* owner) {
    QRect area;
    if (owner != nullptr)
        area = owner->window()->frameGeometry();
    QScreen* screen = owner != nullptr && owner->screen() != nullptr
                          ? owner->screen()
                          : QGuiApplication::primaryScreen();
    QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // Without an owner the rectangle is still empty, and the dialog is centred on the screen's
    // available area.
    if (area.isEmpty())
        area = available;
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(area.center());
    // Kept on the screen, as the classic system keeps its dialogs.
    if (!available.isEmpty()) {
        // Right and bottom are corrected before left and top, so a dialog larger than the screen
        // keeps its top left corner visible. At 2000 pixels wide on a screen of 1920 it first
        // moves to -80, then back to 0.
        if (placed.right() > available.right())
            placed.moveRight(available.right());
        if (placed.bottom() > available.bottom())
            placed.moveBottom(available.bottom());
        if (placed.left() < available.left())
            placed.moveLeft(available.left());
        if (placed.top() < available.top())
            placed.moveTop(available.top());
    }
    move(placed.topLeft());
}

// Meant for one run per host, since m_ended is never reset. The host is attached first so that
// OnInitDialog can already set texts, limits and focus.
int QtDialogHost::Run() {
    m_dialog.AttachHost(this);
    // OnInitDialog returns TRUE when the dialog leaves the focus to the system: the first tab
    // stop gets it.
    if (m_dialog.OnInitDialog() && m_firstTabStop != nullptr)
        m_firstTabStop->setFocus(Qt::OtherFocusReason);
    // OnInitDialog may already have called EndDialog. The dialog was not visible then, so no loop
    // was there to end, and starting one now would leave it waiting.
    if (!m_ended)
        exec();
    m_dialog.AttachHost(nullptr);
    return m_result;
}

QWidget* QtDialogHost::FindItem(int id) const {
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

void QtDialogHost::SetItemText(int id, const CString& text) {
    QWidget* widget = FindItem(id);
    QString unicode = DecodeText(text);
    // A failed lookup gives null, which fails each cast, so nothing happens. A label shows the
    // text as given, without StripMnemonics.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(unicode);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(unicode);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(unicode);
}

CString QtDialogHost::GetItemText(int id) const {
    QWidget* widget = FindItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return EncodeText(edit->text());
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return EncodeText(button->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return EncodeText(label->text());
    return CString();
}

void QtDialogHost::LimitItemText(int id, int maxBytes) {
    // The edit is the validator's parent and deletes it. Items other than edits are left alone.
    if (auto* edit = qobject_cast<QLineEdit*>(FindItem(id)))
        edit->setValidator(new QtByteLimitValidator(maxBytes, edit));
}

void QtDialogHost::FocusItem(int id) {
    if (QWidget* widget = FindItem(id))
        widget->setFocus(Qt::OtherFocusReason);
}

void QtDialogHost::EndDialog(int result) {
    // Recorded even while the dialog is hidden, because Run reads both fields after OnInitDialog.
    m_ended = true;
    m_result = result;
    // The loop ends once the handler that asked for it has returned.
    if (isVisible())
        done(result);
}

// Esc, and a close asked by the window system, are the Cancel button; the dialog decides.
void QtDialogHost::reject() {
    // The base class's reject is not called, so the dialog stays open until its handler calls
    // EndDialog.
    m_dialog.HandleButton(IDCANCEL);
}

void QtDialogHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Draws a raised panel whose two-pixel edge fits within FrameWidth, clear of the controls.
    qDrawWinPanel(&painter, rect(), palette(), false);
}
