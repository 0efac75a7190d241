#pragma once
// The frequency components a sound is built from, and the ordered list that holds them.
#include <memory>
#include <string>
#include <vector>

namespace keyburst {

enum Waveform : int { Sine = 0, Square = 1, Sawtooth = 2, Triangle = 3 };
const char* waveformName(int waveform);

class TfreqObj {
public:
    TfreqObj(int frequency, int phase, int amplitude, int waveform);
    void Describe();

    int Frequency;       // Hz played
    int BaseFrequency;   // Hz it was created with
    int Phase;           // degrees of a period
    int Amplitude;       // per mille of the volume
    int Waveform;
    std::string Description;
};

// Components with an enabled mark, placed in the order of their descriptions when added; a
// later change of a description keeps the place.
class FreqList {
public:
    struct Entry {
        std::string text;
        std::unique_ptr<TfreqObj> object;
        bool enabled = true;
    };
    // Returns the index the component got.
    int add(std::unique_ptr<TfreqObj> object, bool enabled);
    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const Entry& operator[](int i) const { return entries_[static_cast<std::size_t>(i)]; }
    TfreqObj& object(int i) { return *entries_[static_cast<std::size_t>(i)].object; }
    void setText(int i, std::string text) { entries_[static_cast<std::size_t>(i)].text = std::move(text); }
    // The enabled components, in list order.
    std::vector<const TfreqObj*> enabled() const;

private:
    std::vector<Entry> entries_;
};

} // namespace keyburst
