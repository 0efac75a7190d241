// The station on a simulated card whose playback device opens only once, as a card's own hw:
// device does: every play, replay and read-out gives the device back when it ends, so the next
// one finds it free and the card is never held while the station listens.
#include <QFileInfo>

#include "platform/SimulatedCard.h"
#include "tests/automation/ReadoutFiles.h"
#include "tests/core/OverFixture.h"

namespace {

class OneDeviceStation : public OverFixture {
protected:
    platform::ScopedSimulatedCard sim;  // installed over the base's virtual card

    OneDeviceStation()
    {
        sim->exclusive = true;
        playback = stationidle::PlaybackOf(*sim);
    }
    void SetUp() override
    {
        OverFixture::SetUp();
        form->CheckBoxPTTLPTleft->setChecked(true);
    }

    // What ran while the clock advanced by ms, in 10 ms steps.
    struct Watched {
        QStringList plays;  // the base name of each file play, in order
        bool replayed = false;
        int mostOpen = 0;   // playback devices open at once, at any step
    };
    Watched watch(std::int64_t ms) { return watch(Watched{}, ms); }
    Watched watch(Watched w, std::int64_t ms)
    {
        bool wasPlaying = form->FilePlaying;
        for (std::int64_t t = 0; t < ms; t += 10) {
            clock->advance(10);
            if (form->FilePlaying && !wasPlaying)
                w.plays << QFileInfo(form->LoadedWavePath).baseName();
            wasPlaying = form->FilePlaying;
            w.replayed = w.replayed || (form->AudioMode == AudioPlaying && !form->FilePlaying);
            w.mostOpen = std::max(w.mostOpen, sim->playbackOpen());
        }
        return w;
    }
    // Back to listening with the device given back, and no play refused for a busy device.
    void expectListeningReleased()
    {
        EXPECT_EQ(sim->playbackOpen(), 0) << "the device is held while the station listens";
        EXPECT_EQ(form->AudioMode, AudioCapturing);
        EXPECT_EQ(keyedBits(), 0);
        EXPECT_FALSE(form->PanelLastError->text().contains(form->Text("CannotOpenSoundCard")))
            << form->PanelLastError->text().toStdString();
    }
};

} // namespace

TEST_F(OneDeviceStation, TheHeaderGivesTheDeviceBackToTheReplayThatFollowsIt)
{
    form->MessagePath[6] = waveFile("header.wav", 300);
    form->CheckBoxEnTete->setChecked(true);
    setAutoOn();
    for (int over = 0; over < 2; ++over) {
        SCOPED_TRACE(over);
        squelch(2);
        Watched w = watch(1000);
        squelch(0);
        w = watch(w, 7000);
        // The header plays inside the replay's start, which waits for its end.
        EXPECT_EQ(QFileInfo(form->LoadedWavePath).baseName(), QStringLiteral("header"));
        EXPECT_TRUE(w.replayed) << "the replay found the device free";
        EXPECT_EQ(w.mostOpen, 1);
        expectListeningReleased();
    }
    EXPECT_EQ(sim->mostPlaybackOpen(), 1);
}

TEST_F(OneDeviceStation, AMessageGivesTheDeviceBackToTheBeaconAfterIt)
{
    form->EditBaliseFichier->setText(waveFile("beacon.wav", 300));
    form->ButtonB->setToolTip(form->EditBaliseFichier->text());
    form->ComboBoxPeriodeBalise->setCurrentIndex(1);  // seconds
    form->UpDownPeriodeBalise->setPosition(4);
    form->CheckBoxBalise->setChecked(true);
    form->MessagePath[1] = waveFile("message.wav", 1000);
    form->ButtonMSG1->click();
    ASSERT_TRUE(form->FilePlaying);
    const Watched w = watch(5500);
    EXPECT_EQ(w.plays, QStringList{"beacon"}) << "after the message";
    EXPECT_EQ(w.mostOpen, 1);
    expectListeningReleased();
    EXPECT_EQ(sim->mostPlaybackOpen(), 1);
}

TEST_F(OneDeviceStation, EachFileOfAReadoutFindsTheDeviceFree)
{
    readoutfiles::writeAll(programFolder.path());
    form->TimerIPReadFreq.setInterval(1000);
    form->TimerIPReadFreq.stop();
    form->FrequencyReply = QStringLiteral("145.500000");
    form->TimerIPReadFreqTimer();
    const Watched w = watch(5000);
    EXPECT_EQ(w.plays, (QStringList{"4", "5", "5", "0", "0", "on"})) << "after the first";
    EXPECT_EQ(w.mostOpen, 1);
    expectListeningReleased();
    EXPECT_EQ(sim->mostPlaybackOpen(), 1);
}
