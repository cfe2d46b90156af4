// The real main window's file paths that could lose data, and the commands
// that hand the design to other files and windows: an imported chart is
// never overwritten, a file that is no chart is refused, the ghost picture is
// kept, "Draw all Palette Colors" counts as a change, the XML export and the
// symbol-set editor.
#include <QtTest>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>

#include "document/files/xmlexport.h"
#include "document/ui/charactersform.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "mainfixture.h"
#include "services/ui/translationmanagervcl.h"

namespace {

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A 4 x 3 chart of the older program in two of the fixture's colours.
QByteArray chartBytes()
{
    QByteArray b;
    const auto z = [&](const char *s) { b.append(s).append('\0'); };
    const auto bw = [&](int v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
    z("KPX"); z("Tessaro"); bw(2); z("x");
    z("WIDTH"); bw(4); z("HEIGHT"); bw(3); z("COLORS"); bw(2); z("BACKCOLOR"); bw(0xFFFF);
    z("FONT"); z("BrandelArtSymbols200"); bw(0); z("COLORTABEL"); z("Test Cotton v1.0"); z("ENDHEADER"); z("BEGINDATA");
    z("STICKCOL");
    b.append(QByteArray::fromHex("00410000ff0000000100" "00420000" "00a00000" "0200"));
    z("CHARACTERS"); z("AB");
    z("DATA"); b.append(QByteArray::fromHex("000101000100010000010100"));
    z("ENDDATA");
    return b;
}

// A stroke with the draw tool through the chart view, as the user paints.
void paintWithMouse(TFMain &w, int cellX, int cellY)
{
    w.setToolMode(modDraw);
    StitchDoc->setDrawcolor(MainFixture::key(1));
    const int z = w.chart().CellWidth;
    w.ImageMouseDown(cellX * z + 1, cellY * z + 1);
    w.ImageMouseUp(cellX * z + 1, cellY * z + 1);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class TestMainWiring : public QObject {
    Q_OBJECT
private slots:
    // Every command that leaves an imported and changed chart asks for a
    // design file name; "Yes" writes the design there and the chart file
    // keeps every byte.
    void importedChartIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("close") << "close";
        QTest::newRow("new") << "MenuNew";
        QTest::newRow("open") << "MenuTemplate";
        QTest::newRow("open example") << "MenuTemplateExamples";
        QTest::newRow("open as") << "OpenTemplateAs1";
        QTest::newRow("reopen") << "reopen";
        QTest::newRow("save") << "MenuSave";
    }
    void importedChartIsNeverOverwritten()
    {
        QFETCH(QString, path);
        MainFixture f;
        QDir(f.path("charts")).mkpath(".");
        const QString chart = f.path("charts/Rose.KPX");
        writeBytes(chart, chartBytes());
        QVERIFY(f.w->OpenFileReporting(chart));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        f.w->MRUListInsert(chart);
        QCOMPARE(f.w->design().width(), 4);
        paintWithMouse(*f.w, 1, 1);
        QVERIFY(!StitchDoc->fileSaved());

        QStringList questions, offered;
        f.w->answerQuestion = [&](const QString &q) {
            questions << q;
            return YesNoCancel::Yes;
        };
        const QString target = f.path("charts/Rose.vmd");
        f.w->askSaveFileName = [&](const QString &name, const QString &folder) {
            offered << QDir(folder).filePath(QFileInfo(name).fileName());
            return target;
        };
        f.w->askOpenFileName = [&](const QString &, const QString &) { return QString(); };

        if (path == "close") {
            QVERIFY(f.w->close());
        } else if (path == "reopen") {
            QAction item(f.path("charts/Rose.KPX"));
            item.setToolTip(chart);
            f.w->MenuMRUClick(&item);
        } else {
            f.w->commands().action(path)->trigger();
        }
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        if (path != "MenuSave")
            QCOMPARE(questions, QStringList{"Data is not saved, save now?"});
        QCOMPARE(offered, QStringList{chart});
        QCOMPARE(fileBytes(chart), chartBytes());
        QCOMPARE(filesIn(f.path("charts")), (QStringList{"Rose.KPX", "Rose.vmd"}));
        QVERIFY(fileBytes(target).startsWith("HDSF"));
    }

    // Cancelling the name leaves the command where it was and writes nothing.
    void cancelledNameWritesNothing()
    {
        MainFixture f;
        const QString chart = f.path("Rose.kpx");
        writeBytes(chart, chartBytes());
        QVERIFY(f.w->OpenFileReporting(chart));
        paintWithMouse(*f.w, 0, 0);
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::Yes; };
        f.w->askSaveFileName = [](const QString &, const QString &) { return QString(); };
        QVERIFY(!f.w->close());
        QCOMPARE(fileBytes(chart), chartBytes());
        QVERIFY(!StitchDoc->fileSaved());
    }

    // The name chosen for the design names an existing file: the question is
    // about that file, and No keeps it and the program open.
    void existingDesignFileIsAskedFor()
    {
        MainFixture f;
        const QString chart = f.path("Rose.kpx");
        writeBytes(chart, chartBytes());
        writeBytes(f.path("Rose.vmd"), "mine");
        QVERIFY(f.w->OpenFileReporting(chart));
        paintWithMouse(*f.w, 0, 0);
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::Yes; };
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("Rose"); };
        QStringList asked;
        f.w->confirmReplace = [&](const QString &t) {
            asked << t;
            return false;
        };
        QVERIFY(!f.w->close());
        QCOMPARE(asked, QStringList{f.path("Rose.vmd")});
        QCOMPARE(fileBytes(f.path("Rose.vmd")), QByteArray("mine"));
        QCOMPARE(fileBytes(chart), chartBytes());
    }

    // A design file given the chart extension, or any other file, is no chart.
    void notAChartIsRefused_data()
    {
        QTest::addColumn<bool>("designFile");
        QTest::newRow("design file") << true;
        QTest::newRow("text file") << false;
    }
    void notAChartIsRefused()
    {
        QFETCH(bool, designFile);
        MainFixture f;
        const QString name = f.path("Fake.kpx");
        if (designFile) {
            f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("Real.vmd"); };
            f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
            QVERIFY(f.w->SaveAsDialog());
            QVERIFY(QFile::copy(f.path("Real.vmd"), name));
        } else {
            writeBytes(name, "just some words\nand more\n");
        }
        QVERIFY(!f.w->OpenFileReporting(name));
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors.first().contains("not a chart file"), qPrintable(f.errors.first()));
    }

    // A loaded ghost picture is saved beside the design, shown or hidden.
    void ghostPictureKept_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void ghostPictureKept()
    {
        QFETCH(bool, shown);
        MainFixture f;
        QImage ghost(50, 50, QImage::Format_ARGB32);
        ghost.fill(0xFF336699u);
        f.w->chart().GhostBitmap = ghost;
        StitchDoc->ghostPictureAvailable = 1;
        f.w->setGhostLoaded(true);
        f.w->chart().setShowGhostLayer(shown);
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("Ghosted"); };
        QVERIFY(f.w->SaveAsDialog());
        QImage back;
        QVERIFY(back.load(f.path("Ghosted.png")));
        QCOMPARE(back.size(), QSize(50, 50));
        QCOMPARE(back.pixel(10, 10), 0xFF336699u);
    }

    // The command draws without undo, but Save and the close question know.
    void drawAllPaletteColorsIsAChange()
    {
        MainFixture f;
        f.w->colorPanel()->askYesNoCancel = [](const QString &) { return 6; };
        QVERIFY(StitchDoc->fileSaved());
        f.w->commands().action("AddAllPaletteColors")->trigger();
        QCOMPARE(f.w->design().FinalBitmap.at(5, 0), KeyToCell(MainFixture::key(5)));
        QVERIFY(!StitchDoc->fileSaved());
        QVERIFY(f.w->commands().action("MenuSave")->isEnabled());
        QStringList questions;
        f.w->answerQuestion = [&](const QString &q) {
            questions << q;
            return YesNoCancel::Cancel;
        };
        QVERIFY(!f.w->close());
        QCOMPARE(questions.size(), 1);
    }

    void xmlExport()
    {
        MainFixture f;
        QStringList messages;
        f.w->messageHook = [&](const QString &m) { messages << m; };
        QAction *exportXml = f.w->commands().action("ExportDesignasXML1");
        QVERIFY(exportXml->isEnabled());

        // A design never saved, then one with unsaved changes: nothing written.
        exportXml->trigger();
        QCOMPARE(messages, QStringList{"Please save your design first."});
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("Rose.vmd"); };
        QVERIFY(f.w->SaveAsDialog());
        paintWithMouse(*f.w, 2, 2);
        exportXml->trigger();
        QCOMPARE(messages.size(), 2);
        QVERIFY(!QFileInfo::exists(f.path("Rose.xml")));

        // Saved: written, and the Base64 gives the design file back.
        f.w->commands().action("MenuSave")->trigger();
        exportXml->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        QCOMPARE(messages.last(), "XML saved: " + f.path("Rose.xml"));
        const QByteArray xml = fileBytes(f.path("Rose.xml"));
        const QRegularExpression data("<BinaryData>([^<]*)</BinaryData>");
        const auto m = data.match(QString::fromUtf8(xml));
        QVERIFY(m.hasMatch());
        QString base64 = m.captured(1);
        base64.remove('\r').remove('\n');
        QCOMPARE(QByteArray::fromBase64(base64.toLatin1()), fileBytes(f.path("Rose.vmd")));

        // An existing XML file: No and Cancel leave it, Yes replaces it.
        writeBytes(f.path("Rose.xml"), "old");
        for (YesNoCancel answer : {YesNoCancel::No, YesNoCancel::Cancel}) {
            QStringList asked;
            f.w->answerQuestion = [&](const QString &q) {
                asked << q;
                return answer;
            };
            exportXml->trigger();
            QCOMPARE(asked, QStringList{"XML file already exists, do you want to replace it?"});
            QCOMPARE(fileBytes(f.path("Rose.xml")), QByteArray("old"));
        }
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::Yes; };
        exportXml->trigger();
        QVERIFY(fileBytes(f.path("Rose.xml")).contains("<BRANDEL_Data>"));
    }

    // An imported chart is no design file yet: the export asks for a save first.
    void xmlExportOfImportedChart()
    {
        MainFixture f;
        const QString chart = f.path("Rose.kpx");
        writeBytes(chart, chartBytes());
        QVERIFY(f.w->OpenFileReporting(chart));
        QStringList messages;
        f.w->messageHook = [&](const QString &m) { messages << m; };
        f.w->commands().action("ExportDesignasXML1")->trigger();
        QCOMPARE(messages, QStringList{"Please save your design first."});
        QVERIFY(!QFileInfo::exists(f.path("Rose.xml")));
    }

    // The command opens the symbol-set editor, translated by the program's
    // translation manager; closing it returns to the main window.
    void charactersEditorOpens()
    {
        MainFixture f;
        const QString langs = f.path("data/languages");
        for (const char *code : {"en", "de"})
            QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages/%1.json").arg(code),
                        QDir(langs).filePath(QStringLiteral("%1.json").arg(code)));
        TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(langs);
        tm->CheckLoadAvailableLanguages();
        tm->SetLanguageCode("de");

        QAction *open = f.w->commands().action("Characterseditor1");
        QVERIFY(open->isEnabled());
        QString seenTitle, seenClose;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<TFCharacters *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            seen = true;
            seenTitle = editor->windowTitle();
            seenClose = editor->BClose->text();
            editor->BClose->click();
        });
        open->trigger();
        tm->SetLanguageCode("en");
        QVERIFY(seen);
        QCOMPARE(seenClose, QStringLiteral("Schließen"));
        QVERIFY(!seenTitle.isEmpty());
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        // A second use shows the same window again.
        QTimer::singleShot(0, [] {
            if (auto *editor = qobject_cast<TFCharacters *>(QApplication::activeModalWidget()))
                editor->BClose->click();
        });
        open->trigger();
        QCOMPARE(f.w->findChildren<TFCharacters *>().size(), 1);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainWiring)
#include "tst_mainwiring.moc"
