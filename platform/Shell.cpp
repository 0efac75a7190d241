#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
Shell* g_shell = nullptr;
}

Shell& shell()
{
    if (g_shell)
        return *g_shell;
    static DesktopShell real;
    return real;
}

void installShell(Shell* s) { g_shell = s; }

bool DesktopShell::open(const QString& target)
{
    if (target.isEmpty())
        return false;
    // A scheme of one letter is a Windows drive ("C:\..."), not a web address.
    const QUrl asUrl(target, QUrl::StrictMode);
    const bool hasScheme = asUrl.isValid() && asUrl.scheme().size() > 1;
    return QDesktopServices::openUrl(hasScheme ? asUrl : QUrl::fromLocalFile(target));
}

} // namespace platform
