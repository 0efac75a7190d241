#pragma once
// Qt's own texts (the buttons of message boxes, the file dialog) in the interface's language.
#include <QLocale>

namespace platform {

// Puts Qt's translation of its own texts for `language` in place of the one used so far, from
// Qt's translations folder; English is Qt's own and needs none. False when the translation is not
// installed: Qt's texts then stay in English.
bool useQtTexts(QLocale::Language language);

} // namespace platform
