// Every reader of outside input in the document layer, fed damaged and hostile
// forms of a good file: each must refuse or skip with a message, never crash,
// never read past the end, and leave the open document and the files as they were.
#include <QTemporaryDir>
#include <QtTest>

#include "document/symbols/characterscatalogue.h"
#include "document/symbols/charactersfile.h"
#include "document/settings/cmykfile.h"
#include "document/files/designfile.h"
#include "document/files/kpximport.h"
#include "document/palettes/palettecatalogue.h"
#include "document/palettes/palettecsv.h"
#include "document/palettes/palettefile.h"
#include "document/files/rhodescatalogue.h"
#include "document/settings/settingsstore.h"
#include "designdoc.h"
#include "hostilebytes.h"

using hostile::Variant;

namespace {

// The tests read fixtures from the source tree. The path is joined at compile time from the
// build's source-directory macro, so they use the same data files the program ships.
const QString DataDir = QStringLiteral(VELMORA_SOURCE_DIR "/data");

// Gives a data function one bytes column with one row per variant. The variant's first member is
// the row name and its second is the bytes.
void addRows(const QList<Variant> &variants)
{
    QTest::addColumn<QByteArray>("bytes");
    for (const Variant &v : variants)
        QTest::newRow(qPrintable(v.first)) << v.second;
}

// Builds a minimal symbol set file with CRLF line ends: three header lines, then the first twelve
// codes from AvailableSymbolCodes, one per line. It is the good input that the symbol set rows
// damage.
QByteArray smallChr()
{
    QByteArray b = "Small Set\r\nA few symbols\r\nBrandelArtSymbols200,,53\r\n";
    for (int c : AvailableSymbolCodes().mid(0, 12))
        b += QByteArray::number(c) + "\r\n";
    return b;
}

// Builds one entry of the TST palette. The order argument sets symbolCode (40 + order),
// symbolIndex and orderID together, so the three entries in smallPalette differ in all three.
TColorInfo entry(const char *id, int r, int g, int b, int order)
{
    TColorInfo e;
    e.colorPalette = QStringLiteral("TST");
    e.colorID = QLatin1String(id);
    e.colorSeries = QStringLiteral("STD");
    e.colorNameEN = QStringLiteral("Colour ") + QLatin1String(id);
    e.matchColor = ColorKey(TColor::fromRgb(r, g, b));
    e.symbolCode = quint16(40 + order);
    e.symbolIndex = order;
    e.orderID = order;
    return e;
}

// Builds a palette header with versionMajor 1. paletteCatalogue expects the palette made from the
// name Good to be listed as "Good v1.0".
TPaletteGeneral general(const QString &fullName)
{
    TPaletteGeneral g;
    g.fileName = fullName + QStringLiteral(".json");
    g.fullName = fullName;
    g.ultraShortName = QStringLiteral("TST");
    g.manufacturer = QStringLiteral("Maker");
    g.versionMajor = 1;
    return g;
}

// The palette is produced by the program's own writer, so the good baseline is what the program
// saves. Its three entries use orders 0 to 2.
QByteArray smallPalette(const QString &fullName = QStringLiteral("Hostile"))
{
    return FormatPaletteJson(general(fullName), {entry("1", 200, 10, 10, 0), entry("2", 0, 0, 0, 1),
                                                 entry("3", 250, 250, 240, 2)});
}

QByteArray repeat(const QByteArray &unit, int times)
{
    QByteArray b;
    // Reserving once keeps the 100000-fold repeats below from reallocating as the buffer grows.
    b.reserve(unit.size() * times);
    for (int i = 0; i < times; ++i)
        b += unit;
    return b;
}

// Hostile palette documents that are valid JSON or nearly so.
QList<Variant> hostilePalettes()
{
    // Most rows are built from these two wrappers. withColors places the given text as the value
    // of Colors beside a minimal General object. withEntry wraps member text in a one-object
    // Colors array. Each row thus damages a single place.
    const auto withColors = [](const QByteArray &colors) {
        return "{\"General\": {\"fullName\": \"Hostile\"}, \"Colors\": " + colors + "}";
    };
    const auto withEntry = [&](const QByteArray &members) { return withColors("[{" + members + "}]"); };
    // The rows cover several kinds of damage: nesting tens of thousands of levels deep and roots
    // or members of the wrong JSON type. They also include numbers past int and double range, a
    // one-part colour and lone UTF-16 surrogates. The rest are 5000 entries, a 400000-character
    // string and unfinished JSON text.
    return {
        {QStringLiteral("deep arrays"), repeat("[", 100000) + repeat("]", 100000)},
        {QStringLiteral("deep objects"), repeat("{\"a\":", 50000) + "1" + repeat("}", 50000)},
        {QStringLiteral("deep in Colors"), withColors(repeat("[", 5000) + repeat("]", 5000))},
        {QStringLiteral("root is an array"), "[1, 2, 3]"},
        {QStringLiteral("root is a string"), "\"palette\""},
        {QStringLiteral("General is a number"), "{\"General\": 5, \"Colors\": []}"},
        {QStringLiteral("Colors is an object"), withColors("{\"a\": 1}")},
        {QStringLiteral("Colors is a string"), withColors("\"red\"")},
        {QStringLiteral("Colors holds numbers"), withColors("[1, 2, null, true]")},
        {QStringLiteral("huge colour parts"), withEntry("\"colorColor\": [2147483647, -2147483648, 1e300]")},
        {QStringLiteral("colour out of double range"), withEntry("\"colorColor\": [1e400, 0, 0]")},
        {QStringLiteral("short colour"), withEntry("\"colorColor\": [1]")},
        {QStringLiteral("colour of strings"), withEntry("\"colorColor\": [\"a\", {}, []]")},
        {QStringLiteral("colour is an object"), withEntry("\"colorColor\": {\"r\": 1}")},
        {QStringLiteral("absurd numbers"),
         withEntry("\"colorColor\": [1,2,3], \"symbolCode\": 2147483647, \"symbolIndex\": -2147483648, "
                   "\"orderID\": 1e308, \"symbolWeight\": -1, \"active\": \"2147483648\", "
                   "\"colorIsMulti\": 9999999999, \"colorSeriesMarker\": -1e20")},
        {QStringLiteral("wrong member types"),
         withEntry("\"colorColor\": [1,2,3], \"colorID\": [1], \"colorPalette\": {}, \"symbolFont\": 5, "
                   "\"colorNameEN\": null, \"symbolCode\": \"x\"")},
        {QStringLiteral("lone surrogates"), withEntry("\"colorColor\": [1,2,3], \"colorID\": \"\\ud800\\udfff\\ud800\"")},
        {QStringLiteral("many entries"), withColors("[" + repeat("{\"colorColor\": [1,2,3]},", 5000) + "{}]")},
        {QStringLiteral("long string"), withEntry("\"colorColor\": [1,2,3], \"colorID\": \"" + QByteArray(400000, 'x') + "\"")},
        {QStringLiteral("versions absurd"),
         "{\"General\": {\"fullName\": \"Hostile\", \"versionMajor\": 1e300, \"versionMinor\": -2147483649}, "
         "\"Colors\": []}"},
        {QStringLiteral("unterminated string"), "{\"General\": {\"fullName\": \"Hostile"},
        {QStringLiteral("bad escape"), "{\"General\": {\"fullName\": \"\\u12\"}}"},
    };
}

// Legacy palette text: two header lines starting with ;$, then comma-separated rows. One row has
// spaces around a field and an extra field, and another has a quoted name that holds a comma.
QByteArray smallCtb()
{
    return ";$NAnchor Mouline\r\n;$V 2.1\r\nRed,255,0,0,12\r\nBlue 6, 321 ,0,0,255,3\r\n"
           "\"Green, dark\",0,128,0,7\r\n";
}

// Two CMYK entries are written with WriteCmykFile and read back as bytes, so the base for damage
// is the program's own file layout. The bytes are read before the temporary folder is removed at
// return. qFatal ends the whole run if the writer fails.
QByteArray smallCmyk()
{
    TCMYKTable table;
    TCMYK a;
    a.C = 10;
    a.M = 20;
    a.Y = 30;
    a.K = 40;
    table.set(ColorKey(TColor::fromRgb(200, 10, 10)), a);
    table.set(ColorKey(TColor::fromRgb(0, 0, 0)), TCMYK{0, 0, 0, 100, TColor()});
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("cmyk.ini"));
    if (!WriteCmykFile(name, table))
        qFatal("cannot write the cmyk fixture");
    return hostile::readFile(name);
}

