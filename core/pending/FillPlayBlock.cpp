// Stand-in until its own unit is built.
#include "ui/TForm1.h"

int TForm1::FillPlayBlock(std::uint8_t*) { return 0; }
