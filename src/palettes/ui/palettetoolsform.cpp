/*
 * Lays out six tool buttons plus Close and Help, and runs each tool on the palette of the editor
 * held in editor. Import, symbol-variant and real-preview changes hand editor to their own modal
 * dialogs; the last two also get this dialog. CSV export and CSV conversion run here with a
 * confirmation and a result message. The colour optimisation edits the palette in place. Tool
 * clicks pass through a wrapper that shows a PaletteError as an error message. FPaletteTools makes
 * the dialog once, under the main window, and rebuilds it if it has been destroyed.
 */
#include "palettes/ui/palettetoolsform.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "document/palettes/palettecsv.h"
#include "palettes/palettetoolsmodel.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteimportform.h"
#include "palettes/ui/paletteprompts.h"
#include "palettes/ui/seriesdialogs.h"
#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Exports and backups go to the user's palettes folder; the shipped one is never written.
QString palettesFolder() { return StitchDoc ? StitchDoc->PalettesFolders().user : QString(); }
// Appends a slash unless one already ends the path: "C:/pal" becomes "C:/pal/", while "C:/pal/"
// stays as it is.
QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

TFPaletteTools::TFPaletteTools(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FPaletteTools"));
    setWindowTitle(QStringLiteral("Palette Tools"));
    auto *l = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Tools"), this);
    auto *gl = new QVBoxLayout(group);
    // Creates a button owned by the dialog and adds it to the given layout; auto-default is off so
    // that Enter in the dialog does not press the focused button.
    auto button = [this](QLayout *into, const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        into->addWidget(b);
        return b;
    };
    btnImportFromOtherPalette = button(gl, QStringLiteral("Import Data from other Palette..."), "btnImportFromOtherPalette");
    btnExportAsCsv = button(gl, QStringLiteral("Export Palette as CSV..."), "btnExportAsCsv");
    btnCsvLegendToJson = button(gl, QStringLiteral("Convert CSV to Palette..."), "btnCsvLegendToJson");
    btnOptimizeSymbolColors = button(gl, QStringLiteral("Optimize all Symbol Colors..."), "btnOptimizeSymbolColors");
    btnChangeSymbolVariants = button(gl, QStringLiteral("Change Symbol Variants..."), "btnChangeSymbolVariants");
    btnChangeRealPrvShape = button(gl, QStringLiteral("Change Real Preview Effect..."), "btnChangeRealPrvShape");
    l->addWidget(group);
    auto *bottom = new QHBoxLayout;
    BitBtnClose = button(bottom, QStringLiteral("&Schließen"), "BitBtnClose");
    BitBtnHelp = button(bottom, QStringLiteral("Help"), "BitBtnHelp");
    l->addLayout(bottom);

    // Errors of the conversions end the command with their message.
    auto guarded = [this](void (TFPaletteTools::*fn)()) {
        return [this, fn] {
            try {
                (this->*fn)();
            } catch (const PaletteError &e) {
                palettePrompts().error(this, e.message());
            }
        };
    };
    connect(btnImportFromOtherPalette, &QPushButton::clicked, this, guarded(&TFPaletteTools::btnImportFromOtherPaletteClick));
    connect(btnExportAsCsv, &QPushButton::clicked, this, guarded(&TFPaletteTools::btnExportAsCsvClick));
    connect(btnCsvLegendToJson, &QPushButton::clicked, this, guarded(&TFPaletteTools::btnCsvLegendToJsonClick));
    connect(btnOptimizeSymbolColors, &QPushButton::clicked, this, guarded(&TFPaletteTools::btnOptimizeSymbolColorsClick));
    connect(btnChangeSymbolVariants, &QPushButton::clicked, this, guarded(&TFPaletteTools::btnChangeSymbolVariantsClick));
    connect(btnChangeRealPrvShape, &QPushButton::clicked, this, guarded(&TFPaletteTools::btnChangeRealPrvShapeClick));
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(4250); });
}

void TFPaletteTools::showEvent(QShowEvent *e)
{
    // Translates the widgets on every show, before the base class shows them.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    QDialog::showEvent(e);
}

void TFPaletteTools::btnImportFromOtherPaletteClick()
{
    TFPaletteImportDlg *dlg = FPaletteImportDlg();
    dlg->editor = editor;
    dlg->exec();
}

