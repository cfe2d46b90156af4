/*
 * Two modal dialogs that apply one change to every colour of a chosen colour series in the palette
 * editor's palette. TFSymbolVariantChanger replaces the symbol variant; TFRealPreSymbolsChange
 * replaces the realistic-preview shape, the effect or both. Each refills its lists in showEvent,
 * so every show reflects the current series, variant and template lists. The caller sets editor
 * and tools before exec. Both dialogs end through finish, which marks the palette changed only
 * when the count of changed colours is positive, then accepts Palette Tools if it is visible. Each
 * dialog is made once by its accessor, under the main window.
 */
#include "palettes/ui/seriesdialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "document/base/types.h"
#include "palettes/palettetoolsmodel.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteprompts.h"
#include "palettes/ui/palettetoolsform.h"
#include "platform/help.h"
#include "platform/ui/wrappedcaption.h"
#include "services/ui/fieldnames.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Builds the backup reminder shown left of the controls in both dialogs; the parent owns it.
QLabel *backupNote(QWidget *parent)
{
    // A column of its own, not squeezed by the group beside it.
    return new WrappedCaption(
        QStringLiteral("Important: First make a backup of the original palette, before you execute this function."), 160,
        parent);
}

// The standard series table, STD selected.
void fillSeries(QComboBox *combo)
{
    // Clears first, so repeated shows do not duplicate entries. std holds the position of the
    // first entry whose code is STD in any letter case, read from count() before that entry is
    // added. Each entry carries its series ID as item data.
    combo->clear();
    int std = -1;
    for (const TSeriesItem &s : GetColorSeriesList()) {
        if (std < 0 && s.Code.compare(QLatin1String("STD"), Qt::CaseInsensitive) == 0)
            std = combo->count();
        combo->addItem(QStringLiteral("%1: %2 %3").arg(s.Manufact, s.Code, s.Title), s.ID);
    }
    // Falls back to the first entry, or to no selection when the list is empty; for entries A,
    // std, STD the choice is index 1.
    combo->setCurrentIndex(std >= 0 ? std : (combo->count() > 0 ? 0 : -1));
}

// The variant glyph in the "Symbol" column.
class VariantDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        // Only column 0 is drawn here; the other columns get the default painting.
        if (i.column() != 0) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        // Font and pen are saved and restored so they do not carry over to other cells.
        p->save();
        const bool selected = o.state & QStyle::State_Selected;
        p->fillRect(o.rect, selected ? o.palette.highlight() : QBrush(Qt::white));
        TSymbolVariantInfo info;
        // The glyph comes from the ID in column 1 of the same row. ID 0, or an ID
        // FindSymbolVariant does not know, leaves the cell with only its background.
        const int id = i.siblingAtColumn(1).data().toInt();
        if (id > 0 && FindSymbolVariant(id, info)) {
            QFont f(QStringLiteral("BrandelArtSymbols200"));
            // Glyph size follows the row height: 30 gives 24 pixels, while rows under 20 get 14,
            // so 18 gives 14.
            f.setPixelSize(o.rect.height() >= 20 ? o.rect.height() - 6 : 14);
            p->setFont(f);
            p->setPen(selected ? o.palette.highlightedText().color() : QColor(Qt::black));
            p->drawText(o.rect, Qt::AlignCenter, QString(QChar(info.SymbolCode)));
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        // Keeps the default width but fixes every row at 30 pixels.
        return {QStyledItemDelegate::sizeHint(o, i).width(), 30};
    }
};

void finish(QPointer<TFPaletteEditor> editor, QPointer<TFPaletteTools> tools, int changed)
{
    // The palette is flagged only when something changed; a zero count or a destroyed editor
    // leaves it untouched.
    if (changed > 0 && editor) {
        editor->model.isPaletteChanged = true;
        editor->paletteChangedOutside();
    }
    // Accepts Palette Tools only while it is shown, so the whole chain of dialogs closes.
    if (tools && tools->isVisible())
        tools->accept();
}

}  // namespace

// ---- symbol variants ----------------------------------------------------------------

