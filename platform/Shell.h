#pragma once
// Opens documents with the desktop's default program, starts programs and finds and ends this
// user's processes. Never goes through a command interpreter: a document is handed over as one
// URL, a program is started as one executable with an argument list. Tests install a recorder.
#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

namespace platform {

// What a start gave: the process id, or an error code of the system's (2: no such file, 13: not
// executable, 8: it could not be run).
struct StartResult {
    bool ok = false;
    qint64 pid = 0;
    int error = 0;
};

// One process of this user, as the process list shows it.
struct ProcessInfo {
    qint64 pid = 0;
    QString exe;         // the executable's full path (for a script: its interpreter)
    QStringList argv;
    QString script;      // a script run through its "#!" line (the kernel named the process after it)
};

class Shell {
public:
    virtual ~Shell() = default;
    // A target with a scheme ("https://...") is opened as it is; anything else is a local file.
    // False when the desktop could not hand it to a program.
    virtual bool open(const QString& target) = 0;
    // A name without a slash is looked for on the PATH.
    virtual StartResult start(const QString& program, const QStringList& args) = 0;
    // Why start() of that program would fail before it runs (an error code as above), 0 when
    // nothing is seen against it.
    virtual int startProblem(const QString& program) = 0;
    // Whether a process that start() gave still runs.
    virtual bool running(qint64 pid) = 0;
    // This user's processes, in the order of the process list, this program left out.
    virtual std::vector<ProcessInfo> processes() = 0;
    // Asks the process to end, and ends it kKillGraceMs later if it has not.
    virtual bool terminate(qint64 pid) = 0;
    static constexpr int kKillGraceMs = 1000;
    // The full path of a program on the PATH, empty when none is installed.
    virtual QString findProgram(const QString& name) = 0;
};

Shell& shell();
void installShell(Shell* s);

// The process's names the way a user calls it: a name with a slash is compared with the full
// paths of its executable and its script, any other name with their file names; letters are
// compared without regard to case (ASCII only). The arguments, the first included, are not.
bool ProcessMatches(const ProcessInfo& p, const QString& name);
// Whether one of this user's processes bears that name.
bool IsProcessRunning(const QString& name);
// Ends the first of this user's processes that bears that name; true when it was ended. The
// program itself is never one of them.
bool KillProcessByName(const QString& name);

class DesktopShell final : public Shell {
public:
    bool open(const QString& target) override;
    StartResult start(const QString& program, const QStringList& args) override;
    int startProblem(const QString& program) override;
    bool running(qint64 pid) override;
    std::vector<ProcessInfo> processes() override;
    bool terminate(qint64 pid) override;
    QString findProgram(const QString& name) override;
};

class RecordingShell final : public Shell {
public:
    QStringList opened;
    struct Start {
        QString program;
        QStringList args;
    };
    std::vector<Start> started;
    // The answer to the next start; a started process runs until the test ends it.
    StartResult startAnswer{true, 4000, 0};
    std::set<qint64> live;
    std::vector<ProcessInfo> table;
    std::vector<qint64> terminated;
    QStringList installed;  // programs findProgram() finds, by name

    bool open(const QString& target) override
    {
        opened << target;
        return true;
    }
    // When set, answers each start in place of startAnswer.
    std::function<StartResult(const QString& program, const QStringList& args)> answer;
    StartResult start(const QString& program, const QStringList& args) override
    {
        started.push_back({program, args});
        const StartResult r = answer ? answer(program, args) : startAnswer;
        if (r.ok)
            live.insert(r.pid);
        return r;
    }
    // The answer of startProblem().
    int problem = 0;
    int startProblem(const QString&) override { return problem; }
    bool running(qint64 pid) override { return live.count(pid) != 0; }
    std::vector<ProcessInfo> processes() override { return table; }
    bool terminate(qint64 pid) override
    {
        terminated.push_back(pid);
        live.erase(pid);
        return true;
    }
    QString findProgram(const QString& name) override
    {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    }
};

class ScopedRecordingShell {
public:
    ScopedRecordingShell() { installShell(&rec_); }
    ~ScopedRecordingShell() { installShell(nullptr); }
    RecordingShell* operator->() { return &rec_; }
    RecordingShell& operator*() { return rec_; }
private:
    RecordingShell rec_;
};

} // namespace platform
