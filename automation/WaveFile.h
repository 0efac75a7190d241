#pragma once
// Reading the PCM wave files that the station plays: layout and format checks, then the sound
// data, unchanged, into memory. No window, no device: drivable from tests and the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace wavefile {

enum class Error {
    None,
    CannotOpen,      // with the system's error number
    FileError,       // not a RIFF/WAVE file, truncated, a chunk missing
    NotPcm,
    NotMonoStereo,
    PcmFormatError,  // byte rate, block alignment, bits or rate that cannot play
    SoundDataError,  // the system failed to read or skip
    NotEnoughMemory,
};

// The operator's text of an error (English), as it follows "Err : " or "Err n : ".
const char* errorText(Error e);

struct Format {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;  // the low byte of the file's field
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

// A seekable run of bytes whose size is known before anything is read.
class Source {
public:
    enum Status { Ok, End, Failed };
    virtual ~Source() = default;
    virtual std::uint64_t size() const = 0;
    virtual Status seek(std::uint64_t pos) = 0;
    virtual Status read(void* into, std::size_t n) = 0;
};

class MemorySource final : public Source {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t size() const override { return size_; }
    Status seek(std::uint64_t pos) override;
    Status read(void* into, std::size_t n) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

class FileSource final : public Source {
public:
    ~FileSource() override;
    // 0, or the system's error number.
    int open(const std::string& path);
    std::uint64_t size() const override { return size_; }
    Status seek(std::uint64_t pos) override;
    Status read(void* into, std::size_t n) override;

private:
    std::FILE* f_ = nullptr;
    std::uint64_t size_ = 0;
};

struct Result {
    Error error = Error::None;
    int systemError = 0;  // CannotOpen only
    Format format;
    std::uint32_t dataLength = 0;
};

// Checks the file and reads its sound data into `data`, sized to the data exactly. A failure
// before the data is reached leaves `data` as it was; a later one leaves it empty.
// `onLoading` runs once the memory is sized, before the data are read.
Result read(Source& src, std::vector<std::uint8_t>& data, const std::function<void()>& onLoading = {});
Result readFile(const std::string& path, std::vector<std::uint8_t>& data,
                const std::function<void()>& onLoading = {});

} // namespace wavefile
