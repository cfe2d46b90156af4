// The service layer's readers of outside input (language files, the installed
// version file, the update list from the server) fed damaged and hostile
// forms of good input: a clear refusal or a usable result, never a crash, a
// hang or a changed file.
#include <QTemporaryDir>
#include <QtTest>

#include "../document/hostilebytes.h"
#include "services/ui/translationmanagervcl.h"
#include "services/translationtext.h"
#include "services/updatecheck.h"

using hostile::Variant;

namespace {

// Declares the single "bytes" column and adds one row per variant, named by its first member. It
// must be called from a _data slot.
void addRows(const QList<Variant> &variants)
{
    QTest::addColumn<QByteArray>("bytes");
    for (const Variant &v : variants)
        QTest::newRow(qPrintable(v.first)) << v.second;
}

// Concatenates unit times copies after one reservation. A count of zero gives an empty array.
QByteArray repeat(const QByteArray &unit, int times)
{
    QByteArray b;
    b.reserve(unit.size() * times);
    for (int i = 0; i < times; ++i)
        b += unit;
    return b;
}

// This small valid language file mixes escaped bytes, CRLF line ends, an accelerator, a %d
// placeholder and a null value, so the mutations from hostile::all hit each of these forms.
const QByteArray GoodLanguage = "\xEF\xBB\xBF{\r\n  \"Open\": \"\xC3\x96" "ffnen\",\r\n  \"Save\": \"Speichern\",\r\n"
                                "  \"&File\": \"&Datei\",\r\n  \"Colours: %d\": \"Farben: %d\",\r\n  \"n\": null\r\n}\r\n";

// A valid update list with two installers, each with full version attributes, URL and Filename.
const QByteArray GoodList = "<?xml version=\"1.0\"?><Updates><Installers>"
                            "<Setup0 Major=\"8\" Minor=\"1\" Release=\"0\" URL=\"u0\" Filename=\"f0\"/>"
                            "<Setup1 Major=\"9\" Minor=\"0\" Release=\"2\" URL=\"u1\" Filename=\"f1\"/>"
                            "</Installers></Updates>";

// XML that is hostile whatever the document it claims to be.
QList<Variant> hostileXml(const QByteArray &root)
{
    const QByteArray open = "<" + root + ">", close = "</" + root + ">";
    // Every case is wrapped in the given root element, so one set serves both the update list and
    // the installed version file. In the entity case, each entity repeats the previous one ten
    // times, so g would expand to a million copies of a. The external entity points at a local
    // file.
    return {
        {QStringLiteral("deep elements"), open + repeat("<a>", 200000) + repeat("</a>", 200000) + close},
        {QStringLiteral("deep unclosed"), open + repeat("<a>", 300000)},
        {QStringLiteral("entity expansion"),
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
         "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>" +
             open + "<Installers><S Major=\"&g;\" Minor=\"0\" Release=\"0\"/></Installers>"
                    "<ProgramRelease Major=\"&g;\" Minor=\"0\" Release=\"0\"/>" + close},
        {QStringLiteral("external entity"),
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" + open +
             "<Installers><S Major=\"8\" Minor=\"0\" Release=\"0\" URL=\"&x;\"/></Installers>" + close},
        {QStringLiteral("absurd numbers"),
         open + "<Installers><S Major=\"2147483648\" Minor=\"-2147483649\" Release=\"1e9\"/></Installers>"
                "<ProgramRelease Major=\"99999999999\" Minor=\"0\" Release=\"0\"/>" + close},
        {QStringLiteral("wrong types"),
         open + "<Installers>text<S Major=\"eight\" Minor=\"\" Release=\"0x10\"/></Installers>"
                "<ProgramRelease Major=\"\" Minor=\"one\"/>" + close},
        {QStringLiteral("many entries"),
         open + "<Installers>" + repeat("<S Major=\"1\" Minor=\"2\" Release=\"3\" URL=\"u\"/>", 30000) + "</Installers>" +
             close},
        {QStringLiteral("long attribute"),
         open + "<Installers><S Major=\"1\" Minor=\"2\" Release=\"3\" URL=\"" + QByteArray(500000, 'u') +
             "\"/></Installers>" + close},
        {QStringLiteral("not XML"), "{\"Installers\": []}"},
        {QStringLiteral("HTML error page"), "<html><body><h1>502 Bad Gateway</h1></body></html>"},
    };
}

}  // namespace

