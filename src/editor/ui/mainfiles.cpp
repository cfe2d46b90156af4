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
#include <QRadioButton>
#include <QStandardPaths>
#include <algorithm>

#include "document/base/boundedpicture.h"
#include "document/symbols/characters.h"
#include "document/files/designfile.h"
#include "document/files/designloader.h"
#include "document/files/kpximport.h"
#include "document/object/stitch.h"
#include "document/settings/datafolders.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/designcolors.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "services/ui/appmodeform.h"
#include "services/ui/messagedlgform.h"
#include "services/ui/translationmanagervcl.h"

namespace {
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

}  // namespace

const QString TFMain::DesignExtension = QStringLiteral(".vmd");

namespace {
// What the design-file routines need of the main window.
class MainFileHost : public DesignFileHost {
public:
    MainFileHost(TFMain *w, ChartView *chart) : m_w(w), m_chart(chart) {}
    QImage GhostBitmap() const override { return m_chart->GhostBitmap; }
    void setGhostBitmap(const QImage &picture) override { m_chart->GhostBitmap = picture; }
    // A loaded ghost picture is kept beside the design whether it is shown or hidden.
    bool GhostLoaded() const override { return !m_chart->GhostBitmap.isNull(); }
    // The reduced picture a converted design came from travels inside the design file.
    QImage OriginalDownsizedBitmap() const override { return m_w->OriginalDownsizedBitmap; }
    void setOriginalDownsizedBitmap(const QImage &picture) override { m_w->OriginalDownsizedBitmap = picture; }
    void ResetGUI() override { m_w->ResetGUI(); }
    std::optional<TColor32> firstUsedColor() const override
    {
        for (const auto &[key, info] : StitchDoc->Colors)
            if (info.colorCount > 0)
                return key;
        return std::nullopt;
    }
    void designLoaded() override { m_w->showLoadedDesign(); }
    bool mayWriteGhostPicture(const QString &png) const override { return m_w->mayWriteGhostPicture(png); }

private:
    TFMain *m_w;
    ChartView *m_chart;
};
}  // namespace

void TFMain::LoadVMC(const QString &filename)
{
    MainFileHost host(this, m_chart);
    QString error;
    if (!::LoadVMC(*StitchDoc, m_model, host, filename, &error))
        throw std::runtime_error(error.toStdString());
}

// The chart view for a design that was just loaded.
void TFMain::showLoadedDesign()
{
    refreshChartSource();
    m_chart->setDesignSize(m_model.width(), m_model.height());
    m_chart->CreateGridLayer();
    m_chart->drawGrid();
    m_chart->CreateQStitchesLayer();
    m_chart->ImageResize();
    if (m_chart->backStitchesVisible())
        m_chart->drawBackStitchLayer(false);
    m_colorPanel->LoadAvailableSeriesIntoCombo(true);
    m_colorPanel->CreateColorSymbols();
    m_colorPanel->setDrawColor(StitchDoc->drawcolor());
    ShowSizeOnStatusBar();
}

// Opens `fileName` as the new design; errors reach the caller.
void TFMain::OpenFile(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const QFileInfo info(fileName);
    const QString ext = QLatin1Char('.') + info.suffix().toUpper();
    static const QStringList designExts = {".VMC", ".VMCP", ".VMD", ".KDR"};
    // The file is read once before the set-up below resets the window: a file
    // that cannot be read leaves the open design as it was.
    {
        QString error;
        bool readable = false;
        if (ext == QLatin1String(".KPX")) {
            TKPXFile k;
            readable = ReadKPXFile(fileName, k, &error);
        } else if (designExts.contains(ext)) {
            vmcFile f;
            readable = ReadVMC(f, fileName, &error);
        } else {
            error = tr_(QStringLiteral("Unknown file type: ")) + ext;
        }
        if (!readable)
            throw std::runtime_error(error.toStdString());
    }
    if (StitchDoc)
        StitchDoc->WriteGeneralSettings();
    FormCreate(false);
    // Open As chose the chart kind before the set-up reset it.
    if (m_openCellShape >= 0) {
        CellShape = m_openCellShape;
        m_chart->SetCellWidthAndHeight(m_chart->zoom());
    }
    openedPicture = false;
    if (ext == QLatin1String(".KPX")) {
        MainFileHost host(this, m_chart);
        QString error;
        if (!::ReadKPX(*StitchDoc, m_model, host, fileName, &error))
            throw std::runtime_error(error.toStdString());
        StitchDoc->setFilename(QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".KPX")));
    } else if (designExts.contains(ext)) {
        LoadVMC(fileName);
        StitchDoc->setFilename(QDir(info.path()).filePath(info.completeBaseName() + DesignExtension));
    } else {
        throw std::runtime_error(tr_(QStringLiteral("Unknown file type: ")).toStdString() + ext.toStdString());
    }
    StitchDoc->setFileSaved(true);
    StitchDoc->fileMode = fmOpen;
    StitchDoc->FileNameAssigned = true;
    if (!m_model.DesignBackStitches.isEmpty() || !m_model.DesignRhodes.isEmpty()) {
        m_chart->setBackStitchesVisible(true);
        m_actions->setChecked(QStringLiteral("ButtonBackStitch"), true);
    }
    UpdateGUI();
    // The ghost picture: stored in the file, else a PNG of the same name beside it.
    if (StitchDoc->ghostPictureAvailable == 0) {
        const QString png = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".png"));
        if (QFileInfo::exists(png)) {
            // A damaged picture beside the design costs only itself, not the design.
            const boundedpicture::Result ghost = boundedpicture::ReadFile(png);
            if (ghost.ok()) {
                m_chart->GhostBitmap = ghost.image.convertToFormat(QImage::Format_ARGB32);
                StitchDoc->ghostPictureAvailable = 1;
                m_ownPicture = QFileInfo(png).absoluteFilePath();
            } else {
                showError(tr_(QStringLiteral("The ghost picture beside the design was skipped:")) + QLatin1Char(' ') +
                          info.completeBaseName() + QStringLiteral(".png (") + tr_(ghost.error) + QLatin1Char(')'));
            }
        }
    }
    const bool hasGhost = StitchDoc->ghostPictureAvailable != 0 && !m_chart->GhostBitmap.isNull();
    setGhostLoaded(hasGhost);
    if (hasGhost)
        m_chart->setShowGhostLayer(true);
    if (m_model.height() >= 250)
        m_chart->setZoomIndex(1);
    else if (m_model.height() >= 150)
        m_chart->setZoomIndex(2);
    setVisibility(false, false);
    setFormCaption();
}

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

