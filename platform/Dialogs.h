#pragma once
// Message boxes, file dialogs and the beep. Tests install a stub that answers and records.
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace platform {

class Dialogs {
public:
    enum Icon { Information, Warning, Error, Question };
    // Buttons offered and answers given.
    enum Button { Ok = 1, Cancel = 2, Yes = 4, No = 8 };

    virtual ~Dialogs() = default;
    // Returns the button chosen.
    virtual int messageBox(const QString& text, const QString& caption, int buttons, Icon icon) = 0;
    // Empty when the operator cancelled.
    virtual QString openFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    // `defaultSuffix` goes on a name typed without one before the dialog asks about overwriting.
    virtual QString saveFileName(const QString& title, const QString& suggested, const QString& filter,
                                 bool askBeforeOverwrite = true, const QString& defaultSuffix = {}) = 0;
    // An open dialog that lists folders and the files this user may run.
    virtual QString openExecutableName(const QString& title, const QString& dir)
    {
        return openFileName(title, dir, QStringLiteral("Programs (*)"));
    }
    // The printer the operator chose and set up, nothing when the dialog was cancelled.
    virtual std::unique_ptr<QPrinter> printDialog() = 0;
    virtual void beep() = 0;
};

Dialogs& dialogs();
void installDialogs(Dialogs* d);

class QtDialogs final : public Dialogs {
public:
    int messageBox(const QString& text, const QString& caption, int buttons, Icon icon) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggested, const QString& filter,
                         bool askBeforeOverwrite, const QString& defaultSuffix) override;
    QString openExecutableName(const QString& title, const QString& dir) override;
    std::unique_ptr<QPrinter> printDialog() override;
    void beep() override;
};

// Answers from queues the test fills; without an answer a box gets its first button, a file
// dialog is cancelled. Everything asked is recorded.
class StubDialogs final : public Dialogs {
public:
    struct Box {
        QString text, caption;
        int buttons;
        Icon icon;
    };
    std::vector<Box> boxes;
    int beeps = 0;
    std::deque<int> answers;
    std::deque<QString> fileNames;
    // A confirmed print dialog hands back a printer writing this PDF file; empty: cancelled.
    QString printFile;
    int printDialogs = 0;

    int messageBox(const QString& text, const QString& caption, int buttons, Icon icon) override;
    QString openFileName(const QString&, const QString&, const QString&) override;
    // The answer gets the default suffix as the dialog gives it; asking before overwriting, an
    // existing file asks (a box recorded like the others, Yes unless `answers` says otherwise)
    // and anything but Yes cancels.
    QString saveFileName(const QString&, const QString&, const QString&, bool askBeforeOverwrite,
                         const QString& defaultSuffix) override;
    bool lastSaveAsked = true;
    std::unique_ptr<QPrinter> printDialog() override;
    void beep() override { ++beeps; }
};

class ScopedStubDialogs {
public:
    ScopedStubDialogs() { installDialogs(&stub_); }
    ~ScopedStubDialogs() { installDialogs(nullptr); }
    StubDialogs* operator->() { return &stub_; }
    StubDialogs& operator*() { return stub_; }
private:
    StubDialogs stub_;
};

} // namespace platform
