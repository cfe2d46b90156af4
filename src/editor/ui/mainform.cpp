/*
 * Builds and runs the editor's main window: a splitter with the colour panel and the chart view, a
 * status bar of eight panels, and a zoom menu. Named actions are bound to handlers through one
 * wrapper that catches exceptions and shows them. Chart mouse events go to ChartMouse with a fresh
 * PaintEnv, inside a repaint batch. Document notifications are forwarded to the chart and the
 * colour panel, and the colour grid refresh waits until the batch ends. ResetGUI and UpdateGUI
 * enable actions and controls from the tool mode, the selection and whether a design is loaded.
 */
#include "editor/ui/mainform.h"
#include "editor/motifselection.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <type_traits>
#include <utility>

#include "document/symbols/celldraw.h"
#include "document/object/documentobserver.h"
#include "document/object/stitch.h"
#include "document/settings/settingsstore.h"
#include "document/symbols/symbolsethost.h"
#include "platform/ui/layeredview.h"
#include "platform/ui/processclock.h"
#include "editor/ui/maindocobserver.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/designcolors.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/statuspanels.h"
#include "editor/ui/mainextensions.h"
#include "services/ui/aboutbox.h"
#include "services/ui/optionsform.h"
#include "services/ui/translationmanagervcl.h"
#include "services/ui/updateform.h"

// The resource function lives in the global namespace; wrap it once.
static void initEditorQrc() { Q_INIT_RESOURCE(editor); }
void InitEditorResources() { initEditorQrc(); }

namespace {
// The tool buttons: the current tool's is shown pressed, every other released.
// A plain click switches to the tool; the others have handlers of their own.
struct ToolButton {
    // Object name of the action; m_actions looks it up by this name.
    const char *name;
    // Mode that UpdateGUI compares with fMode to decide whether this button is shown checked.
    TMode mode;
    // When false, bindCommands binds no triggered handler for this entry.
    bool plainClick;
};
// No mode appears twice in the table, so UpdateGUI checks at most one of these buttons.
const ToolButton ToolButtonTable[] = {
    {"ButtonSelection", modSelection, true},       {"ButtonCursor", modCursor, true},
    {"ButtonDraw", modDraw, true},                 {"ButtonDrawQuarter", modQDraw, true},
    {"ButtonBackStitchDraw", modBackStitch, true}, {"ButtonDrawLine", modLine, true},
    {"ButtonDrawRectangle", modRectangle, false},  {"ButtonDrawCircle", modCircle, false},
    {"ButtonFill", modFill, true},                 {"ButtonOutlineBorder", modOutlineBorder, true},
    {"ButtonInlineBorder", modInlineBorder, true}, {"ButtonKnot", modFrenchKnot, true},
    {"ButtonRhode", modRhode, true},               {"ButtonOutline", modOutline, true},
    {"ButtonPipette", modPipette, true},           {"ButtonErase", modErase, true},
    {"ButtonEraseFill", modFillErase, true},       {"ButtonReplaceSeries", modDrawReplace, true},
    {"ButtonHighlight", modHighlight, false},      {"ButtonInsert", modInsert, false},
};
}  // namespace

// Holds the first TFMain constructed; the QPointer turns null when that window is destroyed, so a
// later window can take the slot.
QPointer<TFMain> FMain;
// Set by the first update-check timeout that gets past its guard; every later timeout returns at
// once.
bool UpdateCheckDone = false;
int GhostWindowMode = 0;

// Widths of status panels 0 to 7 in order; buildLayout passes entry i to panel i.
const std::array<int, 8> TFMain::StatusPanelWidths = {90, 220, 240, 160, 150, 190, 300, 200};

// Returns the commands still shown as unavailable: the fixed list minus every name that
// RegisteredMainCommands provides. For example, once "MenuPrint" has a registered handler, it is
// removed here and stays enabled.
QStringList TFMain::UnbuiltCommands()
{
    QStringList unbuilt = {
        // picture conversion
        "MenuPicture", "MenuPixelArt", "MenuScreenShot", "MenuClipboard", "MenuConvertAiToTemplate", "MenuWizzard",
        // dialogs and windows of other parts of the program
        "MenuPrint", "MenuRealPreview",
        "MenuEditPalette", "MenuNewPalette",
        "MenuChangecharacter", "MenuCMYKcolors", "ExportLegend2", "ExportLegend3", "ExportLegendXls",
        "ExportLegendXlsOnColor", "ExportLegend1", "MenuProfileEditNames",
        // tools whose dialogs or windows are not built
        "ShadowToolButton",
        // colour replace tool, palette pop-up and the Aida palette
        "speedBtnColorReplace", "SpeedButton1", "ButtonPalette", "Button1",
    };
    // removeAll drops every copy of the name, so a name listed twice still leaves the list
    // completely.
    for (const QString &name : RegisteredMainCommands())
        unbuilt.removeAll(name);
    return unbuilt;
}

