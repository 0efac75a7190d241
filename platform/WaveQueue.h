#pragma once
// A buffer's way through a device's queue, kept the same by every backend.
#include "platform/WaveAudio.h"

namespace platform::wavequeue {

inline int prepare(WaveBuffer* b)
{
    b->flags |= BufferPrepared;
    return AudioOk;
}

inline int unprepare(WaveBuffer* b)
{
    if (b->flags & BufferInQueue) return AudioStillPlaying;
    b->flags &= ~BufferPrepared;
    return AudioOk;
}

// Marks b queued, or gives the reason the device refuses it.
inline int admit(WaveBuffer* b, bool closed)
{
    if (closed) return AudioInvalidHandle;
    if (!(b->flags & BufferPrepared)) return AudioUnprepared;
    b->flags = (b->flags | BufferInQueue) & ~BufferDone;
    return AudioOk;
}

inline void markDone(WaveBuffer* b) { b->flags = (b->flags | BufferDone) & ~BufferInQueue; }

// A device closes only once every buffer has come back.
inline int mayClose(bool closed, bool queueEmpty)
{
    if (closed) return AudioInvalidHandle;
    if (!queueEmpty) return AudioStillPlaying;
    return AudioOk;
}

} // namespace platform::wavequeue
