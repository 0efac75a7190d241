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

// Filled in with the end of an over.
void TForm1::StopRecordAfterClose() {}

// Filled in with the end of an over: the record length sets TimerRecord.
void TForm1::EditDureeRecordChange() {}
