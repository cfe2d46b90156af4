/*
 * Builds and runs the palette editor dialog: the palette's description fields on top, a sortable
 * and filterable colour list beside the panel for one entry, and save, exit, tools and help
 * buttons below. Every widget mirrors a PaletteEditorModel held in `model`; a handler calls one
 * model operation and, when that reports a change, syncGrid rebuilds the list from the model and
 * updates which buttons are enabled. The grid holds no items: a delegate asks drawCell to paint
 * each cell from the model. While the code itself writes to widgets, m_filling is raised so their
 * change signals don't flow back into the model. An open entry edit is settled through actOK
 * before any save, and both saving and closing end in the model's savePalette, with failures shown
 * as messages.
 */
#include "palettes/ui/paletteeditorform.h"

#include <QCheckBox>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "palettes/paletteentryedit.h"
#include "palettes/ui/choosepaletteform.h"
#include "palettes/ui/pickview.h"
#include "palettes/ui/colorwidgets.h"
#include "palettes/ui/paletteprompts.h"
#include "palettes/ui/palettetoolsform.h"
#include "platform/help.h"
#include "services/ui/fieldnames.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Paints every grid cell by passing the painter, row, column and cell rectangle to the editor's
// drawCell; the painter is saved and restored around the call so pen, brush or clip changes made
// for one cell don't carry into the next.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(TFPaletteEditor *editor, QObject *parent) : QStyledItemDelegate(parent), m_editor(editor) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        m_editor->drawCell(*p, index.row(), index.column(), option.rect);
        p->restore();
    }

private:
    // Not owned: the delegate is parented to the Grid, which belongs to the editor.
    TFPaletteEditor *m_editor;
};

}  // namespace

// Widgets are built top to bottom, with the list and entry panel side by side in a 3:4 stretch
// ratio. The connects come after buildList and buildEntry because they use the button, combo and
// grid pointers those builders set.
TFPaletteEditor::TFPaletteEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FPaletteEditor"));
    setWindowTitle(QStringLiteral("Palette Editor"));
    resize(1280, 900);
    auto *root = new QVBoxLayout(this);
    // At least 1000 pixels wide, wider when the texts of the language need it:
    // the layout keeps the window as large as its contents at any time.
    root->addStrut(1000);
    buildPaletteData(root);
    auto *middle = new QHBoxLayout;
    middle->addWidget(buildList(), 3);
    middle->addWidget(buildEntry(), 4);
    root->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    // Buttons are made non-default so that Enter in a text field doesn't trigger Save or Exit.
    auto button = [this, bottom](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    BitBtnTools = button(QStringLiteral("Extras/Tools..."), "BitBtnTools");
    bottom->addStretch();
    BSave = button(QStringLiteral("Save"), "BSave");
    BSaveAs = button(QStringLiteral("Save As ..."), "BSaveAs");
    BExit = button(QStringLiteral("Exit"), "BExit");
    BHelp = button(QStringLiteral("Help"), "BHelp");
    root->addLayout(bottom);

    connect(BSave, &QPushButton::clicked, this, [this] { actSave(); });
    connect(BSaveAs, &QPushButton::clicked, this, [this] { actSaveAs(); });
    connect(BExit, &QPushButton::clicked, this, &TFPaletteEditor::BExitClick);
    connect(BHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(4200); });
    connect(BitBtnTools, &QPushButton::clicked, this, &TFPaletteEditor::BitBtnToolsClick);
    connect(BInsertNew, &QPushButton::clicked, this, &TFPaletteEditor::actNew);
    connect(BDuplicate, &QPushButton::clicked, this, &TFPaletteEditor::actDuplicate);
    connect(BEdit, &QPushButton::clicked, this, &TFPaletteEditor::actEdit);
    connect(BDelete, &QPushButton::clicked, this, &TFPaletteEditor::actDelete);
    connect(BOK, &QPushButton::clicked, this, &TFPaletteEditor::actOK);
    connect(BCancel, &QPushButton::clicked, this, &TFPaletteEditor::actCancel);
    connect(BUp, &QToolButton::clicked, this, &TFPaletteEditor::actUp);
    connect(BDown, &QToolButton::clicked, this, &TFPaletteEditor::actDown);
    connect(ButtonMoveToBottom, &QToolButton::clicked, this, &TFPaletteEditor::ButtonMoveToBottomClick);
    connect(ComboSort, &QComboBox::activated, this, &TFPaletteEditor::ComboSortChange);
    // Stores -1 when no series item is chosen, otherwise that item's data; while the combo is
    // filled by code m_filling is set and the filter is left alone.
    connect(cbFilterListBySeries, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        model.filterSeriesID = cbFilterListBySeries->currentIndex() < 0 ? -1 : cbFilterListBySeries->currentData().toInt();
        ApplyFilter();
    });
    connect(cbFilterActiveOnly, &QCheckBox::toggled, this, [this](bool on) {
        model.filterActiveOnly = on;
        ApplyFilter();
    });
    // Only the new row is used. syncGrid sets the current cell with m_filling raised, so only
    // moves made by the user reach GridSelectCell.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_filling)
            GridSelectCell(row);
    });
    // Parented to the grid, so it is deleted with the grid.
    Grid->setItemDelegate(new CellDelegate(this, Grid));

    fillStaticCombos();
    bindEntryControls();
    // Single shot with a 50 ms interval: starting it again before it fires restarts it, so a burst
    // of refresh requests ends in one repaint of the grid, the two symbol combos and the three
    // colour boxes.
    TimerRequestRefresh.setInterval(50);
    TimerRequestRefresh.setSingleShot(true);
    connect(&TimerRequestRefresh, &QTimer::timeout, this, [this] {
        Grid->viewport()->update();
        ComboBoxSymbol->update();
        ComboBoxSymboVariant->update();
        for (ColorBox *b : {PanelColor, PanelColorMulti1, PanelColorMulti2})
            b->update();
    });
}

