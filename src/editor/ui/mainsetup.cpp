// The main window's creation set-up and the new empty design: the routine
// every command that replaces the open design runs again.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <cmath>

#include "document/symbols/characters.h"
#include "document/symbols/characterscatalogue.h"
#include "document/base/numeric.h"
#include "document/palettes/palettecatalogue.h"
#include "document/files/rhodescatalogue.h"
#include "document/object/stitch.h"
#include "document/symbols/symbolfonts.h"
#include "document/base/textcodec.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/designcolors.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"
#include "services/ui/translationmanagervcl.h"

// Filled by LoadRhodesCatalogue during set-up. CurrentRhode is its first entry, or stays reset
// when the catalogue is empty.
QList<TRhodePtr> RhodesCatalogue;
TRhodePtr CurrentRhode;

namespace {
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }
}  // namespace

// Any step of the set-up that throws ends it there, and the remaining steps are skipped.
// Character-set errors show their own message, and other std::exception texts are read as local
// 8-bit. Other exception types are not caught here.
void TFMain::FormCreate(bool fromCreation)
{
    try {
        runSetUp(fromCreation);
    } catch (const ECharacterSetError &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
}

void TFMain::runSetUp(bool fromCreation)
{
    // 1. Placement, the first time only.
    if (!FSized) {
        // With no primary screen or no stored placement, the geometry is left untouched, but
        // FSized is still set so later runs skip this step.
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            if (auto placement = TStitch::GetWindowState(screen->geometry(), screen->availableGeometry())) {
                setGeometry(placement->bounds);
                if (placement->maximized)
                    setWindowState(Qt::WindowMaximized);
            }
        }
        FSized = true;
    }
    // 3.-10.
    CellShape = 0;
    UpdateCheckDone = false;
    UpdateCheckDue = false;
    GhostWindowMode = 0;
    RecentFiles.clear();
    LanguageList.clear();
    openedPicture = false;

    // 11. A new document object reads every setting.
    StitchDoc.reset();
    // The old document is destroyed before the new one is built, and m_colors is pointed at the
    // new one straight away.
    StitchDoc = std::make_unique<TStitch>();
    m_colors->setDocument(StitchDoc.get());
    StitchDoc->setFileSaved(false);
    StitchDoc->ReadGeneralSettings();

    // 12. Profiles menu.
    UpdateProfileMenu();

    // 13.-17. Translation.
    TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
    const QString langDir = StitchDoc->LanguagesPath;
    // The stored folder is used only when it is set and names an existing directory; otherwise an
    // empty path is passed.
    tm->SetLanguagesDir(!langDir.isEmpty() && QFileInfo(langDir).isDir() ? langDir : QString());
    const QStringList codes = tm->CheckLoadAvailableLanguages();
    const QString language = TTranslationManagerVcl::ResolveStartLanguage(StitchDoc->DefaultLanguage, codes);
    tm->SetLanguageCode(language);
    chooseHelpFile(language);
    if (QMenu *menu = m_actions->menu(QStringLiteral("MenuLanguages")))
        tm->SetupLanguageMenu(menu, codes, language, 24, 16);
    tm->TranslateUI(this);
    // Later language changes from the menu come back through TM_LanguageChanged.
    tm->SetOnLanguageChanged([this](TTranslationManagerVcl *, const QString &code) { TM_LanguageChanged(code); });

    // 18. Cell size from the zoom.
    m_chart->SetCellWidthAndHeight(m_chart->zoom());

    // 19.-20. Catalogues: a failing "Default.chr" ends the set-up here.
    // Sets and palettes that cannot be read are skipped and named in the info box.
    LoadCharacterSets(StitchDoc->CharactersFolders(), StitchDoc->characters());
    // All unreadable palettes are reported in one info box, one name per CRLF-separated line.
    const QStringList skippedPalettes = LoadPalettes(*StitchDoc);
    if (!skippedPalettes.isEmpty())
        ShowInfoMessage(tr_(QStringLiteral("These palettes were not loaded:")) + QStringLiteral("\r\n") +
                        skippedPalettes.join(QStringLiteral("\r\n")));

    // 22.-26. Undo history, element lists and the Rhodes catalogue.
    m_undo = std::make_unique<TActions>(m_undoTarget, &m_undoTarget);
    m_model.DesignBackStitches.clear();
    m_model.DesignRhodes.clear();
    m_model.DesignFrenchKnots.clear();
    m_ownPicture.clear();
    RhodesCatalogue.clear();
    CurrentRhode.reset();
    QString rhodesError;
    // The note appears only when loading fails with a message. A failure without text goes to the
    // branch below, like a success.
    if (!LoadRhodesCatalogue(StitchDoc->RhodesFolders(), RhodesCatalogue, &rhodesError) && !rhodesError.isEmpty()) {
        // The status bar keeps one row: a short note there, the reader's whole
        // message (which file, what is wrong where) in the notice box and as
        // the note's tool tip.
        setStatusPanel(7, tr_(QStringLiteral("Rhodes catalogue not read")));
        m_status[7]->setToolTip(rhodesError);
        ShowInfoMessage(rhodesError);
    } else if (!m_status[7]->toolTip().isEmpty()) {
        setStatusPanel(7, QString());
        m_status[7]->setToolTip(QString());
    }
    if (!RhodesCatalogue.isEmpty())
        CurrentRhode = RhodesCatalogue.first();
    refreshRhodePopup();
    // The button shows the shape a click places.
    RhodeButtonUpdateImage(0);

    // 29. Interface reset.
    ResetGUI();

    // 30.-31. The command-line design, else a new empty one.
    bool opened = false;
    // m_openingStartFile is true only for the duration of the call, and it is reset before an
    // exception is passed on.
    if (fromCreation && openCommandLineFile) {
        m_openingStartFile = true;
        try {
            opened = openCommandLineFile();
        } catch (...) {
            m_openingStartFile = false;
            throw;
        }
        m_openingStartFile = false;
    }
    // Without a command-line design, a 50 by 50 design is built from the stored defaults.
    if (!opened)
        CreateNewTemplate(50, 50, StitchDoc->GridSizeDefault, StitchDoc->DiamondShapeRoundDefault,
                          StitchDoc->defaultPalette, StitchDoc->defaultCharacters);

    // 32.-40.
    BorderCornersSharp = true;
    setToolMode(modDraw);
    UpdateGUI();
    // The fresh design starts out marked as saved.
    StitchDoc->setFileSaved(true);
    // The zoom index is set after the design exists; the cell size in step 18 came from the zoom
    // as it was then.
    m_chart->setZoomIndex(6);
    RegisterSymbolFonts(StitchDoc->FontsPath, [this](const QString &m) { showError(m); });
    m_chart->ShadowAlpha = 50;
    if (UpdateCheckDue)
        TimerCheckForUpdates.start();
}

