/*
 * Builds the main window's commands, menu bar and tool bars from four static tables: commands,
 * menus, tool-bar rows and button aliases. The MainActions constructor first makes one QAction per
 * command, keyed by its name. It then builds the menus and the tool-bar rows, which look those
 * actions up by name, so that order of steps is required. A tool-bar name with no action of its
 * own borrows a menu item's action through the alias table, so the button and the menu item share
 * one QAction. A set of unavailable command names overrides every later setEnabled call until
 * setAvailable lifts it.
 */
#include "editor/ui/mainactions.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

// Built once on first call as a function-local static, so the returned reference stays valid for
// the whole program. An entry with an empty caption is a tool-bar-only command, and makeAction
// uses its hint as the text. Menu order comes from MainMenuTable, not from the order of this list.
const std::vector<MainCommandDef> &MainCommandTable()
{
    // The constructor inserts these into a QHash by name, so a later entry with the same name
    // would replace the earlier one's action in the lookup.
    static const std::vector<MainCommandDef> table = {
        // File
        {"MenuNew", "New empty Template ...", "Ctrl+N", "new", "New"},
        {"MenuPicture", "Convert Picture to Template ...", "Ctrl+W", "picture", ""},
        {"MenuPixelArt", "Convert Pseudo Pixel Art to Template ...", "Ctrl+L", "pixelart", ""},
        {"MenuScreenShot", "Convert Screen Shot to Template ...", "Ctrl+H", "screenshot", ""},
        {"MenuClipboard", "Convert Clipboard to Template ...", "Ctrl+B", "clipboard", ""},
        {"MenuConvertAiToTemplate", "Create AI Picture for Template ...", "Ctrl+A", "ai", ""},
        {"MenuTemplate", "Open Template ...", "Ctrl+O", "open", "Open"},
        {"MenuTemplateExamples", "Open Example Template...", "Ctrl+E", "", ""},
        {"OpenTemplateAs1", "Open Template As ...", "Ctrl+T", "", ""},
        {"MenuSave", "Save", "Ctrl+S", "save", "Save"},
        {"MenuSaveAs", "Save as ...", "Ctrl+Shift+S", "saveas", "Save as"},
        // Ctrl+X belongs to Cut alone.
        {"ExportDesignasXML1", "Export Design as XML...", "", "", ""},
        {"MenuPrint", "Print ...", "Ctrl+P", "print", "Print"},
        {"MenuExit", "Exit", "Alt+X", "", ""},
        // Edit
        {"Undo1", "Undo", "Ctrl+Z", "undo", "Undo"},
        {"Redo1", "Redo", "Ctrl+Shift+Z", "redo", "Redo"},
        {"MenuCut", "Cut", "Ctrl+X", "cut", "Cut"},
        {"MenuCopy", "Copy", "Ctrl+C", "copy", "Copy"},
        {"MenuPaste", "Paste", "Ctrl+V", "paste", "Paste"},
        {"MenuMerge", "Merge", "Ctrl+M", "merge", "Merge"},
        {"MenuAddToLibrary", "Add to library", "", "", ""},
        // View
        {"MenuWizzard", "Wizzard ...", "", "", ""},
        {"MenuNone", "None", "", "view-none", ""},
        {"OnOff1", "Grid", "", "view-grid", ""},
        {"OffOn1", "Symbols", "", "view-symbols", ""},
        {"MenuGridSymbols", "Grid and symbols", "", "view-both", ""},
        {"MenuRealPreview", "Real preview", "", "preview", "Real preview"},
        // Tools
        {"Library1", "Library ...", "", "", ""},
        {"Rhodeseditor1", "Rhodes editor ...", "", "", ""},
        {"MenuPatternSettings", "Design Settings ...", "", "designsettings", "Design Settings"},
        {"Options1", "General Settings ...", "", "settings", "General Settings"},
        {"MenuEditPalette", "Edit palette ...", "", "", ""},
        {"MenuNewPalette", "New palette ...", "", "", ""},
        {"Characterseditor1", "Characters editor ...", "", "", ""},
        {"MenuChangecharacter", "Change character ...", "", "", ""},
        {"MenuCMYKcolors", "Print Color Correction ...", "", "", ""},
        {"ExportLegend2", "Export Legend HTML (Symbol extra)...", "", "", ""},
        {"ExportLegend3", "Export Legend HTML (Symbol on Color)...", "", "", ""},
        {"ExportLegendXls", "Export Legend Excel (Symbol extra)...", "", "", ""},
        {"ExportLegendXlsOnColor", "Export Legend Excel (Symbol on Color)...", "", "", ""},
        {"ExportLegend1", "Export Legend CSV...", "", "", ""},
        {"AddAllPaletteColors", "Draw all Palette Colors into Design", "", "", ""},
        {"Kandrel", "Kandrel", "", "", "", true},
        // Profiles
        {"MenuProfileEditNames", "Edit Profiles...", "", "", ""},
        {"MenuProfileStandard", "Standard", "", "", "", true},
        {"MenuProfileUser01", "User Profile 01", "", "", "", true},
        {"MenuProfileUser02", "User Profile 02", "", "", "", true},
        {"MenuProfileUser03", "User Profile 03", "", "", "", true},
        {"MenuProfileUser04", "User Profile 04", "", "", "", true},
        {"MenuProfileUser05", "User Profile 05", "", "", "", true},
        {"MenuProfileUser06", "User Profile 06", "", "", "", true},
        {"MenuProfileUser07", "User Profile 07", "", "", "", true},
        {"MenuProfileUser08", "User Profile 08", "", "", "", true},
        {"MenuProfileUser09", "User Profile 09", "", "", "", true},
        {"MenuProfileUser10", "User Profile 10", "", "", "", true},
        {"MenuProfileUser11", "User Profile 11", "", "", "", true},
        {"MenuProfileUser12", "User Profile 12", "", "", "", true},
        {"MenuProfileUser13", "User Profile 13", "", "", "", true},
        {"MenuProfileUser14", "User Profile 14", "", "", "", true},
        {"MenuProfileUser15", "User Profile 15", "", "", "", true},
        {"MenuProfileUser16", "User Profile 16", "", "", "", true},
        {"MenuProfileUser17", "User Profile 17", "", "", "", true},
        {"MenuProfileUser18", "User Profile 18", "", "", "", true},
        // Help
        {"MenuIndex", "Index ...", "F1", "", ""},
        {"MenuHomepage", "Home page", "", "", ""},
        {"MenuAbout", "About ...", "", "", ""},
        {"MenuCheckForUpdates", "Check for updates ...", "", "", ""},
        // Tool bar only
        {"ButtonSelection", "", "", "selection", "Selection tool", true},
        {"ButtonView", "", "", "view-both", "Grid and symbols"},
        {"ButtonBackStitch", "", "", "backstitch-show", "Show back stitches", true},
        {"ButtonHighlight", "", "", "highlight", "Highlight specific color", true},
        {"ShadowToolButton", "Shadow On/Off", "", "shadow-window", "Shadow On/Off"},
        {"ButtonShadow", "", "", "shadow", "Shadow", true},
        {"ButtonZoomDec", "", "", "zoom-out", "Zoom out"},
        {"ButtonZoom", "200%", "", "", "Zoom"},
        {"ButtonZoomInc", "", "", "zoom-in", "Zoom in"},
        {"ButtonCursor", "", "", "cursor", "Cursor", true},
        {"ButtonDraw", "", "", "draw", "Draw", true},
        {"ButtonDrawQuarter", "", "", "quarter", "Quarter stitch", true},
        {"ButtonBackStitchDraw", "", "", "backstitch", "Back stitch", true},
        {"ButtonDrawLine", "", "", "line", "Line", true},
        {"ButtonDrawRectangle", "", "", "rectangle", "Rectangle", true},
        {"ButtonDrawCircle", "", "", "circle", "Circle", true},
        {"ButtonFill", "", "", "fill", "Fill", true},
        {"ButtonText", "", "", "text", "Text"},
        {"ButtonOutlineBorder", "", "", "outlineborder", "Outline border", true},
        {"ButtonInlineBorder", "", "", "inlineborder", "Inline border", true},
        {"ButtonKnot", "", "", "knot", "French knot", true},
        {"ButtonRhode", "", "", "rhode", "Rhodes stitch", true},
        {"ButtonOutline", "", "", "outline", "Outline", true},
        {"ButtonPipette", "", "", "pipette", "Pipette", true},
        {"ButtonErase", "", "", "erase", "Eraser", true},
        {"ButtonEraseFill", "", "", "erasefill", "Fill Eraser", true},
        {"ButtonInsert", "", "", "insert", "Insert row/column", true},
        {"DropDownPenSize", "", "", "pen1", "Size of pen in pixels"},
        {"DropDownColorTolerance", "", "", "tolerance", "Color Tolerance for Replacement"},
        {"DropDownFillFactor", "", "", "rectangle", "Empty rectangle"},
        {"ButtonReplaceSeries", "", "", "drawreplace", "Draw Replace Color", true},
        {"speedBtnColorReplace", "", "", "colorreplace", "Color Replace and Reduction Tool"},
        {"SpeedButton1", "", "", "colorreduce", "Automatic Seldom Color Remove Tool"},
        {"ButtonPalette", "Palette", "", "", "Palette", true},
        {"Button1", "Button1", "", "", ""},
        {"ButtonRotateRight", "", "", "rotate-right", "Rotate right"},
        {"ButtonRotateLeft", "", "", "rotate-left", "Rotate left"},
        {"ButtonMirrorHorz", "", "", "mirror-horz", "Mirror horizontal"},
        {"ButtonMirrorVert", "", "", "mirror-vert", "Mirror vertical"},
        {"ButtonLanguages", "", "", "languages", "Languages"},
        // Option menus of the drop-down buttons
        {"N11", "1 px", "", "pen1", "", true},
        {"N22", "2 px", "", "pen2", "", true},
        {"N32", "3 px", "", "pen3", "", true},
        {"N42", "4 px", "", "pen4", "", true},
        {"MenuItem1", "0", "", "tolerance", "", true},
        {"MenuItem2", "5", "", "tolerance", "", true},
        {"MenuItem3", "10", "", "tolerance", "", true},
        {"MenuItem4", "15", "", "tolerance", "", true},
        {"MenuRectangle", "Rectangle", "", "rectangle", ""},
        {"MenuFilledRectangle", "Filled rectangle", "", "rectangle-filled", ""},
        {"MenuCircle", "Circle", "", "circle", ""},
        {"MenuFilledCircle", "Filled circle", "", "circle-filled", ""},
        {"MenuCornerRound", "Corner round", "", "corner-round", ""},
        {"MenuCornerSharp", "Corner sharp", "", "corner-sharp", ""},
    };
    return table;
}

