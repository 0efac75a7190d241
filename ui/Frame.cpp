// The window frame: menu bar and hidden menu, shortcut dispatch, the layout of the main page,
// the configuration-panel area, the two interface languages and the help.
#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <map>

#include "automation/TFormTCPIP.h"
#include "automation/Versions.h"
#include "platform/Dialogs.h"
#include "platform/QtTexts.h"
#include "platform/Shell.h"
#include "ui/ControlAccess.h"
#include "ui/FormInfo.h"
#include "ui/FrameWidgets.h"
#include "ui/SequenceWindows.h"
#include "ui/TForm1.h"
#include "ui/Texts.h"

// Key presses anywhere in the main window go to the menu items first, as the menu's shortcuts
// win over what the focused control would do with the key.
class ShortcutDispatcher : public QObject {
public:
    explicit ShortcutDispatcher(TForm1* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }
    ~ShortcutDispatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != form_)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
            key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
            return false;
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        return form_->DispatchShortcut(QKeySequence(QKeyCombination(mods, Qt::Key(key))));
    }

private:
    TForm1* form_;
};

// Follows the panels being shown and hidden, by whichever handler.
class ConfigPanelWatcher : public QObject {
public:
    explicit ConfigPanelWatcher(TForm1* form) : QObject(form), form_(form) {}
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
            form_->UpdateConfigHome();
        return false;
    }
private:
    TForm1* form_;
};

