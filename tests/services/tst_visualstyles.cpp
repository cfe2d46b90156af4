// The three carried styles: disabled commands must look disabled, and drop-down
// buttons must show an arrow. Judged on rendered pixels, as a user sees them.
#include <QtTest>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <cmath>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <map>

#include "services/ui/visualstyle.h"

namespace {

// Weights red, green and blue by 299, 587 and 114 thousandths in integer arithmetic. White gives
// 255, pure red (255*299)/1000 = 76.
int luminance(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// The most frequent colour of a region is its background.
QRgb background(const QImage &img, const QRect &r)
{
    // Alpha is forced to opaque, so the same colour at different alpha is counted together.
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[img.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    // Only a strictly larger count replaces best, so a tie keeps the colour that comes first in
    // map order, the smallest QRgb value.
    for (const auto &[c, n] : counts)
        if (n > most) {
            most = n;
            best = c;
        }
    return best;
}

// A region given in the widget's logical pixels, in the pixels of its picture
// (a grab at screen scale 2 has twice as many).
QRect devicePixels(const QImage &img, const QRect &logical)
{
    const qreal dpr = img.devicePixelRatio();
    // Scales position and size by the picture's device pixel ratio and rounds outward. Clipping to
    // the image keeps every later pixel read inside it: (10,3,12,20) at ratio 2 becomes
    // (20,6,24,40).
    return QRectF(QPointF(logical.topLeft()) * dpr, QSizeF(logical.size()) * dpr).toAlignedRect() & img.rect();
}

// How far the strongest ink in the region (logical pixels) stands out from its background.
int inkContrast(const QImage &img, const QRect &logical)
{
    // Gives the largest luminance difference from the background; a region of one colour gives 0.
    const QRect r = devicePixels(img, logical);
    const int bg = luminance(background(img, r));
    int best = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, std::abs(luminance(img.pixel(x, y)) - bg));
    return best;
}

// The contrast of two colours as the web's rule measures it (1 to 21).
double contrast(QRgb a, QRgb b)
{
    // Each channel is linearised, with a straight segment below 0.03928 and a power curve above,
    // then weighted into a luminance. The ratio is lighter plus 0.05 over darker plus 0.05, so
    // black on white gives 1.05/0.05 = 21 and two equal colours give 1.
    auto lum = [](QRgb c) {
        auto ch = [](int v) {
            const double f = v / 255.0;
            return f <= 0.03928 ? f / 12.92 : std::pow((f + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(qRed(c)) + 0.7152 * ch(qGreen(c)) + 0.0722 * ch(qBlue(c));
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ink farthest from the region's background: the link's own colour in its underline.
QRgb inkFarthest(const QImage &img, const QRect &r)
{
    const QRgb bg = background(img, r);
    // Starting from the background makes a region of one colour return it, with ratio 1. A strict
    // comparison keeps the first pixel in scan order on ties.
    QRgb best = bg;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (contrast(img.pixel(x, y), bg) > contrast(best, bg))
                best = img.pixel(x, y);
    return best;
}

// Shows the widget and lets pending events run so it is laid out and polished before the grab.
// RGB32 gives every picture the same pixel format.
QImage grabbed(QWidget &w)
{
    w.show();
    QCoreApplication::processEvents();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestVisualStyles : public QObject {
    Q_OBJECT

private slots:
    // Each test ends with the Windows style active, so the next one starts from the same style.
    void cleanup() { visualstyle::SetActiveStyle(QStringLiteral("Windows")); }

    // Windows gets no row here or in the arrow test; linksReadable covers every style.
    void disabledCommandsAreDimmed_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &s : visualstyle::StyleNames())
            if (s != QLatin1String("Windows"))
                QTest::newRow(qPrintable(s)) << s;
    }
    void disabledCommandsAreDimmed()
    {
        QFETCH(QString, style);
        QVERIFY(visualstyle::SetActiveStyle(style));

        QMenu menu;
        QAction *on = menu.addAction(QStringLiteral("Open Template..."));
        QAction *off = menu.addAction(QStringLiteral("Open Template..."));
        off->setEnabled(false);
        const QImage m = grabbed(menu);
        const int menuOn = inkContrast(m, menu.actionGeometry(on));
        const int menuOff = inkContrast(m, menu.actionGeometry(off));
        // Disabled ink must stay below three quarters of enabled ink, in integer form: with
        // enabled ink 200, disabled must be below 150.
        QVERIFY2(menuOff * 4 < menuOn * 3, qPrintable(QStringLiteral("menu %1 vs %2").arg(menuOff).arg(menuOn)));

        // Kind 0 uses push buttons and kind 1 tool buttons. Each pair has the same text, so only
        // the enabled state differs.
        for (int kind = 0; kind < 2; ++kind) {
            std::unique_ptr<QAbstractButton> a, b;
            if (kind == 0) {
                a = std::make_unique<QPushButton>(QStringLiteral("Cancel"));
                b = std::make_unique<QPushButton>(QStringLiteral("Cancel"));
            } else {
                a = std::make_unique<QToolButton>();
                b = std::make_unique<QToolButton>();
                a->setText(QStringLiteral("Cut"));
                b->setText(QStringLiteral("Cut"));
            }
            b->setEnabled(false);
            const QImage ia = grabbed(*a), ib = grabbed(*b);
            // A 3-pixel inset leaves the button's outer edge out of the measured region.
            const int enabledInk = inkContrast(ia, a->rect().adjusted(3, 3, -3, -3));
            const int disabledInk = inkContrast(ib, b->rect().adjusted(3, 3, -3, -3));
            QVERIFY2(disabledInk * 4 < enabledInk * 3,
                     qPrintable(QStringLiteral("button %1: %2 vs %3").arg(kind).arg(disabledInk).arg(enabledInk)));
        }
    }

    // Links in help pages and in labels stand out from their ground in every
    // style (the contrast the web asks of large text at least), also after a
    // change of style.
    void linksReadable_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &s : visualstyle::StyleNames())
            QTest::newRow(qPrintable(s)) << s;
    }
    void linksReadable()
    {
        QFETCH(QString, style);
        // Switching from Windows10 SlateGray first means the check also covers a change of style.
        QVERIFY(visualstyle::SetActiveStyle(QStringLiteral("Windows10 SlateGray")));
        QVERIFY(visualstyle::SetActiveStyle(style));
        const QString html = QStringLiteral("<p><a href=\"3700.html\">General settings</a></p>");
        QTextBrowser browser;
        browser.setHtml(html);
        QLabel label(html);
        for (QWidget *w : {static_cast<QWidget *>(&browser), static_cast<QWidget *>(&label)}) {
            w->resize(240, 60);
            const QImage img = grabbed(*w);
            // For the browser the ground is its viewport, for the label the label itself, inset by
            // 2 pixels.
            QWidget *ground = w == &browser ? browser.viewport() : w;
            const QRect area = ground->geometry().intersected(img.rect()).adjusted(2, 2, -2, -2);
            const double ratio = contrast(inkFarthest(img, area), background(img, area));
            // A ratio of 3 is the least allowed, the level the comment above asks of large text.
            QVERIFY2(ratio >= 3,
                     qPrintable(QStringLiteral("%1: contrast %2").arg(w->metaObject()->className()).arg(ratio)));
        }
    }

    void dropDownButtonsShowAnArrow_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("enabled");
        // Each style except Windows gets four rows: two popup modes, each enabled and disabled.
        for (const QString &s : visualstyle::StyleNames())
            if (s != QLatin1String("Windows"))
                for (int mode : {int(QToolButton::MenuButtonPopup), int(QToolButton::InstantPopup)})
                    for (bool enabled : {true, false})
                        QTest::newRow(qPrintable(QStringLiteral("%1 mode %2 %3")
                                                     .arg(s)
                                                     .arg(mode)
                                                     .arg(enabled ? "enabled" : "disabled")))
                            << s << mode << enabled;
    }
    void dropDownButtonsShowAnArrow()
    {
        QFETCH(QString, style);
        QFETCH(int, mode);
        QFETCH(bool, enabled);
        QVERIFY(visualstyle::SetActiveStyle(style));

        QMenu menu;
        menu.addAction(QStringLiteral("Pen 1"));
        // Dressed as on the main window's tool bar: a picture only, raised on hover.
        QPixmap picture(24, 24);
        picture.fill(QColor(40, 110, 200));
        QToolBar bar;
        bar.setIconSize(QSize(24, 24));
        QAction *command = bar.addAction(QIcon(picture), QStringLiteral("View"));
        command->setMenu(&menu);
        command->setEnabled(enabled);
        // widgetForAction returns the tool button the tool bar made for the action; a null result
        // fails the test.
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(command));
        QVERIFY(button);
        button->setPopupMode(QToolButton::ToolButtonPopupMode(mode));
        bar.show();
        QCoreApplication::processEvents();
        const QImage img = button->grab().toImage().convertToFormat(QImage::Format_RGB32);

        // The drop-down part sits at the right edge, inside the frame.
        const QRect part = devicePixels(img, QRect(button->width() - 15, 3, 12, button->height() - 6));
        int black = 0, ink = 0;
        const int bg = luminance(background(img, part));
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) {
                const int l = luminance(img.pixel(x, y));
                // black counts near-black pixels on a light ground; ink counts pixels more than 40
                // luminance steps from the background.
                black += l < 40 && bg >= 40;
                ink += std::abs(l - bg) > 40;
            }
        const int area = part.width() * part.height();
        // At scale 1 on a 24-pixel-high button the strip is 12 x 18 = 216 pixels, so at most 21
        // may be black. At least 6 ink pixels make the arrow, and a dark background fails on its
        // own.
        QVERIFY2(black * 10 < area, qPrintable(QStringLiteral("%1 of %2 pixels black").arg(black).arg(area)));
        QVERIFY2(ink >= 6, qPrintable(QStringLiteral("arrow has %1 pixels").arg(ink)));
        QVERIFY2(bg >= 40, "the drop-down part is a dark bar");
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestVisualStyles)
#include "tst_visualstyles.moc"
