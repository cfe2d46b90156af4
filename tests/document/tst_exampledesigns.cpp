// The example designs in data/Examples/DMC are made here, through the
// stitch primitives and the design writer, from the shipped stranded-cotton
// palette and symbol set. With VELMORA_WRITE_EXAMPLES=1 the files are
// written; otherwise the committed files must hold what is drawn here.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "document/symbols/characters.h"
#include "document/symbols/characterscatalogue.h"
#include "document/files/designloader.h"
#include "document/palettes/palettefile.h"
#include "document/object/stitch.h"

namespace {

// Draws three small example designs from text grids, with outlines, slope quarters, knots and a
// Rhodes stitch added through the model primitives. When the environment variable is set, it saves
// each one. It always loads the stored file back and compares rasters, element lists, title and
// per-colour counts and symbols. Two further tests only load stored example files and check their
// size, variety and original picture. An Example ties a TStitch document, a colour store over it
// and a model over that store together. setUp must succeed before any drawing helper is used.
const QString DataDir = QStringLiteral(VELMORA_SOURCE_DIR "/data");
const QString PaletteName = QStringLiteral("DMC Stranded Cotton v1.0");

// Members are initialised in declaration order: the document exists before the store takes its
// pointer, and the store before the model.
struct Example {
    std::unique_ptr<TStitch> doc = std::make_unique<TStitch>();
    StitchColorStore store{doc.get()};
    DesignModel model{&store};
    DesignFileHost host;
    QHash<QChar, TColor32> legend;
    QString error;

