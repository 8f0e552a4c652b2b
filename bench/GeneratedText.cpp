/*
 * Joins words picked at random from a fixed list of 32. The list is held in UTF-8 and converted
 * once, on the first call, so that later draws only copy ready 8-bit words.
 */
#include "GeneratedText.h"

#include <QString>
#include <vector>

#include "platform/files/Cp1251.h"

namespace {

const char* const kWords[] = {
    "Новости", "сети",      "Интернет", "программы", "обзор",   "почта",   "безопасность", "сервер",
    "Windows", "Linux",     "журнал",   "выпуск",    "статья",  "советы",  "Пользователь", "файлы",
    "браузер", "поисковые", "системы",  "архив",     "ответы",  "вопросы", "Ёлка",         "железо",
    "Ссылки",  "дизайн",    "страница", "скрипты",   "графика", "музыка",  "игры",         "Форум",
};

const std::vector<std::string>& ansiWords()
{
    static const std::vector<std::string> words = [] {
        std::vector<std::string> converted;
        for (const char* word : kWords)
            converted.push_back(toAnsi(QString::fromUtf8(word)));
        return converted;
    }();
    return words;
}

}  // namespace

std::string GeneratedText::words(int fewest, int most)
{
    const std::vector<std::string>& words = ansiWords();
    std::uniform_int_distribution<int> count(fewest, most);
    // Both ends can be drawn, hence size() - 1: the indices run from 0 to 31.
    std::uniform_int_distribution<size_t> pick(0, words.size() - 1);
    std::string text;
    // Count and words come from one engine, so each call moves it on and changes what the next
    // call gives.
    for (int n = count(random_); n > 0; --n) {
        if (!text.empty())
            text += ' ';
        text += words[pick(random_)];
    }
    return text;
}
