#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Sinefont"));
    w.resize(400, 300);
    w.show();
    return app.exec();
}
