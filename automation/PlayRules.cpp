#include "automation/PlayRules.h"

namespace playrules {

const std::array<const char*, kTaggedButtons>& tagTexts()
{
    static const std::array<const char*, kTaggedButtons> tags{
        " BTEXT", " B2TEXT", " K", " HELLO", " HELLO2", " GOODBYE", " GOODBYE2", " TIMEROUT", " MUTE", " UNMUTE"};
    return tags;
}

QString activityTag(int activeLoopMessage, const QString& file, const std::array<QString, kTaggedButtons>& hints)
{
    if (activeLoopMessage != 0)
        return QStringLiteral(" MSG") + QString::number(activeLoopMessage);
    QString tag;
    for (int i = 0; i < kTaggedButtons; ++i)
        if (hints[static_cast<std::size_t>(i)] == file)
            tag += QLatin1String(tagTexts()[static_cast<std::size_t>(i)]);
    return tag;
}

const char* errorTextId(wavefile::Error e)
{
    switch (e) {
    case wavefile::Error::NotPcm: return "NotPcmFormat";
    case wavefile::Error::NotMonoStereo: return "NotMonoOrStereoFormat";
    case wavefile::Error::PcmFormatError: return "PcmFormatError";
    case wavefile::Error::SoundDataError: return "SoundDataError";
    case wavefile::Error::NotEnoughMemory: return "NotEnoughMemory";
    default: return "FileError";
    }
}

} // namespace playrules
