/*
 * Holds the update check's parts that work without a window, plus its downloader. They build the
 * list and page URLs from a configured server, read the installed version file and the published
 * list as XML, and compare them into the best free and best paid update. Both readers go through
 * parseXml, which first refuses documents nested too deeply and only then builds a DOM.
 * TUpdateDownload fetches one URL at a time with a size cap and a timeout, checks the scheme of
 * the start address and of every redirect, and drops any earlier request when Start is called
 * again.
 */
#include "services/updatecheck.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include "document/settings/settingsstore.h"

QString TVersionInfo::VersionText() const
{
    // E.g. Major 3, Minor 10, Release 2 gives "3.10.2".
    return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Release);
}

// This string becomes the UpdateStatus item of the page URL.
QString TUpdateComparison::Status() const
{
    if (foundNewFreeVersion && foundNewPayedVersion)
        return QStringLiteral("FreeAndPayed");
    if (foundNewFreeVersion)
        return QStringLiteral("Free");
    if (foundNewPayedVersion)
        return QStringLiteral("Payed");
    return QStringLiteral("None");
}

namespace updatecheck {

QString DefaultServer() { return QStringLiteral("https://www.brandel-media.de/"); }
QString ServerSettingName() { return QStringLiteral("UpdateServer"); }

// The user store is tried before the machine store, and the first non-blank value wins after
// trimming. A store that cannot be opened is skipped. The value is not checked here; Start refuses
// a disallowed scheme later.
QString ConfiguredServer()
{
    for (const auto &store : {settingsstore::openUserStore(), settingsstore::openMachineStore()}) {
        if (!store)
            continue;
        const QString v = SettingsKey(store, settingspath::Base).readString(ServerSettingName()).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return DefaultServer();
}

bool IsAllowedUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host().toLower();
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

namespace {
// The trailing slash makes resolved() append to the server path: base path "/app" would resolve
// "DownloadInfo/x" to "/DownloadInfo/x", while "/app/" gives "/app/DownloadInfo/x".
QUrl serverBase(const QUrl &server)
{
    QUrl base = server;
    if (!base.path().endsWith(u'/'))
        base.setPath(base.path() + u'/');
    return base;
}
}  // namespace

QUrl ListUrl(const QUrl &server) { return serverBase(server).resolved(QUrl(QStringLiteral("DownloadInfo/UpdatesVMD.xml"))); }

// E.g. a query of Language=de&Program=VMD&Version=3.1.0&UpdateStatus=Free.
QUrl PageUrl(const QUrl &server, const QString &language, const TVersionInfo &installed, const QString &status)
{
    QUrl url = serverBase(server).resolved(QUrl(QStringLiteral("DownloadInfo/UpdatePurchaseVMD.php")));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("Language"), language);
    q.addQueryItem(QStringLiteral("Program"), QStringLiteral("VMD"));
    q.addQueryItem(QStringLiteral("Version"), installed.VersionText());
    q.addQueryItem(QStringLiteral("UpdateStatus"), status);
    url.setQuery(q);
    return url;
}

QString DownloadedListFile(const QString &pathData)
{
    return QDir(pathData).filePath(QStringLiteral("WebUpdates.xml"));
}

QString InstalledVersionFile(const QString &installPath)
{
    return QDir(installPath).filePath(QStringLiteral("CurrentVersion.xml"));
}

namespace {

// A missing attribute reads as an empty string and fails. Parsing is base 10 after trimming, and
// *out is untouched on failure.
bool readInt(const QDomElement &e, const char *name, qint32 *out)
{
    bool ok = false;
    const qint32 v = e.attribute(QLatin1StringView(name)).trimmed().toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

// QDomDocument builds and frees its tree recursively, so a document nested a
// few hundred thousand levels deep hangs it or overflows the stack. Our lists
// nest three levels; anything far deeper is refused before the DOM sees it.
constexpr int kMaxXmlDepth = 64;

// Counts open elements with a stream reader and stops at the first one past the limit. A stream
// error makes atEnd() true and ends the loop.
bool nestingTooDeep(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    int depth = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement && ++depth > kMaxXmlDepth)
            return true;
        if (t == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;  // syntax errors are reported by the DOM parser below
}

bool parseXml(const QByteArray &xml, QDomDocument *doc, QString *error)
{
    if (nestingTooDeep(xml)) {
        if (error)
            *error = QStringLiteral("the document nests elements more than %1 levels deep").arg(kMaxXmlDepth);
        return false;
    }
    QString msg;
    int line = 0, column = 0;
    if (!doc->setContent(xml, &msg, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1 (line %2, column %3)").arg(msg).arg(line).arg(column);
        return false;
    }
    return true;
}

}  // namespace

// The result is reset first, so every return leaves either the defaults or complete numbers. The
// read fails for a missing or unopenable file, or one larger than kMaxDownload. Without a
// ProgramRelease element it still succeeds and keeps the default numbers.
bool ReadInstalledVersion(const QString &fileName, TVersionInfo *installed, QString *error)
{
    *installed = TVersionInfo();
    installed->Name = QStringLiteral("Velmora");
    QFile f(fileName);
    if (!f.exists() || f.size() > kMaxDownload || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 cannot be read").arg(fileName);
        return false;
    }
    QDomDocument doc;
    if (!parseXml(f.readAll(), &doc, error))
        return false;
    const QDomElement rel = doc.documentElement().firstChildElement(QStringLiteral("ProgramRelease"));
    if (!rel.isNull()) {
        // Temporaries keep installed unchanged when only some of the three numbers parse.
        qint32 major = 0, minor = 0, release = 0;
        if (!readInt(rel, "Major", &major) || !readInt(rel, "Minor", &minor) || !readInt(rel, "Release", &release)) {
            if (error)
                *error = QStringLiteral("%1: the version numbers are not integers").arg(fileName);
            return false;
        }
        installed->Major = major;
        installed->Minor = minor;
        installed->Release = release;
    }
    return true;
}

// Every child element of Installers counts as an entry, whatever its tag. One bad entry fails the
// whole list, and entries then stays empty because found is moved in only on success.
bool ReadUpdateList(const QByteArray &xml, std::vector<TVersionInfo> *entries, QString *error)
{
    entries->clear();
    QDomDocument doc;
    if (!parseXml(xml, &doc, error))
        return false;
    const QDomElement installers = doc.documentElement().firstChildElement(QStringLiteral("Installers"));
    if (installers.isNull()) {
        if (error)
            *error = QStringLiteral("the list has no Installers element");
        return false;
    }
    std::vector<TVersionInfo> found;
    for (QDomElement e = installers.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        TVersionInfo v;
        v.Name = QStringLiteral("Velmora");
        if (!readInt(e, "Major", &v.Major) || !readInt(e, "Minor", &v.Minor) || !readInt(e, "Release", &v.Release)) {
            if (error)
                *error = QStringLiteral("entry %1 of the list has version numbers that are not integers")
                             .arg(found.size() + 1);
            return false;
        }
        v.URL = e.attribute(QStringLiteral("URL"));
        v.Filename = e.attribute(QStringLiteral("Filename"));
        found.push_back(v);
    }
    *entries = std::move(found);
    return true;
}

// Both bests start at the installed version, so a false flag leaves its field equal to installed.
// Example: installed 3.1.0 with 3.2.0, 3.1.5, 4.0.0 and 5.1.0 published gives bestFree 3.2.0,
// because 3.1.5 is not above it, and bestPaid 5.1.0. Lower majors are ignored.
TUpdateComparison Compare(const TVersionInfo &installed, const std::vector<TVersionInfo> &published)
{
    TUpdateComparison r;
    r.installed = installed;
    r.bestFree = installed;
    r.bestPaid = installed;
    auto newer = [](const TVersionInfo &a, const TVersionInfo &b) {
        if (a.Major != b.Major)
            return a.Major > b.Major;
        if (a.Minor != b.Minor)
            return a.Minor > b.Minor;
        return a.Release > b.Release;
    };
    for (const TVersionInfo &v : published) {
        // Same major: a free update; equal versions keep the earlier entry.
        if (v.Major == installed.Major &&
            (v.Minor > r.bestFree.Minor || (v.Minor == r.bestFree.Minor && v.Release > r.bestFree.Release))) {
            r.bestFree = v;
            r.foundNewFreeVersion = true;
        }
        // A higher major is a paid update; among them the highest version wins.
        if (v.Major > installed.Major && (!r.foundNewPayedVersion || newer(v, r.bestPaid))) {
            r.bestPaid = v;
            r.foundNewPayedVersion = true;
        }
    }
    return r;
}

}  // namespace updatecheck

TUpdateDownload::TUpdateDownload(QObject *parent)
    : QObject(parent), m_net(new QNetworkAccessManager(this)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // The timer covers the whole request. On timeout the reply is marked and aborted, and its
    // finished handler then reports "no answer in time".
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_reply) {
            m_reply->setProperty("vmTimedOut", true);
            m_reply->abort();
        }
    });
}