namespace {


enum MenuFlag : unsigned {
    Checkable = 1,
    Checked = 2,
    Disabled = 4,
    Hidden = 8,
};

struct MenuItemSpec {
    const char* name;
    int depth;
    const char* shortcut;
    int group;  // 0: none; items of one number tick one at a time
    unsigned flags;
};

enum Group {
    NoGroup,
    GroupReplay,
    GroupMode,
    GroupMixedChannel,
    GroupDetection,
    GroupMaxRecord,
    GroupTruncation,
    GroupTxSafe,
    GroupTxDelay,
    GroupRxDelay,
    GroupLanguage,
};

constexpr unsigned R = Checkable;         // radio or tick item
constexpr unsigned RT = Checkable | Checked;

const MenuItemSpec kMenuTree[] = {
    {"MenuFichier", 0, "", NoGroup, 0},
    {"MenuSaveRecord", 1, "Ctrl+W", NoGroup, 0},
    {"MenuMaxRecord", 1, "Ctrl+X", NoGroup, 0},
    {"MenuMaxRecord120s", 2, "", GroupMaxRecord, RT},
    {"MenuMaxRecord180s", 2, "", GroupMaxRecord, R},
    {"MenuMaxRecord240s", 2, "", GroupMaxRecord, R},
    {"MenuMaxRecord300s", 2, "", GroupMaxRecord, R},
    {"MenumaxRecord900s", 2, "", GroupMaxRecord, R | Disabled},
    {"MenuTroncatureEnregistrement", 1, "", NoGroup, 0},
    {"MenuTroncature0", 2, "", GroupTruncation, RT},
    {"MenuTroncature1", 2, "", GroupTruncation, R},
    {"MenuTroncature2", 2, "", GroupTruncation, R},
    {"MenuTroncature3", 2, "", GroupTruncation, R},
    {"MenuTroncature4", 2, "", GroupTruncation, R},
    {"MenuTroncature5", 2, "", GroupTruncation, R},
    {"MenuTroncature6", 2, "", GroupTruncation, R},
    {"MenuTroncature7", 2, "", GroupTruncation, R},
    {"MenuTroncature8", 2, "", GroupTruncation, R},
    {"MenuTroncature9", 2, "", GroupTruncation, R},
    {"MenuTroncature10", 2, "", GroupTruncation, R},
    {"MenuSaveConfiguration", 1, "F5", NoGroup, 0},
    {"MenuEnregistrerDTMF", 1, "", NoGroup, 0},
    {"MenuQuitter", 1, "F4", NoGroup, 0},
    {"Menumode", 0, "Ctrl+S", NoGroup, 0},
    {"MenuUnifreq", 1, "Ctrl+S", GroupMode, RT},
    {"MenuUnifreqReplay", 2, "Ctrl+I", GroupReplay, RT},
    {"MenuUnifreqWait", 2, "Ctrl+L", GroupReplay, R},
    {"Option1", 2, "", NoGroup, 0},
    {"MenuFullRecord", 2, "Ctrl+U", NoGroup, R},
    {"MenuDuplex", 1, "", NoGroup, R},
    {"MenuDuplexRepeater", 2, "Ctrl+P", GroupMode, R},
    {"MenuDuplexTransponder", 2, "Ctrl+N", GroupMode, R},
    {"MenuDuplexRepeTrans", 2, "", GroupMode, R},
    {"MenuPrioriteGauche", 3, "Ctrl+C", GroupMixedChannel, RT},
    {"MenuprioriteDroit", 3, "Ctrl+O", GroupMixedChannel, R},
    {"MenuPriorite", 3, "Ctrl+E", NoGroup, RT},
    {"MenuDetection", 1, "", NoGroup, 0},
    {"MenuDetectionAudio", 2, "Ctrl+A", GroupDetection, RT},
    {"MenuDetectionRadio", 2, "Ctrl+R", GroupDetection, R},
    {"MenuDetectionLPT", 2, "Ctrl+P", GroupDetection, R},
    {"MenuDetectionTCPIP", 2, "Ctrl+T", GroupDetection, R},
    {"MenuConfiguration", 0, "", NoGroup, 0},
    {"MenuCarteSon", 1, "Ctrl+C", NoGroup, 0},
    {"MenuTone", 1, "Ctrl+T", NoGroup, 0},
    {"MenuDTMF", 1, "Ctrl+D", NoGroup, 0},
    {"MenuBalise", 1, "Ctrl+B", NoGroup, 0},
    {"MenuBalise2", 1, "", NoGroup, 0},
    {"MenuTransmission", 1, "Ctrl+K", NoGroup, 0},
    {"MenuOuverture", 1, "Ctrl+H", NoGroup, 0},
    {"MenuFermeture", 1, "Ctrl+G", NoGroup, 0},
    {"MenuSTANDBY", 1, "Ctrl+M", NoGroup, 0},
    {"MenuIdent", 1, "Ctrl+I", NoGroup, 0},
    {"MenuTXMAXIOFF", 1, "", NoGroup, 0},
    {"MenuTXSafeOFF", 2, "Ctrl+Shift+F1", GroupTxSafe, R},
    {"MenuTXSAFEON", 2, "Ctrl+Shift+F2", GroupTxSafe, RT},
    {"MenuREINIT", 1, "", NoGroup, 0},
    {"MenuRelaisMuet", 1, "", NoGroup, 0},
    {"MenuSeqPlan", 1, "", NoGroup, 0},
    {"MenuPlan1", 2, "", NoGroup, 0},
    {"MenuPlan2", 2, "", NoGroup, 0},
    {"MenuPlan3", 2, "", NoGroup, 0},
    {"MenuPlan4", 2, "", NoGroup, 0},
    {"MenuPlan5", 2, "", NoGroup, 0},
    {"MenuPlan6", 2, "", NoGroup, 0},
    {"MenuPlan7", 2, "", NoGroup, 0},
    {"MenuPlan8", 2, "", NoGroup, 0},
    {"MenuPlan9", 2, "", NoGroup, 0},
    {"MenuMSG1", 1, "Shift+F1", NoGroup, 0},
    {"MenuMSG2", 1, "Shift+F2", NoGroup, 0},
    {"MenuMSG3", 1, "Shift+F3", NoGroup, 0},
    {"MenuMSG4", 1, "Shift+F4", NoGroup, 0},
    {"MenuMSG5", 1, "Shift+F5", NoGroup, 0},
    {"MenuMSG6", 1, "Shift+F6", NoGroup, 0},
    {"MenuCom", 0, "", NoGroup, 0},
    {"MenuComPort", 1, "", NoGroup, 0},
    {"MenuComNone", 2, "", NoGroup, RT | Hidden},
    {"MenuPort", 1, "Ctrl+P", NoGroup, 0},
    {"MenuSquelch", 1, "Ctrl+Q", NoGroup, 0},
    {"MenuSquelchCTSActiveLow", 2, "", NoGroup, R},
    {"MenusquelchDSRactiveLow", 2, "", NoGroup, R},
    {"MenuLPT", 1, "", NoGroup, 0},
    {"MenuTXDelay", 1, "", NoGroup, 0},
    {"MenuTXDelay100", 2, "Ctrl+F5", GroupTxDelay, RT},
    {"MenuTXDelay200", 2, "Ctrl+F6", GroupTxDelay, R},
    {"MenuTXDelay300", 2, "Ctrl+F7", GroupTxDelay, R},
    {"MenuTXDelay400", 2, "Ctrl+F8", GroupTxDelay, R},
    {"MenuRXDelay", 1, "", NoGroup, 0},
    {"MenuRXDelay100", 2, "Shift+F8", GroupRxDelay, RT},
    {"MenuRXDelay200", 2, "Shift+F9", GroupRxDelay, R},
    {"MenuRXDelay300", 2, "Shift+F10", GroupRxDelay, R},
    {"MenuRXDelay400", 2, "Shift+F11", GroupRxDelay, R},
    {"MenuRXDelay500", 2, "Shift+F12", GroupRxDelay, R},
    {"InhibitionCanal", 1, "", NoGroup, 0},
    {"MenuInhibGauche", 2, "", NoGroup, R},
    {"MenuInhibDroit", 2, "", NoGroup, R},
    {"MenuLanguage", 0, "", NoGroup, 0},
    {"MenuEnglish", 1, "F11", GroupLanguage, R},
    {"MenuFrancais", 1, "F12", GroupLanguage, RT},
    {"MenuInfo", 0, "", NoGroup, 0},
    {"MenuAide", 1, "F1", NoGroup, 0},
    {"MenuAbout", 1, "F2", NoGroup, 0},
    {"MenuInfoVersion", 1, "", NoGroup, R},
    // Never shown: its items are reached by their keys or from code. A hidden action cannot be
    // triggered, so the menu is hidden and its items are not.
    {"MenusCaches", 0, "", NoGroup, Hidden},
    {"MenuPorteuse", 1, "F10", NoGroup, 0},
    {"MenuSimuDTMF", 1, "Ctrl+Alt+S", NoGroup, 0},
    {"MenuQuitDTMF", 1, "Ctrl+Alt+Q", NoGroup, 0},
    {"MenuOuvrirRPT", 1, "Ctrl+Alt+T", NoGroup, 0},
    {"MenuTCPIPFreq", 1, "", NoGroup, 0},
    {"MenuTCPIPSignalL", 1, "", NoGroup, 0},
    {"MenuTCPIPSignalR", 1, "", NoGroup, 0},
    {"MenuAuto", 1, "F3", NoGroup, 0},
    {"MenuSimuSRadio", 1, "Ctrl+Alt+K", NoGroup, 0},
    {"menulirelpt", 1, "Ctrl+Alt+L", NoGroup, 0},
    {"MenuSimuCOMCD", 1, "Ctrl+Alt+C", NoGroup, 0},
};

// Where a separator line stands: before these items.
const char* const kSeparatorBefore[] = {"MenuSaveConfiguration", "MenuQuitter", "Option1", "MenuDetection",
                                        "MenuTXMAXIOFF", "MenuMSG1", "MenuTXDelay", "InhibitionCanal",
                                        "MenuInfoVersion"};

bool separatorBefore(const char* name)
{
    for (const char* s : kSeparatorBefore)
        if (qstrcmp(s, name) == 0)
            return true;
    return false;
}

} // namespace

