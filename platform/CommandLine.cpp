/*
 * Cuts a command line into words in one pass over its characters, and separately resolves one word
 * to an executable. While splitting, one flag tells whether a quote is open and another whether a
 * word has begun, so runs of blanks add no words.
 */
#include "platform/CommandLine.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace CommandLine {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

std::optional<QStringList> split(const QString& line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                word += line.at(++i);
            } else {
                word += c;
            }
        } else if (isBlank(c)) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            // Set at the quote itself, so "" yields an empty word, while a"b c"d stays the single
            // word ab cd.
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.append(word);
    return words;
}

std::optional<QString> programOfWord(const QString& word)
{
    if (word.isEmpty() || word.startsWith(QLatin1Char('-')))
        return std::nullopt;
    // A word with a slash is tried only as a path; it does not fall back to the search path.
    if (word.contains(QLatin1Char('/'))) {
        const QFileInfo info(word);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
        return std::nullopt;
    }
    const QString found = QStandardPaths::findExecutable(word);
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

} // namespace CommandLine
