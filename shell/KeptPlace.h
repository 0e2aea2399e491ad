#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// A place the settings keep from one run to the next: the toolbar's, the toolbar's place before
// its last hide, the text box window's. It changes only through these calls, and each change
// moves Settings::placeChanges(), so the writes about two seconds after a change take every new
// place, however it came; setting the place it already holds is no change.
class KeptPlace
{
public:
    KeptPlace() = default;
    // Holds `place` from the start, as no change.
    explicit KeptPlace(const QRect& place) : m_place(place) {}

    const QRect& rect() const { return m_place; }
    bool isValid() const { return m_place.isValid(); }
    QPoint topLeft() const { return m_place.topLeft(); }

    void set(const QRect& place);
    void moveTopLeft(const QPoint& at) { set(QRect(at, m_place.size())); }
    void moveBy(const QPoint& by) { set(m_place.translated(by)); }
    void setSize(const QSize& size) { set(QRect(m_place.topLeft(), size)); }

private:
    QRect m_place;
};
