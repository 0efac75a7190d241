// Sinefont's window: its controls, what each key and button plays, timed tones and sequences.
#include "companions/sinefont/MainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>

#include "companions/sinefont/SettingsFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "ui/Widgets.h"

namespace sinefont {

namespace {

const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kInfoTip(0xFF, 0xFF, 0xE1);

void fillWith(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, w->inherits("QLineEdit") ? c : p.color(QPalette::Base));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w = -1, int h = 16)
{
    auto* l = new QLabel(text, parent);
    if (w < 0)
        w = l->sizeHint().width();
    l->setGeometry(x, y, w, h);
    return l;
}

QPixmap ledPixmap(const QColor& core)
{
    QPixmap pm(17, 17);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(6, 6, 10);
    g.setColorAt(0, core.lighter(170));
    g.setColorAt(1, core.darker(130));
    p.setBrush(g);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 14, 14));
    return pm;
}

} // namespace

TForm1::TForm1(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    ProgramFolder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    SettingsFileExisted = QFile::exists(QDir(ProgramFolder).filePath(kSettingsName));
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    FormCreate();
}

TForm1::~TForm1()
{
    // FormDestroy: no buffer is written any more; the device was stopped at the close.
    ToneStopping = true;
    MMTimerDuree.setEnabled(false);
    MMTimerSpacing.setEnabled(false);
    Timer1.setEnabled(false);
}

void TForm1::FormCreate()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Sinefont V") + kVersion + QStringLiteral(" by Tavrik"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);

    for (auto& b : OutputBuffers)
        b.assign(kBufferBytes / 2, 0);
    OutputFormat = platform::WaveFormat{1, 2, 44100, 176400, 4, 16, 0};

    buildControls();

    tkbLeftLevel->setValue(6);
    tkbRightLevel->setValue(6);

    Timer1.onTimer = [this] { Timer1Timer(); };
    MMTimerDuree.OnTimer = [this] { MMTimerDureeTimer(); };
    MMTimerSpacing.OnTimer = [this] { MMTimerSpacingTimer(); };
    ToneStopping = false;
    TonePlaying = false;
    UpdateLevels();

    // Centred on the screen at the design size.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    btnStart->setFocus();
}

