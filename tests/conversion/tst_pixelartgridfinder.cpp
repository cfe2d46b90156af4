// The grid finder window: its state when shown, the automatic search with
// the controls locked meanwhile, the sliders, and the export.
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "conversion/ui/pixelartgridfinder.h"
#include "pixelartfixtures.h"
#include "services/ui/translationmanagervcl.h"

// Each slot builds its own window and source, so no result carries over between tests; the one
// shared thing touched is the translation manager's language, which sizeLabelsInGerman puts back
// to English on leaving.
class TestPixelArtGridFinder : public QObject {
    Q_OBJECT
private slots:
    void shownWithControlsOff()
    {
        TFPixelArtGridFinder w;
        // The original label below expects 60 x 40 px for these arguments, so this source is that
        // size.
        w.PseudoPixelArtBitmap = EnlargedPixelArt(6, 4, 10);
        w.show();
        // The checks read state the window sets up when it is shown, so the test waits until the
        // window is really exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Before any grid has been found, only the automatic search button can be used; export,
        // wizard and the slider stay off.
        QVERIFY(!w.BitBtnToWizard->isEnabled());
        QVERIFY(!w.BitBtnSavePic->isEnabled());
        QVERIFY(!w.TrackBarHorizontal->isEnabled());
        QVERIFY(w.BitBtnAutoFind->isEnabled());
        QCOMPARE(w.lbSizeOrigPic->text(), QStringLiteral("Original: 60 x 40 px"));
        QCOMPARE(w.lbSizeFinalPixelArt->text(), QStringLiteral("PixelArt: (empty)"));
        QVERIFY(!w.ImageOriginalPic->picture().isNull());
    }

    // The size labels speak the session's language.
    void sizeLabelsInGerman()
    {
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages"));
        tm->SetLanguageCode(QStringLiteral("de"));
        // The scope guard switches back to English when the slot ends, also when a failing
        // QCOMPARE returns early, so later tests still see English labels.
        const auto english = qScopeGuard([tm] { tm->SetLanguageCode(QStringLiteral("en")); });
        // Built after the switch and given no source, the window shows the German empty text on
        // both labels.
        TFPixelArtGridFinder w;
        w.show();
        QCOMPARE(w.lbSizeOrigPic->text(), QStringLiteral("Original: (leer)"));
        QCOMPARE(w.lbSizeFinalPixelArt->text(), QStringLiteral("PixelArt: (leer)"));
    }

    void emptySource()
    {
        TFPixelArtGridFinder w;
        w.show();
        QCOMPARE(w.lbSizeOrigPic->text(), QStringLiteral("Original: (empty)"));
        // A grid run on an empty source still unlocks the wizard button but leaves the result
        // picture null.
        w.GenerateGrid();
        QVERIFY(w.BitBtnToWizard->isEnabled());
        QVERIFY(w.resultPicture().isNull());
        QStringList messages;
        // The hook takes the place of a message box, so the export's refusal is collected here
        // instead of blocking the test.
        w.messageHook = [&](const QString &m) { messages << m; };
        w.BitBtnSavePicClick();
        QCOMPARE(messages, QStringList{QStringLiteral("There is no picture for saving.")});
    }

    // The search locks the window's controls, fills the bar, and leaves the
    // chosen settings in the sliders without a recalculation of its own.
    void searchLocksControlsAndFindsArt()
    {
        QImage art;
        TFPixelArtGridFinder w;
        w.searchTasks = 1;
        // Besides the enlarged source, the call fills art with the small picture that the search's
        // result must match pixel for pixel.
        w.PseudoPixelArtBitmap = EnlargedPixelArt(40, 30, 12, 4, 9, &art);
        w.show();
        // Looked at each time the bar moves, however fast the machine.
        QList<bool> lockedDuringSearch;
        // The lambda runs on every progress change but records only while searching() is true; the
        // later non-empty check proves that at least one sample came from inside the search.
        connect(w.ProgressBarSearchBest, &QProgressBar::valueChanged, &w, [&] {
            if (w.searching())
                lockedDuringSearch << (!w.BitBtnAutoFind->isEnabled() && !w.BitBtnCancel->isEnabled() &&
                                       !w.TrackBarVertical->isEnabled() && !w.BitBtnToWizard->isEnabled());
        });
        // The checks right after the click expect the search to have finished by the time click
        // returns.
        w.BitBtnAutoFind->click();
        QVERIFY(!lockedDuringSearch.isEmpty());
        QVERIFY(!lockedDuringSearch.contains(false));
        QCOMPARE(w.ProgressBarSearchBest->value(), 12200);
        QVERIFY(w.BitBtnToWizard->isEnabled() && w.BitBtnSavePic->isEnabled() && w.TrackBarVertical->isEnabled());
        QCOMPARE(w.resultPicture().size(), art.size());
        QCOMPARE(w.lbSizeFinalPixelArt->text(), QStringLiteral("PixelArt: 40 x 30 px"));
        // The sliders and their labels show the F fields the search chose: the ratio slider holds
        // the ratio in hundredths, and its label shows that slider value divided by 100 again,
        // with up to 15 significant digits.
        QCOMPARE(w.TrackBarHorizontal->value(), w.FThresholdX);
        QCOMPARE(w.TrackBarMinMatchRatioX->value(), qRound(w.FMinMatchRatioX * 100));
        QCOMPARE(w.LabelMinMatchRatioX->text(), QString::number(qRound(w.FMinMatchRatioX * 100) / 100.0, 'g', 15));
        QCOMPARE(w.lbThrY->text(), QString::number(w.FThresholdY));
        // ORing an opaque alpha into both sides compares colour only, whatever alpha the result
        // carries.
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                QCOMPARE(w.resultPicture().pixel(x, y) | 0xFF000000u, art.pixel(x, y) | 0xFF000000u);
    }