// The order of setup matters: the colour store, observers, undo and hosts exist before the tools
// and actions, and m_actions exists before buildLayout, which takes the zoom menu from it.
TFMain::TFMain(QWidget *parent) : QMainWindow(parent)
{
    // Only the first window claims the global pointer; later windows leave it as it is.
    if (!FMain)
        FMain = this;
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Velmora"));
    setMinimumSize(1000, 550);

    m_colors = std::make_unique<DesignColors>();
    // The model keeps a pointer into m_colors, so m_colors is created before it is handed over.
    m_model.setStore(m_colors.get());
    m_model.setObserver(this);
    m_undo = std::make_unique<TActions>(m_undoTarget, &m_undoTarget);
    // The recorder reads m_undo through the lambda each time it is called, so it always reaches
    // the current TActions object.
    m_docUndo = std::make_unique<DocumentUndoRecorder>([this] { return m_undo.get(); });
    setDocumentUndoActions(m_docUndo.get());
    m_docObserver = MakeMainDocumentObserver(this);
    setDocumentObserver(m_docObserver.get());
    installHosts();

    // The mouse handler is built over m_tools before bindClickTools connects the click tools.
    m_mouse = std::make_unique<ChartMouse>(m_tools);
    bindClickTools();
    // Text and library motifs arrive as the floating selection, to be placed and merged.
    pasteCells = [this](const StitchRaster &cells) {
        LoadFloatingSelection(CellsToSelection(cells, backgroundColor().value));
    };
    showFloatingMotif = [this](const motiflib::Motif &motif, bool needsConversion) {
        // A palette is looked up only when conversion is asked for and a document exists;
        // otherwise the motif is converted with a null palette.
        const TColorDictionary *palette =
            needsConversion && StitchDoc ? StitchDoc->ColorPalettes.find(StitchDoc->colorsname()) : nullptr;
        LoadFloatingSelection(MotifToSelection(motif, backgroundColor().value, palette));
    };

    m_actions = std::make_unique<MainActions>(this);
    buildLayout();
    // The three chart mouse signals are reduced to pixel coordinates; button, modifiers and layer
    // are dropped before ImageMouseDown, Move and Up.
    connect(m_chart->ImageMain, &LayeredImageView::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y, Layer *) { ImageMouseDown(x, y); });
    connect(m_chart->ImageMain, &LayeredImageView::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y, Layer *) { ImageMouseMove(x, y); });
    connect(m_chart->ImageMain, &LayeredImageView::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y, Layer *) { ImageMouseUp(x, y); });
    // Unbuilt commands are marked unavailable before any handlers are bound.
    m_actions->setUnavailable(UnbuiltCommands());
    bindCommands();
    bindSelectionCommands();
    installSelectionMouse();
    bindToolControls();
    bindHelpCommands();
    SetUpProfileMenu();

    // Timer1 repeats every 20 ms. Timer2 and the update-check timer are single-shot, 100 ms and 20
    // s after they are started.
    Timer1.setInterval(20);
    Timer2.setInterval(100);
    Timer2.setSingleShot(true);
    TimerShadowButton.setInterval(50);
    TimerShadowButton.setSingleShot(true);
    TimerCheckForUpdates.setInterval(20000);
    TimerCheckForUpdates.setSingleShot(true);
    connect(&Timer2, &QTimer::timeout, this, &TFMain::Timer2Timer);
    connect(&Timer1, &QTimer::timeout, this, &TFMain::Timer1Timer);
    connect(&TimerCheckForUpdates, &QTimer::timeout, this, &TFMain::TimerCheckForUpdatesTimer);

    // The window is at most 1400 by 900 and at most the available screen area, then centred. On a
    // 1280 by 800 work area it gets 1280 by 800.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        resize(std::min(1400, avail.width()), std::min(900, avail.height()));
        move(avail.center() - rect().center());
    }
    // Starts with the design controls disabled and the draw tool selected until a design is
    // loaded.
    ResetGUI();

    // These hooks let TimerCheckForUpdatesTimer work without knowing about FUpdate. Both do
    // nothing when no update form exists.
    updateWindowVisible = [] { return FUpdate && FUpdate->isVisible(); };
    startUpdateDownload = [] {
        if (!FUpdate)
            return;
        // Clearing vforceShow marks this download as the automatic one, in contrast to the forced
        // show from the menu command.
        FUpdate->vforceShow = false;
        FUpdate->DoDownload();
    };
    // The start file is taken from the application's command-line arguments.
    openCommandLineFile = [this] { return openStartFile(QCoreApplication::arguments()); };
}

