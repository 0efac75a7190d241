#include "automation/WaveFile.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace wavefile {

const char* errorText(Error e)
{
    switch (e) {
    case Error::None: return "";
    case Error::CannotOpen: return " File Error ";
    case Error::FileError: return " File Error ";
    case Error::NotPcm: return " Not PCM Format ";
    case Error::NotMonoStereo: return " Not mono or stereo Format ";
    case Error::PcmFormatError: return " PCM Format Error ";
    case Error::SoundDataError: return " Sound data Error ";
    case Error::NotEnoughMemory: return " Not Enough Memory ";
    }
    return "";
}

Source::Status MemorySource::seek(std::uint64_t pos)
{
    if (pos > size_)
        return End;
    pos_ = static_cast<std::size_t>(pos);
    return Ok;
}

Source::Status MemorySource::read(void* into, std::size_t n)
{
    if (n > size_ - pos_)
        return End;
    if (n)
        std::memcpy(into, data_ + pos_, n);
    pos_ += n;
    return Ok;
}

FileSource::~FileSource()
{
    if (f_)
        std::fclose(f_);
}

int FileSource::open(const std::string& path)
{
    const int fd = platform::openRegularFile(path.c_str());
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    f_ = ::fdopen(fd, "rb");
    if (!f_) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

Source::Status FileSource::seek(std::uint64_t pos)
{
    if (pos > size_)
        return End;
    if (::fseeko(f_, static_cast<off_t>(pos), SEEK_SET) != 0)
        return Failed;
    return Ok;
}

Source::Status FileSource::read(void* into, std::size_t n)
{
    if (n == 0)
        return Ok;
    if (std::fread(into, 1, n, f_) == n)
        return Ok;
    return std::ferror(f_) ? Failed : End;
}

namespace {

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

Result fail(Error e)
{
    Result r;
    r.error = e;
    return r;
}

// A short read means the file ends early; anything else is the system's failure.
Error readError(Source::Status s) { return s == Source::End ? Error::FileError : Error::SoundDataError; }

// The format fields, tested in this order; the first failing test names the error.
Error checkFormat(const Format& f)
{
    if ((f.formatTag & 0xFF) != 1)
        return Error::NotPcm;
    if (f.channels != 1 && f.channels != 2)
        return Error::NotMonoStereo;
    // The product in 64 bits: a wrapped 32-bit product would pass a rate the card cannot play.
    if (static_cast<std::uint64_t>(f.samplesPerSec) * f.blockAlign != f.avgBytesPerSec)
        return Error::PcmFormatError;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        return Error::PcmFormatError;
    if (f.blockAlign != f.channels * (f.bitsPerSample / 8) || f.samplesPerSec == 0)
        return Error::PcmFormatError;
    return Error::None;
}

} // namespace

Result read(Source& src, std::vector<std::uint8_t>& data, const std::function<void()>& onLoading)
{
    const std::uint64_t size = src.size();
    std::uint8_t head[16];
    if (size < 12)
        return fail(Error::FileError);
    if (auto s = src.seek(0); s != Source::Ok)
        return fail(readError(s));
    if (auto s = src.read(head, 12); s != Source::Ok)
        return fail(readError(s));
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return fail(Error::FileError);

    Result r;
    bool haveFormat = false, haveData = false;
    std::uint64_t dataPos = 0;
    std::uint64_t pos = 12;
    while (!(haveFormat && haveData)) {
        if (pos > size || size - pos < 8)
            return fail(Error::FileError);  // a chunk missing, or the file ends in a chunk header
        if (auto s = src.seek(pos); s != Source::Ok)
            return fail(s == Source::End ? Error::FileError : Error::SoundDataError);
        if (auto s = src.read(head, 8); s != Source::Ok)
            return fail(readError(s));
        const std::uint32_t length = u32(head + 4);
        const std::uint64_t body = pos + 8;
        if (length > size - body)
            return fail(Error::FileError);  // the file ends inside this chunk
        if (!haveFormat && std::memcmp(head, "fmt ", 4) == 0) {
            if (length < 16)
                return fail(Error::FileError);
            if (auto s = src.read(head, 16); s != Source::Ok)
                return fail(readError(s));
            r.format.formatTag = u16(head);
            r.format.channels = head[2];
            r.format.samplesPerSec = u32(head + 4);
            r.format.avgBytesPerSec = u32(head + 8);
            r.format.blockAlign = u16(head + 12);
            r.format.bitsPerSample = u16(head + 14);
            if (Error e = checkFormat(r.format); e != Error::None)
                return fail(e);
            haveFormat = true;
        } else if (!haveData && std::memcmp(head, "data", 4) == 0) {
            dataPos = body;
            r.dataLength = length;
            haveData = true;
        }
        // Chunks are word-aligned: an odd length is followed by a pad byte.
        pos = body + length + (length & 1u);
    }

    if (r.dataLength == 0)
        return fail(Error::FileError);
    if (r.dataLength > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return fail(Error::NotEnoughMemory);

    // From here on the previous contents are gone, whatever happens.
    data.clear();
    data.shrink_to_fit();
    try {
        data.resize(r.dataLength);
    } catch (const std::bad_alloc&) {
        data.clear();
        data.shrink_to_fit();
        return fail(Error::NotEnoughMemory);
    }
    if (onLoading)
        onLoading();
    Source::Status s = src.seek(dataPos);
    if (s == Source::Ok)
        s = src.read(data.data(), data.size());
    if (s != Source::Ok) {
        data.clear();
        data.shrink_to_fit();
        return fail(readError(s));
    }
    return r;
}

Result readFile(const std::string& path, std::vector<std::uint8_t>& data, const std::function<void()>& onLoading)
{
    FileSource f;
    if (int e = f.open(path)) {
        Result r;
        r.error = Error::CannotOpen;
        r.systemError = e;
        return r;
    }
    return read(f, data, onLoading);
}

} // namespace wavefile
