// The print settings record in a profile, and the colour corrections file.
#include <QImage>
#include <QTest>

#include "document/settings/cmykfile.h"
#include "document/color/colorspace.h"
#include "document/settings/printsettings.h"
#include "settingsfixture.h"

// Tests of TPrintSettings frame modes, reading and writing a profile, the JPEG getters and banner
// pictures, and of reading and writing the CMYK corrections file.
class TestSettingsPrint : public QObject {
    Q_OBJECT
private slots:
    void frameModeTable_data();
    void frameModeTable();
    void frameModeDerived_data();
    void frameModeDerived();
    void emptyProfileGetsDefaults();
    void storedFrameModeAndRealMode();
    void backStitchLinesRoundTrip();
    void writeThenReadKeepsEveryValue();
    void jpegGetters();
    void bannerPictures();
    void cmykRoundTrip();
    void cmykRgbTextIsRedFirst_data();
    void cmykRgbTextIsRedFirst();
    void cmykDamagedFileKeepsGoodSections_data();
    void cmykDamagedFileKeepsGoodSections();
    void cmykReadAtStartUp();
};

// Modes 0 to 4 each set a fixed mix of ruler, every-page ruler, frame and frame kind; any other
// mode, such as 7 or -1, becomes mode 1 with the ruler only.
void TestSettingsPrint::frameModeTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("modeAfter");
    QTest::addColumn<bool>("ruler");
    QTest::addColumn<bool>("everyPage");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<int>("frameKind");
    QTest::newRow("0 nothing") << 0 << 0 << false << false << false << 1;
    QTest::newRow("1 ruler") << 1 << 1 << true << false << false << 1;
    QTest::newRow("2 ruler on every page") << 2 << 2 << true << true << false << 1;
    QTest::newRow("3 frame kind 1") << 3 << 3 << false << false << true << 1;
    QTest::newRow("4 frame kind 2") << 4 << 4 << false << false << true << 2;
    QTest::newRow("7 becomes ruler") << 7 << 1 << true << false << false << 1;
    QTest::newRow("-1 becomes ruler") << -1 << 1 << true << false << false << 1;
}

void TestSettingsPrint::frameModeTable()
{
    QFETCH(int, mode);
    QFETCH(int, modeAfter);
    QFETCH(bool, ruler);
    QFETCH(bool, everyPage);
    QFETCH(bool, frame);
    QFETCH(int, frameKind);
    TPrintSettings p;
    p.DesignFrame = !frame;  // start from the opposite to see every flag set
    p.ShowRulerOnEvryPage = !everyPage;
    p.SettingsForBitmap.RulerEnabled = !ruler;
    // ApplyFrameMode sets RulerEnabled for both printing and bitmap from the mode, and the checks
    // below cover both.
    p.FrameMode = mode;
    p.ApplyFrameMode();
    QCOMPARE(p.FrameMode, modeAfter);
    QCOMPARE(p.SettingsForPrinting.RulerEnabled, ruler);
    QCOMPARE(p.SettingsForBitmap.RulerEnabled, ruler);
    QCOMPARE(p.ShowRulerOnEvryPage, everyPage);
    QCOMPARE(p.DesignFrame, frame);
    QCOMPARE(p.ColorFrameMode, frameKind);
    // Deriving the mode from the flags gives the mode back.
    p.FrameMode = -5;
    p.UpdateFrameModeFromLegacy();
    QCOMPARE(p.FrameMode, modeAfter);
}

// A frame gives mode 4 for kind 2 and mode 3 for any other kind, even 0; the ruler counts only
// without a frame, and every-page without a ruler gives 0.
void TestSettingsPrint::frameModeDerived_data()
{
    QTest::addColumn<bool>("frame");
    QTest::addColumn<int>("frameKind");
    QTest::addColumn<bool>("ruler");
    QTest::addColumn<bool>("everyPage");
    QTest::addColumn<int>("mode");
    QTest::newRow("frame wins over ruler") << true << 2 << true << true << 4;
    QTest::newRow("frame, kind 0") << true << 0 << false << false << 3;
    QTest::newRow("every page without ruler") << false << 1 << false << true << 0;
    QTest::newRow("ruler") << false << 1 << true << false << 1;
}

void TestSettingsPrint::frameModeDerived()
{
    QFETCH(bool, frame);
    QFETCH(int, frameKind);
    QFETCH(bool, ruler);
    QFETCH(bool, everyPage);
    QFETCH(int, mode);
    TPrintSettings p;
    p.DesignFrame = frame;
    p.ColorFrameMode = frameKind;
    // Only the printing RulerEnabled is set here, and the derived mode follows it.
    p.SettingsForPrinting.RulerEnabled = ruler;
    p.ShowRulerOnEvryPage = everyPage;
    p.UpdateFrameModeFromLegacy();
    QCOMPARE(p.FrameMode, mode);
}