// A small design with every kind of element, saved by the program's writer.
QByteArray smallDesign()
{
    // Builds one model with full cells, a quarter cell, a backstitch, a French knot and a rhode
    // with two stitches. BuildVmcFile and then EncodeVmc turn it into the bytes that
    // designFileAbsurdWords damages. qFatal ends the run if building fails.
    DesignDoc d;
    const TColor32 red = DesignDoc::key(199, 43, 59), black = DesignDoc::key(0, 0, 0);
    d.model.updatePixel(0, 0, red, false);
    d.model.updatePixel(5, 3, black, false);
    d.model.updateQPixel(4, 2, red, false);
    d.model.backStitchesAdd(TBackStitch{QPoint(0, 0), QPoint(4, 2), KeyColor(black), 0}, false);
    d.model.frenchKnotAdd(TFrenchKnot{QPoint(7, 5), KeyColor(red), 0}, false);
    auto r = std::make_shared<TRhode>();
    r->width = 2;
    r->height = 2;
    r->color = KeyColor(black);
    r->stitches = {TBackStitch{QPoint(8, 4), QPoint(8, 8), TColor(), 0},
                   TBackStitch{QPoint(6, 6), QPoint(10, 6), TColor(), 0}};
    d.model.RhodeAdd(r, false);
    d.doc->Title = QStringLiteral("Rose");
    vmcFile f;
    if (!BuildVmcFile(*d.doc, d.model, d.host, QRect(), nullptr, f, nullptr))
        qFatal("cannot build the design fixture");
    return EncodeVmc(f);
}

