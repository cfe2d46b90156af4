/*
 * A frameless, always-on-top pop-up shows the document's colours as a grid of cells and hands a
 * clicked colour either to the main window's colour panel or to the colour-replace tool, as
 * ColorReplacePalette selects. FormShow collects the colours and places the window,
 * PanelPaletteResize turns the grid area's width into columns and rows, and PaletteGridWidget
 * paints and hit-tests cells with the same pitch of a cell plus one pixel. Timer1 fades the window
 * in from alpha 10, and once PaletteFadeOut is set by a pick, a deactivation or the toolbar
 * button, fades it out and hides it. In replace mode the usage view is forced while the pop-up is
 * open, and the earlier choice comes back when it closes.
 */
#include "palettes/ui/palettepopupform.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "document/base/utils.h"
#include "document/symbols/celldraw.h"
#include "document/symbols/characters.h"
#include "editor/colorlist.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "palettes/ui/colorreplaceform.h"
#include "palettes/ui/paletteprompts.h"
#include "services/ui/translationmanagervcl.h"

class PaletteGridWidget : public QWidget {
public:
    explicit PaletteGridWidget(TFPalette *form) : QWidget(form), m_form(form)
    {
        setObjectName(QStringLiteral("GridPalette"));
    }
    QRect cellRect(int column, int row) const
    {
        // Cells are PopupColumnWidth by PopupRowHeight with a one-pixel gap where the grey
        // background shows as grid lines; column 2 starts at x = 2 * (PopupColumnWidth + 1).
        return QRect(column * (PopupColumnWidth + 1), row * (PopupRowHeight + 1), PopupColumnWidth, PopupRowHeight);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), QColor(0x80, 0x80, 0x80));
        const PopupGridSize g = m_form->m_grid;
        // Only cells that meet the area to repaint are drawn.
        for (int c = 0; c < g.columns; ++c)
            for (int r = 0; r < g.rows; ++r) {
                const QRect rect = cellRect(c, r);
                if (rect.intersects(e->rect()))
                    drawCell(p, c, r, rect);
            }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Hit-testing divides by the same pitch, so a gap pixel, which lies at the end of each
        // pitch, counts toward the cell to its left or above it.
        const int c = int(e->position().x()) / (PopupColumnWidth + 1);
        const int r = int(e->position().y()) / (PopupRowHeight + 1);
        m_form->GridPaletteSelectCell(c, r);
    }

