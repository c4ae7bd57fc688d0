#include "platform/qt/AlsaBeeper.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
constexpr double ToneHz = 880.0;
constexpr double ToneSeconds = 0.080;
constexpr double FadeSeconds = 0.005;
constexpr double Amplitude = 0.45;
constexpr unsigned WantedRate = 48000;
// The buffer takes the whole tone, which is written at once: once a beep has begun, nothing the
// machine does (a busy moment, the beeper's thread waiting for a processor) can cut it short,
// as a small buffer fed period by period could when it ran dry. A short period still starts
// the tone as soon as its first 5 ms are in the buffer, which is empty between beeps.
constexpr unsigned PeriodMicroseconds = 5000;
constexpr unsigned BufferMicroseconds = 120000;
// How long after the tone's own length the beeper waits before it takes the stream back for
// the next tone (the device and the sound server may hold the last samples a little).
constexpr auto PlayOutMargin = std::chrono::milliseconds(20);

// ALSA prints its errors on stderr by default; a machine without a sound device is normal for
// this program, and its beeps are then silent without a word.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

// The open device, in the beeper's thread only.
class AlsaBeeper::Stream {
public:
    ~Stream() {
        if (m_pcm != nullptr)
            snd_pcm_close(m_pcm);
    }

    bool Open(const std::string& device) {
        snd_lib_error_set_handler(IgnoreAlsaError);
        if (snd_pcm_open(&m_pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) {
            m_pcm = nullptr;
            return false;
        }
        if (!Configure()) {
            snd_pcm_close(m_pcm);
            m_pcm = nullptr;
            return false;
        }
        m_tone = BuildTone(m_rate);
        return true;
    }

    std::chrono::microseconds ToneLength() const {
        return std::chrono::microseconds(std::int64_t(m_tone.size()) * 1000000 / m_rate);
    }

    // Starts the tone from its beginning: what is still sounding of the last one is dropped.
    // False when the stream broke.
    bool Start() {
        if (snd_pcm_state(m_pcm) != SND_PCM_STATE_PREPARED) {
            snd_pcm_drop(m_pcm);
            if (snd_pcm_prepare(m_pcm) < 0)
                return false;
        }
        return Write(m_tone.data(), snd_pcm_uframes_t(m_tone.size()));
    }

    // Lets what is left of the tone play out, then makes the stream ready for the next one, so
    // that the next tone starts with its first write and no set-up (with a sound server's
    // plug-in the set-up is a round trip to the server).
    bool Finish() {
        snd_pcm_drain(m_pcm);
        return snd_pcm_prepare(m_pcm) >= 0;
    }

private:
    // Writes the frames (blocking until the device takes them); false when the stream broke.
    bool Write(const std::int16_t* frames, snd_pcm_uframes_t count) {
        while (count > 0) {
            snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, frames, count);
            if (written == -EAGAIN || written == -EINTR)
                continue;
            if (written < 0) {
                // An underrun (the program stalled longer than the buffer) or a suspend: the
                // stream is set up again and the rest of the tone follows.
                if (snd_pcm_recover(m_pcm, int(written), 1) < 0)
                    return false;
                continue;
            }
            frames += written;
            count -= snd_pcm_uframes_t(written);
        }
        return true;
    }

