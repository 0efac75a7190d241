// Stopping capture and the end of an over.
#include "ui/TForm1.h"

void TForm1::ButtonStopRecordClick()
{
    if (AudioMode != AudioCapturing)
        return;
    AudioMode = AudioIdle;
    CloseCaptureDevice();
    StopRecordAfterClose();
}

