// Saving the open design, loading a design or chart file as the open design,
// and what a file that cannot be read leaves behind: nothing changed.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "designdoc.h"
#include "document/files/kpximport.h"
#include "vmcfixture.h"

namespace {

const TColor32 Red = DesignDoc::key(199, 43, 59);
const TColor32 Black = DesignDoc::key(0, 0, 0);
const TColor32 White = DesignDoc::key(249, 247, 241);
const TColor32 Blue = DesignDoc::key(19, 71, 125);

// Builds a Rhode of 2 x 2 cells whose two back stitches cross at its centre; stitch points are in
// half-cell units, so the stitches run 4 units for 2 cells, and point "at" is the Rhode's top-left
// corner in those units.
TRhodePtr diamond(TColor32 colour, QPoint at)
{
    auto r = std::make_shared<TRhode>();
    r->width = 2;
    r->height = 2;
    r->color = KeyColor(colour);
    r->name = QStringLiteral("not stored");
    r->stitches = {TBackStitch{at + QPoint(2, 0), at + QPoint(2, 4), TColor(), 0},
                   TBackStitch{at + QPoint(0, 2), at + QPoint(4, 2), TColor(), 0}};
    return r;
}

// Every kind of stitch, painted through the primitives.
void paintSample(DesignDoc &d)
{
    // Paints the cells without undo; the White quarters use doubled coordinates, so the quarter at
    // (5, 3) is not the cell at (5, 3). Red, Black and White are used and Blue is left unused,
    // which is why three colours count as used after a load.
    d.model.updatePixel(0, 0, Red, false);
    d.model.updatePixel(1, 0, Red, false);
    d.model.updatePixel(5, 3, Black, false);
    d.model.updateQPixel(4, 2, White, false);
    d.model.updateQPixel(5, 3, White, false);
    d.model.backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(4, 2), KeyColor(Black), 0}, false);
    d.model.frenchKnotAdd(TFrenchKnot{QPoint(7, 5), KeyColor(Red), 0}, false);
    d.model.RhodeAdd(diamond(Black, QPoint(6, 2)), false);
    d.doc->Title = QStringLiteral("Rose");
    d.doc->comment = QStringList{QStringLiteral("line one"), QStringLiteral("Gr\u00fc\u00dfe")};
    d.doc->colorCompareMethod = 1;
    d.doc->ditherMethod = 2;
    d.doc->ditherStrength = 30;
    d.doc->ditherThreshold = 12;
    d.doc->ditherBrightDarkSoft = 3;
    d.doc->DiamondShapeRound = true;
}

// Snapshot of everything a load may change; the defaulted == lets a test see that a failed load
// left the design as it was.
struct State {
    StitchRaster cells, quarters;
    QList<TBackStitch> backs;
    QList<TFrenchKnot> knots;
    int rhodes;
    std::vector<TColor32> colours;
    int used;
    QString title, palette;
    QStringList comment;
    bool operator==(const State &) const = default;
};

// The fields are listed in the declaration order of State, as aggregate initialisation requires.
State stateOf(DesignDoc &d)
{
    return {d.model.FinalBitmap, d.model.QBitmap, d.model.DesignBackStitches, d.model.DesignFrenchKnots,
            int(d.model.DesignRhodes.size()), d.doc->Colors.keys(), d.doc->usedColors(), d.doc->Title,
            d.doc->colorsname(), d.doc->comment};
}

// An unopenable or missing file reads as an empty array, so a comparison against expected contents
// fails instead of crashing.
QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestDesignLoader : public QObject {
    Q_OBJECT
private slots:
    // Qt's test mode points the standard locations at test directories, so settings and data
    // written by the code under test stay out of the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void saveThenLoadGivesTheSameDesign();
    void savedOrderIsTheColourPosition();
    void rectangleOfAMotif();
    void foreignColourStopsTheSave();
    void duplicateColoursOnLoad_data();
    void duplicateColoursOnLoad();
    void paletteOfTheFile();
    void versionGatedSettings_data();
    void versionGatedSettings();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void chartImport();
    void damagedChartChangesNothing();
    void chartFileIsNotOverwritten_data();
    void chartFileIsNotOverwritten();
    void exampleDesignsLoad();
};