    // setUp returns false and sets error when the palette, the symbol set or a listed thread
    // cannot be found. Each legend character gets the key of a palette colour whose colorID equals
    // the thread name.
    bool setUp(const QStringList &lines, const QHash<QChar, QString> &threads)
    {
        TColorPalettes palettes;
        if (!LoadPaletteJson(palettes, DataDir + QStringLiteral("/palettes/DMC Stranded Cotton.json"), {}, &error))
            return false;
        TCharacterSets sets;
        LoadCharacterFile(DataDir + QStringLiteral("/characters/Default.chr"), sets);
        if (sets.isEmpty()) {
            error = QStringLiteral("no symbol set");
            return false;
        }
        // Only the first set in the character file is used.
        const TCharacterInfo symbols = sets.itemAt(0).second;
        doc->characters() = sets;
        doc->defaultCharacters = symbols.Name;
        doc->ColorPalettes = palettes;
        doc->setColorsname(PaletteName);
        doc->Colors = palettes.at(PaletteName);
        doc->chars = std::make_shared<TCharacters>(symbols.characters);
        doc->chars->setCharsName(symbols.Name);
        doc->chars->setFontSettings(symbols.FontSettings);
        // Threads that do not appear in the art still get a legend entry. The drawing helpers need
        // them for outlines, lines, knots and the Rhodes colour.
        for (auto it = threads.cbegin(); it != threads.cend(); ++it) {
            for (const auto &[key, info] : doc->Colors)
                if (info.colorID == it.value())
                    legend.insert(it.key(), key);
            if (!legend.contains(it.key())) {
                error = QStringLiteral("no thread ") + it.value();
                return false;
            }
        }
        // The raster width is taken from the first line of art and the height from the number of
        // lines.
        model.setSize(int(lines.first().size()), int(lines.size()));
        for (int y = 0; y < lines.size(); ++y)
            for (int x = 0; x < lines[y].size(); ++x)
                if (legend.contains(lines[y][x]))
                    model.updatePixel(x, y, legend.value(lines[y][x]), false);
        return true;
    }
    // Coordinates outside the raster count as empty, so outline also draws along the edges of the
    // design.
    bool filled(int x, int y) const
    {
        return model.FinalBitmap.contains(x, y) && model.FinalBitmap.at(x, y) != doc->BackGroundColor.value;
    }
    // Line ends use doubled coordinates: the corner of cell (x, y) is (2x, 2y).
    void line(QPoint from, QPoint to, QChar thread)
    {
        model.backStitchesAdd(TBackStitch{from, to, KeyColor(legend.value(thread)), 0}, false);
    }
    void knot(QPoint at, QChar thread)
    {
        model.frenchKnotAdd(TFrenchKnot{at, KeyColor(legend.value(thread)), 0}, false);
    }
    // Back stitches along every side of a stitched cell that borders an empty one.
    void outline(QChar thread)
    {
        // A lone filled cell gets four lines. A side shared by two filled cells gets none.
        for (int y = 0; y < model.height(); ++y)
            for (int x = 0; x < model.width(); ++x) {
                if (!filled(x, y))
                    continue;
                const QPoint tl(2 * x, 2 * y), tr(2 * x + 2, 2 * y), bl(2 * x, 2 * y + 2), br(2 * x + 2, 2 * y + 2);
                if (!filled(x, y - 1))
                    line(tl, tr, thread);
                if (!filled(x + 1, y))
                    line(tr, br, thread);
                if (!filled(x, y + 1))
                    line(bl, br, thread);
                if (!filled(x - 1, y))
                    line(tl, bl, thread);
            }
    }
    // A quarter stitch in empty cells on a slope, on the side of their stitched neighbours.
    void roundSlopes()
    {
        // Neighbour colours are read from this copy of the full-cell raster.
        const StitchRaster cells = model.FinalBitmap;
        const auto colourAt = [&](int x, int y) { return CellToKey(cells.at(x, y)); };
        for (int y = 0; y < model.height(); ++y)
            for (int x = 0; x < model.width(); ++x) {
                if (filled(x, y))
                    continue;
                // An empty cell with filled cells to its right and below gets its bottom-right
                // quarter at (2x+1, 2y+1), in the right neighbour's colour. The other three
                // branches mirror this for the other corners.
                if (filled(x + 1, y) && filled(x, y + 1))
                    model.updateQPixel(2 * x + 1, 2 * y + 1, colourAt(x + 1, y), false);
                if (filled(x - 1, y) && filled(x, y + 1))
                    model.updateQPixel(2 * x, 2 * y + 1, colourAt(x - 1, y), false);
                if (filled(x + 1, y) && filled(x, y - 1))
                    model.updateQPixel(2 * x + 1, 2 * y, colourAt(x + 1, y), false);
                if (filled(x - 1, y) && filled(x, y - 1))
                    model.updateQPixel(2 * x, 2 * y, colourAt(x - 1, y), false);
            }
    }
};

void heart(Example &e)
{
    const QStringList art{
        "...............", "..DDD.....DDD..", ".DRRRD...DRRRD.", "DRRPPRD.DRRRRRD", "DRPWPRRDRRRRRRD",
        "DRRPRRRRRRRRRRD", "DRRRRRRRRRRRRRD", ".DRRRRRRRRRRRD.", "..DRRRRRRRRRD..", "...DRRRRRRRD...",
        "....DRRRRRD....", ".....DRRRD.....", "......DRD......", ".......D.......", "..............."};
    // 'O' does not appear in the art; it is only used by the outline.
    QVERIFY2(e.setUp(art, {{'R', "321"}, {'D', "304"}, {'P', "3706"}, {'W', "B5200"}, {'O', "815"}}),
             qPrintable(e.error));
    e.outline(QChar('O'));
    e.doc->Title = QStringLiteral("Heart");
    e.doc->comment = QStringList{QStringLiteral("Full crosses in four reds with a back-stitch outline."),
                                 QStringLiteral("An example design of Velmora.")};
}

void strawberry(Example &e)
{
    const QStringList art{
        ".....g.g.....", "...gGGgGGg...", "..gGGgGgGGg..", "...rRRRRRr...", "..rRRRRRRRr..",
        ".rRRRRRRRRRr.", ".rRRRRRRRRRr.", ".rRRRRRRRRRr.", "..rRRRRRRRr..", "..rRRRRRRRr..",
        "...rRRRRRr...", "....rRRRr....", ".....rRr.....", "......r......", "............."};
    // 'Y' does not appear in the art; it is only used by the knots below.
    QVERIFY2(e.setUp(art, {{'G', "699"}, {'g', "703"}, {'R', "666"}, {'r', "321"}, {'Y', "307"}}),
             qPrintable(e.error));
    e.roundSlopes();
    for (QPoint seed : {QPoint(8, 10), QPoint(12, 9), QPoint(16, 10), QPoint(6, 13), QPoint(10, 14), QPoint(14, 13),
                        QPoint(18, 14), QPoint(8, 17), QPoint(12, 18), QPoint(16, 17), QPoint(10, 21), QPoint(14, 21)})
        e.knot(seed, QChar('Y'));
    e.doc->Title = QStringLiteral("Strawberry");
    e.doc->comment = QStringList{QStringLiteral("Full crosses, quarter stitches on the slopes, French-knot seeds.")};
}

void flower(Example &e)
{
    const QStringList art{
        ".....vVVVv.....", "....vVVVVVv....", "..vv.vVVVv.vv..", ".vVVv.vVv.vVVv.", ".vVVVv...vVVVv.",
        "..vVVV...VVVv..", "...vVV...VVv...", "..vVVv...vVVv..", ".vVVv.vVv.vVVv.", ".vVv.vVVVv.vVv.",
        "..v..vVVVv..v..", "......vVv......", "...............", "..gg...........", "...gg.........."};
    QVERIFY2(e.setUp(art, {{'V', "553"}, {'v', "554"}, {'g', "703"}, {'S', "700"}, {'C', "725"}, {'Y', "307"}}),
             qPrintable(e.error));
    // A square Rhodes stitch over the 3 x 3 cells of the centre: every line passes through its middle.
    auto r = std::make_shared<TRhode>();
    // In doubled coordinates, the square spans 12..18 by 8..14, which is cells 6..8 of rows 4..6.
    // Those cells are '.' in the art.
    r->width = 3;
    r->height = 3;
    r->color = KeyColor(e.legend.value(QChar('C')));
    // The pair (12+i, 8) and (18-i, 14) has midpoint (15, 11) for every i. The 7 lines here and 5
    // below give 12 lines that cross the centre.
    for (int i = 0; i <= 6; ++i)
        r->stitches.append(TBackStitch{QPoint(12 + i, 8), QPoint(18 - i, 14), TColor(), 0});
    for (int j = 1; j <= 5; ++j)
        r->stitches.append(TBackStitch{QPoint(18, 8 + j), QPoint(12, 14 - j), TColor(), 0});
    e.model.RhodeAdd(r, false);
    // The three segments join consecutive points into a bent stem.
    const QList<QPoint> stem{QPoint(15, 24), QPoint(15, 26), QPoint(14, 28), QPoint(12, 30)};
    for (qsizetype i = 1; i < stem.size(); ++i)
        e.line(stem[i - 1], stem[i], QChar('S'));
    // Each knot sits one unit diagonally outside a corner of the Rhodes square.
    for (QPoint k : {QPoint(11, 7), QPoint(19, 7), QPoint(11, 15), QPoint(19, 15)})
        e.knot(k, QChar('Y'));
    e.doc->Title = QStringLiteral("Violet");
    e.doc->comment = QStringList{QStringLiteral("Full crosses, a Rhodes stitch in the centre,"),
                                 QStringLiteral("a back-stitch stem and French knots.")};
}

using Maker = void (*)(Example &);

}  // namespace