TUpdateDownload::~TUpdateDownload()
{
    if (m_reply) {
        // Disconnecting before the abort keeps finished from reaching a downloader being
        // destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void TUpdateDownload::Abort()
{
    if (m_reply)
        m_reply->abort();
}

void TUpdateDownload::Start(const QUrl &url, int timeoutMs)
{
    // The previous reply is disconnected, aborted and deleted later, so its result is never
    // emitted.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_data.clear();
    if (!updatecheck::IsAllowedUrl(url)) {
        // Reported after returning, as a network failure would be.
        QTimer::singleShot(0, this, [this, url] {
            emit finished(false, {}, QStringLiteral("address not allowed: %1").arg(url.toDisplayString()));
        });
        return;
    }
    QNetworkRequest req(url);
    // The policy refuses https-to-http redirects, at most 5 redirects are followed, and the
    // redirected handler also aborts any target IsAllowedUrl refuses.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setMaximumRedirectsAllowed(5);
    // The transfer timeout catches a stalled transfer; m_timer limits the request's total time.
    req.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = m_net->get(req);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [reply](const QUrl &to) {
        if (!updatecheck::IsAllowedUrl(to))
            reply->abort();
    });
    // Data is collected as it arrives, and passing kMaxDownload marks the reply and aborts it.
    connect(reply, &QIODevice::readyRead, this, [this, reply] {
        m_data += reply->readAll();
        if (m_data.size() > updatecheck::kMaxDownload) {
            reply->setProperty("vmTooLarge", true);
            reply->abort();
        }
    });
    // Errors are checked in order: timeout first, then size, then the network error. Data is
    // emitted only when there is no error, and clearing m_reply keeps Abort and the destructor
    // away from the deleted reply.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        m_timer->stop();
        if (reply->error() == QNetworkReply::NoError && m_data.size() <= updatecheck::kMaxDownload)
            m_data += reply->readAll();
        QString error;
        if (reply->property("vmTimedOut").toBool())
            error = QStringLiteral("no answer in time");
        else if (reply->property("vmTooLarge").toBool() || m_data.size() > updatecheck::kMaxDownload)
            error = QStringLiteral("the answer is too large");
        else if (reply->error() != QNetworkReply::NoError)
            error = reply->errorString();
        const QByteArray data = error.isEmpty() ? m_data : QByteArray();
        m_data.clear();
        reply->deleteLater();
        m_reply = nullptr;
        emit finished(error.isEmpty(), data, error);
    });
    m_timer->start(timeoutMs);
}