private:
    void drawCell(QPainter &p, int c, int r, const QRect &rect) const
    {
        // PopupEntryAt maps the cell to a colour index from the row count; a negative index marks
        // an empty cell, drawn with a light diagonal cross hatch.
        const int i = PopupEntryAt(c, r, m_form->m_grid.rows, int(m_form->m_colors.size()));
        if (i < 0) {
            p.fillRect(rect, QBrush(QColor(0xC0, 0xC0, 0xC0), Qt::DiagCrossPattern));
            return;
        }
        const TSimpleColorInfo &e = m_form->m_colors[i];
        const TColor color = KeyColor(e.color);
        p.fillRect(rect, QColor(color.red(), color.green(), color.blue()));
        // Text needs a view other than none, a document, and a colour that the document's Colors
        // list can find; otherwise the cell shows only its colour.
        if (m_form->m_view == pvNone || !StitchDoc)
            return;
        const TColorInfo *info = StitchDoc->Colors.find(e.color);
        if (!info)
            return;
        const TColor fc = KeyColor(e.symbolColor);
        // The pen takes the entry's symbol colour, so the number, usage or name is drawn in that
        // colour.
        p.setPen(QColor(fc.red(), fc.green(), fc.blue()));
        QString text;
        QFont font;
        switch (m_form->m_view) {
        case pvNumber:
        case pvUsage:
            font = QFont(QStringLiteral("Arial"));
            font.setPixelSize(PopupRowHeight - 6);
            // Usage is rounded up and shown only above zero: a count of 2.3 shows "3", and a count
            // of zero leaves the cell without text.
            if (m_form->m_view == pvNumber)
                text = info->colorID;
            else if (std::ceil(info->colorCount) > 0)
                text = QString::number(qint64(std::ceil(info->colorCount)));
            break;
        case pvName: {
            text = GetColorDisplayName(*info, StitchDoc->ColorNameLanguage);
            QFont tahoma(QStringLiteral("tahoma"));
            // The name's font is read back from the painter after FitFontHeight, which works on
            // the painter with the cell width and a height of at most PopupRowHeight - 6.
            FitFontHeight(p, text, rect.width(), PopupRowHeight - 6, &tahoma);
            font = p.font();
            break;
        }
        case pvSymbol: {
            if (info->symbolIndex < 0 || !StitchDoc->chars)
                return;
            // The character lookup uses symbolIndex plus one; a null character leaves the cell
            // with its plain colour.
            const QChar ch = StitchDoc->chars->SafeGetChar(info->symbolIndex + 1);
            if (ch.isNull())
                return;
            // DrawCellText draws from the origin, so the painter is moved to the cell's corner and
            // restored afterwards.
            p.save();
            p.translate(rect.topLeft());
            DrawCellText(0, 0, rect.width(), rect.height(), color, info->symbolFont, info->symbolWeight, QString(ch),
                         KeyColor(info->symbolColor), KeyColor(info->symbolVariantColor), p, info->symbolVariant, 0,
                         0, StitchDoc->BwDecisionLevel);
            p.restore();
            return;
        }
        default:
            return;
        }
        if (text.isEmpty())
            return;
        p.setFont(font);
        const QFontMetrics fm(font);
        // The text is centred in the cell from the font metrics, in a box one pixel wider than the
        // text.
        const int x = rect.left() + (rect.width() - fm.horizontalAdvance(text)) / 2;
        const int y = rect.top() + (rect.height() - fm.height()) / 2;
        p.drawText(QRect(x, y, fm.horizontalAdvance(text) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }

    TFPalette *m_form;
};

TFPalette::TFPalette(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FPalette"));
    // No title bar shows it: the title names the window to screen readers.
    setWindowTitle(QStringLiteral("Palette colors"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelPalette"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    outer->addWidget(panel);
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(2, 2, 2, 2);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Show text :"), panel);
    ComboPaletteView = new QComboBox(panel);
    ComboPaletteView->setObjectName(QStringLiteral("ComboPaletteView"));
    ComboPaletteView->setProperty(TranslateItemsProperty, true);
    ComboPaletteView->addItems({QStringLiteral("None"), QStringLiteral("Color number"), QStringLiteral("Usage"),
                                QStringLiteral("ColorName"), QStringLiteral("Symbol")});
    // Screen readers name the list by its label.
    label->setBuddy(ComboPaletteView);
    top->addWidget(label);
    top->addWidget(ComboPaletteView);
    top->addStretch();
    lay->addLayout(top);
    GridArea = new QScrollArea(panel);
    GridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GridPalette = new PaletteGridWidget(this);
    GridPalette->setAccessibleName(QStringLiteral("Palette colors"));
    GridArea->setWidget(GridPalette);
    GridArea->installEventFilter(this);
    lay->addWidget(GridArea, 1);

    // The stored view mode is clamped to the five combo entries, 0 to 4, before it becomes the
    // index and the TPaletteView.
    const int mode = StitchDoc ? qBound(0, StitchDoc->PaletteViewMode, 4) : 0;
    ComboPaletteView->setCurrentIndex(mode);
    m_view = TPaletteView(mode);
    connect(ComboPaletteView, &QComboBox::currentIndexChanged, this, [this] { ComboPaletteViewChange(); });
    // The 8 ms interval sets the pace of the fade steps in Timer1Timer.
    Timer1.setInterval(8);
    connect(&Timer1, &QTimer::timeout, this, &TFPalette::Timer1Timer);
    // The first wished placement comes from the primary screen; the toolbar command sets it again
    // from the main window's screen before each pop-up.
    if (QScreen *s = QGuiApplication::primaryScreen())
        setWishedPlacement(s->availableGeometry());
}

void TFPalette::setWishedPlacement(const QRect &screen)
{
    const QRect r = PopupWishedPlacement(screen);
    WishedFormCoordinateLeft = r.left();
    WishedFormCoordinateTop = r.top();
    WishedFormCoordinateWidth = r.width();
    WishedFormCoordinateHeight = r.height();
}

void TFPalette::popUp()
{
    FormShow();
    show();
    raise();
    activateWindow();
}

void TFPalette::FormShow()
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // Each showing restarts almost transparent, at alpha 10 of 255, and clears the deactivation
    // flag so that one deactivation per showing takes effect.
    m_alpha = 10;
    setWindowOpacity(m_alpha / 255.0);
    m_deactivated = false;
    m_colors.clear();
    int series = -1;
    QComboBox *seriesBox = nullptr;
    if (ColorReplacePalette)
        seriesBox = FColorReplace()->cbColorSeries;
    else if (FMain)
        seriesBox = FMain->colorPanel()->cbColorSeries;
    // The series filter comes from the colour-replace form's series box or the main panel's;
    // without a valid selection it stays -1.
    if (seriesBox && seriesBox->currentIndex() >= 0 && seriesBox->currentIndex() < seriesBox->count())
        series = seriesBox->currentData().toInt();
    if (StitchDoc)
        m_colors = PopupColors(StitchDoc->Colors, series, ColorSortMode, StitchDoc->ColorNameLanguage);
    // Placed as wished, but never partly off the screen.
    QRect screen(0, 0, 1600, 1000);
    if (QScreen *s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    // The fixed 1600 by 1000 rectangle stands for the screen when there is no primary screen.
    setGeometry(PopupPlacementOnScreen(QRect(WishedFormCoordinateLeft, WishedFormCoordinateTop,
                                             WishedFormCoordinateWidth, WishedFormCoordinateHeight),
                                       screen));
    // Activating the layout now gives GridArea its width before PanelPaletteResize reads it.
    layout()->activate();
    // In replace mode the combo index and view are saved and usage is forced with signals blocked,
    // so ComboPaletteViewChange does not run and the document's PaletteViewMode keeps the user's
    // choice; FormDeactivate or the end of the fade-out brings them back.
    if (ColorReplacePalette) {
        m_itemIndexSave = ComboPaletteView->currentIndex();
        {
            const QSignalBlocker block(ComboPaletteView);
            ComboPaletteView->setCurrentIndex(pvUsage);
        }
        m_viewSave = m_view;
        m_view = pvUsage;
    } else {
        ComboPaletteViewChange();
    }
    PanelPaletteResize();
    GridPalette->update();
    PaletteFadeOut = false;
    Timer1.start();
}

void TFPalette::ComboPaletteViewChange()
{
    const int i = qBound(0, ComboPaletteView->currentIndex(), 4);
    if (StitchDoc)
        StitchDoc->PaletteViewMode = i;
    m_view = TPaletteView(i);
    GridPalette->update();
}

void TFPalette::PanelPaletteResize()
{
    // Columns follow the grid area's width and rows the colour count, and the grid widget gets
    // exactly that many pitches in each direction, so with the horizontal bar off only vertical
    // scrolling remains.
    m_grid = PopupGridFor(GridArea->width(), int(m_colors.size()));
    GridPalette->resize(m_grid.columns * (PopupColumnWidth + 1), m_grid.rows * (PopupRowHeight + 1));
}

void TFPalette::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    PanelPaletteResize();
}

bool TFPalette::eventFilter(QObject *o, QEvent *e)
{
    // The grid's columns follow its own width, which the layout sets after the window's.
    if (o == GridArea && e->type() == QEvent::Resize)
        PanelPaletteResize();
    return QWidget::eventFilter(o, e);
}

void TFPalette::GridPaletteSelectCell(int column, int row)
{
    const int i = PopupEntryAt(column, row, m_grid.rows, int(m_colors.size()));
    // Besides empty cells, the column check drops clicks to the right of the last column, which
    // PopupEntryAt, given only the row count, does not bound.
    if (i < 0 || column >= m_grid.columns)
        return;
    const TColor32 key = m_colors[i].color;
    if (ColorReplacePalette) {
        FColorReplace()->userColorPicked(key);
    } else if (FMain) {
        FMain->colorPanel()->setDrawColor(key);
        FMain->UpdateColorPanels();
    }
    // Every pick starts the fade-out, which hides the pop-up when it finishes.
    startFadeOut();
}

void TFPalette::startFadeOut()
{
    PaletteFadeOut = true;
    Timer1.start();
}

void TFPalette::FormDeactivate()
{
    // m_deactivated lets this run at most once per showing, and a hidden window is ignored.
    if (m_deactivated || !isVisible())
        return;
    m_deactivated = true;
    if (ColorReplacePalette) {
        m_view = m_viewSave;
        const QSignalBlocker block(ComboPaletteView);
        ComboPaletteView->setCurrentIndex(m_itemIndexSave);
        GridPalette->update();
    } else if (FMain) {
        // In main-panel mode the main window's Timer2 starts and its colour panels are refreshed.
        FMain->Timer2.start();
        FMain->UpdateColorPanels();
    }
    startFadeOut();
}

void TFPalette::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Losing activation counts as a click outside only while no fade-out runs, so focus lost
    // during a pick's fade does not restore or restart anything a second time.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !PaletteFadeOut)
        FormDeactivate();
}

void TFPalette::Timer1Timer()
{
    bool finished = false;
    // PopupFadeTick gives the next alpha and sets finished at the end of a fade in either
    // direction; a finished fade-in only stops the timer.
    const int next = PopupFadeTick(m_alpha, PaletteFadeOut, finished);
    if (finished) {
        Timer1.stop();
        if (PaletteFadeOut) {
            hide();
            // A pick ends the tool's use of the pop-up as a click outside does.
            if (ColorReplacePalette && !m_deactivated) {
                m_view = m_viewSave;
                const QSignalBlocker block(ComboPaletteView);
                ComboPaletteView->setCurrentIndex(m_itemIndexSave);
            }
            if (!ColorReplacePalette && FMain && !m_deactivated)
                FMain->Timer2.start();
        }
    }
    m_alpha = next;
    setWindowOpacity(m_alpha / 255.0);
}

TFPalette *FPalette()
{
    // The QPointer resets when the pop-up is deleted, so the next call builds a new one.
    static QPointer<TFPalette> form;
    if (!form)
        form = new TFPalette(paletteWindowsParent());
    return form;
}

void InstallPalettePopupCommand()
{
    RegisterMainCommand(QStringLiteral("ButtonPalette"), [](TFMain &window) {
        TFPalette *popup = FPalette();
        popup->ColorReplacePalette = false;
        // The button stays down while the pop-up is open; pressing it then
        // (the toggle has just released it) closes the pop-up.
        QAction *button = window.commands().action(QStringLiteral("ButtonPalette"));
        // The checkable action has already toggled when the command runs: unchecked means the
        // pop-up was open, so Timer2 stops and a visible pop-up fades out.
        if (button && !button->isChecked()) {
            window.Timer2.stop();
            if (popup->isVisible())
                popup->startFadeOut();
            return;
        }
        // Otherwise the button is set checked, and the placement is taken from the main window's
        // screen, or from the 1600 by 1000 rectangle when the window has no screen.
        window.commands().setChecked(QStringLiteral("ButtonPalette"), true);
        QRect screen(0, 0, 1600, 1000);
        if (QScreen *s = window.screen())
            screen = s->availableGeometry();
        popup->setWishedPlacement(screen);
        popup->popUp();
    });
}
