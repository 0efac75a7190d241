// Stand-in until its own unit is built.
#include "ui/TForm1.h"

void TForm1::AnalyseBlock(const std::array<std::int8_t, 4410>&) { ToneDetected = false; DtmfKeyInBlock.clear(); }
