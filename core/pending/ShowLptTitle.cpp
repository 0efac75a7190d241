// Stand-in until the parallel-port unit is built.
#include "ui/TForm1.h"

void TForm1::ShowLptTitle(const QString&) {}
