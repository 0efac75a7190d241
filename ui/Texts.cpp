#include "ui/Texts.h"

#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>

namespace {

#include "ui/TextsData.inc"

using Index = std::unordered_map<std::string, const char*>;

Index makeIndex(const UiTextEntry* table, std::size_t n)
{
    Index index;
    for (std::size_t i = 0; i < n; ++i)
        index.emplace(table[i].id, table[i].text);
    return index;
}

const Index& indexOf(Language lang)
{
    static const Index fr = makeIndex(kFrench, std::size(kFrench));
    static const Index en = makeIndex(kEnglish, std::size(kEnglish));
    return lang == Language::French ? fr : en;
}

} // namespace

QString UiText(Language lang, const char* id)
{
    const auto& index = indexOf(lang);
    const auto it = index.find(id);
    return it == index.end() ? QString() : QString::fromUtf8(it->second);
}

const UiTextEntry* UiTextTable(Language lang, std::size_t* count)
{
    if (lang == Language::French) {
        *count = std::size(kFrench);
        return kFrench;
    }
    *count = std::size(kEnglish);
    return kEnglish;
}

QStringList DtmfActionNames(Language lang)
{
    QStringList names;
    std::size_t n = 0;
    const UiTextEntry* table = UiTextTable(lang, &n);
    for (std::size_t i = 0; i < n; ++i)
        if (std::strncmp(table[i].id, "DtmfAction", 10) == 0)
            names << QString::fromUtf8(table[i].text);
    return names;
}
