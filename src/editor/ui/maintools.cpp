// The main window's tool switch and the tool-bar controls that go with it:
// the option drop-downs, the shape and highlight buttons, the colour-replace
// panel, the shadow strength and the grid-and-symbols button.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/insertform.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"
#include "editor/ui/toolcursors.h"
#include "editor/tooloptions.h"
#include "services/ui/translationmanagervcl.h"

// ButtonShadowClick only puts the shadow button's checked state back while this is true, and
// N101Click clears it. So choosing a strength from the menu makes the button toggle the ghost
// layer again.
bool GhostViewerShown = false;
// The insert dialog is made on the first insert click and then reused. QPointer turns null if the
// dialog is destroyed, and the next click then makes a new one.
QPointer<TFInsert> FInsert;

namespace {

// With no translation manager instance the text is returned as given, so the lookups by name still
// work untranslated.
QString translated(const QString &text)
{
    TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
    return tm ? tm->TranslateText(text) : text;
}

// Runs a handler on a left click on a widget (the colour-replace wells).
class ClickFilter : public QObject {
public:
    // The filter is parented to the widget it watches, so Qt deletes it with that widget.
    ClickFilter(QObject *parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    // Acting on the release rather than the press means a full click is needed. Returning true
    // swallows the release so the label never sees it; every other event goes on to the base
    // class.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            m_onClick();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_onClick;
};

// These tables are indexed in step. Pen size n maps to PenItems[n-1], so size 3 is "N32".
// ToleranceItems[i] carries the value ToleranceValues[i], so "MenuItem3" sets 10.
const char *const PenItems[4] = {"N11", "N22", "N32", "N42"};
const char *const ToleranceItems[4] = {"MenuItem1", "MenuItem2", "MenuItem3", "MenuItem4"};
const int ToleranceValues[4] = {0, 5, 10, 15};

}  // namespace

// Wires named actions to their handlers. It must run once m_actions holds the tool-bar actions and
// menus, because every lookup here goes by object name.
void TFMain::bindToolControls()
{
    // A name with no action is skipped without notice, so each binding below is optional. The
    // wrapper drops the triggered() argument.
    auto on = [this](const char *name, std::function<void()> fn) {
        if (QAction *a = m_actions->action(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [fn] { fn(); });
    };
    // The draw-rectangle button keeps the current fill mode: fillFull gives a filled rectangle,
    // anything else an outline. UpdateGUI then refreshes the buttons after the switch.
    on("ButtonDrawRectangle", [this] {
        fFillMode == fillFull ? ButtonFilledRectangleClick() : ButtonRectangleClick();
        UpdateGUI();
    });
    on("ButtonDrawCircle", [this] {
        fFillMode == fillFull ? ButtonFilledCircleClick() : ButtonCircleClick();
        UpdateGUI();
    });
    on("MenuRectangle", [this] { ButtonRectangleClick(); });
    on("MenuFilledRectangle", [this] { ButtonFilledRectangleClick(); });
    on("MenuCircle", [this] { ButtonCircleClick(); });
    on("MenuFilledCircle", [this] { ButtonFilledCircleClick(); });
    on("MenuCornerRound", [this] { MenuCornerRoundClick(); });
    on("MenuCornerSharp", [this] { MenuCornerSharpClick(); });
    // Binds the four pen items to sizes 1 to 4 and the four tolerance items to 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i) {
        on(PenItems[i], [this, i] { setPenSize(i + 1); });
        on(ToleranceItems[i], [this, i] { setColorTolerance(ToleranceValues[i]); });
    }
    // This one is bound directly because it needs the checked flag. Unchecking returns to the tool
    // saved in PreviousMode.
    if (QAction *h = m_actions->action(QStringLiteral("ButtonHighlight")))
        connect(h, &QAction::triggered, this, [this](bool pressed) { ButtonHighlightClick(pressed); });
    on("ButtonInsert", [this] { ButtonInsertClick(); });
    on("Rhodeseditor1", [this] { Rhodeseditor1Click(); });
    on("ButtonText", [this] { ButtonTextClick(); });
    on("Library1", [this] { Library1Click(); });
    on("MenuAddToLibrary", [this] { MenuAddToLibraryClick(); });
    on("ButtonView", [this] { ButtonViewClick(); });
    on("ButtonShadow", [this] { ButtonShadowClick(); });
    // Works as a one-shot timer: it stops itself and re-checks the shadow button.
    // ButtonShadowClick starts it only when it turns the ghost layer on, after unchecking the
    // button, so the check shows up once the timer fires.
    connect(&TimerShadowButton, &QTimer::timeout, this, [this] {
        TimerShadowButton.stop();
        m_actions->setChecked(QStringLiteral("ButtonShadow"), true);
    });
    // The main part of the view button switches; its arrow opens the View items.
    if (QToolButton *b = m_actions->button(QStringLiteral("ButtonView")))
        b->setPopupMode(QToolButton::MenuButtonPopup);

    // The menu is rebuilt from scratch on each bind: 11 entries from 0% to 100% in steps of 10. 0%
    // is named N02 and hides the ghost layer. Any other t is named N<t> and passes its percent to
    // N101Click; the action data holds the same percent.
    if (QMenu *shadow = m_actions->menu(QStringLiteral("PopupShadow"))) {
        shadow->clear();
        for (int t = 0; t <= 100; t += 10) {
            QAction *a = shadow->addAction(QStringLiteral("%1%").arg(t));
            a->setObjectName(t == 0 ? QStringLiteral("N02") : QStringLiteral("N%1").arg(t));
            a->setData(t);
            connect(a, &QAction::triggered, this, [this, t] { t == 0 ? N02Click() : N101Click(t); });
        }
        shadow->addSeparator();
        // The "Shadow Image" entry is added but kept hidden, after the separator.
        QAction *image = shadow->addAction(QStringLiteral("Shadow Image"));
        image->setObjectName(QStringLiteral("ShadowImage"));
        image->setVisible(false);
    }
    // Sets the enabled state of the shadow controls from fGhostLoaded, which may already be set
    // before binding.
    updateShadowButton();

    // Side 0 is the new-colour well and side 1 the old one. The same index is used for
    // m_replaceArmed, m_replaceColor and m_replaceSymbol.
    for (int side = 0; side < 2; ++side) {
        QLabel *well = findChild<QLabel *>(side == 0 ? QStringLiteral("PanelColRepNew") : QStringLiteral("PanelColRepOld"));
        if (!well)
            continue;
        well->installEventFilter(new ClickFilter(well, [this, side] {
            side == 0 ? PanelColRepNewClick() : PanelColRepOldClick();
        }));
    }
}

// --- tool switch ----------------------------------------------------------------------

void TFMain::setToolMode(TMode value)
{
    // Picking the active tool again is a no-op. Flags such as NewShape and NewBackStitch are
    // therefore not reset, and the option buttons are not rebuilt.
    if (value == fMode)
        return;
    // The outgoing tool is kept because tear-down depends on it and runs partly before and partly
    // after fMode changes.
    const TMode old = fMode;
    // The chart source's highlight bitmaps point into m_highlight and m_qHighlight (see
    // Highlight). Those pointers are reset before the vectors are cleared, and shrink_to_fit then
    // gives the memory back.
    if (old == modHighlight) {
        m_chart->source().highlight = false;
        m_chart->source().HighlightBitmap = {};
        m_chart->source().QHighlightBitmap = {};
        m_highlight.clear();
        m_highlight.shrink_to_fit();
        m_qHighlight.clear();
        m_qHighlight.shrink_to_fit();
    }
    // Every switch first disables the fill-factor button; applyToolOptions enables it again for
    // tools that use it.
    resetFillFactorButton();
    // Leaving selection stops Timer1, which applyToolOptions starts for selection. It then drops
    // the floating selection and frees the rubber band.
    if (old == modSelection) {
        Timer1.stop();
        DropFloatingSelection(true);
        m_chart->FreeSelectionRubber();
    }
    // The temporary layer is wiped to the window background so no rubber-band line or shape
    // outline stays on screen after leaving these tools.
    if ((old == modBackStitch || old == modRhode || UsesShapeLayer(old)) && m_chart->TempLayer)
        m_chart->TempLayer->clear(WinColorValue());
    fMode = value;
    // The redraw without highlight has to come after fMode has changed.
    if (old == modHighlight) {
        m_chart->drawBitmapOnImage();
        if (m_chart->backStitchesVisible())
            m_chart->drawBackStitches(true);
    }
    if (value == modBackStitch) {
        NewBackStitch = true;
        m_chart->drawBackStitchLayer(false);
    }
    // The shape layer is created once, on the first shape tool, and kept. It ignores the mouse so
    // the chart still gets the events, and it matches the view's size. It uses CopyNonBackground
    // with the window colour as background, so only the drawn pixels cover the chart.
    if (UsesShapeLayer(value)) {
        NewShape = true;
        if (!m_chart->TempLayer) {
            BitmapLayer *l = m_chart->ImageMain->layers().add();
            const QImage &view = m_chart->ImageMain->bitmap();
            l->setMouseEvents(false);
            l->setSize(view.width(), view.height(), WinColorValue());
            l->setLocation({0, 0, view.width(), view.height()});
            l->setCombine(CombineRule::CopyNonBackground);
            l->setBackground(WinColorValue());
            m_chart->TempLayer = l;
        }
    }
    // Options are applied after the layer exists. For selection and highlight they also start the
    // rubber band or build the highlight.
    applyToolOptions(value);
    UpdateGUI();
}

// Gives the chart's background colour as a raw 32-bit value, as used to clear and key the
// temporary layer.
quint32 TFMain::WinColorValue() const { return Color32(m_chart->source().backgroundColor).value; }

// Restores the neutral look of the fill-factor button: disabled, split popup, and the
// outline-rectangle icon.
void TFMain::resetFillFactorButton()
{
    m_actions->setEnabled(QStringLiteral("DropDownFillFactor"), false);
    if (QToolButton *b = m_actions->button(QStringLiteral("DropDownFillFactor")))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    if (QAction *a = m_actions->action(QStringLiteral("DropDownFillFactor")))
        a->setIcon(m_actions->action(QStringLiteral("MenuRectangle"))->icon());
}

void TFMain::applyToolOptions(TMode value)
{
    // The tool, the fill mode and the corner flag together decide how the pen, tolerance and
    // fill-factor controls look.
    const ToolOptions o = ToolOptionsFor(value, fFillMode, BorderCornersSharp);

    QToolButton *pen = m_actions->button(QStringLiteral("DropDownPenSize"));
    switch (o.pen) {
    case PenButton::PenMenu:
        m_actions->setEnabled(QStringLiteral("DropDownPenSize"), true);
        if (pen)
            pen->setMenu(m_actions->menu(QStringLiteral("PopupPenSize")));
        // Passing the stored size back through setPenSize refreshes the icon and check marks. It
        // also writes the same size back to the document.
        if (StitchDoc)
            setPenSize(StitchDoc->pensize());  // shows the stored size on the button
        break;
    // A fixed one-pixel tool shows the size-1 icon with no menu. The document's pen size is left
    // as it was, so it comes back under a tool that uses the pen menu.
    case PenButton::OnePixelFixed:
        m_actions->action(QStringLiteral("DropDownPenSize"))->setIcon(m_actions->action(QStringLiteral("N11"))->icon());
        m_actions->setEnabled(QStringLiteral("DropDownPenSize"), true);
        if (pen) {
            pen->setMenu(nullptr);
            pen->setPopupMode(QToolButton::MenuButtonPopup);
        }
        break;
    case PenButton::Disabled:
        m_actions->setEnabled(QStringLiteral("DropDownPenSize"), false);
        if (pen) {
            pen->setMenu(nullptr);
            pen->setPopupMode(QToolButton::MenuButtonPopup);
        }
        break;
    }

    // An enabled tolerance button opens its menu on any click.
    m_actions->setEnabled(QStringLiteral("DropDownColorTolerance"), o.toleranceEnabled);
    if (QToolButton *tol = m_actions->button(QStringLiteral("DropDownColorTolerance")))
        tol->setPopupMode(o.toleranceEnabled ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);

    // Rectangle and circle tools get their icon later from setFillMode, through shapeClick. For
    // the outline border the icon comes from item o.fillItem, and only when the menu has that many
    // items. The tooltip is always taken from o.fillHint.
    if (o.fillMenu != FillFactorMenu::None) {
        const char *menuName = o.fillMenu == FillFactorMenu::Rectangle ? "PopupRectangle"
                               : o.fillMenu == FillFactorMenu::Circle  ? "PopupCircle"
                                                                       : "PopupOutlineBorder";
        QMenu *menu = m_actions->menu(QString::fromLatin1(menuName));
        m_actions->setEnabled(QStringLiteral("DropDownFillFactor"), true);
        if (QToolButton *b = m_actions->button(QStringLiteral("DropDownFillFactor"))) {
            b->setMenu(menu);
            b->setPopupMode(QToolButton::InstantPopup);
        }
        QAction *fill = m_actions->action(QStringLiteral("DropDownFillFactor"));
        if (o.fillMenu == FillFactorMenu::OutlineBorder && menu && menu->actions().size() > o.fillItem)
            fill->setIcon(menu->actions().at(o.fillItem)->icon());
        fill->setToolTip(translated(o.fillHint));
    }

    if (m_colorPanel->GridColors)
        m_colorPanel->GridColors->setCursor(ChartCursorShape(o.colorListCursor));
    m_chart->ImageMain->setToolCursor(ChartCursorShape(o.chartCursor));
    // Entering selection creates the rubber band and starts Timer1. Entering highlight builds the
    // greyed bitmaps straight away.
    if (value == modSelection) {
        m_chart->CreateSelectionRubber();
        Timer1.start();
    } else if (value == modHighlight) {
        Highlight();
    }
    // Unless the new tool keeps the pipette arm, both colour-replace wells are disarmed.
    if (!o.pipetteArmKept)
        disarmColorReplace();
}

// The icon is picked from the fill-factor menu now set on the button: item 1 for fillFull and item
// 0 for any other mode. For example, fillFull on the rectangle menu shows its second entry's icon.
// A menu with too few items leaves the icon as it is.
void TFMain::setFillMode(TFillMode mode)
{
    fFillMode = mode;
    QToolButton *b = m_actions->button(QStringLiteral("DropDownFillFactor"));
    QMenu *menu = b ? b->menu() : nullptr;
    const int item = mode == fillFull ? 1 : 0;
    if (menu && menu->actions().size() > item)
        m_actions->action(QStringLiteral("DropDownFillFactor"))->setIcon(menu->actions().at(item)->icon());
}

// The order matters. setToolMode installs the tool's menu on the fill-factor button, setFillMode
// reads its icon from that menu, and the hint set last overrides the tooltip from o.fillHint.
void TFMain::shapeClick(TMode tool, TFillMode fill, const char *hint)
{
    setToolMode(tool);
    setFillMode(fill);
    m_actions->action(QStringLiteral("DropDownFillFactor"))->setToolTip(translated(QString::fromLatin1(hint)));
}

void TFMain::ButtonRectangleClick() { shapeClick(modRectangle, fillNone, "Empty rectangle"); }
void TFMain::ButtonFilledRectangleClick() { shapeClick(modRectangle, fillFull, "Filled rectangle"); }
void TFMain::ButtonCircleClick() { shapeClick(modCircle, fillNone, "Empty circle"); }
void TFMain::ButtonFilledCircleClick() { shapeClick(modCircle, fillFull, "Filled circle"); }

// Only the icon, tooltip and flag change here. The next applyToolOptions passes BorderCornersSharp
// on to ToolOptionsFor.
void TFMain::cornerClick(bool sharp)
{
    QAction *item = m_actions->action(sharp ? QStringLiteral("MenuCornerSharp") : QStringLiteral("MenuCornerRound"));
    QAction *fill = m_actions->action(QStringLiteral("DropDownFillFactor"));
    fill->setIcon(item->icon());
    fill->setToolTip(translated(sharp ? QStringLiteral("Corner sharp") : QStringLiteral("Corner round")));
    BorderCornersSharp = sharp;
}

void TFMain::MenuCornerRoundClick() { cornerClick(false); }
void TFMain::MenuCornerSharpClick() { cornerClick(true); }

// --- option menus -------------------------------------------------------------------

void TFMain::setPenSize(int value)
{
    // The size is stored even outside 1 to 4, but only 1 to 4 updates the button. For example, 3
    // shows the "N32" icon and checks N32 alone.
    if (!StitchDoc)
        return;
    StitchDoc->setPensize(value);
    if (value < 1 || value > 4)
        return;  // another value keeps the picture
    QAction *item = m_actions->action(QString::fromLatin1(PenItems[value - 1]));
    m_actions->action(QStringLiteral("DropDownPenSize"))->setIcon(item->icon());
    for (int i = 0; i < 4; ++i)
        m_actions->setChecked(QString::fromLatin1(PenItems[i]), i == value - 1);
}

// The value is always stored. If it is not one of 0, 5, 10 or 15, no table entry matches and the
// button's icon and check marks stay as they were.
void TFMain::setColorTolerance(int value)
{
    if (!StitchDoc)
        return;
    StitchDoc->setColortolerance(value);
    for (int i = 0; i < 4; ++i) {
        if (ToleranceValues[i] != value)
            continue;
        QAction *item = m_actions->action(QString::fromLatin1(ToleranceItems[i]));
        m_actions->action(QStringLiteral("DropDownColorTolerance"))->setIcon(item->icon());
        for (int j = 0; j < 4; ++j)
            m_actions->setChecked(QString::fromLatin1(ToleranceItems[j]), j == i);
    }
}

// --- highlight ------------------------------------------------------------------------

void TFMain::ButtonHighlightClick(bool pressed)
{
    // Pressing saves the current tool, and releasing returns to it. ButtonInsertClick also writes
    // PreviousMode.
    if (pressed) {
        PreviousMode = fMode;
        setToolMode(modHighlight);
    } else {
        setToolMode(PreviousMode);
    }
}

// Copies FinalBitmap and QBitmap into the member buffers. A cell is greyed only when cellColor
// finds its colour key and that key is not the drawing colour; every other cell stays as it was.
// The chart source then points at these buffers, so they must live until setToolMode resets the
// pointers.
void TFMain::Highlight()
{
    const TColor32 draw = StitchDoc ? StitchDoc->drawcolor() : TColor32();
    auto build = [&](const auto &raster, std::vector<quint32> &out) {
        out.assign(raster.pixels.begin(), raster.pixels.end());
        for (quint32 &v : out) {
            TColor32 key;
            if (!m_model.cellColor(v, key) || key == draw)
                continue;
            // The top byte is kept from the cell and the low 24 bits are taken from
            // HighlightGrey's result.
            v = (v & 0xFF000000u) | (HighlightGrey(TColor32(v)).value & 0x00FFFFFFu);
        }
    };
    build(m_model.FinalBitmap, m_highlight);
    build(m_model.QBitmap, m_qHighlight);
    ChartSource &s = m_chart->source();
    s.drawColor = KeyColor(draw);
    s.HighlightBitmap = {m_model.FinalBitmap.width, m_model.FinalBitmap.height, m_highlight.data()};
    s.QHighlightBitmap = {m_model.QBitmap.width, m_model.QBitmap.height, m_qHighlight.data()};
    // With an empty FinalBitmap the highlight stays off, and data() of an empty vector is not used
    // for drawing.
    s.highlight = !m_highlight.empty();
    m_chart->drawBitmapOnImage();
    if (m_chart->backStitchesVisible())
        m_chart->drawBackStitches(true);
}

// --- insert -----------------------------------------------------------------------------

void TFMain::ButtonInsertClick()
{
    // When the askInsert hook is set it replaces the dialog, and the insert type and count are
    // left as they were. With the dialog, accepting sets itRow or itColumn from rows() and the
    // count from amount().
    bool ok = false;
    if (askInsert) {
        ok = askInsert();
    } else {
        if (!FInsert)
            FInsert = new TFInsert(this);
        ok = FInsert->exec() == QDialog::Accepted;
        if (ok) {
            m_click.options.insertType = FInsert->rows() ? itRow : itColumn;
            m_click.options.insertCount = FInsert->amount();
        }
    }
    // The previous tool is saved only on entry, so repeating the insert command does not overwrite
    // it with modInsert.
    if (ok && fMode != modInsert) {
        PreviousMode = fMode;
        setToolMode(modInsert);
    }
    UpdateGUI();  // the button shows the tool, not the click
}

// --- colour-replace panel -------------------------------------------------------------

void TFMain::showColorReplaceSide(int side, bool pipette)
{
    // The armed flag is stored even when the well widget is missing. An armed well shows a 20×20
    // pipette; a disarmed one shows the symbol last stored by colorPanelsUpdated.
    m_replaceArmed[size_t(side)] = pipette;
    QLabel *well = findChild<QLabel *>(side == 0 ? QStringLiteral("PanelColRepNew") : QStringLiteral("PanelColRepOld"));
    if (!well)
        return;
    if (pipette)
        well->setPixmap(QIcon(QStringLiteral(":/icons/pipette.svg")).pixmap(20, 20));
    else
        well->setPixmap(m_replaceSymbol[size_t(side)]);
}

// An armed well takes the drawing colour at every refresh of the colour
// panels, so a pick on the chart or a click in the colour list fills it. The
// chart's highlight follows the drawing colour as well.
void TFMain::colorPanelsUpdated()
{
    // The drawing colour is pushed to the chart and the refresh hook runs before the background
    // check. The background colour itself is never put into a well, and a filled well stays armed.
    if (!StitchDoc)
        return;
    const TColor32 draw = StitchDoc->drawcolor();
    m_chart->source().drawColor = KeyColor(draw);
    if (colorPanelsRefreshed)
        colorPanelsRefreshed();
    if (draw == backgroundColor())
        return;
    for (int side = 0; side < 2; ++side) {
        if (!m_replaceArmed[size_t(side)])
            continue;
        m_replaceColor[size_t(side)] = draw;
        m_hasReplaceColor[side] = true;
        QLabel *well = findChild<QLabel *>(side == 0 ? QStringLiteral("PanelColRepNew") : QStringLiteral("PanelColRepOld"));
        if (!well)
            continue;
        // The well's fill is the key colour of the drawing colour.
        well->setStyleSheet(QStringLiteral("background-color: %1;").arg(QColor::fromRgb(Color32(KeyColor(draw)).rgb()).name()));
        m_replaceSymbol[size_t(side)] = m_colorPanel->PaintSymbolImage(draw, QSize(20, 20));
        // The tooltip is the id plus the name, with the name only while its label is visible.
        // trimmed() drops the lone space when the name is empty.
        const QString name = !m_colorPanel->CurrentPxNameLabel->isHidden() ? m_colorPanel->CurrentPxNameLabel->text() : QString();
        well->setToolTip((m_colorPanel->CurrentPxIdLabel->text() + QLatin1Char(' ') + name).trimmed());
    }
}

void TFMain::disarmColorReplace()
{
    showColorReplaceSide(0, false);
    showColorReplaceSide(1, false);
}

// The other well is always disarmed, so at most one is armed. Clicking an armed well disarms it.
// Otherwise it is armed before the pipette action fires. If that switch goes through
// applyToolOptions, the arm lasts only where the new tool keeps it.
void TFMain::colorReplaceClick(int side)
{
    showColorReplaceSide(1 - side, false);
    if (m_replaceArmed[size_t(side)]) {
        showColorReplaceSide(side, false);
        return;
    }
    showColorReplaceSide(side, true);
    if (QAction *p = m_actions->action(QStringLiteral("ButtonPipette")))
        p->trigger();
}

void TFMain::PanelColRepNewClick() { colorReplaceClick(0); }
void TFMain::PanelColRepOldClick() { colorReplaceClick(1); }

// --- shadow and view buttons -------------------------------------------------------

void TFMain::setGhostLoaded(bool v)
{
    fGhostLoaded = v;
    updateShadowButton();
}

// The shadow button, the shadow tool button and the strength menu are enabled only while a ghost
// image is loaded.
void TFMain::updateShadowButton()
{
    m_actions->setEnabled(QStringLiteral("ButtonShadow"), fGhostLoaded);
    m_actions->setEnabled(QStringLiteral("ShadowToolButton"), fGhostLoaded);
    if (QMenu *m = m_actions->menu(QStringLiteral("PopupShadow")))
        m->setEnabled(fGhostLoaded);
}

// 0% hides the ghost layer and unchecks the button, leaving ShadowAlpha unchanged for the next
// strength choice.
void TFMain::N02Click()
{
    m_chart->setShowGhostLayer(false);
    m_actions->setChecked(QStringLiteral("ButtonShadow"), false);
}

// Converts the percent to an alpha from 0 to 255 with integer division: 30 gives 30*255/100 = 76,
// and 100 gives 255. Clearing GhostViewerShown and restoring the icon makes the button toggle
// normally again.
void TFMain::N101Click(int tag)
{
    GhostViewerShown = false;
    QAction *b = m_actions->action(QStringLiteral("ButtonShadow"));
    b->setIcon(QIcon(QStringLiteral(":/icons/shadow.svg")));
    b->setChecked(true);
    m_chart->ShadowAlpha = tag * 255 / 100;
    if (!m_chart->showGhostLayer())
        m_chart->setShowGhostLayer(true);
    m_chart->drawBitmapOnImage();
}

// The button is unchecked at once in both cases. Turning the layer on starts TimerShadowButton,
// which checks it later; turning it off leaves it unchecked.
void TFMain::ButtonShadowClick()
{
    const bool wasOn = m_chart->showGhostLayer();
    if (GhostViewerShown) {
        m_actions->setChecked(QStringLiteral("ButtonShadow"), wasOn);  // the click changes nothing
        return;
    }
    m_chart->setShowGhostLayer(!wasOn);
    m_actions->setChecked(QStringLiteral("ButtonShadow"), false);
    if (!wasOn)
        TimerShadowButton.start();
}

// If either the symbols or the grid is showing, both are hidden; if neither is, both are shown.
void TFMain::ButtonViewClick()
{
    const bool anyShown = m_chart->symbolsVisible() || m_chart->gridVisible();
    setVisibility(!anyShown, !anyShown);
}
