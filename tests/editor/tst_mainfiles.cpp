// Start-up into a design, Save and Save As, re-opening, failed opens, zoom by
// row count, the recent files, and the chart as the user sees it.
#include <QtTest>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "document/symbols/characters.h"

#include "document/files/designfile.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "mainfixture.h"
#include "palettes/ui/changecharacterform.h"

namespace {
// A small picture: a frame of colour 0, a block of colour 3, quarters, a
// back stitch and a knot.
void paintSample(TFMain &w)
{
    DesignModel &m = w.design();
    // Only the top and bottom edges are painted, rows 2 and 19, with 18 cells each.
    for (int x = 2; x < 20; ++x) {
        m.updatePixel(x, 2, MainFixture::key(0), false);
        m.updatePixel(x, 19, MainFixture::key(0), false);
    }
    // The block is 8 × 6 = 48 cells. An odd x + y takes colour 3 and an even one colour 1, so each
    // colour gets 24 cells. Cell (6, 6) is even, so it holds colour 1.
    for (int y = 6; y < 12; ++y)
        for (int x = 6; x < 14; ++x)
            m.updatePixel(x, y, MainFixture::key((x + y) % 2 ? 3 : 1), false);
    // This goes into the quarter-stitch bitmap, not into FinalBitmap.
    m.updateQPixel(30, 30, MainFixture::key(2), false);
    m.backStitchesAdd({QPoint(4, 8), QPoint(20, 30), KeyColor(MainFixture::key(4)), 0}, false);
    m.frenchKnotAdd({QPoint(33, 33), KeyColor(MainFixture::key(5)), 0}, false);
    // The chart image and the back-stitch layer are drawn after all the edits, so tests that look
    // at the view see the sample.
    w.chart().drawBitmapOnImage();
    w.chart().drawBackStitchLayer(true);
}
}  // namespace

// Each slot builds its own MainFixture. It then reads the document through the global StitchDoc
// and the history through RecentFiles.
class TestMainFiles : public QObject {
    Q_OBJECT
private slots:
    void startsIntoNewDesign()
    {
        MainFixture f;
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        // The fixture's new design is 50 × 50 cells, its palette has six colours, and key(0) is
        // the draw colour. A new design counts as saved, and zoom starts at 8.
        QCOMPARE(f.w->design().width(), 50);
        QCOMPARE(f.w->design().height(), 50);
        QCOMPARE(StitchDoc->colorsname(), QStringLiteral("Test Cotton v1.0"));
        QCOMPARE(StitchDoc->Colors.size(), 6);
        QVERIFY(StitchDoc->chars);
        QCOMPARE(StitchDoc->chars->CharsName(), QStringLiteral("Standard Art Symbols"));
        QCOMPARE(StitchDoc->drawcolor(), MainFixture::key(0));
        QVERIFY(StitchDoc->fileSaved());
        QCOMPARE(f.w->mode(), modDraw);
        QCOMPARE(f.w->chart().zoom(), 8);
        QCOMPARE(f.w->windowTitle(), QStringLiteral("BRANDEL Velmora v8 - New file.vmd"));
        QVERIFY(f.w->statusPanel(6).startsWith(QStringLiteral("Size: 50x50px/")));
        QVERIFY(f.w->chart().GridLayer);
    }

    void saveAsAndReopen()
    {
        MainFixture f;
        paintSample(*f.w);
        // The cell and quarter vectors are copied before saving, so the reopened design can be
        // compared with what was painted.
        const std::vector<quint32> cells = f.w->design().FinalBitmap.pixels;
        const std::vector<quint32> quarters = f.w->design().QBitmap.pixels;
        // The file dialog is replaced by a lambda. It returns a name without an extension, and
        // SaveAsDialog adds ".vmd", as saveTargetNames shows.
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("rose"); };
        QVERIFY(f.w->SaveAsDialog());
        QVERIFY(QFileInfo::exists(f.path("rose.vmd")));
        QCOMPARE(StitchDoc->filename(), f.path("rose.vmd"));
        QVERIFY(StitchDoc->fileSaved());
        // A successful Save As puts the new file at the head of the recent list.
        QCOMPARE(RecentFiles.value(0), f.path("rose.vmd"));

