// Must not build: nor a header of the window's folder, even one that needs no widget: only the settings codec is the station's.
// refused: ui/Texts.h
#include "ui/Texts.h"