// Lays the description out as a two-row grid of label and field pairs; the major and minor version
// share the Version label in columns 3 and 4, and the JSON type and app labels sit in columns 7
// and 8.
void TFPaletteEditor::buildPaletteData(QBoxLayout *into)
{
    auto *group = new QGroupBox(QStringLiteral("Palette data"), this);
    auto *l = new QGridLayout(group);
    auto edit = [group](const char *name) {
        auto *e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    EPaletteFullName = edit("EPaletteFullName");
    EPaletteVersionMajor = edit("EPaletteVersionMajor");
    EPaletteVersionMinor = edit("EPaletteVersionMinor");
    EPaletteFileName = edit("EPaletteFileName");
    // Read-only here because only askSaveTarget sets the file name.
    EPaletteFileName->setReadOnly(true);
    EPaletteManufacturer = edit("EPaletteManufacturer");
    EPaletteUltraShortName = edit("EPaletteUltraShortName");
    EPaletteNotes = edit("EPaletteNotes");
    for (QLineEdit *e : {EPaletteVersionMajor, EPaletteVersionMinor, EPaletteUltraShortName})
        e->setMaximumWidth(60);
    lbJsonType = new QLabel(group);
    lbJsonType->setObjectName(QStringLiteral("lbJsonType"));
    lbJsonApp = new QLabel(group);
    lbJsonApp->setObjectName(QStringLiteral("lbJsonApp"));
    l->addWidget(FieldLabel(QStringLiteral("Palette Name :"), EPaletteFullName, group), 0, 0);
    l->addWidget(EPaletteFullName, 0, 1);
    l->addWidget(FieldLabel(QStringLiteral("Version :"), EPaletteVersionMajor, group), 0, 2);
    EPaletteVersionMinor->setAccessibleName(QStringLiteral("Minor version"));
    l->addWidget(EPaletteVersionMajor, 0, 3);
    l->addWidget(EPaletteVersionMinor, 0, 4);
    l->addWidget(FieldLabel(QStringLiteral("Filename :"), EPaletteFileName, group), 0, 5);
    l->addWidget(EPaletteFileName, 0, 6);
    l->addWidget(FieldLabel(QStringLiteral("Manufacturer :"), EPaletteManufacturer, group), 1, 0);
    l->addWidget(EPaletteManufacturer, 1, 1);
    l->addWidget(FieldLabel(QStringLiteral("Abbreviation :"), EPaletteUltraShortName, group), 1, 2);
    l->addWidget(EPaletteUltraShortName, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("(3 Characters max)"), group), 1, 4);
    l->addWidget(FieldLabel(QStringLiteral("Notes :"), EPaletteNotes, group), 1, 5);
    l->addWidget(EPaletteNotes, 1, 6);
    l->addWidget(new QLabel(QStringLiteral("Type:"), group), 0, 7);
    l->addWidget(lbJsonType, 0, 8);
    l->addWidget(new QLabel(QStringLiteral("App:"), group), 1, 7);
    l->addWidget(lbJsonApp, 1, 8);
    into->addWidget(group);

    // Every field of the description marks the palette changed, so that Save
    // and the closing question keep such edits too.
    auto bind = [this](QLineEdit *e, QString PaletteEditorModel::*field) {
        // textEdited fires only on typing, not on setText, so showModelFields can fill these
        // fields without marking the palette changed and needs no m_filling check. The
        // pointer-to-member lets one lambda serve all five string fields.
        connect(e, &QLineEdit::textEdited, this, [this, e, field] {
            model.*field = e->text();
            markChanged();
        });
    };
    bind(EPaletteFullName, &PaletteEditorModel::fullName);
    bind(EPaletteVersionMajor, &PaletteEditorModel::versionMajorText);
    bind(EPaletteVersionMinor, &PaletteEditorModel::versionMinorText);
    bind(EPaletteManufacturer, &PaletteEditorModel::manufacturer);
    bind(EPaletteNotes, &PaletteEditorModel::notes);
    // Uses textChanged so that pasted or filled text is also passed through ReduceAbbreviation;
    // writing the reduced text back re-enters this handler with that text. The m_filling and
    // equality checks keep a fill, or a change that leaves the model's value as it was, from
    // marking the palette changed.
    connect(EPaletteUltraShortName, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString reduced = ReduceAbbreviation(text);
        if (reduced != text) {
            EPaletteUltraShortName->setText(reduced);
            EPaletteUltraShortName->setCursorPosition(int(reduced.size()));
        }
        if (m_filling || model.ultraShortName == reduced)
            return;
        model.ultraShortName = reduced;
        markChanged();
    });
}

