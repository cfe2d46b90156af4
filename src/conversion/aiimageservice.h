#pragma once
// The client of the AI image service: one image-generation request per call,
// answered asynchronously. Requests go only over HTTPS (plain HTTP only to
// 127.0.0.1, which the tests use) and every redirection hop is held to the
// same rule; the service request follows no redirection at all, so that the
// key reaches the configured service only. Answers and pictures are bounded in size
// and time, and a picture's declared size is checked before it is decoded.
// The key is held in memory only and never written to a log or a file.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>

class QNetworkAccessManager;
class QNetworkReply;

namespace aiimage {

inline const QString DefaultAddress = QStringLiteral("https://api.openai.com/v1/images/generations");
inline const QString Model = QStringLiteral("dall-e-3");
// The setting that may name another address.
inline const QString AddressSetting = QStringLiteral("AiImageServiceAddress");
// Written before the prompt of a pixel-art request, in this language whatever
// the interface language.
inline const QString PixelArtPrefix = QStringLiteral(
    "Erstelle ein grob gepixeltes Bild, ca. 50x50 Pixel. Es soll einen reinen weissen Hintergrund haben. Das Motiv: ");

constexpr qint64 MaxAnswerBytes = 48 * 1024 * 1024;
constexpr qint64 MaxPictureBytes = 32 * 1024 * 1024;
// Hops a picture download may take; the service request takes none.
constexpr int MaxRedirects = 5;

// Whether requests may go to this address.
bool AddressAllowed(const QUrl &url);
// The prompt as sent: the example text when empty, with the pixel-art prefix.
QString PromptToSend(const QString &prompt, const QString &example, bool pixelArt);
// The request body.
QByteArray RequestBody(const QString &prompt);

// What an answer held.
struct Answer {
    enum Kind { Picture, Address, NoImage, NoImageInResult, Invalid } kind = Invalid;
    QByteArray pictureData;  // Picture
    QUrl address;            // Address
    QString error;           // Invalid
};
Answer ParseAnswer(const QByteArray &body);
// Decodes picture data after checking its declared size; error on failure.
QImage DecodePicture(const QByteArray &data, QString &error);

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(QObject *parent = nullptr);
    ~Client() override;

    void setAddress(const QUrl &url) { m_address = url; }
    QUrl address() const { return m_address; }
    void setApiKey(const QString &key) { m_key = key; }
    bool hasKey() const { return !m_key.isEmpty(); }
    void setTimeouts(int requestMs, int downloadMs);

    // Starts a request; the answer comes as one of the signals below with
    // the same identifier. A null identifier when it could not start (the
    // failure has then been signalled already).
    QUuid requestImage(const QString &prompt);
    void cancelAll();
    bool isRunning() const { return !m_replies.isEmpty(); }

signals:
    void pictureReceived(QUuid id, const QImage &picture);
    // "No image returned." or "No image in result.": the answer held no picture.
    void noPicture(QUuid id, const QString &message);
    void failed(QUuid id, const QString &message);
    void cancelled(QUuid id);

private:
    void track(QNetworkReply *reply, QUuid id, bool download);
    void finishedReply(QNetworkReply *reply);
    void download(QUuid id, const QUrl &url);

    QNetworkAccessManager *m_net;
    QUrl m_address;
    QString m_key;
    int m_requestMs = 180000;
    int m_downloadMs = 60000;
    struct Pending {
        QUuid id;
        bool download = false;
    };
    QHash<QNetworkReply *, Pending> m_replies;
};

}  // namespace aiimage
