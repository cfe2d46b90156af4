#pragma once
// The main window: a facade that carries the names the rest of the program
// calls and forwards the work to its role classes (commands and tool bar,
// chart view, colour panel, design set-up).
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "document/design/designmodel.h"
#include "document/object/documentobserver.h"
#include "document/base/types.h"
#include "editor/actions.h"
#include "editor/chartmouse.h"
#include "editor/designactions.h"
#include "editor/designundotarget.h"
#include "editor/selectionbuffer.h"
#include "editor/clicktools.h"
#include "editor/motiflibrary.h"
#include "editor/paintingtools.h"
#include "editor/shapegeometry.h"
#include "editor/undotarget.h"

class ChartView;
class ColorPanel;
class MainActions;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class DesignColors;
class DocumentObserver;
class SymbolSetHost;
class TFTemplateSettings;

// Start-up resources of the editor library (icons); call once after the
// application object exists.
void InitEditorResources();

class TFMain : public QMainWindow, public DesignViewHooks, public DesignModelObserver {
    Q_OBJECT
public:
    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    // Role classes.
    MainActions &commands() const { return *m_actions; }
    ChartView &chart() const { return *m_chart; }
    ColorPanel *colorPanel() const { return m_colorPanel; }
    DesignModel &design() { return m_model; }
    // What every undo action edits through (the tests edit through it too).
    DesignUndoTarget &undoTarget() { return m_undoTarget; }
    DesignColors &colors() { return *m_colors; }

    // The creation set-up; fromCreation opens the command-line design. An
    // error ends the set-up at its step and is shown.
    void FormCreate(bool fromCreation);
    // Opens the design named on the command line; false when there is none or it failed.
    std::function<bool()> openCommandLineFile;
    void TM_LanguageChanged(const QString &code);
    void UpdateProfileMenu();
    void setFormCaption();
    void ShowSizeOnStatusBar();
    // Size lines of the open design (mainsizes.cpp); printing uses them too.
    void BuildDesignSizeLine_FromGrid(double GridMm, QString &ALine) const;
    void BuildDesignSizeLine_FromGrid_NoPx(double GridMm, QString &ALine) const;
    void BuildDesignSizeLine_FromCt_NoPx(int CtValue, QString &ALine) const;
    void GetDesignSizesInfo(QString &Line0, QString &Line1, QString &Line2, QString &Line3) const;
    QString HelpFile;  // the contents page of the chosen help language
    void MenuIndexClick();
    void MenuHomepageClick();
    bool openedPicture = false;
    // The name a new design carries until it is saved, in the language it was given in.
    QString untitledFileName;
    // Replaces the open design by a converted picture (mainconversion.cpp);
    // the caller has asked whether to save the open one.
    void ShowConvertedDesign(const struct ConvertedDesign &design);
    // The picture a design was converted from, one pixel per cell.
    QImage OriginalDownsizedBitmap;

    // Shell.
    void translate();
    void setStatusPanel(int index, const QString &text);
    QString statusPanel(int index) const;
    static const std::array<int, 8> StatusPanelWidths;

    // Tools and interface state.
    TMode mode() const { return fMode; }
    void setToolMode(TMode value);
    void ResetGUI();
    void UpdateGUI();
    void setVisibility(bool grid, bool symbols);
    // Esc ends the back-stitch chain or line being drawn; Enter merges while
    // merging is possible (mainkeys.cpp).
    void FormKeyDown(int key);
    void FormShow();
    // Set while the screen-area picker has the program's windows aside: a
    // window shown again after a capture is no new show of the form, so the
    // drawing colour stays.
    bool FormShowSuspended = false;
    // Tool-bar controls of the tools (maintools.cpp).
    TFillMode fillMode() const { return fFillMode; }
    void setFillMode(TFillMode mode);
    void ButtonRectangleClick();
    void ButtonFilledRectangleClick();
    void ButtonCircleClick();
    void ButtonFilledCircleClick();
    void MenuCornerRoundClick();
    void MenuCornerSharpClick();
    void setPenSize(int value);        // StitchDoc.pensize and the pen button's picture
    void setColorTolerance(int value); // StitchDoc.colortolerance and its button's picture
    void ButtonHighlightClick(bool pressed);
    void Highlight();
    void ButtonInsertClick();
    // The insert dialog's answer; tests answer it, otherwise the dialog asks.
    std::function<bool()> askInsert;
    void PanelColRepNewClick();
    void PanelColRepOldClick();
    // Side 0 new colour, 1 old colour: its pipette picture is shown.
    bool colorReplaceArmed(int side) const { return m_replaceArmed[size_t(side & 1)]; }
    bool ghostLoaded() const { return fGhostLoaded; }
    void setGhostLoaded(bool v);
    void N02Click();
    void N101Click(int tag);
    void ButtonShadowClick();
    void ButtonViewClick();