// The order of the sort items is the key passed to model.sort in ComboSortChange: index 0 by
// palette, 1 by name, 2 by number.
QWidget *TFPaletteEditor::buildList()
{
    auto *group = new QGroupBox(QStringLiteral("Palette colors"), this);
    auto *l = new QVBoxLayout(group);
    auto *filters = new QHBoxLayout;
    ComboSort = new QComboBox(group);
    ComboSort->setObjectName(QStringLiteral("ComboSort"));
    // Marks the combo so its item texts are translated along with the rest of the dialog.
    ComboSort->setProperty(TranslateItemsProperty, true);
    ComboSort->addItems({QStringLiteral("by palette"), QStringLiteral("by name"), QStringLiteral("by number")});
    cbFilterListBySeries = new QComboBox(group);
    cbFilterListBySeries->setObjectName(QStringLiteral("cbFilterListBySeries"));
    cbFilterActiveOnly = new QCheckBox(QStringLiteral("Show only Active"), group);
    cbFilterActiveOnly->setObjectName(QStringLiteral("cbFilterActiveOnly"));
    filters->addWidget(FieldLabel(QStringLiteral("Sort"), ComboSort, group));
    filters->addWidget(ComboSort);
    filters->addWidget(FieldLabel(QStringLiteral("Filter by Series"), cbFilterListBySeries, group));
    filters->addWidget(cbFilterListBySeries, 1);
    filters->addWidget(cbFilterActiveOnly);
    l->addLayout(filters);

    // Starts with no rows; syncGrid sets the row count from the model, and the delegate draws each
    // cell's content.
    Grid = new QTableWidget(0, 7, group);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Number"), QStringLiteral("RGB Color"),
                                     QStringLiteral("Symbol"), QStringLiteral("Var"), QStringLiteral("Series"),
                                     QStringLiteral("Active")});
    fitListColumns();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(24);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is display-only; entries change through the entry panel with Edit and OK.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    l->addWidget(Grid, 1);

    auto *commands = new QHBoxLayout;
    auto push = [group, commands](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, group);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        commands->addWidget(b);
        return b;
    };
    // Arrow tool buttons carry no caption, so NameControl gives each one its hint as a name.
    auto tool = [group, commands](Qt::ArrowType arrow, const QString &hint, const char *name) {
        auto *b = new QToolButton(group);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(arrow);
        NameControl(hint, b);
        commands->addWidget(b);
        return b;
    };
    BInsertNew = push(QStringLiteral("Insert New"), "BInsertNew");
    BDuplicate = push(QStringLiteral("Insert Duplicate"), "BDuplicate");
    BEdit = push(QStringLiteral("Edit"), "BEdit");
    BDelete = push(QStringLiteral("Delete"), "BDelete");
    BOK = push(QStringLiteral("OK"), "BOK");
    BCancel = push(QStringLiteral("Cancel"), "BCancel");
    BUp = tool(Qt::UpArrow, QStringLiteral("Up"), "BUp");
    BDown = tool(Qt::DownArrow, QStringLiteral("Down"), "BDown");
    ButtonMoveToBottom = tool(Qt::NoArrow, QStringLiteral("Move to bottom"), "ButtonMoveToBottom");
    // With NoArrow the button shows this text instead of an arrow.
    ButtonMoveToBottom->setText(QStringLiteral("⤓"));
    l->addLayout(commands);
    return group;
}