class TestExampleDesigns : public QObject {
    Q_OBJECT
private slots:
    // Test mode sends QStandardPaths lookups to test-specific locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void examples_data();
    void examples();
    void largeExample();
    void convertedExample();
};

void TestExampleDesigns::examples_data()
{
    QTest::addColumn<QString>("file");
    // The maker function pointer travels through the test data as an integer and is cast back to
    // Maker before it is called.
    QTest::addColumn<quintptr>("maker");
    QTest::newRow("heart") << "Heart.vmd" << quintptr(&heart);
    QTest::newRow("strawberry") << "Strawberry.vmd" << quintptr(&strawberry);
    QTest::newRow("flower") << "Violet.vmd" << quintptr(&flower);
}

void TestExampleDesigns::examples()
{
    QFETCH(QString, file);
    QFETCH(quintptr, maker);
    Example made;
    reinterpret_cast<Maker>(maker)(made);
    // A failed QVERIFY2 inside the maker only returns from the maker, so the failure is checked
    // here.
    if (QTest::currentTestFailed())
        return;
    const QString path = DataDir + QStringLiteral("/Examples/DMC/") + file;
    QString error;
    // Files are written only when the variable equals 1. Otherwise the stored file must already
    // exist and match.
    if (qEnvironmentVariableIntValue("VELMORA_WRITE_EXAMPLES") == 1) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY2(SaveVMC(*made.doc, made.model, made.host, path, QRect(), nullptr, &error), qPrintable(error));
    }
    Example read;
    // A single '.' with no threads loads the palette and symbol set into the reading document
    // without drawing anything.
    QVERIFY2(read.setUp({QStringLiteral(".")}, {}), qPrintable(read.error));
    QVERIFY2(LoadVMC(*read.doc, read.model, read.host, path, &error), qPrintable(error));
    QVERIFY(read.model.FinalBitmap == made.model.FinalBitmap);
    QVERIFY(read.model.QBitmap == made.model.QBitmap);
    QCOMPARE(read.model.DesignBackStitches, made.model.DesignBackStitches);
    QCOMPARE(read.model.DesignFrenchKnots, made.model.DesignFrenchKnots);
    // Rhodes stitches are compared only by count.
    QCOMPARE(read.model.DesignRhodes.size(), made.model.DesignRhodes.size());
    QCOMPARE(read.doc->Title, made.doc->Title);
    QCOMPARE(read.doc->usedColors(), made.doc->usedColors());
    QCOMPARE(read.doc->colorsname(), PaletteName);
    // Only colours that have stitches in the drawn design are checked for their count and symbol
    // after loading.
    for (const auto &[key, info] : made.doc->Colors)
        if (info.colorCount > 0) {
            QCOMPARE(read.doc->Colors.at(key).colorCount, info.colorCount);
            QCOMPARE(read.doc->Colors.at(key).symbolIndex, info.symbolIndex);
        }
}

