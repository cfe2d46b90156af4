/*
 * Implements the document object's state changes. It covers saved/unsaved tracking, the save
 * question in Check, background-colour and symbol-set changes, and setters that store a value and
 * then push it to the main window through documentObserver(). Undo entries go through
 * documentUndoActions() only when a recorder is installed; without one, changePalette and
 * reduceColors do nothing. Check reads the RecentFiles global and SavePath to choose the save
 * dialog's starting folder.
 */
#include "document/object/stitch.h"

#include "document/symbols/characters.h"
#include "document/object/documentobserver.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>


std::unique_ptr<TStitch> StitchDoc;
QStringList RecentFiles;
QStringList LanguageList;
bool AllowQuarterOverCross = false;
bool UpdateCheckDue = false;

TStitch::TStitch()
{
    FProfileNumber = 0;
    FProfileTitle = QStringLiteral("Standard");
    BackGroundColor = TColor32(0xFFFFFFFFu);
    backGroundMode = bgmNormal;
    // Draw colour and pen size go through their setters, so the observer installed at construction
    // time is told about them.
    setDrawcolor(TColor32(0));
    setPensize(1);
    designGrid = 3.0;
    len = 0.006;
    backlen = 0.003;
    baseLen = 0.08;
    // The 36 digits and letters repeated five times give a 180-character default symbol string.
    defaultCharacters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ").repeated(5);
    FileNameAssigned = false;
}

TStitch::~TStitch() = default;

// Going through setFileSaved also re-enables the save controls.
void TStitch::Change() { setFileSaved(false); }

void TStitch::NewFile()
{
    setFileSaved(false);
    FileNameAssigned = false;
}

void TStitch::OpenFile(const QString &filename)
{
    // The saved state is set before the name, so the caption refresh triggered by setFilename sees
    // both new values.
    setFileSaved(true);
    setFilename(filename);
    FileNameAssigned = true;
}

// Returns true when the caller may go on: the design was already saved, the user answered No
// (changes dropped), or the save succeeded. Cancel, or a cancelled save dialog, returns false. The
// silent default observer answers Cancel, so without a main window an unsaved design always
// blocks.
bool TStitch::Check()
{
    if (fileSaved())
        return true;
    DocumentObserver *obs = documentObserver();
    const YesNoCancel answer = obs->askYesNoCancel(obs->TranslateText(QStringLiteral("Data is not saved, save now?")));
    if (answer == YesNoCancel::Cancel)
        return false;
    if (answer == YesNoCancel::No)
        return true;
    // An imported chart keeps its own name until saved as a design: writing a
    // design file under it would destroy the chart file.
    const bool importedChart = QFileInfo(ffilename).suffix().compare(QLatin1String("kpx"), Qt::CaseInsensitive) == 0;
    if (!FileNameAssigned || importedChart) {
        // The dialog starts in the folder of the newest recent file, or in SavePath when there is
        // none.
        const QString folder = RecentFiles.isEmpty() ? SavePath : QFileInfo(RecentFiles.first()).absolutePath();
        const std::optional<QString> chosen = obs->saveDialog(ffilename, folder);
        if (!chosen)
            return false;
        setFilename(*chosen);
        FileNameAssigned = true;
    }
    // If saveDesign throws, setFileSaved(true) is skipped and the design stays marked unsaved.
    obs->saveDesign(ffilename);
    setFileSaved(true);
    return true;
}

bool TStitch::IsLogoSet() const { return PrintSettings.IsBannerImageSet(itLogo, false); }

bool TStitch::DesignHasSpecialColorSeries() const
{
    // Returns true at the first colour whose series marker is not in the listed set. An empty
    // Colors gives false.
    for (const auto &[key, info] : Colors) {
        switch (info.colorSeriesMarker) {
        case 0: case 30: case 40: case 50: case 300: case 400: case 500:
            break;
        default:
            return true;
        }
    }
    return false;
}

namespace {
// Replaces every cell equal to `from` with `to`, row by row, and lists the cells.
QList<QPoint> replaceCells(const RasterAccess &raster, quint32 from, quint32 to)
{
    QList<QPoint> cells;
    // The default observer returns an empty raster, which yields an empty list and changes
    // nothing.
    if (!raster.pixels || raster.width <= 0 || raster.height <= 0)
        return cells;
    for (int y = 0; y < raster.height; ++y) {
        // The row offset is computed in qsizetype, so large rasters cannot overflow int.
        quint32 *row = raster.pixels + qsizetype(y) * raster.width;
        for (int x = 0; x < raster.width; ++x) {
            if (row[x] == from) {
                row[x] = to;
                cells.append(QPoint(x, y));
            }
        }
    }
    return cells;
}
}  // namespace

