// The AI picture dialog against a local test server: the four kinds of
// answer, the time limit and cancel, the store of 40 with its thumbnails,
// and the AI command through the real main window to a new design.
#include <QApplication>
#include <QScopeGuard>
#include <QAbstractButton>
#include <QBuffer>
#include <QLayout>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "aitestserver.h"
#include "conversion/aipicturestore.h"
#include "conversion/ui/aipictureform.h"
#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/pixelartgridfinder.h"
#include "conversion/ui/wizardform.h"
#include "document/settings/settingsstore.h"
#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "services/ui/translationmanagervcl.h"
#include "pixelartfixtures.h"

namespace {

// This key is placed in the document for each setup. The tests check that it reaches the service
// only in the Authorization header and never appears in the log.
const QString Key = QStringLiteral("sk-test-7f3a9c");

// Encodes a picture as PNG bytes in memory, for answers served either inline as base64 or as a
// picture file.
QByteArray png(const QImage &img)
{
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return data;
}

QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Each test's environment: a main-window fixture, a local server, a key in the document (or none),
// and the service address saved in the user settings so the dialog posts to the local server.
// Members are built before the constructor body runs, so server.url() already has its port when
// the setting is written.
struct AiSetup {
    MainFixture f;
    AiTestServer server;
    AiSetup(bool withKey = true)
    {
        StitchDoc->OpenAiKey = withKey ? Key : QString();
        SettingsKey user(settingsstore::openUserStore(), settingspath::Base);
        user.writeString(aiimage::AddressSetting, server.url("/v1/images/generations"));
        // Flushing stores the setting before the dialog is created and reads it.
        user.flush();
    }
    TFAiPicture &dialog()
    {
        TFAiPicture &d = AiPictureDialog(f.w.get());
        // Generous: a loaded machine may be slow to answer even from here.
        d.client().setTimeouts(60000, 60000);
        return d;
    }
    // Sets the JSON answer for the generation path; a later call replaces it.
    void answer(const QByteArray &json) { server.answers.insert("/v1/images/generations", json); }
};

// Polls the event loop for up to 60 seconds until the client is idle, so replies and time limits
// can run.
void waitIdle(TFAiPicture &d) { QTRY_VERIFY_WITH_TIMEOUT(!d.client().isRunning(), 60000); }

}  // namespace

