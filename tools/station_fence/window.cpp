// Must not build: nor the window.
// refused: ui/TForm1.h
#include "ui/TForm1.h"
