// Stand-in until its own unit is built.
#include "ui/TForm1.h"

QString TForm1::BaliseAJouer() { return {}; }
