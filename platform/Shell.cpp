#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/Clock.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <memory>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {
Shell* g_shell = nullptr;

// The kernel keeps this much of a process's name.
constexpr qsizetype kCommLength = 15;

QString fileName(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

bool sameName(const QString& a, const QString& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QChar x = a[i], y = b[i];
        if (x == y)
            continue;
        if (x.unicode() >= 128 || y.unicode() >= 128 || QChar::toUpper(x.unicode()) != QChar::toUpper(y.unicode()))
            return false;
    }
    return true;
}

QString procLink(const QString& proc, const char* what) { return QFile::symLinkTarget(proc + QLatin1Char('/') + QLatin1String(what)); }

bool startsWithHashBang(const QString& path)
{
    QByteArray head;
    return platform::readRegularFile(path, head, 2) != platform::ReadResult::Failed && head == "#!";
}

// The owner of /proc/<pid>, which is the process's real user.
bool ownedByMe(const QString& proc)
{
    struct stat st {};
    return ::stat(QFile::encodeName(proc).constData(), &st) == 0 && st.st_uid == ::getuid();
}
} // namespace

Shell& shell()
{
    if (g_shell)
        return *g_shell;
    static DesktopShell real;
    return real;
}

void installShell(Shell* s) { g_shell = s; }

bool ProcessMatches(const ProcessInfo& p, const QString& name)
{
    const bool byPath = name.contains(QLatin1Char('/'));
    // The first argument is whatever the starter chose: it names nothing.
    for (const QString& candidate : {p.exe, p.script}) {
        if (candidate.isEmpty())
            continue;
        if (sameName(byPath ? candidate : fileName(candidate), name))
            return true;
    }
    return false;
}

bool IsProcessRunning(const QString& name)
{
    for (const auto& p : shell().processes())
        if (ProcessMatches(p, name))
            return true;
    return false;
}

bool KillProcessByName(const QString& name)
{
    for (const auto& p : shell().processes())
        if (ProcessMatches(p, name))
            return shell().terminate(p.pid);
    return false;
}

bool DesktopShell::open(const QString& target)
{
    if (target.isEmpty())
        return false;
    // A scheme of one letter is a Windows drive ("C:\..."), not a web address.
    const QUrl asUrl(target, QUrl::StrictMode);
    const bool hasScheme = asUrl.isValid() && asUrl.scheme().size() > 1;
    return QDesktopServices::openUrl(hasScheme ? asUrl : QUrl::fromLocalFile(target));
}

int DesktopShell::startProblem(const QString& program)
{
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return ENOENT;
    if (!S_ISREG(st.st_mode) || ::access(QFile::encodeName(path).constData(), X_OK) != 0)
        return EACCES;
    // A script runs only through an interpreter that can run.
    QByteArray head;
    if (platform::readRegularFile(path, head, 256) == platform::ReadResult::Failed || !head.startsWith("#!"))
        return 0;  // one may run what one may not read
    const std::string_view line(head.constData() + 2, static_cast<std::size_t>(head.size() - 2));
    const std::size_t from = std::min(line.find_first_not_of(" \t"), line.size());
    const std::string interpreter(line.substr(from, line.find_first_of(" \t\r\n", from) - from));
    if (::stat(interpreter.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(interpreter.c_str(), X_OK) != 0)
        return ENOEXEC;
    return 0;
}

StartResult DesktopShell::start(const QString& program, const QStringList& args)
{
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (const int problem = startProblem(path))
        return {false, 0, problem};
    QProcess p;
    p.setProgram(path);
    p.setArguments(args);
    // Nothing of ours is held by a program that may outlive us, a pipe of our caller included.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!p.startDetached(&pid))
        return {false, 0, ENOEXEC};
    return {true, pid, 0};
}

bool DesktopShell::running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // The state follows the name in brackets, which may itself hold blanks and brackets.
    const QByteArray line = stat.readAll();
    const auto close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

std::vector<ProcessInfo> DesktopShell::processes()
{
    std::vector<ProcessInfo> out;
    const qint64 self = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::vector<qint64> pids;
    for (const QString& e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (ok && pid != self)
            pids.push_back(pid);
    }
    std::sort(pids.begin(), pids.end());
    for (qint64 pid : pids) {
        const QString proc = QStringLiteral("/proc/%1").arg(pid);
        if (!ownedByMe(proc))
            continue;
        ProcessInfo p;
        p.pid = pid;
        p.exe = procLink(proc, "exe");
        QFile cmd(proc + QStringLiteral("/cmdline"));
        if (cmd.open(QIODevice::ReadOnly)) {
            QByteArray bytes = cmd.readAll();
            if (bytes.endsWith('\0'))
                bytes.chop(1);
            if (!bytes.isEmpty())
                for (const QByteArray& a : bytes.split('\0'))
                    p.argv << QFile::decodeName(a);
        }
        if (p.exe.isEmpty() && p.argv.isEmpty())
            continue;  // gone, or a kernel thread
        // A script started through its "#!" line shows its interpreter; its path follows. The
        // kernel names such a process after the script's file: an argument that merely names a
        // script (an editor's, say) does not make the process that script.
        QByteArray comm;
        if (QFile f(proc + QStringLiteral("/comm")); f.open(QIODevice::ReadOnly))
            comm = f.read(64).trimmed();
        for (int i = 1; i <= 2 && i < p.argv.size() && !comm.isEmpty(); ++i) {
            QString candidate = p.argv[i];
            if (candidate.startsWith(QLatin1Char('-')))
                continue;
            if (!candidate.startsWith(QLatin1Char('/')))
                candidate = procLink(proc, "cwd") + QLatin1Char('/') + candidate;
            if (QFile::encodeName(fileName(candidate)).left(kCommLength) != comm)
                continue;
            if (startsWithHashBang(candidate)) {
                p.script = QDir::cleanPath(candidate);
                break;
            }
        }
        out.push_back(std::move(p));
    }
    return out;
}

bool DesktopShell::terminate(qint64 pid)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    // Held by its descriptor, the process cannot be swapped for another that gets its number.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (fd < 0)
        return false;
    auto process = std::shared_ptr<int>(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    if (!ownedByMe(QStringLiteral("/proc/%1").arg(pid)) || ::syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0) != 0)
        return false;
    // One that ignores the request is ended all the same, so that no second copy runs beside it.
    clock().callAfter(kKillGraceMs, [process] { ::syscall(SYS_pidfd_send_signal, *process, SIGKILL, nullptr, 0); });
    return true;
}

QString DesktopShell::findProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

} // namespace platform
