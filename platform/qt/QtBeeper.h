#pragma once
// QtBeeper: the program's beep, a short clear tone (880 Hz for 80 ms with soft edges) on an
// audio stream that is opened once and kept for the program's life. Opening a stream for each
// beep, or a sound effect player, drops or cuts short tones this short; a stream that is
// already running starts each one within a few milliseconds. Without a sound device every
// beep is silence, and nothing is reported.

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioSink;
class QIODevice;

class QtBeeper : public QObject {
public:
    QtBeeper();
    ~QtBeeper() override;
    QtBeeper(const QtBeeper&) = delete;
    QtBeeper& operator=(const QtBeeper&) = delete;

    // Starts the tone (from its beginning again when one is still sounding).
    void Beep();
    // False when there is no sound device or the stream failed.
    bool HasStream() const { return m_device != nullptr; }

private:
    void OpenStream();
    void Feed();
    void BuildTone(const QAudioFormat& format);

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_device = nullptr;
    QByteArray m_tone;
    qsizetype m_position = 0; // bytes of m_tone already handed to the stream
    QTimer m_feeder;
};
