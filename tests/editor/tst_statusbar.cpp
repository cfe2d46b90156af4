// The status bar of the real main window: every panel shows its whole text,
// down to the window's minimum width and with a larger desktop font; the
// note panel, last, is shortened in its row instead where the row is full,
// and says its whole text where the pointer rests on it.
#include <QtTest>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QToolTip>

#include "mainfixture.h"

class TestStatusBar : public QObject {
    Q_OBJECT
private slots:
    void panelsShowTheirWholeTexts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QString>("note");
        const QString note = QStringLiteral("Rhodes stitches could not be read");
        // Longer than any row: shortened with every font.
        const QString longNote = QStringList(6, note).join(QStringLiteral("; "));
        QTest::newRow("minimum width") << 1000 << 0 << note;
        QTest::newRow("wide window") << 1600 << 0 << note;
        QTest::newRow("minimum width, large font") << 1000 << 14 << note;
        QTest::newRow("minimum width, long note") << 1000 << 0 << longNote;
        QTest::newRow("wide window, long note") << 1600 << 0 << longNote;
        QTest::newRow("minimum width, large font, long note") << 1000 << 14 << longNote;
    }
    void panelsShowTheirWholeTexts()
    {
        QFETCH(int, width);
        QFETCH(int, pointSize);
        QFETCH(QString, note);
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
                note,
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
                // The last panel holds notes: where the row is too narrow for
                // it, it is shortened in the row rather than opening another
                // row, and says the whole note where the pointer rests on it.
                // It takes all that is left of the row: the rest of the row of
                // the panel before it, or a row of its own where less than its
                // few characters' room was left there. (Which of these, and
                // whether the usual note is shortened at all, depends on the font.)
                if (i == 7 && label->contentsRect().width() < needed) {
                    const int rowLeft = placed.first().left();
                    const int rowRight = rowLeft + label->parentWidget()->width() - 1;
                    QCOMPARE(r.right(), rowRight);
                    if (r.top() == placed.last().top()) {
                        QVERIFY(r.left() > placed.last().right());
                    } else {
                        QVERIFY(r.top() > placed.last().bottom());
                        QCOMPARE(r.left(), rowLeft);
                        QVERIFY(placed.last().right() + label->minimumSizeHint().width() > rowRight);
                    }
                    QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), label->mapToGlobal(QPoint(4, 4)));
                    QCoreApplication::sendEvent(label, &hover);
                    QTRY_COMPARE(QToolTip::text(), texts[i]);
                    QToolTip::hideText();
                    placed << r;
                    continue;
                }
                QVERIFY2(i < 7 || note.size() < 100, "a note longer than any row is shortened");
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
