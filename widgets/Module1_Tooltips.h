#pragma once

#include <QString>

#include <optional>
#include <vector>

// The help tooltips of the editor's "?" pictures, read once at start-up from "tooltips.txt" in
// the resource folder.
//
// The file: lines of text, each trimmed of spaces. "[n] Title" starts tooltip n (n a number,
// rounded halves to even; anything before the "[" is ignored); the following non-empty lines are
// its text; "--" in the text is a gap of 8 pixels. Lines before the first header are tooltip 0.
// A later tooltip with the same number wins.
namespace Module1 {

struct TooltipEntry
{
    QString Title;
    // The text lines joined by CR LF, none after the last.
    QString Text;
};

// Indexed by tooltip number; at least entries 0 to 10, more when the file names higher numbers.
extern std::vector<TooltipEntry> TooltipTable;
// True only when "tooltips.txt" was read whole without error; no tooltip is shown while false.
extern bool Tooltips_Loaded;

// Header numbers above this are refused like a table that cannot be allocated.
inline constexpr int kMaxTooltipNumber = 9999;

// Start-up: reads "tooltips.txt" into TooltipTable and sets Tooltips_Loaded. On failure (no file,
// a read error, a malformed header) says "Error loading tooltips" and leaves no tooltips.
void Load_Tooltips();

// The table that `content` describes, or nothing when it is malformed: a line whose first "]"
// stands before its first "[", or a header number that is negative or above kMaxTooltipNumber.
std::optional<std::vector<TooltipEntry>> parseTooltips(const QString& content);

// For tests: the state before Load_Tooltips (entries 0 to 10 empty, not loaded).
void resetTooltips();

} // namespace Module1
