#include "ui/FormInfo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "automation/Versions.h"
#include "ui/FrameWidgets.h"
#include "ui/TForm1.h"

QPixmap ParrotPicture(int size);

TFormInfo::TFormInfo(TForm1* form) : QWidget(form, Qt::Window), form_(form)
{
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("INFO"));
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Panel1 = named(new QLabel(QStringLiteral("Tavrik")), "Panel1");
    QFont big = Panel1->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    big.setItalic(true);
    Panel1->setFont(big);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(QStringLiteral("background:#b8b8b8; border:1px solid #808080;"));
    Panel1->setMinimumSize(220, 70);
    Image1 = named(new QLabel, "Image1");
    Image1->setPixmap(ParrotPicture(64));
    top->addWidget(Panel1, 1);
    top->addWidget(Image1);
    lay->addLayout(top);
    Label1 = named(new QLabel, "Label1");
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    lay->addWidget(Label1);
    LabelUrl1 = named(new TLabelUrl, "LabelUrl1");
    LabelUrl1->setAlignment(Qt::AlignCenter);
    // No web address is published for this station: the link keeps its place, hidden.
    LabelUrl1->hide();
    lay->addWidget(LabelUrl1);
    CheckBoxVersion = named(new QCheckBox, "CheckBoxVersion");
    lay->addWidget(CheckBoxVersion);
    auto* buttons = new QHBoxLayout;
    BitBtnNewRelease = named(new QPushButton, "BitBtnNewRelease");
    BitBtn1 = named(new QPushButton(QStringLiteral("OK")), "BitBtn1");
    buttons->addWidget(BitBtnNewRelease);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    lay->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(CheckBoxVersion, &QCheckBox::toggled, this, [this] { CheckBoxVersionClick(); });
    connect(BitBtnNewRelease, &QPushButton::clicked, this, [this] { BitBtnNewReleaseClick(); });
}

void TFormInfo::showEvent(QShowEvent* e)
{
    FormShow();
    QWidget::showEvent(e);
}

void TFormInfo::FormShow()
{
    const Language lang = form_->CurrentLanguage();
    Label1->setText(QStringLiteral("UNIFREQ ") + QString::fromLatin1(versions::kProgramVersion));
    BitBtnNewRelease->setText(UiText(lang, "FormInfo.BitBtnNewRelease"));
    CheckBoxVersion->setText(UiText(lang, "FormInfo.CheckBoxVersion"));
    InternetFailureText = UiText(lang, "InternetFailure");
    if (form_->VersionCheckAtStart)
        CheckBoxVersion->setChecked(true);
}

void TFormInfo::BitBtn1Click() { hide(); }

void TFormInfo::CheckBoxVersionClick()
{
    form_->VersionCheckAtStart = CheckBoxVersion->isChecked();
    if (form_->MenuInfoVersion)
        form_->MenuInfoVersion->setChecked(CheckBoxVersion->isChecked());
}

TFormWarning::TFormWarning(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FormWarning"));
    auto* lay = new QVBoxLayout(this);
    StaticText1 = named(new QLabel, "StaticText1");
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setMinimumSize(340, 70);
    StaticText1->setStyleSheet(
        QStringLiteral("color:#c00000; font-weight:bold; background:#fff8dc; border:1px solid #808080; padding:8px;"));
    CheckBoxWarning = named(new QCheckBox, "CheckBoxWarning");
    lay->addWidget(StaticText1);
    lay->addWidget(CheckBoxWarning);
}
