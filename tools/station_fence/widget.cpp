// Must not build: a station unit cannot reach a widget.
// refused: QLabel
#include <QLabel>
