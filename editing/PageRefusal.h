#pragma once

#include <QString>

// What a refused check of an editor page tells the user: the message box text and the red error
// frame that points at the bad value (0..6 on the Date Setup page, 7 on the hour list, where
// `row` names the hour row the frame moves onto).
struct PageRefusal
{
    QString message;
    int frame = -1;
    int row = -1;
};