void TestSettingsPrint::emptyProfileGetsDefaults()
{
    SettingsFixture fx;
    SettingsKey key = fx.userKey(settingspath::profile(1));
    TPrintSettings p;
    p.PrintPosLeft = 4;  // missing positions inherit what the record holds
    // The three arguments feed the defaults: banner files go under the first path's Banners
    // folder, the print-to-file folder goes under the second path, and the third becomes the title
    // page header.
    p.ReadFromRegistry(key, {"/data", "/docs", "Entwurf"});
    QCOMPARE(p.LogoFileName, QStringLiteral("/data/Banners/Logo.jpg"));
    QCOMPARE(p.BannerHeaderFileName, QStringLiteral("/data/Banners/Banner_OtherPages_Header.png"));
    QCOMPARE(p.PrintToFilePath, QStringLiteral("/docs/BRANDEL Velmora v8/PrintToJpeg"));
    QCOMPARE(p.TitlePageHeader, QStringLiteral("Entwurf"));
    QCOMPARE(p.PrintPosLeft, 4);
    QCOMPARE(p.PrintJpgPosTop, 2);
    QCOMPARE(p.LegendPosition, pSeparate);
    QCOMPARE(p.backstitchLines, 60);
    QCOMPARE(p.inlineBorderDesign, (TBorderRect{10, 16, 10, 16}));
    QCOMPARE(p.PrinterGridLines, (TGridLinesSettings{25, 10, 10}));
    QCOMPARE(p.BitmapGridLines, (TGridLinesSettings{4, 2, 1}));
    QCOMPARE(p.DesignPageJpgSettings, (TCommonToBitmapSettings{2480, 3500, 3000, 90, 2}));
    QVERIFY(p.SettingsForPrinting.DesignEnabled && !p.SettingsForPrinting.TitleEnabled);
    QVERIFY(p.SettingsForBitmap.KeysWithNames && !p.SettingsForBitmap.CMYKColors);
    QVERIFY(p.CorrespondLegendSize && p.LogoEnabled && p.ToBitmapDesignOnly && !p.PrintToJpg);
    QCOMPARE(p.DesignFrameColor, 0xC0C0C0);
    QCOMPARE(p.FrameMode, 0);
    // The read writes its defaults back into the empty key: FrameMode is stored as 0, and values
    // such as PrintPosLeft are created.
    int stored = -1;
    QVERIFY(key.readInteger("FrameMode", &stored));
    QCOMPARE(stored, 0);
    QVERIFY(key.valueExists("PrintPosLeft"));
    QVERIFY(key.valueExists("RealModeForBitmap"));
    QVERIFY(key.valueExists("JPEGGrid100OnlyDesign"));
}

// A stored FrameMode of 7 becomes 1 and turns the ruler on; RealMode and RealModeForBitmap stored
// as true are both read as false.
void TestSettingsPrint::storedFrameModeAndRealMode()
{
    SettingsFixture fx;
    SettingsKey key = fx.userKey(settingspath::profile(0));
    key.writeInteger("FrameMode", 7);
    key.writeBool("RealMode", true);
    key.writeBool("RealModeForBitmap", true);
    TPrintSettings p;
    p.ReadFromRegistry(key, {});
    QCOMPARE(p.FrameMode, 1);
    QVERIFY(p.SettingsForPrinting.RulerEnabled);
    QVERIFY(!p.SettingsForPrinting.RealMode);
    QVERIFY(!p.SettingsForBitmap.RealMode);
    // The write stores the corrected mode 1, not the 7 that was read, and RealMode as false.
    p.WriteToRegistry(key);
    int stored = -1;
    QVERIFY(key.readInteger("FrameMode", &stored));
    QCOMPARE(stored, 1);
    bool real = true;
    QVERIFY(key.readBool("RealMode", &real));
    QVERIFY(!real);
}

