// Start-up activation and shutdown.
#include "ui/TForm1.h"

void TForm1::FormActivate()
{
    if (ActivationDone)
        return;
    ActivationDone = true;
    AudioFormat = platform::WaveFormat{};
    if (!Alloc_Mem())
        return;
    ButtonMonitorClick();
}
