// Stand-in until its own unit is built: file plays are routed to the player's refill and close.
#include "ui/TForm1.h"

void TForm1::waveOutOpened(platform::WaveOutDevice*) {}

void TForm1::waveOutDone(platform::WaveOutDevice* dev, platform::WaveBuffer* header)
{
    if (!FilePlaying || dev != FileWaveOut.get())
        return;
    dev->unprepare(header);
    ++BlocksDone;
    if (AudioMode != AudioPlaying)
        return;
    if (BlocksDone < BlocksQueued) {
        RefillPlayBlock(header);
        return;
    }
    AudioMode = AudioIdle;
    CloseFilePlay();
}