TFSymbolVariantChanger::TFSymbolVariantChanger(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FSymbolVariantChanger"));
    setWindowTitle(QStringLiteral("Change Symbol Variants"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(backupNote(this));
    auto *right = new QVBoxLayout;
    auto *group = new QGroupBox(QStringLiteral("Replace Symbol Variants for selected Color Series"), this);
    auto *gl = new QVBoxLayout(group);
    gl->addWidget(new QLabel(QStringLiteral("Available Symbol Variants"), group));
    ListViewAvailableSymbolVariants = new QTreeWidget(group);
    ListViewAvailableSymbolVariants->setObjectName(QStringLiteral("ListViewAvailableSymbolVariants"));
    ListViewAvailableSymbolVariants->setRootIsDecorated(false);
    ListViewAvailableSymbolVariants->setHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("ID")});
    ListViewAvailableSymbolVariants->setColumnWidth(0, 70);
    ListViewAvailableSymbolVariants->setColumnWidth(1, 60);
    // The delegate is owned by the tree and paints the Symbol column.
    ListViewAvailableSymbolVariants->setItemDelegate(new VariantDelegate(ListViewAvailableSymbolVariants));
    ListViewAvailableSymbolVariants->setMinimumHeight(260);
    gl->addWidget(ListViewAvailableSymbolVariants);
    cbColorSeries = new QComboBox(group);
    cbColorSeries->setObjectName(QStringLiteral("cbColorSeries"));
    cbColorSeries->setToolTip(QStringLiteral("Color Series Filter"));
    cbColorSeries->setMaxVisibleItems(30);
    gl->addWidget(FieldLabel(QStringLiteral("Color Series to change"), cbColorSeries, group));
    gl->addWidget(cbColorSeries);
    right->addWidget(group);
    auto *buttons = new QHBoxLayout;
    BitBtnExecute = new QPushButton(QStringLiteral("OK"), this);
    BitBtnExecute->setObjectName(QStringLiteral("BitBtnExecute"));
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BitBtnHelp->setObjectName(QStringLiteral("BitBtnHelp"));
    buttons->addStretch();
    for (QPushButton *b : {BitBtnExecute, BitBtnCancel, BitBtnHelp})
        buttons->addWidget(b);
    right->addLayout(buttons);
    l->addLayout(right);
    connect(BitBtnExecute, &QPushButton::clicked, this, [this] {
        BitBtnExecuteClick();
        accept();
    });
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(4250); });
}

void TFSymbolVariantChanger::showEvent(QShowEvent *e)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    fillSeries(cbColorSeries);
    ListViewAvailableSymbolVariants->clear();
    // The first row has ID 0, for which the delegate draws no glyph; one row per known variant
    // follows.
    ListViewAvailableSymbolVariants->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QStringLiteral("0")}));
    for (const TSymbolVariantInfo &v : GetSymbolVariantList())
        ListViewAvailableSymbolVariants->addTopLevelItem(
            new QTreeWidgetItem(QStringList{QString(), QString::number(v.ID)}));
    // Nothing is preselected, so OK without a click on a row leads to the select-a-variant
    // message.
    ListViewAvailableSymbolVariants->clearSelection();
    ListViewAvailableSymbolVariants->setCurrentItem(nullptr);
    QDialog::showEvent(e);
}

// The checks come before the question: a missing row or series shows a message and ends without
// changing anything.
void TFSymbolVariantChanger::BitBtnExecuteClick()
{
    const QList<QTreeWidgetItem *> sel = ListViewAvailableSymbolVariants->selectedItems();
    if (sel.isEmpty()) {
        palettePrompts().message(this, QStringLiteral("Please select a Symbol Variant."));
        return;
    }
    if (cbColorSeries->currentIndex() < 0) {
        palettePrompts().message(this, QStringLiteral("Please select a Color Series."));
        return;
    }
    // The variant ID is read back from the row's ID text, which is 0 for the first row.
    const int variant = sel.first()->text(1).toInt();
    const int series = cbColorSeries->currentData().toInt();
    if (!palettePrompts().askYesNo(this, QStringLiteral("This function will replace the Symbol Variant in the selected "
                                                        "Color Series by the selected new Symbol Variant\nfor the whole "
                                                        "Color Palette. Do you want to proceed?")))
        return;
    // Without an editor the count is 0, so finish leaves any palette alone and only closes Palette
    // Tools.
    const int changed = editor ? ChangeSeriesSymbolVariant(editor->model.Palette, series, variant) : 0;
    finish(editor, tools, changed);
}

// ---- realistic-preview shape and effect ---------------------------------------------

