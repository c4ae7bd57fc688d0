#include "platform/qt/QtBeeper.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
constexpr double ToneHz = 880.0;
constexpr double ToneSeconds = 0.080;
constexpr double FadeSeconds = 0.005;
constexpr double Amplitude = 0.45;
// The stream's own buffer: small, so that a tone starts at once; the feeder tops it up.
constexpr double BufferSeconds = 0.020;
constexpr int FeedIntervalMs = 4;
} // namespace

QtBeeper::QtBeeper() {
    m_feeder.setTimerType(Qt::PreciseTimer);
    m_feeder.setInterval(FeedIntervalMs);
    connect(&m_feeder, &QTimer::timeout, this, [this] { Feed(); });
    OpenStream();
}

QtBeeper::~QtBeeper() {
    m_feeder.stop();
    if (m_sink)
        m_sink->stop();
}

void QtBeeper::OpenStream() {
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
        }
    });
    BuildTone(format);
}

void QtBeeper::BuildTone(const QAudioFormat& format) {
    const int rate = format.sampleRate();
    const int channels = std::max(1, format.channelCount());
    const int frames = int(ToneSeconds * rate);
    const int fadeFrames = std::max(1, int(FadeSeconds * rate));
    const int bytesPerSample = format.bytesPerSample();
    m_tone.resize(qsizetype(frames) * channels * bytesPerSample);
    char* out = m_tone.data();
    for (int i = 0; i < frames; ++i) {
        double envelope =
            std::min({1.0, double(i) / fadeFrames, double(frames - 1 - i) / fadeFrames});
        double value = Amplitude * envelope * std::sin(2.0 * std::numbers::pi * ToneHz * i / rate);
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

void QtBeeper::Beep() {
    if (m_device == nullptr)
        return;
    m_position = 0;
    Feed();
    if (m_position < m_tone.size())
        m_feeder.start();
}

void QtBeeper::Feed() {
    if (m_device == nullptr || !m_sink) {
        m_feeder.stop();
        return;
    }
    qsizetype free = m_sink->bytesFree();
    qsizetype left = m_tone.size() - m_position;
    qsizetype chunk = std::min(free, left);
    if (chunk > 0) {
        qint64 written = m_device->write(m_tone.constData() + m_position, chunk);
        if (written > 0)
            m_position += written;
    }
    if (m_position >= m_tone.size())
        m_feeder.stop();
}
