// The announcement, beacon, DTMF-list and outside-program panels and the play-now buttons,
// with their design values. Their handlers live with the units that own their behaviour.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/FrameWidgets.h"
#include "ui/TForm1.h"
#include "ui/Texts.h"

namespace {

// Design captions are the French ones where the language tables hold the control.
QString design(const char* name, const char* fallback = "")
{
    const QString t = UiText(Language::French, name);
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}


QLabel* label(const char* name)
{
    auto* l = named(new QLabel(design(name)), name);
    l->setWordWrap(true);
    return l;
}

QCheckBox* check(const char* name)
{
    return named(new WrapCheckBox(design(name)), name);
}

QPushButton* button(const char* name, const char* caption = "")
{
    return named(new QPushButton(design(name, caption)), name);
}

QLineEdit* edit(const char* name)
{
    auto* e = named(new QLineEdit, name);
    e->setMinimumWidth(80);
    return e;
}

QSpinBox* spin(const char* name, int min, int max, int value, int step = 1)
{
    auto* s = named(new QSpinBox, name);
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setValue(value);
    s->setFixedWidth(56);
    return s;
}

// A configuration panel: a framed box with its title across the top.
QFrame* panel(const char* name, QLabel*& title, const char* titleName, QGridLayout*& grid)
{
    auto* p = named(new QFrame, name);
    p->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    title = named(new QLabel(design(titleName)), titleName);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("background:#1f4f9a; color:white; font-weight:bold; padding:3px;"));
    v->addWidget(title);
    grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    v->addLayout(grid);
    v->addStretch();
    return p;
}

// A file edit with its browse and test buttons on one line.
QHBoxLayout* fileRow(QLineEdit* e, QPushButton* browse, QPushButton* test, QPushButton* extra = nullptr)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(3);
    h->addWidget(e, 1);
    for (auto* b : {browse, test, extra})
        if (b) {
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            h->addWidget(b);
        }
    return h;
}

// A message file: its caption on one row, the edit with its browse and test buttons on the next.
void fileBlock(QGridLayout* g, int& r, QLabel*& caption, const char* captionName, QLineEdit*& e, const char* editName,
               QPushButton*& browse, const char* browseName, QPushButton*& test, const char* testName)
{
    caption = label(captionName);
    e = edit(editName);
    browse = button(browseName);
    test = button(testName, "TEST");
    g->addWidget(caption, r++, 0);
    g->addLayout(fileRow(e, browse, test), r++, 0);
}

// A caption taking the width, its value at the right.
QHBoxLayout* spreadRow(QLabel* caption, QWidget* value)
{
    auto* h = new QHBoxLayout;
    h->addWidget(caption, 1);
    h->addWidget(value);
    return h;
}

QHBoxLayout* row(std::initializer_list<QWidget*> ws, bool stretch = true)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    for (auto* w : ws)
        h->addWidget(w);
    if (stretch)
        h->addStretch();
    return h;
}

QHBoxLayout* okRow(std::initializer_list<QPushButton*> bs)
{
    auto* h = new QHBoxLayout;
    h->addStretch();
    for (auto* b : bs)
        h->addWidget(b);
    return h;
}

} // namespace

