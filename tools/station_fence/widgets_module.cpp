// Must not build: nor the whole widget module.
// refused: QtWidgets
#include <QtWidgets>
