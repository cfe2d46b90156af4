// The dialogs of the tools on the real main window: the Rhodes shape editor
// (pointer mapping, drawing, erasing, Cancel, delete), the text command and
// the motif library with its file-name rules.
#include <QAccessible>
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "document/files/rhodescatalogue.h"
#include "editor/motiflibrary.h"
#include "editor/rhodeseditmodel.h"
#include "editor/textrender.h"
#include "editor/ui/chartview.h"
#include "editor/ui/libraryform.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/rhodeseditorform.h"
#include "editor/ui/textform.h"
#include "mainfixture.h"

namespace {

TRhodePtr shape(const char *name, bool original)
{
    auto r = std::make_shared<TRhode>();
    r->name = QString::fromLatin1(name);
    r->width = 2;
    r->height = 2;
    r->original = original;
    r->stitches = {{QPoint(0, 0), QPoint(4, 4), TColor(), 0}};
    return r;
}

// Whether a widget is placed by the layout or one nested in it.
bool inLayout(QLayout *layout, QWidget *w)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || inLayout(item->layout(), w))
            return true;
    }
    return false;
}

void select(TFMain &w, const QRect &cells)
{
    w.setToolMode(modSelection);
    w.setSelectionRect(cells);
}

}  // namespace

class TestToolWindows : public QObject {
    Q_OBJECT
private slots:
    void rhodesPointMapping_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("point");
        QTest::newRow("zoom 50, (25, 0)") << 50 << QPoint(25, 0) << QPoint(1, 0);
        QTest::newRow("zoom 50, (25, 100)") << 50 << QPoint(25, 100) << QPoint(1, 4);
        QTest::newRow("zoom 50, nearest point") << 50 << QPoint(37, 62) << QPoint(1, 2);  // 1.48, 2.48
        QTest::newRow("zoom 4, (2, 8)") << 4 << QPoint(2, 8) << QPoint(1, 4);
        QTest::newRow("zoom 4, 0.5 to even 0") << 4 << QPoint(1, 3) << QPoint(0, 2);  // 0.5 -> 0, 1.5 -> 2
        QTest::newRow("zoom 4, 2.5 to even 2") << 4 << QPoint(5, 7) << QPoint(2, 4);  // 2.5 -> 2, 3.5 -> 4
    }
    void rhodesPointMapping()
    {
        QFETCH(int, zoom);
        QFETCH(QPoint, pixel);
        QTEST(rhodesedit::pointAt(pixel.x(), pixel.y(), zoom), "point");
    }

    // New shape drawn with two clicks, erase near a crossing, OK adds it;
    // Edit then Cancel gives the shape its stitches back; originals stay locked.
    void rhodesEditorSession()
    {
        MainFixture f;
        TFMain &w = *f.w;
        RhodesCatalogue = {shape("A ORIGINAL", true), shape("B MINE", false)};
        CurrentRhode = RhodesCatalogue[1];
        w.refreshRhodePopup();
        bool ran = false;
        w.runRhodesEditor = [&](TFRhodesEditor &e) {
            ran = true;
            e.show();
            e.ListRhodes();
            e.ListView1->setCurrentRow(0);  // sorted: the original first
            QVERIFY(!e.BEdit->isEnabled());
            QVERIFY(!e.BDelete->isEnabled());
            e.setZoom(0);
            QCOMPARE(e.zoom(), 1);
            e.setZoom(50);
            e.actAddExecute();
            QCOMPARE(e.mode(), TFRhodesEditor::modAdd);
            e.ImageMouseDown(25, 0);
            e.ImageMouseDown(25, 100);
            e.ImageMouseDown(0, 50);
            e.ImageMouseDown(100, 50);
            QCOMPARE(e.EditedRhode->stitches.size(), 2);
            QCOMPARE(e.EditedRhode->stitches[0].FromPoint, QPoint(1, 0));
            QCOMPARE(e.EditedRhode->stitches[0].ToPoint, QPoint(1, 4));
            e.ActErase->trigger();
            e.ImageMouseDown(26, 51);  // near the crossing: the later stitch goes
            QCOMPARE(e.EditedRhode->stitches.size(), 1);
            QCOMPARE(e.EditedRhode->stitches[0].ToPoint, QPoint(1, 4));
            e.ERhodeName->setText(QStringLiteral("C NEW"));
            e.actOKExecute();
            QCOMPARE(RhodesCatalogue.size(), 3);
            QCOMPARE(RhodesCatalogue[2]->name, QStringLiteral("C NEW"));
            QCOMPARE(RhodesCatalogue[2]->width, 2);

            // Edit the user's shape, add a stitch, cancel: the stitch is gone again.
            e.show();
            e.selectShape(RhodesCatalogue[1]);
            QVERIFY(e.BEdit->isEnabled());
            e.actEditExecute();
            e.ImageMouseDown(0, 0);
            e.ImageMouseDown(50, 0);
            QCOMPARE(RhodesCatalogue[1]->stitches.size(), 2);
            e.actCancelExecute();
            QCOMPARE(RhodesCatalogue[1]->stitches.size(), 1);

            // Delete the shape the Rhodes tool uses.
            e.show();
            e.selectShape(RhodesCatalogue[1]);
            e.confirmDelete = [](const QString &) { return true; };
            e.actDeleteExecute();
            QCOMPARE(RhodesCatalogue.size(), 2);
            e.Button1Click();
        };
        w.commands().action(QStringLiteral("Rhodeseditor1"))->trigger();
        QVERIFY(ran);
        // The deleted shape is never placed again; the menu follows the catalogue.
        QVERIFY(RhodesCatalogue.contains(CurrentRhode));
        QCOMPARE(w.findChild<QMenu *>(QStringLiteral("PopupRhodes"))->actions().size(), 2);
        // Closing wrote the catalogue file.
        QList<TRhodePtr> back;
        QString error;
        QVERIFY(LoadRhodesCatalogue(StitchDoc->RhodesFolders().user, back, &error));  // the user's copy
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[1]->name, QStringLiteral("C NEW"));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        RhodesCatalogue.clear();
        CurrentRhode.reset();
    }

    void textPicture()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        const QImage pic = RenderTextPicture(QStringLiteral("Ab"), font, QColor(255, 255, 255));
        QVERIFY(pic.width() > 0 && pic.height() > 0);
        int ink = 0;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                const QRgb v = pic.pixel(x, y);
                QVERIFY(qAlpha(v) == 0 || v == 0xFFFFFFFFu);  // no shades: the ground or the thread
                ink += qAlpha(v) != 0;
            }
        QVERIFY(ink > 10);  // a white thread still makes stitches
        const StitchRaster cells = TextPictureToCells(pic, TColor32(0x00FFFFFFu), 0xFFFFFFFFu);
        QCOMPARE(cells.width, pic.width());
        int stitched = 0;
        for (quint32 v : cells.pixels)
            stitched += v != 0xFFFFFFFFu;
        QCOMPARE(stitched, ink);
    }

    // The text command: cancelled or empty changes nothing; OK stitches the
    // text in the chosen colour as one undo step, enlarging the design.
    void textCommand()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.CreateNewTemplate(20, 5);
        StitchDoc->setDrawcolor(MainFixture::key(2));
        const StitchRaster before = w.design().FinalBitmap;
        QString typed;
        bool accept = false;
        bool colourOffered = true;
        w.runTextDialog = [&](TFText &t) -> bool {
            t.show();
            colourOffered = colourOffered && t.textColor() == MainFixture::key(2);
            t.EText->setText(typed);
            t.ComboSize->setCurrentText(QStringLiteral("16"));
            return accept;
        };
        typed = QStringLiteral("Hi");
        w.commands().action(QStringLiteral("ButtonText"))->trigger();
        QVERIFY(w.design().FinalBitmap == before);
        QVERIFY(colourOffered);
        accept = true;
        typed.clear();
        w.ButtonTextClick();
        QVERIFY(w.design().FinalBitmap == before);
        QCOMPARE(w.UndoActions()->Count(), 0);
        typed = QStringLiteral("Hello");
        w.ButtonTextClick();
        // The text floats as the selection until it is merged.
        QVERIFY(w.floatingSelectionShown());
        w.commands().action(QStringLiteral("MenuMerge"))->trigger();
        QVERIFY(w.design().width() >= 20);
        QVERIFY(w.design().height() > 5);  // the text is higher than the design
        int stitched = 0;
        for (quint32 v : w.design().FinalBitmap.pixels) {
            QVERIFY(v == StitchDoc->BackGroundColor.value || v == KeyToCell(MainFixture::key(2)));
            stitched += v != StitchDoc->BackGroundColor.value;
        }
        QVERIFY(stitched > 10);
        const int steps = w.UndoActions()->Count();
        for (int i = 0; i < steps; ++i)
            w.Undo1Click();
        QVERIFY(w.design().FinalBitmap == before);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    }

    // Auto enlarge grows the design to the text's size in one undo step.
    void textAutoEnlarge_data()
    {
        QTest::addColumn<bool>("enlarge");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void textAutoEnlarge()
    {
        QFETCH(bool, enlarge);
        MainFixture f;
        TFMain &w = *f.w;
        w.CreateNewTemplate(5, 3);
        StitchDoc->setFileSaved(true);
        QSize text;
        w.runTextDialog = [&](TFText &t) -> bool {
            t.show();
            t.EText->setText(QStringLiteral("Hello"));
            t.ComboSize->setCurrentText(QStringLiteral("16"));
            t.CBAutoEnlarge->setChecked(enlarge);
            text = t.picture().size();
            return true;
        };
        w.ButtonTextClick();
        QVERIFY(text.width() > 5 && text.height() > 3);
        QCOMPARE(w.UndoActions()->Count(), enlarge ? 1 : 0);
        QCOMPARE(w.design().width(), enlarge ? text.width() : 5);
        QCOMPARE(w.design().height(), enlarge ? text.height() : 3);
        QCOMPARE(StitchDoc->fileSaved(), !enlarge);
        if (enlarge) {
            w.Undo1Click();
            QCOMPARE(w.design().width(), 5);
            QCOMPARE(w.design().height(), 3);
        }
    }

    // Esc presses Cancel while Cancel is enabled, and Close in browsing.
    // Closing writes the catalogue only when something changed.
    void rhodesEditorClosing()
    {
        MainFixture f;
        TFMain &w = *f.w;
        RhodesCatalogue = {shape("A ORIGINAL", true), shape("B MINE", false)};
        CurrentRhode = RhodesCatalogue[1];
        const QString file = RhodesCataloguePath(StitchDoc->RhodesFolders().user);
        auto written = [&] { return QFileInfo::exists(file); };
        auto esc = [](QWidget *to) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(to, &press);
        };
        QVERIFY(!written());
        int runs = 0;
        w.runRhodesEditor = [&](TFRhodesEditor &e) {
            ++runs;
            e.show();
            if (runs == 1) {
                // The number fields are named after their labels, not their group.
                for (auto [field, name] : {std::pair{e.Edit1, "Columns"}, std::pair{e.Edit2, "Rows"}}) {
                    QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(field);
                    QVERIFY(ai);
                    QCOMPARE(ai->text(QAccessible::Name), QString::fromLatin1(name));
                }
                QCOMPARE(e.mode(), TFRhodesEditor::modNone);
                QTest::keyClick(e.ListView1, Qt::Key_Escape);  // browsing: Esc is Close, without a change
                QVERIFY(!e.isVisible());
                QCOMPARE(e.result(), int(QDialog::Accepted));
            } else {
                e.selectShape(RhodesCatalogue[1]);
                e.actEditExecute();
                QVERIFY(e.BCancel->isEnabled());
                esc(&e);  // editing: Esc is Cancel, which closes the dialog
                QVERIFY(!e.isVisible());
            }
        };
        w.commands().action(QStringLiteral("Rhodeseditor1"))->trigger();
        QVERIFY(!written());
        w.commands().action(QStringLiteral("Rhodeseditor1"))->trigger();
        QVERIFY(!written());  // the cancelled edit changed nothing either
        // A change is written when the dialog closes: a stitch added to a shape.
        w.runRhodesEditor = [&](TFRhodesEditor &e) {
            e.show();
            e.selectShape(RhodesCatalogue[1]);
            e.actEditExecute();
            e.ImageMouseDown(0, 0);
            e.ImageMouseDown(50, 0);
            e.actOKExecute();
            e.Button1Click();
        };
        w.commands().action(QStringLiteral("Rhodeseditor1"))->trigger();
        QVERIFY(written());
        QList<TRhodePtr> back;
        QString error;
        QVERIFY(LoadRhodesCatalogue(StitchDoc->RhodesFolders().user, back, &error));
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[1]->stitches.size(), 2);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        RhodesCatalogue.clear();
        CurrentRhode.reset();
    }

    // "Add to library": the chosen motif's details sit in the dialog's layout;
    // the preview of the design part draws a back stitch ending on the part's
    // right and bottom border.
    void libraryAddShowsDetails()
    {
        MainFixture f;
        TFMain &w = *f.w;
        StitchDoc->libraryPath = f.path(QStringLiteral("library"));
        w.CreateNewTemplate(10, 10);
        w.design().updatePixel(1, 1, MainFixture::key(0), false);
        w.design().backStitchesAdd({QPoint(4, 4), QPoint(10, 10), KeyColor(MainFixture::key(2)), 0}, false);
        select(w, QRect(2, 2, 3, 3));  // the stitch runs from its top-left to its bottom-right corner
        QImage preview;
        bool saved = false, detailsChecked = false;
        w.runLibraryAddDialog = [&](TFLibraryAdd &d) {
            preview = d.selectionPreview;
            if (saved) {
                d.show();
                d.List->setCurrentRow(0);
                QCOMPARE(d.LWidth->text(), QStringLiteral("3"));
                QCOMPARE(d.LHeight->text(), QStringLiteral("3"));
                QCOMPARE(d.LName->text(), QStringLiteral("corner.vmc"));
                QCOMPARE(d.LDescription->text(), QStringLiteral("two lines\nof description"));
                QCOMPARE(d.LPalette->text(), QStringLiteral("Test Cotton v1.0"));
                for (QLabel *l : {d.LName, d.LWidth, d.LHeight, d.LDescription, d.LPalette})
                    QVERIFY2(inLayout(d.layout(), l) && l->isVisible(), qPrintable(l->objectName()));
                detailsChecked = true;
                return;
            }
            d.EFileName->setText(QStringLiteral("corner"));
            d.MemoDescription->setPlainText(QStringLiteral("two lines\nof description"));
            QVERIFY(d.BSaveClick());
            saved = true;
        };
        w.commands().action(QStringLiteral("MenuAddToLibrary"))->trigger();
        QCOMPARE(preview.size(), QSize(6, 6));
        const quint32 stitch = Color32(KeyColor(MainFixture::key(2))).value;
        QCOMPARE(preview.pixel(0, 0), stitch);
        QCOMPARE(preview.pixel(5, 5), stitch);
        w.commands().action(QStringLiteral("MenuAddToLibrary"))->trigger();
        QVERIFY(detailsChecked);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    }

    // Which back stitches the add preview takes: both ends within the part's
    // half-cell range, whose right and bottom end lies one past its border
    // line. The part is cells 2 to 4 (half cells 4 to 11 each way).
    void libraryAddPreviewTakesBackStitches_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("pixels");  // of the stitch's colour in the 6 x 6 preview
        QTest::newRow("ends at 2 right + 1") << QPoint(4, 5) << QPoint(11, 5) << 6;
        QTest::newRow("ends one further right") << QPoint(4, 5) << QPoint(12, 5) << 0;
        QTest::newRow("starts at 2 right + 1") << QPoint(11, 5) << QPoint(4, 5) << 6;
        QTest::newRow("starts one further right") << QPoint(12, 5) << QPoint(4, 5) << 0;
        QTest::newRow("ends at 2 bottom + 1") << QPoint(5, 4) << QPoint(5, 11) << 6;
        QTest::newRow("ends one further down") << QPoint(5, 4) << QPoint(5, 12) << 0;
        QTest::newRow("starts at 2 bottom + 1") << QPoint(5, 11) << QPoint(5, 4) << 6;
        QTest::newRow("starts one further down") << QPoint(5, 12) << QPoint(5, 4) << 0;
        QTest::newRow("starts one left of the part") << QPoint(3, 5) << QPoint(8, 5) << 0;
        QTest::newRow("starts one above the part") << QPoint(5, 3) << QPoint(5, 8) << 0;
    }
    void libraryAddPreviewTakesBackStitches()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, pixels);
        MainFixture f;
        TFMain &w = *f.w;
        StitchDoc->libraryPath = f.path(QStringLiteral("library"));
        w.CreateNewTemplate(10, 10);
        w.design().backStitchesAdd({from, to, KeyColor(MainFixture::key(2)), 0}, false);
        select(w, QRect(2, 2, 3, 3));
        QImage preview;
        w.runLibraryAddDialog = [&](TFLibraryAdd &d) { preview = d.selectionPreview; };
        w.commands().action(QStringLiteral("MenuAddToLibrary"))->trigger();
        QCOMPARE(preview.size(), QSize(6, 6));
        const quint32 stitch = Color32(KeyColor(MainFixture::key(2))).value;
        int n = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                n += preview.pixel(x, y) == stitch ? 1 : 0;
        QCOMPARE(n, pixels);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    }

    void libraryFileNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "rose" << "rose.vmc";
        QTest::newRow("lower-case extension") << "rose.vmc" << "rose.vmc";
        QTest::newRow("upper-case extension gets another") << "rose.VMC" << "rose.VMC.vmc";
        QTest::newRow("folder part dropped") << "../../etc/rose" << "rose.vmc";
        QTest::newRow("windows folder part dropped") << "C:\\x\\rose" << "rose.vmc";
        QTest::newRow("question mark") << "ro?se" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dots only") << "a/.." << "";
    }
    void libraryFileNames()
    {
        QFETCH(QString, typed);
        QTEST(motiflib::LibraryFileName(typed), "file");
    }

    // Add a part of the design to the library, list and preview it, refuse a
    // silent overwrite, and hand the loaded motif to the floating selection.
    void libraryRoundTrip()
    {
        MainFixture f;
        TFMain &w = *f.w;
        StitchDoc->libraryPath = f.path(QStringLiteral("library"));
        StitchDoc->Title = QStringLiteral("My design");
        w.design().updatePixel(1, 1, MainFixture::key(0), false);
        w.design().updatePixel(2, 1, MainFixture::key(1), false);
        QDir().mkpath(StitchDoc->libraryPath);
        QFile other(QDir(StitchDoc->libraryPath).filePath(QStringLiteral("skip.VMC")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        int asked = 0;
        w.runLibraryAddDialog = [&](TFLibraryAdd &d) {
            d.show();
            d.confirmReplace = [&](const QString &) {
                ++asked;
                return false;
            };
            d.EFileName->setText(QStringLiteral("bad|name"));
            QVERIFY(!d.BSave->isEnabled());
            d.EFileName->setText(QStringLiteral("sub/rose"));
            QVERIFY(d.BSave->isEnabled());
            QVERIFY(d.BSaveClick());
            QCOMPARE(d.ETitle->text(), QStringLiteral("rose.vmc"));  // no title: the file name
            QVERIFY(!d.BSaveClick());  // exists: asked, answered No
            QCOMPARE(asked, 1);
        };
        w.commands().action(QStringLiteral("MenuAddToLibrary"))->trigger();
        QCOMPARE(StitchDoc->Title, QStringLiteral("My design"));
        QCOMPARE(motiflib::ListMotifs(StitchDoc->LibraryFolders()), QStringList{QStringLiteral("rose.vmc")});
        // The library path set apart from the shipped library is the user's own.
        QVERIFY(QFile::exists(QDir(StitchDoc->libraryPath).filePath(QStringLiteral("rose.vmc"))));
        QVERIFY(!QFile::exists(f.userData() + QStringLiteral("/library/rose.vmc")));

        const motiflib::Motif *shown = nullptr;
        const auto placeMotif = w.showFloatingMotif;
        w.showFloatingMotif = [&](const motiflib::Motif &m, bool convert) {
            shown = &m;
            placeMotif(m, convert);
        };
        QStringList seen;
        w.runLibraryDialog = [&](TFLibrary &l) -> bool {
            l.show();
            seen << QString::number(l.BLoad->isEnabled()) << QString::number(l.List->count());
            l.List->setCurrentRow(0);
            seen << QString::number(l.BLoad->isEnabled()) << QString::number(l.needsConversion) << l.LName->text();
            return true;
        };
        const StitchRaster before = w.design().FinalBitmap;
        w.commands().action(QStringLiteral("Library1"))->trigger();
        QCOMPARE(seen, QStringList({"0", "1", "1", "0", "rose.vmc"}));
        QVERIFY(shown);
        QCOMPARE(shown->width, 50);
        QCOMPARE(shown->cells.at(2, 1), KeyToCell(MainFixture::key(1)));
        QCOMPARE(shown->colors.size(), 2);
        QVERIFY(w.design().FinalBitmap == before);  // previews never touch the design
        // Loaded, the motif floats at the first visible cell; merged, it is stitched there.
        QVERIFY(w.floatingSelectionShown());
        QCOMPARE(w.selection().bitmap.at(2, 1), KeyToCell(MainFixture::key(1)));
        w.commands().action(QStringLiteral("MenuMerge"))->trigger();
        QCOMPARE(w.design().FinalBitmap.at(w.chart().firstColumn() + 2, w.chart().firstRow() + 1),
                 KeyToCell(MainFixture::key(1)));
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
