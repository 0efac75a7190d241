// The DTMF keypad: its wave image, the looping sound layer under it, and the keys held with the
// mouse and on the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "companions/keyburst/TForm1.h"
#include "companions/keyburst/WaveImage.h"
#include "platform/Clock.h"
#include "platform/LoopSound.h"
#include "platform/VirtualWaveAudio.h"

using namespace keyburst;

namespace {

const int Rows[] = {697, 770, 852, 941};
const int Columns[] = {1209, 1336, 1477, 1633};

// Power of the samples of an 80000 Hz image at one frequency (Goertzel).
double powerAt(const std::vector<std::uint8_t>& image, int hz)
{
    const double k = 2 * std::cos(2 * M_PI * hz / 80000.0);
    double s1 = 0, s2 = 0;
    for (std::size_t i = WaveHeaderSize; i < image.size(); ++i) {
        const double s = (image[i] - 127.0) + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The row and column tone of an image: the two strongest of the eight, each far above the rest.
std::pair<int, int> tonesOf(const std::vector<std::uint8_t>& image)
{
    auto strongest = [&](const int* hz, double& second) {
        int best = 0;
        double top = -1;
        second = -1;
        for (int i = 0; i < 4; ++i) {
            const double p = powerAt(image, hz[i]);
            if (p > top) {
                second = top;
                top = p;
                best = hz[i];
            } else if (p > second) {
                second = p;
            }
        }
        EXPECT_GT(top, 1000 * second);
        return best;
    };
    double r2, c2;
    const int row = strongest(Rows, r2);
    const int col = strongest(Columns, c2);
    return {row, col};
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

BuiltWave keyImage(int row, int column)
{
    TfreqObj a(row, 0, 500, Sine), b(column, 1, 500, Sine);
    return buildWaveImage({&a, &b}, 1000, 100, 80000);
}

} // namespace

TEST(KeyburstWave, KeyImageHeaderLengthAndTones)
{
    const BuiltWave w = keyImage(770, 1336);
    const std::vector<std::uint8_t> header{
        'R', 'I', 'F', 'F', 0xA6, 0x38, 0x01, 0x00, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
        18, 0, 0, 0, 1, 0, 1, 0, 0x80, 0x38, 0x01, 0x00, 0x80, 0x38, 0x01, 0x00,
        1, 0, 8, 0, 0, 0, 'd', 'a', 't', 'a', 0x80, 0x38, 0x01, 0x00};
    ASSERT_EQ(w.image.size(), 80046u);
    EXPECT_EQ(std::vector<std::uint8_t>(w.image.begin(), w.image.begin() + 46), header);
    EXPECT_EQ(le32(w.image, 4), 80000u + 38);
    EXPECT_EQ(w.dataLength, 80000);
    EXPECT_FALSE(w.beep);
    EXPECT_EQ(w.image[46], 127);
    const auto [lo, hi] = std::minmax_element(w.image.begin() + 46, w.image.end());
    EXPECT_GE(*lo, 27);
    EXPECT_LE(*hi, 227);
    EXPECT_EQ(tonesOf(w.image), std::make_pair(770, 1336));
}

TEST(KeyburstWave, OtherWaveformsScalingAndHighComponents)
{
    // A square wave sits at the two levels around 127.
    TfreqObj square(1000, 0, 500, Square);
    const BuiltWave sq = buildWaveImage({&square}, 10, 100, 80000);
    ASSERT_EQ(sq.dataLength, 800);
    EXPECT_EQ(sq.image[46], 77);       // first half of the period
    EXPECT_EQ(sq.image[46 + 40], 177);  // second half

    // Above half the sample rate: left out of the samples, counted in the peak, and it beeps.
    TfreqObj low(1000, 0, 500, Sine), high(45000, 0, 500, Sine);
    const BuiltWave hw = buildWaveImage({&low, &high}, 10, 100, 80000);
    EXPECT_TRUE(hw.beep);
    const BuiltWave lw = buildWaveImage({&low}, 10, 100, 80000);
    EXPECT_FALSE(lw.beep);
    EXPECT_EQ(hw.image, lw.image);

    // A peak above 127 scales every sample by 127 / peak.
    TfreqObj loud(1000, 0, 2000, Sine);
    const BuiltWave big = buildWaveImage({&loud}, 10, 100, 80000);
    EXPECT_EQ(big.image[46], 127 * 127 / 200);
    EXPECT_EQ(big.image[46 + 20], (127 + 200) * 127 / 200);  // a quarter period: the crest
}

// The key images as they were first built, a sine in extended precision per sample and
// component; the images now built quicker must stay within one step of these.
std::vector<std::vector<long double>> referenceSines(int row, int column)
{
    const int rate = 80000;
    const long double twoPi = 6.283185307179586476925286766559L;
    std::vector<std::vector<long double>> sines;
    for (const auto [hz, phase] : {std::pair{row, 0}, std::pair{column, 1}}) {
        std::vector<long double> v(rate);
        for (int i = 0; i < rate; ++i)
            v[static_cast<std::size_t>(i)] =
                std::sin(twoPi * (static_cast<long double>(i) * hz / rate + static_cast<long double>(phase) / 360));
        sines.push_back(std::move(v));
    }
    return sines;
}

// One key per case, so that each stays short under a sanitizer.
class KeyburstKeyImage : public ::testing::TestWithParam<int> {};

TEST_P(KeyburstKeyImage, AtEveryVolumeWithinOneStepOfTheExtendedPrecisionImage)
{
    const int row = Rows[GetParam() / 4], column = Columns[GetParam() % 4];
    const auto sines = referenceSines(row, column);
    TfreqObj a(row, 0, 500, Sine), b(column, 1, 500, Sine);
    int differing = 0;
    for (int volume = 0; volume <= 100; ++volume) {
        SCOPED_TRACE(testing::Message() << row << "+" << column << " Hz at volume " << volume);
        const BuiltWave w = buildWaveImage({&a, &b}, 1000, volume, 80000);
        ASSERT_EQ(w.image.size(), 80046u);
        const long double amplitude = static_cast<long double>(volume) * 500 / 1000;
        int worst = 0;
        for (std::size_t i = 0; i < 80000; ++i) {
            const int reference = 127 + static_cast<int>(std::trunc(sines[0][i] * amplitude))
                                  + static_cast<int>(std::trunc(sines[1][i] * amplitude));
            const int step = std::abs(w.image[WaveHeaderSize + i] - reference);
            worst = std::max(worst, step);
            differing += step != 0;
        }
        ASSERT_LE(worst, 1);
    }
    // Only where a sample lies on a step's very edge.
    EXPECT_LT(differing, 101 * 80000 / 10000);
}

INSTANTIATE_TEST_SUITE_P(SixteenKeys, KeyburstKeyImage, ::testing::Range(0, 16));

// The looping layer on the sound card: the samples go out again and again until the purge.
TEST(KeyburstLoopSound, LoopsImageOnCardUntilPurged)
{
    platform::ScopedVirtualClock clock;
    platform::ScopedVirtualWaveAudio card;
    platform::WaveLoopSound loop;
    const BuiltWave w = keyImage(941, 1477);
    const std::vector<std::uint8_t> samples(w.image.begin() + 46, w.image.end());

    loop.play(w.image.data(), w.image.size());
    clock->advance(3500);
    EXPECT_EQ(card->lastOutputFormat.samplesPerSec, 80000u);
    EXPECT_EQ(card->lastOutputFormat.channels, 1);
    EXPECT_EQ(card->lastOutputFormat.bitsPerSample, 8);
    ASSERT_GE(card->played.size(), 4u);
    for (const auto& turn : card->played)
        EXPECT_EQ(turn.bytes, samples);
    EXPECT_EQ(card->played[3].atMs, 3000);

    loop.purge();
    const auto turns = card->played.size();
    clock->advance(3000);
    EXPECT_EQ(card->played.size(), turns);
    EXPECT_FALSE(card->outputOpen());

    // Playing again opens the card again; a play replaces the sound that plays.
    loop.play(w.image.data(), w.image.size());
    const BuiltWave other = keyImage(697, 1209);
    loop.play(other.image.data(), other.image.size());
    clock->advance(1500);
    EXPECT_EQ(card->played.back().bytes, std::vector<std::uint8_t>(other.image.begin() + 46, other.image.end()));
    EXPECT_EQ(card->stats.outputOpens, card->stats.outputCloses + 1);
    loop.purge();

    // What is not a wave image plays nothing.
    const std::vector<std::uint8_t> junk(100, 'x');
    std::vector<std::uint8_t> noData(w.image.begin(), w.image.begin() + 38);
    const int opens = card->stats.outputOpens;
    loop.play(junk.data(), junk.size());
    loop.play(noData.data(), noData.size());
    EXPECT_EQ(card->stats.outputOpens, opens);
    EXPECT_FALSE(loop.playing());
}

class KeyburstKeypad : public ::testing::Test {
protected:
    platform::ScopedRecordingLoopSound sound;
    TForm1 form;

    std::size_t calls() const { return const_cast<KeyburstKeypad*>(this)->sound->calls.size(); }
    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent e(type, qtKey, mods, QString(), repeat);
        QApplication::sendEvent(&form, &e);
    }
    // As a real keyboard sends it: the physical key's scan code with the character it gives now.
    void physicalKey(QEvent::Type type, int qtKey, quint32 scanCode, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent e(type, qtKey, mods, scanCode, 0, 0, QString(), repeat);
        QApplication::sendEvent(&form, &e);
    }
};

TEST_F(KeyburstKeypad, WindowAndStartState)
{
    EXPECT_EQ(form.windowTitle(), "DTMF");
    EXPECT_EQ(form.size(), QSize(145, 135));
    auto* b13 = form.findChild<QPushButton*>("Button13");
    ASSERT_EQ(b13, form.Button13);
    EXPECT_EQ(b13->text(), "#");
    EXPECT_EQ(b13->geometry(), QRect(72, 104, 25, 25));
    EXPECT_EQ(form.Button17->geometry(), QRect(112, 104, 25, 25));
    EXPECT_EQ(form.SampleRate, 80000);
    EXPECT_EQ(form.CurrentSlot, 1);
    ASSERT_EQ(form.ComponentList.count(), 2);
    EXPECT_EQ(form.ComponentList[0].text, "  697 (F: 697, P:   0, A: 500  Sine)");
    EXPECT_EQ(form.ComponentList[1].text, " 1209 (F:1209, P:   1, A: 500  Sine)");
    EXPECT_FALSE(sound->playing);
}

TEST_F(KeyburstKeypad, MousePressPlaysUntilRelease)
{
    QTest::mousePress(form.Button6, Qt::LeftButton);
    EXPECT_TRUE(form.Button6->isDown());
    ASSERT_TRUE(sound->playing);
    EXPECT_EQ(tonesOf(sound->lastImage()), std::make_pair(770, 1336));
    EXPECT_EQ(form.ComponentList[0].text, "  770 (F: 697, P:   0, A: 500  Sine)");
    EXPECT_EQ(form.ComponentList[1].text, " 1336 (F:1209, P:   1, A: 500  Sine)");
    EXPECT_EQ(form.CurrentSlot, 0);
    ASSERT_TRUE(form.WaveSlots[0]);
    EXPECT_EQ(*form.WaveSlots[0], sound->lastImage());

    QTest::mouseRelease(form.Button6, Qt::LeftButton);
    EXPECT_FALSE(sound->playing);
    EXPECT_TRUE(sound->calls.back().purge);
    EXPECT_FALSE(form.WaveSlots[0]);
    EXPECT_FALSE(form.WaveSlots[1]);

    // Each press builds in the other slot; the one played before is purged, then freed.
    QTest::mousePress(form.Button17, Qt::LeftButton);
    const auto before = calls();
    QTest::mousePress(form.Button11, Qt::RightButton);
    ASSERT_EQ(calls(), before + 2);
    EXPECT_TRUE(sound->calls[before].purge);
    EXPECT_EQ(tonesOf(sound->lastImage()), std::make_pair(941, 1209));
    EXPECT_EQ(form.CurrentSlot, 0);
    EXPECT_FALSE(form.WaveSlots[1]);
    QTest::mouseRelease(form.Button11, Qt::RightButton);
    EXPECT_FALSE(sound->playing);
}

TEST_F(KeyburstKeypad, KeyboardPlaysEachKeyWhileHeld)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int row, column;
    };
    const Case cases[] = {
        {Qt::Key_1, {}, 697, 1209}, {Qt::Key_2, {}, 697, 1336}, {Qt::Key_3, {}, 697, 1477},
        {Qt::Key_A, {}, 697, 1633}, {Qt::Key_4, {}, 770, 1209}, {Qt::Key_5, {}, 770, 1336},
        {Qt::Key_6, {}, 770, 1477}, {Qt::Key_B, {}, 770, 1633}, {Qt::Key_7, {}, 852, 1209},
        {Qt::Key_8, {}, 852, 1336}, {Qt::Key_9, {}, 852, 1477}, {Qt::Key_C, {}, 852, 1633},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 941, 1209}, {Qt::Key_0, {}, 941, 1336},
        {Qt::Key_D, Qt::ShiftModifier, 941, 1633},
        // The characters "#" and "*" as other keys and layouts give them.
        {Qt::Key_NumberSign, Qt::ShiftModifier, 941, 1477},  // Shift+3 on a US keyboard
        {Qt::Key_NumberSign, {}, 941, 1477},                  // the "#" key of a UK keyboard
        {Qt::Key_NumberSign, Qt::GroupSwitchModifier, 941, 1477},  // AltGr+3 on a French one
        {Qt::Key_Asterisk, Qt::ShiftModifier, 941, 1209},     // Shift+8, the main keyboard
        {Qt::Key_Asterisk, {}, 941, 1209},
        {Qt::Key_3, Qt::ShiftModifier, 697, 1477},            // the digit row of a French keyboard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtKey);
        key(QEvent::KeyPress, c.qtKey, c.mods);
        ASSERT_TRUE(sound->playing);
        EXPECT_EQ(tonesOf(sound->lastImage()), std::make_pair(c.row, c.column));
        key(QEvent::KeyRelease, c.qtKey, c.mods);
        EXPECT_FALSE(sound->playing);
    }
}

