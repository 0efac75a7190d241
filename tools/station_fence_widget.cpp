// Must not build: a station unit cannot reach a widget.
#include <QLabel>