void TForm1::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Panel1 = named(new QFrame(central), "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 8, 632, 252);
    Panel2 = named(new QFrame(central), "Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(8, 268, 632, 41);

    // Typed frequency.
    edtF1 = named(new QLineEdit(QStringLiteral("1000"), Panel1), "edtF1");
    edtF1->setGeometry(24, 16, 49, 24);
    label(Panel1, QStringLiteral(" Hz"), 74, 20);
    ButtonTone = named(new QPushButton(QStringLiteral("TONE"), Panel1), "ButtonTone");
    ButtonTone->setGeometry(96, 14, 49, 25);

    // Keypad.
    label(Panel1, QStringLiteral("DTMF"), 8, 50);
    PanelClavier = named(new QFrame(Panel1), "PanelClavier");
    PanelClavier->setGeometry(8, 68, 153, 153);
    PanelClavier->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelClavier->setLineWidth(3);
    fillWith(PanelClavier, kSkyBlue);
    static const char* const keyNames[17] = {nullptr,   "Button1", "Button2", "Button3", "ButtonA", "Button4",
                                             "Button5", "Button6", "ButtonB", "Button7", "Button8", "Button9",
                                             "ButtonC", "ButtonE", "Button0", "ButtonF", "ButtonD"};
    for (int k = 1; k <= 16; ++k) {
        auto* b = named(new QPushButton(QString(QLatin1Char(DtmfKeyChars[static_cast<std::size_t>(k)])), PanelClavier),
                        keyNames[k]);
        b->setGeometry(16 + ((k - 1) % 4) * 32, 16 + ((k - 1) / 4) * 32, 25, 25);
        b->setFocusPolicy(Qt::TabFocus);
        KeyButtons[static_cast<std::size_t>(k)] = b;
        connect(b, &QPushButton::clicked, this, [this, k] { KeyButtonClick(k); });
    }
    EditDTMF = named(new QLineEdit(Panel1), "EditDTMF");
    EditDTMF->setGeometry(8, 224, 153, 20);
    fillWith(EditDTMF, kSkyBlue);
    EditDTMF->installEventFilter(this);

    // Levels.
    GroupBoxVolume = named(new QGroupBox(Panel1), "GroupBoxVolume");
    GroupBoxVolume->setGeometry(168, 8, 97, 236);
    fillWith(GroupBoxVolume, kInfoTip);
    auto makeBar = [this](const char* name, int x) {
        auto* s = named(new QSlider(Qt::Vertical, GroupBoxVolume), name);
        s->setGeometry(x, 16, 33, 161);
        s->setRange(0, 26);
        s->setPageStep(3);
        s->setTickInterval(5);
        s->setTickPosition(QSlider::TicksBothSides);
        s->setInvertedAppearance(true);  // 0 dB at the top
        s->setInvertedControls(true);
        return s;
    };
    tkbLeftLevel = makeBar("tkbLeftLevel", 8);
    tkbRightLevel = makeBar("tkbRightLevel", 56);
    lblLeftLevel = named(label(GroupBoxVolume, QString(), 8, 180, 33), "lblLeftLevel");
    lblRightLevel = named(label(GroupBoxVolume, QString(), 56, 180, 33), "lblRightLevel");
    lblLeftLevel->setAlignment(Qt::AlignCenter);
    lblRightLevel->setAlignment(Qt::AlignCenter);
    auto* db = label(GroupBoxVolume, QStringLiteral(" dB "), 35, 180, 27);
    db->setAlignment(Qt::AlignCenter);
    db->setStyleSheet(QStringLiteral("color: #008000;"));
    chkLeft = named(new QCheckBox(QStringLiteral("L"), GroupBoxVolume), "chkLeft");
    chkLeft->setGeometry(10, 204, 36, 20);
    chkLeft->setChecked(true);
    chkRight = named(new QCheckBox(QStringLiteral("R"), GroupBoxVolume), "chkRight");
    chkRight->setGeometry(58, 204, 36, 20);
    chkRight->setChecked(true);
    // The dB scale between the two bars.
    for (int d = 0; d <= 25; d += 5) {
        auto* l = new QLabel(QString::number(-d), GroupBoxVolume);
        const int top = d * (tkbLeftLevel->height() - 27) / 26 + tkbLeftLevel->y() + 8;
        l->setGeometry(0, top - 8, GroupBoxVolume->width(), 16);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont scale = l->font();
        scale.setPixelSize(11);
        l->setFont(scale);
        const char* colour = d <= 5 ? "#E00000" : d == 10 ? "#C89600" : "#008000";
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    }

    // Repeater tone, tone length and gap.
    label(Panel1, QStringLiteral("Repeater Tone"), 290, 12);
    ButtonTone1750 = named(new QPushButton(QStringLiteral("1750 Hz"), Panel1), "ButtonTone1750");
    ButtonTone1750->setGeometry(296, 32, 75, 25);
    auto msSpin = [this](const char* name, int x, int value) {
        auto* s = named(new QSpinBox(Panel1), name);
        s->setGeometry(x, 32, 57, 26);
        s->setRange(0, 2000);
        s->setSingleStep(100);
        s->setValue(value);
        return s;
    };
    label(Panel1, QStringLiteral("Tone length (ms)"), 400, 12);
    SpinEditDuree = msSpin("SpinEditDuree", 424, 500);
    auto* cont = label(Panel1, QStringLiteral("Continuous tone if 0"), 392, 58);
    cont->setStyleSheet(QStringLiteral("font-weight: normal; font-style: italic;"));
    label(Panel1, QStringLiteral("Spacing (ms)"), 532, 12);
    SpinEditSpacing = msSpin("SpinEditSpacing", 544, 0);

    // CTCSS tones: five rows of ten.
    GroupBoxCTCSS = named(new QGroupBox(QStringLiteral("CTCSS"), Panel1), "GroupBoxCTCSS");
    GroupBoxCTCSS->setGeometry(272, 76, 345, 168);
    fillWith(GroupBoxCTCSS, kSkyBlue);
    for (int n = 1; n <= 50; ++n) {
        const QString name = n == 2 ? QStringLiteral("buttonCTCSS2") : QStringLiteral("ButtonCTCSS%1").arg(n);
        auto* b = new QPushButton(QString::number(CtcssTones[static_cast<std::size_t>(n)], 'f', 1), GroupBoxCTCSS);
        b->setObjectName(name);
        b->setGeometry(((n - 1) % 10) * 33 + 8, ((n - 1) / 10) * 29 + 20, 33, 29);
        b->setFocusPolicy(Qt::TabFocus);
        QFont small = b->font();
        small.setPixelSize(11);
        b->setFont(small);
        CtcssButtons[static_cast<std::size_t>(n)] = b;
        connect(b, &QPushButton::clicked, this, [this, n] { CtcssButtonClick(n); });
    }

    // Preset sequences, in the CTCSS group's place.
    GroupBoxDTMF = named(new QGroupBox(QStringLiteral("Preset DTMF sequences"), Panel1), "GroupBoxDTMF");
    GroupBoxDTMF->setGeometry(272, 76, 345, 168);
    fillWith(GroupBoxDTMF, kSkyBlue);
    for (int n = 1; n <= 10; ++n) {
        const int col = (n - 1) / 5, row = (n - 1) % 5;
        auto* box = new QCheckBox(GroupBoxDTMF);
        box->setObjectName(QStringLiteral("CheckBoxDTMF%1").arg(n));
        box->setGeometry(8 + col * 168, 24 + row * 24, 22, 21);
        auto* edit = new QLineEdit(GroupBoxDTMF);
        edit->setObjectName(QStringLiteral("EditDTMF%1").arg(n));
        edit->setGeometry(32 + col * 168, 24 + row * 24, 97, 21);
        PresetBoxes[static_cast<std::size_t>(n)] = box;
        PresetEdits[static_cast<std::size_t>(n)] = edit;
        connect(box, &QCheckBox::toggled, this, [this, n] { CheckBoxDTMFClick(n); });
        connect(edit, &QLineEdit::textChanged, this, [this, n] { SanitizePresetEdit(n); });
    }
    BitBtnCloseDTMF = named(new QPushButton(GroupBoxDTMF), "BitBtnCloseDTMF");
    BitBtnCloseDTMF->setGeometry(316, 4, 25, 25);
    BitBtnCloseDTMF->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* hint = label(GroupBoxDTMF, QStringLiteral("Select a sequence and click button  [Sequence ]"), 8, 146);
    hint->setStyleSheet(QStringLiteral("font-weight: normal;"));
    hint->adjustSize();
    GroupBoxDTMF->hide();

    // Bottom panel.
    SpinEditCorrection = named(new QSpinBox(Panel2), "SpinEditCorrection");
    SpinEditCorrection->setGeometry(16, 8, 49, 26);
    SpinEditCorrection->setRange(-50, 50);
    SpinEditCorrection->setValue(0);
    label(Panel2, QStringLiteral("Corrective Factor"), 72, 13);
    btnStart = named(new QPushButton(QStringLiteral("&Start"), Panel2), "btnStart");
    btnStart->setGeometry(192, 8, 65, 25);
    btnStart->setDefault(true);
    ImageLedOFF = named(new QLabel(Panel2), "ImageLedOFF");
    ImageLedOFF->setGeometry(272, 12, 17, 17);
    ImageLedOFF->setPixmap(ledPixmap(QColor(90, 20, 20)));
    ImageLEDON = named(new QLabel(Panel2), "ImageLEDON");
    ImageLEDON->setGeometry(272, 12, 17, 17);
    ImageLEDON->setPixmap(ledPixmap(QColor(255, 40, 40)));
    ImageLEDON->hide();
    BitBtnStartSequence = named(new QPushButton(QStringLiteral("Sequence"), Panel2), "BitBtnStartSequence");
    BitBtnStartSequence->setGeometry(304, 8, 105, 25);
    BitBtnStartSequence->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtnStartSequence->setToolTip(QStringLiteral("Right-Click to open sequence choice."));
    BitBtnStartSequence->installEventFilter(this);
    BitBtnStopSequence = named(new QPushButton(QStringLiteral("Sequence"), Panel2), "BitBtnStopSequence");
    BitBtnStopSequence->setGeometry(305, 8, 105, 25);
    BitBtnStopSequence->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    BitBtnStopSequence->installEventFilter(this);
    BitBtnStopSequence->hide();
    BitBtnStopSequence->setEnabled(false);
    btnExit = named(new QPushButton(QStringLiteral("E&xit"), Panel2), "btnExit");
    btnExit->setGeometry(552, 8, 65, 25);

    // Menus.
    auto* file = menuBar()->addMenu(QStringLiteral("&File"));
    Exit1 = named(file->addAction(QStringLiteral("E&xit")), "Exit1");
    auto* seq = menuBar()->addMenu(QStringLiteral("DTMF Sequence"));
    MenuReplaylastDTMF = named(seq->addAction(QStringLiteral("Replay the last sequence")), "MenuReplaylastDTMF");
    MenuReplaylastDTMF->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    MenuClearLastSequence = named(seq->addAction(QStringLiteral("Clear last sequence")), "MenuClearLastSequence");
    MenuClearLastSequence->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    MenuPresetDTMF = named(seq->addAction(QStringLiteral("Play a preset DTMFsequence")), "MenuPresetDTMF");
    MenuPresetDTMF->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    auto* help = menuBar()->addMenu(QStringLiteral("?"));
    menuhelpen = named(help->addAction(QStringLiteral("Help in english")), "menuhelpen");
    menuhelpfr = named(help->addAction(QString::fromUtf8("Aide en fran\xC3\xA7" "ais")), "menuhelpfr");

    // Handlers.
    connect(ButtonTone, &QPushButton::clicked, this, [this] { ButtonToneClick(); });
    connect(ButtonTone1750, &QPushButton::clicked, this, [this] { ButtonTone1750Click(); });
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(edtF1, &QLineEdit::textChanged, this, [this] { edtF1Change(); });
    connect(tkbLeftLevel, &QSlider::valueChanged, this, [this] { tkbLeftLevelChange(); });
    connect(tkbRightLevel, &QSlider::valueChanged, this, [this] { tkbRightLevelChange(); });
    connect(chkLeft, &QCheckBox::toggled, this, [this] { chkLeftClick(); });
    connect(chkRight, &QCheckBox::toggled, this, [this] { chkLeftClick(); });
    connect(SpinEditCorrection, &QSpinBox::valueChanged, this, [this] { SpinEditCorrectionChange(); });
    connect(BitBtnStartSequence, &QPushButton::clicked, this, [this] { MenuReplaylastDTMFClick(); });
    connect(BitBtnStopSequence, &QPushButton::clicked, this, [this] { BitBtnStopSequenceClick(); });
    connect(BitBtnCloseDTMF, &QPushButton::clicked, this, [this] { BitBtnCloseDTMFClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connect(Exit1, &QAction::triggered, this, [this] { btnExitClick(); });
    connect(MenuReplaylastDTMF, &QAction::triggered, this, [this] { MenuReplaylastDTMFClick(); });
    connect(MenuClearLastSequence, &QAction::triggered, this, [this] { MenuClearLastSequenceClick(); });
    connect(MenuPresetDTMF, &QAction::triggered, this, [this] { MenuPresetDTMFClick(); });
    connect(menuhelpen, &QAction::triggered, this, [this] { menuhelpenClick(); });
    connect(menuhelpfr, &QAction::triggered, this, [this] { menuhelpfrClick(); });
    // The default button answers Enter anywhere in the window.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* sc = new QShortcut(QKeySequence(key), this);
        connect(sc, &QShortcut::activated, this, [this] {
            if (btnStart->isEnabled())
                btnStartClick();
        });
    }
    // The menus' shortcuts win over the edits' own (Ctrl+X is cut there).
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(this);
    for (QAbstractSpinBox* spin : findChildren<QAbstractSpinBox*>())
        spin->installEventFilter(this);

    resize(648, 317 + menuBar()->sizeHint().height());
    DesignSize = size();
}

bool TForm1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
        for (const QAction* menu : {MenuReplaylastDTMF, MenuClearLastSequence, MenuPresetDTMF})
            if (menu->shortcut() == pressed) {
                e->ignore();  // the edit does not claim it; the menu item runs
                return true;
            }
    }
    if (watched == EditDTMF && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.isEmpty() || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
            || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape)
            return false;
        // The typed character never enters the edit; a key's character comes back as it plays.
        EditDTMFKeyPress(t.at(0));
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (watched == BitBtnStartSequence)
            BitBtnStartSequenceMouseDown(m->button());
        else if (watched == BitBtnStopSequence)
            SequenceLeft.clear();
    } else if (e->type() == QEvent::MouseButtonRelease && watched == BitBtnStopSequence) {
        SequenceLeft.clear();
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::btnStartClick()
{
    if (MMTimerSpacing.Enabled())
        return;
    if (TonePlaying) {
        StopPlayback();
        MMTimerDuree.setEnabled(false);
        return;
    }
    if (DtmfKey == 0 && ToneCode == 0 && edtF1->text().isEmpty())
        return;
    if (!chkLeft->isChecked() && !chkRight->isChecked())
        return;
    StartPlayback();
    if (TonePlaying && SpinEditDuree->value() > 0) {
        MMTimerDuree.setInterval(SpinEditDuree->value());
        MMTimerDuree.setEnabled(true);
    }
}

void TForm1::ButtonToneClick()
{
    DtmfKey = 0;
    ToneCode = 0;
    btnStartClick();
}

void TForm1::ButtonTone1750Click()
{
    DtmfKey = 0;
    ToneCode = 1750;
    btnStartClick();
}

void TForm1::KeyButtonClick(int key)
{
    DtmfKey = key;
    btnStartClick();
}

void TForm1::CtcssButtonClick(int n)
{
    DtmfKey = 0;
    ToneCode = n;
    btnStartClick();
}

void TForm1::EditDTMFKeyPress(QChar c)
{
    if (TonePlaying)
        return;
    const int key = c.unicode() < 128 ? dtmfKeyOfChar(static_cast<char>(c.unicode())) : 0;
    if (key > 0)
        KeyButtonClick(key);
}

void TForm1::edtF1Change()
{
    double f = 0;
    const QString t = edtF1->text();
    if (!t.isEmpty() && !parseDecimal(t.toStdString(), f))
        edtF1->setText(QStringLiteral("1000"));
}

void TForm1::tkbLeftLevelChange()
{
    if (tkbRightLevel->value() != tkbLeftLevel->value())
        tkbRightLevel->setValue(tkbLeftLevel->value());
    UpdateLevels();
}

void TForm1::tkbRightLevelChange()
{
    if (tkbLeftLevel->value() != tkbRightLevel->value())
        tkbLeftLevel->setValue(tkbRightLevel->value());
    UpdateLevels();
}

void TForm1::chkLeftClick() { UpdateLevels(); }

void TForm1::MMTimerDureeTimer()
{
    btnStartClick();
    MMTimerDuree.setEnabled(false);
    if (SpinEditSpacing->value() != 0) {
        MMTimerSpacing.setInterval(SpinEditSpacing->value());
        MMTimerSpacing.setEnabled(true);
    }
}

void TForm1::MMTimerSpacingTimer() { MMTimerSpacing.setEnabled(false); }

void TForm1::MenuPresetDTMFClick()
{
    GroupBoxDTMF->show();
    GroupBoxCTCSS->hide();
}

void TForm1::BitBtnStartSequenceMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        MenuPresetDTMFClick();
}

