// Must not build: nor a widget through the system folder that holds Qt's root.
// refused: QtWidgets/qtwidgetsglobal.h
#include <qt6/QtWidgets/QLabel>
