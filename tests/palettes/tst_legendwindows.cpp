// The legend export commands through the real main window.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include "document/object/stitch.h"
#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "palettes/ui/cmykform.h"
#include "palettes/ui/paletteprompts.h"
#include <QApplication>
#include <QTableWidget>
#include <QPushButton>
#include "services/ui/showprogressform.h"

// Each test gets a fresh MainFixture with a two-colour design, and the palette save prompt is
// replaced so every save dialog returns the current value of target without showing a window.
class TestLegendWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    // Path handed back by the replaced save prompt; the prompt reads it when called, so a test
    // sets it before running a command, and an empty value must leave no export file behind.
    QString target;

    // A design with two colours: one stitched as crosses, one also as a back stitch.
    void stitchDesign()
    {
        // Two cross pixels in key(0) and one in key(1) give the legend amounts the csv test
        // checks: "300;Colour 0;2;" and "301;Colour 1;1;".
        f->w->design().updatePixel(1, 1, MainFixture::key(0), false);
        f->w->design().updatePixel(2, 1, MainFixture::key(0), false);
        f->w->design().updatePixel(3, 3, MainFixture::key(1), false);
        TBackStitch b;
        b.FromPoint = QPoint(0, 0);
        // A back stitch in key(1) along the top row gives colour 1 a second legend line, so the
        // legend has three lines for two colours.
        b.ToPoint = QPoint(4, 0);
        b.Color = KeyColor(MainFixture::key(1));
        f->w->design().backStitchesAdd(b, false);
    }

    // Looks up the named command, requires that it exists and is enabled, triggers it
    // synchronously, then fails with any errors the fixture collected, joined one per line; a
    // failed check returns from this helper only, not from the calling test.
    void run(const QString &command)
    {
        QAction *a = f->w->commands().action(command);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        a->trigger();
        QVERIFY2(f->errors.isEmpty(), qPrintable(f->errors.join(QLatin1Char('\n'))));
    }