    bool Configure() {
        snd_pcm_hw_params_t* hw = nullptr;
        snd_pcm_hw_params_alloca(&hw);
        unsigned rate = WantedRate;
        unsigned period = PeriodMicroseconds;
        unsigned buffer = BufferMicroseconds;
        int dir = 0;
        if (snd_pcm_hw_params_any(m_pcm, hw) < 0 ||
            snd_pcm_hw_params_set_rate_resample(m_pcm, hw, 1) < 0 ||
            snd_pcm_hw_params_set_access(m_pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
            snd_pcm_hw_params_set_format(m_pcm, hw, SND_PCM_FORMAT_S16) < 0 ||
            snd_pcm_hw_params_set_channels(m_pcm, hw, 1) < 0 ||
            snd_pcm_hw_params_set_rate_near(m_pcm, hw, &rate, &dir) < 0 ||
            snd_pcm_hw_params_set_buffer_time_near(m_pcm, hw, &buffer, &dir) < 0 ||
            snd_pcm_hw_params_set_period_time_near(m_pcm, hw, &period, &dir) < 0 ||
            snd_pcm_hw_params(m_pcm, hw) < 0)
            return false;
        snd_pcm_uframes_t periodFrames = 0;
        if (snd_pcm_hw_params_get_period_size(hw, &periodFrames, &dir) < 0 || periodFrames == 0)
            return false;
        // The stream starts as soon as one period is written, not when the buffer is full.
        snd_pcm_sw_params_t* sw = nullptr;
        snd_pcm_sw_params_alloca(&sw);
        if (snd_pcm_sw_params_current(m_pcm, sw) < 0 ||
            snd_pcm_sw_params_set_start_threshold(m_pcm, sw, periodFrames) < 0 ||
            snd_pcm_sw_params_set_avail_min(m_pcm, sw, periodFrames) < 0 ||
            snd_pcm_sw_params(m_pcm, sw) < 0 || snd_pcm_prepare(m_pcm) < 0)
            return false;
        m_rate = rate;
        return true;
    }

    snd_pcm_t* m_pcm = nullptr;
    unsigned m_rate = WantedRate;
    std::vector<std::int16_t> m_tone;
};

std::vector<std::int16_t> AlsaBeeper::BuildTone(unsigned rate) {
    const int frames = int(ToneSeconds * rate);
    const int fadeFrames = std::max(1, int(FadeSeconds * rate));
    std::vector<std::int16_t> tone(std::size_t(std::max(frames, 0)));
    for (int i = 0; i < frames; ++i) {
        double envelope =
            std::min({1.0, double(i) / fadeFrames, double(frames - 1 - i) / fadeFrames});
        double value = Amplitude * envelope * std::sin(2.0 * std::numbers::pi * ToneHz * i / rate);
        tone[std::size_t(i)] = std::int16_t(std::lround(value * 32767.0));
    }
    return tone;
}

AlsaBeeper::AlsaBeeper(std::string device)
    : m_device(std::move(device)), m_thread([this] { Run(); }) {}

AlsaBeeper::~AlsaBeeper() {
    {
        std::lock_guard lock(m_mutex);
        m_bQuit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void AlsaBeeper::OpenStream() {
    {
        std::lock_guard lock(m_mutex);
        if (m_bOpenAsked)
            return;
        m_bOpenAsked = true;
    }
    m_wake.notify_all();
}

void AlsaBeeper::SetOpenedCallback(std::function<void()> opened) {
    std::lock_guard lock(m_mutex);
    m_opened = std::move(opened);
}

void AlsaBeeper::Beep() {
    {
        // The thread opens the device before it plays: a first beep waits for the open.
        std::lock_guard lock(m_mutex);
        m_bOpenAsked = true;
        m_bBeepPending = true;
    }
    m_wake.notify_all();
}

bool AlsaBeeper::WaitUntilQuiet(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_quiet.wait_for(lock, limit, [this] {
        return m_bQuit || (!m_bBeepPending && !m_bPlaying && (m_bOpened || !m_bOpenAsked));
    });
}

bool AlsaBeeper::HasStream() const {
    std::lock_guard lock(m_mutex);
    return m_bHasStream;
}

void AlsaBeeper::Run() {
    Stream stream;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] {
            return m_bQuit || (m_bOpenAsked && !m_bOpened) || (m_bOpened && m_bBeepPending);
        });
        if (m_bQuit)
            break;
        if (!m_bOpened) {
            lock.unlock();
            bool opened = stream.Open(m_device);
            lock.lock();
            m_bOpened = true;
            m_bHasStream = opened;
            if (std::function<void()> callback = m_opened) {
                lock.unlock();
                callback();
                lock.lock();
            }
        }
        if (m_bBeepPending) {
            m_bBeepPending = false;
            if (m_bHasStream)
                Play(stream, lock);
        }
        m_quiet.notify_all();
    }
    m_quiet.notify_all();
}

void AlsaBeeper::Play(Stream& stream, std::unique_lock<std::mutex>& lock) {
    m_bPlaying = true;
    bool ok = true;
    do {
        m_bBeepPending = false;
        lock.unlock();
        ok = stream.Start();
        lock.lock();
        // While the tone sounds the thread only waits: another beep starts it again from its
        // beginning, and the end of the program stops it.
        if (ok)
            m_wake.wait_for(lock, stream.ToneLength() + PlayOutMargin,
                            [this] { return m_bQuit || m_bBeepPending; });
    } while (ok && m_bBeepPending && !m_bQuit);
    if (ok && !m_bQuit) {
        lock.unlock();
        ok = stream.Finish();
        lock.lock();
    }
    // A stream that broke (the sound server went away) turns the beeps into silence.
    if (!ok)
        m_bHasStream = false;
    m_bPlaying = false;
}