void TStitch::changeBackgroundColor(TColor32 C)
{
    // An unchanged colour records no undo entry and triggers no redraw.
    if (C == BackGroundColor)
        return;
    DocumentObserver *obs = documentObserver();
    const QList<QPoint> cells = replaceCells(obs->finalBitmap(), BackGroundColor.value, C.value);
    const QList<QPoint> quarterCells = replaceCells(obs->qBitmap(), BackGroundColor.value, C.value);
    obs->gridColorsRefresh();
    // Recorded before BackGroundColor is overwritten, so the recorder still receives the old
    // colour along with the changed cells of both rasters.
    if (DocumentUndoActions *undo = documentUndoActions())
        undo->actionChangebackgroundColor(cells, quarterCells, BackGroundColor, C);
    BackGroundColor = C;
    obs->updateColorPanels();
    obs->drawBitmapOnImage();
}

void TStitch::changePalette(const QString &newPalette, int colorSeriesMarker)
{
    if (DocumentUndoActions *undo = documentUndoActions())
        undo->actionChangePalette(newPalette, colorSeriesMarker);
}

void TStitch::reduceColors(int newCount)
{
    if (DocumentUndoActions *undo = documentUndoActions())
        undo->actionReduceColors(newCount);
}

void TStitch::changeCharacters(const TCharacterInfo &ci)
{
    // at() throws for an unknown set name before chars or the symbol layer are touched.
    const TCharacterInfo &set = fcharacters.at(ci.Name);  // throws before anything changes
    // The first call creates the symbol set; later calls reuse the same shared object and
    // overwrite its list.
    if (!chars)
        chars = std::make_shared<TCharacters>(set.characters);
    chars->fcharacterslist = set.characters;
    chars->setCharsName(ci.Name);
    const qsizetype n = set.characters.size();
    // CharsUsed gets one entry per character of the new set.
    chars->CharsUsed.resize(n);
    chars->setFontSettings(ci.FontSettings);
    DocumentObserver *obs = documentObserver();
    // The old layer is freed before drawing, so the new symbols and font settings are used.
    obs->freeAndNilSymbolsLayer();
    obs->drawSymbolsLayer();
}

// ---- property setters ----

void TStitch::setFileSaved(bool value)
{
    ffilesaved = value;
    // The save controls are enabled exactly while the design is unsaved.
    documentObserver()->setSaveControlsEnabled(!value);
}

void TStitch::setFilename(const QString &value)
{
    ffilename = value;
    documentObserver()->setFormCaption();
}

void TStitch::setColorsname(const QString &value)
{
    fcolorsName = value;
    DocumentObserver *obs = documentObserver();
    // Panel 2 always shows the palette name; panel 4 is updated only when ColorPalettes holds that
    // name.
    obs->setStatusPanelText(2, obs->TranslateText(QStringLiteral("Palette")) + QStringLiteral(": ") + value);
    // A name that is no loaded palette leaves the colour-count panel as it was.
    if (const TColorDictionary *palette = ColorPalettes.find(value))
        obs->setStatusPanelText(4, obs->TranslateText(QStringLiteral("Available Colors")) + QStringLiteral(": ")
                                       + QString::number(palette->size()));
}

void TStitch::setDrawcolor(TColor32 value)
{
    fdrawcolor = value;
    const TColorInfo *info = Colors.find(value);
    // A colour that is not in Colors is still stored, but the window is not updated.
    if (!info)
        return;
    DocumentObserver *obs = documentObserver();
    // The change-character menus are enabled only when the colour is used at least once.
    obs->setChangeCharacterEnabled(info->colorCount > 0);
    if (obs->isHighlightMode())
        obs->highlight();
    obs->selectColorRow(value);
}

void TStitch::setPensize(int value)
{
    fPenSize = value;
    // Only sizes 1 to 4 have a picture: size 2 gives image 58. Other sizes are stored without
    // changing the button.
    if (value >= 1 && value <= 4)
        documentObserver()->setPenSizeImage(56 + value);
}

void TStitch::setColortolerance(int value)
{
    fColorTolerance = value;
    int image = -1;
    // Only tolerances 0, 5, 10 and 15 have pictures; 10 gives 134. Any other value is stored and
    // then returns without touching the button.
    switch (value) {
    case 0: image = 132; break;
    case 5: image = 133; break;
    case 10: image = 134; break;
    case 15: image = 135; break;
    default: return;
    }
    documentObserver()->setColorToleranceImage(image);
}

void TStitch::setCharMapping(TCharMapping value)
{
    // Setting the same mapping again asks nothing.
    if (value == FCharMapping)
        return;
    // The new mapping is stored before the question, so answering No keeps it; it is written to
    // the settings by WriteGeneralSettings.
    FCharMapping = value;
    DocumentObserver *obs = documentObserver();
    const bool exitProgram = obs->askExitProgram(
        obs->TranslateText(QStringLiteral(
            "Symbols/Color Method changed. You need to exit and re-start the program to make the new setting active.")),
        obs->TranslateText(QStringLiteral("Exit Program")), obs->TranslateText(QStringLiteral("No")));
    if (exitProgram)
        obs->closeMainWindow();
}

void TStitch::setGridLinesColor(TColor value)
{
    FGridLinesColor = value;
    // Grid colour changes are shown at once by redrawing the grid.
    documentObserver()->redrawGrid();
}

void TStitch::setGrid10LineColor(TColor value)
{
    FGrid10LineColor = value;
    documentObserver()->redrawGrid();
}