TEST_F(KeyburstKeypad, KeysPlayWhatTheyTypeOnUsAndFrenchLayouts)
{
    // Key events as each layout gives them: the physical key (X key code), the Qt key, the text.
    constexpr quint32 kThree = 12, kFour = 13, kQuote = 48, kStarKey = 51, kShift = 50;
    struct Case {
        const char* what;
        quint32 scanCode;
        int qtKey;
        Qt::KeyboardModifiers mods;
        const char* text;
        char played;  // 0: nothing
    } cases[] = {
        {"French 3 key", kThree, Qt::Key_QuoteDbl, {}, "\"", 0},
        {"French 4 key", kFour, Qt::Key_Apostrophe, {}, "'", 0},
        {"French Shift+3", kThree, Qt::Key_3, Qt::ShiftModifier, "3", '3'},
        {"French Shift+4", kFour, Qt::Key_4, Qt::ShiftModifier, "4", '4'},
        {"French AltGr+3", kThree, Qt::Key_NumberSign, Qt::GroupSwitchModifier, "#", '#'},
        {"French star key", kStarKey, Qt::Key_Asterisk, {}, "*", '*'},
        {"US 3", kThree, Qt::Key_3, {}, "3", '3'},
        {"US Shift+3", kThree, Qt::Key_NumberSign, Qt::ShiftModifier, "#", '#'},
        {"US quote key", kQuote, Qt::Key_Apostrophe, {}, "'", 0},
        {"US Shift+quote", kQuote, Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound->calls.clear();
        const bool shifted = c.mods & Qt::ShiftModifier;
        if (shifted)
            physicalKey(QEvent::KeyPress, Qt::Key_Shift, kShift, Qt::ShiftModifier);
        QKeyEvent down(QEvent::KeyPress, c.qtKey, c.mods, c.scanCode, 0, 0, QString::fromLatin1(c.text));
        QApplication::sendEvent(&form, &down);
        if (c.played) {
            ASSERT_TRUE(sound->playing);
            const DtmfKey* k = nullptr;
            for (const auto& each : dtmfKeys())
                if (each.key == c.played)
                    k = &each;
            EXPECT_EQ(tonesOf(sound->lastImage()), std::make_pair(k->row, k->column));
        } else {
            EXPECT_FALSE(sound->playing);
            EXPECT_TRUE(sound->lastImage().empty()) << "nothing was built";
        }
        QKeyEvent up(QEvent::KeyRelease, c.qtKey, c.mods, c.scanCode, 0, 0, QString::fromLatin1(c.text));
        QApplication::sendEvent(&form, &up);
        if (shifted)
            physicalKey(QEvent::KeyRelease, Qt::Key_Shift, kShift);
        EXPECT_FALSE(sound->playing);
    }
}

TEST_F(KeyburstKeypad, KeyboardRepeatOtherKeysAndNumericPad)
{
    // A held "#": the repeats change nothing, the key coming up stops the sound.
    key(QEvent::KeyPress, Qt::Key_NumberSign);
    const auto held = calls();
    for (int i = 0; i < 3; ++i) {
        key(QEvent::KeyRelease, Qt::Key_NumberSign, {}, true);
        key(QEvent::KeyPress, Qt::Key_NumberSign, {}, true);
    }
    EXPECT_EQ(calls(), held);
    EXPECT_TRUE(sound->playing);
    EXPECT_EQ(tonesOf(sound->lastImage()), std::make_pair(941, 1477));
    // Any other key coming up stops it too.
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(sound->playing);
    key(QEvent::KeyRelease, Qt::Key_NumberSign);

    // The numeric pad's digits and keys outside the table play nothing.
    const auto idle = calls();
    key(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier);
    key(QEvent::KeyPress, Qt::Key_E);
    key(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_EQ(calls(), idle);
    EXPECT_FALSE(sound->playing);
}

TEST_F(KeyburstKeypad, AKeyStillDownComesBackAtItsNextRepeat)
{
    // "#" held as Shift+3; Shift comes up first and stops the sound, though "#" is still down.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    key(QEvent::KeyPress, Qt::Key_NumberSign, Qt::ShiftModifier);
    ASSERT_TRUE(sound->playing);
    key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_FALSE(sound->playing);
    // Its next repeat brings it back, once; the repeats after it leave the tone running whole.
    const auto stopped = calls();
    for (int i = 0; i < 3; ++i) {
        key(QEvent::KeyRelease, Qt::Key_NumberSign, {}, true);
        key(QEvent::KeyPress, Qt::Key_NumberSign, {}, true);
    }
    EXPECT_TRUE(sound->playing);
    EXPECT_EQ(calls(), stopped + 2) << "one build and play, no chopping";
    EXPECT_EQ(tonesOf(sound->lastImage()), std::make_pair(941, 1477));

    // Once "#" is up, a stray repeat of it or of a key outside the table plays nothing.
    key(QEvent::KeyRelease, Qt::Key_NumberSign);
    EXPECT_FALSE(sound->playing);
    const auto up = calls();
    key(QEvent::KeyPress, Qt::Key_NumberSign, {}, true);
    key(QEvent::KeyPress, Qt::Key_E);
    key(QEvent::KeyPress, Qt::Key_E, {}, true);
    EXPECT_EQ(calls(), up);
    EXPECT_FALSE(sound->playing);
}

TEST_F(KeyburstKeypad, AKeyStillDownComesBackAsItsOwnKeyWhenItsCharacterChanged)
{
    // On a real keyboard the repeats after Shift comes up give "3", not "#": the key is the
    // same physical one (scan code 12 here), so "#" comes back, and its release stops it.
    constexpr quint32 kShift = 50, kThree = 12;
    physicalKey(QEvent::KeyPress, Qt::Key_Shift, kShift, Qt::ShiftModifier);
    physicalKey(QEvent::KeyPress, Qt::Key_NumberSign, kThree, Qt::ShiftModifier);
    ASSERT_TRUE(sound->playing);
    physicalKey(QEvent::KeyRelease, Qt::Key_Shift, kShift);
    EXPECT_FALSE(sound->playing);
    const auto stopped = calls();
    for (int i = 0; i < 3; ++i) {
        physicalKey(QEvent::KeyRelease, Qt::Key_3, kThree, {}, true);
        physicalKey(QEvent::KeyPress, Qt::Key_3, kThree, {}, true);
    }
    EXPECT_TRUE(sound->playing);
    EXPECT_EQ(calls(), stopped + 2);
    EXPECT_EQ(tonesOf(sound->lastImage()), std::make_pair(941, 1477)) << "still the key pressed, not \"3\"";

    physicalKey(QEvent::KeyRelease, Qt::Key_3, kThree);
    EXPECT_FALSE(sound->playing);
    const auto up = calls();
    physicalKey(QEvent::KeyPress, Qt::Key_3, kThree, {}, true);
    EXPECT_EQ(calls(), up) << "the key is up: a stray repeat plays nothing";
}
