// Stand-in until its own unit is built.
#include "ui/TForm1.h"

std::uint16_t TForm1::ReadLptStatus(std::uint16_t) { return 0xFFFF; }