void TFPaletteTools::btnExportAsCsvClick()
{
    // With no editor the command ends before any prompt.
    if (!editor)
        return;
    const QString name = PaletteFileNameFor(editor->model.fileNameText);
    // The CSV keeps the palette file name with its extension replaced by .csv, and it is written
    // to the user's palettes folder named in the question below.
    const QString csvName = ChangeFileExt(name, QStringLiteral(".csv"));
    if (!palettePrompts().askOkCancel(
            this, trPal(QStringLiteral("The opened Palette will be exported in CSV format to the Palettes Directory.")) +
                      QStringLiteral("\nPath: ") + QDir::toNativeSeparators(withSlash(palettesFolder())) +
                      QStringLiteral("\nFilename: ") + csvName))
        return;
    // The export shows what the editor holds now, saved or not.
    const jsontext::Value doc = PaletteJsonDocument(editor->model.general(), editor->model.Palette);
    // A failed write shows its error and ends before the success message.
    try {
        WriteFileWhole(QDir(palettesFolder()).filePath(csvName), jsontext::utf8WithBom(PaletteCsvText(doc)));
    } catch (const PaletteError &e) {
        palettePrompts().error(this, e.message());
        return;
    }
    palettePrompts().message(this, trPal(QStringLiteral("The Palette was exported.")) + QStringLiteral("\nFilename: ") +
                                       csvName);
}

void TFPaletteTools::btnCsvLegendToJsonClick()
{
    // A cancelled dialog returns an empty name, which ends the command silently.
    const QString csv = palettePrompts().openFile(this, palettesFolder(), QStringLiteral("Palette (*.csv)"));
    if (csv.isEmpty())
        return;
    QString dest = palettePrompts().saveFile(this, ChangeFileExt(csv, QStringLiteral(".json")),
                                             QStringLiteral("Palette (*.json)"));
    if (dest.isEmpty())
        return;
    // Adds .json only when the name has no suffix at all: "out" becomes "out.json", while
    // "out.txt" is kept.
    if (QFileInfo(dest).suffix().isEmpty())
        dest += QStringLiteral(".json");
    if (QFileInfo::exists(dest)) {
        if (!palettePrompts().askOkCancel(
                this, trPal(QStringLiteral("The File already exists, it will be overwritten! A Backup will be created."))))
            return;
        // The existing file is backed up only after the user confirms, and before the conversion
        // overwrites it.
        BackupPaletteFile(dest, palettesFolder());
    }
    PaletteReadOptions options;
    // Without an open design the read options keep their defaults.
    if (StitchDoc) {
        options.charMapping = StitchDoc->CharMapping();
        options.bwDecisionLevel = StitchDoc->BwDecisionLevel;
    }
    // A PaletteError thrown here skips the success message and is shown by the guard.
    ConvertCsvToLegend(csv, dest, options);
    palettePrompts().message(this, QStringLiteral("The Palette was converted.\nFilename: ") + dest);
}

void TFPaletteTools::btnOptimizeSymbolColorsClick()
{
    // No editor or an empty palette ends the command before the question.
    if (!editor || editor->model.Palette.isEmpty())
        return;
    if (!palettePrompts().askYesNo(
            this, trPal(QStringLiteral("This function will optimize and replace ALL Symbol/Symbol Variant Colors with "
                                       "automatically calculated (recommended) colors. Do you want to proceed?"))))
        return;
    // 0 is the level passed when no design is open.
    OptimizeSymbolColors(editor->model.Palette, StitchDoc ? StitchDoc->BwDecisionLevel : 0);
    // Flags the model as changed and tells the editor its palette was altered outside it.
    editor->model.isPaletteChanged = true;
    editor->paletteChangedOutside();
}

void TFPaletteTools::btnChangeSymbolVariantsClick()
{
    TFSymbolVariantChanger *dlg = FSymbolVariantChanger();
    dlg->editor = editor;
    // The tools pointer lets that dialog close this one after a change.
    dlg->tools = this;
    dlg->exec();
}

void TFPaletteTools::btnChangeRealPrvShapeClick()
{
    TFRealPreSymbolsChange *dlg = FRealPreSymbolsChange();
    dlg->editor = editor;
    dlg->tools = this;
    dlg->exec();
}

TFPaletteTools *FPaletteTools()
{
    // QPointer turns null when the dialog is destroyed, for example along with its parent, so the
    // next call builds a new one.
    static QPointer<TFPaletteTools> dialog;
    if (!dialog)
        dialog = new TFPaletteTools(paletteWindowsParent());
    return dialog;
}