// Each global registration is cleared only if it still points at this window's object, so another
// window's registration is left alone.
TFMain::~TFMain()
{
    m_model.setObserver(nullptr);
    if (documentUndoActions() == m_docUndo.get())
        setDocumentUndoActions(nullptr);
    if (documentObserver() == m_docObserver.get())
        setDocumentObserver(nullptr);
    removeHosts();
    // Removes the language callback so it cannot reach a destroyed window.
    TTranslationManagerVcl::Instance()->SetOnLanguageChanged(nullptr);
}

// Builds the colour panel and the chart in a splitter, the eight-panel status bar, and the zoom
// menu. It needs m_actions already built.
void TFMain::buildLayout()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_colorPanel = new ColorPanel(m_splitter, m_colors.get());
    m_chart = new ChartView(m_splitter);
    m_splitter->addWidget(m_colorPanel->panel());
    m_splitter->addWidget(m_chart->panel());
    // Stretch factor 1 on the chart makes it take any extra width; the colour panel starts at 257.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({257, 1000});
    setCentralWidget(m_splitter);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    auto *panels = new QWidget(bar);
    auto *panelLayout = new StatusPanelLayout(panels);
    for (int i = 0; i < 8; ++i) {
        // The pointer position keeps room for four-digit coordinates.
        const QString reserve = i == 0 ? QStringLiteral("X: 0000  Y: 0000") : QString();
        auto *label = new StatusPanel(StatusPanelWidths[size_t(i)], reserve, panels);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setElides(i == 7);  // the panel of notes
        panelLayout->addWidget(label);
        m_status[size_t(i)] = label;
    }
    bar->addWidget(panels, 1);
    setStatusBar(bar);

    // The colour panel's count of used colours goes to status panel 3.
    m_colorPanel->onUsedColorsText = [this](const QString &t) { setStatusPanel(3, t); };
    m_colorPanel->onPanelsUpdated = [this] { colorPanelsUpdated(); };
    // The document's setter redraws the highlighting in the highlight tool.
    connect(m_colorPanel, &ColorPanel::drawColorChanged, this, [this] {
        // The chart's draw colour is set first. The document setter is called only when the value
        // differs, which stops a change from coming back around in a loop.
        m_chart->source().drawColor = KeyColor(m_colorPanel->drawColor());
        if (StitchDoc && StitchDoc->drawcolor() != m_colorPanel->drawColor())
            StitchDoc->setDrawcolor(m_colorPanel->drawColor());
    });

    // Zoom steps of the zoom button's menu; the item's position is its tag.
    static const char *const captions[] = {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "250%",
                                           "300%", "350%", "400%", "450%", "500%", "700%", "1000%"};
    QMenu *zoomMenu = m_actions->menu(QStringLiteral("PopupMenu1"));
    for (int i = 0; i < 15; ++i) {
        QAction *a = zoomMenu->addAction(QString::fromLatin1(captions[i]));
        a->setCheckable(true);
        // The data value is the caption index, for example 2 for "100%". onZoomCaption matches it
        // to check the current step.
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { m_chart->N21Click(i); });
        m_zoomItems.append(a);
    }
    connect(m_chart, &ChartView::zoomCaptionChanged, this, &TFMain::onZoomCaption);
}

// Puts the chart's zoom caption on the zoom button and checks only the menu item whose index
// equals index. For example, index 2 checks "100%" and unchecks the other 14 items.
void TFMain::onZoomCaption(const QString &caption, int index)
{
    if (QAction *z = m_actions->action(QStringLiteral("ButtonZoom"))) {
        z->setText(caption);
        z->setIconText(caption);
    }
    for (QAction *a : m_zoomItems)
        a->setChecked(a->data().toInt() == index);
}

