#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <filesystem>
#include <cstring>
#include <fstream>

#include "automation/WaveFile.h"
#include "tests/automation/WaveBytes.h"

using namespace wavebytes;
using wavefile::Error;

namespace {

wavefile::Result readBytes(const Bytes& file, Bytes& data)
{
    wavefile::MemorySource src(file.data(), file.size());
    return wavefile::read(src, data);
}

struct Valid {
    const char* name;
    Bytes file;
    Bytes data;
    std::uint16_t channels, bits;
    std::uint32_t rate;
};

} // namespace

TEST(WaveFileReader, ReadsEveryPlayableLayoutWithItsOwnFormat)
{
    const Bytes d1 = ramp(1001), d2 = ramp(4000, 3);
    const Fmt mono8{1, 1, 11025, -1, -1, 8, {}};
    const Fmt stereo8{1, 2, 44100, -1, -1, 8, {}};
    const Fmt mono16{1, 1, 22050, -1, -1, 16, {}};
    const Fmt stereo16{1, 2, 48000, -1, -1, 16, {}};
    Fmt extraSize = mono16;
    extraSize.extra = {0, 0};
    Fmt oddTag = stereo8;
    oddTag.tag = 0x0101;  // only the low byte says PCM
    Fmt wideChannels = mono8;
    wideChannels.channels = 0x0101;  // only the low byte counts
    const Bytes list = chunk("LIST", ramp(33));  // odd, with its pad byte
    const std::vector<Valid> cases{
        {"8-bit mono", wave(mono8, d1), d1, 1, 8, 11025},
        {"8-bit stereo", wave(stereo8, d2), d2, 2, 8, 44100},
        {"16-bit mono", wave(mono16, d2), d2, 1, 16, 22050},
        {"16-bit stereo", wave(stereo16, d2), d2, 2, 16, 48000},
        {"format chunk of 18 bytes", wave(extraSize, d2), d2, 1, 16, 22050},
        {"tag 0x0101", wave(oddTag, d2), d2, 2, 8, 44100},
        {"channel field 0x0101", wave(wideChannels, d1), d1, 1, 8, 11025},
        {"odd LIST before the format", riff({list, chunk("fmt ", fmtBody(mono8)), chunk("data", d1)}), d1, 1, 8, 11025},
        {"LIST between format and data", riff({chunk("fmt ", fmtBody(stereo16)), list, chunk("data", d2)}), d2, 2, 16, 48000},
        {"format after the data", riff({chunk("data", d1), chunk("fmt ", fmtBody(mono8))}), d1, 1, 8, 11025},
        {"DATA in capitals skipped", riff({chunk("fmt ", fmtBody(mono8)), chunk("DATA", d2), chunk("data", d1)}), d1, 1, 8, 11025},
        {"pad byte of odd data missing at the end", riff({chunk("fmt ", fmtBody(mono8)), chunk("data", d1, -1, false)}), d1, 1, 8, 11025},
        {"trailing junk after the data", [&] { auto b = wave(stereo8, d2); b.insert(b.end(), {1, 2, 3}); return b; }(), d2, 2, 8, 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data{9, 9, 9};
        const auto r = readBytes(c.file, data);
        ASSERT_EQ(r.error, Error::None);
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(r.dataLength, c.data.size());
        EXPECT_EQ(r.format.channels, c.channels);
        EXPECT_EQ(r.format.bitsPerSample, c.bits);
        EXPECT_EQ(r.format.samplesPerSec, c.rate);
        EXPECT_EQ(r.format.blockAlign, c.channels * c.bits / 8);
        EXPECT_EQ(r.format.avgBytesPerSec, c.rate * r.format.blockAlign);
    }
}

TEST(WaveFileReader, RefusesMalformedFilesWithTheirTextAndKeepsThePreviousData)
{
    struct Bad {
        const char* name;
        Bytes file;
        Error error;
    };
    const Bytes d = ramp(500);
    const Fmt ok{1, 2, 44100, -1, -1, 8, {}};
    auto withFmt = [&](Fmt f) { return wave(f, d); };
    auto truncated = [](Bytes b, std::size_t keep) { b.resize(keep); return b; };
    Fmt notPcm = ok;          notPcm.tag = 0xFFFE;
    Fmt tagTwo = ok;          tagTwo.tag = 2;
    Fmt three = ok;           three.channels = 3;
    Fmt none = ok;            none.channels = 0;
    Fmt badRate = ok;         badRate.avg = 88201;
    Fmt wrapped = ok;         wrapped.rate = 0x80000000u; wrapped.align = 2; wrapped.avg = 0;  // 32-bit product wraps to 0
    Fmt bits24 = ok;          bits24.bits = 24;
    Fmt bits12 = ok;          bits12.bits = 12; bits12.align = 2; bits12.avg = 88200;
    Fmt badAlign = ok;        badAlign.bits = 16; badAlign.channels = 1; badAlign.align = 4; badAlign.avg = 44100 * 4;
    Fmt zeroRate = ok;        zeroRate.rate = 0; zeroRate.avg = 0;
    const Bytes good = withFmt(ok);
    Bytes shortFmt = fmtBody(ok);
    shortFmt.resize(14);
    const std::vector<Bad> cases{
        {"empty", {}, Error::FileError},
        {"eleven bytes", truncated(good, 11), Error::FileError},
        {"not RIFF", riff({chunk("fmt ", fmtBody(ok)), chunk("data", d)}, "RIFX"), Error::FileError},
        {"not WAVE", riff({chunk("fmt ", fmtBody(ok)), chunk("data", d)}, "RIFF", "AVI "), Error::FileError},
        {"no data chunk", riff({chunk("fmt ", fmtBody(ok)), chunk("LIST", ramp(10))}), Error::FileError},
        {"only DATA in capitals", riff({chunk("fmt ", fmtBody(ok)), chunk("DATA", d)}), Error::FileError},
        {"no format chunk", riff({chunk("data", d)}), Error::FileError},
        {"format chunk of 14 bytes", riff({chunk("fmt ", shortFmt), chunk("data", d)}), Error::FileError},
        {"ends inside the format chunk", truncated(good, 12 + 8 + 10), Error::FileError},
        {"ends inside a chunk header", truncated(good, 12 + 8 + 16 + 5), Error::FileError},
        {"ends inside the data", truncated(good, good.size() - 1), Error::FileError},
        {"data length far beyond the file", riff({chunk("fmt ", fmtBody(ok)), chunk("data", d, 0xFFFFFFF0ll)}), Error::FileError},
        {"skipped chunk beyond the file", riff({chunk("fmt ", fmtBody(ok)), chunk("LIST", ramp(4), 0x7FFFFFFF)}), Error::FileError},
        {"odd chunk without its pad byte", riff({chunk("fmt ", fmtBody(ok)), chunk("LIST", ramp(3), -1, false), chunk("data", d)}), Error::FileError},
        {"empty data", riff({chunk("fmt ", fmtBody(ok)), chunk("data", {})}), Error::FileError},
        {"tag 0xFFFE", withFmt(notPcm), Error::NotPcm},
        {"tag 2", withFmt(tagTwo), Error::NotPcm},
        {"three channels", withFmt(three), Error::NotMonoStereo},
        {"no channel", withFmt(none), Error::NotMonoStereo},
        {"byte rate wrong", withFmt(badRate), Error::PcmFormatError},
        {"byte rate from a wrapped product", withFmt(wrapped), Error::PcmFormatError},
        {"24 bits", withFmt(bits24), Error::PcmFormatError},
        {"12 bits", withFmt(bits12), Error::PcmFormatError},
        {"block align not the frame", withFmt(badAlign), Error::PcmFormatError},
        {"rate 0", withFmt(zeroRate), Error::PcmFormatError},
        // The format is tested where it stands, before a missing data chunk is noticed.
        {"bad format and no data", riff({chunk("fmt ", fmtBody(three))}), Error::NotMonoStereo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data{1, 2, 3};
        const auto r = readBytes(c.file, data);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(data, (Bytes{1, 2, 3}));  // refused before anything was sized
    }
    EXPECT_STREQ(wavefile::errorText(Error::FileError), " File Error ");
    EXPECT_STREQ(wavefile::errorText(Error::NotPcm), " Not PCM Format ");
    EXPECT_STREQ(wavefile::errorText(Error::NotMonoStereo), " Not mono or stereo Format ");
    EXPECT_STREQ(wavefile::errorText(Error::PcmFormatError), " PCM Format Error ");
    EXPECT_STREQ(wavefile::errorText(Error::SoundDataError), " Sound data Error ");
    EXPECT_STREQ(wavefile::errorText(Error::NotEnoughMemory), " Not Enough Memory ");
}

TEST(WaveFileReader, SystemFailuresAreSoundDataErrorsAndAFailedDataReadLeavesNothing)
{
    // A source whose system read fails from a given position on.
    class Failing final : public wavefile::Source {
    public:
        Failing(Bytes b, std::size_t failFrom, bool failSeek) : b_(std::move(b)), from_(failFrom), seek_(failSeek) {}
        std::uint64_t size() const override { return b_.size(); }
        Status seek(std::uint64_t p) override
        {
            if (seek_ && p >= from_) return Failed;
            pos_ = p;
            return Ok;
        }
        Status read(void* into, std::size_t n) override
        {
            if (pos_ + n > from_) return Failed;
            std::memcpy(into, b_.data() + pos_, n);
            pos_ += n;
            return Ok;
        }
    private:
        Bytes b_;
        std::size_t from_, pos_ = 0;
        bool seek_;
    };
    const Bytes d = ramp(300);
    const Fmt f{1, 1, 8000, -1, -1, 8, {}};
    const Bytes file = riff({chunk("fmt ", fmtBody(f)), chunk("LIST", ramp(20)), chunk("data", d)});
    const std::size_t dataAt = file.size() - d.size();

    int loading = 0;
    Bytes data{1, 2, 3};
    Failing readFails(file, dataAt + 10, false);
    auto r = wavefile::read(readFails, data, [&] { ++loading; EXPECT_EQ(data.size(), d.size()); });
    EXPECT_EQ(r.error, Error::SoundDataError);
    EXPECT_EQ(loading, 1);
    EXPECT_TRUE(data.empty());

    data = {1, 2, 3};
    Failing skipFails(file, 12 + 8 + 16 + 1, true);  // seeking past the format chunk
    r = wavefile::read(skipFails, data);
    EXPECT_EQ(r.error, Error::SoundDataError);
    EXPECT_EQ(data, (Bytes{1, 2, 3}));
}

TEST(WaveFileReader, ReadsFromDiskAndGivesTheSystemErrorWhenAFileCannotBeOpened)
{
    QTemporaryDir dir;
    const Bytes d = ramp(2000);
    const Bytes file = wave(Fmt{1, 2, 22050, -1, -1, 16, {}}, d);
    const std::string path = QDir(dir.path()).filePath("été.wav").toStdString();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    Bytes data;
    auto r = wavefile::readFile(path, data);
    EXPECT_EQ(r.error, Error::None);
    EXPECT_EQ(data, d);

    r = wavefile::readFile(path + ".missing", data);
    EXPECT_EQ(r.error, Error::CannotOpen);
    EXPECT_EQ(r.systemError, ENOENT);
    EXPECT_EQ(data, d);
    r = wavefile::readFile(dir.path().toStdString(), data);
    EXPECT_EQ(r.error, Error::CannotOpen);
    EXPECT_EQ(r.systemError, EISDIR);
}

TEST(WaveFileReader, SeedCorpusReplaysWithoutFault)
{
    const std::filesystem::path corpus = std::filesystem::path(UNIFREQ_TEST_DATA) / "wavefile_corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus));
    int files = 0, accepted = 0;
    for (const auto& e : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(e.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Bytes data;
        const auto r = readBytes(bytes, data);
        ++files;
        if (r.error == Error::None) {
            ++accepted;
            EXPECT_EQ(data.size(), r.dataLength) << e.path();
        } else {
            EXPECT_TRUE(data.empty()) << e.path();
        }
    }
    EXPECT_GE(files, 5);
    EXPECT_GE(accepted, 1);
}
