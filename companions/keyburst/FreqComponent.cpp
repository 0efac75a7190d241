#include "companions/keyburst/FreqComponent.h"

#include <algorithm>
#include <cstdio>

namespace keyburst {

const char* waveformName(int waveform)
{
    switch (waveform) {
    case Sine: return "Sine";
    case Square: return "Square";
    case Sawtooth: return "Sawtooth";
    case Triangle: return "Triangle";
    default: return "";
    }
}

TfreqObj::TfreqObj(int frequency, int phase, int amplitude, int waveform)
    : Frequency(frequency), BaseFrequency(frequency), Phase(phase), Amplitude(amplitude), Waveform(waveform)
{
    Describe();
}

void TfreqObj::Describe()
{
    char text[96];
    std::snprintf(text, sizeof text, "%5d (F:%4d, P:%4d, A:%4d  %s)", Frequency, BaseFrequency, Phase, Amplitude,
                  waveformName(Waveform));
    Description = text;
}

int FreqList::add(std::unique_ptr<TfreqObj> object, bool enabled)
{
    std::string text = object->Description;
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), text,
                                     [](const std::string& t, const Entry& e) { return t < e.text; });
    const auto index = at - entries_.begin();
    entries_.insert(at, Entry{std::move(text), std::move(object), enabled});
    return static_cast<int>(index);
}

std::vector<const TfreqObj*> FreqList::enabled() const
{
    std::vector<const TfreqObj*> out;
    for (const auto& e : entries_)
        if (e.enabled)
            out.push_back(e.object.get());
    return out;
}

} // namespace keyburst