// Items name commands from MainCommandTable. An item name that has no action there is skipped
// without error. An empty item list, as for MenuLanguages, still makes a menu and registers it, so
// menu() can return it.
const std::vector<MainMenuDef> &MainMenuTable()
{
    static const std::vector<MainMenuDef> menus = {
        {"MenuFile", "File",
         {"MenuNew", "-", "MenuPicture", "MenuPixelArt", "MenuScreenShot", "MenuClipboard", "MenuConvertAiToTemplate", "-",
          "MenuTemplate", "MenuTemplateExamples", "OpenTemplateAs1", "-", "MenuSave", "MenuSaveAs", "-",
          "ExportDesignasXML1", "-", ">MenuReopen", "-", "MenuPrint", "-", "MenuExit"}},
        {"MenuEdit", "Edit",
         {"Undo1", "Redo1", "-", "MenuCut", "MenuCopy", "MenuPaste", "MenuMerge", "-", "MenuAddToLibrary"}},
        {"MenuViewTop", "View", {"MenuWizzard", "-", ">MenuView", "MenuRealPreview"}},
        {"MenuTools", "Tools",
         {"Library1", "Rhodeseditor1", "-", "MenuPatternSettings", "Options1", "-", "MenuEditPalette", "MenuNewPalette", "-",
          "Characterseditor1", "MenuChangecharacter", "-", "MenuCMYKcolors", "-", "ExportLegend2", "ExportLegend3",
          "ExportLegendXls", "ExportLegendXlsOnColor", "ExportLegend1", "-", "AddAllPaletteColors", "Kandrel"}},
        {"MenuProfiles", "Profiles",
         {"MenuProfileEditNames", "-", "MenuProfileStandard", "-", "MenuProfileUser01", "MenuProfileUser02",
          "MenuProfileUser03", "MenuProfileUser04", "MenuProfileUser05", "MenuProfileUser06", "MenuProfileUser07",
          "MenuProfileUser08", "MenuProfileUser09", "MenuProfileUser10", "MenuProfileUser11", "MenuProfileUser12",
          "MenuProfileUser13", "MenuProfileUser14", "MenuProfileUser15", "MenuProfileUser16", "MenuProfileUser17",
          "MenuProfileUser18"}},
        {"MenuHelp", "Help", {"MenuIndex", "-", "MenuHomepage", "MenuAbout", "MenuCheckForUpdates"}},
        {"MenuLanguages", "Languages", {}},
    };
    return menus;
}

