#pragma once

#include <QString>
#include <QtGlobal>

// One slot of the notes table.
struct NoteRecord
{
    // -1 the slot holds a note, 0 it is free (a free slot keeps its old fields until reused).
    qint16 InUse = 0;
    QString NoteTitle;
    // Line breaks are CR LF, in memory and on disk.
    QString NoteText;
    // Day numbers (1 January 2000 = 1) and the minute of the day of the last stored change.
    qint32 CreatedDay = 0;
    qint32 ModifiedDay = 0;
    qint32 ModifiedMinutes = 0;
    // Index into NoteCategories; a value from a file is kept as read, even past the last name.
    quint8 NoteCategory = 0;

    bool operator==(const NoteRecord&) const = default;
};