    // Undo and redo commands.
    TActions *UndoActions() const { return m_undo.get(); }
    void Undo1Click();
    void Redo1Click();

    // A new empty design; the chart shows it at once.
    void CreateNewTemplate(int X, int Y, double desGrid, bool shapeRound, const QString &palette,
                           const QString &symbolSet);
    // The same with the document's defaults.
    void CreateNewTemplate(int width, int height);

    // Design files.
    static const QString DesignExtension;
    static QString SaveTargetName(const QString &chosen);
    void LoadVMC(const QString &filename);
    void showLoadedDesign();
    void SaveVMC(const QString &filename);
    // Asks before a picture of the user's is replaced by the ghost picture.
    bool mayWriteGhostPicture(const QString &png);
    void OpenFile(const QString &fileName);
    bool OpenFileReporting(const QString &fileName);
    void MenuNewClick();
    void MenuTemplateClick();
    void MenuTemplateExamplesClick();
    void OpenTemplateAs1Click();
    void MenuSaveClick();
    void MenuSaveAsClick();
    bool SaveAsDialog();
    void MRUListInsert(const QString &filename);
    void UpdateMRUs();
    void MenuMRUClick(QObject *sender);
    // The Profiles menu: item tags, the switch, ticks and captions.
    void SetUpProfileMenu();
    void MenuProfileStandardClick(QObject *sender);
    void SwitchProfileSettings();
    void UpdateProfileMenuCaptions();
    // The save dialog and the replace question; tests answer them.
    std::function<QString(const QString &fileName, const QString &folder)> askSaveFileName;
    std::function<bool(const QString &target)> confirmReplace;
    std::function<YesNoCancel(const QString &text)> answerQuestion;
    // Error messages of commands; a message box unless a test records them.
    std::function<void(const QString &)> errorHook;
    // While the design named at start-up opens, the window is not on screen
    // yet: its messages wait until the window has been painted.
    void showError(const QString &message);
    // Open dialogs (folder, filter), plain messages, the "Exit Program"
    // question and the end of the application; tests answer or record them.
    std::function<QString(const QString &folder, const QString &filter)> askOpenFileName;
    std::function<void(const QString &)> messageHook;
    std::function<bool(const QString &text)> answerExitProgram;
    std::function<void()> endApplication;
    void showMessage(const QString &message);
    static QString OpenDialogFilter();
    static QString SaveDialogFilter();
    QString proposedSaveFolder(const QString &folder) const;
    // The modeless information box; repeated texts are shown once.
    void ShowInfoMessage(const QString &text);
    // File > Export Design as XML... and Tools > Characters editor ... (mainexport.cpp).
    void ExportDesignasXML1Click();
    void Characterseditor1Click();
    // Opens the design named by the first argument after the program's name.
    bool openStartFile(const QStringList &arguments);
    // The floating selection's cells; Paste is enabled while it holds any.

    // Languages button and timers.
    void ButtonLanguagesClick();
    QTimer Timer1;
    QTimer Timer2;
    QTimer TimerShadowButton;
    QTimer TimerCheckForUpdates;
    void Timer2Timer();
    void Timer1Timer();  // the marching ants of the selection frame
    void TimerCheckForUpdatesTimer();
    // The update window of the services; until it exists, no check runs.
    std::function<bool()> updateWindowVisible;
    std::function<void()> startUpdateDownload;

    // DesignViewHooks: the repaints the undo actions end with.
    void markUnsaved() override;

