// The least a Qt 6 Widgets program of the desktop program's shape costs: a window of the same
// outer size with a menu bar and status bar in Japanese and a view that shows a 250 x 333
// picture, or (--bare) the picture in a window alone. It writes the wall-clock time at the end
// of its first paint, in microseconds, to the file named by its first argument and quits; with
// --session it first shows what a game session shows besides: a message box, a dialog with a
// text field in the proportional Japanese font, and an 80 ms tone on ALSA's default device.
// scripts/measure-qt-floor.sh runs it beside the real program: whatever the floor takes, no
// program built on these libraries can take less.
//   qt-start-floor OUTPUT [--bare | --session]

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// What a session shows after the window: each widget painted once, then the tone.
void ShowTheRestOfASession(QWidget* owner) {
    QMessageBox box(QMessageBox::Information, QString::fromUtf8("ゲーム終了"),
                    QString::fromUtf8("あなたの得点は 12 点です。"), QMessageBox::Ok, owner);
    box.show();
    QApplication::processEvents();
    box.repaint();
    QDialog dialog(owner);
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPointSize(9);
    dialog.setFont(font);
    new QLabel(QString::fromUtf8("お名前を入力してください。"), &dialog);
    (new QLineEdit(QString::fromUtf8("名無し"), &dialog))->move(0, 20);
    dialog.show();
    QApplication::processEvents();
    dialog.repaint();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) == 0) {
        if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 48000, 1,
                               120000) == 0) {
            std::vector<short> tone(48000 * 80 / 1000);
            for (std::size_t i = 0; i < tone.size(); ++i)
                tone[i] = short(12000 * std::sin(2 * 3.14159265 * 880 * double(i) / 48000));
            snd_pcm_writei(pcm, tone.data(), snd_pcm_uframes_t(tone.size()));
            snd_pcm_drain(pcm);
        }
        snd_pcm_close(pcm);
    }
}

class View : public QWidget {
public:
    View(const char* output, bool session)
        : m_output(output), m_bSession(session), m_image(250, 333, QImage::Format_RGB32) {
        m_image.fill(QColor(135, 190, 235));
        setFixedSize(250, 333);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, m_image);
        if (m_bPainted)
            return;
        m_bPainted = true;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        if (FILE* f = std::fopen(m_output, "w")) {
            std::fprintf(f, "%lld\n",
                         static_cast<long long>(
                             std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
            std::fclose(f);
        }
        QTimer::singleShot(0, qApp, [this] {
            if (m_bSession)
                ShowTheRestOfASession(window());
            QApplication::quit();
        });
    }

private:
    const char* m_output;
    bool m_bSession;
    QImage m_image;
    bool m_bPainted = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qt-start-floor OUTPUT [--bare | --session]\n");
        return 2;
    }
    const bool bare = argc > 2 && std::strcmp(argv[2], "--bare") == 0;
    const bool session = argc > 2 && std::strcmp(argv[2], "--session") == 0;
    QApplication app(argc, argv);
    auto* view = new View(argv[1], session);
    QMainWindow window;
    if (bare) {
        view->show();
    } else {
        const char* menus[] = {"ゲーム(&G)", "編集(&E)", "表示(&V)", "ヘルプ(&H)"};
        for (const char* title : menus) {
            QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
            menu->addAction(QString::fromUtf8("新しいゲーム(&N)\tCtrl+A"));
            menu->addAction(QString::fromUtf8("ルール(&R)..."));
        }
        window.statusBar()->showMessage(QString::fromUtf8("レディ"));
        window.setCentralWidget(view);
        window.move(100, 50);
        window.resize(260, 400);
        window.show();
    }
    return app.exec();
}
