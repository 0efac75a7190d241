#pragma once
// Saving a recording as a PCM wave file: the sample selection, the 44-byte header, and a write
// that replaces the target only once the whole file is on disk. Free of any window.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wave {

enum class SaveLayout { MonoLeft, MonoRight, Stereo };

// Sample bytes saved from replayLength bytes of interleaved stereo at 44100 / divider Hz:
// divided, halved for mono, and even.
int SaveDataBytes(int replayLength, int divider, SaveLayout layout);

// Header of an 8-bit PCM file of dataBytes sample bytes.
std::array<std::uint8_t, 44> WaveHeader(int dataBytes, int channels, int rate);

// The whole file: header, then every divider-th frame of the recording (left, right or both
// bytes), unfiltered. Reads nothing at or past recSize.
std::vector<std::uint8_t> RecordWaveFile(const std::uint8_t* rec, std::size_t recSize, int replayLength, int divider,
                                         SaveLayout layout);

// Writes bytes to a temporary file beside path and renames it over path. 0, or the system's
// error code; on failure the target is left as it was and no temporary file remains.
int ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// 0 when path is a regular file that can be opened for reading, or does not exist; else the
// system's error code (EISDIR, EINVAL for a named pipe or a device, which is never opened).
int ProbeFile(const std::string& path);

// Digits grouped by three from the right, one blank between groups: "1 234 567".
std::string GroupDigits(long long n);

} // namespace wave
