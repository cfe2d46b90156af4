// The shipped data and the user's own files: which folder a catalogue reads,
// where a file is written, and what a failed write says.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "document/files/rhodescatalogue.h"
#include "document/palettes/palettecatalogue.h"
#include "document/settings/cmykfile.h"
#include "document/settings/datafolders.h"
#include "settingsfixture.h"

class TestDataFolders : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString user() const { return dir.filePath(QStringLiteral("user/palettes/")); }
    QString shipped() const { return dir.filePath(QStringLiteral("data/palettes/")); }
    void touch(const QString &path, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Paths shortened to "user/<name>" or "data/<name>" for reading the tables.
    QStringList shortened(const QStringList &paths) const
    {
        QStringList out;
        for (const QString &p : paths)
            out << (p.startsWith(user()) ? QStringLiteral("user/") : p.startsWith(shipped()) ? QStringLiteral("data/")
                                                                                             : QStringLiteral("?/")) +
                       QFileInfo(p).fileName();
        return out;
    }

private slots:
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    // The user's files first, then the shipped ones no user file of the same
    // name (case ignored) hides; each part in name order; patterns ignore case.
    void listsBothFolders_data()
    {
        QTest::addColumn<QStringList>("userFiles");
        QTest::addColumn<QStringList>("shippedFiles");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("shipped only") << QStringList{} << QStringList{"b.json", "a.json", "notes.txt"}
                                      << QStringList{"data/a.json", "data/b.json"};
        QTest::newRow("user in front") << QStringList{"z.json"} << QStringList{"a.json"}
                                       << QStringList{"user/z.json", "data/a.json"};
        QTest::newRow("same name hides the shipped file")
            << QStringList{"b.json", "a.json"} << QStringList{"a.json", "c.json", "B.JSON"}
            << QStringList{"user/a.json", "user/b.json", "data/c.json"};
        QTest::newRow("user only") << QStringList{"Mine.JSON"} << QStringList{} << QStringList{"user/Mine.JSON"};
    }
    void listsBothFolders()
    {
        QFETCH(QStringList, userFiles);
        QFETCH(QStringList, shippedFiles);
        for (const QString &n : userFiles)
            touch(user() + n);
        for (const QString &n : shippedFiles)
            touch(shipped() + n);
        QDir().mkpath(user());
        QDir().mkpath(shipped());
        const DataFolder folders{user(), shipped()};
        QTEST(shortened(folders.files({QStringLiteral("*.json")})), "listed");
    }

    // One folder named twice is listed once.
    void sameFolderListedOnce()
    {
        touch(shipped() + "a.json");
        QCOMPARE(DataFolder({shipped(), dir.filePath("data/palettes")}).files({"*.json"}), QStringList{shipped() + "a.json"});
    }

    // Reading takes the user's file when there is one; writing always goes to the user's folder.
    void readAndWritePaths_data()
    {
        QTest::addColumn<bool>("userHas");
        QTest::addColumn<bool>("shippedHas");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("exists");
        QTest::newRow("both") << true << true << "user/cmyk.ini" << true;
        QTest::newRow("shipped only") << false << true << "data/cmyk.ini" << true;
        QTest::newRow("user only") << true << false << "user/cmyk.ini" << true;
        QTest::newRow("neither") << false << false << "data/cmyk.ini" << false;
    }
    void readAndWritePaths()
    {
        QFETCH(bool, userHas);
        QFETCH(bool, shippedHas);
        if (userHas)
            touch(user() + "cmyk.ini");
        if (shippedHas)
            touch(shipped() + "cmyk.ini");
        const DataFolder folders{user(), shipped()};
        QTEST(shortened({folders.readPath("cmyk.ini")}).first(), "read");
        QTEST(folders.exists("cmyk.ini"), "exists");
        QCOMPARE(folders.writePath("cmyk.ini"), user() + "cmyk.ini");
        // Without a user folder nothing is ever written beside the program.
        QCOMPARE(DataFolder({QString(), shipped()}).writePath("cmyk.ini"), QString());
        QCOMPARE(DataFolder({QString(), shipped()}).readPath("cmyk.ini"), shipped() + "cmyk.ini");
    }

    // A write creates the user's folder; a failing one keeps the old file whole
    // and names the file.
    void writeUserFile()
    {
        const QString target = user() + "sub/cmyk.ini";
        QString error;
        QVERIFY(WriteUserFile(target, "first", &error));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("first"));
        f.close();

        QFile::setPermissions(user() + "sub", QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(user() + "sub").isWritable())
            QSKIP("running with rights that ignore folder permissions");
        QVERIFY(!WriteUserFile(target, "second", &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("first"));
        QFile::setPermissions(user() + "sub", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!WriteUserFile(QString(), "x", &error));
        QVERIFY(!error.isEmpty());
    }

    // The program's AppDataPath is the user's data folder; the machine-wide
    // value names the shipped data and stays the default of PathData.
    void appDataPathIsTheUsersFolder()
    {
        SettingsFixture fx;
        TStitch doc;
        doc.ReadGeneralSettings();
        const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/";
        QCOMPARE(doc.AppDataPath, own);
        QCOMPARE(doc.PathData, fx.path("data/"));
        QCOMPARE(doc.PalettesFolders().user, own + "palettes/");
        QCOMPARE(doc.PalettesFolders().shipped, fx.path("data/palettes/"));
        QCOMPARE(doc.CharactersFolders().user, own + "characters/");
        QCOMPARE(doc.RhodesFolders().user, own + "rhodes/");
        QCOMPARE(doc.LibraryFolders().user, own + "library/");
        QCOMPARE(doc.cmykWriteFileName(), own + "palettes/cmyk.ini");
    }

    // The shipped library is only read; the library path the user sets apart
    // from it is where motifs are written, and files anywhere in the shipped
    // folders count as shipped.
    void libraryAndShippedFolders_data()
    {
        QTest::addColumn<QString>("userLibrary");  // the user's "LibraryPath"; "-" none
        QTest::addColumn<QString>("written");      // "<own>" the user's data folder
        QTest::newRow("none set") << "-" << "<own>library/";
        QTest::newRow("the shipped one") << "<tmp>/data/library" << "<own>library/";
        QTest::newRow("own folder") << "<tmp>/MyLib" << "<tmp>/MyLib/";
    }
    void libraryAndShippedFolders()
    {
        QFETCH(QString, userLibrary);
        QFETCH(QString, written);
        SettingsFixture fx("General\\LibraryPath=<tmp>/data/library/\nGeneral\\HelpPath=<tmp>/help/\n");
        fx.writeFile("machine.ini", fx.readFile("machine.ini").replace("<tmp>", fx.dir.path()));
        if (userLibrary != "-")
            fx.userKey().writeString("LibraryPath", QString(userLibrary).replace("<tmp>", fx.dir.path()));
        TStitch doc;
        doc.ReadGeneralSettings();
        const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/";
        QCOMPARE(doc.LibraryFolders().user, written.replace("<own>", own).replace("<tmp>", fx.dir.path()));
        QCOMPARE(doc.LibraryFolders().shipped, fx.path("data/library/"));

        for (const char *shipped : {"data", "data/Examples/DMC/Rose.vmd", "data/library/rose.vmc", "help/en/1.html"})
            QVERIFY2(doc.IsShippedDataFile(fx.path(shipped)), shipped);
        for (const char *other : {"database/Rose.vmd", "MyLib/rose.vmc", "Rose.vmd"})
            QVERIFY2(!doc.IsShippedDataFile(fx.path(other)), other);
        QVERIFY(!doc.IsShippedDataFile(own + "library/rose.vmc"));
    }

    // The user may move the folder; colour corrections are read from the
    // user's file in front of a shipped one and written to the user's folder.
    void colourCorrectionsLiveInTheUsersFolder()
    {
        SettingsFixture fx;
        fx.userKey().writeString("AppDataPath", fx.path("mine"));
        fx.writeFile("data/palettes/cmyk.ini", "[main]\ncount=1\n[color1]\nrgb=$0000FF\nCValue=100\n");
        TStitch doc;
        doc.ReadGeneralSettings();
        QCOMPARE(doc.AppDataPath, fx.path("mine/"));
        QCOMPARE(doc.CMYK.size(), 1);  // the shipped file while the user has none
        QCOMPARE(doc.cmykWriteFileName(), fx.path("mine/palettes/cmyk.ini"));
        QVERIFY(WriteCmykFile(doc.cmykWriteFileName(), TCMYKTable()));
        TStitch again;
        again.ReadGeneralSettings();
        QCOMPARE(again.cmykFileName(), fx.path("mine/palettes/cmyk.ini"));
        QCOMPARE(again.CMYK.size(), 0);  // the user's file stands in front
    }

    // A palette of the user's hides the shipped palette of the same file name
    // and of the same palette name; legacy palettes are never converted in the
    // shipped folder.
    void paletteCatalogueReadsBothFolders()
    {
        auto palette = [](const QString &name, int colours) {
            TPaletteGeneral g;
            g.fullName = name;
            g.versionMajor = 1;
            QList<TColorInfo> entries;
            for (int i = 0; i < colours; ++i) {
                TColorInfo c;
                c.colorPalette = name;
                c.colorID = QString::number(100 + i);
                c.colorName = c.colorNameEN = QStringLiteral("c");
                c.matchColor = TColor32(quint32(i + 1));
                c.symbolIndex = i;
                c.orderID = i;
                entries << c;
            }
            return FormatPaletteJson(g, entries);
        };
        touch(shipped() + "Cotton.json", palette("Cotton", 3));
        touch(shipped() + "Silk.json", palette("Silk", 2));
        touch(shipped() + "Old.ctb", "not converted here");
        touch(user() + "Cotton.json", palette("Cotton", 5));
        touch(user() + "Wool.json", palette("Wool", 1));
        PaletteCatalogueSettings s;
        s.palettesPath = user();
        s.shippedPalettesPath = shipped();
        TColorPalettes palettes;
        QVERIFY(LoadPalettes(palettes, s).isEmpty());
        QCOMPARE(palettes.size(), 3);
        QCOMPARE(palettes.at("Cotton v1.0").size(), 5);
        QCOMPARE(palettes.at("Silk v1.0").size(), 2);
        QCOMPARE(palettes.at("Wool v1.0").size(), 1);
        QVERIFY(QFile::exists(shipped() + "Old.ctb"));
        QVERIFY(!QFile::exists(shipped() + "Old.json"));
        QCOMPARE(GetListOfAvailablePalettes(DataFolder{user(), shipped()}),
                 QStringList({"Cotton v1.0", "Silk v1.0", "Wool v1.0"}));
    }

    // The user's edited Rhodes catalogue stands in front of the shipped one;
    // saving needs a folder and creates it.
    void rhodesCatalogueOfTheUser()
    {
        const QString shippedRhodes = dir.filePath("data/rhodes/");
        const QString userRhodes = dir.filePath("user/rhodes/");
        QList<TRhodePtr> two;
        for (int i = 0; i < 2; ++i) {
            auto r = std::make_shared<TRhode>();
            r->width = r->height = 2 + i;
            two << r;
        }
        QDir().mkpath(shippedRhodes);
        QString error;
        QVERIFY(SaveRhodesCatalogue(shippedRhodes, two, &error));
        QList<TRhodePtr> read;
        QVERIFY(LoadRhodesCatalogue(DataFolder{userRhodes, shippedRhodes}, read, &error));
        QCOMPARE(read.size(), 2);
        QVERIFY(SaveRhodesCatalogue(userRhodes, {two.first()}, &error));  // the folder is created
        read.clear();
        QVERIFY(LoadRhodesCatalogue(DataFolder{userRhodes, shippedRhodes}, read, &error));
        QCOMPARE(read.size(), 1);
        QVERIFY(!SaveRhodesCatalogue(QString(), two, &error));
        QVERIFY(error.contains("rhodes.xml"));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestDataFolders)
#include "tst_datafolders.moc"