// Three rows, each becoming its own QToolBar. Names are resolved through action(), so a menu item
// name or an alias both work. A name that resolves to no action, such as PanelColorReplace,
// becomes the two-well colour-replace panel instead of a button.
const std::vector<std::vector<const char *>> &MainToolBarRows()
{
    static const std::vector<std::vector<const char *>> rows = {
        {"ButtonNew", "-", "ButtonPicture", "ButtonPixelArt", "ButtonScreenShot", "ButtonClpBrdToTemplate",
         "ButtonAiToTemplate", "-", "ButtonOpen", "ButtonSave", "ButtonSaveAs", "-", "ButtonPrint", "ButtonSettings",
         "ButtonSettingsDesign", "-", "BUndo", "BRedo", "-", "ButtonSelection", "ButtonCut", "ButtonCopy", "ButtonPaste",
         "ButtonMerge"},
        {"ButtonView", "ButtonBackStitch", "ButtonHighlight", "ButtonRealPreview", "ShadowToolButton", "ButtonShadow", "-",
         "ButtonZoomDec", "ButtonZoom", "ButtonZoomInc", "ButtonCursor", "-", "ButtonDraw", "ButtonDrawQuarter", "-",
         "ButtonBackStitchDraw", "ButtonDrawLine", "ButtonDrawRectangle", "ButtonDrawCircle", "ButtonFill", "ButtonText",
         "ButtonOutlineBorder", "ButtonInlineBorder", "ButtonKnot", "ButtonRhode"},
        {"ButtonOutline", "ButtonPipette", "ButtonErase", "ButtonEraseFill", "ButtonInsert", "-", "DropDownPenSize",
         "DropDownColorTolerance", "DropDownFillFactor", "-", "ButtonReplaceSeries", "PanelColorReplace", "speedBtnColorReplace",
         "SpeedButton1", "ButtonPalette", "-",
         "ButtonRotateRight", "ButtonRotateLeft", "ButtonMirrorHorz", "ButtonMirrorVert", "-", "ButtonLanguages"},
    };
    return rows;
}

