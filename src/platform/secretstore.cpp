/*
 * Keeps secrets in the desktop keyring through QtKeychain, whose jobs answer asynchronously;
 * runJob waits for each one in a local event loop with a time limit. KeychainSecretStore caches
 * each keyring answer in m_known. The first job that fails or times out turns the store
 * session-only for good, and after that the in-memory store serves every call. secretStore creates
 * the keyring store on first use unless setSecretStore installed another.
 */
#include "platform/secretstore.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a keychain job to its end or to the time limit. The job deletes itself
// when it finishes, even after the time limit, so a late answer finds no
// dangling state.
JobOutcome runJob(QKeychain::Job *job, int timeoutMs)
{
    // This is shared with the lambda, which may still run after this function returned when the
    // job ends past the time limit.
    auto outcome = std::make_shared<JobOutcome>();
    QEventLoop loop;
    // This pointer turns null once the loop is gone, so a late answer does not quit a destroyed
    // loop.
    QPointer<QEventLoop> loopGuard(&loop);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, loopGuard](QKeychain::Job *j) {
        outcome->finished = true;
        outcome->error = j->error();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(j))
            outcome->text = read->textData();
        if (loopGuard)
            loopGuard->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finished inside start() needs no loop; without this check, exec would wait out
    // the whole time limit.
    if (!outcome->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    JobOutcome result = *outcome;
    // The copy that a late lambda still shares is left holding no secret text.
    outcome->text.clear();
    return result;
}

std::shared_ptr<SecretStore> &installedStore()
{
    static std::shared_ptr<SecretStore> store;
    return store;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

QString KeychainSecretStore::readSecret(const QString &name)
{
    if (m_sessionOnly)
        return m_session.readSecret(name);
    if (const auto it = m_known.constFind(name); it != m_known.cend())
        return *it;
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    const JobOutcome r = runJob(job, m_timeoutMs);
    // A missing entry is an answer too: it gives an empty secret, cached like a found one.
    if (r.finished && (r.error == QKeychain::NoError || r.error == QKeychain::EntryNotFound)) {
        const QString value = r.error == QKeychain::NoError ? r.text : QString();
        m_known.insert(name, value);
        return value;
    }
    // Any other error, or a timeout, makes every later call use the memory store.
    m_sessionOnly = true;
    return m_session.readSecret(name);
}

bool KeychainSecretStore::writeSecret(const QString &name, const QString &value)
{
    if (!m_sessionOnly) {
        bool ok = false;
        if (value.isEmpty()) {
            auto *job = new QKeychain::DeletePasswordJob(m_service);
            job->setKey(name);
            const JobOutcome r = runJob(job, m_timeoutMs);
            ok = r.finished && (r.error == QKeychain::NoError || r.error == QKeychain::EntryNotFound);
        } else {
            auto *job = new QKeychain::WritePasswordJob(m_service);
            job->setKey(name);
            job->setTextData(value);
            const JobOutcome r = runJob(job, m_timeoutMs);
            ok = r.finished && r.error == QKeychain::NoError;
        }
        if (ok) {
            m_known.insert(name, value);
            return true;
        }
        // What the keyring already told stays readable for the session.
        for (auto it = m_known.cbegin(); it != m_known.cend(); ++it)
            m_session.writeSecret(it.key(), it.value());
        m_known.clear();
        m_sessionOnly = true;
    }
    // Reached both when the store was already session-only and right after switching; false in
    // either case.
    m_session.writeSecret(name, value);
    return false;
}

SecretStore &secretStore()
{
    auto &store = installedStore();
    if (!store)
        store = std::make_shared<KeychainSecretStore>(QStringLiteral("Velmora"));
    return *store;
}

void setSecretStore(std::shared_ptr<SecretStore> store)
{
    // A reference returned earlier by secretStore() refers to the previous store, which is
    // destroyed here unless another shared pointer holds it.
    installedStore() = std::move(store);
}