// New: the new-design dialog (when the program has one) chooses size, grid,
// chart kind, palette and symbol set; without it the defaults make the design.
void TFMain::MenuNewClick()
{
    if (StitchDoc && !StitchDoc->Check())
        return;
    NewDesignRequest request;
    const NewDesignDialog dialog = RegisteredNewDesignDialog();
    if (dialog && !dialog(*this, request))
        return;
    if (StitchDoc)
        StitchDoc->WriteGeneralSettings();
    FormCreate(false);
    if (dialog) {
        CellShape = request.Knitting ? 1 : 0;
        m_chart->SetCellWidthAndHeight(m_chart->zoom());
        CreateNewTemplate(request.Width, request.Height, request.Grid, request.ShapeRound, request.Palette,
                          request.Symbols);
    }
    StitchDoc->setFileSaved(false);
    setFormCaption();
}

void TFMain::MenuTemplateClick()
{
    if (StitchDoc && !StitchDoc->Check())
        return;
    const QString folder = RecentFiles.isEmpty() ? (StitchDoc ? StitchDoc->PatternsPath : QString())
                                                 : QFileInfo(RecentFiles.first()).path();
    const QString name = chooseOpenFile(tr_(QStringLiteral("Open Template")), folder);
    if (name.isEmpty())
        return;
    if (!OpenFileReporting(name))
        return;
    StitchDoc->PatternsPath = folder;
    MRUListInsert(name);
}

void TFMain::MenuTemplateExamplesClick()
{
    if (StitchDoc && !StitchDoc->Check())
        return;
    const QString folder = QDir(StitchDoc->PathData).filePath(QStringLiteral("Examples/DMC"));
    const QString name = chooseOpenFile(tr_(QStringLiteral("Open Example Template")), folder);
    if (!name.isEmpty())
        OpenFileReporting(name);
}

// Open As: the chosen chart kind applies to the opened design.
void TFMain::OpenTemplateAs1Click()
{
    if (StitchDoc && !StitchDoc->Check())
        return;
    const QString folder = RecentFiles.isEmpty() ? StitchDoc->PatternsPath : QFileInfo(RecentFiles.first()).path();
    const QString name = chooseOpenFile(tr_(QStringLiteral("Open Template As")), folder);
    if (name.isEmpty() || !FAppMode || FAppMode->exec() != QDialog::Accepted)
        return;
    const int shape = FAppMode->RStitches->isChecked() ? 0 : 1;
    m_openCellShape = shape;
    const bool ok = OpenFileReporting(name);
    m_openCellShape = -1;
    if (!ok)
        return;
    StitchDoc->PatternsPath = folder;
    MRUListInsert(name);
}

// The target of Save As: ".vmd" appended unless the name already ends so.
QString TFMain::SaveTargetName(const QString &chosen)
{
    return chosen.toLower().endsWith(DesignExtension) ? chosen : chosen + DesignExtension;
}

// The filter list of the three open dialogs.
QString TFMain::OpenDialogFilter()
{
    return tr_(QStringLiteral("All design files")) + QStringLiteral(" (*.vmd *.vmc *.kdr *.kpx *.vmcp);;Velmora (*.vmd *.vmc);;"
                                                                 "Kandrel (*.kdr *.vmcp);;Tessaro 1/2 (*.kpx);;") +
           tr_(QStringLiteral("All files")) + QStringLiteral(" (*)");
}