// For example, "ButtonSave" maps to "MenuSave", so action("ButtonSave") returns the Save menu
// action, and disabling or checking one also changes the other.
const QHash<QString, QString> &ToolButtonAliases()
{
    static const QHash<QString, QString> aliases = {
        {"ButtonNew", "MenuNew"},
        {"ButtonPicture", "MenuPicture"},
        {"ButtonPixelArt", "MenuPixelArt"},
        {"ButtonScreenShot", "MenuScreenShot"},
        {"ButtonClpBrdToTemplate", "MenuClipboard"},
        {"ButtonAiToTemplate", "MenuConvertAiToTemplate"},
        {"ButtonOpen", "MenuTemplate"},
        {"ButtonSave", "MenuSave"},
        {"ButtonSaveAs", "MenuSaveAs"},
        {"ButtonPrint", "MenuPrint"},
        {"ButtonSettings", "Options1"},
        {"ButtonSettingsDesign", "MenuPatternSettings"},
        {"BUndo", "Undo1"},
        {"BRedo", "Redo1"},
        {"ButtonCut", "MenuCut"},
        {"ButtonCopy", "MenuCopy"},
        {"ButtonPaste", "MenuPaste"},
        {"ButtonMerge", "MenuMerge"},
        {"ButtonRealPreview", "MenuRealPreview"},
    };
    return aliases;
}

