#include <QApplication>
#include <QDir>

#include "companions/sinefont/MainForm.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The program's own files are found in its folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QApplication::setApplicationName(QStringLiteral("Sinefont"));
    sinefont::TForm1 w;
    w.show();
    return app.exec();
}