void TestDesignLoader::saveThenLoadGivesTheSameDesign()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Rose.vmd"));
    DesignDoc a;
    paintSample(a);
    QString error;
    QVERIFY2(SaveVMC(*a.doc, a.model, a.host, name, QRect(), nullptr, &error), qPrintable(error));

    // The target starts at 50 x 50, unlike the saved design, so matching bitmaps show that the
    // load takes its size from the file.
    DesignDoc b(50, 50);
    // Title and comment are reset first, so their equality below can only come from the file.
    b.doc->Title = b.doc->DefaultTitle;
    b.doc->comment.clear();
    QVERIFY2(LoadVMC(*b.doc, b.model, b.host, name, &error), qPrintable(error));
    // A successful load calls the host exactly twice: first reset, then loaded.
    QCOMPARE(b.host.calls, QStringList({"reset", "loaded"}));
    QVERIFY(b.model.FinalBitmap == a.model.FinalBitmap);
    QVERIFY(b.model.QBitmap == a.model.QBitmap);
    QCOMPARE(b.model.DesignBackStitches, a.model.DesignBackStitches);
    QCOMPARE(b.model.DesignFrenchKnots, a.model.DesignFrenchKnots);
    QCOMPARE(b.model.DesignRhodes.size(), 1);
    QCOMPARE(b.model.DesignRhodes[0]->stitches, a.model.DesignRhodes[0]->stitches);
    QCOMPARE(b.doc->Title, QStringLiteral("Rose"));
    QCOMPARE(b.doc->comment, a.doc->comment);
    QCOMPARE(b.doc->ditherStrength, 30);
    QCOMPARE(b.doc->ditherBrightDarkSoft, 3);
    // Set to true before the save but false after the load, so this setting does not survive a
    // save and load.
    QVERIFY(!b.doc->DiamondShapeRound);
    QCOMPARE(b.doc->BackGroundColor, a.doc->BackGroundColor);
    QCOMPARE(b.doc->colorsname(), QStringLiteral("DMC"));
    QCOMPARE(b.doc->usedColors(), 3);
    for (TColor32 k : {Red, Black, White, Blue}) {
        QCOMPARE(b.doc->Colors.at(k).colorCount, a.doc->Colors.at(k).colorCount);
        QCOMPARE(b.doc->Colors.at(k).backStitchesCount, a.doc->Colors.at(k).backStitchesCount);
        QCOMPARE(b.doc->Colors.at(k).colorID, a.doc->Colors.at(k).colorID);
    }
    QCOMPARE(b.doc->drawcolor(), Red);
    QCOMPARE(b.doc->chars->CharsName(), QStringLiteral("Standard Art Symbols"));
    QCOMPARE(b.doc->chars->CharsUsed.count(1), 3);
    // The symbols, drawing colour and grid come back from the file as well, not only the stitches
    // and colours.
    QCOMPARE(b.doc->designGrid, a.doc->designGrid);
}

void TestDesignLoader::savedOrderIsTheColourPosition()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Order.vmd"));
    DesignDoc a;
    // The save sorts by orderID and renumbers Ord from 0: Blue at -1 comes first (Ord 0), then Red
    // and White, which tie at 0, keep their existing order (Ord 1 and 2).
    a.doc->Colors.at(Blue).orderID = -1;  // saved first
    a.doc->Colors.at(White).orderID = 0;  // equal to Red: both kept, in their order
    a.doc->Colors.at(Red).colorSeries = QStringLiteral("Standard");
    a.doc->Colors.at(Black).colorPalette = QString();
    a.model.updatePixel(0, 0, White, false);
    a.model.updatePixel(1, 0, Blue, false);
    QString error;
    QVERIFY2(SaveVMC(*a.doc, a.model, a.host, name, QRect(), nullptr, &error), qPrintable(error));
    QCOMPARE(a.doc->Colors.at(Blue).Ord, 0);
    QCOMPARE(a.doc->Colors.at(Red).Ord, 1);
    QCOMPARE(a.doc->Colors.at(White).Ord, 2);
    // The series and palette are changed only in the written records: "Standard" is written as
    // "STD", and the empty palette of Black is written as "Default".
    QCOMPARE(a.doc->Colors.at(Red).colorSeries, QStringLiteral("Standard"));  // the document keeps its value

    vmcFile f;
    QVERIFY(ReadVMC(f, name, &error));
    QCOMPARE(f.Colors.size(), size_t(4));
    QCOMPARE(f.Colors[0].matchColor, Blue);
    QCOMPARE(f.Colors[1].colorSeries, QStringLiteral("STD"));
    QCOMPARE(f.Colors[3].colorPalette, QStringLiteral("Default"));
    // Pixels hold indices into the saved colour records: White is record 2, Blue is record 0, and
    // -1 marks an empty cell.
    QCOMPARE(f.pixel(0, 0), 2);
    QCOMPARE(f.pixel(1, 0), 0);
    QCOMPARE(f.pixel(2, 0), -1);
}