// Connects every named action to its handler. A name with no action is skipped without notice.
void TFMain::bindCommands()
{
    // Every command catches its errors and shows them: nothing crosses the event loop.
    auto on = [this](const char *name, auto fn) {
        QAction *a = m_actions->action(QString::fromLatin1(name));
        if (!a)
            return;
        connect(a, &QAction::triggered, this, [this, fn](bool checked) {
            try {
                // A handler that takes a bool gets the action's checked state; any other handler
                // is called with no arguments.
                if constexpr (std::is_invocable_v<decltype(fn), bool>)
                    fn(checked);
                else
                    fn();
            } catch (const std::exception &e) {
                showError(QString::fromUtf8(e.what()));
            }
        });
    };
    for (const QString &name : RegisteredMainCommands()) {
        const QByteArray latin = name.toLatin1();
        // The handler is looked up by name on each click, and nothing happens when none is found.
        on(latin.constData(), [this, name] {
            if (const MainCommandHandler handler = MainCommandHandlerOf(name))
                handler(*this);
        });
    }
    on("Undo1", [this] { Undo1Click(); });
    on("AddAllPaletteColors", [this] { colorPanel()->AddAllPaletteColorsClick(design()); });
    on("ExportDesignasXML1", [this] { ExportDesignasXML1Click(); });
    on("Characterseditor1", [this] { Characterseditor1Click(); });
    on("Redo1", [this] { Redo1Click(); });
    on("MenuExit", [this] { close(); });
    on("MenuNew", [this] { MenuNewClick(); });
    on("MenuTemplate", [this] { MenuTemplateClick(); });
    on("MenuAbout", [this] {
        if (AboutBox)
            AboutBox->exec();
    });
    on("Options1", [this] {
        if (FOptions && FOptions->exec() == QDialog::Accepted && StitchDoc && !StitchDoc->WriteGeneralSettings())
            showError(settingsstore::userStoreWriteError());
    });
    on("MenuCheckForUpdates", [this] {
        if (FUpdate) {
            FUpdate->vforceShow = true;
            FUpdate->exec();
        }
    });
    on("MenuTemplateExamples", [this] { MenuTemplateExamplesClick(); });
    on("OpenTemplateAs1", [this] { OpenTemplateAs1Click(); });
    on("MenuSave", [this] { MenuSaveClick(); });
    on("MenuSaveAs", [this] { MenuSaveAsClick(); });
    on("MenuNone", [this] { setVisibility(false, false); });
    on("OffOn1", [this] { setVisibility(false, true); });
    on("OnOff1", [this] { setVisibility(true, false); });
    on("MenuGridSymbols", [this] { setVisibility(true, true); });
    on("ButtonZoomInc", [this] { m_chart->ButtonZoomIncClick(); });
    on("ButtonZoomDec", [this] {
        // The action is disabled while the zoom-out runs, so a trigger that reaches it during that
        // call is ignored.
        QAction *a = m_actions->action(QStringLiteral("ButtonZoomDec"));
        a->setEnabled(false);
        m_chart->ButtonZoomDecClick();
        a->setEnabled(true);
    });
    on("ButtonLanguages", [this] { ButtonLanguagesClick(); });
    // In back-stitch mode the toggle is forced back on and back stitches stay visible. In every
    // other mode the checked state decides their visibility.
    on("ButtonBackStitch", [this](bool checked) {
        if (fMode == modBackStitch) {
            m_actions->setChecked(QStringLiteral("ButtonBackStitch"), true);
            return;
        }
        m_chart->setBackStitchesVisible(checked);
    });
    // Binds the plain-click tools. Before the back-stitch and outline tools are selected, back
    // stitches are made visible and the toggle is checked.
    for (const ToolButton &b : ToolButtonTable) {
        if (!b.plainClick)
            continue;
        const TMode t = b.mode;
        const char *name = b.name;
        const bool showsBackStitches = (t == modBackStitch || t == modOutline);
        on(name, [this, t, showsBackStitches] {
            if (showsBackStitches && !m_chart->backStitchesVisible()) {
                m_actions->setChecked(QStringLiteral("ButtonBackStitch"), true);
                m_chart->setBackStitchesVisible(true);
            }
            setToolMode(t);
            UpdateGUI();  // a second click on the current tool keeps its button pressed
        });
    }
}

// --- shell ------------------------------------------------------------------

void TFMain::translate()
{
    // Switching updates off and on, then updating every child widget, makes the whole window
    // repaint after a language change.
    setUpdatesEnabled(false);
    setUpdatesEnabled(true);
    update();
    for (QWidget *w : findChildren<QWidget *>())
        w->update();
}