// Each column keeps its designed width unless its heading needs more, so that
// no heading is cut off, in any language.
void TFPaletteEditor::fitListColumns()
{
    // Designed pixel widths in header order. With a translated heading "Var" whose size hint is
    // 42, column 4 gets max(30, 42) = 42. showEvent calls this again after translation.
    const int widths[] = {110, 50, 60, 50, 30, 45, 40};
    for (int c = 0; c < 7; ++c)
        Grid->setColumnWidth(c, std::max(widths[c], Grid->horizontalHeader()->sectionSizeHint(c)));
}

// Both helpers fall back to null or an empty folder when no document is set.
const TCharacters *TFPaletteEditor::chars() const { return StitchDoc ? StitchDoc->chars.get() : nullptr; }
DataFolder TFPaletteEditor::palettesFolder() const { return StitchDoc ? StitchDoc->PalettesFolders() : DataFolder(); }

// ---- opening ------------------------------------------------------------------------

void TFPaletteEditor::prepare(const QString &palettefilename)
{
    // An empty name starts a new palette under the translated default title; otherwise the file is
    // read from the palettes folder.
    if (palettefilename.isEmpty())
        model.startNew(trPal(QStringLiteral("New Palette")));
    else
        model.openFile(palettesFolder(), palettefilename);
    model.nameLanguage = StitchDoc ? StitchDoc->ColorNameLanguage : 0;
    // The dialog instance is reused, so the wheel settings are reset on every opening instead of
    // carrying over from the last one.
    ButtonCircle->setChecked(true);
    CursorSize->setValue(30);
    showModelFields();
    fillSymbolCombo();
    // Sorts with the model's own key before the grid is built, so the first view already has that
    // order.
    model.sort(model.sortKey);
    syncGrid();
    updateStateControls();
}

