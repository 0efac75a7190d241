#pragma once
// Sinefont's window on the virtual card and clock, with its files in a folder of its own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "companions/sinefont/MainForm.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/VirtualWaveAudio.h"

namespace sinefont_test {

struct SinefontWindow : ::testing::Test {
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::ScopedStubDialogs dialogs;
    QTemporaryDir folder;
    std::unique_ptr<sinefont::TForm1> form;
    std::vector<QUrl> opened;

    void SetUp() override { make(); }
    void TearDown() override { form.reset(); }
    void make()
    {
        ASSERT_TRUE(folder.isValid());
        form = std::make_unique<sinefont::TForm1>(folder.path());
        form->openUrl = [this](const QUrl& u) { opened.push_back(u); };
    }

    // A stretch of sound without a break, as the card played it.
    struct Tone {
        std::int64_t startMs, endMs;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Tone> tones()
    {
        std::vector<Tone> t;
        for (const auto& w : card->played) {
            const std::int64_t len = static_cast<std::int64_t>(w.bytes.size()) * 1000 / 176400;
            if (t.empty() || t.back().endMs != w.atMs)
                t.push_back({w.atMs, w.atMs, {}});
            t.back().endMs = w.atMs + len;
            t.back().bytes.insert(t.back().bytes.end(), w.bytes.begin(), w.bytes.end());
        }
        return t;
    }
};

} // namespace sinefont_test