void TFMain::TM_LanguageChanged(const QString &code)
{
    // Nothing changes without a document, or when the code matches the stored language regardless
    // of case.
    if (!StitchDoc || StitchDoc->DefaultLanguage.compare(code, Qt::CaseInsensitive) == 0)
        return;
    StitchDoc->DefaultLanguage = code;
    chooseHelpFile(code);
    // The status texts were built in the old language.
    StitchDoc->setColorsname(StitchDoc->colorsname());
    if (StitchDoc->chars)
        StitchDoc->chars->setCharsName(StitchDoc->chars->CharsName());
    m_colorPanel->UpdateColorPanels();
    ShowSizeOnStatusBar();
    // A design not yet saved is named in the language of the moment.
    if (!StitchDoc->FileNameAssigned && !untitledFileName.isEmpty() && StitchDoc->filename() == untitledFileName) {
        untitledFileName = tr_(QStringLiteral("New file")) + QStringLiteral(".vmd");
        StitchDoc->setFilename(untitledFileName);
    }
}

void TFMain::UpdateProfileMenu()
{
    const int current = StitchDoc ? StitchDoc->ProfileNumber() : 0;
    // Covers 19 items: Standard at 0 and user profiles 1 to 18, named with two digits, so 7 gives
    // MenuProfileUser07. Items not found are skipped.
    for (int i = 0; i <= 18; ++i) {
        const QString name = i == 0 ? QStringLiteral("MenuProfileStandard") : QStringLiteral("MenuProfileUser%1").arg(i, 2, 10, QLatin1Char('0'));
        QAction *a = m_actions->action(name);
        if (!a)
            continue;
        a->setChecked(i == current);
        if (StitchDoc)
            a->setText(i == 0 ? QStringLiteral("Standard") : StitchDoc->GetProfileTitle(i));
    }
}

