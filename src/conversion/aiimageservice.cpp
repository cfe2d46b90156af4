/*
 * Talks to the image-generation service and turns its answer into a picture. requestImage posts
 * the JSON body from RequestBody with the key, and track registers the reply in m_replies under
 * its identifier. finishedReply takes the reply out again, sorts out size, redirection and network
 * failures, and then hands the body to ParseAnswer. An answer with inline base64 data is decoded
 * at once, while an answer with an address starts download under the same identifier; either path
 * ends in pictureReceived, noPicture or failed. cancelAll and the destructor empty m_replies
 * before aborting, so a late finished signal finds nothing to report.
 */
#include "conversion/aiimageservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "document/base/boundedpicture.h"

namespace aiimage {

bool AddressAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

// An empty prompt falls back to the example text, and the pixel-art prefix is then put in front of
// whichever text was chosen.
QString PromptToSend(const QString &prompt, const QString &example, bool pixelArt)
{
    const QString text = prompt.isEmpty() ? example : prompt;
    return pixelArt ? PixelArtPrefix + text : text;
}

QByteArray RequestBody(const QString &prompt)
{
    // The service hands the picture back inline as base64 PNG data.
    QJsonObject o;
    o.insert(QStringLiteral("model"), Model);
    o.insert(QStringLiteral("prompt"), prompt);
    // One picture per request, so ParseAnswer only reads the first entry of "data".
    o.insert(QStringLiteral("n"), 1);
    o.insert(QStringLiteral("size"), QStringLiteral("1024x1024"));
    o.insert(QStringLiteral("quality"), QStringLiteral("standard"));
    o.insert(QStringLiteral("response_format"), QStringLiteral("b64_json"));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The checks run in a fixed order and the first match decides: unreadable JSON, an "error" object,
// an empty "data" array, inline data in the first entry, an address in it, and otherwise a result
// without a picture. Every Invalid answer carries a text in error.
Answer ParseAnswer(const QByteArray &body)
{
    Answer a;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        a.error = QStringLiteral("The service's answer cannot be read.");
        return a;
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("error")).isObject()) {
        const QString m = root.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        // A service message is cut to 500 characters before it reaches the user, and an error
        // object without a message gets a fixed text.
        a.error = m.isEmpty() ? QStringLiteral("The service reported an error.") : m.left(500);
        return a;
    }
    const QJsonArray data = root.value(QStringLiteral("data")).toArray();
    if (data.isEmpty()) {
        a.kind = Answer::NoImage;
        return a;
    }
    const QJsonObject first = data.first().toObject();
    const QString b64 = first.value(QStringLiteral("b64_json")).toString();
    if (!b64.isEmpty()) {
        // AbortOnBase64DecodingErrors makes a stray character fail the whole decode instead of
        // being skipped, so damaged data is reported here and not as a broken image later.
        const auto decoded = QByteArray::fromBase64Encoding(b64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            a.error = QStringLiteral("The picture in the answer is damaged.");
            return a;
        }
        a.kind = Answer::Picture;
        a.pictureData = *decoded;
        return a;
    }
    const QString url = first.value(QStringLiteral("url")).toString();
    if (!url.isEmpty()) {
        a.kind = Answer::Address;
        a.address = QUrl(url);
        return a;
    }
    a.kind = Answer::NoImageInResult;
    return a;
}

// On failure the image is null and error holds boundedpicture's reason; callers test isNull, not
// error.
QImage DecodePicture(const QByteArray &data, QString &error)
{
    boundedpicture::Result read = boundedpicture::Read(data);
    if (!read.ok()) {
        error = read.error;
        return QImage();
    }
    return std::move(read.image);
}

