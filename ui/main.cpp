#include <QApplication>

#include "ui/TForm1.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TForm1 form;
    form.show();
    QMetaObject::invokeMethod(&form, [&form] { form.FormActivate(); }, Qt::QueuedConnection);
    return app.exec();
}