// A rectangle of 10 x 8 cells from cell (5, 3): stitches move with it, back
// stitches with an end outside stay behind, knots and Rhodes all go along.
void TestDesignLoader::rectangleOfAMotif()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Motif.vmc"));
    DesignDoc a(20, 12);
    a.model.updatePixel(5, 3, Red, false);
    a.model.updatePixel(14, 10, Black, false);
    a.model.updatePixel(15, 10, Black, false);  // outside
    a.model.updateQPixel(11, 7, White, false);
    a.model.backStitchesAdd(TBackStitch{QPoint(10, 6), QPoint(12, 8), KeyColor(Red), 0}, false);
    a.model.backStitchesAdd(TBackStitch{QPoint(9, 6), QPoint(12, 8), KeyColor(Red), 0}, false);
    a.model.backStitchesAdd(TBackStitch{QPoint(30, 22), QPoint(28, 20), KeyColor(Red), 0}, false);
    a.model.frenchKnotAdd(TFrenchKnot{QPoint(1, 1), KeyColor(Blue), 0}, false);
    a.model.RhodeAdd(diamond(Black, QPoint(12, 8)), false);
    QString error;
    // Passing the rectangle and FinalBitmap saves only that part of the design, with every
    // coordinate shifted so that cell (5, 3) becomes (0, 0); cell (14, 10) becomes (9, 7).
    QVERIFY2(SaveVMC(*a.doc, a.model, a.host, name, QRect(5, 3, 10, 8), &a.model.FinalBitmap, &error),
             qPrintable(error));
    vmcFile f;
    QVERIFY(ReadVMC(f, name, &error));
    QCOMPARE(f.width, 10);
    QCOMPARE(f.height, 8);
    QCOMPARE(f.Pixels.size(), size_t(80));
    // Quarters are stored at twice the resolution in each direction: 20 x 16 = 320 entries for 10
    // x 8 cells.
    QCOMPARE(f.QuarterStitchesPixels.size(), size_t(320));
    QCOMPARE(f.pixel(0, 0), 0);  // Red, the first colour
    QCOMPARE(f.pixel(9, 7), 1);
    // In quarter units the rectangle starts at (10, 6), so the quarter at (11, 7) lands at (1, 1).
    QCOMPARE(f.quarterPixel(1, 1), 2);
    // The stitch from (9, 6) starts left of the rectangle's left edge at x 10 in half-cell units
    // and is dropped; the one from (30, 22), the exact far corner, is kept and moves to (20, 16).
    QCOMPARE(f.BackStitches.size(), 2);
    QCOMPARE(f.BackStitches[0].FromPoint, QPoint(0, 0));
    QCOMPARE(f.BackStitches[0].ToPoint, QPoint(2, 2));
    QCOMPARE(f.BackStitches[1].FromPoint, QPoint(20, 16));  // on the far corner: bounds included
    QCOMPARE(f.frenchKnots.size(), 1);
    // Knots are not clipped: (1, 1) minus the offset (10, 6) gives (-9, -5).
    QCOMPARE(f.frenchKnots[0].Center, QPoint(-9, -5));
    // The Rhode's first stitch starts at (14, 8) and, after the offset (10, 6) is taken off, is
    // written at (4, 2).
    QCOMPARE(f.Rhodes[0]->stitches[0].FromPoint, QPoint(4, 2));
    QCOMPARE(a.model.DesignRhodes[0]->stitches[0].FromPoint, QPoint(14, 8));  // the design keeps its own
}

