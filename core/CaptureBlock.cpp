// The capture block handler: levels, the recording, and the block's return to the device.
#include "ui/TForm1.h"

#include <cstdlib>

#include "platform/Dialogs.h"

void TForm1::MMWimData(platform::WaveBuffer* block)
{
    if (AudioMode != AudioCapturing)
        return;
    if (CaptureBusy) {
        platform::dialogs().beep();
        return;
    }
    CaptureBusy = true;

    PeakLeft = 0;
    PeakRight = 0;
    const bool record = MenuUnifreq->isChecked() && !MonitorOnly && !WaitingFreeChannel;
    const std::uint8_t* data = block->data;
    const int frames = static_cast<int>(std::min<std::uint32_t>(block->bytesRecorded, kCaptureBlockBytes) / 2);
    for (int i = 0; i < frames; ++i) {
        const int l = data[2 * i] - 128;
        const int r = data[2 * i + 1] - 128;
        // Decimation by two: the second frame of each pair is the one kept.
        AnalysisLeft[static_cast<std::size_t>(i / 2)] = static_cast<std::int8_t>(std::max(-128, std::min(127, l)));
        AnalysisRight[static_cast<std::size_t>(i / 2)] = static_cast<std::int8_t>(std::max(-128, std::min(127, r)));
        PeakLeft = static_cast<std::uint8_t>(std::max<int>(PeakLeft, std::abs(l)));
        PeakRight = static_cast<std::uint8_t>(std::max<int>(PeakRight, std::abs(r)));
    }
    if (record) {
        // The recording stops growing at the end of its buffer; nothing is written past it.
        const int room = std::max(0, std::min<int>(RecordBufferSize, static_cast<int>(RecordBuffer.size())) - RecordedBytes);
        const int n = std::min(room, frames * 2);
        std::copy(data, data + n, RecordBuffer.begin() + RecordedBytes);
        RecordedBytes += n;
    }

    CaptureDevice->unprepare(block);
    CaptureDevice->prepare(block);
    LastMmResult = CaptureDevice->addBuffer(block);
    if (LastMmResult != platform::AudioOk) {
        int index = 1;
        for (int i = 0; i < kCaptureBlockCount; ++i)
            if (block == &CaptureHeaders[static_cast<std::size_t>(i)])
                index = i + 1;
        const char* ids[] = {"AddBuffer1", "AddBuffer2", "AddBuffer3"};
        const QString err = QStringLiteral("Err %1 : ").arg(LastMmResult) + Text(ids[index - 1]);
        // Capture cannot go on with a block missing: stop it so that the next start works.
        CloseCaptureDevice();
        AudioMode = AudioIdle;
        CaptureBusy = false;
        PanelLastError->setText(err);
        return;
    }
    CaptureBusy = false;
    CaptureBlockSteps();
}
