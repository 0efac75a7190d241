// Repeater state, the closing delay, the time-out lockout, AUTO and the operating modes.
#include "ui/TForm1.h"

#include <QBoxLayout>
#include <QMenuBar>

namespace {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

void TForm1::buildRepeaterControls()
{
    // ---- creation
    auto* modes = menuBar()->addMenu(QStringLiteral("Modes"));
    auto item = [&](QMenu* menu, const char* name, const char* caption) {
        auto* a = named(menu->addAction(QString::fromLatin1(caption)), name);
        a->setCheckable(true);
        return a;
    };
    modes->addAction(MenuUnifreq);
    MenuUnifreqReplay = item(modes, "MenuUnifreqReplay", "Single frequency, replay");
    MenuUnifreqWait = item(modes, "MenuUnifreqWait", "Single frequency, wait for free channel");
    modes->addSeparator();
    modes->addAction(MenuDuplex);
    MenuDuplexTransponder = item(modes, "MenuDuplexTransponder", "Duplex transponder");
    MenuDuplexRepeater = item(modes, "MenuDuplexRepeater", "Duplex repeater");
    MenuDuplexRepeTrans = named(modes->addMenu(QStringLiteral("Repeater + transponder")), "MenuDuplexRepeTrans");
    MenuDuplexRepeTrans->menuAction()->setCheckable(true);
    MenuDuplexRepeTrans->addAction(MenuPrioriteGauche);
    MenuDuplexRepeTrans->addAction(MenuprioriteDroit);
    modes->addSeparator();
    MenuPriorite = item(modes, "MenuPriorite", "Repeater priority");
    MenuPriorite->setChecked(true);
    MenuUnifreqReplay->setChecked(true);

    ImageRPTOut = named(new QLabel(QStringLiteral("OUT")), "ImageRPTOut");
    ImageRPTOut->setFrameShape(QFrame::StyledPanel);
    ImageRPTOut->setAlignment(Qt::AlignCenter);
    ImageRPTOut->hide();
    if (auto* parentLayout = ImageRPTOff->parentWidget() ? ImageRPTOff->parentWidget()->layout() : nullptr) {
        for (int i = 0; i < parentLayout->count(); ++i)
            if (auto* row = qobject_cast<QBoxLayout*>(parentLayout->itemAt(i)->layout()))
                if (row->indexOf(ImageRPTOff) >= 0) {
                    row->insertWidget(row->indexOf(ImageRPTOff) + 1, ImageRPTOut);
                    break;
                }
    }
    if (!ImageRPTOut->parentWidget())
        ImageRPTOut->setParent(centralWidget());
}
