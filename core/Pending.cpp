// Steps whose concerns are not built yet: each is filled in by its own unit.
#include "ui/TForm1.h"

// Capture block: mute input, the three branches and the tail.
void TForm1::CaptureBlockSteps() {}

// Keying: release and close the serial port.
void TForm1::MenuComNoneClick() {}

// Replay: stop a replay or a play.
void TForm1::ButtonStopRelectureClick() {}

void TForm1::waveOutOpened(platform::WaveOutDevice*) {}
void TForm1::waveOutDone(platform::WaveOutDevice*, platform::WaveBuffer*) {}

// Settings file writer.
void TForm1::save_configuration() {}
