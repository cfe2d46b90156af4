// The main window's design files: loading a read design file into the open
// design, writing the open design, Open, Save, Save As and the recent files.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>

#include "document/characters.h"
#include "document/designfile.h"
#include "document/stitch.h"
#include "editor/chartview.h"
#include "editor/colorpanel.h"
#include "editor/designcolors.h"
#include "editor/mainactions.h"
#include "editor/mainform.h"
#include "services/messagedlgform.h"
#include "services/translationmanagervcl.h"

namespace {
// Passes every user-visible string through the translation manager singleton.
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

// Compares the name case-insensitively with the listed symbol font names; LoadVMC swaps a match
// for the current symbol font.
bool isOldSymbolFont(const QString &name)
{
    for (const char *f : {"BrandelArtSymbols200", "BrandelStitchSymbols", "BrandelArtSymbols110", "BrandelArtSymbols"})
        if (name.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
}  // namespace

// Lower case; SaveTargetName lowercases the chosen name before comparing, so ".VMD" also counts.
const QString TFMain::DesignExtension = QStringLiteral(".vmd");

// Reads the file completely first, so that a file that cannot be read leaves
// the open design as it was.
void TFMain::LoadVMC(const QString &filename)
{
    vmcFile file;
    QString error;
    // A read failure becomes an exception that carries the reader's message, which
    // OpenFileReporting turns into an error dialog.
    if (!ReadVMC(file, filename, &error))
        throw std::runtime_error(error.toStdString());
    const int W = file.width, H = file.height;
    // Checked before ResetGUI, so an empty design leaves the open one untouched.
    if (W <= 0 || H <= 0)
        throw std::runtime_error(tr_(QStringLiteral("The design file has no cells.")).toStdString());

    TStitch &doc = *StitchDoc;
    ResetGUI();
    doc.Title = file.DesignTitle;
    doc.comment = file.Comment;
    // A grid of 0.0 counts as unset and takes the document default.
    doc.designGrid = file.designGrid != 0.0 ? file.designGrid : doc.GridSizeDefault;
    // Files below version 8 hold none of these fields, so fixed values are used.
    if (file.version() >= 8) {
        doc.colorCompareMethod = file.colorCompareMethod;
        doc.ditherMethod = file.ditherMethod;
        doc.ditherStrength = file.ditherStrength;
        doc.ditherThreshold = file.ditherThreshold;
        doc.ditherBrightDarkSoft = file.ditherBrightDarkSoft;
        doc.origPictureAvailable = file.origPictureAvailable;
        doc.ghostPictureAvailable = file.ghostPictureAvailable;
    } else {
        doc.colorCompareMethod = 0;
        doc.ditherMethod = 0;
        doc.ditherStrength = 7;
        doc.ditherThreshold = 10;
        doc.ditherBrightDarkSoft = 1;
        doc.origPictureAvailable = 0;
        doc.ghostPictureAvailable = 0;
    }
    doc.DiamondShapeRound = false;
    // The file's alpha bits are masked off before conversion.
    const TColor32 bg = Color32(TColor(quint32(file.bg) & 0x00FFFFFFu));
    doc.BackGroundColor = bg;
    m_model.setSize(W, H);
    // Index -1 means background. An index outside the colour list leaves the cell as setSize left
    // it.
    auto colourAt = [&](qint32 index, quint32 &out) {
        if (index == -1) {
            out = bg.value;
            return;
        }
        if (index >= 0 && size_t(index) < file.Colors.size())
            out = KeyToCell(file.Colors[size_t(index)].matchColor);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            colourAt(file.pixel(x, y), m_model.FinalBitmap.at(x, y));
    // Quarter data is used only when it has exactly 4·W·H entries, for example 200 for 10 by 5
    // cells; otherwise the quarter raster is not written.
    if (file.QuarterStitchesPixels.size() == size_t(4) * size_t(W) * size_t(H))
        for (int y = 0; y < 2 * H; ++y)
            for (int x = 0; x < 2 * W; ++x)
                colourAt(file.quarterPixel(x, y), m_model.QBitmap.at(x, y));
    m_model.DesignBackStitches.append(file.BackStitches);
    m_model.DesignFrenchKnots.append(file.frenchKnots);
    // Rhodes are cloned so that the model does not share them with the file object; null entries
    // are skipped.
    for (const TRhodePtr &r : file.Rhodes)
        if (r)
            m_model.DesignRhodes.append(r->Clone());

    doc.setColorsname(file.colorsname);
    doc.Colors.clear();
    // The draw colour is the white key until a file colour is added.
    doc.setDrawcolor(TColor32(0x00FFFFFFu));
    bool drawChosen = false;
    for (const TColorInfo &c : file.Colors) {
        const TColor32 key(c.matchColor.value & 0x00FFFFFFu);
        // File colours are merged by RGB key. A later duplicate replaces the kept entry only if it
        // has a symbol and the kept one does not.
        if (TColorInfo *existing = doc.Colors.find(key)) {
            if (c.symbolIndex != -1 && existing->symbolIndex == -1)
                *existing = c;
            continue;
        }
        doc.Colors.add(key, c);
        // The first distinct colour becomes a provisional draw colour; the usage loop below may
        // replace it.
        if (!drawChosen) {
            doc.setDrawcolor(key);
            drawChosen = true;
        }
    }
    // With a known palette, its colours missing from the design are added. Otherwise the design's
    // colours are registered as a new palette under that name.
    if (const auto *pal = doc.ColorPalettes.find(file.colorsname)) {
        for (const auto &[key, info] : *pal)
            if (!doc.Colors.contains(key))
                doc.Colors.add(key, info);
    } else {
        doc.ColorPalettes.add(file.colorsname, doc.Colors);
    }

    // The two legacy set names and unknown names fall back to the default set; if that is missing
    // too, the first known set is used, and with no sets chars is not replaced.
    QString setName = file.CharsName;
    if (setName.compare(QLatin1String("Standard Art Symbole"), Qt::CaseInsensitive) == 0 ||
        setName.compare(QLatin1String("Standard Symbole"), Qt::CaseInsensitive) == 0 ||
        !doc.characters().contains(setName))
        setName = doc.defaultCharacters;
    if (const TCharacterInfo *ci = doc.characters().find(setName))
        doc.chars = std::make_shared<TCharacters>(ci->characters);
    else if (!doc.characters().isEmpty())
        doc.chars = std::make_shared<TCharacters>(doc.characters().itemAt(0).second.characters);
    TFontSettings font = file.FontSettings;
    if (isOldSymbolFont(font.FontName))
        font.FontName = QStringLiteral("BrandelArtSymbols200");
    if (doc.chars) {
        doc.chars->setFontSettings(font);
        doc.chars->setCharsName(file.CharsName);
        // Only the low byte of the stored charset is kept.
        doc.chars->ffontcharset = file.fontCharset & 0xFF;
    }
    doc.len = file.stitchLen;
    doc.backlen = file.stitchBackLen;
    doc.baseLen = file.stitchBaseLen;
    if (file.GhostPictureRead)
        m_chart->GhostBitmap = file.GhostBitmapPicture;

    // Must run before the loop below, which reads the colorCount it fills in.
    m_model.CalcColorUsage();
    // The draw colour becomes the first colour in dictionary order that is actually used; with
    // none used, the provisional choice stays.
    for (const auto &[key, info] : doc.Colors)
        if (info.colorCount > 0) {
            doc.setDrawcolor(key);
            break;
        }

    // The chart is rebuilt in order: source, size, grid layer, quarter layer, then resize. Back
    // stitches are drawn only if their layer is visible.
    refreshChartSource();
    m_chart->setDesignSize(W, H);
    m_chart->CreateGridLayer();
    m_chart->drawGrid();
    m_chart->CreateQStitchesLayer();
    m_chart->ImageResize();
    if (m_chart->backStitchesVisible())
        m_chart->drawBackStitchLayer(false);
    m_colorPanel->gridColorsRefresh();
    m_colorPanel->setDrawColor(doc.drawcolor());
    ShowSizeOnStatusBar();
}

// Opens `fileName` as the new design; errors reach the caller.
void TFMain::OpenFile(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor both on return and when an exception leaves the function.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    if (StitchDoc)
        StitchDoc->WriteGeneralSettings();
    FormCreate(false);
    openedPicture = false;
    const QFileInfo info(fileName);
    // Uppercased with a dot, so "rose.kdr" gives ".KDR" and the type check ignores case.
    const QString ext = QLatin1Char('.') + info.suffix().toUpper();
    static const QStringList designExts = {".VMC", ".VMCP", ".VMD", ".KDR"};
    if (!designExts.contains(ext))
        throw std::runtime_error(tr_(QStringLiteral("Unknown file type: ")).toStdString() + ext.toStdString());
    LoadVMC(fileName);
    // The document's name always becomes a .vmd beside the source, for example "/d/rose.kdr"
    // becomes "/d/rose.vmd", so a later Save writes a design file there.
    StitchDoc->setFilename(QDir(info.path()).filePath(info.completeBaseName() + DesignExtension));
    StitchDoc->setFileSaved(true);
    StitchDoc->fileMode = fmOpen;
    StitchDoc->FileNameAssigned = true;
    // The back-stitch layer and its button are switched on when the file has back stitches or
    // rhodes.
    if (!m_model.DesignBackStitches.isEmpty() || !m_model.DesignRhodes.isEmpty()) {
        m_chart->setBackStitchesVisible(true);
        m_actions->setChecked(QStringLiteral("ButtonBackStitch"), true);
    }
    UpdateGUI();
    // The ghost picture: stored in the file, else a PNG of the same name beside it.
    if (StitchDoc->ghostPictureAvailable == 0) {
        const QString png = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".png"));
        QImage ghost;
        // The flag is set only when the PNG exists and loads.
        if (QFileInfo::exists(png) && ghost.load(png)) {
            m_chart->GhostBitmap = ghost.convertToFormat(QImage::Format_ARGB32);
            StitchDoc->ghostPictureAvailable = 1;
        }
    }
    if (StitchDoc->ghostPictureAvailable != 0 && !m_chart->GhostBitmap.isNull())
        m_chart->setShowGhostLayer(true);
    // Tall designs start zoomed out: a height of 250 or more gives index 1, 150 to 249 gives index
    // 2, and smaller heights keep the current zoom.
    if (m_model.height() >= 250)
        m_chart->setZoomIndex(1);
    else if (m_model.height() >= 150)
        m_chart->setZoomIndex(2);
    setVisibility(false, false);
    setFormCaption();
}

// Shows any exception as an error and returns false; callers add the file to the recent list only
// on true.
bool TFMain::OpenFileReporting(const QString &fileName)
{
    try {
        OpenFile(fileName);
        return true;
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    return false;
}

void TFMain::MenuTemplateClick()
{
    // When Check() returns false, nothing is opened.
    if (StitchDoc && !StitchDoc->Check())
        return;
    // The dialog starts in the most recent file's folder, or else in PatternsPath.
    const QString folder = RecentFiles.isEmpty() ? (StitchDoc ? StitchDoc->PatternsPath : QString())
                                                 : QFileInfo(RecentFiles.first()).path();
    const QString name = QFileDialog::getOpenFileName(
        this, tr_(QStringLiteral("Open Template")), folder,
        QStringLiteral("All design files (*.vmd *.vmc *.kdr *.vmcp);;Velmora (*.vmd *.vmc);;Kandrel (*.kdr *.vmcp);;All files (*)"));
    if (name.isEmpty())
        return;
    if (!OpenFileReporting(name))
        return;
    // Only a successful open records the starting folder and the recent entry.
    StitchDoc->PatternsPath = folder;
    MRUListInsert(name);
}

void TFMain::MenuTemplateExamplesClick()
{
    if (StitchDoc && !StitchDoc->Check())
        return;
    const QString folder = QDir(StitchDoc->PathData).filePath(QStringLiteral("Examples/DMC"));
    const QString name = QFileDialog::getOpenFileName(this, tr_(QStringLiteral("Open Example Template")), folder,
                                                      QStringLiteral("All design files (*.vmd *.vmc *.kdr *.vmcp)"));
    // Example templates are not added to the recent files.
    if (!name.isEmpty())
        OpenFileReporting(name);
}

// The target of Save As: ".vmd" appended unless the name already ends so.
QString TFMain::SaveTargetName(const QString &chosen)
{
    // Example: "Rose.VMD" is kept as it is, while "rose.vmc" becomes "rose.vmc.vmd".
    return chosen.toLower().endsWith(DesignExtension) ? chosen : chosen + DesignExtension;
}

bool TFMain::SaveAsDialog()
{
    const QString folder = RecentFiles.isEmpty() ? StitchDoc->SavePath : QFileInfo(RecentFiles.first()).path();
    // When askSaveFileName is set, it replaces the file dialog; confirmReplace does the same for
    // the overwrite question.
    const QString chosen = askSaveFileName ? askSaveFileName(StitchDoc->filename(), folder)
                                           : QFileDialog::getSaveFileName(this, tr_(QStringLiteral("Save as")),
                                                                          QDir(folder).filePath(QFileInfo(StitchDoc->filename()).fileName()),
                                                                          QStringLiteral("Design file (*.vmd *.vmc)"));
    if (chosen.isEmpty())
        return false;
    StitchDoc->SavePath = folder;
    const QString target = SaveTargetName(chosen);
    if (QFileInfo::exists(target)) {
        const bool yes = confirmReplace ? confirmReplace(target)
                                        : MessageDlgYesNoCancel(tr_(QStringLiteral("File already exists, do you want to replace it?"))) == 6;
        if (!yes)
            return false;
    }
    StitchDoc->setFilename(target);
    writeDesign();
    return true;
}

void TFMain::writeDesign()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // When SaveVMC throws, the saved flags and the recent entry below are skipped.
    SaveVMC(StitchDoc->filename());
    StitchDoc->setFileSaved(true);
    StitchDoc->FileNameAssigned = true;
    MRUListInsert(StitchDoc->filename());
}

void TFMain::MenuSaveAsClick()
{
    try {
        SaveAsDialog();
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void TFMain::MenuSaveClick()
{
    try {
        // With a file name set, an unchanged design is not rewritten; without one, Save behaves as
        // Save As.
        if (StitchDoc->FileNameAssigned) {
            if (!StitchDoc->fileSaved())
                writeDesign();
        } else {
            SaveAsDialog();
        }
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// The whole design as a version-12 design file, written aside and then
// swapped in so that a failed write leaves the old file whole.
void TFMain::SaveVMC(const QString &filename)
{
    TStitch &doc = *StitchDoc;
    vmcFile f;
    InitVmcForSave(f);
    const int W = m_model.width(), H = m_model.height();
    f.colorsname = doc.colorsname();
    if (doc.chars) {
        f.CharsName = doc.chars->CharsName();
        f.FontSettings = doc.chars->FontSettings();
        f.fontCharset = quint16(doc.chars->ffontcharset);
    }
    f.usedColors = doc.usedColors();
    f.width = W;
    f.height = H;
    f.stitchLen = doc.len;
    f.stitchBaseLen = doc.baseLen;
    f.stitchBackLen = doc.backlen;
    // Stored with red and blue swapped and alpha cleared.
    f.bg = qint32(SwapRedBlue(doc.BackGroundColor.value) & 0x00FFFFFFu);
    f.designGrid = doc.designGrid;
    f.SaveDateTime = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    f.colorCompareMethod = doc.colorCompareMethod;
    f.ditherMethod = doc.ditherMethod;
    f.ditherStrength = doc.ditherStrength;
    f.ditherThreshold = doc.ditherThreshold;
    f.ditherBrightDarkSoft = doc.ditherBrightDarkSoft;
    f.shapeRound = doc.DiamondShapeRound ? 1 : 0;
    // Both picture flags are always written as 0, and the document's picture sizes are reset to
    // match.
    f.origPictureAvailable = 0;
    f.ghostPictureAvailable = 0;
    doc.origPictureWidth = doc.origPictureHeight = 0;
    doc.ghostPictureWidth = doc.ghostPictureHeight = 0;

    // Colours in saved order (by orderID, ties in dictionary order); Ord is the saved index.
    std::vector<TColor32> order;
    for (const auto &item : doc.Colors)
        order.push_back(item.first);
    // The stable sort keeps dictionary order among equal orderIDs. Example: orderIDs A=2, B=1, C=2
    // in dictionary order save as B, A, C with Ord 0, 1, 2.
    std::stable_sort(order.begin(), order.end(), [&](TColor32 a, TColor32 b) {
        return doc.Colors.find(a)->orderID < doc.Colors.find(b)->orderID;
    });
    for (size_t i = 0; i < order.size(); ++i) {
        TColorInfo &c = *doc.Colors.find(order[i]);
        // matchColor and Ord are also written back to the document's entries, not only to the
        // saved copies.
        c.matchColor = order[i];
        c.Ord = int(i);
        TColorInfo saved = c;
        if (saved.colorSeries == QLatin1String("Standard"))
            saved.colorSeries = QStringLiteral("STD");
        f.Colors.push_back(saved);
    }
    const quint32 bg = doc.BackGroundColor.value;
    // Background cells become index -1, as LoadVMC expects. Any other colour missing from the
    // dictionary throws before anything is written.
    auto indexOf = [&](quint32 cell) -> qint32 {
        if (cell == bg)
            return -1;
        const TColorInfo *c = doc.Colors.find(CellToKey(cell));
        if (!c)
            throw std::runtime_error(tr_(QStringLiteral("A stitch has a colour that is not in the design's colours.")).toStdString());
        return c->Ord;
    };
    f.Pixels.reserve(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            f.Pixels.push_back(indexOf(m_model.FinalBitmap.at(x, y)));
    // Always 4·W·H entries, the exact count that LoadVMC accepts.
    f.QuarterStitchesPixels.reserve(size_t(4) * size_t(W) * size_t(H));
    for (int y = 0; y < 2 * H; ++y)
        for (int x = 0; x < 2 * W; ++x)
            f.QuarterStitchesPixels.push_back(indexOf(m_model.QBitmap.at(x, y)));
    for (const TBackStitch &b : m_model.DesignBackStitches) {
        // A back stitch is saved only if both ends lie within 0..2W and 0..2H half cells, for
        // example 0..20 across when W is 10.
        const bool inside = b.FromPoint.x() >= 0 && b.FromPoint.x() <= 2 * W && b.ToPoint.x() >= 0 && b.ToPoint.x() <= 2 * W &&
                            b.FromPoint.y() >= 0 && b.FromPoint.y() <= 2 * H && b.ToPoint.y() >= 0 && b.ToPoint.y() <= 2 * H;
        if (inside)
            f.BackStitches.append(b);
    }
    f.DesignTitle = doc.Title;
    f.Comment = doc.comment;
    f.frenchKnots = m_model.DesignFrenchKnots;
    f.Rhodes = m_model.DesignRhodes;

    QString error;
    if (!WriteFileSafely(filename, EncodeVmc(f), &error))
        throw std::runtime_error(error.toStdString());
}

void TFMain::MRUListInsert(const QString &filename)
{
    // Trimming to ten happens before the new name is prepended.
    while (RecentFiles.size() > 10)
        RecentFiles.removeLast();
    // If the name is already first, ignoring case, nothing changes and the menu is not rebuilt.
    if (!RecentFiles.isEmpty() && RecentFiles.first().compare(filename, Qt::CaseInsensitive) == 0)
        return;
    QString stored = filename;
    // An existing entry moves to the front and keeps its stored spelling.
    for (qsizetype i = 0; i < RecentFiles.size(); ++i)
        if (RecentFiles[i].compare(filename, Qt::CaseInsensitive) == 0) {
            stored = RecentFiles.takeAt(i);
            break;
        }
    RecentFiles.prepend(stored);
    UpdateMRUs();
}

void TFMain::UpdateMRUs()
{
    QMenu *menu = m_actions->menu(QStringLiteral("MenuReopen"));
    if (!menu)
        return;
    // The menu is rebuilt from the list and numbered from 1.
    menu->clear();
    for (qsizetype i = 0; i < RecentFiles.size(); ++i) {
        const QString file = RecentFiles[i];
        QAction *a = menu->addAction(QStringLiteral("%1 - %2").arg(i + 1).arg(file));
        a->setToolTip(file);
        // Each action holds its own copy of the path. A missing file or a false Check() does
        // nothing, and only a successful open moves the entry to the front.
        connect(a, &QAction::triggered, this, [this, file] {
            if (!QFileInfo::exists(file) || (StitchDoc && !StitchDoc->Check()))
                return;
            if (OpenFileReporting(file))
                MRUListInsert(file);
        });
    }
}