    // A slider recalculates both axes at once; its label follows.
    void sliderRecalculates()
    {
        // A checkerboard of two greens 40 apart: edges between every cell.
        QImage board(100, 80, QImage::Format_RGB32);
        // Cells are 10 x 10 px, so the 100 x 80 board holds 10 x 8 cells, the size the grid run is
        // expected to find.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                board.setPixel(x, y, qRgb(100, 100 + 20 * ((x / 10 + y / 10) % 2), 100));
        TFPixelArtGridFinder w;
        w.PseudoPixelArtBitmap = board;
        w.show();
        w.GenerateGrid();
        const QSize found = w.resultPicture().size();
        QCOMPARE(found, QSize(10, 8));
        // Setting a slider from code is enough: the field and its label update at once, 29
        // becoming the ratio 0.29.
        w.TrackBarMinMatchRatioX->setValue(29);
        QCOMPARE(w.LabelMinMatchRatioX->text(), QStringLiteral("0.29"));
        QCOMPARE(w.FMinMatchRatioX, 0.29f);
        // Above the cells' distance no vertical line is left.
        w.TrackBarHorizontal->setValue(50);
        QCOMPARE(w.lbThrX->text(), QStringLiteral("50"));
        QCOMPARE(w.FThresholdX, 50);
        QVERIFY(w.resultPicture().isNull());
        QCOMPARE(w.lbSizeFinalPixelArt->text(), QStringLiteral("PixelArt: (empty)"));
        // Going back to 10 brings back the same 10 x 8 result.
        w.TrackBarHorizontal->setValue(10);
        QCOMPARE(w.resultPicture().size(), found);
    }

    // A new showing starts without a result; the settings stay.
    void showingAgainClearsResult()
    {
        TFPixelArtGridFinder w;
        w.PseudoPixelArtBitmap = EnlargedPixelArt(6, 6, 10);
        w.show();
        w.GenerateGrid();
        QVERIFY(!w.resultPicture().isNull());
        const int threshold = w.TrackBarHorizontal->value();
        w.hide();
        w.PseudoPixelArtBitmap = EnlargedPixelArt(3, 3, 7, 0, 2);
        w.show();
        // A resize after the new showing must not produce a result either.
        w.resize(w.width() + 40, w.height());
        QVERIFY(w.resultPicture().isNull());
        QCOMPARE(w.lbSizeFinalPixelArt->text(), QStringLiteral("PixelArt: (empty)"));
        // The slider keeps the value found for the first source although the source changed.
        QCOMPARE(w.TrackBarHorizontal->value(), threshold);
        QVERIFY(!w.BitBtnToWizard->isEnabled());
    }

    void exportWritesPng()
    {
        // The temporary directory and the exported file in it are removed when the slot ends.
        QTemporaryDir dir;
        TFPixelArtGridFinder w;
        w.PseudoPixelArtBitmap = EnlargedPixelArt(5, 5, 8);
        w.show();
        w.GenerateGrid();
        // The name given has no extension; the export writes art.png, as the read below expects.
        w.askSaveFileName = [&] { return dir.filePath(QStringLiteral("art")); };
        w.BitBtnSavePicClick();
        QImage saved(dir.filePath(QStringLiteral("art.png")));
        QCOMPARE(saved.size(), QSize(5, 5));
    }
};

#include "testmain.h"
// The macro supplies main for this test class.
VELMORA_TEST_MAIN(TestPixelArtGridFinder)
#include "tst_pixelartgridfinder.moc"
