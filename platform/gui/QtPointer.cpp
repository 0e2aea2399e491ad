#include "platform/gui/QtPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {

class QtPointer : public Pointer
{
public:
    std::optional<QPoint> position() const override
    {
        if (!QGuiApplication::primaryScreen())
            return std::nullopt;
        return QCursor::pos();
    }
};

} // namespace

std::unique_ptr<Pointer> makeQtPointer()
{
    return std::make_unique<QtPointer>();
}

} // namespace platform