// The large example comes from tools/make_example: a design at the size
// designers work at, with every kind of element.
void TestExampleDesigns::largeExample()
{
    Example read;
    QVERIFY2(read.setUp({QStringLiteral(".")}, {}), qPrintable(read.error));
    QString error;
    QVERIFY2(LoadVMC(*read.doc, read.model, read.host, DataDir + QStringLiteral("/Examples/DMC/Alpine Lake.vmd"), &error),
             qPrintable(error));
    QCOMPARE(read.doc->Title, QStringLiteral("Alpine Lake"));
    // The design must be at least 80 x 80 cells.
    QVERIFY(read.model.width() >= 80 && read.model.height() >= 80);
    QCOMPARE(read.doc->colorsname(), PaletteName);

    QSet<quint32> crosses, quarters;
    for (int y = 0; y < read.model.height(); ++y)
        for (int x = 0; x < read.model.width(); ++x)
            if (read.filled(x, y))
                crosses.insert(read.model.FinalBitmap.at(x, y));
    // The quarter raster is twice the design size in each direction.
    for (int y = 0; y < 2 * read.model.height(); ++y)
        for (int x = 0; x < 2 * read.model.width(); ++x)
            if (read.model.QBitmap.at(x, y) != read.doc->BackGroundColor.value)
                quarters.insert(read.model.QBitmap.at(x, y));
    QVERIFY2(crosses.size() >= 20, qPrintable(QString::number(crosses.size())));
    QVERIFY(!quarters.isEmpty());
    QVERIFY(!read.model.DesignBackStitches.isEmpty());
    QVERIFY(!read.model.DesignFrenchKnots.isEmpty());
    QVERIFY(!read.model.DesignRhodes.isEmpty());
    // Used colours are counted directly from the palette: a colour counts when its colorCount is
    // greater than zero.
    int used = 0;
    for (const auto &[key, info] : read.doc->Colors)
        used += info.colorCount > 0;
    QVERIFY(used >= 20);
    // The document's own used-colour figure must agree with that direct count.
    QCOMPARE(read.doc->usedColors(), used);
}

// The converted example comes from the picture wizard run on
// tools/pictures/lake-sunset.png: it keeps the reduced original picture, so
// that the wizard can re-open it on the colour page.
void TestExampleDesigns::convertedExample()
{
    // Keeper overrides the host hook so the test can see the picture that LoadVMC hands over.
    struct Keeper : DesignFileHost {
        QImage original;
        void setOriginalDownsizedBitmap(const QImage &picture) override { original = picture; }
    };
    Example read;
    QVERIFY2(read.setUp({QStringLiteral(".")}, {}), qPrintable(read.error));
    Keeper keeper;
    QString error;
    QVERIFY2(LoadVMC(*read.doc, read.model, keeper, DataDir + QStringLiteral("/Examples/DMC/Lake Sunset.vmd"), &error),
             qPrintable(error));
    QVERIFY(read.model.width() >= 100 && read.model.height() >= 100);
    QCOMPARE(read.doc->colorsname(), PaletteName);
    // The file must record that an original picture is available, and the host must receive a
    // non-empty picture more than one pixel wide.
    QCOMPARE(read.doc->origPictureAvailable, 1);
    QVERIFY(!keeper.original.isNull() && keeper.original.width() > 1);
    QVERIFY(read.doc->usedColors() >= 20 && read.doc->usedColors() <= 40);
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestExampleDesigns)
#include "tst_exampledesigns.moc"
