#pragma once
// QtBeeper: the program's beep, a short clear tone (880 Hz for 80 ms with soft edges) on an
// audio stream that is opened once and kept for the program's life. Opening a stream for each
// beep, or a sound-effect player, drops or cuts short tones this short; a stream that is
// already open starts each one within a few milliseconds. The stream is fed from a thread of
// its own, so that a busy moment of the program (a paint, a box opening) cannot starve it and
// cut a tone short. Without a sound device every beep is silence, and nothing is reported.
//
// Opening the stream loads the sound system's libraries and connects to its server; the program
// asks for it once its window shows (OpenStream), so that none of it delays the first picture.
// A beep asked for before that opens the stream first and then sounds whole.

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QtBeeper {
public:
    QtBeeper();
    ~QtBeeper();
    QtBeeper(const QtBeeper&) = delete;
    QtBeeper& operator=(const QtBeeper&) = delete;

    // Opens the stream in the beeper's thread, once; later calls do nothing. Returns at once.
    void OpenStream();
    // Called in the beeper's thread when the stream has been opened (or found missing); for the
    // measuring trace. Set it before OpenStream.
    void SetOpenedCallback(std::function<void()> opened);
    // Starts the tone (from its beginning again when one is still sounding), opening the
    // stream first if that has not been asked for yet. Returns at once.
    void Beep();
    // False when there is no sound device or the stream failed (known once it has been tried).
    bool HasStream() const { return m_hasStream.load(); }

    class Stream;

private:
    QThread m_thread;
    Stream* m_stream; // lives in m_thread
    bool m_bOpenAsked = false;
    std::function<void()> m_opened;
    std::atomic<bool> m_hasStream{false};
};
