// Stand-in until its own unit is built.
#include "ui/SequenceWindows.h"

void TFormSequence::ButtonTestClick() {}