// A parrot drawn in a few strokes: the picture the operator clicks for help.
QPixmap ParrotPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x8a, 0x3c));
    QPainterPath body;
    body.moveTo(30, 20);
    body.cubicTo(48, 22, 50, 44, 40, 56);
    body.lineTo(30, 62);
    body.cubicTo(24, 50, 20, 32, 30, 20);
    p.drawPath(body);
    p.setBrush(QColor(0x2d, 0x6c, 0xdf));
    QPainterPath wing;
    wing.moveTo(34, 30);
    wing.cubicTo(46, 34, 44, 50, 36, 56);
    wing.cubicTo(34, 46, 32, 38, 34, 30);
    p.drawPath(wing);
    p.setBrush(QColor(0xd6, 0x28, 0x28));
    p.drawEllipse(QPointF(28, 16), 11, 10);
    p.setBrush(QColor(0xf2, 0xc2, 0x1b));
    QPainterPath beak;
    beak.moveTo(18, 12);
    beak.cubicTo(10, 12, 10, 22, 16, 24);
    beak.lineTo(20, 18);
    beak.closeSubpath();
    p.drawPath(beak);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(27, 13), 3.2, 3.2);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(26.5, 13), 1.6, 1.6);
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 2.5));
    p.drawLine(QPointF(14, 60), QPointF(50, 60));
    return pm;
}

Language TForm1::CurrentLanguage() const
{
    return MenuFrancais && MenuFrancais->isChecked() ? Language::French : Language::English;
}

QString TForm1::Text(const char* id) const { return UiText(CurrentLanguage(), id); }

void TForm1::ShowRefusal(const QString& text)
{
    platform::dialogs().beep();
    PanelLastError->setText(QStringLiteral("Err : ") + text);
}

