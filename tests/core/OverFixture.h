#pragma once
// A station on the virtual card and clock, driven block by block. The channels that carry a
// signal come from the parallel port's squelch lines (active low), which the test sets before
// each block, so the audio itself can be anything.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "core/ReplayMath.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ParallelPort.h"
#include "platform/VirtualWaveAudio.h"
#include "tests/automation/WaveBytes.h"
#include "tests/core/StationIdle.h"
#include "ui/ProgramFiles.h"
#include "ui/TForm1.h"

class OverFixture : public ::testing::Test {
protected:
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    platform::ScopedFakeParallelPort lpt;
    QTemporaryDir programFolder;  // settings and log of the station, never the build's folder
    std::unique_ptr<TForm1> form;
    static constexpr std::uint16_t kLpt = 0x378;

    void SetUp() override
    {
        ASSERT_TRUE(programFolder.isValid());
        SetProgramFolder(programFolder.path());
        lpt->addresses = {kLpt, 0, 0};
        squelch(0);
        form = std::make_unique<TForm1>();
        form->FormActivate();
        clock->runDue();
        ASSERT_EQ(form->AudioMode, AudioCapturing);
        ASSERT_EQ(form->LptEnabledAddress, kLpt);
        form->MenuDetectionLPTClick();
        form->UpDownDelaiRecord->setPosition(1000);  // 1 s of silence ends an over
    }
    void TearDown() override
    {
        ExpectReleasedAtEnd();
        form.reset();
        SetProgramFolder(QString());
    }

    // Every scenario ends here, once (a fixture derived from this one that checks more in its
    // own TearDown calls it first): the station runs on quiet channels until it is idle, then no
    // keying path may be keyed. A scenario that installs fake serial ports points `serialPorts`
    // at them.
    platform::FakeSerialLines* serialPorts = nullptr;
    void ExpectReleasedAtEnd()
    {
        if (idleChecked)
            return;
        idleChecked = true;
        ExpectReleasedOnceIdle();
    }
    // The same check between the parts of a scenario; the end still has its own.
    void ExpectReleasedOnceIdle()
    {
        if (!form)
            return;
        stationidle::ExpectReleasedOnceIdle(
            *form, *clock, [this] { quietChannels(); }, {[this] { return lpt->registers[kLpt]; }, serialPorts, playback});
    }
    // The card the station plays on; a fixture that installs another one points this at it.
    stationidle::Playback playback = stationidle::PlaybackOf(*card);
    // The radios fall silent: no squelch line, no sound.
    virtual void quietChannels()
    {
        squelch(0);
        card->inputStream.clear();
    }
    bool idleChecked = false;

    // One block of "speech": a ramp that differs on the two channels and from block to block.
    static std::vector<std::uint8_t> speech(int blocks, int seed = 0)
    {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(blocks) * kCaptureBlockBytes);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<std::uint8_t>((i * 7 + i / 17640 * 13 + static_cast<std::size_t>(seed)) % 256);
        return v;
    }
    // A tone on the left channel only, at a level well above the squelch sliders.
    static std::vector<std::uint8_t> leftTone(int blocks, double hz)
    {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(blocks) * kCaptureBlockBytes, 128);
        for (std::size_t f = 0; f < v.size() / 2; ++f)
            v[2 * f] = static_cast<std::uint8_t>(std::lround(128 + 100 * std::sin(2 * M_PI * hz * static_cast<double>(f) / 44100)));
        return v;
    }
    // A DTMF key (its two tones) on one channel, the other one quiet.
    static std::vector<std::uint8_t> dtmfKey(int blocks, double rowHz, double columnHz, bool onLeft)
    {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(blocks) * kCaptureBlockBytes, 128);
        for (std::size_t f = 0; f < v.size() / 2; ++f) {
            const double t = static_cast<double>(f) / 44100;
            v[2 * f + (onLeft ? 0 : 1)] = static_cast<std::uint8_t>(
                std::lround(128 + 50 * std::sin(2 * M_PI * rowHz * t) + 50 * std::sin(2 * M_PI * columnHz * t)));
        }
        return v;
    }
    // The keying bits of the parallel port's data register: D0 (left transmitter), D1 (right).
    int keyedBits() { return lpt->registers[kLpt] & 3; }
    // A short 8-bit mono wave file in the test's folder; its full path.
    QString waveFile(const char* name, int ms = 200)
    {
        const QString path = files.filePath(QString::fromLatin1(name));
        const auto n = static_cast<std::size_t>(44100 * ms / 1000);
        const auto bytes = wavebytes::wave({1, 1, 44100, -1, -1, 8, {}}, wavebytes::Bytes(n, 150));
        const QByteArray b(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return path;
    }
    QTemporaryDir files;

    static std::vector<std::uint8_t> silence(int blocks)
    {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(blocks) * kCaptureBlockBytes, 128);
    }
    // Status bit 5 low: a signal on the left; bit 6 low: on the right.
    void squelch(std::uint8_t channels)
    {
        lpt->registers[kLpt + 1] = static_cast<std::uint8_t>(0x60 & ~((channels & 1) ? 0x40 : 0) & ~((channels & 2) ? 0x20 : 0));
    }
    // Runs n capture blocks with the given active channels (ticks in between included).
    void blocks(int n, std::uint8_t channels)
    {
        squelch(channels);
        for (int i = 0; i < n; ++i) {
            clock->advance(200);
        }
    }
    void setAutoOn()
    {
        form->SpeedButtonAuto->click();
        clock->runDue();
        ASSERT_TRUE(form->SpeedButtonAuto->isChecked());
    }
    // Duplex transponder, AUTO on, a courtesy message after each over with a 10 s anti-loop delay.
    QString setDuplexWithCourtesyMessage()
    {
        form->MenuUnifreq->setChecked(false);
        form->MenuUnifreqReplay->setChecked(false);
        form->MenuDuplex->setChecked(true);
        form->MenuDuplexTransponder->setChecked(true);
        form->CheckBoxTransmettre->setChecked(true);
        const QString k = waveFile("k.wav");
        form->EditFichierTransmettre->setText(k);
        form->SpinEditAntiBouclage->setValue(10);
        setAutoOn();
        return k;
    }
    std::vector<std::uint8_t> recording(int from, int n) const
    {
        return {form->RecordBuffer.begin() + from, form->RecordBuffer.begin() + from + n};
    }
    static std::vector<std::uint8_t> scaled(std::vector<std::uint8_t> v, int level)
    {
        for (auto& b : v)
            b = AttenuateSample(b, level);
        return v;
    }
};