QString TFMain::SaveDialogFilter()
{
    return tr_(QStringLiteral("Design file")) + QStringLiteral(" (*.vmd *.vmc)");
}

QString TFMain::chooseOpenFile(const QString &caption, const QString &folder)
{
    if (askOpenFileName)
        return askOpenFileName(folder, OpenDialogFilter());
    return QFileDialog::getOpenFileName(this, caption, folder, OpenDialogFilter());
}

// The data that comes with the program is only read: its folders, and the
// examples wherever the data folder settings point.
static bool inShippedData(const QString &path)
{
    return StitchDoc && (StitchDoc->IsShippedDataFile(path) ||
                         InsideFolder(path, QDir(StitchDoc->PathData).filePath(QStringLiteral("Examples"))) ||
                         InsideFolder(path, QDir(StitchDoc->AppDataPath).filePath(QStringLiteral("Examples"))));
}

// The folder a save dialog opens in. The bundled examples are no place for the
// user's own designs, and a folder that is gone would leave the dialog wherever
// the program was started: the documents folder then, else the home folder.
QString TFMain::proposedSaveFolder(const QString &folder) const
{
    const auto usable = [&](const QString &path) {
        return !path.isEmpty() && QFileInfo(path).isDir() && !inShippedData(path);
    };
    if (usable(folder))
        return folder;
    if (StitchDoc && usable(StitchDoc->SavePath))
        return StitchDoc->SavePath;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return usable(documents) ? documents : QDir::homePath();
}

bool TFMain::SaveAsDialog()
{
    const QString folder = proposedSaveFolder(RecentFiles.isEmpty() ? StitchDoc->SavePath : QFileInfo(RecentFiles.first()).path());
    const QString chosen = askSaveFileName ? askSaveFileName(StitchDoc->filename(), folder)
                                           : QFileDialog::getSaveFileName(this, tr_(QStringLiteral("Save as")),
                                                                          QDir(folder).filePath(QFileInfo(StitchDoc->filename()).fileName()),
                                                                          SaveDialogFilter(), nullptr,
                                                                          QFileDialog::DontConfirmOverwrite);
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
    m_pictureWritten.reset();
    SaveVMC(StitchDoc->filename());
    if (m_pictureWritten)
        m_ownPicture = *m_pictureWritten;
    m_pictureWritten.reset();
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
        // A design opened from the shipped data is saved as the user's own
        // copy, like a new one.
        const QString name = StitchDoc->filename();
        if (StitchDoc->FileNameAssigned && !SaveNeedsDesignFileName(name) && !inShippedData(name)) {
            if (!StitchDoc->fileSaved())
                writeDesign();
        } else {
            SaveAsDialog();
        }
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// A picture beside the design is replaced without asking only when this
// program wrote or read it for the open design, or it already holds the
// same picture.
bool TFMain::mayWriteGhostPicture(const QString &png)
{
    const QString path = QFileInfo(png).absoluteFilePath();
    bool yes = !QFileInfo::exists(path) || path == m_ownPicture;
    if (!yes) {
        // Read like every other picture: a damaged one beside the design only
        // fails to compare, it never holds the window up or costs gigabytes.
        const boundedpicture::Result existing = boundedpicture::ReadFile(path);
        yes = existing.ok() && existing.image.convertToFormat(QImage::Format_ARGB32) ==
                                   m_chart->GhostBitmap.convertToFormat(QImage::Format_ARGB32);
    }
    if (!yes)
        yes = confirmReplace ? confirmReplace(path)
                             : MessageDlgYesNoCancel(QFileInfo(path).fileName() + QStringLiteral("\r\n") +
                                                     tr_(QStringLiteral("File already exists, do you want to replace it?"))) == 6;
    if (yes)
        m_pictureWritten = path;
    return yes;
}

// The whole design as a version-12 design file.
void TFMain::SaveVMC(const QString &filename)
{
    MainFileHost host(this, m_chart);
    QString error;
    if (!::SaveVMC(*StitchDoc, m_model, host, filename, QRect(), nullptr, &error))
        throw std::runtime_error(error.toStdString());
}

void TFMain::MRUListInsert(const QString &filename)
{
    while (RecentFiles.size() > 10)
        RecentFiles.removeLast();
    if (!RecentFiles.isEmpty() && RecentFiles.first().compare(filename, Qt::CaseInsensitive) == 0)
        return;
    QString stored = filename;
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
    menu->clear();
    for (qsizetype i = 0; i < RecentFiles.size(); ++i) {
        const QString file = RecentFiles[i];
        QAction *a = menu->addAction(QStringLiteral("%1 - %2").arg(i + 1).arg(file));
        a->setToolTip(file);
        connect(a, &QAction::triggered, this, [this, a] {
            try {
                MenuMRUClick(a);
            } catch (const std::exception &e) {
                showError(QString::fromUtf8(e.what()));
            }
        });
    }
}