void TForm1::buildStationControls()
{
    int r = 0;
    QGridLayout* g = nullptr;

    // Play-now buttons.
    auto* msgs = new QHBoxLayout(GroupBoxMessages);
    msgs->setContentsMargins(4, 2, 4, 4);
    msgs->setSpacing(1);
    auto play = [&](QPushButton*& b, const char* name, const char* caption) {
        b = named(new QPushButton(QString::fromLatin1(caption)), name);
        b->setFixedSize(26, 24);
        b->setFocusPolicy(Qt::NoFocus);
        msgs->addWidget(b);
    };
    play(ButtonB, "ButtonB", "B");
    play(ButtonBis, "ButtonBis", "Bis");
    play(ButtonB2, "ButtonB2", "B2");
    play(ButtonBH, "ButtonBH", "Bh");
    play(ButtonBck, "ButtonBck", "Bck");
    play(ButtonK, "ButtonK", "K");
    play(ButtonH, "ButtonH", "H");
    play(ButtonH2, "ButtonH2", "H2");
    play(ButtonG, "ButtonG", "G");
    play(ButtonG2, "ButtonG2", "G2");
    play(ButtonS, "ButtonS", "T");
    play(ButtonM, "ButtonM", "M");
    play(ButtonUM, "ButtonUM", "UM");
    play(ButtonIdent, "ButtonIdent", "ID");
    msgs->addSpacing(6);
    play(ButtonMSG1, "ButtonMSG1", "1");
    play(ButtonMSG2, "ButtonMSG2", "2");
    play(ButtonMSG3, "ButtonMSG3", "3");
    play(ButtonMSG4, "ButtonMSG4", "4");
    play(Button1, "Button1", "4");
    play(ButtonMSG5, "ButtonMSG5", "5");
    play(ButtonMSG6, "ButtonMSG6", "6");
    msgs->addStretch();
    play(ButtonPlaySignal, "ButtonPlaySignal", "S");
    ButtonPlaySignal->hide();

    // Opening messages.
    PanelOuverture = panel("PanelOuverture", LabelOuverture, "LabelOuverture", g);
    r = 0;
    CheckBoxOuverture = check("CheckBoxOuverture");
    LabelPlageHoraireH2 = label("LabelPlageHoraireH2");
    SpinEditDebutOuverture2 = spin("SpinEditDebutOuverture2", 0, 24, 0);
    SpinEditFinOuverture2 = spin("SpinEditFinOuverture2", 0, 24, 0);
    BitBtnOKOuverture = button("BitBtnOKOuverture", "OK");
    g->addWidget(CheckBoxOuverture, r++, 0);
    fileBlock(g, r, LabelFichierOuverture, "LabelFichierOuverture", EditOuvertureFichier, "EditOuvertureFichier",
              ButtonParcourirOuverture, "ButtonParcourirOuverture", BitBtnTestOuverture, "BitBtnTestOuverture");
    fileBlock(g, r, LabelFichierOuverture2, "LabelFichierOuverture2", EditOuverture2Fichier, "EditOuverture2Fichier",
              ButtonParcourirOuverture2, "ButtonParcourirOuverture2", BitBtnTestOuverture2, "BitBtnTestOuverture2");
    g->addLayout(row({LabelPlageHoraireH2, SpinEditDebutOuverture2, SpinEditFinOuverture2}), r++, 0);
    g->addLayout(okRow({BitBtnOKOuverture}), r++, 0);
    LabelPlageHoraireH2->setWordWrap(false);
    AddConfigPanel(PanelOuverture);

    // Closing messages.
    PanelFermeture = panel("PanelFermeture", LabelFermeture, "LabelFermeture", g);
    r = 0;
    CheckBoxFermeture = check("CheckBoxFermeture");
    LabelPlageHoraireG2 = label("LabelPlageHoraireG2");
    SpinEditDebutFermeture2 = spin("SpinEditDebutFermeture2", 0, 24, 0);
    SpinEditFinFermeture2 = spin("SpinEditFinFermeture2", 0, 24, 0);
    BitBtnOKFermeture = button("BitBtnOKFermeture", "OK");
    g->addWidget(CheckBoxFermeture, r++, 0);
    fileBlock(g, r, LabelFermetureFichier, "LabelFermetureFichier", EditFermetureFichier, "EditFermetureFichier",
              ButtonParcourirFermeture, "ButtonParcourirFermeture", BitBtnTestFermeture, "BitBtnTestFermeture");
    fileBlock(g, r, LabelFermeture2Fichier, "LabelFermeture2Fichier", EditFermeture2Fichier, "EditFermeture2Fichier",
              ButtonParcourirFermeture2, "ButtonParcourirFermeture2", BitBtnTestFermeture2, "BitBtnTestFermeture2");
    g->addLayout(row({LabelPlageHoraireG2, SpinEditDebutFermeture2, SpinEditFinFermeture2}), r++, 0);
    g->addLayout(okRow({BitBtnOKFermeture}), r++, 0);
    LabelPlageHoraireG2->setWordWrap(false);
    AddConfigPanel(PanelFermeture);

    // Courtesy message, with the signal simulation.
    PanelTransmettre = panel("PanelTransmettre", LabelTransmettre, "LabelTransmettre", g);
    r = 0;
    CheckBoxTransmettre = check("CheckBoxTransmettre");
    CheckBoxSignal = check("CheckBoxSignal");
    CheckBoxKoffTrsp = check("CheckBoxKoffTrsp");
    // Both only make sense with the message, which is off at design.
    CheckBoxSignal->setEnabled(false);
    CheckBoxKoffTrsp->setEnabled(false);
    LabelAntiBouclage = label("LabelAntiBouclage");
    LabelAntiBouclage->setWordWrap(false);
    SpinEditAntiBouclage = spin("SpinEditAntiBouclage", 0, 10, 0);
    LabelTransmettreBIS = label("LabelTransmettreBIS");
    LabelTransmettreBIS->setStyleSheet(QStringLiteral("color:#606060;"));
    PanelSimuSignal = named(new QFrame, "PanelSimuSignal");
    PanelSimuSignal->setFrameShape(QFrame::StyledPanel);
    CheckBoxSimuGauche = named(new QCheckBox(QStringLiteral("Simu gauche")), "CheckBoxSimuGauche");
    CheckBoxSimuDroit = named(new QCheckBox(QStringLiteral("Simu droit")), "CheckBoxSimuDroit");
    auto* simu = new QHBoxLayout(PanelSimuSignal);
    simu->setContentsMargins(4, 2, 4, 2);
    simu->addWidget(CheckBoxSimuGauche);
    simu->addWidget(CheckBoxSimuDroit);
    simu->addStretch();
    BitBtnOKtransmettre = button("BitBtnOKtransmettre", "OK");
    g->addWidget(CheckBoxTransmettre, r++, 0);
    fileBlock(g, r, LabelFichierTransmettre, "LabelFichierTransmettre", EditFichierTransmettre, "EditFichierTransmettre",
              ButtonParcourirTransmettre, "ButtonParcourirTransmettre", BitBtnTestTransmettre, "BitBtnTestTransmettre");
    g->addWidget(CheckBoxSignal, r++, 0);
    g->addWidget(CheckBoxKoffTrsp, r++, 0);
    g->addLayout(row({LabelAntiBouclage, SpinEditAntiBouclage}), r++, 0);
    g->addWidget(LabelTransmettreBIS, r++, 0);
    g->addWidget(PanelSimuSignal, r++, 0);
    g->addLayout(okRow({BitBtnOKtransmettre}), r++, 0);
    AddConfigPanel(PanelTransmettre);

    // Time-out.
    PanelStandby = panel("PanelStandby", LabelStandby, "LabelStandby", g);
    r = 0;
    CheckBoxStandby = check("CheckBoxStandby");
    CheckBoxStandByOffTRSP = check("CheckBoxStandByOffTRSP");
    CheckBoxStandByOffTRSP->setEnabled(false);
    LabelWaitOut = label("LabelWaitOut");
    SpinEditWaitOut = spin("SpinEditWaitOut", 0, 10, 0);
    CheckBoxEndTimerOut = check("CheckBoxEndTimerOut");
    BitBtnOKStandby = button("BitBtnOKStandby", "OK");
    g->addWidget(CheckBoxStandby, r++, 0);
    g->addWidget(CheckBoxStandByOffTRSP, r++, 0);
    fileBlock(g, r, LabelFichierStandby, "LabelFichierStandby", EditStandbyFichier, "EditStandbyFichier",
              ButtonParcourirStandBy, "ButtonParcourirStandBy", BitBtnTestStandBy, "BitBtnTestStandBy");
    g->addLayout(spreadRow(LabelWaitOut, SpinEditWaitOut), r++, 0);
    g->addWidget(CheckBoxEndTimerOut, r++, 0);
    g->addLayout(okRow({BitBtnOKStandby}), r++, 0);
    AddConfigPanel(PanelStandby);

    // Messages 1 to 6: one panel, the role boxes shown with their message.
    PanelMessageX = panel("PanelMessageX", PanelTitreMessageX, "PanelTitreMessageX", g);
    PanelTitreMessageX->setText(UiText(Language::French, "MessageTitlePrefix") + QStringLiteral("1"));
    r = 0;
    EditFichierMessageX = edit("EditFichierMessageX");
    ButtonParcourirMessageX = button("ButtonParcourirMessageX");
    BitBtnTestMessageX = button("BitBtnTestMessageX", "TEST");
    CheckBoxLoopMessage = check("CheckBoxLoopMessage");
    LabelLoopMessage = label("LabelLoopMessage");
    LabelLoopMessage->setWordWrap(false);
    EditLoopMessage = named(new QLineEdit, "EditLoopMessage");
    EditLoopMessage->setReadOnly(true);
    EditLoopMessage->setFixedWidth(36);
    UpDownLoopMessage = named(new UpDown, "UpDownLoopMessage");
    UpDownLoopMessage->setRange(3, 99);
    UpDownLoopMessage->setPosition(5);
    UpDownLoopMessage->setAssociate(EditLoopMessage);
    CheckBoxTransmettreBIS = check("CheckBoxTransmettreBIS");
    CheckBoxNACK = check("CheckBoxNACK");
    CheckBoxACK = check("CheckBoxACK");
    CheckBoxPing = check("CheckBoxPing");
    CheckBoxEnTete = check("CheckBoxEnTete");
    for (auto* c : {CheckBoxTransmettreBIS, CheckBoxNACK, CheckBoxACK, CheckBoxPing, CheckBoxEnTete})
        c->hide();
    Label12 = label("Label12");
    Label12->setAlignment(Qt::AlignCenter);
    // A ruled line: its "=" ends are cut evenly rather than wrapped in the longer language.
    Label12->setWordWrap(false);
    Label12->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    {
        QFont f = Label12->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        Label12->setFont(f);
    }
    CheckBoxMSG = check("CheckBoxMSG");
    BitBtnOKMessageX = button("BitBtnOKMessageX", "OK");
    g->addLayout(fileRow(EditFichierMessageX, ButtonParcourirMessageX, BitBtnTestMessageX), r++, 0);
    g->addLayout(row({CheckBoxLoopMessage, LabelLoopMessage, EditLoopMessage, UpDownLoopMessage}), r++, 0);
    for (auto* c : {CheckBoxTransmettreBIS, CheckBoxNACK, CheckBoxACK, CheckBoxPing, CheckBoxEnTete})
        g->addWidget(c, r++, 0);
    g->addWidget(Label12, r++, 0);
    g->addWidget(CheckBoxMSG, r++, 0);
    g->addLayout(okRow({BitBtnOKMessageX}), r++, 0);
    AddConfigPanel(PanelMessageX);

    // Identification.
    PanelIdent = panel("PanelIdent", LabelPanelIdent, "LabelPanelIdent", g);
    r = 0;
    CheckBoxIdent = check("CheckBoxIdent");
    LabelPeriodeIdent = label("LabelPeriodeIdent");
    LabelPeriodeIdent->setWordWrap(false);
    SpinEditPeriodIdent = spin("SpinEditPeriodIdent", 30, 300, 60, 30);
    ButtonHelpIdent = button("ButtonHelpIdent", "?");
    ButtonHelpIdent->setFixedWidth(26);
    BitBtnOKIdent = button("BitBtnOKIdent", "OK");
    g->addWidget(CheckBoxIdent, r++, 0);
    g->addLayout(row({LabelPeriodeIdent, SpinEditPeriodIdent}), r++, 0);
    fileBlock(g, r, LabelFichierIdent, "LabelFichierIdent", EditFichierIdent, "EditFichierIdent", ButtonParcourirIdent,
              "ButtonParcourirIdent", BitBtnTestIdent, "BitBtnTestIdent");
    g->addLayout(okRow({ButtonHelpIdent, BitBtnOKIdent}), r++, 0);
    connect(ButtonHelpIdent, &QPushButton::clicked, this, [this] { ButtonHelpIdentClick(); });
    AddConfigPanel(PanelIdent);

    // Mute.
    PanelMute = panel("PanelMute", LabelMute, "LabelMute", g);
    r = 0;
    CheckBoxMute = check("CheckBoxMute");
    CheckBoxMuteMessage = check("CheckBoxMuteMessage");
    LabelFichierMute = label("LabelFichierMute");
    EditMuteFichier = edit("EditMuteFichier");
    ButtonParcourirMute = button("ButtonParcourirMute");
    BitbtnTestMute = button("BitbtnTestMute", "TEST");
    BitBtnOKMute = button("BitBtnOKMute", "OK");
    LabelMuteRepeat = label("LabelMuteRepeat");
    SpinEditMuteMessage = spin("SpinEditMuteMessage", 0, 15, 0, 5);
    CheckBoxUnmuteMessage = check("CheckBoxUnmuteMessage");
    LabelFichierUNMUTE = label("LabelFichierUNMUTE");
    EditUnmuteFichier = edit("EditUnmuteFichier");
    ButtonParcourirUnmute = button("ButtonParcourirUnmute");
    BitBtnTestUnmute = button("BitBtnTestUnmute", "TEST");
    BitBtnOKUnmute = button("BitBtnOKUnmute", "OK");
    LabelDelaiUnmute = label("LabelDelaiUnmute");
    LabelDelaiUnmute->setWordWrap(false);
    SpinEditDelaiUnmute = spin("SpinEditDelaiUnmute", 0, 120, 0);
    LabelDelaiUnmute2 = label("LabelDelaiUnmute2");
    g->addWidget(CheckBoxMute, r++, 0);
    g->addWidget(CheckBoxMuteMessage, r++, 0);
    g->addWidget(LabelFichierMute, r++, 0);
    g->addLayout(fileRow(EditMuteFichier, ButtonParcourirMute, BitbtnTestMute, BitBtnOKMute), r++, 0);
    g->addLayout(spreadRow(LabelMuteRepeat, SpinEditMuteMessage), r++, 0);
    g->addWidget(CheckBoxUnmuteMessage, r++, 0);
    g->addWidget(LabelFichierUNMUTE, r++, 0);
    g->addLayout(fileRow(EditUnmuteFichier, ButtonParcourirUnmute, BitBtnTestUnmute, BitBtnOKUnmute), r++, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(LabelDelaiUnmute);
        h->addWidget(SpinEditDelaiUnmute);
        h->addWidget(LabelDelaiUnmute2, 1);
        g->addLayout(h, r++, 0);
    }
    AddConfigPanel(PanelMute);

    // Main beacon.
    PanelBalise = panel("PanelBalise", LabelBalise, "LabelBalise", g);
    r = 0;
    CheckBoxBalise = check("CheckBoxBalise");
    LabelPeriodeBalise = label("LabelPeriodeBalise");
    LabelPeriodeBalise->setWordWrap(false);
    EditPeriodeBalise = named(new QLineEdit, "EditPeriodeBalise");
    EditPeriodeBalise->setFixedWidth(40);
    UpDownPeriodeBalise = named(new UpDown, "UpDownPeriodeBalise");
    UpDownPeriodeBalise->setRange(1, 120);
    UpDownPeriodeBalise->setPosition(10);
    UpDownPeriodeBalise->setAssociate(EditPeriodeBalise);
    ComboBoxPeriodeBalise = named(new QComboBox, "ComboBoxPeriodeBalise");
    ComboBoxPeriodeBalise->addItems({QStringLiteral("Min"), QStringLiteral("Sec")});
    ComboBoxPeriodeBalise->setCurrentIndex(0);
    LabelPlageHoraire = label("LabelPlageHoraire");
    // Wraps rather than widening the panel past its area in the longer language.
    LabelPlageHoraire->setWordWrap(true);
    SpinEditDebutBaliseBis = spin("SpinEditDebutBaliseBis", 0, 24, 0);
    SpinEditFinBaliseBis = spin("SpinEditFinBaliseBis", 0, 24, 0);
    CheckBoxBaliseRelais = check("CheckBoxBaliseRelais");
    CheckBoxBaliseCanal = check("CheckBoxBaliseCanal");
    CheckBoxBaliseRepeteur = check("CheckBoxBaliseRepeteur");
    CheckBoxInactivityStop = check("CheckBoxInactivityStop");
    SpinEditInactivityStop = spin("SpinEditInactivityStop", 5, 60, 15);
    LabelInactivityStop = label("LabelInactivityStop");
    LabelInactivityStop->setWordWrap(true);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxBaliseRelais, CheckBoxBaliseCanal, CheckBoxBaliseRepeteur,
                                                      CheckBoxInactivityStop})
        w->setEnabled(false);
    ButtonHelpBalise = button("ButtonHelpBalise", "?");
    ButtonHelpBalise->setFixedWidth(26);
    BitBtnOKbalise = button("BitBtnOKbalise", "OK");
    g->addWidget(CheckBoxBalise, r++, 0);
    g->addLayout(row({LabelPeriodeBalise, EditPeriodeBalise, UpDownPeriodeBalise, ComboBoxPeriodeBalise}), r++, 0);
    fileBlock(g, r, LabelFichierBalise, "LabelFichierBalise", EditBaliseFichier, "EditBaliseFichier",
              ButtonParcourirBalise, "ButtonParcourirBalise", BitBtnTestBalise, "BitBtnTestBalise");
    fileBlock(g, r, LabelFichierBaliseBis, "LabelFichierBaliseBis", EditBaliseBisFichier, "EditBaliseBisFichier",
              ButtonParcourirBaliseBis, "ButtonParcourirBaliseBis", BitBtnTestBaliseBis, "BitBtnTestBaliseBis");
    g->addLayout(row({LabelPlageHoraire, SpinEditDebutBaliseBis, SpinEditFinBaliseBis}), r++, 0);
    g->addWidget(CheckBoxBaliseRelais, r++, 0);
    g->addWidget(CheckBoxBaliseCanal, r++, 0);
    g->addWidget(CheckBoxBaliseRepeteur, r++, 0);
    g->addLayout(row({CheckBoxInactivityStop, SpinEditInactivityStop, LabelInactivityStop}), r++, 0);
    g->addLayout(okRow({ButtonHelpBalise, BitBtnOKbalise}), r++, 0);
    connect(ButtonHelpBalise, &QPushButton::clicked, this, [this] { ButtonHelpBaliseClick(); });
    AddConfigPanel(PanelBalise);

    // Secondary beacon.
    PanelBalise2 = panel("PanelBalise2", LabelBalise2, "LabelBalise2", g);
    r = 0;
    CheckBoxBalise2 = check("CheckBoxBalise2");
    CheckBoxBalise2->setEnabled(false);
    Label14 = label("Label14");
    Label14->setWordWrap(true);
    SpinEditRecurrenceBalise2 = spin("SpinEditRecurrenceBalise2", 0, 6, 0);
    SpinEditRecurrenceBalise2->setEnabled(false);
    LabelRecurrenceB2 = label("LabelRecurrenceB2");
    LabelRecurrenceB2->setWordWrap(false);
    RadioButtonB2Wave = named(new QRadioButton(design("RadioButtonB2Wave")), "RadioButtonB2Wave");
    RadioButtonB2Bh = named(new QRadioButton(design("RadioButtonB2Bh")), "RadioButtonB2Bh");
    RadioButtonHORAK = named(new QRadioButton(design("RadioButtonHORAK")), "RadioButtonHORAK");
    RadioButtonB2Wave->setChecked(true);
    EditBalise2Fichier = edit("EditBalise2Fichier");
    ButtonParcourirBalise2 = button("ButtonParcourirBalise2");
    BitBtnTestBalise2 = button("BitBtnTestBalise2", "TEST");
    EditBaliseHORAK = edit("EditBaliseHORAK");
    ButtonParcourirHORAK = button("ButtonParcourirHORAK");
    CheckBoxB2Forcer = check("CheckBoxB2Forcer");
    CheckBoxB2Forcer->setEnabled(false);
    ButtonHelpBalise2 = button("ButtonHelpBalise2", "?");
    ButtonHelpBalise2->setFixedWidth(26);
    BitBtnOKbalise2 = button("BitBtnOKbalise2", "OK");
    g->addWidget(CheckBoxBalise2, r++, 0);
    g->addLayout(row({Label14, SpinEditRecurrenceBalise2, LabelRecurrenceB2}), r++, 0);
    g->addWidget(RadioButtonB2Wave, r++, 0);
    g->addLayout(fileRow(EditBalise2Fichier, ButtonParcourirBalise2, BitBtnTestBalise2), r++, 0);
    g->addWidget(RadioButtonB2Bh, r++, 0);
    g->addWidget(RadioButtonHORAK, r++, 0);
    g->addLayout(fileRow(EditBaliseHORAK, ButtonParcourirHORAK, nullptr), r++, 0);
    g->addWidget(CheckBoxB2Forcer, r++, 0);
    g->addLayout(okRow({ButtonHelpBalise2, BitBtnOKbalise2}), r++, 0);
    connect(ButtonHelpBalise2, &QPushButton::clicked, this, [this] { ButtonHelpBalise2Click(); });
    AddConfigPanel(PanelBalise2);

    // DTMF code list.
    PanelDTMF = panel("PanelDTMF", PanelTitreDTMF, "PanelTitreDTMF", g);
    r = 0;
    LabelCodesDTMF = label("LabelCodesDTMF");
    ListBoxCodesDTMF = named(new QListWidget, "ListBoxCodesDTMF");
    ListBoxCodesDTMF->addItem(QStringLiteral(" [DTMF]"));
    ListBoxCodesDTMF->setFixedHeight(104);
    LabelCheckDTMF = label("LabelCheckDTMF");
    LabelCheckDTMF->setWordWrap(false);
    CheckBoxDTMF = check("CheckBoxDTMF");
    CheckBoxDTMFDroit = check("CheckBoxDTMFDroit");
    GroupBoxCodeDTMF = named(new QGroupBox(design("GroupBoxCodeDTMF")), "GroupBoxCodeDTMF");
    LabelCodeDTMF = label("LabelCodeDTMF");
    LabelCodeDTMF->setWordWrap(false);
    EditCodeDTMF = named(new QLineEdit, "EditCodeDTMF");
    EditCodeDTMF->setFixedWidth(60);
    ComboBoxActionsDTMF = named(new QComboBox, "ComboBoxActionsDTMF");
    ComboBoxActionsDTMF->addItems(DtmfActionNames(Language::French));
    ComboBoxActionsDTMF->setCurrentIndex(-1);
    ComboBoxActionsDTMF->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxActionsDTMF->setMinimumContentsLength(12);
    BitBtnOKCodeDTMF = button("BitBtnOKCodeDTMF", "OK");
    ButtonSimuDTMF = button("ButtonSimuDTMF", "Simu DTMF");
    ButtonSimuDTMF->hide();
    PanelDTMFCourant = named(new ElidedLabel, "PanelDTMFCourant");
    PanelDTMFCourant->setFrameShape(QFrame::Panel);
    PanelDTMFCourant->setFrameShadow(QFrame::Sunken);
    PanelDTMFCourant->setMinimumWidth(60);
    {
        auto* cg = new QGridLayout(GroupBoxCodeDTMF);
        cg->setContentsMargins(4, 2, 4, 4);
        cg->setSpacing(3);
        cg->addWidget(LabelCodeDTMF, 0, 0, 1, 3);
        cg->addWidget(EditCodeDTMF, 1, 0);
        cg->addWidget(ComboBoxActionsDTMF, 1, 1);
        cg->addWidget(BitBtnOKCodeDTMF, 1, 2);
        cg->addWidget(ButtonSimuDTMF, 2, 0);
        cg->addWidget(PanelDTMFCourant, 2, 1);
        cg->setColumnStretch(1, 1);
    }
    SpeedButtonPrintDTMF = named(new QToolButton, "SpeedButtonPrintDTMF");
    SpeedButtonPrintDTMF->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButtonPrintDTMF->setToolTip(QStringLiteral("Print"));
    ButtonHelpDTMF = button("ButtonHelpDTMF", "?");
    ButtonHelpActions = button("ButtonHelpActions", "?");
    for (auto* b : {ButtonHelpDTMF, ButtonHelpActions})
        b->setFixedWidth(26);
    ButtonTestDTMF = button("ButtonTestDTMF", "TEST");
    BitBtnCloseDTMF = button("BitBtnCloseDTMF");
    g->addWidget(LabelCodesDTMF, r++, 0);
    g->addWidget(ListBoxCodesDTMF, r++, 0);
    g->addLayout(row({LabelCheckDTMF, CheckBoxDTMF, CheckBoxDTMFDroit}), r++, 0);
    g->addWidget(GroupBoxCodeDTMF, r++, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(SpeedButtonPrintDTMF);
        h->addWidget(ButtonHelpDTMF);
        h->addWidget(ButtonHelpActions);
        h->addWidget(ButtonTestDTMF);
        h->addStretch();
        h->addWidget(BitBtnCloseDTMF);
        g->addLayout(h, r++, 0);
    }
    connect(ButtonHelpDTMF, &QPushButton::clicked, this, [this] { ButtonHelpDTMFClick(); });
    connect(ButtonHelpActions, &QPushButton::clicked, this, [this] { ButtonHelpActionsClick(); });
    AddConfigPanel(PanelDTMF);

    // Programs run or closed by a DTMF code.
    auto appBox = [&](QGroupBox*& box, const char* name, QLineEdit*& e, const char* editName, QPushButton*& browse,
                      const char* browseName, std::initializer_list<std::pair<QPushButton**, const char*>> buttons) {
        box = named(new QGroupBox(design(name)), name);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(4, 2, 4, 4);
        v->setSpacing(3);
        e = edit(editName);
        browse = button(browseName, "...");
        browse->setFixedWidth(30);
        auto* h = new QHBoxLayout;
        h->addWidget(e, 1);
        h->addWidget(browse);
        v->addLayout(h);
        auto* hb = new QHBoxLayout;
        hb->addStretch();
        for (const auto& [member, caption] : buttons) {
            *member = button(caption);
            hb->addWidget(*member);
        }
        v->addLayout(hb);
        AddConfigPanel(box);
    };
    appBox(GroupBoxAppli, "GroupBoxAppli", EditAppli, "EditAppli", ButtonParcourirFileOpen, "ButtonParcourirFileOpen",
           {{&TestAppli, "TestAppli"}, {&ButtonOKAppli, "ButtonOKAppli"}, {&ButtonCancelAppli, "ButtonCancelAppli"}});
    appBox(GroupBoxAppliClose, "GroupBoxAppliClose", EditAppliClose, "EditAppliClose", ButtonParcourirFileClose,
           "ButtonParcourirFileClose",
           {{&ButtonTestAppliClose, "ButtonTestAppliClose"},
            {&ButtonOKAppliClose, "ButtonOKAppliClose"},
            {&ButtonCancelAppliClose, "ButtonCancelAppliClose"}});
    ButtonOKAppli->setText(QStringLiteral("OK"));
    ButtonOKAppliClose->setText(QStringLiteral("OK"));
    TestAppli->setText(QStringLiteral("TEST"));
    ButtonTestAppliClose->setText(QStringLiteral("TEST"));
    ButtonCancelAppliClose->setText(design("ButtonCancelAppli"));
}