QByteArray smallChart()
{
    QByteArray b;
    // z appends a NUL-terminated string. bw appends a 16-bit value high byte first, so bw(4) adds
    // 0x00 0x04. chartFileDamage relies on exactly these bytes following the WIDTH tag.
    const auto z = [&](const char *s) { b.append(s).append('\0'); };
    const auto bw = [&](int v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
    z("KPX"); z("Tessaro"); bw(2); z("x");
    z("WIDTH"); bw(4); z("HEIGHT"); bw(2); z("COLORS"); bw(2); z("BACKCOLOR"); bw(0x00FF);
    z("FONT"); z("Tessaro Symbols"); bw(1); z("COLORTABEL"); z("DMC"); z("ENDHEADER"); z("BEGINDATA");
    z("PALETTE");
    b.append("\x01\x02\x03\x09\x04\x05\x06\x09", 8);
    z("STICKCOL");
    // The explicit length of ten keeps the embedded NUL bytes. The literal is split after \x01
    // because a hex escape consumes every following hex digit. Written together, \x01A would be
    // the single byte 0x1A rather than 0x01 followed by A.
    b.append("\x01" "A\x07\x00\x10\x20\x30\x00\x14\x00", 10);
    b.append("\x00" "B\x08\x00\x01\x02\x03\x00\x15\x00", 10);
    z("CHARACTERS"); z("AB");
    z("DATA");
    b.append("\x00\x01\x00\x01\x01\x00\x01\x00", 8);
    z("ENDDATA");
    return b;
}

// Snapshot of the open design, used to check that a refused load changed nothing. Cells, quarter
// cells, backstitches, colour keys, title and palette name are compared in full. French knots and
// rhodes are compared only by count. The defaulted operator== compares member by member.
struct DocState {
    StitchRaster cells, quarters;
    QList<TBackStitch> backs;
    int knots, rhodes;
    std::vector<TColor32> colours;
    QString title, palette;
    bool operator==(const DocState &) const = default;
};

// Copies the model's two rasters and its backstitch list, and reads the document's colour keys,
// title and palette name. Knots and rhodes contribute only their sizes.
DocState stateOf(DesignDoc &d)
{
    return {d.model.FinalBitmap, d.model.QBitmap, d.model.DesignBackStitches, int(d.model.DesignFrenchKnots.size()),
            int(d.model.DesignRhodes.size()), d.doc->Colors.keys(), d.doc->Title, d.doc->colorsname()};
}

}  // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

private slots:
    // Qt's test mode points the standard locations at test-only folders. Readers that look there
    // then cannot pick up or change the user's real files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Adds one row of integers a 32-bit reader cannot hold: both int limits, a full 32-bit hex
    // word, a malformed negative hex value and an 11-digit number. It also adds a line of
    // comma-separated fields.
    void symbolSetReaders_data()
    {
        addRows(hostile::all(smallChr()) +
                QList<Variant>{{QStringLiteral("absurd codes"),
                                smallChr() + "2147483647\r\n-2147483648\r\n$FFFFFFFF\r\n-$-8000000000000000\r\n"
                                             "99999999999\r\n1,-$-8000000000000000,x,y\r\n"}});
    }
    void symbolSetReaders();
    void symbolSetCatalogue_data();
    void symbolSetCatalogue();

    void paletteReaders_data() { addRows(hostile::all(smallPalette()) + hostilePalettes()); }
    void paletteReaders();
    // Unlike paletteReaders, the catalogue rows use truncations and generic changes of the good
    // palette rather than hostile::all.
    void paletteCatalogue_data() { addRows(hostile::truncations(smallPalette(), 6) + hostile::generic(smallPalette()) + hostilePalettes()); }
    void paletteCatalogue();
    void paletteCsv_data();
    void paletteCsv();
    // The extra row puts a 0xFF byte in the first header line, an impossible version and fields
    // past the int range. A second row has one field more than the first.
    void legacyPalette_data() { addRows(hostile::all(smallCtb()) + QList<Variant>{{QStringLiteral("absurd fields"), ";$N\xff\r\n;$V 99999999999.-1\r\nX,2147483648,-1,1e9,-2147483649\r\nY,1,2,3,2147483647,9\r\n"}}); }
    void legacyPalette();

    void rhodesCatalogue_data();
    void rhodesCatalogue();
    void cmykFile_data();
    void cmykFile();
    void settingsValues();

    void designFileAbsurdWords();
    void chartFileDamage();
};