// Indices outside 0 to 7 are ignored.
void TFMain::setStatusPanel(int index, const QString &text)
{
    if (index >= 0 && index < 8)
        m_status[size_t(index)]->setText(text);
}

QString TFMain::statusPanel(int index) const
{
    // Returns an empty string for an index outside 0 to 7.
    return index >= 0 && index < 8 ? m_status[size_t(index)]->text() : QString();
}

void TFMain::ButtonLanguagesClick()
{
    QMenu *menu = m_actions->menu(QStringLiteral("MenuLanguages"));
    QToolButton *b = m_actions->button(QStringLiteral("ButtonLanguages"));
    // The languages menu opens below the button's bottom-left corner. Nothing opens if the menu or
    // the button is missing.
    if (menu && b)
        menu->popup(b->mapToGlobal(QPoint(0, b->height())));
}

// Runs 100 ms after Timer2 is started and unchecks the palette button.
void TFMain::Timer2Timer()
{
    Timer2.stop();
    m_actions->setChecked(QStringLiteral("ButtonPalette"), false);
}

// Runs the update check once. When the update window is already visible, the download is not
// started, but the check still counts as done.
void TFMain::TimerCheckForUpdatesTimer()
{
    if (UpdateCheckDone)
        return;
    TimerCheckForUpdates.stop();
    UpdateCheckDone = true;
    if (updateWindowVisible && updateWindowVisible())
        return;
    if (startUpdateDownload)
        startUpdateDownload();
}

void TFMain::showError(const QString &message)
{
    // While the start file opens and the window is not shown yet, messages are queued.
    if (m_openingStartFile && !isVisible()) {
        // A box over a window that is not mapped yet stands alone on the
        // screen and keeps the window from appearing until it is answered.
        m_errorsWaitingForWindow << message;
        // Only the first queued message registers the callback, so one callback shows them all.
        // For example, three errors give three boxes in their original order once the window
        // appears, because by then isVisible is true.
        if (m_errorsWaitingForWindow.size() == 1)
            WhenFirstShown(this, [this](qint64) {
                const QStringList waiting = std::exchange(m_errorsWaitingForWindow, {});
                for (const QString &m : waiting)
                    showError(m);
            });
        return;
    }
    // A set errorHook takes the place of the message box.
    if (errorHook)
        errorHook(message);
    else
        QMessageBox::warning(this, QStringLiteral("Velmora"), message);
}

// The saved visual style is applied at the first activation only.
void TFMain::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // StyleAppliedAlready makes this run only once, and only when FOptions and a document exist.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !StyleAppliedAlready && FOptions && StitchDoc) {
        StyleAppliedAlready = true;
        FOptions->setStyleName(StitchDoc->Style);
    }
}

// Writes the settings and unsaved rhodes first. The close is cancelled when Check returns false or
// throws.
void TFMain::closeEvent(QCloseEvent *e)
{
    // The settings are written even when the close is then cancelled.
    if (StitchDoc) {
        if (!StitchDoc->WriteGeneralSettings())
            showError(settingsstore::userStoreWriteError());
        writeUnsavedRhodes();
        try {
            if (!StitchDoc->Check()) {
                e->ignore();
                return;
            }
        } catch (const std::exception &err) {
            // The design could not be written: stay open with it.
            showError(QString::fromUtf8(err.what()));
            e->ignore();
            return;
        }
    }
    // normalGeometry stores the window's unmaximized size and position together with the maximized
    // flag.
    TStitch::SaveWindowState(isMaximized(), normalGeometry());
    e->accept();
}

// --- undo -------------------------------------------------------------------------

void TFMain::beginRepaintBatch() { m_chart->beginBatch(); }

// The colour grid is refreshed here only once no batch remains open and a colour-list change was
// deferred during the batch.
void TFMain::endRepaintBatch()
{
    m_chart->endBatch();
    if (!m_chart->inBatch() && m_colorsDirty) {
        m_colorsDirty = false;
        m_colorPanel->gridColorsRefresh();
    }
}