void TestDesignLoader::foreignColourStopsTheSave()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Keep.vmd"));
    // A file with known contents is written first, so the test can prove that a refused save does
    // not touch it.
    QVERIFY(WriteFileSafely(name, "previous contents", nullptr));
    DesignDoc a;
    // The key of this quarter is not among the design's colours, so the save must fail on it.
    a.model.QBitmap.at(3, 3) = KeyToCell(TColor32(0x00123456));
    QString error;
    QVERIFY(!SaveVMC(*a.doc, a.model, a.host, name, QRect(), nullptr, &error));
    QVERIFY(error.contains(QStringLiteral("not one of the design's colours")));
    QCOMPARE(fileBytes(name), QByteArray("previous contents"));
}

void TestDesignLoader::duplicateColoursOnLoad_data()
{
    QTest::addColumn<int>("firstSymbol");
    QTest::addColumn<int>("secondSymbol");
    QTest::addColumn<QString>("kept");
    // Of two records with the same colour, the second is kept only when it alone has a symbol
    // (index >= 0); in every other case the first one is kept.
    QTest::newRow("only the second has a symbol") << -1 << 4 << "second";
    QTest::newRow("both have one") << 2 << 4 << "first";
    QTest::newRow("neither has one") << -1 << -1 << "first";
    QTest::newRow("only the first has one") << 2 << -1 << "first";
}

void TestDesignLoader::duplicateColoursOnLoad()
{
    QFETCH(int, firstSymbol);
    QFETCH(int, secondSymbol);
    QFETCH(QString, kept);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Twice.vmd"));
    DesignDoc a;
    a.doc->setCharMapping(cmByPalette);
    vmcFile f;
    QString error;
    QVERIFY(SaveVMC(*a.doc, a.model, a.host, name, QRect(), nullptr, &error));
    QVERIFY(ReadVMC(f, name, &error));
    // Reduces the file to two records, both copies of the first colour record, Red, which differ
    // only in name and symbol.
    f.Colors.resize(2);
    f.Colors[1] = f.Colors[0];
    f.Colors[0].colorName = QStringLiteral("first");
    f.Colors[0].symbolIndex = firstSymbol;
    f.Colors[1].colorName = QStringLiteral("second");
    f.Colors[1].symbolIndex = secondSymbol;
    // The cell points at the second record, so the test checks that it still loads as Red and is
    // counted once, not once per record.
    f.Pixels[0] = 1;  // a cell of the second record shows the same colour
    QVERIFY(WriteFileSafely(name, EncodeVmc(f), &error));

    DesignDoc b;
    QVERIFY2(LoadVMC(*b.doc, b.model, b.host, name, &error), qPrintable(error));
    QCOMPARE(b.doc->Colors.at(Red).colorName, kept);
    QCOMPARE(b.model.FinalBitmap.at(0, 0), KeyToCell(Red));
    QCOMPARE(b.doc->Colors.at(Red).colorCount, 1.0);
}

void TestDesignLoader::paletteOfTheFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Palette.vmd"));
    DesignDoc a;
    // Blue is removed before saving, so the file lists only three of the four DMC colours.
    a.doc->Colors.remove(Blue);
    a.model.updatePixel(0, 0, Red, false);
    QString error;
    QVERIFY(SaveVMC(*a.doc, a.model, a.host, name, QRect(), nullptr, &error));

    // A known palette completes the design's colours.
    DesignDoc known;
    QVERIFY(LoadVMC(*known.doc, known.model, known.host, name, &error));
    // The loader knows the DMC palette and adds its missing colour back, which makes four.
    QCOMPARE(known.doc->Colors.size(), 4);
    QVERIFY(known.doc->Colors.contains(Blue));

    // An unknown one is registered with the design's colours.
    DesignDoc unknown;
    // With no palettes known, the file's palette name cannot be matched.
    unknown.doc->ColorPalettes.clear();
    QVERIFY(LoadVMC(*unknown.doc, unknown.model, unknown.host, name, &error));
    QCOMPARE(unknown.doc->Colors.size(), 3);
    QVERIFY(unknown.doc->ColorPalettes.contains(QStringLiteral("DMC")));
    // The new palette entry holds exactly the colours the file brought, in the same key order.
    QCOMPARE(unknown.doc->ColorPalettes.at(QStringLiteral("DMC")).keys(), unknown.doc->Colors.keys());
}