class TestAiPicture : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function. It clears the hooks that drive the AI dialog, the grid finder
    // and the wizard, so a hook capturing a finished test's locals is never called later.
    void cleanup()
    {
        RunAiPictureDialog = nullptr;
        RunGridFinder = nullptr;
        RunConversionWizard = nullptr;
    }

    // The rule being checked: https to any named host, plain http only to the literal 127.0.0.1.
    // Plain http to "localhost" by name, other schemes, and https with no host are refused.
    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://api.example.org/v1/images/generations" << true;
        QTest::newRow("loopback http") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("plain http") << "http://api.example.org/x" << false;
        QTest::newRow("localhost by name") << "http://localhost/x" << false;
        QTest::newRow("ftp") << "ftp://example.org/x" << false;
        QTest::newRow("no host") << "https:///x" << false;
    }
    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(aiimage::AddressAllowed(QUrl(url)), allowed);
    }

    // FileIndex yields the number in a stored name, or -1 when letters stand in its place or the
    // name is too short. ThumbSize fits the longer side to 120 and keeps the aspect, so 1000x10
    // becomes 120x1 (10 × 120 / 1000 = 1.2).
    void storeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("picture") << "AiPicture0012.png" << 12;
        QTest::newRow("thumb") << "AiPictureThumb0039.png" << 39;
        QTest::newRow("letters") << "AiPictureThumbABCD.png" << -1;
        QTest::newRow("short") << "AiPicture1" << -1;
    }
    void storeNames()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(AiPictureStore::FileIndex(name), index);
        QCOMPARE(AiPictureStore::ThumbSize(QSize(1024, 1024)), QSize(120, 120));
        QCOMPARE(AiPictureStore::ThumbSize(QSize(1000, 10)), QSize(120, 1));
    }

    // Each kind of answer: the picture on view, the log line, the store.
    void answers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("logLine");
        // The picture column says whether a picture must end up on view, stored, and shown as a
        // thumbnail.
        QTest::addColumn<bool>("picture");
        QTest::newRow("inline picture") << "inline" << "Image assigned to TImage." << true;
        QTest::newRow("address") << "address" << "Image assigned to TImage." << true;
        QTest::newRow("neither") << "neither" << "No image in result." << false;
        QTest::newRow("empty answer") << "empty" << "No image returned." << false;
        QTest::newRow("not json") << "garbage" << "Error: The service's answer cannot be read." << false;
        QTest::newRow("plain http picture") << "insecure" << "Error: The picture's address does not use HTTPS" << false;
        QTest::newRow("no answer in time") << "silent" << "Error: The service did not answer in time." << false;
    }
    void answers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, logLine);
        QFETCH(bool, picture);
        AiSetup s;
        // Eight by eight cells of 8 pixels give a 64x64 picture. The same bytes are served at
        // /pic.png for the address case.
        const QImage sent = EnlargedPixelArt(8, 8, 8);
        s.server.answers.insert("/pic.png", png(sent));
        // Each kind shapes the generation answer: inline base64, a URL on this server, a data
        // entry with neither, an empty list, non-JSON text, a plain-http URL on another host, or
        // no answer at all.
        if (kind == QLatin1String("inline"))
            s.answer("{\"data\":[{\"b64_json\":\"" + png(sent).toBase64() + "\"}]}");
        else if (kind == QLatin1String("address"))
            s.answer("{\"data\":[{\"url\":\"" + s.server.url("/pic.png").toUtf8() + "\"}]}");
        else if (kind == QLatin1String("neither"))
            s.answer("{\"data\":[{\"revised_prompt\":\"x\"}]}");
        else if (kind == QLatin1String("empty"))
            s.answer("{\"data\":[]}");
        else if (kind == QLatin1String("garbage"))
            s.answer("<html>");
        else if (kind == QLatin1String("insecure"))
            s.answer("{\"data\":[{\"url\":\"http://pictures.example.org/p.png\"}]}");
        else
            s.server.silent << "/v1/images/generations";
        TFAiPicture &d = s.dialog();
        // Short limits make the silent case end after about 1.5 seconds instead of 60.
        if (kind == QLatin1String("silent"))
            d.client().setTimeouts(1500, 1500);
        d.show();
        QVERIFY(d.btnGen->isEnabled());
        QVERIFY(!d.lbYouNeedKey->isVisible());
        d.EditPrompt->setText(QStringLiteral("a red fox"));
        // The thumbnails are locked and the dialog is busy straight after the click, before any
        // answer arrives. Both must clear once the client is idle, whatever the outcome.
        d.btnGenClick();
        QVERIFY(d.thumbsLocked());
        QVERIFY(d.busy());
        waitIdle(d);
        QVERIFY2(d.MemoLog->toPlainText().contains(logLine), qPrintable(d.MemoLog->toPlainText()));
        // The key must not leak into the log, not even inside error text.
        QVERIFY(!d.MemoLog->toPlainText().contains(Key));
        QVERIFY(!d.thumbsLocked());
        QVERIFY(!d.busy());
        QCOMPARE(!d.picture().isNull(), picture);
        AiPictureStore store(d.storeFolder());
        QCOMPARE(store.count(), picture ? 1 : 0);
        QCOMPARE(int(d.thumbnails().size()), picture ? 1 : 0);
        if (picture) {
            // The size matches the 64x64 picture sent. The first stored picture gets index 0, and
            // a square picture gets a 120x120 thumbnail.
            QCOMPARE(d.picture().size(), sent.size());
            QCOMPARE(d.currentIndex(), 0);
            QCOMPARE(QImage(store.thumbPath(0)).size(), QSize(120, 120));
        }
        // The request: the key only in its header, the service's fields.
        const AiTestServer::Seen &req = s.server.requests.first();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.authorization, "Bearer " + Key.toUtf8());
        const QJsonObject body = QJsonDocument::fromJson(req.body).object();
        // These are the body fields the dialog sends when nothing else is chosen.
        QCOMPARE(body.value("model").toString(), QStringLiteral("dall-e-3"));
        QCOMPARE(body.value("size").toString(), QStringLiteral("1024x1024"));
        QCOMPARE(body.value("quality").toString(), QStringLiteral("standard"));
        QCOMPARE(body.value("prompt").toString(), QStringLiteral("a red fox"));
        for (const AiTestServer::Seen &r : s.server.requests.mid(1))
            QVERIFY(r.authorization.isEmpty());
        d.close();
    }

    // Redirections: the service request follows none, so its key reaches no
    // other host; a picture download follows only hops the address rule
    // allows (plain HTTP only to 127.0.0.1), and never carries the key.
    void redirects_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("otherHostRequests");
        QTest::newRow("service 307 to another host")
            << "service" << 307 << "Error: The service redirected the request to another address" << false << 0;
        QTest::newRow("service 302 to another host")
            << "service" << 302 << "Error: The service redirected the request to another address" << false << 0;
        QTest::newRow("service 300 to another host")
            << "service" << 300 << "Error: The service redirected the request to another address" << false << 0;
        // An error status with an address is an error, not a redirection.
        QTest::newRow("service 400 with an address")
            << "service" << 400 << "Error: Error transferring" << false << 0;
        QTest::newRow("service 307 to plain http by name")
            << "service-name" << 307 << "Error: The service redirected the request to another address" << false << 0;
        QTest::newRow("picture 302 to another loopback host")
            << "picture" << 302 << "Image assigned to TImage." << true << 1;
        QTest::newRow("picture 302 to plain http by name")
            << "picture-name" << 302 << "Error: The picture's address redirects to an address that does not use HTTPS"
            << false << 0;
    }
    void redirects()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, logLine);
        QFETCH(bool, picture);
        QFETCH(int, otherHostRequests);
        AiSetup s;
        // A second server on another port stands for another host. It can answer both the
        // generation and the picture, so any request that reaches it is counted.
        AiTestServer other;
        const QImage sent = EnlargedPixelArt(8, 8, 8);
        const QByteArray path = "/v1/images/generations";
        other.answers.insert(path, "{\"data\":[{\"b64_json\":\"" + png(sent).toBase64() + "\"}]}");
        other.answers.insert("/pic.png", png(sent));
        // The "-name" kinds address the second server as localhost, which the address rule refuses
        // over plain http.
        const char *host = kind.endsWith(QLatin1String("-name")) ? "localhost" : "127.0.0.1";
        // Service kinds redirect the generation POST itself. Picture kinds answer with a URL on
        // the first server and redirect that download instead.
        if (kind.startsWith(QLatin1String("service"))) {
            s.server.redirects.insert(path, {status, other.url(path, host).toUtf8()});
        } else {
            s.answer("{\"data\":[{\"url\":\"" + s.server.url("/pic.png").toUtf8() + "\"}]}");
            s.server.redirects.insert("/pic.png", {status, other.url("/pic.png", host).toUtf8()});
        }
        TFAiPicture &d = s.dialog();
        d.show();
        d.EditPrompt->setText(QStringLiteral("a red fox"));
        d.btnGenClick();
        waitIdle(d);
        QVERIFY2(d.MemoLog->toPlainText().contains(logLine), qPrintable(d.MemoLog->toPlainText()));
        QCOMPARE(!d.picture().isNull(), picture);
        // Only the allowed picture redirect reaches the other server, exactly once. Service
        // redirects are never followed, whatever their status, so the key stays with the first
        // server.
        QCOMPARE(int(other.requests.size()), otherHostRequests);
        for (const AiTestServer::Seen &r : other.requests)
            QVERIFY(r.authorization.isEmpty());
        QCOMPARE(s.server.requests.first().authorization, "Bearer " + Key.toUtf8());
        d.close();
    }

    // Without a key, the generate button is disabled and the hint is shown. Setting the key and
    // showing the dialog again enables the button and hides the hint.
    void keyNeeded()
    {
        AiSetup s(false);
        TFAiPicture &d = s.dialog();
        d.show();
        QVERIFY(!d.btnGen->isEnabled());
        QVERIFY(d.lbYouNeedKey->isVisible());
        d.hide();
        StitchDoc->OpenAiKey = Key;
        d.show();
        QVERIFY(d.btnGen->isEnabled());
        QVERIFY(!d.lbYouNeedKey->isVisible());
        d.close();
    }

    // The column of the prompt keeps its 340 pixels where its buttons fit
    // and grows where they do not: every caption whole, in German too.
    void promptColumnFitsItsTexts_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("desktop font") << 0;
        QTest::newRow("large font") << 20;
    }
    void promptColumnFitsItsTexts()
    {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        // The guard restores the font and English even when a failed check returns early from the
        // test.
        const auto restore = qScopeGuard([&] {
            QApplication::setFont(before);
            TTranslationManagerVcl::Instance()->SetLanguageCode(QStringLiteral("en"));
        });
        if (pointSize > 0) {
            QFont large = before;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        AiSetup s;
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        // German is chosen before the dialog is built, so its buttons carry the translated
        // captions checked below.
        tm->SetLanguageCode(QStringLiteral("de"));
        TFAiPicture &d = s.dialog();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Lets pending layout events run, so the widths read below are final.
        QCoreApplication::processEvents();
        auto *column = d.findChild<QWidget *>(QStringLiteral("PanelLeft"));
        QVERIFY(column);
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{d.rbAiStandardPic, d.rbAiPseudoPixelPic, d.btnGen, d.btnCancel}) {
            // The English caption must not appear, which shows the translation took effect.
            QVERIFY2(b->text() != QLatin1String("Interrupt Process"), "translated");
            // Each button must be at least as wide as its minimum size hint, so no caption is cut
            // off.
            QVERIFY2(b->width() >= b->minimumSizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(b->text()).arg(b->width()).arg(b->minimumSizeHint().width())));
        }
        // The column keeps exactly 340 pixels only when its layout's minimum fits within 340; with
        // a 20-point font it must be wider.
        const bool designedHolds = column->layout()->minimumSize().width() <= 340;
        if (designedHolds)
            QCOMPARE(column->width(), 340);
        if (pointSize > 0)
            QVERIFY(column->width() > 340);
        d.close();
    }

    // An empty prompt sends the example; pixel art puts the fixed prefix first.
    void promptSent()
    {
        AiSetup s;
        // An empty data list ends the request quickly; only the prompt that was sent matters here.
        s.answer("{\"data\":[]}");
        TFAiPicture &d = s.dialog();
        d.show();
        d.rbAiPseudoPixelPic->setChecked(true);
        QVERIFY(d.IsPseudoPixelPicture);
        // No text was entered, so the example prompt is sent, preceded by the pixel-art prefix.
        d.btnGenClick();
        waitIdle(d);
        const QJsonObject body = QJsonDocument::fromJson(s.server.requests.last().body).object();
        QCOMPARE(body.value("prompt").toString(), aiimage::PixelArtPrefix + "three pansy flowers in different colours");
        d.rbAiStandardPic->setChecked(true);
        QVERIFY(!d.IsPseudoPixelPicture);
        d.close();
    }

    // Interrupting a request ends the dialog with Ignore and leaves it usable.
    void interrupt()
    {
        AiSetup s;
        s.server.silent << "/v1/images/generations";
        TFAiPicture &d = s.dialog();
        d.show();
        d.btnGenClick();
        // Waiting until the server holds the request makes cancel interrupt a running request
        // rather than an idle dialog.
        QTRY_VERIFY_WITH_TIMEOUT(!s.server.requests.isEmpty(), 60000);
        d.btnCancel->click();
        // After cancel, the result is Ignore, the log records the cancellation, the locks are
        // released and the client has stopped.
        QCOMPARE(d.result(), int(TFAiPicture::IgnoreResult));
        QVERIFY(d.MemoLog->toPlainText().contains(QStringLiteral("Request Canceled, Request-Id:{")));
        QVERIFY(!d.thumbsLocked());
        QVERIFY(!d.busy());
        QVERIFY(!d.client().isRunning());
    }

    // With 40 stored pictures a new one drops 0000 and becomes 0039.
    void storeRotation()
    {
        AiSetup s;
        TFAiPicture &d = s.dialog();
        AiPictureStore store(d.storeFolder());
        // Fills the store to its limit of 40, each picture's red channel equal to its index; each
        // add returns the index it used.
        for (int i = 0; i < 40; ++i)
            QCOMPARE(store.add(solid(4, 2, qRgb(i, 0, 0)), 40, TColor32(0xFFFFFFFFu)), i);
        // A 6x3 blue picture, so its thumbnail keeps the 2:1 aspect as 120x60.
        s.answer("{\"data\":[{\"b64_json\":\"" + png(solid(6, 3, qRgb(0, 0, 255))).toBase64() + "\"}]}");
        d.show();
        QCOMPARE(int(d.thumbnails().size()), 40);
        d.btnGenClick();
        waitIdle(d);
        // The count stays at 40: picture 0 (red 0) was dropped and the rest moved down one, so
        // index 0 holds red 1, index 38 holds red 39, and the new picture sits at 39.
        QCOMPARE(store.count(), 40);
        QCOMPARE(store.maxIndex(), 39);
        QCOMPARE(QImage(store.picturePath(0)).pixel(0, 0), qRgb(1, 0, 0));
        QCOMPARE(QImage(store.picturePath(38)).pixel(0, 0), qRgb(39, 0, 0));
        QCOMPARE(QImage(store.picturePath(39)).pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(QImage(store.thumbPath(39)).size(), QSize(120, 60));
        QCOMPARE(d.currentIndex(), 39);
        const QList<QWidget *> thumbs = d.thumbnails();
        QCOMPARE(int(thumbs.size()), 40);
        // The first thumbnail shown is the newest picture.
        QCOMPARE(thumbs.first()->toolTip(), QStringLiteral("AiPicture 0039"));
        d.close();
    }

    void deletePicture()
    {
        AiSetup s;
        TFAiPicture &d = s.dialog();
        AiPictureStore store(d.storeFolder());
        for (int i = 0; i < 3; ++i)
            store.add(solid(2, 2, qRgb(i, 0, 0)), 40, TColor32(0xFFFFFFFFu));
        // A file whose index is letters is ignored, so the dialog still shows 3 thumbnails.
        QFile junk(QDir(store.folder()).filePath(QStringLiteral("AiPictureThumbABCD.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.close();
        d.show();
        QCOMPARE(int(d.thumbnails().size()), 3);
        // Index 1 is selected and then deleted. Red 2 moves down to index 1, and the selection
        // clears.
        d.ThumbImageClick(1);
        QCOMPARE(d.picture().pixel(0, 0), qRgb(1, 0, 0));
        d.btnDeleteThumbClick();
        QCOMPARE(store.count(), 2);
        QCOMPARE(QImage(store.picturePath(1)).pixel(0, 0), qRgb(2, 0, 0));
        QVERIFY(d.picture().isNull());
        QCOMPARE(d.currentIndex(), -1);
        d.btnDeleteThumbClick();  // none selected: the newest goes
        QCOMPARE(store.count(), 1);
        // The second deletion removed the newest picture, index 1, so only red 0 remains.
        QCOMPARE(QImage(store.picturePath(0)).pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(int(d.thumbnails().size()), 1);
        QStringList messages;
        // With no picture on view, saving only reports a message, which is caught through
        // messageHook.
        d.messageHook = [&](const QString &m) { messages << m; };
        d.BitBtnSavePicClick();
        QCOMPARE(messages, QStringList{QStringLiteral("There is no picture for saving.")});
        d.close();
    }

    // The AI command through the main window: a picture made, then the
    // wizard (or first the grid finder) and a new design; cancel changes nothing.
    void commandToDesign_data()
    {
        QTest::addColumn<bool>("pixelArt");
        QTest::addColumn<bool>("accept");
        QTest::newRow("normal picture") << false << true;
        QTest::newRow("pixel art") << true << true;
        QTest::newRow("cancelled") << false << false;
    }
    void commandToDesign()
    {
        QFETCH(bool, pixelArt);
        QFETCH(bool, accept);
        AiSetup s;
        // Eight by six cells of 8 pixels from seed 3 give a 64x48 picture.
        const QImage sent = EnlargedPixelArt(8, 6, 8, 0, 3);
        s.answer("{\"data\":[{\"b64_json\":\"" + png(sent).toBase64() + "\"}]}");
        // These hooks stand in for the interactive runs. The dialog generates and accepts only
        // when a picture arrived. The grid finder records that it ran and builds the grid. The
        // wizard records its first page and then cancels, so the design must stay unchanged.
        RunAiPictureDialog = [&](TFAiPicture &d) {
            d.show();
            if (pixelArt)
                d.rbAiPseudoPixelPic->setChecked(true);
            else
                d.rbAiStandardPic->setChecked(true);
            d.btnGenClick();
            waitIdle(d);
            d.hide();
            return accept && !d.picture().isNull();
        };
        bool finderShown = false;
        RunGridFinder = [&](TFPixelArtGridFinder &g) {
            finderShown = true;
            g.show();
            g.GenerateGrid();
            g.hide();
            return true;
        };
        QString origSize;
        bool freeFormat = false, fixedEnabled = true;
        RunConversionWizard = [&](TFWizzard &w) {
            origSize = w.LbWiz1OrigSize->text();
            freeFormat = w.RbWizFormatFree->isChecked();
            fixedEnabled = w.RbWizFormatFixed->isEnabled();
            w.reject();
            return false;
        };
        // The flags are passed by const reference, so f_design_check reads the values the hooks
        // write while the command runs inside it.
        f_design_check(s, accept, pixelArt, finderShown, origSize, freeFormat, fixedEnabled);
    }

private:
    void f_design_check(AiSetup &s, bool accept, bool pixelArt, const bool &finderShown, const QString &origSize,
                        const bool &freeFormat, const bool &fixedEnabled)
    {
        // Sets cell (1,1) before the command, so the check at the end can prove the design was
        // left unchanged.
        s.f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
        s.f.w->commands().action(QStringLiteral("MenuConvertAiToTemplate"))->trigger();
        QVERIFY2(s.f.errors.isEmpty(), qPrintable(s.f.errors.join('\n')));
        // The grid finder runs only for pixel art that was accepted.
        QCOMPARE(finderShown, accept && pixelArt);
        if (!accept) {
            QVERIFY(origSize.isEmpty());
        } else if (pixelArt) {
            // After the grid finder, the wizard sees the 8x6 cell grid, with free format chosen
            // and fixed format disabled. A normal picture arrives at its full 64x48 size with
            // fixed format available.
            QCOMPARE(origSize, QStringLiteral("8 x 6 px"));
            QVERIFY(freeFormat);
            QVERIFY(!fixedEnabled);
        } else {
            QCOMPARE(origSize, QStringLiteral("64 x 48 px"));
            QVERIFY(fixedEnabled);
        }
        // The wizard was cancelled: the open design is as it was.
        TColor32 key;
        QVERIFY(s.f.w->design().cellColor(s.f.w->design().FinalBitmap.at(1, 1), key));
        QCOMPARE(key, MainFixture::key(2));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestAiPicture)
#include "tst_aipicture.moc"
