// Must not build: nor a widget through Qt's root, where Qt Core lives too.
// refused: QtWidgets/QLabel
#include <QtWidgets/QLabel>