        f.w->OpenFile(f.path("rose.vmd"));
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(f.w->design().FinalBitmap.pixels, cells);
        QCOMPARE(f.w->design().QBitmap.pixels, quarters);
        QCOMPARE(f.w->design().DesignBackStitches.size(), 1);
        QCOMPARE(f.w->design().DesignFrenchKnots.size(), 1);
        QCOMPARE(StitchDoc->filename(), f.path("rose.vmd"));
        QVERIFY(StitchDoc->FileNameAssigned);
        QVERIFY(StitchDoc->fileSaved());
        // The 24 checkerboard cells of colour 3 from paintSample come back as a count of 24.0.
        QCOMPARE(StitchDoc->Colors.find(MainFixture::key(3))->colorCount, 24.0);
        QVERIFY(f.w->chart().backStitchesVisible());
    }

    // A stroke with the mouse paints in the draw colour; Undo takes it back.
    void drawWithTheMouseAndUndo()
    {
        MainFixture f;
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        QWidget *view = f.w->chart().ImageMain;
        // At the starting zoom a cell is 8 pixels wide. Points at 2 pixels into a cell hit cells
        // (3, 4) and (5, 4) without touching a cell border.
        const int z = f.w->chart().CellWidth;  // 8
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(3 * z + 2, 4 * z + 2));
        QTest::mouseMove(view, QPoint(5 * z + 2, 4 * z + 2));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(5 * z + 2, 4 * z + 2));
        const quint32 painted = KeyToCell(StitchDoc->drawcolor());
        QCOMPARE(f.w->design().FinalBitmap.at(3, 4), painted);
        QCOMPARE(f.w->design().FinalBitmap.at(5, 4), painted);
        // A stroke makes the document unsaved and enables Undo. Undo then puts the background back
        // at (3, 4) and enables Redo.
        QVERIFY(!StitchDoc->fileSaved());
        QVERIFY(f.w->commands().action("Undo1")->isEnabled());
        QCOMPARE(f.w->statusPanel(0).isEmpty(), false);
        f.w->commands().action("Undo1")->trigger();
        QCOMPARE(f.w->design().FinalBitmap.at(3, 4), StitchDoc->BackGroundColor.value);
        QVERIFY(f.w->commands().action("Redo1")->isEnabled());
    }

    void saveTargetNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("target");
        // ".vmd" is kept in any letter case. Any other ending, ".vmc" included, gets ".vmd" added
        // after it.
        QTest::newRow("no extension") << "a" << "a.vmd";
        QTest::newRow("vmd") << "a.vmd" << "a.vmd";
        QTest::newRow("capital VMD") << "a.VMD" << "a.VMD";
        QTest::newRow("vmc gets vmd behind it") << "a.vmc" << "a.vmc.vmd";
    }
    void saveTargetNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, target);
        QCOMPARE(TFMain::SaveTargetName(chosen), target);
    }

    // A new symbol for the drawing colour is an edit like any other: Save
    // offers itself, closing asks, Undo is not involved, and the file keeps
    // the symbol.
    void changedSymbolIsSaved()
    {
        MainFixture f;
        paintSample(*f.w);
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("rose"); };
        QVERIFY(f.w->SaveAsDialog());
        QVERIFY(StitchDoc->fileSaved());
        // The undo count and the symbol at position 1 are recorded first. This shows that the
        // symbol change adds no undo step and really changes a character.
        const int undoSteps = f.w->UndoActions()->Count();
        const QChar before = StitchDoc->chars->SafeGetChar(1);

        // The dialog changes the symbol of the draw colour, so key(0) is chosen first.
        StitchDoc->setDrawcolor(MainFixture::key(0));
        // trigger() blocks inside the modal dialog. The zero-delay timer runs once that dialog is
        // up: it picks grid entry 40 and presses OK.
        QTimer::singleShot(0, [] {
            auto *c = qobject_cast<TFChangeCharacter *>(QApplication::activeModalWidget());
            QVERIFY(c);
            c->Grid->setCurrentIndex(40);
            c->BOK->click();
        });
        f.w->commands().action("MenuChangecharacter")->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        const QChar chosen = StitchDoc->chars->SafeGetChar(41);
        QVERIFY(chosen != before);
        QCOMPARE(StitchDoc->Colors.find(MainFixture::key(0))->symbolIndex, 40);
        QVERIFY(!StitchDoc->fileSaved());
        QVERIFY(f.w->commands().action("MenuSave")->isEnabled());
        QVERIFY(f.w->commands().action("ButtonSave")->isEnabled());
        QCOMPARE(f.w->UndoActions()->Count(), undoSteps);
        QVERIFY(!f.w->commands().action("Undo1")->isEnabled());

        QStringList questions;
        // Cancel refuses the close. The one question recorded proves that unsaved changes were
        // noticed.
        f.w->answerQuestion = [&](const QString &q) {
            questions << q;
            return YesNoCancel::Cancel;
        };
        QVERIFY(!f.w->close());
        QCOMPARE(questions, QStringList{"Data is not saved, save now?"});

        f.w->commands().action("MenuSave")->trigger();
        QVERIFY(StitchDoc->fileSaved());
        // After Save, the Save action is disabled again until the next change.
        QVERIFY(!f.w->commands().action("MenuSave")->isEnabled());
        f.w->OpenFile(f.path("rose.vmd"));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        QCOMPARE(StitchDoc->Colors.find(MainFixture::key(0))->symbolIndex, 40);
        // Reopening shows that only key(0)'s symbol changed; key(1) keeps index 1.
        QCOMPARE(StitchDoc->Colors.find(MainFixture::key(1))->symbolIndex, 1);
        QStringList listed;
        // The colour panel must list key(0) exactly once, with the newly chosen character.
        for (const TColorSymbols &e : f.w->colorPanel()->ColorSymbolList)
            if (e.Color == MainFixture::key(0))
                listed << QString(e.Symbol);
        QCOMPARE(listed, QStringList{QString(chosen)});
    }

    // Only Yes replaces an existing file; otherwise name and state stay.
    void overwriteQuestion()
    {
        MainFixture f;
        // A file with known bytes already sits under the chosen name, so Save As has to ask before
        // replacing it.
        QFile existing(f.path("old.vmd"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("keep");
        existing.close();
        // The document is marked unsaved first, so the test can see that a refused replace leaves
        // it unsaved.
        StitchDoc->setFileSaved(false);
        const QString before = StitchDoc->filename();
        QStringList asked;
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("old.vmd"); };
        f.w->confirmReplace = [&](const QString &t) { asked << t; return false; };
        // On No, Save As returns false, and the document name and the old bytes stay as they were.
        QVERIFY(!f.w->SaveAsDialog());
        QCOMPARE(asked, QStringList{f.path("old.vmd")});
        QCOMPARE(StitchDoc->filename(), before);
        QVERIFY(!StitchDoc->fileSaved());
        QFile check(f.path("old.vmd"));
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("keep"));

        f.w->confirmReplace = [](const QString &) { return true; };
        QVERIFY(f.w->SaveAsDialog());
        QVERIFY(StitchDoc->fileSaved());
        vmcFile file;
        QString error;
        // On Yes the old file is replaced by a design that ReadVMC can parse.
        QVERIFY2(ReadVMC(file, f.path("old.vmd"), &error), qPrintable(error));
    }

    // A file that cannot be read leaves the open design as it was: its size,
    // cells, name, unsaved state and undo history.
    void failedOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The four rows are: bytes that are not a design, an empty design file, an empty chart
        // file, and an extension the program does not open.
        QTest::newRow("garbage") << "bad.vmd" << QByteArray("HDSF\x01\x02 not a design");
        QTest::newRow("empty") << "empty.vmd" << QByteArray();
        QTest::newRow("empty chart") << "empty.kpx" << QByteArray();
        QTest::newRow("unknown extension") << "notes.txt" << QByteArray("hello");
    }
    void failedOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        MainFixture f;
        TFMain &w = *f.w;
        // A known state is set up first: a 20 × 15 design under an assigned name, saved, then one
        // line of colour 2 at (3, 4). The line leaves the document unsaved and adds one undo step.
        w.CreateNewTemplate(20, 15);
        StitchDoc->setFilename(f.path("mine.vmd"));
        StitchDoc->FileNameAssigned = true;
        StitchDoc->setFileSaved(true);
        w.UndoActions()->actionLine({QPoint(3, 4)}, MainFixture::key(2));
        QFile out(f.path(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        // The failed open returns false and reports exactly one error. Every part of the prepared
        // state must survive, and the file is not added to the recent list.
        QVERIFY(!w.OpenFileReporting(f.path(name)));
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(w.design().width(), 20);
        QCOMPARE(w.design().height(), 15);
        QCOMPARE(w.design().FinalBitmap.at(3, 4), KeyToCell(MainFixture::key(2)));
        QCOMPARE(StitchDoc->filename(), f.path("mine.vmd"));
        QVERIFY(StitchDoc->FileNameAssigned);
        QVERIFY(!StitchDoc->fileSaved());
        QCOMPARE(w.UndoActions()->Count(), 1);
        QVERIFY(RecentFiles.isEmpty());
    }

    // Saving beside a picture of the same name: a picture the program did not
    // write for this design is replaced only after Yes; No keeps it and still
    // saves the design (the ghost picture travels inside the design file).
    // The picture the program wrote itself is replaced without asking.
    void pictureBesideTheDesign_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No keeps the user's picture") << false;
        QTest::newRow("Yes replaces it") << true;
    }
    void pictureBesideTheDesign()
    {
        QFETCH(bool, answer);
        MainFixture f;
        TFMain &w = *f.w;
        // A 50 × 50 ghost picture marked as loaded and available. Its size sets it apart from the
        // user's 8 × 8 photo on disk.
        QImage ghost(50, 50, QImage::Format_ARGB32);
        ghost.fill(0xFF336699u);
        w.chart().GhostBitmap = ghost;
        w.setGhostLoaded(true);
        StitchDoc->ghostPictureAvailable = 1;
        // The user's photo shares the base name "coffee" with the design about to be saved.
        QImage photo(8, 8, QImage::Format_ARGB32);
        photo.fill(0xFFAA5500u);
        QVERIFY(photo.save(f.path("coffee.png")));
        QFile keep(f.path("coffee.png"));
        QVERIFY(keep.open(QIODevice::ReadOnly));
        // The photo's bytes are kept, so "No" can be checked byte for byte and not only by size.
        const QByteArray photoBytes = keep.readAll();
        keep.close();

        QStringList asked;
        w.askSaveFileName = [&](const QString &, const QString &) { return f.path("coffee.vmd"); };
        // Only the file name is recorded, so the check does not depend on the folder.
        w.confirmReplace = [&](const QString &t) {
            asked << QFileInfo(t).fileName();
            return answer;
        };
        QVERIFY(w.SaveAsDialog());
        QCOMPARE(asked, QStringList{QStringLiteral("coffee.png")});
        QVERIFY(StitchDoc->fileSaved());
        QVERIFY(QFileInfo::exists(f.path("coffee.vmd")));
        QImage now;
        QVERIFY(now.load(f.path("coffee.png")));
        // The picture's size on disk shows which one won: 50 × 50 is the ghost and 8 × 8 is the
        // photo.
        QCOMPARE(now.size(), answer ? QSize(50, 50) : QSize(8, 8));
        if (!answer) {
            QVERIFY(keep.open(QIODevice::ReadOnly));
            QCOMPARE(keep.readAll(), photoBytes);
            keep.close();
        }
        vmcFile file;
        QString error;
        QVERIFY2(ReadVMC(file, f.path("coffee.vmd"), &error), qPrintable(error));
        // Kept out of the user's picture, the ghost picture is stored in the design file.
        QCOMPARE(file.GhostPictureRead, !answer);
        if (!answer)
            QCOMPARE(file.GhostBitmapPicture.pixel(3, 3), 0xFF336699u);

        // Saved again under the same name: asked again only while the picture is still the user's.
        asked.clear();
        // The ghost is refilled with a new colour, so the pixel at (0, 0) shows whether the next
        // save rewrote the picture.
        w.chart().GhostBitmap.fill(0xFF112233u);
        StitchDoc->setFileSaved(false);
        w.MenuSaveClick();
        // After Yes, the picture on disk is the program's own and is replaced without a question.
        // After No, it is still the user's, so the question comes again and No keeps the photo.
        QCOMPARE(asked.size(), answer ? 0 : 1);
        QVERIFY(now.load(f.path("coffee.png")));
        QCOMPARE(now.pixel(0, 0), answer ? 0xFF112233u : 0xFFAA5500u);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    }

    void zoomByRowCount_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("zoom");
        // Taller designs open at a smaller zoom: 300 and 250 rows give 3, 200 rows give 4, and 100
        // rows keep the starting 8.
        QTest::newRow("300 rows") << 300 << 3;
        QTest::newRow("250 rows") << 250 << 3;
        QTest::newRow("200 rows") << 200 << 4;
        QTest::newRow("100 rows keep the zoom") << 100 << 8;
    }
    void zoomByRowCount()
    {
        QFETCH(int, rows);
        QFETCH(int, zoom);
        MainFixture f;
        f.w->CreateNewTemplate(20, rows);
        // The zoom is chosen when a file is opened, so the design is saved and opened again.
        f.w->SaveVMC(f.path("tall.vmd"));
        f.w->OpenFile(f.path("tall.vmd"));
        QCOMPARE(f.w->chart().zoom(), zoom);
        // The vertical scroll bar has one step per row, so its maximum is rows − 1.
        QCOMPARE(f.w->chart().VScroll->maximum(), rows - 1);
    }

    void recentFiles()
    {
        MainFixture f;
        // After 12 inserts only 11 are kept. The newest, f12, comes first; f1 has dropped out and
        // f2 is last.
        for (int i = 1; i <= 12; ++i)
            f.w->MRUListInsert(QStringLiteral("/d/f%1.vmd").arg(i));
        QCOMPARE(RecentFiles.size(), 11);
        QCOMPARE(RecentFiles.first(), QStringLiteral("/d/f12.vmd"));
        QCOMPARE(RecentFiles.last(), QStringLiteral("/d/f2.vmd"));
        f.w->MRUListInsert(QStringLiteral("/D/F5.VMD"));  // another case moves the stored spelling
        QCOMPARE(RecentFiles.first(), QStringLiteral("/d/f5.vmd"));
        QCOMPARE(RecentFiles.size(), 10);  // trimmed to 10 before the move
        QVERIFY(!RecentFiles.contains(QStringLiteral("/d/f2.vmd")));
        // The Reopen menu has one action per kept file, numbered from 1 as "1 - path".
        QMenu *reopen = f.w->commands().menu(QStringLiteral("MenuReopen"));
        QCOMPARE(reopen->actions().size(), 10);
        QCOMPARE(reopen->actions().first()->text(), QStringLiteral("1 - /d/f5.vmd"));
    }

    // A design opened from the shipped data is never written back there: Save
    // asks for a name in the user's folder, as for a new design, and the
    // user's copy is then saved in place.
    void saveOfShippedDesign_data()
    {
        QTest::addColumn<QString>("shipped");
        QTest::newRow("example") << "data/Examples/DMC/Rose.vmd";
        QTest::newRow("data folder") << "data/palettes/Rose.vmd";
    }
    void saveOfShippedDesign()
    {
        QFETCH(QString, shipped);
        MainFixture f;
        // The "shipped" design lies in the fixture's folder under a data/ path.
        const QString example = f.path(shipped);
        auto bytes = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        auto edit = [&](int x) {
            f.w->design().updatePixel(x, 0, MainFixture::key(2), false);
            StitchDoc->setFileSaved(false);
        };
        paintSample(*f.w);
        f.w->askSaveFileName = [&](const QString &, const QString &) { return example; };
        // This first Save As only writes the shipped file, whose bytes are then kept for the final
        // check.
        QVERIFY(f.w->SaveAsDialog());  // the design as it ships
        const QByteArray asShipped = bytes(example);
        QVERIFY(!asShipped.isEmpty());
        QDir().mkpath(f.path("mine"));
        // SavePath is the folder offered for a new name. The recent list is cleared so the user's
        // copy can be seen arriving at its head.
        StitchDoc->SavePath = f.path("mine");
        RecentFiles.clear();
        // MenuTemplateExamples opens whatever askOpenFileName returns, here the shipped file.
        f.w->askOpenFileName = [&](const QString &, const QString &) { return example; };
        f.w->commands().action("MenuTemplateExamples")->trigger();
        QCOMPARE(StitchDoc->filename(), example);
        QVERIFY(StitchDoc->FileNameAssigned);

        QStringList asked;
        QString answer;  // empty: the dialog is cancelled
        f.w->askSaveFileName = [&](const QString &name, const QString &folder) {
            // cleanPath lets the recorded folder equal f.path("mine") exactly.
            asked << QFileInfo(name).fileName() + " in " + QDir::cleanPath(folder);
            return answer;
        };
        QAction *save = f.w->commands().action("MenuSave");
        edit(0);
        save->trigger();
        // The first Save asks for a name in the user's folder. Cancelled, it leaves the shipped
        // name in place and the design unsaved.
        QCOMPARE(asked, QStringList{"Rose.vmd in " + f.path("mine")});
        QCOMPARE(StitchDoc->filename(), example);
        QVERIFY(!StitchDoc->fileSaved());
        // The second Save asks again. With a name given, the copy becomes the document's file and
        // heads the recent list.
        answer = f.path("mine/Rose.vmd");
        save->trigger();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(StitchDoc->filename(), answer);
        QVERIFY(StitchDoc->fileSaved());
        QCOMPARE(RecentFiles.value(0), answer);
        const QByteArray firstCopy = bytes(answer);
        QVERIFY(!firstCopy.isEmpty());
        edit(1);
        save->trigger();  // the user's own copy: written in place, no question
        QCOMPARE(asked.size(), 2);
        QVERIFY(StitchDoc->fileSaved());
        QVERIFY(bytes(answer) != firstCopy);
        // The shipped file still holds its first bytes after all three saves.
        QCOMPARE(bytes(example), asShipped);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    }

    // The chart at three zoom steps: cells in their colours, symbols from 8
    // pixels per cell, grid lines and back stitches.
    void chartReadsAsChart()
    {
        MainFixture f;
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        paintSample(*f.w);
        f.w->setVisibility(true, true);
        // When VELMORA_SHOTS names a folder, a screenshot is saved there for each zoom.
        const QString shots = qEnvironmentVariable("VELMORA_SHOTS");
        for (int index : {2, 6, 10}) {
            f.w->chart().setZoomIndex(index);
            const int z = f.w->chart().zoom();
            const QImage view = f.w->chart().ImageMain->composited();
            // Cell (6, 6) holds colour 1 (green); its centre area shows the
            // colour, and from 8 pixels on some pixels show the white symbol.
            int green = 0, white = 0;
            // Only the inside of cell (6, 6) is sampled: its first row and column of pixels are
            // skipped and the loop stops before the next cell.
            for (int y = 6 * z + 1; y < 7 * z; ++y)
                for (int x = 6 * z + 1; x < 7 * z; ++x) {
                    // Alpha is masked off, so only the colour is compared.
                    const QRgb p = view.pixel(x, y) & 0x00FFFFFFu;
                    green += p == 0x0000A000u;
                    white += p == 0x00FFFFFEu || p == 0x00FFFFFFu;
                }
            QVERIFY(green > 0);
            // The symbol shows only from zoom 8 upward. Green must show at every zoom.
            QCOMPARE(white > 0, z >= 8);
            if (!shots.isEmpty())
                f.w->grab().save(QDir(shots).filePath(QStringLiteral("chart-zoom%1.png").arg(z)));
        }
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainFiles)
#include "tst_mainfiles.moc"
