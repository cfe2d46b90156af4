#pragma once
// Secrets such as the AI service key live in the desktop keyring, never in a
// settings file. When no keyring answers, a secret is kept for this session
// only and the caller can tell the user so.
#include <QHash>
#include <QString>
#include <memory>

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The stored secret, or an empty string when none is stored.
    virtual QString readSecret(const QString &name) = 0;
    // An empty value removes the secret. False when the keyring refused it and
    // the value is held for this session only.
    virtual bool writeSecret(const QString &name, const QString &value) = 0;
    // True once the keyring failed to answer and secrets stay in memory.
    virtual bool sessionOnly() const = 0;
};

// Keeps secrets in memory; tests use it, and the keyring store falls back to it.
class MemorySecretStore : public SecretStore {
public:
    QString readSecret(const QString &name) override { return m_values.value(name); }
    bool writeSecret(const QString &name, const QString &value) override
    {
        if (value.isEmpty())
            m_values.remove(name);
        else
            m_values.insert(name, value);
        return true;
    }
    bool sessionOnly() const override { return true; }

private:
    QHash<QString, QString> m_values;
};

// The desktop keyring through QtKeychain, waited for with a time limit.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service, int timeoutMs = 5000);
    QString readSecret(const QString &name) override;
    bool writeSecret(const QString &name, const QString &value) override;
    bool sessionOnly() const override { return m_sessionOnly; }

private:
    QString m_service;
    int m_timeoutMs;
    bool m_sessionOnly = false;
    MemorySecretStore m_session;
    // Answers already given by the keyring, so that re-reading the settings
    // (New, every open) does not ask the keyring again.
    QHash<QString, QString> m_known;
};

// The program's store: the keyring unless a test installed another one.
SecretStore &secretStore();
void setSecretStore(std::shared_ptr<SecretStore> store);