// The batch is ended even when Undo throws, because the exception is caught before
// endRepaintBatch.
void TFMain::Undo1Click()
{
    beginRepaintBatch();
    try {
        if (m_undo)
            m_undo->Undo();
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    endRepaintBatch();
}

void TFMain::Redo1Click()
{
    beginRepaintBatch();
    try {
        if (m_undo)
            m_undo->Redo();
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    endRepaintBatch();
}

void TFMain::updateUndoButtons(bool undoEnabled, bool redoEnabled)
{
    m_actions->setEnabled(QStringLiteral("Undo1"), undoEnabled);
    m_actions->setEnabled(QStringLiteral("Redo1"), redoEnabled);
}

void TFMain::markUnsaved()
{
    if (StitchDoc)
        StitchDoc->setFileSaved(false);
}

void TFMain::gridColorsRefresh() { m_colorPanel->gridColorsRefresh(); }
void TFMain::UpdateColorPanels()
{
    m_colorPanel->UpdateColorPanels();
    updateChangeCharacterEnabled();
}

// The pipette makes the colour under the pointer the drawing colour; an armed
// colour-replace well takes it with the panels' refresh. Empty cells and places outside the design
// keep the colour.
void TFMain::pipetteAt(const PaintEnv &env, int x, int y)
{
    // Converts the pointer's pixel position to a cell. A cell outside the bitmap returns with
    // nothing changed.
    const QPoint c = env.geometry.cellAt(x, y);
    if (!m_model.FinalBitmap.contains(c.x(), c.y()))
        return;
    TColor32 key;
    // An empty cell gives no colour and keeps the drawing colour, but the panels are still
    // refreshed below.
    if (m_model.cellColor(m_model.FinalBitmap.at(c.x(), c.y()), key))
        StitchDoc->setDrawcolor(key);  // the panels' refresh fills an armed well
    UpdateColorPanels();
}

// Takes a fresh snapshot of the model, undo, geometry and document settings for each mouse event.
PaintEnv TFMain::paintEnv()
{
    PaintEnv env;
    env.model = &m_model;
    env.actions = m_undo.get();
    env.view = this;
    env.geometry = {m_chart->CellWidth, m_chart->CellHeight, m_chart->firstColumn(), m_chart->firstRow()};
    // Without a document, pen size, drawing colour and tolerance keep PaintEnv's defaults.
    if (StitchDoc) {
        env.pensize = StitchDoc->pensize();
        env.drawColor = StitchDoc->drawcolor();
        env.tolerance = StitchDoc->colortolerance();
    }
    // Without a picked colour to replace, the draw-replace tool has nothing to replace.
    env.replaceNew = m_hasReplaceColor[0] ? m_replaceColor[0] : env.drawColor;
    // The colour to replace is always copied, and replaceChosen says whether it was really picked.
    env.replaceOld = m_replaceColor[1];
    env.replaceChosen = m_hasReplaceColor[1];
    env.seriesFilter = m_colorPanel->GetSelectedSeriesMarker();
    env.allowQuarterOverCross = AllowQuarterOverCross;
    return env;
}

void TFMain::ImageMouseDown(int x, int y)
{
    // Does nothing without a document or with an empty design bitmap.
    if (!StitchDoc || m_model.FinalBitmap.pixels.empty())
        return;
    // Exceptions never leave an event handler: a failing tool shows its message.
    beginRepaintBatch();
    try {
        // A non-empty returned message is the tool's refusal and is shown as an error.
        const QString message = m_mouse->ImageMouseDown(fMode, paintEnv(), x, y);
        if (!message.isEmpty())
            showError(message);
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    endRepaintBatch();
}

void TFMain::ImageMouseMove(int x, int y)
{
    if (!StitchDoc || m_model.FinalBitmap.pixels.empty())
        return;
    beginRepaintBatch();
    try {
        // The pointer text returned by the mouse handler goes to status panel 0.
        setStatusPanel(0, m_mouse->ImageMouseMove(fMode, paintEnv(), x, y));
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    endRepaintBatch();
}

void TFMain::ImageMouseUp(int x, int y)
{
    if (!StitchDoc || m_model.FinalBitmap.pixels.empty())
        return;
    beginRepaintBatch();
    try {
        m_mouse->ImageMouseUp(fMode, paintEnv(), x, y);
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    endRepaintBatch();
}

TColor32 TFMain::backgroundColor() const { return m_colors->backgroundColor(); }

bool TFMain::backStitchesVisible() const { return m_chart->backStitchesVisible(); }
void TFMain::drawBitmapOnImage() { m_chart->requestFullRedraw(); }
// Inside a repaint batch the changed cells are already gathered and repainted when it ends.
void TFMain::drawChangedCells()
{
    // Outside a batch, each change redraws the whole chart.
    if (!m_chart->inBatch())
        m_chart->requestFullRedraw();
}
void TFMain::drawBackStitchLayer(bool redraw) { m_chart->drawBackStitchLayer(redraw); }
void TFMain::drawBackStitches(bool redraw) { m_chart->drawBackStitches(redraw); }

void TFMain::cellChanged(int x, int y, TColor32, bool, bool refresh) { m_chart->cellChanged(x, y, refresh); }

// Inside a batch only a flag is set, and endRepaintBatch does the refresh once.
void TFMain::colorListChanged()
{
    if (m_chart->inBatch())
        m_colorsDirty = true;
    else
        m_colorPanel->gridColorsRefresh();
}
void TFMain::recountFinished() { m_colorPanel->gridColorsRefresh(); }
// A colour that comes into or goes out of use may change its symbol (dynamic
// mapping hands freed symbols on): the chart's drawn symbols are stale then.
void TFMain::AddColorSymbol(TColor32 key)
{
    m_chart->invalidateSymbolCache();
    m_colorPanel->AddColorSymbol(key);
}
void TFMain::AddColorSymbolForUsage(TColor32 key)
{
    m_chart->invalidateSymbolCache();
    m_colorPanel->AddColorSymbolForUsage(key);
}
void TFMain::RemoveColorSymbol(TColor32 key, bool resort)
{
    m_chart->invalidateSymbolCache();
    m_colorPanel->RemoveColorSymbol(key, resort);
}

// Quarter coordinates are halved to the cell that holds them. For example, quarter (5,3) lies in
// cell (2,1).
void TFMain::quarterChanged(int x, int y, TColor32, bool, bool refresh) { m_chart->cellChanged(x / 2, y / 2, refresh); }
void TFMain::cellsChanged(const QRect &cells) { m_chart->cellsChanged(cells); }

// --- tools and interface state ---------------------------------------------------

// setToolMode and the tool-bar controls it sets up live in maintools.cpp.

void TFMain::setVisibility(bool grid, bool symbols)
{
    m_chart->setSymbolsVisible(symbols);
    m_chart->setGridVisible(grid);
    const char *icon = grid ? (symbols ? "view-both" : "view-grid") : (symbols ? "view-symbols" : "view-none");
    const QIcon pic(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon)));
    if (QMenu *m = m_actions->menu(QStringLiteral("MenuView")))
        m->setIcon(pic);
    if (QAction *a = m_actions->action(QStringLiteral("ButtonView")))
        a->setIcon(pic);
}


// The controls that ResetGUI disables and UpdateGUI enables.
QList<QWidget *> TFMain::designControls() const
{
    return {m_chart->ComboZoom, m_chart->ImageMain, m_chart->HScroll, m_chart->VScroll, m_colorPanel->GridColors,
            m_colorPanel->RAllColors, m_colorPanel->RUsedColors};
}

// Clears the selection, selects the draw tool, scrolls to the origin, disables the design commands
// and controls, and resets undo. The stored visibility is grid on and symbols off.
void TFMain::ResetGUI()
{
    m_actions->setEnabled({"MenuPatternSettings", "ButtonSettingsDesign"}, false);
    m_selection = SelectionBuffer();
    resetColorList();
    setToolMode(modDraw);
    m_chart->setFirstColumn(0);
    m_chart->setFirstRow(0);
    m_actions->setEnabled({"MenuSave", "MenuSaveAs", "MenuPrint", "MenuCut", "MenuCopy", "MenuPaste", "MenuMerge",
                           "MenuWizzard", "ButtonSave", "ButtonSaveAs", "BUndo", "BRedo", "ButtonCut", "ButtonCopy",
                           "ButtonPaste", "ButtonMerge", "ButtonView", "ButtonZoomDec", "ButtonZoomInc",
                           "ButtonZoom", "ButtonSelection", "ButtonCursor", "ButtonDraw", "ButtonDrawQuarter",
                           "ButtonKnot", "ButtonRhode", "ButtonBackStitchDraw", "ButtonOutline", "ButtonErase",
                           "ButtonRotateLeft", "ButtonRotateRight", "ButtonMirrorHorz", "ButtonMirrorVert"},
                          false);
    for (QWidget *w : designControls())
        w->setEnabled(false);
    if (m_undo)
        m_undo->Reset();
    m_chart->storeVisibility(true, false);
}

// Enables commands from the current state: paste needs a selection, and cut and copy need
// selection mode. Merge, rotate and mirror also need a floating selection.
void TFMain::UpdateGUI()
{
    m_actions->setEnabled({"MenuSaveAs", "ButtonSaveAs", "MenuPrint", "ButtonPrint", "MenuPatternSettings",
                           "ButtonSettingsDesign", "MenuAddToLibrary"},
                          true);
    m_actions->setEnabled({"MenuPaste", "ButtonPaste"}, m_selection.present);
    for (const ToolButton &b : ToolButtonTable)
        m_actions->setChecked(QString::fromLatin1(b.name), b.mode == fMode);
    m_actions->setEnabled({"MenuCut", "ButtonCut", "MenuCopy", "ButtonCopy", "MenuMerge", "ButtonMerge",
                           "ButtonRotateLeft", "ButtonRotateRight", "ButtonMirrorHorz", "ButtonMirrorVert"},
                          false);
    if (fMode == modSelection)
        m_actions->setEnabled({"MenuCut", "ButtonCut", "MenuCopy", "ButtonCopy"}, true);
    if (fMode == modSelection && floatingSelectionShown())
        m_actions->setEnabled({"MenuMerge", "ButtonMerge", "ButtonRotateLeft", "ButtonRotateRight", "ButtonMirrorHorz",
                               "ButtonMirrorVert"},
                              true);
    m_actions->setEnabled(QStringLiteral("MenuWizzard"), openedPicture);
    // With a non-empty bitmap the current visibility is applied again, which refreshes the view
    // icons.
    if (!m_model.FinalBitmap.pixels.empty())
        setVisibility(m_chart->gridVisible(), m_chart->symbolsVisible());
    m_actions->setEnabled({"ButtonView", "ButtonZoomDec", "ButtonZoomInc", "ButtonZoom", "ButtonSelection",
                           "ButtonCursor", "ButtonDraw"},
                          true);
    // Quarter stitches, knots and rhodes are enabled only when CellShape is 0.
    m_actions->setEnabled({"ButtonDrawQuarter", "ButtonKnot", "ButtonRhode"}, CellShape == 0);
    m_actions->setEnabled({"ButtonDrawLine", "ButtonDrawRectangle", "ButtonDrawCircle", "ButtonOutlineBorder",
                           "ButtonInlineBorder", "ButtonBackStitchDraw", "ButtonOutline", "ButtonFill", "ButtonText",
                           "ButtonErase", "ButtonPipette"},
                          true);
    m_actions->setEnabled({"Characterseditor1", "MenuCMYKcolors", "MenuNewPalette", "MenuPixelArt",
                           "MenuConvertAiToTemplate", "speedBtnColorReplace", "SpeedButton1", "ButtonPalette", "Button1"},
                          true);
    for (QWidget *w : designControls())
        w->setEnabled(true);
    if (m_undo)
        m_undo->UpdateButtons();
    SwitchProfileSettings();
}

// --- design -------------------------------------------------------------------------

void TFMain::refreshChartSource()
{
    // The chart receives the addresses of the model's pixel buffers, not copies, so this must run
    // again once those buffers are replaced or resized.
    ChartSource &s = m_chart->source();
    s.FinalBitmap = {m_model.FinalBitmap.width, m_model.FinalBitmap.height, m_model.FinalBitmap.pixels.data()};
    s.QBitmap = {m_model.QBitmap.width, m_model.QBitmap.height, m_model.QBitmap.pixels.data()};
    s.backgroundColor = WinColor(m_colors->backgroundColor());
    s.drawColor = KeyColor(m_colorPanel->drawColor());
    s.backStitches = &m_model.DesignBackStitches;
    s.frenchKnots = &m_model.DesignFrenchKnots;
    s.rhodes = &m_model.DesignRhodes;
    // Draws a cell's symbol and returns false for an empty cell, a colour with no entry, a
    // negative symbol index, a missing character set, or a null character.
    s.drawSymbol = [this](quint32 cell, QImage &target) {
        TColor32 key;
        if (!m_model.cellColor(cell, key))
            return false;
        const TColorInfo *info = m_colors->colors().find(key);
        TCharacters *chars = m_colors->chars();
        if (!info || info->symbolIndex < 0 || !chars)
            return false;
        // The character is fetched at symbolIndex plus one, so symbol index 0 asks for character
        // 1.
        const QChar ch = chars->SafeGetChar(info->symbolIndex + 1);
        if (ch.isNull())
            return false;
        QPainter p(&target);
        DrawCellSymbol(0, 0, target.width(), target.height(), KeyColor(key), QString(ch), KeyColor(info->symbolColor),
                       KeyColor(info->symbolVariantColor), p, info->symbolVariant, chars->FontSettings(),
                       StitchDoc ? StitchDoc->BwDecisionLevel : 0);
        return true;
    };
}

