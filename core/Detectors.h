#pragma once
// Decisions taken on a channel's magnitude spectrum (opening tone, DTMF key) and the rules that
// turn per-block answers into an opening decision and one key per block.
#include <cstdint>
#include <string>

#include "core/BlockTransform.h"

namespace analysis {

// Nearest whole number, halves to even. A value within 1e-9 of a half counts as the half, so
// that a calibration such as 1.1, inexact in binary, still lands on the even neighbour.
int RoundHalfEven(double v);

// Window half-width in bins from a filter width in Hz: its tenth, whole part.
int WindowHalfWidth(int filterHz);
// Amplitude ratio of a signal-to-noise setting in dB.
double RatioFromDb(int dB);
// Bin of a frequency after calibration: f × calibration / 5 Hz, halves to even.
int FrequencyBin(double hz, double calibration);

struct ToneSettings {
    int frequencyHz = 1750;
    int filterHz = 25;
    int snDb = 12;
    double calibration = 1.0;
};

struct DtmfSettings {
    int filterHz = 25;
    int snDb = 12;
    double calibration = 1.0;
};

// One bin of the window around the tone's bin stands the ratio above the mean of the other bins
// of the noise band (35..345 Hz below 300 Hz, 245..2695 Hz from 300 Hz).
bool ToneInSpectrum(const Magnitudes& m, const ToneSettings& s);

// The key of the strongest qualifying row and column, or 0 when either is missing. On equal
// magnitudes the earlier bin, and so the lower frequency, keeps the place.
char DtmfKeyInSpectrum(const Magnitudes& m, const DtmfSettings& s);

// The key at row r, column c (both 0..3).
char DtmfKeyAt(int row, int column);
extern const int kDtmfRows[4];
extern const int kDtmfColumns[4];

// Sub-audible tone: heard in this analysed block and in the one before. Returns whether the
// channel stays active; a miss stores this block's answer as the mark for the next.
bool SubAudibleRule(bool analysed, bool toneDetected, bool& prevMark);

// Tone burst: timed on the monotonic clock, from the first block with the tone to the first
// block without it, in tenths of a second.
struct BurstState {
    bool on = false;
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
};
enum class BurstEvent { None, Heard, Accepted, Refused };
BurstEvent BurstRule(BurstState& s, bool toneDetected, std::int64_t nowMs, int minTenths, int maxTenths);
// Length in tenths of a second of a burst of ms, halves to even.
int BurstTenths(std::int64_t ms);

// Two different keys on the two channels count as none.
void DropConflictingKeys(std::string& key, std::string& left);
// The block's key from the right answer and the left one: the same key twice counts once.
std::string JoinKeys(const std::string& key, std::string left);
// Both steps: the key of a block whose channels answered left and right.
std::string MergeDtmfKeys(std::string left, std::string right);

} // namespace analysis
