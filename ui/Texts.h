#pragma once
// The interface texts of both languages, by id: one table per language, the same ids in the
// same order. Control captions are keyed by the control's object name, hints by name + ".Hint".
#include <QString>
#include <QStringList>
#include <cstddef>

enum class Language { English, French };

struct UiTextEntry {
    const char* id;
    const char* text;  // UTF-8
};

// The text of id in the language; an unknown id yields an empty text.
QString UiText(Language lang, const char* id);

// The whole table of a language, in the order the language switch applies it.
const UiTextEntry* UiTextTable(Language lang, std::size_t* count);

// The 137 names of the DTMF actions, "00= nil" first, in table order.
QStringList DtmfActionNames(Language lang);