void TFPaletteEditor::execute(const QString &palettefilename)
{
    // prepare must run before exec, because the reused dialog still holds the previous palette.
    prepare(palettefilename);
    exec();
}

void TFPaletteEditor::showModelFields()
{
    // Raised mainly for the abbreviation field, whose textChanged handler would otherwise mark the
    // palette changed during the fill.
    m_filling = true;
    EPaletteFileName->setText(model.fileNameText);
    EPaletteFullName->setText(model.fullName);
    EPaletteVersionMajor->setText(model.versionMajorText);
    EPaletteVersionMinor->setText(model.versionMinorText);
    EPaletteManufacturer->setText(model.manufacturer);
    EPaletteUltraShortName->setText(model.ultraShortName);
    EPaletteNotes->setText(model.notes);
    lbJsonType->setText(model.jsonType);
    lbJsonApp->setText(model.jsonApp);
    m_filling = false;
}

void TFPaletteEditor::showEvent(QShowEvent *e)
{
    // Translation runs on every show, and the message texts are fetched after it so they follow
    // the current language; the columns are refitted because translated headings may be wider.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    messageNotValidInteger = trPal(QStringLiteral("Not a valid number"));
    messagePaletteSaved = trPal(QStringLiteral("Palette saved successfully"));
    messagePaletteChangedSave = trPal(QStringLiteral("Palette was changed. Save it now?"));
    messageNewPalette = trPal(QStringLiteral("New Palette"));
    messagePaletteEmpty = trPal(QStringLiteral("Palette is empty"));
    fitListColumns();
    Grid->setFocus();
    QDialog::showEvent(e);
}

// ---- list ---------------------------------------------------------------------------

void TFPaletteEditor::syncGrid()
{
    // Raised while the row count and current cell change, so currentCellChanged doesn't reach
    // GridSelectCell and overwrite model.selectedRow with a passing value.
    m_filling = true;
    // An empty palette keeps one row, on which the list says that it is empty.
    Grid->setRowCount(model.Palette.isEmpty() ? 1 : model.rowCount());
    // A selection outside the rows, for example -1 or 12 after the list shrank to 10 rows, clears
    // the current cell instead of pointing at a missing row.
    if (model.selectedRow >= 0 && model.selectedRow < model.rowCount()) {
        Grid->setCurrentCell(model.selectedRow, 0);
        Grid->scrollTo(Grid->model()->index(model.selectedRow, 0), QAbstractItemView::PositionAtCenter);
    } else {
        Grid->setCurrentCell(-1, -1);
    }
    m_filling = false;
    // The grid has no items that would signal a change, so an explicit repaint is needed to show
    // the model's new contents.
    Grid->viewport()->update();
    fillColorValues(model.selectedRow);
    UpdateMoveButtonsAndFiltersEnabled();
}

// Repaints only: use it when cell contents changed but rows and selection did not.
void TFPaletteEditor::refreshList() { Grid->viewport()->update(); }

void TFPaletteEditor::ApplyFilter()
{
    // The model filters first, then syncGrid adapts the row count and selection to the filtered
    // rows.
    model.ApplyFilter();
    syncGrid();
}

void TFPaletteEditor::GridSelectCell(int row)
{
    // The row may be -1 when the grid loses its current cell.
    model.selectedRow = row;
    fillColorValues(row);
    UpdateMoveButtonsAndFiltersEnabled();
}

void TFPaletteEditor::ComboSortChange()
{
    // The combo's index is passed directly as the model's sort key.
    model.sort(ComboSort->currentIndex());
    syncGrid();
}

