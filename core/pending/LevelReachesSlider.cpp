// Stand-in until its own unit is built.
#include "ui/TForm1.h"

bool TForm1::LevelReachesSlider(bool) const { return false; }
