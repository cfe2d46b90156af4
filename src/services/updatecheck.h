#pragma once
// The update check without its window: the installed version file, the
// published list, their comparison, the update page address, and the download
// of the list (asynchronous, with a time limit, so an offline check never
// holds the window for long).
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

enum TUpdateType { utProgram, utHelp, utPalette };

struct TVersionInfo {
    QString Name;
    qint32 Major = 0;
    qint32 Minor = 0;
    qint32 Release = 0;
    QString Filename;
    QString URL;
    QString History;
    TUpdateType updateType = utProgram;

    QString VersionText() const;  // "Major.Minor.Release"
};

struct TUpdateComparison {
    bool foundNewFreeVersion = false;
    bool foundNewPayedVersion = false;
    TVersionInfo installed;
    TVersionInfo bestFree;
    TVersionInfo bestPaid;
    QString Status() const;  // "FreeAndPayed", "Free", "Payed" or "None"
};

// Everything the check needs from the settings.
struct TUpdateCheckSettings {
    QString pathData;     // folder where the downloaded list is kept until compared
    QString installPath;  // folder of "CurrentVersion.xml"
    QString language;     // current language code, sent to the update page
    QUrl server;          // base address of the update server
    int timeoutMs = 15000;
};

namespace updatecheck {

// The maker's update server; a setting may name another.
QString DefaultServer();
// The settings key of the server address.
QString ServerSettingName();
// The user's setting, else the machine-wide one, else the maker's server.
QString ConfiguredServer();

// https anywhere; plain http only to this machine (the tests' server).
bool IsAllowedUrl(const QUrl &url);
QUrl ListUrl(const QUrl &server);
QUrl PageUrl(const QUrl &server, const QString &language, const TVersionInfo &installed, const QString &status);

QString DownloadedListFile(const QString &pathData);
QString InstalledVersionFile(const QString &installPath);

// False when the file is missing or unreadable; no ProgramRelease element gives 0.0.0.
bool ReadInstalledVersion(const QString &fileName, TVersionInfo *installed, QString *error);
// False with a reason for a document that is no list of versions.
bool ReadUpdateList(const QByteArray &xml, std::vector<TVersionInfo> *entries, QString *error);
TUpdateComparison Compare(const TVersionInfo &installed, const std::vector<TVersionInfo> &published);

// Largest list or page accepted from the server.
constexpr qint64 kMaxDownload = 2 * 1024 * 1024;

}  // namespace updatecheck

// One GET with safe redirects, a size limit and a time limit.
class TUpdateDownload : public QObject {
    Q_OBJECT
public:
    explicit TUpdateDownload(QObject *parent = nullptr);
    ~TUpdateDownload() override;

    void Start(const QUrl &url, int timeoutMs);
    void Abort();
    bool IsRunning() const { return !m_reply.isNull(); }

signals:
    void finished(bool ok, const QByteArray &data, const QString &error);

private:
    QNetworkAccessManager *m_net;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer;
    QByteArray m_data;
};