void TestDesignLoader::versionGatedSettings_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<double>("grid");
    QTest::addColumn<QList<int>>("conversion");
    QTest::newRow("v5") << 5 << 2.5 << QList<int>{0, 0, 7, 10, 1};
    QTest::newRow("v7") << 7 << 1.8 << QList<int>{0, 0, 7, 10, 1};
    QTest::newRow("v7 grid 0") << 7 << 0.0 << QList<int>{0, 0, 7, 10, 1};
    QTest::newRow("v8") << 8 << 1.8 << QList<int>{4, 5, 6, 8, 9};
    QTest::newRow("v11") << 11 << 1.8 << QList<int>{4, 5, 6, 8, 9};
}

void TestDesignLoader::versionGatedSettings()
{
    QFETCH(int, version);
    QFETCH(double, grid);
    QFETCH(QList<int>, conversion);
    vmcFile f;
    // Starts from the save defaults; only the fields set below differ between the versions being
    // built.
    InitVmcForSave(f);
    f.colorsname = QStringLiteral("Anchor");
    f.CharsName = QStringLiteral("Standard Symbole");  // the old built-in name: the default set
    f.FontSettings.FontName = QStringLiteral("BrandelArtSymbols");
    f.width = 2;
    f.height = 1;
    f.bg = 0x00F0E0D0;
    f.designGrid = grid;
    f.colorCompareMethod = 4;
    f.ditherMethod = 5;
    f.ditherStrength = 6;
    f.ditherThreshold = 8;
    f.ditherBrightDarkSoft = 9;
    TColorInfo c = DesignDoc::thread("1", "Anchor red", 200, 0, 0, 0);
    f.Colors = {c};
    f.Pixels = {0, -1};
    f.QuarterStitchesPixels.assign(8, -1);
    f.BackStitches = {TBackStitch{QPoint(0, 0), QPoint(1, 0), KeyColor(c.matchColor), 0}};
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Old.vmd"));
    // fixture::build writes f in the layout of the given file version, so one design can be
    // checked against each version's rules.
    QVERIFY(WriteFileSafely(name, fixture::build(version, f), nullptr));

    DesignDoc d;
    QString error;
    QVERIFY2(LoadVMC(*d.doc, d.model, d.host, name, &error), qPrintable(error));
    // A stored grid is used only from version 7 on and only if it is not 0; otherwise the load
    // uses 2.5.
    QCOMPARE(d.doc->designGrid, grid == 0.0 || version < 7 ? 2.5 : grid);
    // The conversion settings are read only from version 8 on; older files load the values 0, 0,
    // 7, 10, 1.
    QCOMPARE((QList<int>{d.doc->colorCompareMethod, d.doc->ditherMethod, d.doc->ditherStrength,
                         d.doc->ditherThreshold, d.doc->ditherBrightDarkSoft}),
             conversion);
    // The stored 0x00F0E0D0 loads as 0xFFD0E0F0: the outer colour bytes swap places and alpha
    // becomes FF, and the empty cell (1, 0) shows that colour.
    QCOMPARE(d.doc->BackGroundColor, TColor32(0xFFD0E0F0));
    QCOMPARE(d.model.FinalBitmap.at(1, 0), 0xFFD0E0F0u);
    // Records up to version 10 load with a series marker of 40; from version 11 the marker is 0.
    QCOMPARE(d.doc->Colors.at(c.matchColor).colorSeriesMarker, version <= 10 ? 40 : 0);
    // Before version 6 the stored end x of 1 loads as 2; from version 6 it loads unchanged.
    QCOMPARE(d.model.DesignBackStitches[0].ToPoint, QPoint(version < 6 ? 2 : 1, 0));
    QCOMPARE(d.doc->chars->FontSettings().FontName, QStringLiteral("BrandelArtSymbols200"));
    QCOMPARE(d.doc->chars->fcharacterslist, QStringLiteral("ABCDEFGHIJKL"));
    QVERIFY(d.doc->ColorPalettes.contains(QStringLiteral("Anchor")));
}

