// The secret store without a keyring: secrets stay for the session, nothing on disk.
#include <QCoreApplication>
#include <QTest>

#include "platform/secretstore.h"

class TestSecretStore : public QObject {
    Q_OBJECT
private slots:
    void noKeyringKeepsSecretForTheSession();
    void memoryStore();
};

void TestSecretStore::noKeyringKeepsSecretForTheSession()
{
    // No session bus: no keyring can answer.
    KeychainSecretStore store(QStringLiteral("Velmora test %1").arg(QCoreApplication::applicationPid()), 2000);
    // With the bus unreachable the read finds nothing and the store reports itself session-only.
    // writeSecret then returns false because nothing reaches a keyring, yet the value stays
    // readable for the session, and writing an empty string removes it.
    QVERIFY(store.readSecret("OpenAiKey").isEmpty());
    QVERIFY(store.sessionOnly());
    QVERIFY(!store.writeSecret("OpenAiKey", "sk-session-only"));
    QCOMPARE(store.readSecret("OpenAiKey"), QStringLiteral("sk-session-only"));
    QVERIFY(!store.writeSecret("OpenAiKey", QString()));
    QVERIFY(store.readSecret("OpenAiKey").isEmpty());
}

void TestSecretStore::memoryStore()
{
    MemorySecretStore store;
    // The memory store reports success for each write, and writing an empty string erases the
    // entry.
    QVERIFY(store.writeSecret("a", "1"));
    QCOMPARE(store.readSecret("a"), QStringLiteral("1"));
    QVERIFY(store.writeSecret("a", QString()));
    QVERIFY(store.readSecret("a").isEmpty());
}

int main(int argc, char **argv)
{
    // The bus address is pointed at a path that does not exist before the application object is
    // made, so no keyring can answer.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus");
    QCoreApplication app(argc, argv);
    TestSecretStore t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_secretstore.moc"