    // Pointer events on the chart, handed to the tools.
    void ImageMouseDown(int x, int y);
    void ImageMouseMove(int x, int y);
    void ImageMouseUp(int x, int y);
    PaintEnv paintEnv();
    // The stored value of an empty cell.
    TColor32 backgroundColor() const;
    bool backStitchesVisible() const override;
    void drawBitmapOnImage() override;
    void drawChangedCells() override;
    void drawBackStitchLayer(bool redraw) override;
    void drawBackStitches(bool redraw) override;
    void updateUndoButtons(bool undoEnabled, bool redoEnabled) override;
    void gridColorsRefresh() override;
    void UpdateColorPanels() override;
    // Runs after every refresh of the colour panels (the colour replace tool follows the draw colour).
    std::function<void()> colorPanelsRefreshed;

    // DesignModelObserver: repaint what the primitives changed.
    void cellChanged(int x, int y, TColor32 newColor, bool erased, bool refresh) override;
    void quarterChanged(int x, int y, TColor32 newColor, bool erased, bool refresh) override;
    void cellsChanged(const QRect &cells) override;
    void colorListChanged() override;
    void recountFinished() override;
    void AddColorSymbol(TColor32 key) override;
    void AddColorSymbolForUsage(TColor32 key) override;
    void RemoveColorSymbol(TColor32 key, bool resort) override;

    // Selection, floating selection and whole-design edits (mainselection.cpp).
    SelectionBuffer &selection() { return m_selection; }
    QRect SelectionRect() const;
    void setSelectionRect(const QRect &cells);
    bool floatingSelectionShown() const;
    void MenuCopyClick();
    void MenuCutClick();
    void MenuPasteClick();
    void MenuMergeClick();
    void DropFloatingSelection(bool keepBitmaps);
    void MirrorSelectionHorizontal();
    void MirrorSelectionVertical();
    void RotateSelectionLeft();
    void RotateSelectionRight();
    // Places a motif (cells, quarters and elements relative to its top-left
    // cell) at the top-left visible cell as the floating selection, with the
    // selection tool chosen; the motif library calls this after its Load.
    void LoadFloatingSelection(const SelectionBuffer &motif);
    void ReplaceColor(TColor32 existingOldColor, TColor32 newColor);
    // Design settings (maindesignsettings.cpp).
    void MenuPatternSettingsClick();
    bool WizzardShoePage4Requested = false;
    // The dialog's answer; tests fill the dialog, otherwise it asks the user.
    std::function<bool(TFTemplateSettings &)> askDesignSettings;
    TFTemplateSettings *FTemplateSettings = nullptr;
    void designSizeChanged() override;
    void paletteSwitched() override;
    void backgroundChanged() override;
    void drawSymbolsLayer() override;

    // Click tools, the Rhodes menu and the insert step (mainclicktools.cpp).
    ClickTools &clickTools() { return m_click; }
    void refreshRhodePopup();
    void MenuItemRhodeClick(int index);
    void RhodeButtonUpdateImage(int index);
    void insertCells(int position, TInsertType type, int count);
    void Rhodeseditor1Click();
    // Rhodes shapes whose file could not be written when the editor closed
    // get one more try (and a message when it fails again).
    void writeUnsavedRhodes();
    // The text command; tests answer the dialog through runTextDialog.
    void ButtonTextClick();
    std::function<bool(class TFText &)> runTextDialog;
    // Shows cells (background value where empty) as a floating selection;
    // until it is connected, the text command stitches the text in place.
    std::function<void(const StitchRaster &cells)> pasteCells;
    // The motif library; tests answer its dialogs through the run hooks.
    void Library1Click();
    void MenuAddToLibraryClick();
    std::function<bool(class TFLibrary &)> runLibraryDialog;
    std::function<void(class TFLibraryAdd &)> runLibraryAddDialog;
    // Shows a loaded motif as the floating selection (colours to be mapped to
    // the design's when needsConversion); connected by the selection code.
    std::function<void(const motiflib::Motif &motif, bool needsConversion)> showFloatingMotif;
    // Runs the Rhodes editor instead of showing it modally; tests drive it.
    std::function<void(class TFRhodesEditor &)> runRhodesEditor;