// The start-up rules and the editor's reader: a message that names the file, or a result.
void TestHostileInput::symbolSetReaders()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Hostile.chr"));
    hostile::writeFile(name, bytes);

    // Pre-filled outputs expose a reader that writes partial results before failing. A refused
    // read must leave lines at its one kept entry.
    QStringList lines{QStringLiteral("kept")};
    QString error;
    if (!ReadCharacterFileLines(name, &lines, &error)) {
        QVERIFY(error.contains(QStringLiteral("Hostile.chr")));
        QCOMPARE(lines, QStringList{QStringLiteral("kept")});
    }
    TSymbolSetText set;
    set.title = QStringLiteral("kept");
    // Cleared so the next check sees only what ReadSymbolSetText writes, not the previous reader's
    // message.
    error.clear();
    if (!ReadSymbolSetText(name, &set, &error)) {
        QVERIFY2(error.contains(QStringLiteral("Hostile.chr")), qPrintable(error));
        QCOMPARE(set.title, QStringLiteral("kept"));
    }
    TCharacterSets sets;
    // LoadCharacterFile must either add exactly one set, or throw ECharacterSetError with a
    // message and add none.
    try {
        LoadCharacterFile(name, sets);
        QCOMPARE(sets.size(), 1);
    } catch (const ECharacterSetError &e) {
        QVERIFY(!e.message().isEmpty());
        QCOMPARE(sets.size(), 0);
    }
    // The result is discarded; the call only has to return.
    ReadCharIdMap(name);
    // After all four readers, the file on disk must still hold the bytes written.
    QCOMPARE(hostile::readFile(name), bytes);
}

// Rows with asDefault false put the damaged bytes in an extra Hostile.chr beside a good
// Default.chr. Rows with asDefault true damage the shipped Default.chr itself through truncations,
// byte flips and generic changes. The oversized row is ten bytes past MaxCharacterFileSize.
void TestHostileInput::symbolSetCatalogue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asDefault");
    const QByteArray def = hostile::readFile(DataDir + "/characters/Default.chr");
    for (const Variant &v : hostile::truncations(smallChr(), 6) + hostile::generic(smallChr()) +
                                QList<Variant>{{QStringLiteral("oversized"), QByteArray(MaxCharacterFileSize + 10, 'x')}})
        QTest::newRow(qPrintable(v.first)) << v.second << false;
    for (const Variant &v : hostile::truncations(def, 8) + hostile::byteFlips(def, 6) + hostile::generic(def))
        QTest::newRow(qPrintable(QStringLiteral("Default.chr ") + v.first)) << v.second << true;
}

// A set the catalogue cannot read is skipped with a message naming it, the rest
// loads, and the file stays as it was (a completed set leaves its backup).
void TestHostileInput::symbolSetCatalogue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asDefault);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("characters"));
    const QByteArray goodDefault = hostile::readFile(DataDir + "/characters/Default.chr");
    // Default.chr holds the damaged bytes only in asDefault rows. Other.chr is always a copy of
    // the shipped ShapesFirst.chr, so a good set besides Default is always present.
    hostile::writeFile(folder + "/Default.chr", asDefault ? bytes : goodDefault);
    hostile::writeFile(folder + "/Other.chr", hostile::readFile(DataDir + "/characters/ShapesFirst.chr"));
    if (!asDefault)
        hostile::writeFile(folder + "/Hostile.chr", bytes);
    // Records every file under the temporary folder, for comparison after the load.
    const auto before = hostile::snapshot(dir.path());

    TCharacterSets sets;
    // The pre-seeded kept set shows whether a failed load wiped what the caller already held.
    TCharacterInfo old;
    old.Name = QStringLiteral("kept");
    sets.add(old.Name, old);
    try {
        // A successful load must hold the kept set plus at least one loaded set. Every skip
        // message must name one of the two files that can be damaged.
        const QStringList skipped = LoadCharacterSets(folder, sets);
        QVERIFY(sets.size() >= 2);
        for (const QString &m : skipped)
            QVERIFY2(m.contains(QStringLiteral("Hostile.chr")) || m.contains(QStringLiteral("Default.chr")), qPrintable(m));
    } catch (const ECharacterSetError &e) {
        // Throwing is allowed only when Default.chr is the damaged file. In that case the kept set
        // must be the only one and nothing on disk may change. The return skips the backup check.
        QVERIFY(asDefault);
        QVERIFY(!e.message().isEmpty());
        QCOMPARE(sets.size(), 1);
        QCOMPARE(hostile::snapshot(dir.path()), before);
        return;
    }
    // Whatever changed on disk was a completion with a backup of the original.
    const auto after = hostile::snapshot(dir.path());
    // Only files present before the load are visited, so files the load creates, such as backups,
    // are not checked themselves. Each file whose bytes changed must have its earlier bytes, under
    // the same file name, in the folder given by CharactersBackupPath.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) == it.value())
            continue;
        const QString backup = QDir(CharactersBackupPath(folder)).filePath(QFileInfo(it.key()).fileName());
        QVERIFY2(hostile::readFile(backup) == it.value(), qPrintable(it.key()));
    }
}

