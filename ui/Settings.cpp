// The settings file: the writer, the reader and the key-by-key glue to the controls.
#include <QLocale>
#include <QDir>
#include <QWidget>

#include <algorithm>
#include <unistd.h>

#include "automation/CodeList.h"
#include "automation/MessageRules.h"
#include "automation/TFormTCPIP.h"
#include "platform/Dialogs.h"
#include "platform/RegularFile.h"
#include "ui/ControlAccess.h"
#include "ui/ProgramFiles.h"
#include "ui/SettingsCodec.h"
#include "ui/TForm1.h"
#include "ui/Widgets.h"

using settings::Kind;
using settings::KeyDef;

namespace {

const QString kOn = QStringLiteral("ON");
const QString kOff = QStringLiteral("OFF");
const QString kActiveLowWarning = QStringLiteral(
    "WARNING ! When quitting UNIFREQ and freeing the COM port, DTR/RTS will be reset to LOW level !");

bool isMulti(std::string_view key)
{
    static const char* const multi[] = {"PTTS=", "PTTLPT=", "DTMF_CODE=", "IP_CHECKED=", "CREINIT="};
    for (const char* m : multi)
        if (key == m)
            return true;
    return key.rfind("CDPLAN", 0) == 0;
}

// Kinds whose second control only carries a hint.
bool secondIsOptional(const KeyDef& d)
{
    return d.kind == Kind::Path || d.kind == Kind::Text || std::string_view(d.key).rfind("MESSAGE", 0) == 0
           || std::string_view(d.key) == "REPEATER=" || std::string_view(d.key) == "BEACON2_TYPE="
           || std::string_view(d.key) == "LANGUAGE=" || std::string_view(d.key) == "LEFT_MARKER="
           || std::string_view(d.key) == "RIGHT_MARKER=";
}

QString decimal(double v) { return QLocale::system().toString(v, 'g', 12); }

// A window position that Qt can add a window's size to; far beyond any screen all the same.
int windowCoordinate(int v) { return std::clamp(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }

// While the writer's own lines are noted, nothing is put back in their place.
bool g_snapshotting = false;

} // namespace

// ------------------------------------------------------------------ writer

QStringList TForm1::BuildSettingsLines()
{
    QStringList out{QString::fromStdString(settings::headerLine())};
    auto find = [this](const KeyDef& d, const char* name) { return name ? FindControl(d.window, name) : nullptr; };
    for (const KeyDef& d : settings::writerOrder()) {
        const QString key = QString::fromLatin1(d.key);
        QObject* c = find(d, d.control);
        QObject* c2 = find(d, d.control2);
        const bool present = (!d.control || c) && (!d.control2 || c2 || secondIsOptional(d));
        std::vector<QString> lines;
        auto line = [&](const QString& v) { lines.push_back(key + v); };
        const std::string_view k(d.key);

        if (!present) {
            const auto it = KeptSettings.find(d.key);
            if (it != KeptSettings.end() && !it->second.empty()) {
                if (isMulti(k))
                    for (const auto& v : it->second)
                        line(QString::fromStdString(v));
                else
                    line(QString::fromStdString(it->second.back()));
            } else if (d.def) {
                line(QString::fromLatin1(d.def));
            }
        } else {
            switch (d.kind) {
            case Kind::StateLabel:
                lines.push_back(controls::text(c));
                break;
            case Kind::OnOff:
                line(controls::isChecked(c) ? kOn : kOff);
                break;
            case Kind::OnOnly:
                if (controls::isChecked(c))
                    line(kOn);
                break;
            case Kind::OneOnly:
                if (controls::isChecked(c))
                    line(QStringLiteral("1"));
                break;
            case Kind::OneZero:
                line(controls::isChecked(c) ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            case Kind::Number:
                line(QString::number(controls::number(c)));
                break;
            case Kind::EditNumber:
            case Kind::Path:
            case Kind::Text:
                line(controls::text(c));
                break;
            case Kind::Special:
                if (k == "WAIT=") {
                    line(controls::isChecked(c) ? kOn : kOff);
                } else if (k == "REPEATER=") {
                    if (controls::isChecked(c))
                        line(QStringLiteral("LEFT"));
                    if (c2 && controls::isChecked(c2))
                        line(QStringLiteral("RIGHT"));
                } else if (k == "PRIORITY=") {
                    if (!controls::isChecked(c))
                        line(kOff);
                } else if (k == "RIGHT_CHANNEL=" || k == "LEFT_CHANNEL=") {
                    if (controls::isChecked(c))
                        line(kOff);
                } else if (k == "TX SAFE=") {
                    line(controls::isEnabled(c) ? kOn : kOff);
                } else if (k == "FULLRECORD=") {
                    if (controls::isChecked(c))
                        line(kOn);
                } else if (k == "DETECT=") {
                    static const char* const words[][2] = {{"MenuDetectionAudio", "AUDIO"}, {"MenuDetectionRadio", "RADIO"},
                                                            {"MenuDetectionLPT", "LPT"}, {"MenuDetectionTCPIP", "TCPIP"}};
                    for (const auto& w : words)
                        if (QObject* m = FindControl(nullptr, w[0]); m && controls::isChecked(m))
                            line(QString::fromLatin1(w[1]));
                } else if (k == "SQUELCHLPT=") {
                    if (controls::isChecked(c))
                        line(QStringLiteral("1"));
                } else if (k == "MAX_RECORD=") {
                    line(QString::number(controls::maximum(c)));
                } else if (k == "RECORD_DELAY=") {
                    line(QString::number(controls::number(c)));
                } else if (k == "TRUNCATE_LENGTH=") {
                    line(QString::number(TruncateMs));
                } else if (k == "BEACON2_TYPE=") {
                    if (controls::isChecked(c))
                        line(QStringLiteral("BH"));
                    else if (c2 && controls::isChecked(c2))
                        line(QStringLiteral("HORAK"));
                } else if (k.rfind("MESSAGE", 0) == 0) {
                    const auto n = static_cast<std::size_t>(d.instance);
                    if (k.find("_PATH=") != std::string_view::npos)
                        line(MessagePath[n]);
                    else if (k.find("_PERIOD=") != std::string_view::npos)
                        line(QString::number(MessagePeriod[n]));
                    else
                        line(MessageLoop[n] ? kOn : kOff);
                } else if (k == "LEFT_MARKER=" || k == "RIGHT_MARKER=") {
                    line(QString::number(k == "LEFT_MARKER=" ? MarkerLeft : MarkerRight));
                } else if (k == "PTT=") {
                    static const char* const radios[][2] = {{"RadioButtonDTRRTS", "DTRRTS"}, {"RadioButtonDTR", "DTR"}, {"RadioButtonRTS", "RTS"}};
                    for (const auto& r : radios)
                        if (QObject* b = FindControl(nullptr, r[0]); b && controls::isChecked(b))
                            line(QString::fromLatin1(r[1]));
                } else if (k == "PTTDTRACTIVE=" || k == "PTTRTSACTIVE=" || k == "SQUELCHCTSACTIVE=" || k == "SQUELCHDSRACTIVE=") {
                    if (controls::isChecked(c))
                        line(QStringLiteral("0"));
                } else if (k == "PTTS=" || k == "PTTLPT=") {
                    if (controls::isChecked(c))
                        line(QStringLiteral("LEFT"));
                    if (c2 && controls::isChecked(c2))
                        line(QStringLiteral("RIGHT"));
                } else if (k == "F_TONE_MIN=" || k == "F_TONE_MAX=") {
                    line(QString::number(controls::number(c)));
                } else if (k == "TXDELAY=") {
                    line(QString::number(TxDelayMs));
                } else if (k == "RXDELAY=") {
                    line(QString::number(RxDelayMs));
                } else if (k == "LANGUAGE=") {
                    line(controls::isChecked(c) ? QStringLiteral("F") : QStringLiteral("E"));
                } else if (k == "DTMF_CODE=") {
                    // A header row read back from a file that once got one is not written again.
                    for (int i = 1; i < controls::count(c); ++i)
                        if (controls::itemText(c, i) != QLatin1String(codelist::kHeaderRow))
                            line(controls::itemText(c, i));
                } else if (k == "CREINIT=" || k.rfind("CDPLAN", 0) == 0) {
                    for (int col = 1; col <= 3; ++col)
                        for (int row = 1; row <= 18; ++row) {
                            const QString t = controls::cell(c, col, row);
                            if (!t.isEmpty())
                                line(QString::fromStdString(settings::cellValue(col, row, t.toStdString())));
                        }
                } else if (k == "PORTLPT=") {
                    line(QString::number(LptBaseAddress));
                } else if (k == "LPT01=" || k == "LPT14=" || k == "LPT16=" || k == "LPT17=") {
                    line(QString::number(LptPinSettingValue(std::stoi(std::string(k.substr(3, 2))))));
                } else if (k == "BUSLPT=") {
                    line(QString::number(LptBusSettingValue()));
                } else if (k == "INITLPT=") {
                    line(controls::isChecked(c) ? QStringLiteral("1") : QStringLiteral("0"));
                } else if (k == "ISOUND=" || k == "OSOUND=") {
                    QObject* win = FindControl(nullptr, "RadioButtonCarteWin");
                    line(win && controls::isChecked(win) ? QStringLiteral("-1") : QString::number(controls::number(c)));
                } else if (k == "WARNING=") {
                    if (controls::isChecked(c))
                        line(QStringLiteral("Y"));
                } else if (k == "TCPIP_PORT=") {
                    if (!controls::text(c).isEmpty())
                        line(controls::text(c));
                } else if (k == "IP_CHECKED=") {
                    for (int i = 0; i < controls::count(c); ++i)
                        if (controls::itemChecked(c, i))
                            line(controls::itemText(c, i));
                } else if (k == "FORMTOP=") {
                    line(QString::number(geometry().y()));
                } else if (k == "FORMLEFT=") {
                    line(QString::number(geometry().x()));
                } else if (k == "VERSTART=") {
                    line(VersionCheckAtStart ? QStringLiteral("1") : QStringLiteral("0"));
                } else if (k == "VERSION_HOST=") {
                    if (!VersionHost.isEmpty())
                        line(VersionHost);
                } else if (k == "REPEATMUTE=") {
                    line(QString::number(controls::number(c)));
                }
                break;
            }
        }
        // A value that could not be applied goes back as read while the control still shows
        // what the failed apply left there.
        if (const auto it = UnappliedSettings.find(d.key);
            !g_snapshotting && it != UnappliedSettings.end() && it->second.taken && lines == it->second.leftBehind)
            lines = it->second.lines;
        for (auto& l : lines)
            out << l;
    }
    return out;
}

void TForm1::save_configuration()
{
    QDir::setCurrent(ProgramFolder());
    const QString temp = ProgramFile(settings::kSettingsTemp);
    const QString file = ProgramFile(settings::kSettingsFile);
    MemoFile = BuildSettingsLines();
    // Read-only once in place.
    const auto result = WriteTextLinesThrough(temp, file, MemoFile, 0444);
    if (result != WriteResult::Ok) {
        // The old settings file stays as it was; a temporary file left behind holds the new ones.
        PanelLastError->setText(QStringLiteral(" Can't create Unifreq.ini file "));
        platform::dialogs().beep();
        // The log keeps it too: after the save at the end, the panel goes with the program.
        AddToLog(QStringLiteral("Can't create Unifreq.ini file"));
        return;
    }
    SettingsFileExisted = true;
}

void TForm1::MenuSaveConfigurationClick() { save_configuration(); }

// ------------------------------------------------------------------ reader

namespace {

// What the start-up's error panel says of a key whose value could not be applied.
QString unappliedReportOf(const char* key)
{
    QString name = QString::fromLatin1(key);
    name.chop(1);
    if (name == QLatin1String("GOODBYE2_PATH"))
        name = QStringLiteral("GOODBYE_PATH2");
    return QStringLiteral(" ") + name + QStringLiteral(" error /");
}

} // namespace

void TForm1::NoteUnapplied(const char* key, const QString& value)
{
    auto& u = UnappliedSettings[key];
    const QString line = QString::fromLatin1(key) + value;
    if (std::find(u.lines.begin(), u.lines.end(), line) == u.lines.end())
        u.lines.push_back(line);
    u.leftBehind.clear();
    u.taken = false;
    const QString report = unappliedReportOf(key);
    if (!UnappliedReport.contains(report))
        UnappliedReport += report;
}

void TForm1::ForgetUnapplied(const char* key)
{
    UnappliedSettings.erase(key);
    UnappliedReport.remove(unappliedReportOf(key));
}

void TForm1::NoteSettingsCut(const QStringList& cutKeys, bool endCut)
{
    auto report = [this](const QString& what) {
        const QString text = QStringLiteral(" ") + what + QStringLiteral(" cut /");
        if (!UnappliedReport.contains(text))
            UnappliedReport += text;
    };
    for (const QString& key : cutKeys) {
        // Only a key of ours is named: anything else could be any text at all.
        if (settings::findKey(key.toStdString()))
            report(key.chopped(1));
        else
            report(QString::fromLatin1(settings::kSettingsFile));
    }
    if (endCut)
        report(QString::fromLatin1(settings::kSettingsFile));
}

void TForm1::SnapshotUnapplied()
{
    if (UnappliedSettings.empty())
        return;
    g_snapshotting = true;
    const QStringList all = BuildSettingsLines();
    g_snapshotting = false;
    for (auto& [key, u] : UnappliedSettings) {
        if (u.taken)
            continue;
        u.leftBehind.clear();
        const QString k = QString::fromStdString(key);
        for (const auto& l : all)
            if (l.startsWith(k))
                u.leftBehind.push_back(l);
        u.taken = true;
    }
}

void TForm1::ApplySettingsFile()
{
    KeptSettings.clear();
    for (const QString& text : MemoFile) {
        const std::string raw = text.toStdString();
        const auto parsed = settings::parseLine(raw);
        if (!parsed)
            continue;
        const KeyDef* d = settings::findKey(parsed->key);
        if (!d)
            continue;
        const std::string_view k(d->key);
        const QString value = QString::fromStdString(parsed->value);
        const auto number = settings::parseNumber(parsed->value);
        QObject* c = d->control ? FindControl(d->window, d->control) : nullptr;
        QObject* c2 = d->control2 ? FindControl(d->window, d->control2) : nullptr;
        const bool present = (!d->control || c) && (!d->control2 || c2 || secondIsOptional(*d));

        if (!present) {
            // Kept as read, so that the next save writes it back; numbers only when they are.
            const bool numeric = d->kind == Kind::Number || d->kind == Kind::EditNumber || k == "MAX_RECORD="
                                 || k == "RECORD_DELAY=" || k == "TRUNCATE_LENGTH=" || k == "F_TONE_MIN=" || k == "F_TONE_MAX="
                                 || k == "LPT01=" || k == "LPT14=" || k == "LPT16=" || k == "LPT17=";
            std::string keep = parsed->value;
            if (k == "TRUNCATE_LENGTH=") {
                // Only a length that names one of the eleven items.
                const int index = number ? settings::roundHalfEven(*number / 100.0) : -1;
                if (index < 0 || index > 10)
                    continue;
                keep = std::to_string(index * 100);
            } else if (numeric) {
                if (number)
                    keep = std::to_string(k.rfind("LPT", 0) == 0 ? *number : settings::clampTo(*d, *number));
                else if (d->fallback)
                    keep = d->fallback;
                else
                    continue;
            } else if (d->kind == Kind::StateLabel) {
                // The label's caption is what the writer copies.
                if (k == "TONE=" && value != kOff)
                    keep = value.toStdString();
            }
            if (k == "PTTACTIVE=") {
                if (value == QLatin1String("0")) {
                    if (!FindControl(nullptr, "CheckBoxDTRactiveLow"))
                        KeptSettings["PTTDTRACTIVE="] = {"0"};
                    if (!FindControl(nullptr, "CheckBoxRTSactiveLow"))
                        KeptSettings["PTTRTSACTIVE="] = {"0"};
                }
            }
            auto& kept = KeptSettings[d->key];
            if (!isMulti(k))
                kept.clear();
            kept.push_back(keep);
            if (k != "PTTACTIVE=")
                continue;
        }

        auto readNumber = [&]() -> std::optional<int> {
            if (number)
                return number;
            if (d->fallback)
                return settings::parseNumber(d->fallback);
            return std::nullopt;
        };
        // A word of the file picks one control of a table; a control this build lacks keeps the line.
        auto pickByWord = [&](const auto& items, void (*act)(QObject*)) {
            for (const auto& it : items)
                if (value == QLatin1String(it[0])) {
                    if (QObject* o = FindControl(nullptr, it[1]))
                        act(o);
                    else
                        KeptSettings[d->key] = {parsed->value};
                }
        };
        auto applyPath = [&](QObject* edit, QString* target, QObject* button) {
            QString path;
            if (!value.isEmpty()) {
                // Opened as the player opens what it plays: nothing but a regular file will do.
                if (const int fd = platform::openRegularFile(value); fd >= 0) {
                    ::close(fd);
                    path = value;
                } else {
                    PanelLastError->setText(PanelLastError->text() + QStringLiteral(" ") + QString::fromLatin1(d->key).chopped(1)
                                                .replace(QLatin1String("GOODBYE2_PATH"), QLatin1String("GOODBYE_PATH2"))
                                            + QStringLiteral(" error /"));
                    NoteUnapplied(d->key, value);
                }
            }
            if (edit)
                controls::setText(edit, path);
            if (target)
                *target = path;
            if (button)
                controls::setHint(button, path);
        };

        switch (d->kind) {
        case Kind::StateLabel:
            if (k == "AUTO=") {
                if (value == kOn) {
                    LabelEtatMode->setEnabled(true);
                    LabelEtatMode->setText(QStringLiteral("AUTO=ON"));
                }
            } else if (k == "MODE=") {
                static const char* const modes[][2] = {{"DUP/TRSP", "MenuDuplexTransponder"}, {"DUP/RPT", "MenuDuplexRepeater"},
                                                       {"DUP/RPT+TRSP", "MenuPrioriteGauche"}, {"DUP/TRSP+RPT", "MenuprioriteDroit"}};
                pickByWord(modes, controls::click);
            } else if (k == "TONE=") {
                if (value != kOff) {
                    controls::setChecked(c2, true);
                    controls::runToggled(c2);
                }
            } else if (k == "COM=") {
                QObject* list = c2;
                if (!list) {
                    KeptSettings[d->key] = {parsed->value};
                } else if (value == QLatin1String("NO")) {
                    controls::setCurrentRow(list, 0);
                    MenuComNoneClick();
                } else if (!ApplyComSetting(value) || !ComPortOpen()) {
                    // A port that is not there, or would not open (busy, no permission), stays
                    // chosen in the file for the next start.
                    NoteUnapplied(d->key, value);
                }
            } else if (value == kOn && c2) {
                // K=, HELLO=, GOODBYE=, TIMEROUT=: ticked, then the box's handler once more.
                controls::setChecked(c2, true);
                controls::runToggled(c2);
            } else if (value == kOn) {
                KeptSettings[d->key] = {parsed->value};
            }
            break;
        case Kind::OnOff:
        case Kind::OnOnly:
            if (value == kOn) {
                controls::setChecked(c, true);
                if (k == "BTEXT=")
                    controls::runToggled(c);
            }
            break;
        case Kind::OneOnly:
            if (value == QLatin1String("1"))
                controls::setChecked(c, true);
            break;
        case Kind::OneZero:
            controls::setChecked(c, value == QLatin1String("1"));
            break;
        case Kind::Number:
            if (const auto n = readNumber())
                controls::setNumber(c, *n);
            break;
        case Kind::EditNumber:
            if (number) {
                controls::setNumber(c2, *number);
                if (k == "EVERY=" || k == "GOODBYE_DELAY=")
                    controls::setText(c, value);
            }
            break;
        case Kind::Path:
            applyPath(c, nullptr, c2);
            break;
        case Kind::Text:
            controls::setText(c, value);
            if (c2)
                controls::setHint(c2, value);
            break;
        case Kind::Special:
            if (k == "WAIT=") {
                if (value == kOn)
                    controls::click(c);
            } else if (k == "PRIORITY=") {
                if (value == kOff && controls::isChecked(c))
                    controls::click(c);
            } else if (k == "RIGHT_CHANNEL=" || k == "LEFT_CHANNEL=") {
                if (value == kOff && !controls::isChecked(c))
                    controls::click(c);
            } else if (k == "TX SAFE=") {
                QObject* item = FindControl(nullptr, value == kOn ? "MenuTXSAFEON" : "MenuTXSafeOFF");
                if (item)
                    controls::click(item);
                else
                    KeptSettings[d->key] = {value == kOn ? "ON" : "OFF"};
            } else if (k == "FULLRECORD=") {
                if (value == kOn && !controls::isChecked(c))
                    controls::click(c);
            } else if (k == "DETECT=") {
                static const char* const words[][2] = {{"AUDIO", "MenuDetectionAudio"}, {"RADIO", "MenuDetectionRadio"},
                                                        {"LPT", "MenuDetectionLPT"}, {"TCPIP", "MenuDetectionTCPIP"}};
                pickByWord(words, controls::click);
            } else if (k == "SQUELCHLPT=") {
                if (value == QLatin1String("1"))
                    controls::setChecked(c, true);
            } else if (k == "MAX_RECORD=") {
                if (number)
                    ApplyMaxRecord(*number, false);
            } else if (k == "RECORD_DELAY=") {
                if (number) {
                    controls::setNumber(c, *number);
                    if (c2)
                        controls::setText(c2, decimal(controls::number(c) / 1000.0));
                }
            } else if (k == "TRUNCATE_LENGTH=") {
                if (number) {
                    const int index = settings::roundHalfEven(*number / 100.0);
                    if (index >= 0 && index <= 10) {
                        TruncateMs = *number;
                        if (QAction* item = TruncationItems[static_cast<std::size_t>(index)])
                            controls::click(item);
                        else
                            KeptSettings[d->key] = {std::to_string(index * 100)};
                    }
                }
            } else if (k == "F_TONE_MIN=" || k == "F_TONE_MAX=") {
                if (number) {
                    controls::setNumber(c, *number);
                    controls::setText(c2, decimal(controls::number(c) / 10.0));
                }
            } else if (k == "BEACON2_TYPE=") {
                if (value == QLatin1String("BH"))
                    controls::setChecked(c, true);
                else if (value == QLatin1String("HORAK") && c2)
                    controls::setChecked(c2, true);
            } else if (k.rfind("MESSAGE", 0) == 0) {
                const auto n = static_cast<std::size_t>(d->instance);
                if (k.find("_PATH=") != std::string_view::npos) {
                    applyPath(nullptr, &MessagePath[n], d->control2 ? FindControl(nullptr, d->control2) : nullptr);
                } else if (k.find("_PERIOD=") != std::string_view::npos) {
                    if (number) {
                        MessagePeriod[n] = *number;
                        if (n == 5 && CheckBoxPing->isChecked())
                            if (QObject* label = FindControl(nullptr, "LabelEtatPing"))
                                controls::setText(label, QStringLiteral("PING=ON..%1s").arg(messagerules::periodSeconds(*number)));
                    }
                } else if (value == kOn) {
                    MessageLoop[n] = true;
                }
            } else if (k == "LEFT_MARKER=" || k == "RIGHT_MARKER=") {
                if (number) {
                    const int m = settings::clampTo(*d, *number);
                    if (k == "LEFT_MARKER=") {
                        MarkerLeft = m;
                        PlaceMarkerLeft();
                    } else {
                        MarkerRight = m;
                        PlaceMarkerRight();
                    }
                }
            } else if (k == "PTT=") {
                static const char* const radios[][2] = {{"DTRRTS", "RadioButtonDTRRTS"}, {"DTR", "RadioButtonDTR"}, {"RTS", "RadioButtonRTS"}};
                pickByWord(radios, [](QObject* b) { controls::setChecked(b, true); });
            } else if (k == "PTTDTRACTIVE=" || k == "PTTRTSACTIVE=" || k == "PTTACTIVE=") {
                if (value == QLatin1String("0")) {
                    ActiveLowWarningSuppressed = true;
                    for (QObject* box : {c, k == "PTTACTIVE=" ? c2 : nullptr})
                        if (box)
                            controls::setChecked(box, true);
                    PanelLastError->setText(kActiveLowWarning);
                    PanelLastError->setToolTip(kActiveLowWarning);
                }
            } else if (k == "SQUELCHCTSACTIVE=" || k == "SQUELCHDSRACTIVE=") {
                if (value == QLatin1String("0"))
                    controls::setChecked(c, true);
            } else if (k == "PTTS=" || k == "PTTLPT=") {
                if (value == QLatin1String("LEFT"))
                    controls::setChecked(c, true);
                else if (value == QLatin1String("RIGHT") && c2)
                    controls::setChecked(c2, true);
                else if (value == QLatin1String("RIGHT"))
                    KeptSettings[d->key].push_back("RIGHT");
            } else if (k == "TXDELAY=" || k == "RXDELAY=") {
                const bool tx = k == "TXDELAY=";
                static const char* const txItems[][2] = {{"100", "MenuTXDelay100"}, {"200", "MenuTXDelay200"}, {"300", "MenuTXDelay300"}, {"400", "MenuTXDelay400"}};
                static const char* const rxItems[][2] = {{"100", "MenuRXDelay100"}, {"200", "MenuRXDelay200"}, {"300", "MenuRXDelay300"},
                                                         {"400", "MenuRXDelay400"}, {"500", "MenuRXDelay500"}};
                if (tx)
                    pickByWord(txItems, controls::click);
                else
                    pickByWord(rxItems, controls::click);
            } else if (k == "LANGUAGE=") {
                if (value.startsWith(QLatin1Char('F')))
                    controls::click(c);
                else if (value.startsWith(QLatin1Char('E')) && c2)
                    controls::click(c2);
            } else if (k == "DTMF_CODE=") {
                controls::addItem(c, value);
            } else if (k == "CREINIT=" || k.rfind("CDPLAN", 0) == 0) {
                if (const auto cell = settings::parseCell(parsed->value))
                    controls::setCell(c, cell->column, cell->row, QString::fromStdString(cell->text));
            } else if (k == "PORTLPT=") {
                if (LptDriverNeeded == 1 && LptDriverPresent != 1 && number && *number != 0)
                    NoteUnapplied(d->key, value);
                ApplyLptPortSetting(value);
            } else if (k == "LPT01=" || k == "LPT14=" || k == "LPT16=" || k == "LPT17=") {
                if (number)
                    ApplyLptPinSetting(std::stoi(std::string(k.substr(3, 2))), *number);
            } else if (k == "BUSLPT=") {
                ApplyLptBusSetting(value);
            } else if (k == "INITLPT=") {
                if (value == QLatin1String("1"))
                    InitLptRequested = true;
            } else if (k == "ISOUND=" || k == "OSOUND=") {
                if (value != QLatin1String("-1")) {
                    if (QObject* me = FindControl(nullptr, "RadioButtonCarteMoi"))
                        controls::setChecked(me, true);
                    if (number)
                        (k == "ISOUND=" ? WaveInDevice : WaveOutDevice) = *number;
                }
            } else if (k == "WARNING=") {
                if (value == QLatin1String("Y"))
                    controls::setChecked(c, true);
            } else if (k == "TCPIP_PORT=") {
                controls::setText(c, value);
            } else if (k == "IP_CHECKED=") {
                bool anyTicked = false;
                for (int i = 0; i < controls::count(c); ++i)
                    anyTicked = anyTicked || controls::itemChecked(c, i);
                if (!anyTicked) {
                    int last = -1;
                    for (int i = 0; i < controls::count(c); ++i)
                        if (controls::itemText(c, i) == value) {
                            controls::setItemChecked(c, i, true);
                            last = i;
                        }
                    if (last >= 0) {
                        FormTCPIP->ServerAddressIndex = last;
                        if (QObject* label = FindControl("FormTCPIP", "Label1"))
                            controls::setText(label, QString::number(last));
                        ForgetUnapplied(d->key);
                    } else {
                        NoteUnapplied(d->key, value);
                    }
                }
            } else if (k == "FORMTOP=") {
                if (number)
                    setGeometry(QRect(QPoint(geometry().x(), windowCoordinate(*number)), size()));
            } else if (k == "FORMLEFT=") {
                if (number)
                    setGeometry(QRect(QPoint(windowCoordinate(*number), geometry().y()), size()));
            } else if (k == "VERSTART=") {
                VersionCheckAtStart = value == QLatin1String("1");
                if (QObject* item = FindControl(nullptr, "MenuInfoVersion"))
                    controls::setChecked(item, VersionCheckAtStart);
            } else if (k == "VERSION_HOST=") {
                VersionHost = value.trimmed();
            } else if (k == "REPEATMUTE=") {
                if (value == QLatin1String("0") || value == QLatin1String("5") || value == QLatin1String("10") || value == QLatin1String("15"))
                    controls::setNumber(c, *number);
            }
            break;
        }
    }
    // Once, not at each code read.
    KeepDtmfCodesSorted();
}