void TForm1::AddConfigPanel(QWidget* panel)
{
    // Panels stack in one column: at most one is shown by the menus, and the DTMF editor's program
    // boxes show beneath the DTMF panel.
    ConfigArea->insertWidget(ConfigArea->count() - 1, panel);
    panel->hide();
    panel->installEventFilter(PanelWatcher);
    ConfigPanels.push_back(panel);
}

void TForm1::ShowConfigPanel(QWidget* panel)
{
    for (QWidget* p : ConfigPanels)
        if (p != panel)
            p->hide();
    if (panel)
        panel->show();
}

void TForm1::UpdateConfigHome()
{
    bool any = false;
    for (QWidget* p : ConfigPanels)
        any = any || !p->isHidden();
    ConfigHome->setHidden(any);
}

bool TForm1::DispatchShortcut(const QKeySequence& keys)
{
    if (keys.isEmpty())
        return false;
    for (QAction* a : MenuItemsInOrder) {
        if (a->shortcut() != keys)
            continue;
        // The first carrier takes the key, whatever it then does with it.
        if (a->isEnabled() && !a->menu())
            a->trigger();
        return true;
    }
    return false;
}

void TForm1::buildFrameControls()
{
    // Menus, built from the tree in menu order.
    std::map<std::string, QAction**> members = {
        {"MenuFichier", &MenuFichier}, {"MenuSaveRecord", &MenuSaveRecord},
        {"MenuMaxRecord120s", &MenuMaxRecord120s}, {"MenuMaxRecord180s", &MenuMaxRecord180s},
        {"MenuMaxRecord240s", &MenuMaxRecord240s}, {"MenuMaxRecord300s", &MenuMaxRecord300s},
        {"MenumaxRecord900s", &MenumaxRecord900s}, {"MenuTroncatureEnregistrement", &MenuTroncatureEnregistrement},
        {"MenuTroncature0", &MenuTroncature0}, {"MenuTroncature1", &MenuTroncature1},
        {"MenuTroncature2", &MenuTroncature2}, {"MenuTroncature3", &MenuTroncature3},
        {"MenuTroncature4", &MenuTroncature4}, {"MenuTroncature5", &MenuTroncature5},
        {"MenuTroncature6", &MenuTroncature6}, {"MenuTroncature7", &MenuTroncature7},
        {"MenuTroncature8", &MenuTroncature8}, {"MenuTroncature9", &MenuTroncature9},
        {"MenuTroncature10", &MenuTroncature10}, {"MenuSaveConfiguration", &MenuSaveConfiguration},
        {"MenuEnregistrerDTMF", &MenuEnregistrerDTMF}, {"MenuQuitter", &MenuQuitter}, {"Menumode", &Menumode},
        {"MenuUnifreq", &MenuUnifreq}, {"MenuUnifreqReplay", &MenuUnifreqReplay},
        {"MenuUnifreqWait", &MenuUnifreqWait}, {"Option1", &Option1}, {"MenuFullRecord", &MenuFullRecord},
        {"MenuDuplex", &MenuDuplex}, {"MenuDuplexRepeater", &MenuDuplexRepeater},
        {"MenuDuplexTransponder", &MenuDuplexTransponder}, {"MenuDuplexRepeTrans", &MenuDuplexRepeTrans},
        {"MenuPrioriteGauche", &MenuPrioriteGauche}, {"MenuprioriteDroit", &MenuprioriteDroit},
        {"MenuPriorite", &MenuPriorite}, {"MenuDetection", &MenuDetection},
        {"MenuDetectionAudio", &MenuDetectionAudio}, {"MenuDetectionRadio", &MenuDetectionRadio},
        {"MenuDetectionLPT", &MenuDetectionLPT}, {"MenuDetectionTCPIP", &MenuDetectionTCPIP},
        {"MenuConfiguration", &MenuConfiguration}, {"MenuCarteSon", &MenuCarteSon}, {"MenuTone", &MenuTone},
        {"MenuDTMF", &MenuDTMF}, {"MenuBalise", &MenuBalise}, {"MenuBalise2", &MenuBalise2},
        {"MenuTransmission", &MenuTransmission}, {"MenuOuverture", &MenuOuverture},
        {"MenuFermeture", &MenuFermeture}, {"MenuSTANDBY", &MenuSTANDBY}, {"MenuIdent", &MenuIdent},
        {"MenuTXMAXIOFF", &MenuTXMAXIOFF}, {"MenuTXSafeOFF", &MenuTXSafeOFF}, {"MenuTXSAFEON", &MenuTXSAFEON},
        {"MenuREINIT", &MenuREINIT}, {"MenuRelaisMuet", &MenuRelaisMuet}, {"MenuSeqPlan", &MenuSeqPlan},
        {"MenuPlan1", &MenuPlan1}, {"MenuPlan2", &MenuPlan2}, {"MenuPlan3", &MenuPlan3},
        {"MenuPlan4", &MenuPlan4}, {"MenuPlan5", &MenuPlan5}, {"MenuPlan6", &MenuPlan6},
        {"MenuPlan7", &MenuPlan7}, {"MenuPlan8", &MenuPlan8}, {"MenuPlan9", &MenuPlan9},
        {"MenuMSG1", &MenuMSG1}, {"MenuMSG2", &MenuMSG2}, {"MenuMSG3", &MenuMSG3}, {"MenuMSG4", &MenuMSG4},
        {"MenuMSG5", &MenuMSG5}, {"MenuMSG6", &MenuMSG6}, {"MenuCom", &MenuCom}, {"MenuComPort", &MenuComPort},
        {"MenuComNone", &MenuComNone}, {"MenuPort", &MenuPort}, {"MenuSquelch", &MenuSquelch},
        {"MenuSquelchCTSActiveLow", &MenuSquelchCTSActiveLow}, {"MenusquelchDSRactiveLow", &MenusquelchDSRactiveLow},
        {"MenuLPT", &MenuLPT}, {"MenuTXDelay", &MenuTXDelay}, {"MenuTXDelay100", &MenuTXDelay100},
        {"MenuTXDelay200", &MenuTXDelay200}, {"MenuTXDelay300", &MenuTXDelay300},
        {"MenuTXDelay400", &MenuTXDelay400}, {"MenuRXDelay", &MenuRXDelay}, {"MenuRXDelay100", &MenuRXDelay100},
        {"MenuRXDelay200", &MenuRXDelay200}, {"MenuRXDelay300", &MenuRXDelay300},
        {"MenuRXDelay400", &MenuRXDelay400}, {"MenuRXDelay500", &MenuRXDelay500},
        {"InhibitionCanal", &InhibitionCanal}, {"MenuInhibGauche", &MenuInhibGauche},
        {"MenuInhibDroit", &MenuInhibDroit}, {"MenuLanguage", &MenuLanguage}, {"MenuEnglish", &MenuEnglish},
        {"MenuFrancais", &MenuFrancais}, {"MenuInfo", &MenuInfo}, {"MenuAide", &MenuAide},
        {"MenuAbout", &MenuAbout}, {"MenuInfoVersion", &MenuInfoVersion}, {"MenusCaches", &MenusCaches},
        {"MenuPorteuse", &MenuPorteuse}, {"MenuSimuDTMF", &MenuSimuDTMF}, {"MenuQuitDTMF", &MenuQuitDTMF},
        {"MenuOuvrirRPT", &MenuOuvrirRPT}, {"MenuTCPIPFreq", &MenuTCPIPFreq},
        {"MenuTCPIPSignalL", &MenuTCPIPSignalL}, {"MenuTCPIPSignalR", &MenuTCPIPSignalR},
        {"MenuAuto", &MenuAuto}, {"MenuSimuSRadio", &MenuSimuSRadio}, {"menulirelpt", &menulirelpt},
        {"MenuSimuCOMCD", &MenuSimuCOMCD},
    };
    std::map<int, QActionGroup*> groups;
    std::vector<QMenu*> parents;  // the open menu of each depth
    const std::size_t n = std::size(kMenuTree);
    for (std::size_t i = 0; i < n; ++i) {
        const MenuItemSpec& s = kMenuTree[i];
        const bool hasChildren = i + 1 < n && kMenuTree[i + 1].depth > s.depth;
        const QString caption = UiText(Language::French, s.name);
        parents.resize(static_cast<std::size_t>(s.depth));
        QAction* a = nullptr;
        if (hasChildren) {
            QMenu* m = s.depth == 0 ? menuBar()->addMenu(caption) : parents.back()->addMenu(caption);
            if (s.depth > 0 && separatorBefore(s.name))
                parents.back()->insertSeparator(m->menuAction());
            m->setObjectName(QString::fromLatin1(s.name));
            a = m->menuAction();
            parents.push_back(m);
            if (qstrcmp(s.name, "MenuMaxRecord") == 0)
                MenuMaxRecord = m;
        } else if (s.flags & Hidden) {
            // Kept out of its menu rather than hidden: a hidden action refuses to be triggered,
            // and other units click this one from code.
            a = new QAction(caption, parents.back());
        } else {
            if (separatorBefore(s.name))
                parents.back()->addSeparator();
            a = parents.back()->addAction(caption);
        }
        a->setObjectName(QString::fromLatin1(s.name));
        if (*s.shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(s.shortcut)));
            // Shown in the menu; the dispatcher delivers it.
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        a->setCheckable(s.flags & Checkable);
        a->setChecked(s.flags & Checked);
        a->setEnabled(!(s.flags & Disabled));
        if (hasChildren)
            a->setVisible(!(s.flags & Hidden));
        if (s.group != NoGroup) {
            auto& g = groups[s.group];
            if (!g)
                g = new QActionGroup(this);
            g->addAction(a);
        }
        if (auto it = members.find(s.name); it != members.end())
            *it->second = a;
        MenuItemsInOrder.push_back(a);
    }
    Shortcuts = new ShortcutDispatcher(this);

    auto onClick = [this](QAction* a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    onClick(MenuMaxRecord120s, &TForm1::MenuMaxRecord120sClick);
    onClick(MenuMaxRecord180s, &TForm1::MenuMaxRecord180sClick);
    onClick(MenuMaxRecord240s, &TForm1::MenuMaxRecord240sClick);
    onClick(MenuMaxRecord300s, &TForm1::MenuMaxRecord300sClick);
    onClick(MenumaxRecord900s, &TForm1::MenumaxRecord900sClick);
    onClick(MenuCarteSon, &TForm1::MenuCarteSonClick);
    onClick(MenuEnglish, &TForm1::MenuEnglishClick);
    onClick(MenuFrancais, &TForm1::MenuFrancaisClick);
    onClick(MenuAide, &TForm1::MenuAideClick);
    onClick(MenuAbout, &TForm1::AboutClick);

    // The main page: commands and states on the left, the configuration area on the right,
    // the play-now buttons, the option states and the status panels underneath.
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* root = new QVBoxLayout(central);
    root->setContentsMargins(6, 4, 6, 4);
    root->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    root->addLayout(top, 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    top->addLayout(left);
    GroupBoxControls = named(new QGroupBox(UiText(Language::French, "GroupBoxControls")), "GroupBoxControls");
    GroupBoxLecture = named(new QGroupBox(UiText(Language::French, "GroupBoxLecture")), "GroupBoxLecture");
    GroupBoxState = named(new QGroupBox(UiText(Language::French, "GroupBoxState")), "GroupBoxState");
    for (auto* g : {GroupBoxControls, GroupBoxLecture}) {
        g->setFixedWidth(236);
        left->addWidget(g);
    }
    left->addStretch();
    // The states sit above the panel area, where they have the width they need.
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(GroupBoxState);

    PanelWatcher = new ConfigPanelWatcher(this);
    auto* scroll = named(new QScrollArea, "ScrollConfig");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::StyledPanel);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* area = new QWidget;
    ConfigArea = new QVBoxLayout(area);
    ConfigArea->setContentsMargins(0, 0, 0, 0);
    ConfigArea->setSpacing(4);
    ConfigArea->addStretch();
    scroll->setWidget(area);
    right->addWidget(scroll, 1);
    top->addLayout(right, 1);

    // What the area shows while no panel is open: the parrot that opens the help.
    ConfigHome = new QWidget;
    auto* home = new QVBoxLayout(ConfigHome);
    auto* homeTop = new QHBoxLayout;
    auto* name = new QLabel(QStringLiteral("UNIFREQ"));
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    big.setItalic(true);
    name->setFont(big);
    name->setStyleSheet(QStringLiteral("color:#1f4f9a;"));
    Image1 = named(new ClickLabel, "Image1");
    Image1->setPixmap(ParrotPicture(64));
    Image1->setFixedSize(64, 64);
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &ClickLabel::clicked, this, [this] { MenuAideClick(); });
    homeTop->addWidget(name, 1, Qt::AlignLeft | Qt::AlignVCenter);
    homeTop->addWidget(Image1, 0, Qt::AlignRight | Qt::AlignTop);
    home->addLayout(homeTop);
    auto* version = new QLabel(QStringLiteral("V") + QString::fromLatin1(versions::kProgramVersion));
    version->setStyleSheet(QStringLiteral("color:#606060;"));
    home->addWidget(version);
    home->addStretch();
    ConfigArea->insertWidget(0, ConfigHome);

    GroupBoxMessages = named(new QGroupBox(QStringLiteral("Messages")), "GroupBoxMessages");
    root->addWidget(GroupBoxMessages);

    // The states of the options, as the settings file writes them.
    auto* states = new QHBoxLayout;
    states->setSpacing(3);
    auto state = [&](QLabel*& l, const char* nm, const char* text) {
        l = named(new QLabel(QString::fromLatin1(text)), nm);
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignCenter);
        l->setEnabled(false);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        l->setFont(f);
        states->addWidget(l, 1);
    };
    state(LabelEtatOuverture, "LabelEtatOuverture", "HELLO=OFF");
    state(LabelEtatFermeture, "LabelEtatFermeture", "GOODBYE=OFF");
    state(LabelEtatTransmettre, "LabelEtatTransmettre", "K=OFF");
    state(LabelEtatStandby, "LabelEtatStandby", "TIMEROUT=OFF");
    state(LabelEtatIdent, "LabelEtatIdent", "ID=NO");
    state(LabelEtatPing, "LabelEtatPing", "PING=NO");
    state(LabelEtatBalise, "LabelEtatBalise", "BTEXT=OFF");
    StateRow = states;
    root->addLayout(states);

    MainArea = new QVBoxLayout;
    root->addLayout(MainArea);
    StatusArea = new QVBoxLayout;
    StatusArea->setSpacing(2);
    root->addLayout(StatusArea);

    FormInfo = new TFormInfo(this);
    FormWarning = new TFormWarning(this);
    FormReInit = new TFormReInit(this);
    CheckBoxReInit = FormReInit->CheckBoxReInit;
    for (int i = 1; i <= 9; ++i)
        FormPlan[static_cast<std::size_t>(i)] = new TFormPlan(this, i);

    buildStationControls();
}

