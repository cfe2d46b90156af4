/*
 * Builds and runs the dialog that merges chosen fields from another palette file into the palette
 * of the editor it is attached to. The check boxes fill a PaletteImportChoice, ImportPaletteFile
 * changes editor->model.Palette in place, and the editor then refreshes through
 * paletteChangedOutside. The editor pointer must be set before the import button does anything.
 * FPaletteImportDlg keeps one dialog and makes a new one once the old one has been deleted.
 */
#include "palettes/ui/paletteimportform.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "document/palettes/palettefile.h"
#include "platform/ui/wrappedcaption.h"
#include "palettes/palettetoolsmodel.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteprompts.h"
#include "services/ui/translationmanagervcl.h"

TFPaletteImportDlg::TFPaletteImportDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FPaletteImportDlg"));
    setWindowTitle(QStringLiteral("Import Data from other Palette"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(new WrappedCaption(
        QStringLiteral("Important: First make a backup of the original palette, before you execute this function."), 160,
        this));
    auto *right = new QVBoxLayout;
    auto *group = new QGroupBox(QStringLiteral("Import Data from other Palette"), this);
    auto *gl = new QVBoxLayout(group);
    auto box = [group, gl](const QString &caption, const char *name) {
        auto *b = new QCheckBox(caption, group);
        b->setObjectName(QString::fromLatin1(name));
        gl->addWidget(b);
        return b;
    };
    cbImportSymbolSetting = box(QStringLiteral("Symbol Settings"), "cbImportSymbolSetting");
    cbImportRgbValues = box(QStringLiteral("Colors/RGB Values"), "cbImportRgbValues");
    cbImportNameEN = box(QStringLiteral("Color Names EN"), "cbImportNameEN");
    cbImportNameDE = box(QStringLiteral("Color Names DE"), "cbImportNameDE");
    cbImportNameFR = box(QStringLiteral("Color Names FR"), "cbImportNameFR");
    btnImportFromOtherPalette = new QPushButton(QStringLiteral("Choose Palette for import..."), group);
    btnImportFromOtherPalette->setObjectName(QStringLiteral("btnImportFromOtherPalette"));
    btnImportFromOtherPalette->setAutoDefault(false);
    gl->addWidget(btnImportFromOtherPalette);
    right->addWidget(group);
    BitBtnClose = new QPushButton(QStringLiteral("Close"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    right->addWidget(BitBtnClose, 0, Qt::AlignRight);
    l->addLayout(right);
    connect(btnImportFromOtherPalette, &QPushButton::clicked, this, &TFPaletteImportDlg::btnImportFromOtherPaletteClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFPaletteImportDlg::showEvent(QShowEvent *e)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    QDialog::showEvent(e);
}

void TFPaletteImportDlg::btnImportFromOtherPaletteClick()
{
    if (!editor)
        return;
    // The file dialog starts in the document's palettes folder when a document exists, and
    // otherwise with no start folder.
    const QString file = palettePrompts().openFile(this, StitchDoc ? StitchDoc->PalettesPath : QString(),
                                                   QStringLiteral("Palette (*.json)"));
    if (file.isEmpty())
        return;
    PaletteImportChoice choice;
    choice.symbolSettings = cbImportSymbolSetting->isChecked();
    choice.rgbValues = cbImportRgbValues->isChecked();
    choice.nameEN = cbImportNameEN->isChecked();
    choice.nameDE = cbImportNameDE->isChecked();
    choice.nameFR = cbImportNameFR->isChecked();
    PaletteImportResult result;
    {
        // The Restore guard ends the wait cursor on every exit from this block, including the
        // return from the catch branch.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        try {
            // Without a document the import uses cmByPalette as its character mapping.
            result = ImportPaletteFile(editor->model.Palette, file, choice,
                                       StitchDoc ? StitchDoc->CharMapping() : cmByPalette);
        } catch (const PaletteError &e) {
            const QString text = e.message();
            // The two expected faults leave the dialog open; others end the command.
            if (text == QLatin1String("Invalid JSON file.") || text == QLatin1String("No \"Colors\" array in JSON."))
                palettePrompts().message(this, trPal(text));
            else
                palettePrompts().error(this, text);
            return;
        }
    }
    // Only a nonzero changed count sets the changed flag, and a flag already set is left as it is;
    // the editor is refreshed even when nothing changed.
    if (result.changed > 0)
        editor->model.isPaletteChanged = true;
    editor->paletteChangedOutside();
    if (result.matched == 0) {
        palettePrompts().message(this, trPal(QStringLiteral("No data imported. Did not find any matching Color ID.")));
    } else {
        QString text = trPal(QStringLiteral("Data imported and merged into your opened palette. (%d/%d)"));
        // The translated text keeps printf-style %d markers, and each pass replaces the first one
        // still left, so "(%d/%d)" with matched 3 and total 10 becomes "(3/10)"; a translation
        // with fewer markers just drops the extra values.
        for (int value : {result.matched, result.total})
            if (const qsizetype at = text.indexOf(QLatin1String("%d")); at >= 0)
                text.replace(at, 2, QString::number(value));
        text += QLatin1Char('\n') + trPal(QStringLiteral("Entries changed: %1")).arg(result.changed);
        palettePrompts().message(this, text);
    }
    // A finished import closes the dialog after its message, even one that matched nothing; only a
    // thrown PaletteError returns before this and leaves the dialog open.
    accept();
}

TFPaletteImportDlg *FPaletteImportDlg()
{
    // The QPointer becomes null when the dialog is deleted, so the next call creates a fresh one
    // under paletteWindowsParent().
    static QPointer<TFPaletteImportDlg> dialog;
    if (!dialog)
        dialog = new TFPaletteImportDlg(paletteWindowsParent());
    return dialog;
}