void TestSettingsPrint::backStitchLinesRoundTrip()
{
    SettingsFixture fx;
    // Written by the writer into an empty key, read by the reader's spelling.
    SettingsKey key = fx.userKey(settingspath::profile(2));
    TPrintSettings p;
    p.backstitchLines = 80;
    p.WriteToRegistry(key);
    TPrintSettings q;
    q.ReadFromRegistry(key, {});
    QCOMPARE(q.backstitchLines, 80);

    // Created by the reader, then rewritten by the writer: one value only.
    SettingsKey other = fx.userKey(settingspath::profile(3));
    TPrintSettings r;
    r.ReadFromRegistry(other, {});
    // 60 is the default the read returns for the empty profile 3 key.
    QCOMPARE(r.backstitchLines, 60);
    r.backstitchLines = 75;
    r.WriteToRegistry(other);
    other.flush();
    // Names match without case, so the writer's spelling replaces the value the reader created
    // instead of adding a second one.
    QCOMPARE(fx.lowerNames(settingspath::profile(3)).count("backstitchlines"), 1);
    TPrintSettings s;
    s.ReadFromRegistry(other, {});
    QCOMPARE(s.backstitchLines, 75);
}

void TestSettingsPrint::writeThenReadKeepsEveryValue()
{
    SettingsFixture fx;
    SettingsKey key = fx.userKey(settingspath::profile(4));
    TPrintSettings p;
    // p starts from a read so that every field holds its default; then fields of many kinds
    // change, including text with a comma, quotes and an equals sign, and a negative position.
    p.ReadFromRegistry(key, {"/d", "/e", "Design"});
    p.PrinterName = "Printer, with comma";
    p.BookInfo = "<p>Info = \"quoted\"</p>";
    p.LogoHeight = 22;
    p.BannerFooterDesignEnabled = true;
    p.LegendPosition = pLeft;
    p.inlineBorderBitmap = {1, 2, 3, 4};
    p.SettingsForBitmap.ContentsEnabled = true;
    p.SettingsForPrinting.SimpleLegend = true;
    p.OtherPagesJpgSettings.JPEGQuality = 77;
    p.DesignPageJpgSettings.ImageType = 3;
    p.PrintPosTop = -3;
    p.FrameMode = 4;
    // ApplyFrameMode sets the flags that mode 4 implies, so p matches what the read rebuilds from
    // the stored mode.
    p.ApplyFrameMode();
    p.OrientationFormat = 2;  // not written
    p.WriteToRegistry(key);
    TPrintSettings q;
    q.ReadFromRegistry(key, {});
    // OrientationFormat is not written, so it is set back to 0 on p to match q; every other field
    // must compare equal.
    p.OrientationFormat = 0;
    QVERIFY(q == p);
}

// The getters return DesignPageJpgSettings when ToBitmapDesignOnly is set and
// OtherPagesJpgSettings otherwise, in the order width, height, grid, quality and image type.
void TestSettingsPrint::jpegGetters()
{
    TPrintSettings p;
    p.DesignPageJpgSettings = {100, 200, 300, 40, 1};
    p.OtherPagesJpgSettings = {500, 600, 700, 80, 3};
    p.ToBitmapDesignOnly = true;
    QCOMPARE(QList<int>({p.GetJPEGWidth(), p.GetJPEGHeight(), p.GetJPEGGrid(), p.GetJPEGQuality(), p.GetImageType()}),
             QList<int>({100, 200, 300, 40, 1}));
    p.ToBitmapDesignOnly = false;
    QCOMPARE(QList<int>({p.GetJPEGWidth(), p.GetJPEGHeight(), p.GetJPEGGrid(), p.GetJPEGQuality(), p.GetImageType()}),
             QList<int>({500, 600, 700, 80, 3}));
}

void TestSettingsPrint::bannerPictures()
{
    SettingsFixture fx;
    TPrintSettings p;
    p.LogoFileName = fx.path("missing.jpg");
    QImage picture;
    // A logo file that does not exist gives the built-in picture for that kind and page class.
    p.AssignBannerImage(&picture, itLogo, false);
    QCOMPARE(picture, BuiltInBannerImage(itLogo, false));
    QVERIFY(!picture.isNull());

    QImage own(30, 10, QImage::Format_ARGB32);
    own.fill(Qt::red);
    QVERIFY(own.save(fx.path("footer.png")));
    p.BannerFooterDesignFileName = fx.path("footer.png");
    // The third argument picks the design-page file; only the design footer file is set here.
    p.AssignBannerImage(&picture, itFooter, true);
    QCOMPARE(picture.size(), QSize(30, 10));
    p.AssignBannerImage(&picture, itFooter, false);  // the other pages' file is not set
    QCOMPARE(picture, BuiltInBannerImage(itFooter, false));

    // A file that does not decode as a picture also falls back to the built-in picture.
    fx.writeFile("broken.png", "not a picture");
    p.BannerHeaderFileName = fx.path("broken.png");
    p.AssignBannerImage(&picture, itHeader, false);
    QCOMPARE(picture, BuiltInBannerImage(itHeader, false));
    // A null target is accepted, and there is nothing to check afterwards.
    p.AssignBannerImage(nullptr, itHeader, false);  // nothing to load into

    // The built-in pictures differ by kind and page class.
    QVERIFY(BuiltInBannerImage(itHeader, true) != BuiltInBannerImage(itHeader, false));
    QVERIFY(BuiltInBannerImage(itHeader, true) != BuiltInBannerImage(itFooter, true));

    p.LogoEnabled = true;
    p.BannerHeaderDesignEnabled = true;
    // IsBannerImageSet follows the enable flags: the logo with LogoEnabled, the header only for
    // design pages, the footer not at all, and the unknown kind 9 gives false.
    QVERIFY(p.IsBannerImageSet(itLogo, true));
    QVERIFY(p.IsBannerImageSet(itHeader, true));
    QVERIFY(!p.IsBannerImageSet(itHeader, false));
    QVERIFY(!p.IsBannerImageSet(itFooter, true));
    QVERIFY(!p.IsBannerImageSet(TImageType(9), true));
}

