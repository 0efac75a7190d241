#pragma once
// A test reads the message boxes the program really shows.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

#include "platform/Dialogs.h"

// What a label or a box showed; a box's buttons as they read, without their accelerator marks.
struct Shown {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QStringList buttons;
};

// Message boxes as the program really shows them; the box is read and closed at once. File
// dialogs answer from the stub.
class RealBoxes final : public platform::Dialogs {
public:
    explicit RealBoxes(platform::StubDialogs& files) : files_(files) {}
    std::vector<Shown> shown;

    int messageBox(const QString& text, const QString& caption, int buttons, Icon icon) override
    {
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QStringList names;
                for (const QAbstractButton* b : box->buttons())
                    names << b->text().remove(QLatin1Char('&'));
                names.sort();
                shown.push_back({box->textFormat(), box->text(), names});
                box->done(QMessageBox::Ok);
            }
        });
        reader.start(0);
        return real_.messageBox(text, caption, buttons, icon);
    }
    QString openFileName(const QString& t, const QString& d, const QString& f) override { return files_.openFileName(t, d, f); }
    QString saveFileName(const QString& t, const QString& s, const QString& f, bool ask, const QString& suffix) override
    {
        return files_.saveFileName(t, s, f, ask, suffix);
    }
    std::unique_ptr<QPrinter> printDialog() override { return nullptr; }
    void beep() override {}

private:
    platform::StubDialogs& files_;
    platform::QtDialogs real_;
};