void TFPaletteEditor::UpdateMoveButtonsAndFiltersEnabled()
{
    // Sorting, filtering and Insert New are allowed only while viewing; OK and Cancel only during
    // an edit; Save only while there are unsaved changes.
    const bool viewing = model.viewing();
    ComboSort->setEnabled(viewing);
    cbFilterListBySeries->setEnabled(viewing);
    cbFilterActiveOnly->setEnabled(viewing);
    BUp->setEnabled(model.canUp());
    BDown->setEnabled(model.canDown());
    ButtonMoveToBottom->setEnabled(model.canMoveToBottom());
    BDuplicate->setEnabled(model.canEditSelected());
    BEdit->setEnabled(model.canEditSelected());
    BDelete->setEnabled(model.canEditSelected());
    BInsertNew->setEnabled(viewing);
    BOK->setEnabled(model.editing());
    BCancel->setEnabled(model.editing());
    BSave->setEnabled(model.isPaletteChanged);
    // The tools change entries and show the list anew, which would throw away
    // what is typed into an open entry: the edit ends first.
    BitBtnTools->setEnabled(!model.editing());
}

void TFPaletteEditor::updateStateControls()
{
    const bool editing = model.editing();
    // During an edit the grid is locked so the selection can't leave the entry being edited, and
    // the entry groups are usable only then.
    Grid->setEnabled(!editing);
    for (QWidget *w : {static_cast<QWidget *>(GroupColor), static_cast<QWidget *>(GroupSymbol),
                       static_cast<QWidget *>(GroupBoxColSettings), static_cast<QWidget *>(GroupWheel)})
        w->setEnabled(editing);
    UpdateMoveButtonsAndFiltersEnabled();
}

void TFPaletteEditor::markChanged()
{
    // Enables Save directly instead of running the full button update on every keystroke.
    model.isPaletteChanged = true;
    BSave->setEnabled(true);
}

// For changes made to the palette from outside the editor. The selection is clamped to the new
// last row: with 8 rows left and selectedRow 9 it becomes 7, and with no rows it becomes -1.
void TFPaletteEditor::paletteChangedOutside()
{
    model.rebuildRows();
    if (model.selectedRow >= model.rowCount())
        model.selectedRow = model.rowCount() - 1;
    syncGrid();
}

void TFPaletteEditor::actNew()
{
    // The model adds the entry and enters edit mode; syncGrid then shows and selects the new row.
    if (!model.newEntry())
        return;
    syncGrid();
    // Fields are cleared under m_filling so that their change handlers don't treat the clearing as
    // typing.
    m_filling = true;
    ENumber->clear();
    EColorEN->clear();
    EColorDE->clear();
    EColorFR->clear();
    ERGB->clear();
    cbMultiColor->setChecked(false);
    m_filling = false;
    PanelColor->setColor(TColor(0x808080));
    ColorPickerGTK1->setColor(TColor(0x808080));
    PanelColorMulti1->setColor(TColor(0xF0F0F0));
    PanelColorMulti2->setColor(TColor(0xF0F0F0));
    const TColorInfo *e = model.editedEntry();
    // Uses the new entry's symbol only when that index exists in the combo; otherwise the combo
    // shows no selection.
    ComboBoxSymbol->setCurrentIndex(e && e->symbolIndex < ComboBoxSymbol->count() ? e->symbolIndex : -1);
    ComboBoxSymboVariant->setCurrentIndex(0);
    updateStateControls();
    // The snapshot is taken after all defaults are set, so an untouched new entry does not count
    // as unconfirmed.
    rememberEntryAtEditStart();
}

void TFPaletteEditor::actDuplicate()
{
    if (!model.duplicate())
        return;
    // syncGrid selects the copy and fills the entry panel from it before the snapshot is taken.
    syncGrid();
    updateStateControls();
    rememberEntryAtEditStart();
}

