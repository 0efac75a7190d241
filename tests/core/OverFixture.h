#pragma once
// A station on the virtual card and clock, driven block by block. The signal sources are not
// built here, so the test tells each block which channels carry a signal through
// ChannelSelector, as a radio source that the block leaves as it found it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ReplayMath.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/VirtualWaveAudio.h"
#include "ui/TForm1.h"

class OverFixture : public ::testing::Test {
protected:
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->FormActivate();
        clock->runDue();
        ASSERT_EQ(form->AudioMode, AudioCapturing);
        form->UpDownDelaiRecord->setPosition(1000);  // 1 s of silence ends an over
    }
    void TearDown() override { form.reset(); }

    // One block of "speech": a ramp that differs on the two channels and from block to block.
    static std::vector<std::uint8_t> speech(int blocks, int seed = 0)
    {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(blocks) * kCaptureBlockBytes);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<std::uint8_t>((i * 7 + i / 17640 * 13 + static_cast<std::size_t>(seed)) % 256);
        return v;
    }
    static std::vector<std::uint8_t> silence(int blocks)
    {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(blocks) * kCaptureBlockBytes, 128);
    }
    // Runs n capture blocks with the given active channels (ticks in between included).
    void blocks(int n, std::uint8_t channels)
    {
        for (int i = 0; i < n; ++i) {
            form->ChannelSelector = channels;
            clock->advance(200);
        }
    }
    void setAutoOn()
    {
        form->SpeedButtonAuto->click();
        clock->runDue();
        ASSERT_TRUE(form->SpeedButtonAuto->isChecked());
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
