// The status bar of the real main window: every panel shows its whole text,
// down to the window's minimum width and with a larger desktop font; the
// note panel, last, is shortened in its row instead where the row is full.
#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include "mainfixture.h"

class TestStatusBar : public QObject {
    Q_OBJECT
private slots:
    void panelsShowTheirWholeTexts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("minimum width") << 1000 << 0;
        QTest::newRow("wide window") << 1600 << 0;
        QTest::newRow("minimum width, large font") << 1000 << 14;
    }
    void panelsShowTheirWholeTexts()
    {
        QFETCH(int, width);
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        if (pointSize > 0) {
            QFont f = before;
            f.setPointSize(pointSize);
            QApplication::setFont(f);
        }
        {
            MainFixture fx;
            TFMain &w = *fx.w;
            const QStringList texts = {
                "X: 1000  Y: 1000",
                "Symbols: Standard Art Symbols",
                "Palette: DMC Stranded Cotton v1.0",
                "Used Colors: 148",
                "Available Colors: 454",
                "Symbols: 8218 (587 per Variant)",
                "Size: 1000x1000px/1814x1814mm, Gitter: 1.81mm",
                "Rhodes stitches could not be read",
            };
            w.show();
            w.resize(width, 550);
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // After the first showing, which fills the panels with the design's own texts.
            for (int i = 0; i < texts.size(); ++i)
                w.setStatusPanel(i, texts[i]);
            QCoreApplication::processEvents();
            QCOMPARE(w.width(), width);

            const QRect window = w.rect();
            const QRect chart = w.centralWidget()->geometry();
            QList<QRect> placed;
            for (int i = 0; i < texts.size(); ++i) {
                auto *label = w.findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i));
                QVERIFY(label);
                QVERIFY(label->isVisible());
                const QRect r(label->mapTo(&w, QPoint(0, 0)), label->size());
                QVERIFY2(window.contains(r), qPrintable(texts[i]));
                QVERIFY2(!r.intersects(chart), qPrintable(texts[i]));
                const int needed = label->fontMetrics().horizontalAdvance(texts[i]);
                // The last panel holds notes: where the row is too narrow for it,
                // it is shortened in the row rather than opening another row.
                if (i == 7 && label->contentsRect().width() < needed) {
                    QVERIFY(width < 1600);
                    QCOMPARE(r.top(), placed.last().top());
                    QCOMPARE(r.right(), placed.first().left() + w.statusBar()->findChild<QLabel *>("StatusPanel1")->parentWidget()->width() - 1);
                    placed << r;
                    continue;
                }
                QVERIFY2(label->contentsRect().width() >= needed,
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(texts[i]).arg(label->contentsRect().width()).arg(needed)));
                for (const QRect &other : placed)
                    QVERIFY2(!other.intersects(r), qPrintable(texts[i]));
                placed << r;
            }
        }
        QApplication::setFont(before);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
