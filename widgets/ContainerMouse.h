#pragma once

#include <QObject>

class DrawnCheckGroup;
class QWidget;

// Hands the left presses and releases that reach a container itself (its drawn boxes'
// frames let them through) to its DrawnCheckGroup, at the container's pixels; the second press of
// a double click is no press of its own. Owned by the container.
class ContainerMouse : public QObject
{
public:
    ContainerMouse(QWidget* container, DrawnCheckGroup* group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_container;
    DrawnCheckGroup* m_group;
};
