// Must not build: a station unit cannot reach the window.
#include "ui/TForm1.h"
