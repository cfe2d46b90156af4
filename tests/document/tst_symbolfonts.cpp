// The symbol fonts: made available once per process from the program's
// resources, older installed copies removed only from the user's own font
// folder, and every symbol of the bundled sets present and distinct.
#include <QtTest>
#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTemporaryDir>

#include "document/symbols/symbolfonts.h"
#include "document/base/textcodec.h"
#include "platform/fontfolders.h"

namespace {

// Root of the source tree, fixed at build time. The tests read the bundled font files and
// symbol-set files from here.
const QString SourceDir = QStringLiteral(VELMORA_SOURCE_DIR);

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // Returns an empty array if the file cannot be opened, so callers test isEmpty instead of
    // handling an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The codes of a symbol-set file as the start-up reader takes them: a line
// without a comma is a whole number, a comma line needs four or more fields
// and gives its second.
QList<int> startupCodes(const QString &path, QString *fontLine = nullptr)
{
    const QStringList lines = textcodec::fromCp1252(readFile(path)).split(QStringLiteral("\r\n"));
    if (fontLine)
        *fontLine = lines.value(2);
    QList<int> codes;
    for (int i = 3; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        bool ok = false;
        // With four or more fields, the second field is read; otherwise the whole line is. For
        // example, "5,65,a,b" gives 65 and "65" gives 65, while "5,65,a" is dropped by the check
        // below.
        const int code = (fields.size() > 3 ? fields[1].trimmed() : line).toInt(&ok);
        if (ok && (line.contains(QLatin1Char(',')) ? fields.size() > 3 : true))
            codes << code;
    }
    return codes;
}

// The codes a symbol set may use, as inclusive ranges. 173 and 571 fall between the ranges and are
// not offered.
QList<int> offeredCodes()
{
    QList<int> codes;
    auto add = [&](int lo, int hi) {
        for (int c = lo; c <= hi; ++c)
            codes << c;
    };
    add(34, 126);
    add(161, 172);
    add(174, 570);
    add(572, 584);
    add(1024, 1095);
    return codes;
}

// One glyph at a 10-pixel em, hard-edged, as a small monochrome picture.
QImage renderGlyph(const QString &family, int code)
{
    // A 14-pixel square leaves a 2-pixel margin around the 10-pixel em; the baseline sits at 2 +
    // ascent.
    QImage img(14, 14, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont font(family);
    font.setPixelSize(10);
    // Without antialiasing every pixel is pure black or white, so two renderings of the same shape
    // match byte for byte.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Qt::black);
    // Each code is drawn as one UTF-16 unit; every code tested here is below 0x10000.
    p.drawText(QPoint(2, 2 + QFontMetrics(font).ascent()), QString(QChar(char16_t(code))));
    p.end();
    return img;
}

bool isBlank(const QImage &img)
{
    // Any pixel that is not pure white counts as ink.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

}  // namespace

class TestSymbolFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registration must succeed here first, because the later tests look the families up by
        // name.
        QVERIFY(RegisterSymbolFonts());
    }

    void fontsAreAvailableOnce()
    {
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains(SymbolFontFamily()));
        QVERIFY(families.contains(SymbolFontFamilyBold()));
        QCOMPARE(QFontInfo(QFont(SymbolFontFamily())).family(), SymbolFontFamily());
        QCOMPARE(QFontInfo(QFont(SymbolFontFamilyBold())).family(), SymbolFontFamilyBold());

