#pragma once

#include <QObject>

namespace platform {

// The direct child of `parent` of one of the window layer's helper classes (which have no
// meta-object for findChild to tell them by); nullptr when it has none.
template <class T>
T* helperOf(QObject* parent)
{
    for (QObject* child : parent->children())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

} // namespace platform