void TFPaletteEditor::actEdit()
{
    // No syncGrid: the rows are unchanged and the panel already shows the selected entry.
    if (!model.edit())
        return;
    updateStateControls();
    rememberEntryAtEditStart();
}

// hasUnconfirmedEntry compares the panel against this snapshot, so closing asks even when only an
// open entry was changed.
void TFPaletteEditor::rememberEntryAtEditStart() { m_entryAtEditStart = CollectEntryFromControls(); }

bool TFPaletteEditor::hasUnconfirmedEntry() const
{
    return model.editing() && CollectEntryFromControls() != m_entryAtEditStart;
}

// Returns true at once when no edit is open. Otherwise it tries OK, and returns false when the
// entry was refused, leaving the edit open with what was typed.
bool TFPaletteEditor::finishEntryEdit()
{
    if (model.editing())
        actOK();
    return !model.editing();
}

void TFPaletteEditor::actDelete()
{
    if (!model.deleteSelected())
        return;
    syncGrid();
}

void TFPaletteEditor::actUp()
{
    // The grid is redrawn only when the model reports that the move happened.
    if (model.up())
        syncGrid();
}

void TFPaletteEditor::actDown()
{
    if (model.down())
        syncGrid();
}

void TFPaletteEditor::ButtonMoveToBottomClick()
{
    if (model.moveToBottom())
        syncGrid();
}

void TFPaletteEditor::actOK()
{
    if (!model.editing())
        return;
    const TColorInfo values = CollectEntryFromControls();
    // The model checks the values; a Symbol+Variant combination already in use asks the user
    // through this callback, and a No answer comes back as SymbolRefused.
    const EntryCheck check = model.accept(values, [this](const TColorInfo &) {
        return palettePrompts().askYesNo(
            this, trPal(QStringLiteral("The Symbol+Variant combination is already in use, continue anyway?")));
    });
    // Each refusal leaves the edit open and moves focus to the field to correct.
    switch (check) {
    case EntryCheck::EmptyNumber:
        palettePrompts().message(
            this, trPal(QStringLiteral("Color Order Number is empty. Every color needs a Color Order Number")));
        ENumber->setFocus();
        return;
    case EntryCheck::SameNumberAndSeries:
        palettePrompts().message(this, trPal(QStringLiteral("A color with the same Color Order Number and Series already exists.")));
        ENumber->setFocus();
        return;
    case EntryCheck::SameColor:
        palettePrompts().message(this, trPal(QStringLiteral("The same Color RGB values already exists. Every color needs to have a different RGB value.")));
        ERGB->setFocus();
        return;
    case EntryCheck::SymbolRefused:
        // The user already answered the question, so no further message is shown.
        ComboBoxSymbol->setFocus();
        return;
    case EntryCheck::Accepted:
        break;
    }
    // After acceptance the list, colour panels and controls return to viewing, just as after
    // Cancel.
    syncGrid();
    SelectColorPanel(PanelColor);
    UpdateMultiColorPanels();
    updateStateControls();
}

void TFPaletteEditor::actCancel()
{
    if (!model.editing())
        return;
    // The model drops the typed values; the same path as an accepted entry brings the view back.
    model.cancel();
    syncGrid();
    SelectColorPanel(PanelColor);
    UpdateMultiColorPanels();
    updateStateControls();
}

// ---- saving and closing -------------------------------------------------------------

bool TFPaletteEditor::askSaveTarget()
{
    // The chooser starts with the current file, name and version. Only when it is accepted are
    // they copied back, with the file name built by PaletteFileNameFor, and shown; on cancel the
    // model is left untouched.
    TFChoosePalette *chooser = FChoosePalette();
    chooser->paletteFilename = model.fileNameText;
    chooser->paletteFullName = model.fullName;
    chooser->paletteVersionMajor = model.versionMajorText;
    chooser->paletteVersionMinor = model.versionMinorText;
    if (chooser->execute(vmAllowChange) != QDialog::Accepted)
        return false;
    model.fileNameText = PaletteFileNameFor(chooser->EPaletteFilename->text());
    model.fullName = chooser->EPaletteFullName->text();
    model.versionMajorText = chooser->EPaletteVersionMajor->text();
    model.versionMinorText = chooser->EPaletteVersionMinor->text();
    showModelFields();
    return true;
}