void TestDesignLoader::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    DesignDoc a;
    paintSample(a);
    vmcFile f;
    // Encodes a valid file in memory, so each row can damage it in a different way.
    QVERIFY(BuildVmcFile(*a.doc, a.model, a.host, QRect(), nullptr, f, nullptr));
    const QByteArray good = EncodeVmc(f);
    QTest::newRow("truncated") << good.left(good.size() / 2);
    // Keeps only the bytes before the first "ORPX" tag, so the header is complete but the pictures
    // are missing.
    QTest::newRow("cut before the pictures") << good.left(good.indexOf("ORPX"));
    QTest::newRow("not a design") << QByteArray("<html>");
    // An empty row writes no file at all, so the load fails on a path that does not exist.
    QTest::newRow("missing") << QByteArray();
}

void TestDesignLoader::unreadableFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Bad.vmd"));
    // The file is written only when the row has bytes, which gives the "missing" row its absent
    // file.
    if (!bytes.isEmpty())
        QVERIFY(WriteFileSafely(name, bytes, nullptr));
    DesignDoc d;
    paintSample(d);
    const State before = stateOf(d);
    QString error;
    QVERIFY(!LoadVMC(*d.doc, d.model, d.host, name, &error));
    QVERIFY(!error.isEmpty());
    // A failed load must leave the design, its colours and the host untouched, and must not change
    // the file.
    QVERIFY(stateOf(d) == before);
    QVERIFY(d.host.calls.isEmpty());
    if (!bytes.isEmpty())
        QCOMPARE(fileBytes(name), bytes);
}

void TestDesignLoader::chartImport()
{
    QByteArray c;
    // z appends a string and its terminating NUL; the KPX chart is built from such tags.
    const auto z = [&](const char *s) { c.append(s).append('\0'); };
    // bw appends a 16-bit value, high byte first.
    const auto bw = [&](int v) { c.append(char(v >> 8)).append(char(v & 0xFF)); };
    z("KPX"); z(""); bw(1); z("");
    z("WIDTH"); bw(3); z("HEIGHT"); bw(1); z("COLORS"); bw(2); z("BACKCOLOR"); bw(0x00FF);
    z("FONT"); z("Tessaro"); bw(1); z("COLORTABEL"); z("Old DMC"); z("ENDHEADER"); z("DATA-START");
    z("STICKCOL");
    c.append(QByteArray::fromHex("00430000c72b3b000001" "00442a00c72b3b000002"));  // twice the same red
    z("CHARACTERS"); z("XYC");
    z("DATA"); c.append(QByteArray::fromHex("000107"));
    z("END");
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Old.kpx"));
    QVERIFY(WriteFileSafely(name, c, nullptr));

    DesignDoc d;
    QString error;
    QVERIFY2(ReadKPX(*d.doc, d.model, d.host, name, &error), qPrintable(error));
    QCOMPARE(d.host.calls, QStringList({"reset", "loaded"}));
    QCOMPARE(d.model.width(), 3);
    QCOMPARE(d.doc->BackGroundColor, TColor32(0xFFFF0000));  // window colour $0000FF is red
    const TColor32 red = ColorKey(TColor(0x3B2BC7));
    QCOMPARE(d.doc->Colors.size(), 1);
    QCOMPARE(d.model.FinalBitmap.at(0, 0), KeyToCell(red));
    QCOMPARE(d.model.FinalBitmap.at(1, 0), KeyToCell(red));
    QCOMPARE(d.model.FinalBitmap.at(2, 0), d.doc->BackGroundColor.value);  // no such colour number
    QCOMPARE(d.doc->Colors.at(red).symbolIndex >= 0, true);
    // Both colour records name the same red, and they load as one colour used by two cells.
    QCOMPARE(d.doc->Colors.at(red).colorCount, 2.0);
    QCOMPARE(d.doc->drawcolor(), red);
    QCOMPARE(d.doc->colorsname(), QStringLiteral("Old DMC"));
    QVERIFY(d.doc->ColorPalettes.contains(QStringLiteral("Old DMC")));
    QCOMPARE(d.doc->chars->FontSettings().FontName, QStringLiteral("Tessaro"));
    // The host's orig receives the chart's size, 3 x 1.
    QCOMPARE(d.host.orig.size(), QSize(3, 1));

    // Under the palette mapping the symbol is the character's place in the chart's list.
    DesignDoc p;
    p.doc->setCharMapping(cmByPalette);
    QVERIFY(ReadKPX(*p.doc, p.model, p.host, name, &error));
    QCOMPARE(p.doc->Colors.at(red).symbolIndex, 3);
}