namespace {
// keyOf turns an RGB triple into the key the CMYK table is indexed by.
TColor32 keyOf(int r, int g, int b) { return ColorKey(TColor::fromRgb(r, g, b)); }
// correction builds an entry whose RGBColor comes from its CMYK values, so it compares equal to
// entries that were read back from a file.
TCMYK correction(int c, int m, int y, int k)
{
    TCMYK e{quint8(c), quint8(m), quint8(y), quint8(k), TColor()};
    e.RGBColor = CmykToColor(e.C, e.M, e.Y, e.K);
    return e;
}
}  // namespace

void TestSettingsPrint::cmykRoundTrip()
{
    SettingsFixture fx;
    TCMYKTable table;
    table.add(keyOf(199, 43, 59), correction(0, 78, 70, 22));
    table.add(keyOf(0, 0, 0), correction(0, 0, 0, 100));
    table.add(keyOf(255, 255, 255), correction(0, 0, 0, 0));
    table.add(keyOf(0, 0, 255), correction(100, 100, 0, 0));
    const QString file = fx.path("cmyk.ini");
    QVERIFY(WriteCmykFile(file, table));
    const QString text = fx.readFile("cmyk.ini");
    // The file uses CRLF line ends, a main section with the count, and one colorN section per
    // entry, with rgb as $RRGGBB; for example, 199,43,59 becomes $C72B3B.
    QVERIFY(text.startsWith("[main]\r\ncount=4\r\n"));
    QVERIFY(text.contains("[color1]\r\nrgb=$C72B3B\r\nCValue=0\r\nMValue=78\r\nYValue=70\r\nKValue=22\r\n"));
    TCMYKTable back;
    QVERIFY(ReadCmykFile(file, back).isEmpty());
    QVERIFY(back == table);
    // RGBColor is computed from the CMYK values, not taken from the key: 0,78,70,22 gives
    // 199,44,60, one step off the key in green and blue.
    QCOMPARE(back.at(keyOf(199, 43, 59)).RGBColor, TColor::fromRgb(199, 44, 60));

    // An empty table writes the count alone.
    QVERIFY(WriteCmykFile(file, TCMYKTable()));
    QCOMPARE(fx.readFile("cmyk.ini"), QStringLiteral("[main]\r\ncount=0\r\n"));
    // A missing folder is made; one that cannot be made keeps nothing
    // half-written and names the file.
    QString error;
    // The missing new/folder path is created by the write.
    QVERIFY(WriteCmykFile(fx.path("new/folder/cmyk.ini"), table, &error));
    fx.writeFile("blocker", "a file where a folder should be");
    // The blocker file stops the folder from being made, and the error text holds the file path
    // with native separators.
    QVERIFY(!WriteCmykFile(fx.path("blocker/cmyk.ini"), table, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(fx.path("blocker/cmyk.ini"))), qPrintable(error));
}

void TestSettingsPrint::cmykRgbTextIsRedFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // Text starting with $ is hex, red first; text without $ is decimal, so 65280 (0xFF00) is
    // green 255; with eight hex digits the leading byte is dropped.
    QTest::newRow("hex") << "$C72B3B" << 199 << 43 << 59;
    QTest::newRow("blue") << "$0000FF" << 0 << 0 << 255;
    QTest::newRow("lower case") << "$ff0000" << 255 << 0 << 0;
    QTest::newRow("decimal") << "65280" << 0 << 255 << 0;
    QTest::newRow("alpha ignored") << "$FF102030" << 0x10 << 0x20 << 0x30;
}