bool TFPaletteEditor::saveWithMessages(bool alwaysAsk)
{
    // The file gets the open entry only as OK would accept it: a refused entry
    // stays open with what was typed, and nothing is written.
    if (!finishEntryEdit())
        return false;
    // Save As always opens the chooser; Save opens it only for a palette that has never been
    // saved, otherwise it writes to the current file.
    const bool wasSaved = model.isPaletteSaved;
    if ((alwaysAsk || !wasSaved) && !askSaveTarget())
        return false;
    try {
        model.savePalette(palettesFolder());
    } catch (const PaletteError &e) {
        palettePrompts().error(this, e.message());
        return false;
    }
    // A saved palette is offered at once in every palette list: no "next start" note.
    palettePrompts().message(this, messagePaletteSaved);
    model.markSaved();
    // Updates the buttons after markSaved so that Save reflects the saved state.
    UpdateMoveButtonsAndFiltersEnabled();
    return true;
}

bool TFPaletteEditor::actSave()
{
    // Nothing to write: returns false without messages.
    if (!model.isPaletteChanged)
        return false;
    return saveWithMessages(false);
}

bool TFPaletteEditor::actSaveAs() { return saveWithMessages(true); }

// Exit goes through reject so that it asks the same question as Esc and the close box.
void TFPaletteEditor::BExitClick() { reject(); }

// Exit, Esc and the close box all ask before changes are dropped.
void TFPaletteEditor::closeEvent(QCloseEvent *e)
{
    // Ignored so that the window stays open when the question is cancelled; a confirmed reject
    // closes it through QDialog::reject.
    e->ignore();
    reject();
}

void TFPaletteEditor::reject()
{
    if (!confirmClose())
        return;
    // The animation is stopped before the dialog hides.
    Image->stopAnimation();
    QDialog::reject();
}

bool TFPaletteEditor::confirmClose()
{
    // No question when the palette is unchanged and any open entry still matches its snapshot.
    if (!model.isPaletteChanged && !hasUnconfirmedEntry())
        return true;
    switch (palettePrompts().askYesNoCancel(this, messagePaletteChangedSave)) {
    case YesNoCancel::Cancel:
        return false;
    case YesNoCancel::No:
        return true;
    case YesNoCancel::Yes:
        break;
    }
    // Yes settles the open entry first; a refused entry, a cancelled chooser or a failed write
    // each keep the dialog open. Unlike saveWithMessages, a successful save shows no message here.
    if (!finishEntryEdit())
        return false;
    // A palette that never had a file goes through the chooser, so that no
    // other palette's file is replaced unasked.
    if (!model.isPaletteSaved && !askSaveTarget())
        return false;
    try {
        model.savePalette(palettesFolder());
    } catch (const PaletteError &err) {
        palettePrompts().error(this, err.message());
        return false;
    }
    return true;
}

void TFPaletteEditor::BitBtnToolsClick()
{
    // Tools are refused during an edit, matching the disabled Tools button.
    if (model.editing())
        return;
    TFPaletteTools *tools = FPaletteTools();
    // The tools dialog receives this editor and runs modally over it.
    tools->editor = this;
    tools->exec();
}

TFPaletteEditor *FPaletteEditor()
{
    // One shared editor, built on first use under paletteWindowsParent; the QPointer becomes null
    // if the dialog is deleted, so the next call builds a new one.
    static QPointer<TFPaletteEditor> editor;
    if (!editor)
        editor = new TFPaletteEditor(paletteWindowsParent());
    return editor;
}
