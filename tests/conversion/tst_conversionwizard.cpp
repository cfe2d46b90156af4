// The picture wizard through the real main window: "Convert Picture to
// Template ..." from a picture file to a new design, the page logic on the
// real windows, and the ways out that must leave the open design alone.
#include <QComboBox>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "conversion/ui/conversioncommands.h"
#include "conversion/ui/wizardform.h"
#include "document/object/stitch.h"
#include "conversion/blockpicture.h"
#include "editor/mainfixture.h"
#include "editor/ui/chartview.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"

class TestConversionWizard : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { RunConversionWizard = nullptr; }

    // From a picture file to a design of the chosen size and the picture's colours.
    void convertsPictureEndToEnd()
    {
        MainFixture f;
        const QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 200, 100);
        f.w->askOpenFileName = [&](const QString &, const QString &filter) {
            return filter.contains(QStringLiteral("*.png")) ? file : QString();
        };
        QStringList pages;
        RunConversionWizard = [&](TFWizzard &w) {
            w.RbWizFormatFree->setChecked(true);
            pages << w.LbWiz1OrigSize->text();
            w.BitBtnNextClick();
            w.BitBtnNextClick();
            pages << w.LSize->text();
            w.EWidth->setValue(60);
            w.BitBtnNextClick();  // the preview follows the count at once on leaving
            w.ComboPalettes->setCurrentIndex(w.ComboPalettes->findText(QStringLiteral("Test Cotton v1.0")));
            w.BitBtnNextClick();  // page 4
            w.EditMaxColors->setValue(4);
            w.BitBtnNextClick();  // Finish
            return w.result() == QDialog::Accepted;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        QCOMPARE(pages, (QStringList{QStringLiteral("200 x 100 px"), QStringLiteral("200 x 100 px")}));
        DesignModel &m = f.w->design();
        QCOMPARE(m.width(), 60);
        QCOMPARE(m.height(), 30);
        QCOMPARE(StitchDoc->fileMode, fmConvert);
        QVERIFY(!StitchDoc->fileSaved());
        QCOMPARE(StitchDoc->origPictureAvailable, 1);
        QCOMPARE(StitchDoc->ghostPictureAvailable, 1);
        QVERIFY(f.w->ghostLoaded());
        QCOMPARE(f.w->OriginalDownsizedBitmap.size(), QSize(60, 30));
        QCOMPARE(StitchDoc->usedColors(), 4);
        TColor32 key;
        QVERIFY(m.cellColor(m.FinalBitmap.at(2, 2), key));
        QCOMPARE(key, MainFixture::key(0));
        QVERIFY(m.cellColor(m.FinalBitmap.at(57, 27), key));
        QCOMPARE(key, MainFixture::key(3));
        QCOMPARE(StitchDoc->Colors.find(MainFixture::key(1))->colorCount, 15 * 30);
        QCOMPARE(f.w->UndoActions()->Count(), 0);
    }

    // Cancelling the wizard, or a refused picture, leaves the open design as it was.
    void wayOutsKeepTheDesign_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancelled") << "cancel" << "";
        QTest::newRow("not a picture") << "broken" << "The picture cannot be read:";
    }
    void wayOutsKeepTheDesign()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        MainFixture f;
        f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
        const QString name = StitchDoc->filename();
        QString file = writeBlockPicture(f.path(QStringLiteral("blocks.png")), 40, 40);
        if (kind == QLatin1String("broken")) {
            file = f.path(QStringLiteral("broken.png"));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("\x89PNG\r\n\x1a\nthis is not a picture");
        }
        f.w->askOpenFileName = [&](const QString &, const QString &) { return file; };
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        bool ran = false;
        RunConversionWizard = [&](TFWizzard &w) {
            ran = true;
            w.BitBtnNextClick();
            w.reject();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuPicture"))->trigger();
        QCOMPARE(ran, error.isEmpty());
        if (error.isEmpty())
            QVERIFY(f.errors.isEmpty());
        else
            QVERIFY(!f.errors.isEmpty() && f.errors.first().startsWith(error));
        QCOMPARE(f.w->design().width(), 50);
        TColor32 key;
        QVERIFY(f.w->design().cellColor(f.w->design().FinalBitmap.at(1, 1), key));
        QCOMPARE(key, MainFixture::key(2));
        QCOMPARE(StitchDoc->filename(), name);
    }

    // Page 3 starts from the planned format; a fixed format crops to its aspect.
    void sizePageFollowsFormat()
    {
        MainFixture f;
        QImage picture(1000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        TFWizzard w(picture, false, f.w.get());
        QVERIFY(w.RbWizFormatFixed->isChecked());
        w.EditPlannedX->setValue(250);
        w.EditPlannedY->setValue(50);
        w.EditWizGridSize->setValue(1.8);
        w.BitBtnNextClick();
        w.BitBtnNextClick();
        QCOMPARE(w.Step(), 3);
        QCOMPARE(w.LSize->text(), QStringLiteral("1000 x 200 px"));
        QCOMPARE(w.EWidth->value(), 138);
        QCOMPARE(w.LNewSize->text(), QStringLiteral("138 x 27 px"));
        QCOMPARE(w.LNewSizemm->text(), QStringLiteral("249 x 49 mm"));
        QVERIFY(w.BitBtnPrev->isEnabled());
        w.BitBtnPrevClick();
        w.BitBtnPrevClick();
        QCOMPARE(w.Step(), 1);
        QVERIFY(!w.BitBtnPrev->isEnabled());
        w.RbWizFormatFree->setChecked(true);
        w.BitBtnNextClick();
        w.BitBtnNextClick();
        QCOMPARE(w.EWidth->value(), 100);
        QCOMPARE(w.LSize->text(), QStringLiteral("1000 x 1000 px"));

        TFWizzard pixelArt(picture, true, f.w.get());
        QVERIFY(pixelArt.RbWizFormatFree->isChecked());
        QVERIFY(!pixelArt.RbWizFormatFixed->isEnabled());
    }
};

QTEST_MAIN(TestConversionWizard)
#include "tst_conversionwizard.moc"