// ---------------------------------------------------------------------------

QAction *MainActions::makeAction(QWidget *parent, const MainCommandDef &def)
{
    // Text falls back to the hint when the caption is empty: ButtonDraw has caption "" and hint
    // "Draw", so its action reads "Draw".
    const QString caption = QString::fromUtf8(def.caption);
    const QString hint = QString::fromUtf8(def.hint);
    auto *a = new QAction(caption.isEmpty() ? hint : caption, parent);
    a->setObjectName(QString::fromLatin1(def.name));
    // The shortcut text is parsed as PortableText, so "Ctrl+Shift+S" reads the same under any
    // locale. WindowShortcut lets it fire whenever the main window is active.
    if (*def.shortcut) {
        a->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // The icon name "new" becomes the resource path ":/icons/new.svg". An empty icon field leaves
    // the action with no icon.
    if (*def.icon)
        a->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(def.icon))));
    // The tool tip prefers the hint and falls back to the caption. The status bar shows the same
    // text.
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setStatusTip(a->toolTip());
    a->setCheckable(def.checkable);
    // Tool-bar buttons show a short caption beside the picture when they have one.
    a->setIconText(hint.isEmpty() ? caption : hint);
    return a;
}

MainActions::MainActions(QMainWindow *window)
{
    // Every action is created before any menu or tool bar, because both look actions up by name.
    // The actions are parented to the window, which therefore owns them.
    for (const auto &def : MainCommandTable())
        m_actions.insert(QString::fromLatin1(def.name), makeAction(window, def));

    for (const auto &m : MainMenuTable()) {
        // Menus appear on the menu bar in table order, and each is registered under its table name
        // for menu().
        QMenu *menu = window->menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        m_menus.insert(menu->objectName(), menu);
        for (const char *item : m.items) {
            const QString name = QString::fromLatin1(item);
            if (name == QLatin1String("-")) {
                menu->addSeparator();
            } else if (name.startsWith(QLatin1Char('>'))) {
                const QString sub = name.mid(1);
                QMenu *child = menu->addMenu(sub == QLatin1String("MenuReopen") ? QStringLiteral("Reopen ...")
                                                                                : QStringLiteral("Grid and symbols"));
                child->setObjectName(sub);
                m_menus.insert(sub, child);
                // The submenu's own menuAction gets Ctrl+R. Adding it to the window makes the
                // shortcut fire while the File menu is closed. The lambda pops the list up only
                // when it is not already shown and has entries, so an empty recent-files list does
                // nothing.
                if (sub == QLatin1String("MenuReopen")) {
                    // Ctrl+R opens the list of recent files where the pointer is.
                    QAction *open = child->menuAction();
                    open->setObjectName(QStringLiteral("MenuReopenAction"));
                    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+R"), QKeySequence::PortableText));
                    open->setShortcutContext(Qt::WindowShortcut);
                    window->addAction(open);
                    QObject::connect(open, &QAction::triggered, child, [child] {
                        if (!child->isVisible() && !child->isEmpty())
                            child->popup(QCursor::pos());
                    });
                }
                // The same four view actions are added here. The ButtonView drop-down later reuses
                // this very menu, so the tool bar and the View menu offer identical items.
                if (sub == QLatin1String("MenuView")) {
                    child->setIcon(QIcon(QStringLiteral(":/icons/view-both.svg")));
                    for (const char *v : {"MenuNone", "OnOff1", "OffOn1", "MenuGridSymbols"})
                        child->addAction(m_actions.value(QString::fromLatin1(v)));
                }
            } else if (QAction *a = m_actions.value(name)) {
                menu->addAction(a);
            }
        }
    }
    // Both names are in the command table, so value() returns an action. They stay registered and
    // reachable by name while hidden.
    m_actions.value(QStringLiteral("MenuWizzard"))->setVisible(false);
    m_actions.value(QStringLiteral("Kandrel"))->setVisible(false);
    // The Aida palette's button is part of the window but kept out of sight.
    window->addAction(m_actions.value(QStringLiteral("Button1")));
    m_actions.value(QStringLiteral("Button1"))->setVisible(false);

    // Option pop-ups of the drop-down buttons.
    auto popup = [&](const char *name, std::initializer_list<const char *> items) {
        auto *p = new QMenu(window);
        p->setObjectName(QString::fromLatin1(name));
        for (const char *i : items)
            p->addAction(m_actions.value(QString::fromLatin1(i)));
        m_menus.insert(p->objectName(), p);
    };
    popup("PopupPenSize", {"N11", "N22", "N32", "N42"});
    popup("PopupColorTolerance", {"MenuItem1", "MenuItem2", "MenuItem3", "MenuItem4"});
    popup("PopupRectangle", {"MenuRectangle", "MenuFilledRectangle"});
    popup("PopupCircle", {"MenuCircle", "MenuFilledCircle"});
    popup("PopupOutlineBorder", {"MenuCornerRound", "MenuCornerSharp"});
    popup("PopupMenu1", {});   // zoom steps, filled by the chart view
    popup("PopupShadow", {});  // ghost strengths, filled by the window

    // Each row after the first starts with a tool-bar break, so the three rows stack as three
    // lines in the top area with two breaks.
    bool first = true;
    for (const auto &row : MainToolBarRows()) {
        if (!first)
            window->addToolBarBreak();
        first = false;
        auto *bar = new QToolBar(window);
        // The size is read before the append, so the bars are named ToolBar1_1, ToolBar1_2 and
        // ToolBar1_3.
        bar->setObjectName(QStringLiteral("ToolBar1_%1").arg(m_toolBars.size() + 1));
        // The bars are fixed in place and icon-only at 24×24. Buttons that need text get a
        // different style after all rows are built.
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(24, 24));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        window->addToolBar(Qt::TopToolBarArea, bar);
        m_toolBars.append(bar);
        for (const char *item : row) {
            const QString name = QString::fromLatin1(item);
            if (name == QLatin1String("-")) {
                bar->addSeparator();
                continue;
            }
            // action() resolves aliases, so "ButtonSave" places the Save menu action on the bar.
            QAction *a = action(name);
            // Reached for any row name with no action. Each of the two wells is a framed 24×24
            // label with background filling on, so its palette colour shows as a swatch.
            if (!a) {
                // The colour-replace panel: two wells, new colour left, old colour right.
                auto *panel = new QWidget(bar);
                panel->setObjectName(name);
                auto *lay = new QHBoxLayout(panel);
                lay->setContentsMargins(2, 2, 2, 2);
                lay->setSpacing(2);
                for (const char *side : {"PanelColRepNew", "PanelColRepOld"}) {
                    auto *well = new QLabel(panel);
                    well->setObjectName(QString::fromLatin1(side));
                    well->setFixedSize(24, 24);
                    well->setFrameShape(QFrame::Box);
                    well->setAutoFillBackground(true);
                    lay->addWidget(well);
                }
                bar->addWidget(panel);
                continue;
            }
            bar->addAction(a);
            // The tool bar makes a QToolButton for each action. Renaming it to the row name keys
            // m_buttons by button names, so button("ButtonSave") finds it but button("MenuSave")
            // does not.
            auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a));
            if (!b)
                continue;
            b->setObjectName(name);
            m_buttons.insert(name, b);
        }
    }
    // Text buttons.
    if (auto *b = m_buttons.value(QStringLiteral("ButtonPalette")))
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // ButtonZoom shows its caption "200%" as text only. ShadowToolButton is set to icon only.
    for (const char *t : {"ButtonZoom", "ShadowToolButton"})
        if (auto *b = m_buttons.value(QString::fromLatin1(t)))
            b->setToolButtonStyle(t == QLatin1String("ButtonZoom") ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // An empty menuName keeps whatever menu the button has and sets only the pop-up mode.
    // ButtonRhode gets its menu from refreshRhodePopup. InstantPopup opens the menu on any click;
    // MenuButtonPopup lets the main part trigger the action and the arrow open the menu.
    auto dropDown = [&](const char *button, const char *menuName, QToolButton::ToolButtonPopupMode mode) {
        if (auto *b = m_buttons.value(QString::fromLatin1(button))) {
            if (*menuName)
                b->setMenu(m_menus.value(QString::fromLatin1(menuName)));
            b->setPopupMode(mode);
        }
    };
    dropDown("ButtonView", "MenuView", QToolButton::InstantPopup);
    dropDown("ButtonZoom", "PopupMenu1", QToolButton::InstantPopup);
    dropDown("ButtonShadow", "PopupShadow", QToolButton::MenuButtonPopup);
    dropDown("DropDownPenSize", "PopupPenSize", QToolButton::InstantPopup);
    dropDown("DropDownColorTolerance", "PopupColorTolerance", QToolButton::InstantPopup);
    dropDown("DropDownFillFactor", "PopupRectangle", QToolButton::InstantPopup);
    dropDown("ButtonRhode", "", QToolButton::MenuButtonPopup);
}