        // Application font ids count up; a second set-up that added the fonts
        // again would leave a gap between two probes.
        const QByteArray probe = readFile(SourceDir + QStringLiteral("/resources/fonts/BrandelArtSymbols200.ttf"));
        QVERIFY(!probe.isEmpty());
        // The id given to this first probe font; the second probe below must get the next id.
        const int before = QFontDatabase::addApplicationFontFromData(probe);
        QVERIFY(before >= 0);
        int errors = 0;
        // Both repeat calls must return true without calling the error callback. Together with
        // after == before + 1, this shows they added no fonts.
        QVERIFY(RegisterSymbolFonts(QString(), [&](const QString &) { ++errors; }));
        QVERIFY(RegisterSymbolFonts());
        const int after = QFontDatabase::addApplicationFontFromData(probe);
        QCOMPARE(after, before + 1);
        QCOMPARE(errors, 0);
        // Both probe fonts are removed so they do not stay in the font database.
        QFontDatabase::removeApplicationFont(before);
        QFontDatabase::removeApplicationFont(after);
        // The resource name is matched without regard to letter case, and the call returns the
        // family it loaded.
        QCOMPARE(LoadFontFromResource(QStringLiteral("brandelartsymbols200BOLD")), SymbolFontFamilyBold());
    }

    void setUpWithNothingInstalledNotifiesOnce()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Points the user font folder into a temporary directory so no real fonts are touched; the
        // variable is unset at the end.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        const int notices = FontChangeBroadcastCount();
        QVERIFY(RegisterSymbolFonts(home.path()));
        // With nothing installed, one set-up sends exactly one font-change notice.
        QCOMPARE(FontChangeBroadcastCount(), notices + 1);
        qunsetenv("XDG_DATA_HOME");
    }

    void missingResourceRaises()
    {
        // An unknown resource name throws std::runtime_error.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LoadFontFromResource(QStringLiteral("NoSuchFont")));
    }

    void removalTouchesOnlyOldFamiliesInUserFolder()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        const QString userFonts = GetUserFontsFolder();
        QCOMPARE(userFonts, home.path() + QStringLiteral("/fonts/"));
        // A subfolder named like the family, used to show that removal does not go into
        // subfolders.
        QVERIFY(QDir().mkpath(userFonts + QStringLiteral("BrandelArtSymbols")));
        const QString settingsFonts = home.path() + QStringLiteral("/configured");
        QVERIFY(QDir().mkpath(settingsFonts + QStringLiteral("/sub")));

        const QByteArray regular = readFile(SourceDir + QStringLiteral("/resources/fonts/BrandelArtSymbols200.ttf"));
        const QByteArray bold = readFile(SourceDir + QStringLiteral("/resources/fonts/BrandelArtSymbols200bold.ttf"));
        struct File {
            QString path;
            QByteArray data;
            bool removed;
        };
        // Each file is listed with whether it should be gone afterwards. Only top-level files in
        // the user folder with the right name and the older family go, whatever the letter case of
        // the name or extension.
        const QList<File> files = {
            {userFonts + QStringLiteral("BrandelArtSymbols200.ttf"), regular, true},
            {userFonts + QStringLiteral("brandelartsymbols200-copy.TTF"), regular, true},
            // Not one of the older families, though its name starts like them.
            {userFonts + QStringLiteral("BrandelArtSymbols200bold.ttf"), bold, false},
            // Not a font at all.
            {userFonts + QStringLiteral("BrandelArtSymbolsNotes.txt"), "hello", false},
            // The right family under a name of its own.
            {userFonts + QStringLiteral("Other.ttf"), regular, false},
            // Subfolders are not searched.
            {userFonts + QStringLiteral("BrandelArtSymbols/BrandelArtSymbols200.ttf"), regular, false},
            // The settings-named folder is never swept.
            {settingsFonts + QStringLiteral("/BrandelArtSymbols200.ttf"), regular, false},
            {settingsFonts + QStringLiteral("/sub/old.tff"), "x", false},
        };
        for (const File &f : files)
            QVERIFY(writeFile(f.path, f.data));

        const int notices = FontChangeBroadcastCount();
        RemoveOldSymbolFonts(settingsFonts);
        for (const File &f : files)
            QVERIFY2(QFile::exists(f.path) != f.removed, qPrintable(f.path));
        // One family had files removed: one notice.
        QCOMPARE(FontChangeBroadcastCount(), notices + 1);

        // Nothing left to remove: no notice.
        RemoveOldSymbolFonts(settingsFonts);
        QCOMPARE(FontChangeBroadcastCount(), notices + 1);
        // RemoveFontFiles returns false when it deletes nothing, both for a folder with no match
        // and for a folder that does not exist.
        QVERIFY(!RemoveFontFiles(userFonts, QStringLiteral("BrandelArtSymbols")));
        QVERIFY(!RemoveFontFiles(home.path() + QStringLiteral("/missing"), SymbolFontFamily()));
        qunsetenv("XDG_DATA_HOME");
    }

    void symbolSets_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("family");
        QTest::newRow("default") << "Default.chr" << "Standard Art Symbols" << SymbolFontFamily();
        QTest::newRow("shapes first") << "ShapesFirst.chr" << "Shapes and Arrows First" << SymbolFontFamily();
        QTest::newRow("bold") << "BoldArtSymbols.chr" << "Bold Art Symbols" << SymbolFontFamilyBold();
    }
    void symbolSets()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, family);
        const QString path = SourceDir + QStringLiteral("/data/characters/") + file;
        const QByteArray bytes = readFile(path);
        // The title is the first line and ends in CRLF.
        QVERIFY(bytes.startsWith(title.toLatin1() + "\r\n"));
        // Every line feed belongs to a CRLF pair and there are no empty LF-only lines, so
        // splitting on CRLF finds all lines.
        QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
        QString fontLine;
        const QList<int> codes = startupCodes(path, &fontLine);
        QCOMPARE(fontLine, family + QStringLiteral(",,53"));
        // At least 515 codes, none repeated, all inside the offered ranges; QSet::contains with a
        // set is a subset test.
        QVERIFY(codes.size() >= 515);
        const QSet<int> distinct(codes.begin(), codes.end());
        QCOMPARE(distinct.size(), codes.size());
        const QList<int> offered = offeredCodes();
        const QSet<int> offeredSet(offered.begin(), offered.end());
        QVERIFY(offeredSet.contains(distinct));
    }

    void defaultSetReadsAsIdMap()
    {
        // The palette conversion maps field 1 (the symbol id) to field 2 (the code).
        const QStringList lines = QString::fromUtf8(readFile(SourceDir + QStringLiteral("/data/characters/Default.chr")))
                                      .split(QStringLiteral("\r\n"));
        const QList<int> codes = startupCodes(SourceDir + QStringLiteral("/data/characters/Default.chr"));
        int id = 0;
        for (int i = 3; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            const QStringList f = lines[i].split(QLatin1Char(','));
            // Each line starts with its id, counting up from 0 with no gaps. Its second field must
            // equal the code the start-up reader took at that position.
            QVERIFY(lines[i].at(0).isDigit());
            QCOMPARE(f.value(0).toInt(), id);
            QCOMPARE(f.value(1).toInt(), codes.value(id));
            ++id;
        }
        // Equal counts show that the start-up reader dropped no line.
        QCOMPARE(id, codes.size());
    }

    void everySymbolDistinctAt10Pixels_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("regular") << SymbolFontFamily();
        QTest::newRow("bold") << SymbolFontFamilyBold();
    }
    void everySymbolDistinctAt10Pixels()
    {
        QFETCH(QString, family);
        QList<int> codes = offeredCodes();
        // Two more ranges, 0x500–0x511 and 0x550–0x55F, are checked beyond the offered codes.
        for (int c = 0x500; c <= 0x511; ++c)
            codes << c;
        for (int c = 0x550; c <= 0x55F; ++c)
            codes << c;
        const QList<int> defaults = startupCodes(SourceDir + QStringLiteral("/data/characters/Default.chr"));
        // Every code the default set uses must be among those checked.
        for (int c : defaults)
            QVERIFY(codes.contains(c));

        QFont font(family);
        const QRawFont raw = QRawFont::fromFont(font);
        // fromFont must resolve to the family itself and not a fallback; otherwise the glyph
        // checks would test another font.
        QCOMPARE(raw.familyName(), family);
        QHash<QByteArray, int> seen;
        QStringList alike;
        const int perRow = 32;
        // The number of rows is rounded up; for example, 700 codes at 32 per row need 22 rows of
        // 14 pixels.
        QImage sheet(perRow * 14, int((codes.size() + perRow - 1) / perRow) * 14, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter sp(&sheet);
        for (int i = 0; i < codes.size(); ++i) {
            const int code = codes[i];
            QVERIFY2(raw.supportsCharacter(QChar(char16_t(code))), qPrintable(QString::number(code)));
            const QImage img = renderGlyph(family, code);
            QVERIFY2(!isBlank(img), qPrintable(QStringLiteral("empty glyph at %1").arg(code)));
            // The raw image bytes serve as the key, so two codes that render to the same pixels at
            // 10 pixels are reported as alike.
            const QByteArray key(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes());
            if (seen.contains(key))
                alike << QStringLiteral("%1 looks like %2").arg(code).arg(seen.value(key));
            // insert replaces the stored code, so a later match is reported against the most
            // recent code with that image.
            seen.insert(key, code);
            sp.drawImage((i % perRow) * 14, (i / perRow) * 14, img);
        }
        sp.end();
        QVERIFY2(alike.isEmpty(), qPrintable(alike.join(QStringLiteral(", "))));
        // For a look at the whole set: VELMORA_SYMBOL_SHEET=folder saves it there.
        const QString sheetDir = qEnvironmentVariable("VELMORA_SYMBOL_SHEET");
        if (!sheetDir.isEmpty())
            QVERIFY(sheet.scaled(sheet.size() * 3).save(QDir(sheetDir).filePath(family + QStringLiteral(".png"))));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestSymbolFonts)
#include "tst_symbolfonts.moc"
