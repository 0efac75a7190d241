// Must not build: nor Qt Gui.
// refused: QColor
#include <QColor>
