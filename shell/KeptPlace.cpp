/*
 * Stores a changed place first, then moves Settings::placeChanges(); an equal one does neither.
 */
#include "shell/KeptPlace.h"

#include "shell/Settings.h"

void KeptPlace::set(const QRect& place)
{
    if (place == m_place)
        return;
    m_place = place;
    Settings::placeChanges().move();
}