void TestDesignLoader::damagedChartChangesNothing()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Cut.kpx"));
    QByteArray c;
    const auto z = [&](const char *s) { c.append(s).append('\0'); };
    z("KPX"); z(""); c.append("\0\x01", 2); z("");
    z("WIDTH"); c.append("\0\x05", 2); z("HEIGHT"); c.append("\0\x05", 2); z("ENDHEADER"); z("");
    // The header declares 5 x 5 = 25 cells, but only 2 data bytes follow, so the reader must
    // reject the file before it changes anything.
    z("DATA"); c.append("\x01\x02");  // 2 of 25 cells
    QVERIFY(WriteFileSafely(name, c, nullptr));
    DesignDoc d;
    paintSample(d);
    const State before = stateOf(d);
    QString error;
    QVERIFY(!ReadKPX(*d.doc, d.model, d.host, name, &error));
    QVERIFY2(error.contains(QStringLiteral("ends inside")), qPrintable(error));
    QVERIFY(stateOf(d) == before);
    QVERIFY(d.host.calls.isEmpty());
}

void TestDesignLoader::chartFileIsNotOverwritten_data()
{
    QTest::addColumn<QString>("filename");
    QTest::addColumn<bool>("asks");
    // A name with the chart extension, in any letter case, or no name at all makes the save ask
    // for a design file name, so the chart is not overwritten.
    QTest::newRow("imported chart") << "/designs/Rose.KPX" << true;
    QTest::newRow("lower case") << "/designs/Rose.kpx" << true;
    QTest::newRow("no name yet") << "" << true;
    QTest::newRow("design") << "/designs/Rose.vmd" << false;
    // Only the file's own suffix counts; ".kpx" in a folder name does not.
    QTest::newRow("kpx in the folder name") << "/x.kpx/Rose.vmd" << false;
}

void TestDesignLoader::chartFileIsNotOverwritten()
{
    QFETCH(QString, filename);
    QFETCH(bool, asks);
    QCOMPARE(SaveNeedsDesignFileName(filename), asks);
}

void TestDesignLoader::exampleDesignsLoad()
{
    // VELMORA_SOURCE_DIR is a string literal pasted before the relative path, so the examples are
    // read from the source tree and not from an install.
    const QDir examples(QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC"));
    const QStringList names = examples.entryList({QStringLiteral("*.vmd")}, QDir::Files, QDir::Name);
    // Skipped rather than failed when no example designs are present.
    if (names.isEmpty())
        QSKIP("no example designs");
    for (const QString &n : names) {
        DesignDoc d;
        // With no palettes known, each example has to load from its own records alone.
        d.doc->ColorPalettes.clear();
        QString error;
        QVERIFY2(LoadVMC(*d.doc, d.model, d.host, examples.filePath(n), &error), qPrintable(error));
        QVERIFY2(d.doc->usedColors() > 0, qPrintable(n));
        QVERIFY(!d.doc->Title.isEmpty());
    }
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestDesignLoader)
#include "tst_designloader.moc"
