#include <QApplication>

#include "companions/keyburst/TForm1.h"
#include "platform/LoopSound.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    keyburst::TForm1 form;
    form.show();
    const int rc = app.exec();
    // The end of the program ends the sound.
    platform::loopSound().purge();
    return rc;
}
