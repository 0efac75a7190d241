// Each unit builds its own controls; here they take their places in the frame's groups, so the
// window keeps the original's size.
#include "ui/TForm1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets, bool stretch = true)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (QWidget* w : widgets)
        if (w)
            row->addWidget(w);
    if (stretch)
        row->addStretch();
    return row;
}

} // namespace

void TForm1::placeConcernControls()
{
    // Recording group: the level bars and the squelch sliders under the channel names, the
    // record gauge last.
    if (auto* rg = qobject_cast<QGridLayout*>(GroupBoxControls->layout())) {
        const int r = rg->rowCount();
        for (auto* b : {ProgressBarLeft, ProgressBarRight}) {
            b->setMaximumWidth(QWIDGETSIZE_MAX);
            b->setFixedHeight(8);
        }
        rg->addLayout(rowOf({ProgressBarLeft, ProgressBarRight}, false), r, 0, 1, 3);
        auto* sliders = new QGridLayout;
        sliders->setSpacing(1);
        sliders->addWidget(PanelMarkerLeft, 0, 0);
        sliders->addWidget(PanelMarkerRight, 0, 1);
        sliders->addWidget(TrackBarLeft, 1, 0);
        sliders->addWidget(TrackBarRight, 1, 1);
        for (auto* t : {TrackBarLeft, TrackBarRight})
            t->setTickPosition(QSlider::NoTicks);
        rg->addLayout(sliders, r + 1, 0, 1, 3);
        GaugeRecord->setMaximumWidth(QWIDGETSIZE_MAX);
        GaugeRecord->setFixedHeight(8);
        rg->addWidget(GaugeRecord, r + 2, 0, 1, 3);
    }
    // Replay group: the level beside its caption, the replay gauge last.
    if (auto* lg = qobject_cast<QGridLayout*>(GroupBoxLecture->layout())) {
        lg->addLayout(rowOf({EditNiveauSonore, UpDownNiveauSonore}, false), 1, 1);
        GaugeLecture->setMaximumWidth(QWIDGETSIZE_MAX);
        GaugeLecture->setFixedHeight(8);
        lg->addWidget(GaugeLecture, lg->rowCount(), 0, 1, 2);
    }
    // Status group: the states as captions, the counters and the server button.
    if (auto* sg = qobject_cast<QVBoxLayout*>(GroupBoxState->layout())) {
        const std::initializer_list<QWidget*> states{ImageRPTOut, ImageInhibGauche, ImageInhibDroite, ImageMute, Imagemuet};
        for (QWidget* w : states)
            w->setMinimumWidth(30);
        if (auto* images = qobject_cast<QHBoxLayout*>(sg->itemAt(0)->layout()))
            for (QWidget* w : states)
                images->insertWidget(images->count() - 1, w);
        sg->addLayout(rowOf({LabelMode_Unifreq_Duplex, LabelEtatDetection, LabelEtatTone, PanelCTCSS}));
        sg->addLayout(rowOf({LabelEtatCom, LabelCountTx, LabelTXmaxi, LabelCountRpt, BitBtnServer}));
    }
    // The PTT choices form their own configuration panel.
    PanelPorts = named(new QFrame, "PanelPorts");
    PanelPorts->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QVBoxLayout(PanelPorts);
    pl->setSpacing(4);
    // The title and the close button share the top row, so the choices fit beneath.
    auto* title = new QHBoxLayout;
    PanelTitrePorts = named(new QLabel(QStringLiteral("PTT CONFIGURATION")), "PanelTitrePorts");
    PanelTitrePorts->setAlignment(Qt::AlignCenter);
    BitBtnClosePort = named(new QPushButton(QStringLiteral("OK")), "BitBtnClosePort");
    title->addWidget(PanelTitrePorts, 1);
    title->addWidget(BitBtnClosePort);
    pl->addLayout(title);
    if (QWidget* ptt = StaticTextPTT->parentWidget())
        pl->addWidget(ptt);
    AddConfigPanel(PanelPorts);
    connect(MenuPort, &QAction::triggered, this, [this] { MenuPortClick(); });
    connect(BitBtnClosePort, &QPushButton::clicked, this, [this] { BitBtnClosePortClick(); });

    // What is left of the units' own rows and groups is empty now.
    delete findChild<QWidget*>(QStringLiteral("GroupBoxOver"));
}

void TForm1::MenuPortClick() { ShowConfigPanel(PanelPorts); }

void TForm1::BitBtnClosePortClick() { PanelPorts->hide(); }