// Both palette readers: an error with a message, or a palette; the file unchanged.
void TestHostileInput::paletteReaders()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Hostile.json"));
    hostile::writeFile(name, bytes);
    try {
        // The returned palette is discarded. The call must either return or throw PaletteError
        // with a message.
        ReadPaletteForEditor(name, PaletteReadOptions());
    } catch (const PaletteError &e) {
        QVERIFY(!e.message().isEmpty());
    }
    TColorPalettes palettes;
    palettes.add(QStringLiteral("kept"), TPaletteColors());
    QString error;
    // On refusal, LoadPaletteJson must set an error and leave the collection with its one kept
    // entry.
    if (!LoadPaletteJson(palettes, name, PaletteReadOptions(), &error)) {
        QVERIFY(!error.isEmpty());
        QCOMPARE(palettes.size(), 1);
    }
    QCOMPARE(hostile::readFile(name), bytes);
}

// The catalogue skips the bad palette, names it, and loads the good one.
void TestHostileInput::paletteCatalogue()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    PaletteCatalogueSettings settings;
    // Both folders lie inside the temporary directory. Default.chr goes in the characters folder,
    // and the good palette sits beside the damaged one.
    settings.palettesPath = dir.filePath(QStringLiteral("palettes"));
    settings.charactersPath = dir.filePath(QStringLiteral("characters"));
    hostile::writeFile(settings.charactersPath + "/Default.chr", smallChr());
    hostile::writeFile(settings.palettesPath + "/Good.json", smallPalette(QStringLiteral("Good")));
    hostile::writeFile(settings.palettesPath + "/Hostile.json", bytes);
    const auto before = hostile::snapshot(dir.path());

    TColorPalettes palettes;
    const QStringList messages = LoadPalettes(palettes, settings);
    // The good palette must load whatever the damaged file holds. Every message must name the
    // damaged file, so no message blames Good.json.
    QVERIFY(palettes.contains(QStringLiteral("Good v1.0")));
    for (const QString &m : messages)
        QVERIFY2(m.contains(QStringLiteral("Hostile.json")), qPrintable(m));
    // The list of available palettes must still include the good one. The snapshot shows that
    // neither call wrote anything.
    QVERIFY(GetListOfAvailablePalettes(settings.palettesPath).contains(QStringLiteral("Good v1.0")));
    QCOMPARE(hostile::snapshot(dir.path()), before);
}

void TestHostileInput::paletteCsv_data()
{
    // The CSV base comes from converting the program's own palette file with ConvertLegendToCsv
    // and reading the path it returns. The bytes outlive the temporary folder. A failing QVERIFY
    // returns before any row is added.
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("Hostile.json"));
    hostile::writeFile(json, smallPalette());
    QByteArray csv = hostile::readFile(ConvertLegendToCsv(json));
    QVERIFY(!csv.isEmpty());
    // Three extra rows: an opening quote never closed before 100000 semicolons, and 200000
    // trailing semicolons. The third replaces the manufacturer name set in general() with 50000
    // opening brackets, working on a copy so csv itself stays intact.
    addRows(hostile::all(csv) +
            QList<Variant>{{QStringLiteral("unclosed quote"), "\"General\n\"" + QByteArray(100000, ';')},
                           {QStringLiteral("many separators"), csv + QByteArray(200000, ';')},
                           {QStringLiteral("deep JSON value"),
                            QByteArray(csv).replace("Maker", repeat("[", 50000))}});
}