// A new empty design of X by Y cells with the named palette and symbol set;
// a name that is not loaded gives the smallest loaded name.
void TFMain::CreateNewTemplate(int X, int Y, double desGrid, bool shapeRound, const QString &palette,
                               const QString &symbolSet)
{
    // A document is created only if none exists; an existing one is reset field by field below.
    if (!StitchDoc)
        StitchDoc = std::make_unique<TStitch>();
    m_colors->setDocument(StitchDoc.get());
    TStitch &doc = *StitchDoc;
    doc.designGrid = desGrid;
    doc.DiamondShapeRound = shapeRound;
    // The background is set to opaque white.
    doc.BackGroundColor = TColor32(0xFFFFFFFFu);
    doc.fileMode = fmNew;
    ResetGUI();
    doc.Title = doc.DefaultTitle;
    doc.comment.clear();
    m_chart->setShowGhostLayer(false);
    m_chart->GhostBitmap = QImage();
    doc.ghostPictureAvailable = 0;
    setGhostLoaded(false);
    m_model.DesignBackStitches.clear();
    m_model.DesignFrenchKnots.clear();
    m_model.DesignRhodes.clear();

    doc.Colors.clear();
    QString paletteName = palette;
    // The fallback picks the smallest name by QString ordering; for example, from "B" and "A" it
    // takes "A". An empty catalogue leaves the name empty, and then no colours are added.
    if (!doc.ColorPalettes.contains(paletteName)) {
        paletteName.clear();
        for (const auto &item : doc.ColorPalettes)
            if (paletteName.isEmpty() || item.first < paletteName)
                paletteName = item.first;
    }
    doc.setColorsname(paletteName);
    if (const auto *pal = doc.ColorPalettes.find(paletteName)) {
        for (const auto &[key, info] : *pal) {
            TColorInfo c = info;
            // Under dynamic mapping every copied colour starts with no symbol (index -1).
            if (doc.CharMapping() == cmDynamic)
                c.symbolIndex = -1;
            doc.Colors.add(key, c);
        }
    }
    // The first colour of the palette becomes the draw colour.
    if (!doc.Colors.isEmpty())
        doc.setDrawcolor(doc.Colors.itemAt(0).first);
    doc.setUsedColors(0);

    m_model.setSize(X, Y);

    QString setName = symbolSet;
    if (!doc.characters().contains(setName)) {
        setName.clear();
        for (const auto &item : doc.characters())
            if (setName.isEmpty() || item.first < setName)
                setName = item.first;
    }
    // A set that cannot be found leaves doc.chars as it was.
    if (const TCharacterInfo *ci = doc.characters().find(setName)) {
        doc.chars = std::make_shared<TCharacters>(ci->characters);
        doc.chars->setCharsName(ci->Name);
        doc.chars->setFontSettings(ci->FontSettings);
        doc.chars->ffontcharset = ci->fontCharset;
    }

    refreshChartSource();
    m_chart->setDesignSize(X, Y);
    openedPicture = false;
    // The untitled name is kept so that TM_LanguageChanged can recognise it and rename it in the
    // new language.
    untitledFileName = tr_(QStringLiteral("New file")) + QStringLiteral(".vmd");
    doc.setFilename(untitledFileName);
    doc.FileNameAssigned = false;
    doc.setFileSaved(true);

    m_chart->CreateQStitchesLayer();
    m_chart->ImageResize();
    m_chart->CreateGridLayer();
    m_chart->drawGrid();
    m_chart->drawBitmapOnImage();
    m_chart->setBackStitchesVisible(true);
    m_actions->setChecked(QStringLiteral("ButtonBackStitch"), true);

    m_colorPanel->LoadAvailableSeriesIntoCombo(false);
    m_colorPanel->CreateColorSymbols();
    if (!doc.Colors.isEmpty())
        m_colorPanel->setDrawColor(doc.drawcolor());
    m_colorPanel->UpdateColorPanels();
    UpdateGUI();
    ShowSizeOnStatusBar();
    setFormCaption();
}

void TFMain::CreateNewTemplate(int width, int height)
{
    if (!StitchDoc) {
        // Without a document the grid is 0 and not round, and the empty names force the
        // smallest-name fallback for both the palette and the symbol set.
        CreateNewTemplate(width, height, 0.0, false, QString(), QString());
        return;
    }
    CreateNewTemplate(width, height, StitchDoc->GridSizeDefault, StitchDoc->DiamondShapeRoundDefault,
                      StitchDoc->defaultPalette, StitchDoc->defaultCharacters);
}

void TFMain::setFormCaption()
{
    // The caption is a fixed prefix, then the file name without its folder, then " - " and the
    // title when there is one.
    QString caption = QStringLiteral("BRANDEL Velmora v8 - ");
    if (StitchDoc) {
        caption += QFileInfo(StitchDoc->filename()).fileName();
        if (!StitchDoc->Title.isEmpty())
            caption += QStringLiteral(" - ") + StitchDoc->Title;
    }
    setWindowTitle(caption);
}