TFRealPreSymbolsChange::TFRealPreSymbolsChange(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRealPreSymbolsChange"));
    setWindowTitle(QStringLiteral("Change Real Preview Symbols"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(backupNote(this));
    auto *right = new QVBoxLayout;
    auto *group = new QGroupBox(QStringLiteral("Replace Real Preview Symbols for selected Color Series"), this);
    auto *gl = new QGridLayout(group);
    cbRealPrevShape = new QComboBox(group);
    cbRealPrevShape->setObjectName(QStringLiteral("cbRealPrevShape"));
    // Marked so that TranslateUI also translates the items, which is why showEvent adds the items
    // before translating.
    cbRealPrevShape->setProperty(TranslateItemsProperty, true);
    cbRealPrevShape->setToolTip(QStringLiteral("Real Picture"));
    cbRealPrevEffect = new QComboBox(group);
    cbRealPrevEffect->setObjectName(QStringLiteral("cbRealPrevEffect"));
    cbRealPrevEffect->setProperty(TranslateItemsProperty, true);
    cbRealPrevEffect->setToolTip(QStringLiteral("Effekt on Picture"));
    cbColorSeries = new QComboBox(group);
    cbColorSeries->setObjectName(QStringLiteral("cbColorSeries"));
    cbColorSeries->setToolTip(QStringLiteral("Color Series Filter"));
    cbColorSeries->setMaxVisibleItems(30);
    btnApplyChanges = new QPushButton(QStringLiteral("Apply Changes"), group);
    btnApplyChanges->setObjectName(QStringLiteral("btnApplyChanges"));
    gl->addWidget(new QLabel(QStringLiteral("Select Shape and Effect"), group), 0, 0, 1, 2);
    gl->addWidget(FieldLabel(QStringLiteral("Shape"), cbRealPrevShape, group), 1, 0);
    gl->addWidget(cbRealPrevShape, 1, 1);
    gl->addWidget(FieldLabel(QStringLiteral("Effect"), cbRealPrevEffect, group), 2, 0);
    gl->addWidget(cbRealPrevEffect, 2, 1);
    gl->addWidget(FieldLabel(QStringLiteral("Select Color Series to apply to"), cbColorSeries, group), 3, 0, 1, 2);
    gl->addWidget(cbColorSeries, 4, 0, 1, 2);
    gl->addWidget(btnApplyChanges, 5, 1);
    right->addWidget(group);
    auto *buttons = new QHBoxLayout;
    BitBtnClose = new QPushButton(QStringLiteral("&Schließen"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    BitBtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BitBtnHelp->setObjectName(QStringLiteral("BitBtnHelp"));
    buttons->addStretch();
    buttons->addWidget(BitBtnClose);
    buttons->addWidget(BitBtnHelp);
    right->addLayout(buttons);
    l->addLayout(right);
    // Apply Changes is wired to the handler alone. The handler closes the dialog itself on every
    // path except a missing series.
    connect(btnApplyChanges, &QPushButton::clicked, this, &TFRealPreSymbolsChange::btnApplyChangesClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(4250); });
}

void TFRealPreSymbolsChange::showEvent(QShowEvent *e)
{
    fillSeries(cbColorSeries);
    cbRealPrevShape->clear();
    // Item data -1 means No Change; every other entry carries its template index.
    cbRealPrevShape->addItem(QStringLiteral("No Change"), -1);
    for (const TRealPreviewTemplateInfo &t : GetRealPreviewTemplates())
        cbRealPrevShape->addItem(t.Name, t.Index);
    cbRealPrevEffect->clear();
    cbRealPrevEffect->addItem(QStringLiteral("No Change"), -1);
    const QStringList effects = RealPreviewEffectNames();
    // Each effect's item data is its position in RealPreviewEffectNames, so the second name gives
    // 1.
    for (int i = 0; i < effects.size(); ++i)
        cbRealPrevEffect->addItem(effects[i], i);
    cbRealPrevShape->setCurrentIndex(0);
    cbRealPrevEffect->setCurrentIndex(0);
    // After filling, so that the choices appear in the user's language too.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    QDialog::showEvent(e);
}

// Checks run in order: first the series, then that shape or effect changes, then the user's
// consent; each failure ends here.
void TFRealPreSymbolsChange::btnApplyChangesClick()
{
    if (cbColorSeries->currentIndex() < 0) {
        palettePrompts().message(this, QStringLiteral("Please choose a Color Series to be changed."));
        return;
    }
    // An empty combo also reads as -1.
    const int shape = cbRealPrevShape->currentIndex() < 0 ? -1 : cbRealPrevShape->currentData().toInt();
    const int effect = cbRealPrevEffect->currentIndex() < 0 ? -1 : cbRealPrevEffect->currentData().toInt();
    // With both on No Change, the dialog closes without touching the palette.
    if (shape == -1 && effect == -1) {
        palettePrompts().message(this, QStringLiteral("No Change is selected for Shape and Effect. Nothing to be changed."));
        reject();
        return;
    }
    if (!palettePrompts().askYesNo(this, QStringLiteral("This function will replace the selected Real Preview settings "
                                                        "(Shape / Effect) for the whole Color Palette in the selected "
                                                        "Color Series. Do you want to proceed?"))) {
        // Answering No closes the dialog as well.
        reject();
        return;
    }
    const int series = cbColorSeries->currentData().toInt();
    const int changed = editor ? ChangeSeriesRealPreview(editor->model.Palette, series, shape, effect) : 0;
    finish(editor, tools, changed);
    // Accepted after finish whatever the count, so the dialog closes even when nothing changed.
    accept();
}

TFSymbolVariantChanger *FSymbolVariantChanger()
{
    // Same lazy creation as FPaletteTools: a destroyed dialog is rebuilt on the next call.
    static QPointer<TFSymbolVariantChanger> dialog;
    if (!dialog)
        dialog = new TFSymbolVariantChanger(paletteWindowsParent());
    return dialog;
}

TFRealPreSymbolsChange *FRealPreSymbolsChange()
{
    static QPointer<TFRealPreSymbolsChange> dialog;
    if (!dialog)
        dialog = new TFRealPreSymbolsChange(paletteWindowsParent());
    return dialog;
}