// CSV to palette: a refused CSV writes nothing; the CSV itself is never changed.
void TestHostileInput::paletteCsv()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("palettes/Hostile.csv"));
    const QString dest = dir.filePath(QStringLiteral("palettes/Hostile.json"));
    hostile::writeFile(csv, bytes);
    // The destination already holds a good palette, so a refused conversion must leave it byte for
    // byte as it was.
    hostile::writeFile(dest, smallPalette());
    const auto before = hostile::snapshot(dir.path());
    try {
        // A successful conversion is not examined further. Only a thrown PaletteError needs a
        // message and an unchanged folder.
        ConvertCsvToLegend(csv, dest, PaletteReadOptions());
    } catch (const PaletteError &e) {
        QVERIFY(!e.message().isEmpty());
        QCOMPARE(hostile::snapshot(dir.path()), before);
    }
    QCOMPARE(hostile::readFile(csv), bytes);
}

// A legacy palette: converted or refused with a message; a refused one writes nothing.
void TestHostileInput::legacyPalette()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("palettes/Old_en.ctb"));
    hostile::writeFile(source, bytes);
    const auto before = hostile::snapshot(dir.path());
    try {
        const QString written = ConvertCtbPaletteToJson(source, dir.filePath(QStringLiteral("palettes")), {0, 40, 41}, 0);
        QString error;
        TColorPalettes palettes;
        // Whatever the converter writes must load again through LoadPaletteJson. Accepting a file
        // may therefore never produce an unreadable palette.
        QVERIFY2(LoadPaletteJson(palettes, written, PaletteReadOptions(), &error), qPrintable(error));
    } catch (const PaletteError &e) {
        QVERIFY(!e.message().isEmpty());
        // A refused conversion writes nothing into the palettes folder.
        QCOMPARE(hostile::snapshot(dir.path()), before);
    }
    QCOMPARE(hostile::readFile(source), bytes);
}

void TestHostileInput::rhodesCatalogue_data()
{
    const QByteArray good = hostile::readFile(DataDir + "/rhodes/rhodes.xml");
    // The shipped rhodes catalogue is the base. A failing QVERIFY here returns before any row is
    // added.
    QVERIFY(!good.isEmpty());
    // Opening tags shared by several rows; each row closes stitches, shape and rhodes itself.
    const QByteArray shape = "<shape name=\"s\" width=\"2\" height=\"2\" original=\"true\"><stitches>";
    // In the entity row, each entity repeats the previous one ten times. So g stands for a million
    // copies of a's 20 characters, 20000000 characters in one attribute. The many-stitches row
    // uses s elements rather than stitch.
    addRows(hostile::all(good) +
            QList<Variant>{
                {QStringLiteral("deep elements"), "<rhodes>" + repeat("<a>", 200000) + repeat("</a>", 200000) + "</rhodes>"},
                {QStringLiteral("deep inside a shape"),
                 "<rhodes>" + shape + repeat("<a>", 100000) + repeat("</a>", 100000) + "</stitches></shape></rhodes>"},
                {QStringLiteral("entity expansion"),
                 "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
                 "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                 "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                 "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
                 "<rhodes><shape name=\"&g;\" width=\"1\" height=\"1\" original=\"1\"><stitches/></shape></rhodes>"},
                {QStringLiteral("external entity"),
                 "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                 "<rhodes><shape name=\"&x;\" width=\"1\" height=\"1\" original=\"1\"><stitches/></shape></rhodes>"},
                {QStringLiteral("absurd sizes"),
                 "<rhodes><shape name=\"s\" width=\"2147483647\" height=\"-2147483648\" original=\"1e308\"><stitches>"
                 "<stitch fromx=\"2147483647\" fromy=\"-2147483648\" tox=\"99999999999\" toy=\"$FFFFFFFF\"/>"
                 "</stitches></shape></rhodes>"},
                {QStringLiteral("many stitches"), "<rhodes>" + shape +
                                                       repeat("<s fromx=\"0\" fromy=\"0\" tox=\"1\" toy=\"1\"/>", 50000) +
                                                       "</stitches></shape></rhodes>"},
                {QStringLiteral("wrong types"),
                 "<rhodes><shape name=\"s\" width=\"two\" height=\"\" original=\"maybe\"><stitches/></shape></rhodes>"},
            });
}

// The catalogue keeps the shapes read before a fault, says why, and never writes.
void TestHostileInput::rhodesCatalogue()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    hostile::writeFile(RhodesCataloguePath(dir.path()), bytes);
    // The catalogue starts with one empty rhode, so a failing load is seen to keep entries rather
    // than clear them.
    QList<TRhodePtr> catalogue{std::make_shared<TRhode>()};
    QString error;
    // On failure the message must name rhodes.xml and the catalogue must not be empty. Either way,
    // no entry may be a null pointer.
    if (!LoadRhodesCatalogue(dir.path(), catalogue, &error)) {
        QVERIFY(error.contains(QStringLiteral("rhodes.xml")));
        QVERIFY(!catalogue.isEmpty());
    }
    for (const TRhodePtr &r : catalogue)
        QVERIFY(r);
    QVERIFY(!error.contains(QStringLiteral("root:")));  // no file content leaks from an external entity
    // Loading must not write the catalogue file.
    QCOMPARE(hostile::readFile(RhodesCataloguePath(dir.path())), bytes);
}

