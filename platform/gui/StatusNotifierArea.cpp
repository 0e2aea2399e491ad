#include "platform/gui/StatusNotifierArea.h"

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace platform {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
constexpr char kWatcherInterface[] = "org.kde.StatusNotifierWatcher";

// The first answer decides where the icon goes, as Qt's own question does just before or after
// it; a watcher that has not answered by then counts as none (the toolbar then shrinks instead
// of hiding where it could not be found).
constexpr int kFirstAnswerMs = 2000;

// The watcher's IsStatusNotifierHostRegistered, asked of its present owner only (a watcher the
// bus could start on demand is not started by the question).
QDBusMessage hostQuestion()
{
    QDBusMessage m = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
    m.setArguments(
        {QString::fromLatin1(kWatcherInterface), QStringLiteral("IsStatusNotifierHostRegistered")});
    m.setAutoStartService(false);
    return m;
}

bool hostAnswer(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage &&
           qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toBool();
}

} // namespace

// The watcher's signals for a host coming and going, relayed from whichever program owns the
// watcher's name at the time.
class StatusNotifierWatcherSignals : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    explicit StatusNotifierWatcherSignals(const QDBusConnection& bus)
        : QDBusAbstractInterface(kWatcherService, kWatcherPath, kWatcherInterface, bus, nullptr)
    {}

Q_SIGNALS:
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();
};

StatusNotifierArea::StatusNotifierArea(std::function<void()> changed) : m_changed(std::move(changed))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Watched before the first question, so that no change falls between its answer and the
    // events.
    m_name.setConnection(bus);
    m_name.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_name.addWatchedService(kWatcherService);
    connect(&m_name, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                ++m_asked;
                if (newOwner.isEmpty())
                    setHost(false);
                else
                    askHost();
            });
    m_signals = std::make_unique<StatusNotifierWatcherSignals>(bus);
    connect(m_signals.get(), &StatusNotifierWatcherSignals::StatusNotifierHostRegistered, this,
            &StatusNotifierArea::askHost);
    connect(m_signals.get(), &StatusNotifierWatcherSignals::StatusNotifierHostUnregistered, this,
            &StatusNotifierArea::askHost);
    m_host = hostAnswer(bus.call(hostQuestion(), QDBus::Block, kFirstAnswerMs));
}

StatusNotifierArea::~StatusNotifierArea() = default;

void StatusNotifierArea::askHost()
{
    const quint64 question = ++m_asked;
    auto* pending =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(hostQuestion()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, question] {
        pending->deleteLater();
        if (question == m_asked)
            setHost(hostAnswer(pending->reply()));
    });
}

void StatusNotifierArea::setHost(bool host)
{
    if (host == m_host)
        return;
    m_host = host;
    if (m_changed)
        m_changed();
}

} // namespace platform

#include "StatusNotifierArea.moc"
