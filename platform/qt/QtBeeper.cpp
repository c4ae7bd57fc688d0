#include "platform/qt/QtBeeper.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {
constexpr double ToneHz = 880.0;
constexpr double ToneSeconds = 0.080;
constexpr double FadeSeconds = 0.005;
constexpr double Amplitude = 0.45;
// The stream's buffer takes the whole tone and a little silence after it (the tone is written
// padded to exactly the buffer, which a stream that starts only with a full buffer needs), so
// that nothing the machine does while it sounds can cut it short. Measured on a null sink, a
// tone starts as soon into a large buffer as into a 10 ms one: the buffer is empty between
// beeps.
constexpr double BufferSeconds = 0.100;
constexpr int FeedIntervalMs = 4;
} // namespace

// The stream and its feeder, in the beeper's thread.
class QtBeeper::Stream : public QObject {
public:
    explicit Stream(std::atomic<bool>& hasStream) : m_hasStream(hasStream) {}
    ~Stream() override {
        if (m_sink)
            m_sink->stop();
    }

    void Open() {
        m_feeder.setTimerType(Qt::PreciseTimer);
        m_feeder.setInterval(FeedIntervalMs);
        connect(&m_feeder, &QTimer::timeout, this, [this] { Feed(); });
        QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            format = device.preferredFormat();
        if (format.sampleFormat() != QAudioFormat::Int16 &&
            format.sampleFormat() != QAudioFormat::Float)
            format.setSampleFormat(QAudioFormat::Int16);
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_sink->setBufferSize(format.bytesForDuration(qint64(BufferSeconds * 1e6)));
        m_device = m_sink->start();
        if (m_device == nullptr || m_sink->error() != QAudio::NoError) {
            m_sink.reset();
            m_device = nullptr;
            return;
        }
        // A stream that breaks later (the sound server went away) turns the beeps into silence.
        connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && m_sink && m_sink->error() != QAudio::NoError) {
                m_feeder.stop();
                m_device = nullptr;
                m_hasStream.store(false);
            }
        });
        BuildTone(format);
        m_hasStream.store(true);
    }

    void Play() {
        if (m_device == nullptr)
            return;
        m_position = 0;
        Feed();
        if (m_position < m_tone.size())
            m_feeder.start();
    }

private:
    void BuildTone(const QAudioFormat& format) {
        const int rate = format.sampleRate();
        const int channels = std::max(1, format.channelCount());
        const int frames = int(ToneSeconds * rate);
        const int fadeFrames = std::max(1, int(FadeSeconds * rate));
        const int bytesPerSample = format.bytesPerSample();
        m_tone.fill('\0',
                    std::max(qsizetype(frames) * channels * bytesPerSample,
                             qsizetype(format.bytesForDuration(qint64(BufferSeconds * 1e6)))));
        char* out = m_tone.data();
        for (int i = 0; i < frames; ++i) {
            double envelope =
                std::min({1.0, double(i) / fadeFrames, double(frames - 1 - i) / fadeFrames});
            double value =
                Amplitude * envelope * std::sin(2.0 * std::numbers::pi * ToneHz * i / rate);
            for (int c = 0; c < channels; ++c) {
                if (format.sampleFormat() == QAudioFormat::Float) {
                    float sample = float(value);
                    std::memcpy(out, &sample, sizeof sample);
                } else {
                    qint16 sample = qint16(std::lround(value * 32767.0));
                    std::memcpy(out, &sample, sizeof sample);
                }
                out += bytesPerSample;
            }
        }
    }

    void Feed() {
        if (m_device == nullptr || !m_sink) {
            m_feeder.stop();
            return;
        }
        qsizetype chunk = std::min(m_sink->bytesFree(), m_tone.size() - m_position);
        if (chunk > 0) {
            qint64 written = m_device->write(m_tone.constData() + m_position, chunk);
            if (written > 0)
                m_position += written;
        }
        if (m_position >= m_tone.size())
            m_feeder.stop();
    }

    std::atomic<bool>& m_hasStream;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_device = nullptr;
    QByteArray m_tone;
    qsizetype m_position = 0; // bytes of m_tone already handed to the stream
    QTimer m_feeder{this};    // a child, so that it moves to the beeper's thread too
};

QtBeeper::QtBeeper() : m_stream(new Stream(m_hasStream)) {
    m_thread.setObjectName(QStringLiteral("beep"));
    m_stream->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_stream, &QObject::deleteLater);
    m_thread.start();
}

void QtBeeper::OpenStream() {
    if (m_bOpenAsked)
        return;
    m_bOpenAsked = true;
    QMetaObject::invokeMethod(
        m_stream,
        [stream = m_stream, opened = m_opened] {
            stream->Open();
            if (opened)
                opened();
        },
        Qt::QueuedConnection);
}

void QtBeeper::SetOpenedCallback(std::function<void()> opened) {
    m_opened = std::move(opened);
}

QtBeeper::~QtBeeper() {
    m_thread.quit();
    m_thread.wait();
}

void QtBeeper::Beep() {
    // The thread runs the open before the tone: it handles its work in order.
    OpenStream();
    QMetaObject::invokeMethod(
        m_stream, [stream = m_stream] { stream->Play(); }, Qt::QueuedConnection);
}