void TestHostileInput::cmykFile_data()
{
    const QByteArray good = smallCmyk();
    // Beyond hostile::all of the program's own file, the rows add counts at both int limits over a
    // single section and section numbers out of range, zero or negative. They also add values past
    // 32 bits or double range, 30000 copies of one section and 200000 unclosed brackets.
    addRows(hostile::all(good) +
            QList<Variant>{
                {QStringLiteral("absurd count"), "[main]\r\ncount=2147483647\r\n[color1]\r\nrgb=$FF0000\r\n"},
                {QStringLiteral("negative count"), "[main]\r\ncount=-2147483648\r\n[color1]\r\nrgb=$FF0000\r\n"},
                {QStringLiteral("absurd section numbers"),
                 "[main]\r\ncount=3\r\n[color999999999]\r\nrgb=1\r\n[color0]\r\nrgb=2\r\n[color-1]\r\nrgb=3\r\n"},
                {QStringLiteral("overflowing hex"), "[color1]\r\nrgb=-$-8000000000000000\r\nCValue=-$-8000000000000000\r\n"},
                {QStringLiteral("absurd values"), "[color1]\r\nrgb=$FFFFFFFFFFFF\r\nCValue=-2147483649\r\nKValue=1e999\r\n"},
                {QStringLiteral("many sections"), repeat("[color7]\r\nrgb=$010203\r\n", 30000)},
                {QStringLiteral("unclosed sections"), repeat("[[[[", 50000)},
            });
}

// Never throws; the table keeps what it held; the file is not touched.
void TestHostileInput::cmykFile()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("cmyk.ini"));
    hostile::writeFile(name, bytes);
    TCMYKTable table;
    const TColor32 kept = ColorKey(TColor::fromRgb(1, 2, 3));
    // The table starts with one entry under the key for RGB 1,2,3. ReadCmykFile returns nothing,
    // so the test checks that this entry survives with its values.
    table.set(kept, TCMYK{1, 2, 3, 4, TColor()});
    ReadCmykFile(name, table);
    QVERIFY(table.contains(kept));
    QCOMPARE(table.at(kept), (TCMYK{1, 2, 3, 4, TColor()}));
    QCOMPARE(hostile::readFile(name), bytes);
}

// Values a damaged or hand-edited settings file can hold: each read gives a
// usable value within its bounds.
void TestHostileInput::settingsValues()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("user.ini"));
    // Each key holds a value a settings reader may choke on: numbers just past the int range, a
    // double overflow, nan, hex wider than 32 bits, a byte array of NULs and a bool of 2. Others
    // hold an impossible date and a 200000-digit number, and 2000 random bytes follow.
    QByteArray ini = "[8]\nGeneral\\Big=2147483648\nGeneral\\Neg=-2147483649\nGeneral\\Huge=1e999\n"
                     "General\\Nan=nan\nGeneral\\Hex=$FFFFFFFFFF\nGeneral\\Color=$1FFFFFFFF\nGeneral\\Text=@ByteArray(\\0\\0)\n"
                     "General\\NegHex=-$-8000000000000000\nGeneral\\Bool=2\nGeneral\\Date=99.99.9999 99:99:99\nGeneral\\Long=" +
                     QByteArray(200000, '7') + "\n" + hostile::randomBytes(2000, 3) + "\n";
    hostile::writeFile(name, ini);
    SettingsKey key(std::make_shared<QSettings>(name, QSettings::IniFormat), settingspath::Base);
    // Missing has no entry, so it exercises each reader's default. For every key, the int must
    // stay in 0..10 and the float in 0..100, and the colour must fit in 24 bits. The bool, string,
    // date and peek reads need only return.
    for (const char *n : {"Big", "Neg", "NegHex", "Huge", "Nan", "Hex", "Color", "Text", "Bool", "Date", "Long", "Missing"}) {
        const QString v = QLatin1String(n);
        int i = 0;
        ReadIntegerDef(key, v, 5, i, 0, 10);
        QVERIFY2(i >= 0 && i <= 10, n);
        double d = 0;
        ReadFloatDef(key, v, 1.5, d, 0.0, 100.0);
        QVERIFY2(d >= 0.0 && d <= 100.0, n);
        TColor c;
        ReadColorDef(key, v, TColor(0x123456), c);
        QVERIFY2(c.value <= 0xFFFFFFu, n);
        bool b = false;
        ReadBoolDef(key, v, true, b);
        QString s;
        ReadStringDef(key, v, QStringLiteral("x"), s);
        QDateTime t;
        key.readDate(v, &t);
        PeekBoolDef(key, v, false);
    }
}

