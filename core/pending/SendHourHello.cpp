// Stand-in until its own unit is built.
#include "ui/TForm1.h"

void TForm1::SendHourHello() {}
