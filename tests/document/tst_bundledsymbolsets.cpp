// The symbol sets shipped in data/characters go through the program's own
// readers unchanged: the start-up catalogue and the palette conversion's id map.
#include <QtTest>
#include <QTemporaryDir>

#include "document/symbols/characterscatalogue.h"
#include "document/palettes/palettecatalogue.h"

namespace {
// The source folder macro is joined to the path as a string literal at compile time, so the tests
// read the sets in the source tree.
const QString BundledFolder = QStringLiteral(VELMORA_SOURCE_DIR "/data/characters");
}

class TestBundledSymbolSets : public QObject {
    Q_OBJECT
private slots:
    void catalogueLoadsEverySetAsItStands()
    {
        // Loading runs on copies in a temporary folder, so anything the catalogue might rewrite or
        // back up never touches the bundled files.
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString folder = QDir(tmp.path()).filePath(QStringLiteral("characters"));
        QVERIFY(QDir().mkpath(folder));
        // The bytes of each copy, keyed by file name, are taken before loading and compared with
        // the files afterwards.
        QMap<QString, QByteArray> before;
        // QDir::Name sorts the names, so copying and comparing run in a fixed order; exactly three
        // sets must be bundled.
        const QStringList names = QDir(BundledFolder).entryList({QStringLiteral("*.chr")}, QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 3);
        for (const QString &name : names) {
            QVERIFY(QFile::copy(QDir(BundledFolder).filePath(name), QDir(folder).filePath(name)));
            QFile f(QDir(folder).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            before.insert(name, f.readAll());
        }

        TCharacterSets sets;
        // An empty message list means every set loaded without a complaint.
        QCOMPARE(LoadCharacterSets(folder, sets), QStringList());
        QCOMPARE(sets.size(), 3);
        const TCharacterInfo *standard = sets.find(QStringLiteral("Standard Art Symbols"));
        QVERIFY(standard);
        QCOMPARE(standard->FontSettings.FontName, QStringLiteral("BrandelArtSymbols200"));
        QCOMPARE(standard->FontSettings.FontStyle, unsigned(fsNone));
        // The standard set holds 587 codes; the first and last are pinned below.
        QCOMPARE(standard->characters.size(), 587);
        QCOMPARE(standard->characters.at(0), QChar(34));
        QCOMPARE(standard->characters.at(586), QChar(1095));
        const TCharacterInfo *bold = sets.find(QStringLiteral("Bold Art Symbols"));
        QVERIFY(bold);
        QCOMPARE(bold->FontSettings.FontName, QStringLiteral("BrandelArtSymbols200bold"));
        QVERIFY(sets.find(QStringLiteral("Shapes and Arrows First")));

        // Nothing needed completing: no file changed, no backup made.
        for (const QString &name : names) {
            QFile f(QDir(folder).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before.value(name));
        }
        // The backup folder is derived from the loaded folder, and it must not exist after a load
        // that changed nothing.
        QVERIFY(!QDir(CharactersBackupPath(folder)).exists());
    }

    void paletteConversionMapsIdsToCodes()
    {
        // The id map is read straight from the bundled Default.chr, without copying it; it holds
        // one code per entry, 587 in all, like the standard set.
        const std::vector<int> map = ReadCharIdMap(QDir(BundledFolder).filePath(QStringLiteral("Default.chr")));
        QCOMPARE(map.size(), size_t(587));
        QCOMPARE(map.front(), 34);
        QCOMPARE(map[93], 161);  // after the printable ASCII codes
        QCOMPARE(map.back(), 1095);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestBundledSymbolSets)
#include "tst_bundledsymbolsets.moc"
