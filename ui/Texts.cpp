#include "ui/Texts.h"

#include <cstring>

namespace {

struct Entry {
    const char* id;
    const char* en;
    const char* fr;
};

const Entry kTexts[] = {
    {"NotEnoughMemory", " Not Enough Memory ", ""},
    {"CannotOpenSoundCard", " UNIFREQ cannot open the Sound card ", ""},
    {"Header1Preparation", " Header 1 preparation ", ""},
    {"Header2Preparation", " Header 2 preparation ", ""},
    {"Header3Preparation", " Header 3 preparation ", ""},
    {"AddBuffer1", " Add Buffer 1 ", ""},
    {"AddBuffer2", " Add Buffer 2 ", ""},
    {"AddBuffer3", " Add Buffer 3 ", ""},
    {"StartReading", " Start reading ", ""},
    {"ComPortError", " Port COM Error ", " Erreur Port COM "},
    {"ActiveLowWarning", "WARNING ! When quitting UNIFREQ and freeing the COM port, DTR/RTS will be reset to LOW level !",
     "ATTENTION ! En quittant UNIFREQ et libérant le port COM, DTR/RTS sont remis au niveau BAS !"},
    {"HeaderOutPreparation", " Header Out Preparation ", ""},
    {"WaveOutWrite", " Wave Out Write ", ""},
    {"AutoOffHint", "Click to enter AUTO mode", ""},
    {"AutoOnHint", "Click to return to MANUAL mode", ""},
    {"RecordLength", "Record length", ""},
    {"TimerOutLength", "TimerOut length", ""},
    {"NothingToSave", "Nothing to save !", ""},
    {"QuitAutoToSave", "Quit the Auto mode before saving", ""},
    {"StopToSave", "Stop Record/Replay or return to Manual to save", ""},
    {"FileError", " File Error ", ""},
    {"WritingError", " Writing Erreur ", ""},
    {"Bytes", "  bytes", ""},
    {"ReturnToManual", "Return to Manual before changing mode", ""},
    {"NothingToPlay", "Nothing to play !", "Rien à jouer !"},
    {"StopToPlay", "Stop Record/Replay or return to Manual to play", "Stopper Enregistrement/Lecture ou revenir en Manuel pour jouer"},
    {"FileError", " File Error ", " Erreur Fichier "},
    {"NotPcmFormat", " Not PCM Format ", " Format non PCM "},
    {"NotMonoStereo", " Not mono or stereo Format ", " Format non mono ou stéréo "},
    {"PcmFormatError", " PCM Format Error ", " Erreur Format PCM "},
    {"SoundDataError", " Sound data Error ", " Erreur données Son "},
    {"HeaderOutPreparation", " Header Out Preparation ", " Préparation Header sortie "},
    {"WaveOutWrite", " Wave Out Write ", " Ecriture sortie carte son "},
    {"State1", "Simply monitoring signals", ""},
    {"State2", "Waiting for signals to record", ""},
    {"State3", "Recording in progress", ""},
    {"State4", "Replaying in progress", ""},
    {"State5", "Playing Wave file", ""},
    {"State6", "Waiting for tone burst", ""},
    {"State7", "Loading Wave file", ""},
    {"State8", "Creating Wave file", ""},
    {"State9", "Waiting for free channel to replay", ""},
    {"State10", "Waiting after TimerOut", ""},
};

} // namespace

QString UiText(Language lang, const char* id)
{
    for (const auto& e : kTexts)
        if (std::strcmp(e.id, id) == 0)
            return QString::fromUtf8(lang == Language::French && *e.fr ? e.fr : e.en);
    return {};
}