class TestHostileServicesInput : public QObject {
    Q_OBJECT

private slots:
    // Qt's test mode redirects standard paths to test locations, so the manager's loads do not
    // touch the user's real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void languageFile_data()
    {
        const QByteArray shipped = hostile::readFile(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages/de.json"));
        QVERIFY(!shipped.isEmpty());
        // The shipped German file is mutated as well. Its row names get a "de.json " prefix so
        // they stay apart from the rows built from GoodLanguage.
        QList<Variant> fromShipped = hostile::truncations(shipped, 10) + hostile::byteFlips(shipped, 16, 11);
        for (Variant &v : fromShipped)
            v.first.prepend(QStringLiteral("de.json "));
        addRows(hostile::all(GoodLanguage, 40) + fromShipped +
                QList<Variant>{
                    {QStringLiteral("deep arrays"), "{\"a\": " + repeat("[", 200000) + repeat("]", 200000) + "}"},
                    {QStringLiteral("deep objects"), "{\"a\": " + repeat("{\"b\":", 100000) + "1" + repeat("}", 100000) + "}"},
                    {QStringLiteral("deep unclosed"), "{\"a\": " + repeat("[{\"b\":", 200000)},
                    {QStringLiteral("root is an array"), "[\"Open\", \"x\"]"},
                    {QStringLiteral("root is a number"), "12"},
                    {QStringLiteral("bad escapes"), "{\"Open\": \"\\u12\", \"Save\": \"\\q\"}"},
                    {QStringLiteral("lone surrogates"), "{\"Open\": \"\\udc00\\ud800\"}"},
                    {QStringLiteral("invalid UTF-8"), "{\"Open\": \"\xC3\x28\xFF\xFE\xED\xA0\x80\"}"},
                    {QStringLiteral("huge numbers"), "{\"Open\": 1e999999, \"Save\": -" + QByteArray(100000, '9') + "}"},
                    {QStringLiteral("many keys"), "{" + repeat("\"k\": \"v\",", 100000) + "\"e\": \"f\"}"},
                    {QStringLiteral("long value"), "{\"Open\": \"" + QByteArray(1000000, 'o') + "\"}"},
                    {QStringLiteral("text after the object"), GoodLanguage + "{\"x\": 1}"},
                });
    }

    // The parser refuses with a reason or gives entries; the manager then
    // carries on (in English on a refusal) and the file is left alone.
    void languageFile()
    {
        QFETCH(QByteArray, bytes);
        translation::Entries entries{{QStringLiteral("kept"), QStringLiteral("kept")}};
        QString error;
        if (!translation::ParseLanguageFile(bytes, &entries, &error)) {
            QVERIFY(!error.isEmpty());
            QVERIFY(entries.empty());
        }

        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.json"));
        hostile::writeFile(name, bytes);
        TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(dir.path());
        tm->LoadLanguageFile(name);
        // When a load fails, the message must name the file, and lookups fall back to the English
        // text.
        if (!tm->LastLoadError().isEmpty()) {
            QVERIFY(tm->LastLoadError().contains(QStringLiteral("de.json")));
            QCOMPARE(tm->TranslateText(QStringLiteral("Open")), QStringLiteral("Open"));
        }
        // The results are ignored: these calls, with a placeholder, trailing punctuation and an
        // accelerator, only need to finish on whatever was loaded.
        tm->TranslateWithPunctuation(QStringLiteral("Colours: %d:"));
        tm->TranslateMenuCaption(QStringLiteral("&File"));
        QCOMPARE(tm->CheckLoadAvailableLanguages(), QStringList{QStringLiteral("de")});
        // Loading must leave the file's bytes unchanged.
        QCOMPARE(hostile::readFile(name), bytes);
        // The manager is shared across rows, so each row ends by loading an empty name.
        tm->LoadLanguageFile(QString());
    }

    void oversizedLanguageFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("xx.json"));
        // The 12 bytes of JSON around the value put the file 12 bytes over kMaxLanguageFileSize.
        const QByteArray bytes = "{\"Open\": \"" + QByteArray(translation::kMaxLanguageFileSize, 'a') + "\"}";
        hostile::writeFile(name, bytes);
        TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
        tm->LoadLanguageFile(name);
        QVERIFY(tm->LastLoadError().contains(QStringLiteral("xx.json")));
        QCOMPARE(tm->TranslateText(QStringLiteral("Open")), QStringLiteral("Open"));
        tm->LoadLanguageFile(QString());
    }

    // The rows are mutations of GoodList plus the hostile XML cases under an Updates root.
    void updateList_data() { addRows(hostile::all(GoodList, 40) + hostileXml("Updates")); }

    // A damaged list from the server is refused with a reason, and the
    // comparison with what it did give stays sound.
    void updateList()
    {
        QFETCH(QByteArray, bytes);
        std::vector<TVersionInfo> entries(1);
        QString error;
        if (!updatecheck::ReadUpdateList(bytes, &entries, &error)) {
            QVERIFY(!error.isEmpty());
            QVERIFY(entries.empty());
        }
        TVersionInfo installed;
        installed.Major = 8;
        // The installed version is 8 with every other field at its default. The comparison must
        // yield a status whatever came back, including nothing.
        const TUpdateComparison c = updatecheck::Compare(installed, entries);
        QVERIFY(!c.Status().isEmpty());
    }

    void installedVersion_data()
    {
        const QByteArray good = hostile::readFile(QStringLiteral(VELMORA_SOURCE_DIR "/data/CurrentVersion.xml"));
        QVERIFY(!good.isEmpty());
        addRows(hostile::all(good) + hostileXml("Velmora") +
                QList<Variant>{{QStringLiteral("oversized"), QByteArray(updatecheck::kMaxDownload + 1, ' ') + good}});
    }

    void installedVersion()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        // The reader gets the file at the path InstalledVersionFile derives from the directory.
        const QString name = updatecheck::InstalledVersionFile(dir.path());
        hostile::writeFile(name, bytes);
        TVersionInfo installed;
        // Installed is preset to 77. The test checks only that a refusal carries a reason and that
        // the file is unchanged, not the version read.
        installed.Major = 77;
        QString error;
        if (!updatecheck::ReadInstalledVersion(name, &installed, &error))
            QVERIFY(!error.isEmpty());
        QCOMPARE(hostile::readFile(name), bytes);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestHostileServicesInput)
#include "tst_hostileinput.moc"
