#include "core/WaveWriter.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wave {

int SaveDataBytes(int replayLength, int divider, SaveLayout layout)
{
    if (replayLength <= 0 || divider <= 0)
        return 0;
    int n = replayLength / divider;
    if (layout != SaveLayout::Stereo)
        n /= 2;
    if (n % 2 != 0)
        --n;
    return n;
}

namespace {

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

std::array<std::uint8_t, 44> WaveHeader(int dataBytes, int channels, int rate)
{
    std::array<std::uint8_t, 44> h{};
    std::memcpy(h.data(), "RIFF", 4);
    put32(h.data() + 4, static_cast<std::uint32_t>(dataBytes) + 36);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    put32(h.data() + 16, 16);
    put16(h.data() + 20, 1);
    put16(h.data() + 22, static_cast<std::uint16_t>(channels));
    put32(h.data() + 24, static_cast<std::uint32_t>(rate));
    put32(h.data() + 28, static_cast<std::uint32_t>(rate * channels));
    put16(h.data() + 32, static_cast<std::uint16_t>(channels * 8 / 8));
    put16(h.data() + 34, 8);
    std::memcpy(h.data() + 36, "data", 4);
    put32(h.data() + 40, static_cast<std::uint32_t>(dataBytes));
    return h;
}

std::vector<std::uint8_t> RecordWaveFile(const std::uint8_t* rec, std::size_t recSize, int replayLength, int divider,
                                         SaveLayout layout)
{
    const int length = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(0, replayLength)), recSize));
    const int n = SaveDataBytes(length, divider, layout);
    const int channels = layout == SaveLayout::Stereo ? 2 : 1;
    const auto header = WaveHeader(n, channels, 44100 / std::max(1, divider));
    std::vector<std::uint8_t> file(header.begin(), header.end());
    file.resize(44 + static_cast<std::size_t>(n));
    const std::size_t d = static_cast<std::size_t>(divider);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        std::size_t e = 0;
        switch (layout) {
        case SaveLayout::MonoLeft: e = 2 * d * i; break;
        case SaveLayout::MonoRight: e = 2 * d * i + 1; break;
        case SaveLayout::Stereo: e = i % 2 == 0 ? d * i : d * i - (d - 1); break;
        }
        file[44 + i] = e < recSize ? rec[e] : 128;
    }
    return file;
}

int ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return errno;
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(temp.c_str());
        return code;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(w);
    }
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return code;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return code;
    }
    return 0;
}

int ProbeFile(const std::string& path)
{
    const int fd = platform::openRegularFile(path.c_str());
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    ::close(fd);
    return 0;
}

std::string GroupDigits(long long n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            out += ' ';
        out += digits[static_cast<std::size_t>(i)];
    }
    return n < 0 ? "-" + out : out;
}

} // namespace wave