// Absurd counts and lengths in every field of a design file, and random
// changes; whatever the reader accepts the loader takes without harm, and a
// refused file leaves the open design as it was.
void TestHostileInput::designFileAbsurdWords()
{
    const QByteArray good = smallDesign();
    // Variants come from absurdWords over the whole file and from byte flips of the good design.
    QList<Variant> variants = hostile::absurdWords(good, good.size()) + hostile::byteFlips(good, 150, 99);
    variants += hostile::absurdWords(good, 64, 1);  // the headers' fields are not all aligned
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Hostile.vmd"));
    int loaded = 0;
    DesignDoc d;  // one open design that every load replaces, as in the program
    for (const Variant &v : variants) {
        vmcFile f;
        QString error;
        // A variant the decoder refuses needs a message and is not loaded. Only decoded variants
        // go to disk and through LoadVMC.
        if (!DecodeVmc(v.second, f, &error)) {
            QVERIFY2(!error.isEmpty(), qPrintable(v.first));
            continue;
        }
        hostile::writeFile(name, v.second);
        // Taken before each load, because the same design carries over from the last accepted
        // variant.
        const DocState before = stateOf(d);
        if (LoadVMC(*d.doc, d.model, d.host, name, &error))
            ++loaded;
        else
            QVERIFY2(stateOf(d) == before, qPrintable(v.first));
        QVERIFY2(hostile::readFile(name) == v.second, qPrintable(v.first));
    }
    // At least one variant must load, so the test cannot pass merely because the decoder refused
    // everything.
    QVERIFY(loaded > 0);
}

void TestHostileInput::chartFileDamage()
{
    const QByteArray good = smallChart();
    TKPXFile probe;
    QString error;
    // The untouched chart must parse, so rejections below come from the damage and not from the
    // base.
    QVERIFY2(ParseKPX(good, probe, &error), qPrintable(error));
    QList<Variant> variants = hostile::byteFlips(good, 200, 5) + hostile::generic(good);
    // Sizes and counts at their largest, with the tables that should follow missing.
    QByteArray big = good;
    // The 8-byte pattern is the WIDTH tag, its NUL terminator and the two bytes bw(4) wrote.
    // Replacing them with FF FF sets the width to 65535 while the data that follows stays sized
    // for 4. The length argument is needed because the pattern holds NUL bytes.
    big.replace(QByteArray("WIDTH\0\0\x04", 8), QByteArray("WIDTH\0\xFF\xFF", 8));
    // HEIGHT is one letter longer, so its pattern is 9 bytes; it also becomes 65535.
    big.replace(QByteArray("HEIGHT\0\0\x02", 9), QByteArray("HEIGHT\0\xFF\xFF", 9));
    variants << Variant(QStringLiteral("largest size"), big);
    QByteArray colours = good;
    // COLORS goes from 2 to 65535 while the tables that follow stay as written.
    colours.replace(QByteArray("COLORS\0\0\x02", 9), QByteArray("COLORS\0\xFF\xFF", 9));
    variants << Variant(QStringLiteral("largest colour count"), colours);
    QByteArray wide = good;
    wide.replace(QByteArray("WIDTH\0\0\x04", 8), QByteArray("WIDTH\0\xFF\xFF", 8));
    // Width at its largest, height zero.
    wide.replace(QByteArray("HEIGHT\0\0\x02", 9), QByteArray("HEIGHT\0\0\0", 9));
    variants << Variant(QStringLiteral("wide and empty"), wide);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Hostile.kpx"));
    for (const Variant &v : variants) {
        TKPXFile f;
        // As in designFileAbsurdWords, only variants that ParseKPX accepts reach the file reader.
        if (!ParseKPX(v.second, f, &error)) {
            QVERIFY2(!error.isEmpty(), qPrintable(v.first));
            continue;
        }
        hostile::writeFile(name, v.second);
        // Unlike designFileAbsurdWords, each variant gets a fresh design, so before is always the
        // empty state.
        DesignDoc d;
        const DocState before = stateOf(d);
        // A refused chart must leave that design unchanged, and the file must still hold the
        // written bytes.
        if (!ReadKPX(*d.doc, d.model, d.host, name, &error))
            QVERIFY2(stateOf(d) == before, qPrintable(v.first));
        QVERIFY2(hostile::readFile(name) == v.second, qPrintable(v.first));
    }
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