// The direct name is tried first, then the alias. For example, "BUndo" is not in m_actions, its
// alias is "Undo1", so the Undo action is returned. A name that is neither gives null.
QAction *MainActions::action(const QString &name) const
{
    if (QAction *a = m_actions.value(name))
        return a;
    const QString alias = ToolButtonAliases().value(name);
    return alias.isEmpty() ? nullptr : m_actions.value(alias);
}

QMenu *MainActions::menu(const QString &name) const { return m_menus.value(name); }

QToolButton *MainActions::button(const QString &name) const { return m_buttons.value(name); }

// The action's object name is recorded, not the name passed in, so "ButtonPrint" and "MenuPrint"
// share one entry. The action is disabled at once, and unknown names are skipped.
void MainActions::setUnavailable(const QStringList &names)
{
    for (const QString &n : names) {
        QAction *a = action(n);
        if (!a)
            continue;
        m_unavailable.insert(a->objectName());
        a->setEnabled(false);
    }
}

// This only lifts the block and does not re-enable. The action stays disabled until the next
// setEnabled(name, true).
void MainActions::setAvailable(const QStringList &names)
{
    for (const QString &n : names)
        if (QAction *a = action(n))
            m_unavailable.remove(a->objectName());
}

// Unknown names report false.
bool MainActions::isAvailable(const QString &name) const
{
    QAction *a = action(name);
    return a && !m_unavailable.contains(a->objectName());
}

// For example, after setUnavailable({"ButtonPrint"}), setEnabled("MenuPrint", true) leaves Print
// disabled, because both names resolve to the same action.
void MainActions::setEnabled(const QString &name, bool on)
{
    if (QAction *a = action(name))
        a->setEnabled(on && !m_unavailable.contains(a->objectName()));
}

void MainActions::setEnabled(const QStringList &names, bool on)
{
    for (const QString &n : names)
        setEnabled(n, on);
}

// Checked state is not gated by availability. Unknown names are ignored.
void MainActions::setChecked(const QString &name, bool on)
{
    if (QAction *a = action(name))
        a->setChecked(on);
}
