#pragma once
#include <cstdint>

// State of the sound card: the card is used in one direction at a time.
enum AudioModeValue : std::int8_t { AudioCapturing = -1, AudioIdle = 0, AudioPlaying = 1 };

// Capture runs in 0.2 s blocks of interleaved unsigned 8-bit stereo at 44100 Hz.
constexpr int kBytesPerSecond = 88200;
constexpr int kCaptureBlockBytes = 17640;
constexpr int kCaptureBlockCount = 3;
constexpr int kPlayBlockBytes = 88200;
constexpr int kPlayBlockCount = 2;
constexpr int kInitialRecordBufferSize = 11000000;
constexpr int kInitialWaveFileBufferSize = 100000;

// Record buffer for a maximum record length: five seconds of margin past the maximum.
constexpr int RecordBufferSizeFor(int maxSeconds) { return kBytesPerSecond * (maxSeconds + 5); }
