#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The words of a command line and the program its first word names, as the desktop's entries
// and the links' commands spell them. Reads the search path and the file system only.
namespace CommandLine {

// The program a command line's first word names: an existing program file by its absolute path
// (a relative name with a "/" counts from the current folder), or a bare name found in the
// search path. Nothing for a word that could be taken for an option.
std::optional<QString> programOfWord(const QString& word);

// Splits a command line into its words by the quoting rules of a desktop entry's Exec key:
// words are separated by blanks; a word may be quoted in double quotes, inside which a
// backslash takes the next character ("\"", "\\", "\$", "\`") literally; outside quotes every
// character stands for itself. Nothing is expanded: "$(…)", ";" and "*" are plain characters.
// Nothing when a quote is not closed; an empty list for a blank line.
std::optional<QStringList> split(const QString& line);

} // namespace CommandLine
