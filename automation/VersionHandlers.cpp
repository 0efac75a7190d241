// The check for a newer release: once at the first idle moment when the option is set, and
// from the about box's button.
#include <QCheckBox>
#include <QPushButton>

#include "automation/VersionCheck.h"
#include "automation/Versions.h"
#include "platform/Dialogs.h"
#include "ui/FormInfo.h"
#include "ui/ProgramFiles.h"
#include "ui/TForm1.h"

void TForm1::buildVersionCheckControls()
{
    VersionCheck = new VersionFetch(this);
    connect(MenuInfoVersion, &QAction::triggered, this, [this] { MenuInfoVersionClick(); });
}

void TForm1::ApplicationEvents1Idle()
{
    if (IdleHandled)
        return;
    IdleHandled = true;
    if (VersionCheckAtStart)
        StartVersionCheck(VersionCheckSite::AtStart);
}

void TForm1::MenuInfoVersionClick()
{
    VersionCheckAtStart = MenuInfoVersion->isChecked();
    if (FormInfo)
        FormInfo->CheckBoxVersion->setChecked(VersionCheckAtStart);
}

void TForm1::StartVersionCheck(VersionCheckSite site)
{
    VersionCheck->start(VersionHost, ProgramFile(versions::kLocalFile),
                        [this, site](const QString& listed) { VersionCheckAnswer(site, listed); });
}

void TForm1::VersionCheckAnswer(VersionCheckSite site, const QString& listed)
{
    // Nobody is left to tell once the program goes down, or the box that asked is closed.
    if (HandOversClosed || ClosePathDone)
        return;
    if (site == VersionCheckSite::AboutBox && (!FormInfo || FormInfo->isHidden()))
        return;
    const QString caption = QStringLiteral("UNIFREQ");
    platform::Dialogs& d = platform::dialogs();
    if (versions::IsNewer(listed.toStdString(), versions::kProgramVersion)) {
        d.beep();
        d.messageBox(Text("NewerVersion"), caption, platform::Dialogs::Ok, platform::Dialogs::Information);
    } else if (site == VersionCheckSite::AtStart) {
        return;
    } else if (!listed.isEmpty()) {
        d.messageBox(Text("UpToDate"), caption, platform::Dialogs::Ok, platform::Dialogs::Information);
    } else {
        d.messageBox(FormInfo->InternetFailureText, caption, platform::Dialogs::Ok, platform::Dialogs::Warning);
    }
}

void TFormInfo::BitBtnNewReleaseClick() { form_->StartVersionCheck(TForm1::VersionCheckSite::AboutBox); }
