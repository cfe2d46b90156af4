// The main window's side of the click tools: the preview layer, scrolling,
// the pipette, the insert step and the Rhodes menu.
#include <QAction>
#include <QMenu>
#include <QProxyStyle>
#include <QToolButton>

#include "document/object/stitch.h"
#include "editor/rhodeicon.h"
#include "editor/ui/chartview.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"
#include "editor/ui/rhodeseditorform.h"

// A guarded pointer that turns null when the editor dialog is destroyed. The dialog is created on
// first use in Rhodeseditor1Click and reused afterwards.
QPointer<TFRhodesEditor> FRhodesEditor;

namespace {
// The Rhodes menu shows its pictures at their own size, not as small menu icons.
class RhodeMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Menus draw item icons at PM_SmallIconSize, so answering with RhodeIconSize enlarges only
        // the icons. Every other metric comes from the base style.
        if (metric == PM_SmallIconSize)
            return RhodeIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
}  // namespace

void TFMain::bindClickTools()
{
    ClickHost &h = m_click.host;
    // Returns null when there is no chart or no temporary layer. With clear set, the layer is
    // first filled with WinColorValue().
    h.tempLayer = [this](bool clear) -> QImage * {
        BitmapLayer *l = m_chart ? m_chart->TempLayer : nullptr;
        if (!l)
            return nullptr;
        if (clear)
            l->clear(WinColorValue());
        return &l->bitmap();
    };
    h.tempLayerChanged = [this] { m_chart->ImageMain->changed(); };
    h.drawFrenchKnot = [this](const TFrenchKnot &k) {
        m_chart->drawFrenchKnot(k);
        m_chart->ImageMain->changed();
    };
    h.scrollPosition = [this] { return QPoint(m_chart->firstColumn(), m_chart->firstRow()); };
    h.setScrollPosition = [this](int column, int row) {
        m_chart->setFirstColumn(column);
        m_chart->setFirstRow(row);
    };
    h.insert = [this](int position, TInsertType type, int count) { insertCells(position, type, count); };
    h.setToolMode = [this](TMode mode) { setToolMode(mode); };

    // Fill mode and the current Rhodes shape are copied into the click options before each press
    // and move, so a choice made between strokes takes effect on the next one. Release does not
    // copy them.
    auto syncOptions = [this] {
        m_click.options.fillMode = fFillMode;
        m_click.options.rhode = CurrentRhode;
    };
    m_mouse->otherPress = [this, syncOptions](TMode mode, const PaintEnv &env, int x, int y) {
        // The pipette bypasses m_click. Press sets StrokeActive so that later moves keep sampling
        // while dragging, and release samples once more and then refreshes the colour panels.
        if (mode == modPipette) {
            m_tools.StrokeActive = true;
            pipetteAt(env, x, y);
            return;
        }
        syncOptions();
        m_click.press(mode, env, x, y);
    };
    m_mouse->otherMove = [this, syncOptions](TMode mode, const PaintEnv &env, int x, int y) {
        if (mode == modPipette) {
            if (m_tools.StrokeActive)
                pipetteAt(env, x, y);
            return;
        }
        syncOptions();
        m_click.move(mode, env, x, y);
    };
    m_mouse->otherRelease = [this](TMode mode, const PaintEnv &env, int x, int y) {
        if (mode == modPipette) {
            pipetteAt(env, x, y);
            UpdateColorPanels();
            return;
        }
        m_click.release(mode, env, x, y);
    };
}

// --- insert ---------------------------------------------------------------------------

void TFMain::insertCells(int position, TInsertType type, int count)
{
    m_undo->actionInsert(position, type, count);
}

// --- Rhodes menu ----------------------------------------------------------------------

void TFMain::refreshRhodePopup()
{
    // Lookup order is the registered menus, then a child named PopupRhodes, and only then a new
    // menu. A menu created here is a child of the window, so later calls find it again with
    // findChild.
    QMenu *menu = m_actions->menu(QStringLiteral("PopupRhodes"));
    if (!menu)
        menu = findChild<QMenu *>(QStringLiteral("PopupRhodes"));
    if (!menu) {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("PopupRhodes"));
    }
    // clear() drops the old items; actions the menu owns are deleted along with their triggered
    // connections, so rebuilding does not stack handlers.
    menu->clear();
    // The style is installed only once per menu and parented to it, so it is deleted with the
    // menu.
    if (!dynamic_cast<RhodeMenuStyle *>(menu->style())) {
        auto *style = new RhodeMenuStyle;
        style->setParent(menu);
        menu->setStyle(style);
    }
    for (int i = 0; i < RhodesCatalogue.size(); ++i) {
        const TRhodePtr &shape = RhodesCatalogue[i];
        QAction *a = menu->addAction(QIcon(QPixmap::fromImage(RhodeIcon(*shape))), shape->name);
        // Item i maps to catalogue index i. RhodeButtonUpdateImage relies on menu order matching
        // catalogue order.
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { MenuItemRhodeClick(i); });
    }
    if (QToolButton *b = m_actions->button(QStringLiteral("ButtonRhode"))) {
        b->setMenu(menu);
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TFMain::MenuItemRhodeClick(int index)
{
    // The tool mode switches even when the index is out of range; only the shape change is
    // skipped.
    setToolMode(modRhode);
    if (index < 0 || index >= RhodesCatalogue.size())
        return;
    CurrentRhode = RhodesCatalogue[index];  // the catalogue's own object
    RhodeButtonUpdateImage(index);
    UpdateGUI();
}

void TFMain::writeUnsavedRhodes()
{
    if (FRhodesEditor && FRhodesEditor->hasUnsavedChanges())
        FRhodesEditor->writeCatalogue();
}

void TFMain::RhodeButtonUpdateImage(int index)
{
    // Only a child menu of the window is found here. The icon is set on the ButtonRhode action, so
    // it shows on the tool button.
    QMenu *menu = findChild<QMenu *>(QStringLiteral("PopupRhodes"));
    QAction *button = m_actions->action(QStringLiteral("ButtonRhode"));
    if (!menu || !button || index < 0 || index >= menu->actions().size())
        return;
    button->setIcon(menu->actions().at(index)->icon());
}

// The editor works on the catalogue itself; afterwards the menu follows it
// and a shape that was deleted is no longer the one the tool places.
void TFMain::Rhodeseditor1Click()
{
    if (!FRhodesEditor)
        FRhodesEditor = new TFRhodesEditor(this);
    FRhodesEditor->catalogue = &RhodesCatalogue;
    FRhodesEditor->rhodesPath = StitchDoc ? StitchDoc->RhodesFolders().user : QString();  // the shipped catalogue is never written
    FRhodesEditor->showError = [this](const QString &m) { showError(m); };
    // When runRhodesEditor is set, it runs the dialog instead of the modal exec().
    if (runRhodesEditor)
        runRhodesEditor(*FRhodesEditor);
    else
        FRhodesEditor->exec();
    // If the placed shape was deleted in the editor, the first shape becomes current, or null when
    // the catalogue is empty.
    if (!RhodesCatalogue.contains(CurrentRhode))
        CurrentRhode = RhodesCatalogue.isEmpty() ? nullptr : RhodesCatalogue.first();
    refreshRhodePopup();
    // indexOf gives -1 for a null shape, so the button icon is left as it was.
    const int index = int(RhodesCatalogue.indexOf(CurrentRhode));
    if (index >= 0)
        RhodeButtonUpdateImage(index);
}
