/*
 * Reads the tooltip file into a table indexed by number. Load_Tooltips empties the shared table
 * first, and parseTooltips fills a separate one, so a failure part way leaves no half-read entries
 * behind. The parser gathers text lines under the current number until a header or the end of the
 * content passes them to store.
 */
#include "widgets/Module1_Tooltips.h"

#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "widgets/LeadingNumber.h"

#include <QFile>
#include <QRegularExpression>

namespace Module1 {

std::vector<TooltipEntry> TooltipTable(11);
bool Tooltips_Loaded = false;

namespace {

constexpr auto kCrLf = "\r\n";

QString trimSpaces(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

enum class LineKind { Text, Header, Bad };

// Classifies one trimmed line; for a header gives its number and title.
LineKind classify(const QString& line, int& number, QString& title)
{
    qsizetype open = line.indexOf(QLatin1Char('['));
    qsizetype close = line.indexOf(QLatin1Char(']'));
    if (open < 0 || close < 0)
        return LineKind::Text;
    if (close < open)
        return LineKind::Bad;
    std::optional<double> n = widgets::wholeNumber(QStringView(line).mid(open + 1, close - open - 1));
    // Brackets around something that does not read as a number are ordinary text, so they do not
    // spoil the file.
    if (!n)
        return LineKind::Text;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested before the
    // cast, because converting a double that does not fit an int is undefined.
    double rounded = std::nearbyint(*n);
    if (rounded < 0 || rounded > kMaxTooltipNumber)
        return LineKind::Bad;
    number = static_cast<int>(rounded);
    title = trimSpaces(line.mid(close + 1));
    return LineKind::Header;
}

void store(std::vector<TooltipEntry>& table, int number, const QString& title, QString text)
{
    if (text.endsWith(QLatin1String(kCrLf)))
        text.chop(2);
    // Number 14 grows a table of 11 entries to 15; the entries skipped over stay empty.
    if (table.size() <= static_cast<size_t>(number))
        table.resize(static_cast<size_t>(number) + 1);
    table[static_cast<size_t>(number)] = {title, text};
}

} // namespace

std::optional<std::vector<TooltipEntry>> parseTooltips(const QString& content)
{
    std::vector<TooltipEntry> table(11);
    int current = 0;
    QString title;
    QString text;
    // CR LF is tried first, so that the pair counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = content.split(lineBreak);
    for (const QString& raw : lines) {
        QString line = trimSpaces(raw);
        int number = 0;
        QString headerTitle;
        switch (classify(line, number, headerTitle)) {
        case LineKind::Bad:
            return std::nullopt;
        case LineKind::Header:
            // A header ends the tooltip before it. The first header therefore stores entry 0, even
            // when no text came before it, and a later "[0]" overwrites that.
            store(table, current, title, text);
            current = number;
            title = headerTitle;
            text.clear();
            break;
        case LineKind::Text:
            if (!line.isEmpty())
                text += line + QLatin1String(kCrLf);
            break;
        }
    }
    // No header follows the last tooltip, so it is stored here.
    store(table, current, title, text);
    return table;
}

void Load_Tooltips()
{
    resetTooltips();
    QFile file(platform::joinPath(platform::resourceDir(), QStringLiteral("tooltips.txt")));
    // Stays empty when the file does not open, the read fails or the content is malformed, so one
    // test below covers all three.
    std::optional<std::vector<TooltipEntry>> table;
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            table = parseTooltips(platform::decodeText(bytes));
    }
    if (!table) {
        platform::services().dialogs->msgBox(QStringLiteral("Error loading tooltips"),
                                             platform::vbExclamation);
        return;
    }
    TooltipTable = std::move(*table);
    Tooltips_Loaded = true;
}

void resetTooltips()
{
    TooltipTable.assign(11, TooltipEntry{});
    Tooltips_Loaded = false;
}

} // namespace Module1
