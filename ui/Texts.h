#pragma once
// The interface texts of both languages, by id.
#include <QString>

enum class Language { English, French };

// The text of id in the language; an unknown id yields an empty text.
QString UiText(Language lang, const char* id);