private slots:
    void init()
    {
        f = std::make_unique<MainFixture>();
        target.clear();
        // The lambda captures this rather than a copy of target, so values set later in a test are
        // seen.
        palettePrompts().saveFile = [this](QWidget *, const QString &, const QString &) { return target; };
        stitchDesign();
    }
    void cleanup()
    {
        // The fixture goes before the prompts are restored, so nothing torn down with it uses a
        // replaced prompt.
        f.reset();
        resetPalettePrompts();
    }

    void csv()
    {
        target = f->path(QStringLiteral("legend"));  // the extension is added
        run(QStringLiteral("ExportLegend1"));
        QFile file(f->path(QStringLiteral("legend.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file ends with a newline, so split gives a trailing empty element: header, three
        // legend lines and that empty end make 5; each line keeps its '\r'.
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 5);  // header, 300, 301 cross and back, and the end
        QCOMPARE(lines[0], QByteArray("Number;Name;Pixel;Amount;\r"));
        QVERIFY(lines[1].startsWith("300;Colour 0;2;"));
        // The cross and back lines of colour 301 may come in either order.
        QVERIFY(lines[2].startsWith("301;Colour 1;1;") || lines[3].startsWith("301;Colour 1;1;"));
    }

    void html_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("separate");
        QTest::newRow("symbol extra") << "ExportLegend2" << true;
        QTest::newRow("symbol on colour") << "ExportLegend3" << false;
    }
    void html()
    {
        QFETCH(QString, command);
        QFETCH(bool, separate);
        target = f->path(QStringLiteral("Rose.html"));
        run(command);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QCOMPARE(html.contains(QStringLiteral("<td><strong>Symbol</strong></td>")), separate);
        // Three image references, one per legend line, but the folder named after the file's base
        // name "Rose" holds only two PNG files.
        QCOMPARE(html.count(QStringLiteral("<img src=\"Symbols_Rose/")), 3);
        QVERIFY(html.contains(QStringLiteral("<td>Colour 1</td>")));
        QCOMPARE(QDir(f->path(QStringLiteral("Symbols_Rose"))).entryList({QStringLiteral("*.png")}).size(), 2);
    }

    void cancelWritesNothing()
    {
        // With target empty every prompt returns an empty path; the commands must still report no
        // errors and write nothing.
        target.clear();
        for (const char *c : {"ExportLegend1", "ExportLegend2", "ExportLegendXls"})
            run(QString::fromLatin1(c));
        // An empty name gives the fixture's own directory.
        QVERIFY(QDir(f->path(QString())).entryList({QStringLiteral("*.csv"), QStringLiteral("*.html"), QStringLiteral("*.xlsx")}).isEmpty());
    }

    void workbook_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("symbol extra") << "ExportLegendXls";
        QTest::newRow("symbol on colour") << "ExportLegendXlsOnColor";
    }
    void workbook()
    {
        QFETCH(QString, command);
        target = f->path(QStringLiteral("legend.xlsx"));
        run(command);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An xlsx workbook is a ZIP archive, which starts with the bytes "PK".
        QVERIFY(file.read(2) == "PK");
        QVERIFY(f->w->isEnabled());
        // The progress window still exists after the export but has been hidden, and the main
        // window is enabled again.
        QVERIFY(FShowProgress && !FShowProgress->isVisible());
    }

    // The progress window's Abort stops the export: no workbook, no message.
    void workbookAborted()
    {
        target = f->path(QStringLiteral("legend.xlsx"));
        // A zero timeout fires once events are processed while the export runs, which clicks the
        // progress window's Abort.
        QTimer::singleShot(0, [] {
            if (FShowProgress)
                FShowProgress->BitBtn1Click();
        });
        run(QStringLiteral("ExportLegendXls"));
        QVERIFY(!QFile::exists(target));
        QVERIFY(f->w->isEnabled());
    }

    // Print Color Correction: a typed value becomes a correction and reaches
    // the file on Ok; Cancel leaves corrections and file as they were.
    void printColorCorrection_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void printColorCorrection()
    {
        QFETCH(bool, ok);
        // Removing the stored file and clearing the in-memory table makes both checks at the end
        // depend on this run only.
        const QString ini = StitchDoc->cmykWriteFileName();
        QFile::remove(ini);
        StitchDoc->CMYK.clear();
        bool seen = false;
        // The timer fires inside the modal dialog's event loop, before run returns, so capturing
        // locals by reference is sound; a failed check returns from the lambda only, leaving seen
        // false.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TFCMYK *>(QApplication::activeModalWidget());
            QVERIFY(d);
            seen = true;
            QCOMPARE(d->GridColors->rowCount(), int(StitchDoc->Colors.size()));
            int row = -1;
            for (int r = 0; r < d->rows().size(); ++r)
                if (d->rows()[r].Color == MainFixture::key(0))
                    row = r;
            QVERIFY(row >= 0);
            // Column 4 takes the typed CMYK text; it becomes a pending correction, and the
            // document table stays empty until a button is clicked.
            d->GridColors->item(row, 4)->setText(QStringLiteral("10,20,30,40"));
            QVERIFY(d->pending().contains(MainFixture::key(0)));
            QVERIFY(StitchDoc->CMYK.isEmpty());
            (ok ? d->BOK : d->BtnCancel)->click();
        });
        run(QStringLiteral("MenuCMYKcolors"));
        QVERIFY(seen);
        QCOMPARE(StitchDoc->CMYK.contains(MainFixture::key(0)), ok);
        QCOMPARE(QFile::exists(ini), ok);
        if (ok) {
            TCMYKTable read;
            QVERIFY(ReadCmykFile(ini, read).isEmpty());
            QCOMPARE(read.size(), 1);
            // Of "10,20,30,40" the third value, 30, is Y.
            QCOMPARE(read.find(MainFixture::key(0))->Y, quint8(30));
        }
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestLegendWindows)
#include "tst_legendwindows.moc"