void TestSettingsPrint::cmykRgbTextIsRedFirst()
{
    QFETCH(QString, text);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    TColor32 key;
    QVERIFY(CmykKeyFromRgbText(text, &key));
    QCOMPARE(key, keyOf(red, green, blue));
    // CmykRgbText always writes the upper-case six-digit $ form, so "$ff0000" comes back as
    // "$FF0000" and the decimal row as "$00FF00".
    QCOMPARE(CmykRgbText(key), QStringLiteral("$%1%2%3")
                                   .arg(red, 2, 16, QChar('0'))
                                   .arg(green, 2, 16, QChar('0'))
                                   .arg(blue, 2, 16, QChar('0'))
                                   .toUpper());
}

void TestSettingsPrint::cmykDamagedFileKeepsGoodSections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");  // the colours read, as $RRGGBB, in order
    QTest::addColumn<int>("problems");
    const QString good1 = "[color1]\nrgb=$112233\nCValue=10\nMValue=20\nYValue=30\nKValue=40\n";
    const QString good3 = "[color3]\nrgb=$445566\nCValue=1\n";
    // A damaged section is skipped with one reported problem, while the good sections around it
    // are still read.
    QTest::newRow("empty rgb") << "[main]\ncount=3\n" + good1 + "[color2]\nrgb=\n" + good3 << "$112233 $445566" << 1;
    QTest::newRow("invalid rgb") << "[main]\ncount=3\n" + good1 + "[color2]\nrgb=red\n" + good3
                                 << "$112233 $445566" << 1;
    // A second section with an rgb already read is reported and not taken; the check below shows
    // that the first entry keeps its values.
    QTest::newRow("duplicate") << "[main]\ncount=3\n" + good1 + "[color2]\nrgb=$112233\nKValue=9\n" + good3
                               << "$112233 $445566" << 1;
    // Without a count both sections are still read, and one problem is reported.
    QTest::newRow("missing count") << good1 + good3 << "$112233 $445566" << 1;
    // The count only limits how many sections are read: a huge count reads the one present, and a
    // count of 1 stops before color3, both without a problem.
    QTest::newRow("count past the end") << "[main]\ncount=2000000000\n" + good1 << "$112233" << 0;
    QTest::newRow("count stops early") << "[main]\ncount=1\n" + good1 + good3 << "$112233" << 0;
    QTest::newRow("names without case") << "[MAIN]\nCOUNT=1\n[Color1]\nRGB=$010203\n" << "$010203" << 0;
    QTest::newRow("windows line ends") << "[main]\r\ncount=1\r\n[color1]\r\nrgb=$0A0B0C\r\n" << "$0A0B0C" << 0;
    // Unparsable text and an empty file give no colours and report no problems.
    QTest::newRow("garbage") << QString("\x01\x02[[[==\n=\n[color") << "" << 0;
    QTest::newRow("empty file") << "" << "" << 0;
}

void TestSettingsPrint::cmykDamagedFileKeepsGoodSections()
{
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(int, problems);
    SettingsFixture fx;
    fx.writeFile("cmyk.ini", text);
    TCMYKTable table;
    const QStringList reported = ReadCmykFile(fx.path("cmyk.ini"), table);
    QStringList read;
    // The keys are collected in the table's iteration order and turned back into $RRGGBB text.
    for (const auto &[key, entry] : table)
        read << CmykRgbText(key);
    QCOMPARE(read.join(' '), keys);
    QCOMPARE(reported.size(), problems);
    // When $112233 was read, its values must be those of color1, so a later duplicate never
    // replaced them.
    if (table.contains(keyOf(0x11, 0x22, 0x33)))
        QCOMPARE(table.at(keyOf(0x11, 0x22, 0x33)), correction(10, 20, 30, 40));
}

// The start-up read loads cmyk.ini from the palettes folder under the data path; the YValue and
// KValue that are missing read as 0.
void TestSettingsPrint::cmykReadAtStartUp()
{
    SettingsFixture fx;
    fx.writeFile("data/palettes/cmyk.ini", "[main]\ncount=1\n[color1]\nrgb=$0000FF\nCValue=100\nMValue=100\n");
    TStitch doc;
    doc.ReadGeneralSettings();
    QCOMPARE(doc.cmykFileName(), fx.path("data/palettes/cmyk.ini"));
    QCOMPARE(doc.CMYK.size(), 1);
    QCOMPARE(doc.CMYK.at(keyOf(0, 0, 255)), correction(100, 100, 0, 0));
}

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestSettingsPrint)
#include "tst_settingsprint.moc"