Client::Client(QObject *parent) : QObject(parent), m_net(new QNetworkAccessManager(this)), m_address(DefaultAddress)
{
    // Every hop is vetted by track(): the service request follows none (its
    // key would go along), the picture download only to allowed addresses.
    m_net->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

Client::~Client()
{
    // The keys are copied and the map emptied before any abort, and each reply is disconnected
    // from this client, so a dying client emits nothing; unlike cancelAll, no cancelled signal
    // goes out.
    const auto replies = m_replies.keys();
    m_replies.clear();
    for (QNetworkReply *r : replies) {
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

// Both values go to setTransferTimeout of requests started afterwards; requests already running
// keep theirs.
void Client::setTimeouts(int requestMs, int downloadMs)
{
    m_requestMs = requestMs;
    m_downloadMs = downloadMs;
}

QUuid Client::requestImage(const QString &prompt)
{
    const QUuid id = QUuid::createUuid();
    if (!AddressAllowed(m_address)) {
        emit failed(id, QStringLiteral("The address of the AI service must begin with https://."));
        return QUuid();
    }
    QNetworkRequest req(m_address);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Only this request carries the key, because download builds its request without it.
    req.setRawHeader("Authorization", "Bearer " + m_key.toUtf8());
    req.setTransferTimeout(m_requestMs);
    // The manual policy overrides the manager's default for this request: a redirection is not
    // followed, and the reply ends with its 3xx status, which finishedReply turns into a failure.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The request is registered at once, so isRunning turns true and cancelAll can reach it.
    track(m_net->post(req, RequestBody(prompt)), id, false);
    return id;
}

void Client::download(QUuid id, const QUrl &url)
{
    if (!AddressAllowed(url)) {
        emit failed(id, QStringLiteral("The picture's address does not use HTTPS; it was not fetched."));
        return;
    }
    // The key is for the service only, never for the picture's host.
    QNetworkRequest req(url);
    req.setTransferTimeout(m_downloadMs);
    // With the user-verified policy every hop stops at the redirected handler in track, which lets
    // it go on only to an address AddressAllowed accepts, at most MaxRedirects times.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(MaxRedirects);
    track(m_net->get(req), id, true);
}

void Client::track(QNetworkReply *reply, QUuid id, bool isDownload)
{
    // The pending entry marks a reply as still wanted: finishedReply ignores replies that are no
    // longer in m_replies.
    m_replies.insert(reply, Pending{id, isDownload});
    const qint64 limit = isDownload ? MaxPictureBytes : MaxAnswerBytes;
    // total is -1 while the size is unknown, so the running count received is checked too. With
    // the 32 MiB picture limit, a download stops as soon as more than 33554432 bytes have arrived
    // or are announced. The tooBig property tells finishedReply why the reply was aborted.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, limit](qint64 received, qint64 total) {
        if (received > limit || total > limit) {
            reply->setProperty("tooBig", true);
            reply->abort();
        }
    });
    // Only a download can go on here, and redirectAllowed resumes the hop. Otherwise the target,
    // without user info and query, is kept for the failure message and the reply is aborted.
    connect(reply, &QNetworkReply::redirected, this, [reply, isDownload](const QUrl &next) {
        if (isDownload && AddressAllowed(next)) {
            emit reply->redirectAllowed();
            return;
        }
        reply->setProperty("refusedRedirect", next.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishedReply(reply); });
}

// The map is copied and cleared first, so the finished handlers of aborted replies see them as
// gone; each pending identifier then gets one cancelled signal.
void Client::cancelAll()
{
    const auto replies = m_replies;
    m_replies.clear();
    for (auto it = replies.begin(); it != replies.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
        emit cancelled(it.value().id);
    }
}

void Client::finishedReply(QNetworkReply *reply)
{
    // Deletion is scheduled first so that every return below frees the reply. A reply missing from
    // m_replies was cancelled and reports nothing.
    reply->deleteLater();
    if (!m_replies.contains(reply))
        return;
    const Pending p = m_replies.take(reply);
    // Both abort reasons set by track are checked before the error code, since an abort leaves
    // OperationCanceledError, which would otherwise read as a timeout below.
    if (reply->property("tooBig").toBool()) {
        emit failed(p.id, p.download ? QStringLiteral("The picture is too big.")
                                     : QStringLiteral("The service's answer is too big."));
        return;
    }
    const QVariant refused = reply->property("refusedRedirect");
    if (refused.isValid()) {
        emit failed(p.id, p.download ? QStringLiteral("The picture's address redirects to an address that does not use "
                                                      "HTTPS; it was not followed: %1")
                                           .arg(refused.toString())
                                     : QStringLiteral("The service redirected the request to another address; it "
                                                      "was not followed: %1")
                                           .arg(refused.toString()));
        return;
    }
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    // The status is 0 when no HTTP answer arrived.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without following, a redirection arrives as its status: the key is
    // meant for the configured service alone.
    if (!p.download && status >= 300 && status < 400) {
        // A relative target is resolved against the request's address, so "/v2/x" on the default
        // address gives the same host with the path /v2/x. User info and query are left out of the
        // message.
        const QUrl next = reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        emit failed(p.id, QStringLiteral("The service redirected the request to another address; it was not "
                                         "followed: %1")
                              .arg(next.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
        return;
    }
    // Only an error without a body fails here. An error status with a body goes on, so that the
    // service's own message from ParseAnswer is shown. A transfer timeout ends as
    // OperationCanceledError.
    if (reply->error() != QNetworkReply::NoError && body.isEmpty()) {
        emit failed(p.id, reply->error() == QNetworkReply::OperationCanceledError
                              ? QStringLiteral("The service did not answer in time.")
                              : reply->errorString());
        return;
    }
    if (p.download) {
        // A download needs a clean reply: any error, or a status of 400 or more, fails with that
        // status whatever the body holds.
        if (status >= 400 || reply->error() != QNetworkReply::NoError) {
            emit failed(p.id, QStringLiteral("The picture cannot be fetched (%1).").arg(status));
            return;
        }
        QString error;
        const QImage picture = DecodePicture(body, error);
        if (picture.isNull())
            emit failed(p.id, error);
        else
            emit pictureReceived(p.id, picture);
        return;
    }
    const Answer a = ParseAnswer(body);
    switch (a.kind) {
    case Answer::Invalid:
        emit failed(p.id, status >= 400 && a.error.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : a.error);
        return;
    case Answer::NoImage:
        emit noPicture(p.id, QStringLiteral("No image returned."));
        return;
    case Answer::NoImageInResult:
        emit noPicture(p.id, QStringLiteral("No image in result."));
        return;
    // The address answer starts a second request under the same identifier, so the caller still
    // waits for one final signal with it.
    case Answer::Address:
        download(p.id, a.address);
        return;
    case Answer::Picture: {
        QString error;
        const QImage picture = DecodePicture(a.pictureData, error);
        if (picture.isNull())
            emit failed(p.id, error);
        else
            emit pictureReceived(p.id, picture);
        return;
    }
    }
}

}  // namespace aiimage
