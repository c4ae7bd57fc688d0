#pragma once
// AlsaBeeper: the desktop program's beep, a short clear tone (880 Hz for 80 ms with soft edges)
// on ALSA's playback device "default", which goes through the sound server's plug-in where a
// server runs. The device is opened once and kept for the program's life: opening a stream
// for each beep, or a sound-effect player, drops or cuts short tones this short, while a
// stream that is already open starts each one within a few milliseconds. Each tone is handed
// to the device whole, from a thread of its own, so that a busy moment of the program (a
// paint, a box opening) neither delays it nor cuts it short. Without a sound device, or when
// the device cannot be opened or breaks later, every beep is silence and nothing is reported.
//
// Opening the device connects to the sound server and loads its plug-in; the program asks for
// it once its window shows (OpenStream), so that none of it delays the first picture. A beep
// asked for before that opens the device first and then sounds whole.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AlsaBeeper {
public:
    // device: the ALSA device name; the program uses "default", tests a device of their own.
    explicit AlsaBeeper(std::string device = "default");
    ~AlsaBeeper();
    AlsaBeeper(const AlsaBeeper&) = delete;
    AlsaBeeper& operator=(const AlsaBeeper&) = delete;

    // Opens the device in the beeper's thread, once; later calls do nothing. Returns at once.
    void OpenStream();
    // Called in the beeper's thread when the device has been opened (or found missing); for
    // the measuring trace. Set it before OpenStream.
    void SetOpenedCallback(std::function<void()> opened);
    // Starts the tone (from its beginning again when one is still sounding), opening the
    // device first if that has not been asked for yet. Returns at once.
    void Beep();
    // Waits until every beep asked for so far has been played out (or dropped for want of a
    // device), at most for limit; false when that did not happen in time. For tests.
    bool WaitUntilQuiet(std::chrono::milliseconds limit);
    // False when there is no sound device or the stream failed (known once it has been tried).
    bool HasStream() const;

    // The tone as mono 16-bit samples at the given rate.
    static std::vector<std::int16_t> BuildTone(unsigned rate);

private:
    class Stream;
    void Run();
    // Plays the tone once through and waits while it sounds; starts it again from its beginning
    // when another beep is asked for meanwhile.
    void Play(Stream& stream, std::unique_lock<std::mutex>& lock);

    const std::string m_device;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  // the thread waits here for work
    std::condition_variable m_quiet; // WaitUntilQuiet waits here
    bool m_bOpenAsked = false;
    bool m_bOpened = false; // the open has been tried
    bool m_bHasStream = false;
    bool m_bBeepPending = false;
    bool m_bPlaying = false;
    bool m_bQuit = false;
    std::function<void()> m_opened;
    std::thread m_thread; // last: it starts when everything above is ready
};
