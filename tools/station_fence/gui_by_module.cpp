// Must not build: nor Qt Gui through Qt's root.
// refused: QtGui/QColor
#include <QtGui/QColor>