void TForm1::BitBtnCloseDTMFClick()
{
    GroupBoxDTMF->hide();
    GroupBoxCTCSS->show();
}

void TForm1::CheckBoxDTMFClick(int n)
{
    if (PresetBoxes[static_cast<std::size_t>(n)]->isChecked()) {
        SelectedPreset = n;
        SelectPreset(n);
    } else if (SelectedPreset == n) {
        SelectedPreset = 0;
    }
}

void TForm1::SelectPreset(int n)
{
    for (int i = 1; i <= 10; ++i)
        if (i != n && PresetBoxes[static_cast<std::size_t>(i)]->isChecked())
            PresetBoxes[static_cast<std::size_t>(i)]->setChecked(false);
    PresetEdits[static_cast<std::size_t>(n)]->setFocus();
}

void TForm1::SanitizePresetEdit(int n)
{
    QLineEdit* e = PresetEdits[static_cast<std::size_t>(n)];
    const QString t = e->text();
    if (!t.isEmpty()) {
        QString kept;
        for (QChar c : t)
            if (c.unicode() < 128 && dtmfKeyOfChar(static_cast<char>(c.unicode())) > 0)
                kept += c;
        if (kept != t)
            e->setText(kept);
    }
    e->deselect();
    e->setCursorPosition(static_cast<int>(e->text().size()));
}