    // Commands whose windows are not part of the program yet and that no
    // library registered a handler for (mainextensions.h): present, disabled.
    static QStringList UnbuiltCommands();

    // "Change character ...": the record of the drawing colour, whether the
    // command applies (the colour has stitches), and the change itself (list
    // entry, symbol usage, symbol pictures and the chart's symbols layer).
    const TColorInfo *drawColorInfo() const;
    void updateChangeCharacterEnabled();
    bool ChangeDrawColorSymbol(int newIndex);

protected:
    // Escape and Enter of the selection tool; true when the key was used.
    bool selectionKey(int key);
    void bindSelectionCommands();
    void installSelectionMouse();
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void runSetUp(bool fromCreation);
    QString chooseOpenFile(const QString &caption, const QString &folder);
    void resetColorList();
    void installHosts();
    void removeHosts();
    void writeDesign();
    void chooseHelpFile(const QString &language);
    void bindHelpCommands();
    void buildLayout();
    void bindCommands();
    void refreshChartSource();
    QList<QWidget *> designControls() const;
    void onZoomCaption(const QString &caption, int index);
    void bindToolControls();
    void applyToolOptions(TMode value);
    void resetFillFactorButton();
    void shapeClick(TMode tool, TFillMode fill, const char *hint);
    void cornerClick(bool sharp);
    void showColorReplaceSide(int side, bool pipette);
    void colorPanelsUpdated();
    void disarmColorReplace();
    void colorReplaceClick(int side);
    void updateShadowButton();
    quint32 WinColorValue() const;

    std::unique_ptr<MainActions> m_actions;
    ChartView *m_chart = nullptr;
    ColorPanel *m_colorPanel = nullptr;
    QSplitter *m_splitter = nullptr;
    std::array<QLabel *, 8> m_status{};
    std::unique_ptr<DesignColors> m_colors;
    DesignModel m_model;
    DesignUndoTarget m_undoTarget{m_model, this};
    // The picture beside the design that this program read or wrote for it;
    // the one a save is about to write, once the user allowed it.
    QString m_ownPicture;
    std::optional<QString> m_pictureWritten;
    bool m_openingStartFile = false;
    QStringList m_errorsWaitingForWindow;
    std::unique_ptr<TActions> m_undo;
    PaintingTools m_tools;
    std::unique_ptr<ChartMouse> m_mouse;
    TMode fMode = modNone;
    TFillMode fFillMode = fillNone;
    std::vector<quint32> m_highlight, m_qHighlight;  // HighlightBitmap, QHighlightBitmap
    std::array<bool, 2> m_replaceArmed{};
    // Colours of the draw-replace tool: [0] the replacing colour, [1] the colour to replace.
    std::array<TColor32, 2> m_replaceColor{};
    bool m_hasReplaceColor[2] = {false, false};
    void pipetteAt(const PaintEnv &env, int x, int y);
    void bindClickTools();
    ClickTools m_click;
    // While a mouse event of a tool or an undo step runs, changed cells are
    // gathered and the chart (view, symbols, colour list) is repainted once at its end.
    bool m_colorsDirty = false;
    void beginRepaintBatch();
    void endRepaintBatch();
    std::array<QPixmap, 2> m_replaceSymbol;
    bool fGhostLoaded = false;
    bool FSized = false;
    bool StyleAppliedAlready = false;
    int m_openCellShape = -1;
    std::unique_ptr<DocumentObserver> m_docObserver;
    std::unique_ptr<SymbolSetHost> m_symbolHost;
    QList<QAction *> m_zoomItems;
    SelectionBuffer m_selection;
    QPoint m_grabCell;
    std::unique_ptr<DocumentUndoActions> m_docUndo;
};

extern QPointer<TFMain> FMain;
extern bool UpdateCheckDone;
extern int GhostWindowMode;
extern QList<TRhodePtr> RhodesCatalogue;
extern TRhodePtr CurrentRhode;
extern bool NewBackStitch;
extern bool NewShape;
extern bool BorderCornersSharp;
extern TMode PreviousMode;
extern bool GhostViewerShown;
extern bool SelectedAreaExcluded;
extern int MarchingAntsPhase;
