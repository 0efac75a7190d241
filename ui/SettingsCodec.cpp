#include "ui/SettingsCodec.h"

#include "automation/Versions.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace settings {

std::string headerLine() { return std::string("[UNIFREQ V") + versions::kProgramVersion + "]"; }

// ---------------------------------------------------------------- text

std::string decodeFileText(std::string_view bytes) { return platform::decodeLinesUtf8Or1252(bytes); }

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

BoundedLines boundedLines(std::string_view bytes, bool endCut, std::size_t maxLine)
{
    BoundedLines out;
    out.endCut = endCut;
    std::vector<std::string> raw = splitLines(bytes);
    // A line that the end of what was read cuts is not the line the file holds.
    if (endCut && !raw.empty() && !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n')
        raw.pop_back();
    for (const std::string& line : raw) {
        if (line.size() > maxLine) {
            const std::string_view head = std::string_view(line).substr(0, maxLine);
            const auto eq = head.find('=');
            out.cutKeys.push_back(eq == std::string_view::npos ? std::string() : decodeFileText(head.substr(0, eq + 1)));
            continue;
        }
        out.lines.push_back(decodeFileText(line));
    }
    return out;
}

// ---------------------------------------------------------------- lines and values

std::optional<Line> parseLine(std::string_view line)
{
    const auto p = line.find('=');
    if (p == std::string_view::npos || p == 0)
        return std::nullopt;
    return Line{std::string(line.substr(0, p + 1)), std::string(line.substr(p + 1))};
}

std::optional<int> parseNumber(std::string_view t)
{
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        neg = t[i] == '-';
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        v = v * 10 + (t[i] - '0');
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (neg)
        v = -v;
    if (v > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(v);
}

int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

std::optional<Cell> parseCell(std::string_view value, int rowCount)
{
    if (value.empty())
        return std::nullopt;
    const auto col = parseNumber(value.substr(0, 1));
    if (!col || *col < 1 || *col > 3)
        return std::nullopt;
    const auto first = value.find(',');
    if (first == std::string_view::npos)
        return std::nullopt;
    // The row lies within characters 3 to 102 (counting from 1).
    const std::string_view window = value.substr(std::min<std::size_t>(2, value.size()), 100);
    const auto second = window.find(',');
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::size_t secondAbs = 2 + second;
    if (secondAbs <= first)
        return std::nullopt;
    const auto row = parseNumber(value.substr(first + 1, secondAbs - first - 1));
    if (!row || *row <= 0 || *row >= rowCount)
        return std::nullopt;
    std::string text(value.substr(secondAbs + 1));
    if (text.empty())
        return std::nullopt;
    return Cell{*col, *row, std::move(text)};
}

std::string cellValue(int column, int row, std::string_view text)
{
    return std::to_string(column) + "," + std::to_string(row) + "," + std::string(text);
}

bool looksComplete(std::string_view bytes)
{
    const auto lines = splitLines(decodeFileText(bytes));
    if (lines.size() < 2 || lines.front() != headerLine())
        return false;
    const bool ended = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
    return ended && lines.back().rfind("DELAYUNMUTE=", 0) == 0;
}

// ---------------------------------------------------------------- catalogue

namespace {

std::vector<KeyDef> buildOrder()
{
    using K = Kind;
    std::vector<KeyDef> v;
    auto add = [&v](KeyDef d) { v.push_back(d); };
    add({"AUTO=", K::StateLabel, nullptr, "LabelEtatMode", nullptr, "OFF"});
    add({"MODE=", K::StateLabel, nullptr, "LabelMode_Unifreq_Duplex", nullptr, "UNIFREQ"});
    add({"WAIT=", K::Special, nullptr, "MenuUnifreqWait", nullptr, "OFF"});
    add({"REPEATER=", K::Special, nullptr, "MenuPrioriteGauche", "MenuprioriteDroit", "LEFT"});
    add({"PRIORITY=", K::Special, nullptr, "MenuPriorite", nullptr, nullptr});
    add({"RIGHT_CHANNEL=", K::Special, nullptr, "MenuInhibDroit", nullptr, nullptr});
    add({"LEFT_CHANNEL=", K::Special, nullptr, "MenuInhibGauche", nullptr, nullptr});
    add({"TX SAFE=", K::Special, nullptr, "LabelTXmaxi", nullptr, "ON"});
    add({"FULLRECORD=", K::Special, nullptr, "MenuFullRecord", nullptr, nullptr});
    add({"DETECT=", K::Special, nullptr, "MenuDetectionAudio", nullptr, "AUDIO"});
    add({"SQUELCHLPT=", K::Special, nullptr, "RadioButtonLPThaut", nullptr, nullptr});
    add({"MAX_RECORD=", K::Special, nullptr, "UpDownDureeRecord", nullptr, "120"});
    add({"RECORD_LENGTH=", K::EditNumber, nullptr, "EditDureeRecord", "UpDownDureeRecord", "30", 10, 900});
    add({"RECORD_DELAY=", K::Special, nullptr, "UpDownDelaiRecord", "EditDelaiRecord", "300", 100, 5000});
    add({"TRUNCATE_LENGTH=", K::Special, nullptr, "MenuTroncature0", nullptr, "0", 0, 1000});
    add({"SOUND_LEVEL=", K::EditNumber, nullptr, "EditNiveauSonore", "UpDownNiveauSonore", "0", -12, 0});
    add({"BTEXT=", K::OnOff, nullptr, "CheckBoxBalise", nullptr, "OFF"});
    add({"B2TEXT=", K::OnOff, nullptr, "CheckBoxBalise2", nullptr, "OFF"});
    add({"BTEXTRPT=", K::OnOff, nullptr, "CheckBoxBaliseRelais", nullptr, "OFF"});
    add({"BTEXTCAN=", K::OnOff, nullptr, "CheckBoxBaliseCanal", nullptr, "OFF"});
    add({"BONLYRPT=", K::OnOff, nullptr, "CheckBoxBaliseRepeteur", nullptr, "OFF"});
    add({"BTEXTSTOP=", K::OnOff, nullptr, "CheckBoxInactivityStop", nullptr, "OFF"});
    add({"B2TEXTFORCE=", K::OnOff, nullptr, "CheckBoxB2Forcer", nullptr, "OFF"});
    add({"EVERY=", K::EditNumber, nullptr, "EditPeriodeBalise", "UpDownPeriodeBalise", "10", 1, 120});
    add({"PERIOD_UNIT=", K::Number, nullptr, "ComboBoxPeriodeBalise", nullptr, "0", 0, 1});
    add({"STOPAFTER=", K::Number, nullptr, "SpinEditInactivityStop", nullptr, "15", 5, 60});
    add({"BEACON_PATH=", K::Path, nullptr, "EditBaliseFichier", "ButtonB", ""});
    add({"BEACONBIS_PATH=", K::Path, nullptr, "EditBaliseBisFichier", "ButtonBis", ""});
    add({"BEACONBIS_START=", K::Number, nullptr, "SpinEditDebutBaliseBis", nullptr, "0", 0, 24});
    add({"BEACONBIS_END=", K::Number, nullptr, "SpinEditFinBaliseBis", nullptr, "0", 0, 24});
    add({"BEACON2_PATH=", K::Path, nullptr, "EditBalise2Fichier", "ButtonB2", ""});
    add({"BEACON2_TIME=", K::Number, nullptr, "SpinEditRecurrenceBalise2", nullptr, "0", 0, 6});
    add({"BEACON2_HORAK=", K::Text, nullptr, "EditBaliseHORAK", "ButtonBck", ""});
    add({"BEACON2_TYPE=", K::Special, nullptr, "RadioButtonB2Bh", "RadioButtonHORAK", nullptr});
    add({"K_SMETER=", K::OnOnly, nullptr, "CheckBoxSignal", nullptr, nullptr});
    add({"K_OFF_TRSP=", K::OnOnly, nullptr, "CheckBoxKoffTrsp", nullptr, nullptr});
    add({"K=", K::StateLabel, nullptr, "LabelEtatTransmettre", "CheckBoxTransmettre", "OFF"});
    add({"K_PATH=", K::Path, nullptr, "EditFichierTransmettre", "ButtonK", ""});
    add({"K_LOOP=", K::Number, nullptr, "SpinEditAntiBouclage", nullptr, "0", 0, 10, "0"});
    add({"IDENT_PATH=", K::Path, nullptr, "EditFichierIdent", "ButtonIdent", ""});
    add({"IDENT_LOOP=", K::Number, nullptr, "SpinEditPeriodIdent", nullptr, "60", 30, 300, "60"});
    add({"IDENT=", K::OnOff, nullptr, "CheckBoxIdent", nullptr, "OFF"});
    add({"TONE=", K::StateLabel, nullptr, "LabelEtatTone", "CheckBoxTone", "OFF"});
    add({"F_TONE=", K::Number, nullptr, "UpDownToneFrequency", nullptr, "1750", 50, 2500});
    add({"F_TONE_MIN=", K::Special, nullptr, "UpDownMinTone", "EditMinTone", "0", 0, 95});
    add({"F_TONE_MAX=", K::Special, nullptr, "UpDownMaxTone", "EditMaxTone", "100", 5, 100});
    add({"F_TONE_FILTER=", K::Number, nullptr, "SpinEditJitter", nullptr, "25", 5, 105});
    add({"F_TONE_CALIBRATION=", K::Number, nullptr, "SpinEditCorrection", nullptr, "0", -100, 100});
    add({"F_TONE_S/N_RATIO=", K::Number, nullptr, "UpDownSNRatio", nullptr, "12", 1, 24});
    add({"GOODBYE_DELAY=", K::EditNumber, nullptr, "EditDelaiFermeture", "UpDownDelaiFermeture", "10", 1, 100});
    add({"HELLO=", K::StateLabel, nullptr, "LabelEtatOuverture", "CheckBoxOuverture", "OFF"});
    add({"HELLO_PATH=", K::Path, nullptr, "EditOuvertureFichier", "ButtonH", ""});
    add({"HELLO2_PATH=", K::Path, nullptr, "EditOuverture2Fichier", "ButtonH2", ""});
    add({"GOODBYE=", K::StateLabel, nullptr, "LabelEtatFermeture", "CheckBoxFermeture", "OFF"});
    add({"HELLO2_START=", K::Number, nullptr, "SpinEditDebutOuverture2", nullptr, "0", 0, 24});
    add({"HELLO2_END=", K::Number, nullptr, "SpinEditFinOuverture2", nullptr, "0", 0, 24});
    add({"GOODBYE_PATH=", K::Path, nullptr, "EditFermetureFichier", "ButtonG", ""});
    add({"GOODBYE2_PATH=", K::Path, nullptr, "EditFermeture2Fichier", "ButtonG2", ""});
    add({"GOODBYE2_START=", K::Number, nullptr, "SpinEditDebutFermeture2", nullptr, "0", 0, 24});
    add({"GOODBYE2_END=", K::Number, nullptr, "SpinEditFinFermeture2", nullptr, "0", 0, 24});
    add({"TIMEROUT=", K::StateLabel, nullptr, "LabelEtatStandby", "CheckBoxStandby", "OFF"});
    add({"TIMEROUT_RPT=", K::OnOnly, nullptr, "CheckBoxStandByOffTRSP", nullptr, nullptr});
    add({"TIMEROUT_PATH=", K::Path, nullptr, "EditStandbyFichier", "ButtonS", ""});
    add({"TIMEROUT_WAIT=", K::Number, nullptr, "SpinEditWaitOut", nullptr, "0", 0, 10, "0"});
    add({"TIMEROUT_END=", K::OnOff, nullptr, "CheckBoxEndTimerOut", nullptr, "OFF"});
    static const char* const msgPath[] = {"", "MESSAGE1_PATH=", "MESSAGE2_PATH=", "MESSAGE3_PATH=", "MESSAGE4_PATH=", "MESSAGE5_PATH=", "MESSAGE6_PATH="};
    static const char* const msgPeriod[] = {"", "MESSAGE1_PERIOD=", "MESSAGE2_PERIOD=", "MESSAGE3_PERIOD=", "MESSAGE4_PERIOD=", "MESSAGE5_PERIOD=", "MESSAGE6_PERIOD="};
    static const char* const msgLoop[] = {"", "MESSAGE1_LOOP=", "MESSAGE2_LOOP=", "MESSAGE3_LOOP=", "MESSAGE4_LOOP=", "MESSAGE5_LOOP=", "MESSAGE6_LOOP="};
    static const char* const msgButton[] = {"", "ButtonMSG1", "ButtonMSG2", "ButtonMSG3", "ButtonMSG4", "ButtonMSG5", "ButtonMSG6"};
    for (int n = 1; n <= 6; ++n) {
        add({msgPath[n], K::Special, nullptr, nullptr, msgButton[n], "", 0, 0, nullptr, n});
        add({msgPeriod[n], K::Special, nullptr, nullptr, nullptr, "5", 0, 0, nullptr, n});
        add({msgLoop[n], K::Special, nullptr, nullptr, nullptr, "OFF", 0, 0, nullptr, n});
        if (n == 1) {
            add({"K_BIS=", K::OnOnly, nullptr, "CheckBoxTransmettreBIS", nullptr, nullptr});
            add({"NACK=", K::OnOnly, nullptr, "CheckBoxNACK", nullptr, nullptr});
            add({"ACK=", K::OnOnly, nullptr, "CheckBoxACK", nullptr, nullptr});
            add({"PING=", K::OnOnly, nullptr, "CheckBoxPing", nullptr, nullptr});
            add({"HEADER=", K::OnOnly, nullptr, "CheckBoxEnTete", nullptr, nullptr});
        }
    }
    add({"LEFT_SQUELCH=", K::Number, nullptr, "TrackBarLeft", nullptr, "64", 0, 128});
    add({"RIGHT_SQUELCH=", K::Number, nullptr, "TrackBarRight", nullptr, "64", 0, 128});
    add({"LEFT_MARKER=", K::Special, nullptr, "ImageMarkerLeft", "PanelMarkerLeft", "64", 0, 128});
    add({"RIGHT_MARKER=", K::Special, nullptr, "ImageMarkerRight", "PanelMarkerRight", "64", 0, 128});
    add({"COM=", K::StateLabel, nullptr, "LabelEtatCom", "ListBoxPort", "NO"});
    add({"PTT=", K::Special, nullptr, "RadioButtonDTRRTS", nullptr, "DTRRTS"});
    add({"PTTDTRACTIVE=", K::Special, nullptr, "CheckBoxDTRactiveLow", nullptr, nullptr});
    add({"PTTRTSACTIVE=", K::Special, nullptr, "CheckBoxRTSactiveLow", nullptr, nullptr});
    add({"SQUELCHCTSACTIVE=", K::Special, nullptr, "MenuSquelchCTSActiveLow", nullptr, nullptr});
    add({"SQUELCHDSRACTIVE=", K::Special, nullptr, "MenusquelchDSRactiveLow", nullptr, nullptr});
    add({"PTTS=", K::Special, nullptr, "CheckBoxPTTSleft", "CheckBoxPTTSright", nullptr});
    add({"PTTLPT=", K::Special, nullptr, "CheckBoxPTTLPTleft", "CheckBoxPTTLPTright", nullptr});
    add({"TXDELAY=", K::Special, nullptr, "MenuTXDelay300", nullptr, "300"});
    add({"RXDELAY=", K::Special, nullptr, "MenuRXDelay100", nullptr, "100"});
    add({"LANGUAGE=", K::Special, nullptr, "MenuFrancais", "MenuEnglish", "E"});
    add({"DTMF=", K::OnOff, nullptr, "CheckBoxDTMF", nullptr, "OFF"});
    add({"DTMFD=", K::OnOff, nullptr, "CheckBoxDTMFDroit", nullptr, "OFF"});
    add({"F_DTMF_FILTER=", K::Number, nullptr, "SpinEditJitterDTMF", nullptr, "25", 5, 105});
    add({"F_DTMF_CALIBRATION=", K::Number, nullptr, "SpinEditDTMFCorrection", nullptr, "0", -100, 100});
    add({"F_DTMF_S/N_RATIO=", K::Number, nullptr, "UpDownDTMFSNRatio", nullptr, "12", 1, 24});
    add({"DTMF_CODE=", K::Special, nullptr, "ListBoxCodesDTMF", nullptr, nullptr});
    add({"REINIT=", K::OneOnly, "FormReInit", "CheckBoxReInit", nullptr, nullptr});
    add({"TREINIT=", K::Number, "FormReInit", "SpinEditReInit", nullptr, "30", 1, 1440});
    add({"CREINIT=", K::Special, "FormReInit", "StringGridReinit", nullptr, nullptr});
    static const char* const cb[] = {"", "CBPLAN1=", "CBPLAN2=", "CBPLAN3=", "CBPLAN4=", "CBPLAN5=", "CBPLAN6=", "CBPLAN7=", "CBPLAN8=", "CBPLAN9="};
    static const char* const dp[] = {"", "DPLAN1=", "DPLAN2=", "DPLAN3=", "DPLAN4=", "DPLAN5=", "DPLAN6=", "DPLAN7=", "DPLAN8=", "DPLAN9="};
    static const char* const hp[] = {"", "HPLAN1=", "HPLAN2=", "HPLAN3=", "HPLAN4=", "HPLAN5=", "HPLAN6=", "HPLAN7=", "HPLAN8=", "HPLAN9="};
    static const char* const mp[] = {"", "MPLAN1=", "MPLAN2=", "MPLAN3=", "MPLAN4=", "MPLAN5=", "MPLAN6=", "MPLAN7=", "MPLAN8=", "MPLAN9="};
    static const char* const cd[] = {"", "CDPLAN1=", "CDPLAN2=", "CDPLAN3=", "CDPLAN4=", "CDPLAN5=", "CDPLAN6=", "CDPLAN7=", "CDPLAN8=", "CDPLAN9="};
    static const char* const win[] = {"", "FormPlan1", "FormPlan2", "FormPlan3", "FormPlan4", "FormPlan5", "FormPlan6", "FormPlan7", "FormPlan8", "FormPlan9"};
    for (int n = 1; n <= 9; ++n) {
        add({cb[n], K::OneOnly, win[n], "CheckBoxPlan", nullptr, nullptr, 0, 0, nullptr, n});
        add({dp[n], K::Number, win[n], "ComboBoxJour", nullptr, "0", -1, 7, nullptr, n});
        add({hp[n], K::Number, win[n], "ComboBoxHeure", nullptr, "0", -1, 23, nullptr, n});
        add({mp[n], K::Number, win[n], "ComboBoxMin", nullptr, "0", -1, 59, nullptr, n});
        add({cd[n], K::Special, win[n], "StringGridPlan", nullptr, nullptr, 0, 0, nullptr, n});
    }
    add({"PORTLPT=", K::Special, nullptr, nullptr, nullptr, "0"});
    add({"LPT01=", K::Special, nullptr, "SpinEditPin1", "ComboBoxPin1", "-500", 100, 2000});
    add({"LPT14=", K::Special, nullptr, "SpinEditPin14", "ComboBoxPin14", "-500", 100, 2000});
    add({"LPT16=", K::Special, nullptr, "SpinEditPin16", "ComboBoxPin16", "500", 100, 2000});
    add({"LPT17=", K::Special, nullptr, "SpinEditPin17", "ComboBoxPin17", "-500", 100, 2000});
    add({"BUSLPT=", K::Special, nullptr, nullptr, nullptr, "0", 0, 255, "0"});
    add({"INITLPT=", K::Special, nullptr, "CheckBoxInitLPT", nullptr, "0"});
    add({"ISOUND=", K::Special, nullptr, "ComboBoxChoixIn", nullptr, "-1"});
    add({"OSOUND=", K::Special, nullptr, "ComboBoxChoixOut", nullptr, "-1"});
    add({"WARNING=", K::Special, "FormWarning", "CheckBoxWarning", nullptr, nullptr});
    add({"TCPIP_PORT=", K::Special, "FormTCPIP", "edtPort", nullptr, "10901"});
    add({"IP_CHECKED=", K::Special, "FormTCPIP", "lbIPs", nullptr, nullptr});
    add({"FORMTOP=", K::Special, nullptr, nullptr, nullptr, "12"});
    add({"FORMLEFT=", K::Special, nullptr, nullptr, nullptr, "14"});
    add({"MSGALLWAYS=", K::OneOnly, nullptr, "CheckBoxMSG", nullptr, nullptr});
    add({"VERSTART=", K::Special, nullptr, nullptr, nullptr, "0"});
    add({"VERSION_HOST=", K::Special, nullptr, nullptr, nullptr, nullptr});
    add({"CDMUTE=", K::OneZero, nullptr, "CheckBoxMute", nullptr, "0"});
    add({"MSGMUTE=", K::OneZero, nullptr, "CheckBoxMuteMessage", nullptr, "0"});
    add({"REPEATMUTE=", K::Special, nullptr, "SpinEditMuteMessage", nullptr, "0"});
    add({"MUTE_PATH=", K::Path, nullptr, "EditMuteFichier", "ButtonM", ""});
    add({"MSGUNMUTE=", K::OneZero, nullptr, "CheckBoxUnmuteMessage", nullptr, "0"});
    add({"UNMUTE_PATH=", K::Path, nullptr, "EditUnmuteFichier", "ButtonUM", ""});
    add({"DELAYUNMUTE=", K::Number, nullptr, "SpinEditDelaiUnmute", nullptr, "0", 0, 120});
    return v;
}

} // namespace

const std::vector<KeyDef>& writerOrder()
{
    static const std::vector<KeyDef> order = buildOrder();
    return order;
}

const KeyDef* findKey(std::string_view key)
{
    static const KeyDef older{"PTTACTIVE=", Kind::Special, nullptr, "CheckBoxDTRactiveLow", "CheckBoxRTSactiveLow", nullptr};
    if (key == older.key)
        return &older;
    for (const auto& d : writerOrder())
        if (key == d.key)
            return &d;
    return nullptr;
}

std::vector<std::string> defaultFile()
{
    std::vector<std::string> lines{headerLine()};
    for (const auto& d : writerOrder()) {
        if (!d.def)
            continue;
        lines.push_back(std::string(d.key) + d.def);
    }
    return lines;
}

int clampTo(const KeyDef& def, int v)
{
    if (def.min == def.max)
        return v;
    return v < def.min ? def.min : v > def.max ? def.max : v;
}

// ---------------------------------------------------------------- log

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// At most the bound, cut where a character starts when the line is UTF-8.
std::string cutLogLine(std::string_view raw)
{
    if (raw.size() <= kLogMaxLineBytes)
        return decodeFileText(raw);
    for (std::size_t back = 0; back <= 3; ++back) {
        const std::string_view piece = raw.substr(0, kLogMaxLineBytes - back);
        if (isValidUtf8(piece))
            return std::string(piece);
    }
    return cp1252ToUtf8(raw.substr(0, kLogMaxLineBytes));
}

} // namespace

std::vector<std::string> readLog(std::uint64_t size, const std::function<std::string(std::uint64_t, std::size_t)>& readAt)
{
    std::vector<std::string> lines;
    if (size == 0 || kLogMaxLines == 0)
        return lines;
    const std::size_t L = kLogMaxLineBytes;
    // The first line, with room for its end.
    const std::string head = readAt(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, L + 2)));
    const std::size_t end = head.find_first_of("\r\n");
    // Where the first line is known to end, or 0 when it runs past what was read.
    std::uint64_t firstEnd = 0;
    if (end != std::string::npos) {
        lines.push_back(cutLogLine(std::string_view(head).substr(0, end)));
        firstEnd = end + 1;
        if (head[end] == '\r' && firstEnd < size
            && (firstEnd < head.size() ? head[firstEnd] == '\n' : readAt(firstEnd, 1) == "\n"))
            ++firstEnd;
    } else {
        lines.push_back(cutLogLine(head));
        if (head.size() >= size)
            return lines;
    }
    // The newest lines lie in the last window of the file; what comes before its first line
    // end there is the rest of an older line.
    const std::uint64_t window = static_cast<std::uint64_t>(kLogMaxLines - 1) * (L + 2);
    const std::uint64_t known = firstEnd ? firstEnd : head.size();
    std::uint64_t start = size > window ? std::max(known, size - window) : known;
    const bool atLineStart = firstEnd != 0 && start == firstEnd;
    if (!atLineStart)
        --start;  // the byte before tells whether a line starts here
    if (start >= size)
        return lines;
    const std::string tail = readAt(start, static_cast<std::size_t>(size - start));
    std::size_t from = 0;
    if (!atLineStart) {
        const std::size_t e = tail.find_first_of("\r\n");
        if (e == std::string::npos)
            return lines;
        from = e + 1;
        if (tail[e] == '\r' && from < tail.size() && tail[from] == '\n')
            ++from;
    }
    std::vector<std::string> newest;
    std::size_t i = from;
    while (i < tail.size()) {
        std::size_t e = i;
        while (e < tail.size() && !isLineEnd(tail[e]))
            ++e;
        newest.push_back(cutLogLine(std::string_view(tail).substr(i, e - i)));
        if (e < tail.size() && tail[e] == '\r' && e + 1 < tail.size() && tail[e + 1] == '\n')
            ++e;
        i = e + 1;
    }
    const std::size_t keep = std::min(newest.size(), kLogMaxLines - 1);
    for (std::size_t k = newest.size() - keep; k < newest.size(); ++k)
        lines.push_back(std::move(newest[k]));
    return lines;
}

void appendLogEntry(std::vector<std::string>& lines, std::string entry, std::size_t maxLines)
{
    lines.push_back(std::move(entry));
    if (lines.size() > maxLines && maxLines >= 1) {
        const std::size_t drop = lines.size() - maxLines;
        lines.erase(lines.begin() + 1, lines.begin() + 1 + static_cast<std::ptrdiff_t>(drop));
    }
}

} // namespace settings