void TForm1::MenuClearLastSequenceClick() { EditDTMF->clear(); }

void TForm1::MenuReplaylastDTMFClick()
{
    using platform::Dialogs;
    if (SpinEditDuree->value() == 0) {
        platform::dialogs().messageBox(QStringLiteral("Tone length must not be zero when playing a DTMF sequence!"),
                                       QStringLiteral("Warning"), Dialogs::Ok, Dialogs::Warning);
        return;
    }
    QString source;
    const QString preset = SelectedPreset > 0 ? PresetEdits[static_cast<std::size_t>(SelectedPreset)]->text() : QString();
    if (!GroupBoxDTMF->isHidden() && !preset.isEmpty())
        source = preset;
    else if (!EditDTMF->text().isEmpty())
        source = EditDTMF->text();
    else
        source = preset;
    if (source.isEmpty()) {
        platform::dialogs().messageBox(QStringLiteral("Nothing to play!"), QStringLiteral("Warning"), Dialogs::Ok,
                                       Dialogs::Warning);
        return;
    }
    if (TonePlaying) {
        if (platform::dialogs().messageBox(QStringLiteral("A tone is running. Do you want to stop this tone ?"),
                                           QStringLiteral("Confirm"), Dialogs::Yes | Dialogs::No, Dialogs::Question)
            != Dialogs::Yes)
            return;
        StopPlayback();
        MMTimerDuree.setEnabled(false);
        MMTimerSpacing.setEnabled(false);
    }
    SequenceLeft = source;
    BitBtnStartSequence->hide();
    BitBtnStartSequence->setEnabled(false);
    BitBtnStopSequence->show();
    BitBtnStopSequence->setEnabled(true);
    SpinEditDuree->setEnabled(false);
    SpinEditSpacing->setEnabled(false);
    btnStart->setEnabled(false);
    EditDTMF->clear();

    QChar c = SequenceLeft.at(0);
    SequenceLeft.remove(0, 1);
    EditDTMFKeyPress(c);
    while (!SequenceLeft.isEmpty()) {
        if (!TonePlaying && ToneDeviceClosed && !MMTimerSpacing.Enabled() && !MMTimerDuree.Enabled()) {
            c = SequenceLeft.at(0);
            SequenceLeft.remove(0, 1);
            EditDTMFKeyPress(c);
            if (SequenceLeft.isEmpty())
                break;
        }
        platform::DelayWithMessages(1);
    }

    BitBtnStopSequence->hide();
    BitBtnStopSequence->setEnabled(false);
    BitBtnStartSequence->show();
    BitBtnStartSequence->setEnabled(true);
    SpinEditDuree->setEnabled(true);
    SpinEditSpacing->setEnabled(true);
    btnStart->setEnabled(true);
}

void TForm1::BitBtnStopSequenceClick() { SequenceLeft.clear(); }

void TForm1::btnExitClick() { close(); }

void TForm1::FormCloseQuery()
{
    StopPlayback();
    ToneStopping = true;
    // A sequence would go on playing from its wait after the window has gone.
    SequenceLeft.clear();
    MMTimerDuree.setEnabled(false);
    MMTimerSpacing.setEnabled(false);
}

void TForm1::closeEvent(QCloseEvent* e)
{
    FormCloseQuery();
    e->accept();
    FormClose();
}

} // namespace sinefont
