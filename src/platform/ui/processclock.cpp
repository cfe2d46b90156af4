#include "platform/ui/processclock.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

namespace {
// Fallback clock: started while the libraries are loaded, before main runs.
QElapsedTimer &loadClock()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
[[maybe_unused]] const bool loadClockStarted = (loadClock(), true);

#if defined(Q_OS_LINUX)
// Process age from /proc: the start time in clock ticks since boot (field 22
// of /proc/self/stat) against the system's uptime. Ten-millisecond resolution.
qint64 procAge()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    // The command name (field 2) may hold spaces; count fields after its ')'.
    const qsizetype close = s.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    // fields[0] is field 3 (state), so field 22 is fields[19].
    if (fields.size() < 20)
        return -1;
    bool ok = false;
    const qulonglong startTicks = fields[19].toULongLong(&ok);
    const long hz = sysconf(_SC_CLK_TCK);
    if (!ok || hz <= 0)
        return -1;
    const QList<QByteArray> up = uptime.readAll().split(' ');
    const double upSeconds = up.value(0).toDouble(&ok);
    if (!ok)
        return -1;
    const double age = upSeconds - double(startTicks) / double(hz);
    return age < 0 ? -1 : qint64(age * 1000.0);
}
#endif

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget *w, std::function<void(qint64)> done) : QObject(w), m_done(std::move(done)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_fired) {
            m_fired = true;
            // Report once the paint has been flushed to the window system.
            QTimer::singleShot(0, this, [this] {
                m_done(MillisecondsSinceProcessStart());
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void(qint64)> m_done;
    bool m_fired = false;
};
}  // namespace

qint64 MillisecondsSinceProcessStart()
{
#if defined(Q_OS_LINUX)
    const qint64 age = procAge();
    if (age >= 0)
        return age;
#endif
    return loadClock().elapsed();
}

void WhenFirstShown(QWidget *window, std::function<void(qint64)> done)
{
    if (!window || !done)
        return;
    window->installEventFilter(new FirstPaintWatch(window, std::move(done)));
}
