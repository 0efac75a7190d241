#pragma once
// Asks the desktop to open a document or a web address with its default program. Never goes
// through a command interpreter: the target is handed over as one URL. Tests install a recorder.
#include <QString>
#include <QStringList>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    // A target with a scheme ("https://...") is opened as it is; anything else is a local file.
    // The result is only informative: callers here never act on it.
    virtual bool open(const QString& target) = 0;
};

Shell& shell();
void installShell(Shell* s);

class DesktopShell final : public Shell {
public:
    bool open(const QString& target) override;
};

class RecordingShell final : public Shell {
public:
    QStringList opened;
    bool open(const QString& target) override
    {
        opened << target;
        return true;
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