void TForm1::MenuFrancaisClick() { applyLanguage(Language::French); }
void TForm1::MenuEnglishClick() { applyLanguage(Language::English); }

namespace {

void setCaption(QObject* o, const QString& text)
{
    if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (o->metaObject()->indexOfProperty("text") >= 0)
        o->setProperty("text", text);
    else if (o->metaObject()->indexOfProperty("title") >= 0)
        o->setProperty("title", text);
}

// Objects of a window by name, leaving out other windows that live under it (menus belong).
void collect(QObject* o, QMultiHash<QString, QObject*>& out)
{
    for (QObject* c : o->children()) {
        auto* w = qobject_cast<QWidget*>(c);
        if (w && w->isWindow() && !qobject_cast<QMenu*>(w))
            continue;
        if (!c->objectName().isEmpty())
            out.insert(c->objectName(), c);
        collect(c, out);
    }
}

} // namespace

void TForm1::applyLanguage(Language lang)
{
    auto text = [lang](const char* id) { return UiText(lang, id); };
    // 1. Title and the tick of the language.
    setWindowTitle(QStringLiteral("UNIFREQ V") + QString::fromLatin1(versions::kProgramVersion) + text("Form1.Caption"));
    (lang == Language::French ? MenuFrancais : MenuEnglish)->setChecked(true);
    // Qt's own buttons and dialogs speak the same language.
    platform::useQtTexts(lang == Language::French ? QLocale::French : QLocale::English);

    // 2. Menus, captions and hints, in one pass over the language's table.
    QMultiHash<QString, QObject*> byName;
    collect(this, byName);
    std::size_t count = 0;
    const UiTextEntry* table = UiTextTable(lang, &count);
    for (std::size_t i = 0; i < count; ++i) {
        QString id = QString::fromLatin1(table[i].id);
        const bool hint = id.endsWith(QLatin1String(".Hint"));
        if (hint)
            id.chop(5);
        else if (id.contains(QLatin1Char('.')))
            continue;
        const QString value = QString::fromUtf8(table[i].text);
        for (auto it = byName.find(id); it != byName.end() && it.key() == id; ++it)
            hint ? controls::setHint(it.value(), value) : setCaption(it.value(), value);
    }
    if (LabelDureeRecord && !(MenuUnifreq && MenuUnifreq->isChecked()))
        LabelDureeRecord->setText(text("LabelDureeRecord.Duplex"));

    // 3. The messages panel's title keeps the number shown.
    MessageTitlePrefix = text("MessageTitlePrefix");
    if (PanelTitreMessageX)
        PanelTitreMessageX->setText(MessageTitlePrefix + QString::number(MessageIndexEdited));

    // 4. The AUTO hints.
    StateTexts[0] = text("AutoOffHint");
    AutoOnHint = text("AutoOnHint");
    if (SpeedButtonAuto)
        SpeedButtonAuto->setToolTip(LabelEtatMode && LabelEtatMode->text() == QLatin1String("AUTO=ON") ? AutoOnHint
                                                                                                      : StateTexts[0]);

    // 5. The DTMF action names; rows already made keep their language.
    if (ComboBoxActionsDTMF) {
        // Refilling is not a choice of the operator: the list's handlers stay out.
        const QSignalBlocker quiet(ComboBoxActionsDTMF);
        ComboBoxActionsDTMF->clear();
        ComboBoxActionsDTMF->addItems(DtmfActionNames(lang));
        ComboBoxActionsDTMF->setCurrentIndex(-1);
    }

    // 6. Activity states, and the current one with the tag of the announcement playing.
    for (int i = 1; i <= 10; ++i)
        StateTexts[static_cast<std::size_t>(i)] = text(("State" + std::to_string(i)).c_str());
    if (PanelActionEnCours) {
        QString shown = ActivityStateText();
        if (FilePlaying) {
            if (ActiveLoopMessage > 0) {
                shown += QStringLiteral(" MSG") + QString::number(ActiveLoopMessage);
            } else {
                const std::pair<QPushButton*, const char*> tags[] = {
                    {ButtonB, " BTEXT"}, {ButtonB2, " B2TEXT"}, {ButtonK, " K"},        {ButtonH, " HELLO"},
                    {ButtonH2, " HELLO2"}, {ButtonG, " GOODBYE"}, {ButtonG2, " GOODBYE2"}, {ButtonM, " MUTE"},
                    {ButtonUM, " UNMUTE"}};
                for (const auto& [button, tag] : tags)
                    if (button && button->toolTip() == FileToPlay)
                        shown += QString::fromLatin1(tag);
            }
        }
        PanelActionEnCours->setText(shown);
    }

    // 7. The parallel port's title word (the other captions came with step 2).
    ShowLptTitle(text("LptTitleWord"));

    // 8. Texts shown later: the parallel port's boxes and the line server's status and question.
    LptListHeader = text("LptListHeader");
    LptListTitle = text("LptListTitle");
    LptDriverMissingText = text("LptDriverMissingText");
    LptNotDetectedText = text("LptNotDetectedText");
    if (FormTCPIP) {
        FormTCPIP->TextRunningNotConnected = text("ServerRunningNotConnected");
        FormTCPIP->TextRunningConnected = text("ServerRunningConnected");
        FormTCPIP->TextStopped = text("ServerStopped");
        FormTCPIP->TextStopQuestion = text("StopServerQuestion");
    }

    // 9. The line server's window, wherever it lives.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == this || top == FormInfo || top == FormWarning)
            continue;
        if (auto* l = top->findChild<QLabel*>(QStringLiteral("LabelHintServer")))
            l->setText(text("FormTCPIP.LabelHintServer"));
        if (auto* g = top->findChild<QGroupBox*>(QStringLiteral("GroupBoxServer")))
            g->setTitle(text("FormTCPIP.GroupBoxServer"));
        if (auto* b = top->findChild<QWidget*>(QStringLiteral("BitBtnServer")))
            b->setToolTip(text("BitBtnServer.Hint"));
    }
    // 8 and 9. The server's texts, and its status line in the new language.
    if (FormTCPIP) {
        FormTCPIP->TextRunningNotConnected = text("ServerRunningNotConnected");
        FormTCPIP->TextRunningConnected = text("ServerRunningConnected");
        FormTCPIP->TextStopped = text("ServerStopped");
        FormTCPIP->TextStopQuestion = text("StopServerQuestion");
        if (FormTCPIP->ServerRunning)
            FormTCPIP->ShowRunning(TcpClientConnected);
        else
            FormTCPIP->ShowStopped();
    }

    // 10. The warning window.
    if (FormWarning) {
        FormWarning->setWindowTitle(text("FormWarning.Caption"));
        FormWarning->CheckBoxWarning->setText(text("FormWarning.CheckBoxWarning"));
        FormWarning->StaticText1->setText(text("FormWarning.StaticText1"));
    }
}

void TForm1::MenuAideClick()
{
    const QString file = CurrentLanguage() == Language::English ? QStringLiteral("unifreq_en.chm")
                                                                : QStringLiteral("unifreq_fr.chm");
    platform::shell().open(QDir(QCoreApplication::applicationDirPath()).filePath(file));
}

void TForm1::AboutClick()
{
    FormInfo->show();
    FormInfo->raise();
}
