/*
 * The symbol-set editor dialog: the left list offers the codes the editor allows, the right list
 * holds the set's codes in symbol order, and buttons and drag and drop move codes between and
 * within the lists. TMyFile keeps the file name and saved state and asks before unsaved work is
 * dropped or Default.chr is overwritten; TFCharacters::Save writes through WriteSymbolSetText and
 * reloads the catalogue. Edits are reported through SymbolSetFile->Change(), the global created in
 * the constructor and deleted in the destructor. After each list change the two warnings are
 * computed again from the right list.
 */
#include "document/ui/charactersform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/symbols/characterscatalogue.h"
#include "document/symbols/charactersfile.h"
#include "document/object/documentobserver.h"
#include "document/object/stitch.h"
#include "document/symbols/symbolsethost.h"
#include "document/ui/windowtranslator.h"

// Set only while a TFCharacters exists; the text-edit connections of the constructor reach it
// through this pointer.
TMyFile *SymbolSetFile = nullptr;

namespace {

// The drag carries no data; the drop handler reads the selection from the list and accepts only
// drags from the same list.
const QString MimeSymbols = QStringLiteral("application/x-velmora-symbol-rows");
constexpr int ListFontPixels = 19;
constexpr int SignColumnWidth = 20;

// Example: code 65 gives "$0041".
QString hex4(int code) { return QStringLiteral("$") + QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper(); }

// Trimmed and compared without case, in both the English and the German spelling.
bool isStandardTitle(const QString &title)
{
    const QString t = TrimBlanks(title);
    return t.compare(QStringLiteral("Standard Art Symbols"), Qt::CaseInsensitive) == 0 ||
           t.compare(QStringLiteral("Standard Art Symbole"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---------------------------------------------------------------- TMyFile

QString TMyFile::WithChrExtension(const QString &name)
{
    // Compared with case, as the original did: "x.CHR" becomes "x.CHR.chr".
    const QString base = QFileInfo(name).fileName();
    // The extension is taken from the file-name part only, so a dot in a folder name does not
    // count: "a.b/x" becomes "a.b/x.chr".
    const qsizetype dot = base.lastIndexOf(u'.');
    const QString ext = dot >= 0 ? base.mid(dot) : QString();
    return ext == QStringLiteral(".chr") ? name : name + QStringLiteral(".chr");
}

// True, with focus on the title field and a message, when the title is blank; callers then stop
// saving.
bool TMyFile::titleMissing()
{
    if (!TrimBlanks(Form->EName->text()).isEmpty())
        return false;
    Form->EName->setFocus();
    Form->ShowMessage(Form->Tr(QStringLiteral("Please enter a title for the Symbol File.")));
    return true;
}

// Without a file name, asks for one starting in CharactersFolder(); the name counts as assigned
// only when the overwrite check passes, so a refusal leaves the set unnamed. With a name, it saves
// only when the set is not saved yet.
void TMyFile::Save()
{
    if (titleMissing())
        return;
    if (!FileNameAssigned) {
        const QString chosen = Form->GetSaveFileName(Form->CharactersFolder());
        if (chosen.isEmpty())
            return;
        FileName = WithChrExtension(chosen);
        if (ConfirmDefaultChrOverwrite(FileName)) {
            FileNameAssigned = true;
            Form->Save();
        }
    } else if (!FileSaved) {
        if (ConfirmDefaultChrOverwrite(FileName))
            Form->Save();
    }
}

// True means the caller may go on and drop the set being edited. An empty set list or a saved set
// needs no question; Cancel gives false, No gives true without saving, and Yes saves, giving false
// when the title is blank, the file dialog is cancelled or the overwrite check refuses.
bool TMyFile::Check()
{
    if (FileSaved || Form->ListViewChars->count() == 0)
        return true;
    const auto answer = Form->AskYesNoCancel(Form->Tr(QStringLiteral("Symbol File is not saved, save now?")));
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    if (titleMissing())
        return false;
    if (FileNameAssigned)
        return ConfirmDefaultChrOverwrite(FileName) && Form->Save();
    const QString chosen = Form->GetSaveFileName(QString());
    if (chosen.isEmpty())
        return false;
    FileName = WithChrExtension(chosen);
    if (!ConfirmDefaultChrOverwrite(FileName))
        return false;
    FileNameAssigned = true;
    // A failed write keeps the editor open, so nothing typed is lost.
    return Form->Save();
}

// Two separate questions, each defaulting to No: first a standard title, then the file name
// Default.chr. A No to either gives false.
bool TMyFile::ConfirmDefaultChrOverwrite(const QString &AFileName)
{
    QString name = AFileName;
    // Only for this comparison: a name without extension, such as "Default", is compared as
    // "Default.chr"; a name ending in a dot keeps its form.
    if (QFileInfo(name).suffix().isEmpty() && !QFileInfo(name).fileName().endsWith(u'.'))
        name += QStringLiteral(".chr");
    const QString caption = Form->Tr(QStringLiteral("Overwrite Default.chr?"));
    const QString nevertheless = Form->Tr(QStringLiteral("Do you want to overwrite Default.chr nevertheless?"));
    if (isStandardTitle(Form->EName->text()) &&
        !Form->AskYesNoWarning(caption, Form->Tr(QStringLiteral("The Title should be different to Standard Art Symbols. Please change the Title.")) +
                                            QStringLiteral("\r\n") + nevertheless))
        return false;
    if (QFileInfo(name).fileName().compare(QStringLiteral("Default.chr"), Qt::CaseInsensitive) == 0)
        return Form->AskYesNoWarning(caption, Form->Tr(QStringLiteral("Default.chr should not be changed. Please save under a different file name.")) +
                                                  QStringLiteral("\r\n") + nevertheless);
    return true;
}

// ---------------------------------------------------------------- lists

TSymbolListView::TSymbolListView(TFCharacters *form, bool symbolFileList, QWidget *parent)
    : QListWidget(parent), Form(form), SymbolFileList(symbolFileList)
{
    // Several rows can be selected, which the block moves and the add and remove buttons work on.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    QFont f = font();
    f.setPixelSize(ListFontPixels);
    setFont(f);
    setItemDelegate(new TSymbolItemDelegate(form, symbolFileList, this));
    // Only the set list takes part in drag and drop; the left list is changed by the buttons
    // alone.
    if (symbolFileList) {
        setDragEnabled(true);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDropIndicatorShown(false);  // the insert mark is drawn by the list itself
    }
}

// The row must exist; the code is kept in CodeRole, not in the item text.
int TSymbolListView::code(int row) const { return item(row)->data(CodeRole).toInt(); }

QList<int> TSymbolListView::codes() const
{
    QList<int> out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.append(code(i));
    return out;
}

// The rows come out ascending, as BlockMoveTarget and MoveBlock require.
QList<int> TSymbolListView::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            rows.append(i);
    return rows;
}

// Returns the new item so that callers can select it.
QListWidgetItem *TSymbolListView::insertCode(int row, int code)
{
    auto *it = new QListWidgetItem;
    it->setData(CodeRole, code);
    insertItem(row, it);
    return it;
}

// Adds the row to the selection without clearing others and makes it current without changing the
// selection; a row out of range, such as -1 after the list was emptied, is ignored.
void TSymbolListView::selectRow(int row)
{
    if (row < 0 || row >= count())
        return;
    item(row)->setSelected(true);
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Whether the drag ends with a drop or is cancelled, the insert mark is cleared afterwards.
void TSymbolListView::startDrag(Qt::DropActions)
{
    if (selectedItems().isEmpty())
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(MimeSymbols, QByteArray());
    drag->setMimeData(mime);
    // The drop handler moves the items itself; the view must not remove anything afterwards.
    drag->exec(Qt::MoveAction);
    Form->ClearInsertMark();
}

void TSymbolListView::dragEnterEvent(QDragEnterEvent *e)
{
    // Entering is the first move: the same acceptance and insert mark.
    dragMoveEvent(e);
}

// Only a drag started from this same set list is accepted, and the mark follows the pointer;
// anything else is refused and the mark removed.
void TSymbolListView::dragMoveEvent(QDragMoveEvent *e)
{
    if (SymbolFileList && e->source() == this) {
        e->acceptProposedAction();
        Form->UpdateInsertMark(e->position().toPoint().x(), e->position().toPoint().y());
    } else {
        e->ignore();
        Form->ClearInsertMark();
    }
}

void TSymbolListView::dragLeaveEvent(QDragLeaveEvent *e)
{
    Form->ClearInsertMark();
    e->accept();
}

// The target is worked out again at the drop point, so it matches the mark last drawn for that
// point.
void TSymbolListView::dropEvent(QDropEvent *e)
{
    if (!SymbolFileList || e->source() != this) {
        e->ignore();
        return;
    }
    const int target = Form->UpdateInsertMark(e->position().toPoint().x(), e->position().toPoint().y());
    Form->MoveSelectedSymbols(TMoveMode::ToIndex, target);
    Form->ClearInsertMark();
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

// After normal painting, a 2-pixel line in the text colour is drawn on the top or bottom edge of
// the mark item; nothing is drawn without a mark or when the index lies outside the list.
void TSymbolListView::paintEvent(QPaintEvent *e)
{
    QListWidget::paintEvent(e);
    if (!SymbolFileList || Form->FInsertMarkIndex < 0 || Form->FInsertMarkIndex >= count())
        return;
    const QRect r = visualItemRect(item(Form->FInsertMarkIndex));
    const int y = Form->FInsertMarkAfter ? r.bottom() : r.top();
    QPainter p(viewport());
    p.setPen(QPen(palette().color(QPalette::Text), 2));
    p.drawLine(r.left(), y, r.right(), y);
}

// ---------------------------------------------------------------- drawing

QSize TSymbolItemDelegate::sizeHint(const QStyleOptionViewItem &opt, const QModelIndex &) const
{
    // The row height is the taller of the symbol font and the text font, plus 2 pixels.
    const QFontMetrics sym(Form->SymbolFont(ListFontPixels));
    const QFontMetrics text(opt.font);
    return QSize(SignColumnWidth + 70, std::max(sym.height(), text.height()) + 2);
}

// The left list uses the style's background and a 20-pixel symbol column; the set list fills the
// row itself and follows the symbol with the font code, the row index or both. Example: code 65 in
// row 3 with both boxes checked shows "$0041  3".
void TSymbolItemDelegate::paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const
{
    const int code = index.data(TSymbolListView::CodeRole).toInt();
    // Uses the editor's mapping from code to character.
    const QString symbol(EditorCodeToChar(code));
    const QFont symFont = Form->SymbolFont(ListFontPixels);
    const bool showIds = Form->CheckBoxShowCharIds->isChecked();
    const QRect r = opt.rect;
    p->save();
    if (!SymbolFileList) {
        // Background and selection as the style draws them; the symbol in the "Sign" column.
        QStyledItemDelegate::paint(p, opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        p->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(symFont);
        p->drawText(QRect(r.left(), r.top(), SignColumnWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter, symbol);
        if (showIds) {
            QFont f = opt.font;
            p->setFont(f);
            p->drawText(QRect(r.left() + SignColumnWidth + 6, r.top(), r.width() - SignColumnWidth - 6, r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, hex4(code));
        }
        p->restore();
        return;
    }
    const bool selected = opt.state & QStyle::State_Selected;
    p->fillRect(r, opt.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    p->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p->setFont(symFont);
    const int symWidth = QFontMetrics(symFont).horizontalAdvance(symbol);
    // At least 1 pixel wide, so a symbol without width still gets a rectangle.
    p->drawText(QRect(r.left() + 2, r.top(), std::max(symWidth, 1) + 4, r.height()), Qt::AlignLeft | Qt::AlignVCenter, symbol);
    const bool showIndex = Form->CheckBoxShowSymbolIndex->isChecked();
    QString text;
    if (showIds)
        text += hex4(code);
    if (showIds && showIndex)
        text += QStringLiteral("  ");
    if (showIndex)
        text += QString::number(index.row());
    QFont f = opt.font;
    // The code and index text is always drawn regular and upright.
    f.setBold(false);
    f.setItalic(false);
    p->setFont(f);
    const int x = r.left() + 2 + symWidth + 10;
    p->drawText(QRect(x, r.top(), std::max(0, r.right() - x), r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    p->restore();
}

// ---------------------------------------------------------------- window

TFCharacters::TFCharacters(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Symbol File Editor"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(725, 570);
    setMinimumSize(670, 600);

    auto *tools = new QToolBar(this);
    auto makeTool = [&](const QString &text, const QString &hint) {
        auto *b = new QToolButton(tools);
        b->setText(text);
        b->setToolTip(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addWidget(b);
        return b;
    };
    ToolButton1 = makeTool(QStringLiteral("New"), QStringLiteral("Create new empty Symbol File"));
    ToolButtonOpenCharFile = makeTool(QStringLiteral("Open"), QStringLiteral("Open existing Symbol File"));
    ToolButton3 = makeTool(QStringLiteral("Save"), QStringLiteral("Save"));
    ToolButton4 = makeTool(QStringLiteral("Save as"), QStringLiteral("Save as"));

    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    auto *og = new QGridLayout(options);
    LabelFileName = new QLabel(options);
    QFont bold = LabelFileName->font();
    bold.setBold(true);
    LabelFileName->setFont(bold);
    EName = new QLineEdit(options);
    EDescrioption = new QLineEdit(options);
    // The label shows a fixed font name; the hidden combo box and bold box still hold the font
    // used for drawing and saving.
    lbFontName = new QLabel(QStringLiteral("BrandelArtSymbols"), options);
    ComboFont = new QComboBox(options);
    ComboFont->setMaxVisibleItems(50);
    ComboFont->hide();
    BoldCheckBox = new QCheckBox(QStringLiteral("Bold"), options);
    BoldCheckBox->hide();
    og->addWidget(new QLabel(QStringLiteral("File :"), options), 0, 0);
    og->addWidget(LabelFileName, 0, 1, 1, 2);
    auto *title = new QLabel(QStringLiteral("Title :"), options);
    title->setBuddy(EName);
    og->addWidget(title, 1, 0);
    og->addWidget(EName, 1, 1, 1, 2);
    auto *description = new QLabel(QStringLiteral("Description :"), options);
    description->setBuddy(EDescrioption);
    og->addWidget(description, 2, 0);
    og->addWidget(EDescrioption, 2, 1, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("Font :"), options), 3, 0);
    og->addWidget(lbFontName, 3, 1);
    og->addWidget(ComboFont, 3, 2);
    og->addWidget(BoldCheckBox, 3, 3);
    og->setColumnStretch(2, 1);

    auto *symbols = new QGroupBox(QStringLiteral("Symbols"), this);
    auto *sg = new QGridLayout(symbols);
    ListViewAll = new TSymbolListView(this, false, symbols);
    ListViewChars = new TSymbolListView(this, true, symbols);
    BAddAll = new QPushButton(QStringLiteral("Add all >>"), symbols);
    BAdd = new QPushButton(QStringLiteral("Add >"), symbols);
    BRemove = new QPushButton(QStringLiteral("< Remove"), symbols);
    BRemoveAll = new QPushButton(QStringLiteral("<< Remove all"), symbols);
    CheckBoxShowCharIds = new QCheckBox(QStringLiteral("Show Font Code"), symbols);
    CheckBoxShowSymbolIndex = new QCheckBox(QStringLiteral("Show Symbol Index"), symbols);
    CheckBoxShowSymbolIndex->setChecked(true);
    BitBtnUpTop = new QPushButton(QStringLiteral("Move to the Top"), symbols);
    BitBtnBigStepUp = new QPushButton(QStringLiteral("Move up by 20"), symbols);
    BitBtnOneUp = new QPushButton(QStringLiteral("Move up by 1"), symbols);
    BitBtnOneDown = new QPushButton(QStringLiteral("Move down by 1"), symbols);
    BitBtnBigStepDown = new QPushButton(QStringLiteral("Move down by 20"), symbols);
    BitBtnDownBottom = new QPushButton(QStringLiteral("Move to the Bottom"), symbols);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(BAddAll), static_cast<QWidget *>(BAdd), static_cast<QWidget *>(BRemove),
                       static_cast<QWidget *>(BRemoveAll)})
        middle->addWidget(w);
    middle->addSpacing(12);
    middle->addWidget(CheckBoxShowCharIds);
    middle->addWidget(CheckBoxShowSymbolIndex);
    middle->addStretch();
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {BitBtnUpTop, BitBtnBigStepUp, BitBtnOneUp, BitBtnOneDown, BitBtnBigStepDown, BitBtnDownBottom})
        moves->addWidget(b);
    moves->addStretch();
    sg->addWidget(new QLabel(QStringLiteral("Available Symbols"), symbols), 0, 0);
    sg->addWidget(new QLabel(QStringLiteral("Symbols in Symbol File"), symbols), 0, 2);
    sg->addWidget(ListViewAll, 1, 0);
    sg->addLayout(middle, 1, 1);
    sg->addWidget(ListViewChars, 1, 2);
    sg->addLayout(moves, 1, 3);
    sg->setColumnStretch(0, 1);
    sg->setColumnStretch(2, 1);

    // The number in the text matches RequiredCharacterCount, which TooFewSymbols checks.
    LabelWarningNotEnoughEntries = new QLabel(QStringLiteral("The symbol file needs to have minimum 515 symbols."), this);
    LabelWarningDoubleSymbols = new QLabel(QStringLiteral("There exist double symbols in the symbol file."), this);
    for (QLabel *l : {LabelWarningNotEnoughEntries, LabelWarningDoubleSymbols}) {
        l->setStyleSheet(QStringLiteral("color: red;"));
        l->hide();
    }

    BClose = new QPushButton(QStringLiteral("Close"), this);
    BHelp = new QPushButton(QStringLiteral("Help"), this);
    auto *bottom = new QHBoxLayout;
    auto *warnings = new QVBoxLayout;
    warnings->addWidget(LabelWarningNotEnoughEntries);
    warnings->addWidget(LabelWarningDoubleSymbols);
    bottom->addLayout(warnings, 1);
    bottom->addWidget(BHelp);
    bottom->addWidget(BClose);

    auto *main = new QVBoxLayout(this);
    main->setMenuBar(tools);
    main->addWidget(options);
    main->addWidget(symbols, 1);
    main->addLayout(bottom);

    connect(ToolButton1, &QToolButton::clicked, this, &TFCharacters::ToolButton1Click);
    connect(ToolButtonOpenCharFile, &QToolButton::clicked, this, &TFCharacters::ToolButtonOpenCharFileClick);
    connect(ToolButton3, &QToolButton::clicked, this, &TFCharacters::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TFCharacters::ToolButton4Click);
    // Any change of title or description marks the set as changed through the global file object.
    connect(EName, &QLineEdit::textChanged, this, [] { SymbolSetFile->Change(); });
    connect(EDescrioption, &QLineEdit::textChanged, this, [] { SymbolSetFile->Change(); });
    connect(ComboFont, &QComboBox::currentIndexChanged, this, &TFCharacters::ComboFontChange);
    connect(BoldCheckBox, &QCheckBox::toggled, this, &TFCharacters::ComboFontChange);
    connect(CheckBoxShowCharIds, &QCheckBox::toggled, this, [this] {
        ListViewAll->viewport()->update();
        ListViewChars->viewport()->update();
    });
    connect(CheckBoxShowSymbolIndex, &QCheckBox::toggled, this, [this] { ListViewChars->viewport()->update(); });
    connect(BAdd, &QPushButton::clicked, this, &TFCharacters::BAddClick);
    connect(BRemove, &QPushButton::clicked, this, &TFCharacters::BRemoveClick);
    connect(BAddAll, &QPushButton::clicked, this, &TFCharacters::BAddAllClick);
    connect(BRemoveAll, &QPushButton::clicked, this, &TFCharacters::BRemoveAllClick);
    // Each move button with its mode and amount; the big steps move the block by 20 positions.
    const std::pair<QPushButton *, std::pair<TMoveMode, int>> moveButtons[] = {
        {BitBtnUpTop, {TMoveMode::Top, 0}},           {BitBtnBigStepUp, {TMoveMode::Relative, -20}},
        {BitBtnOneUp, {TMoveMode::Relative, -1}},     {BitBtnOneDown, {TMoveMode::Relative, 1}},
        {BitBtnBigStepDown, {TMoveMode::Relative, 20}}, {BitBtnDownBottom, {TMoveMode::Bottom, 0}}};
    for (const auto &[button, move] : moveButtons)
        connect(button, &QPushButton::clicked, this, [this, m = move] { MoveSelectedSymbols(m.first, m.second); });
    connect(BClose, &QPushButton::clicked, this, &TFCharacters::close);
    connect(BHelp, &QPushButton::clicked, this, [] { symbolSetHost()->ShowHelpContext(HelpContext); });

    // Created after the widgets; the connections above use it only when a signal fires.
    SymbolSetFile = new TMyFile(this);
    UpdateWarnings();
}

TFCharacters::~TFCharacters()
{
    delete SymbolSetFile;
    // Cleared so that no later code finds a pointer to the deleted object.
    SymbolSetFile = nullptr;
}

QString TFCharacters::Tr(const QString &text) const { return documentObserver()->TranslateText(text); }

QString TFCharacters::CharactersFolder() const
{
    if (!StitchDoc)
        return {};
    // The user's own sets once there are any, else the shipped ones to start from.
    const DataFolder folders = StitchDoc->CharactersFolders();
    // The user folder counts only when it exists in the settings and holds at least one ".chr"
    // file.
    const bool own = !folders.user.isEmpty() &&
                     !QDir(folders.user).entryList({QStringLiteral("*.chr")}, QDir::Files).isEmpty();
    return own ? folders.user : folders.shipped;
}

QFont TFCharacters::SymbolFont(int pixelSize) const
{
    // Built from the combo box text even while the box is hidden; both lists draw their symbols
    // with it.
    QFont f(ComboFont->currentText());
    f.setPixelSize(pixelSize);
    f.setBold(BoldCheckBox->isChecked());
    return f;
}

QMessageBox::StandardButton TFCharacters::AskYesNoCancel(const QString &text)
{
    // Gives back the pressed button; the caller treats Cancel as stopping.
    return QMessageBox::warning(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

bool TFCharacters::AskYesNoWarning(const QString &caption, const QString &text)
{
    // No is the default, so pressing Enter answers No.
    return QMessageBox::warning(this, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void TFCharacters::ShowMessage(const QString &text) { QMessageBox::information(this, windowTitle(), text); }

QString TFCharacters::GetSaveFileName(const QString &folder)
{
    return QFileDialog::getSaveFileName(this, QString(), folder, Tr(QStringLiteral("Symbol File")) + QStringLiteral(" (*.chr)"));
}

QString TFCharacters::GetOpenFileName(const QString &folder)
{
    return QFileDialog::getOpenFileName(this, QString(), folder, Tr(QStringLiteral("Symbol File")) + QStringLiteral(" (*.chr)"));
}

// Each time the dialog is shown the font list is refilled and the warnings and file label are
// reset.
void TFCharacters::showEvent(QShowEvent *e)
{
    translateWindow(this);
    LabelWarningNotEnoughEntries->hide();
    LabelWarningDoubleSymbols->hide();
    LabelFileName->clear();
    {
        // Blocked so that refilling does not run ComboFontChange and mark the set as changed.
        const QSignalBlocker block(ComboFont);
        ComboFont->clear();
        for (const QString &family : QFontDatabase::families())
            if (!family.startsWith(u'@'))
                ComboFont->addItem(family);
        const int i = ComboFont->findText(DefaultSymbolFontName);
        if (i >= 0) {
            ComboFont->setCurrentIndex(i);
        } else {
            // A default font that is not installed is still offered at the top of the list, but no
            // entry is made current.
            ComboFont->insertItem(0, DefaultSymbolFontName);
            ComboFont->setCurrentIndex(-1);
        }
    }
    UpdateWarnings();
    QDialog::showEvent(e);
}

// Escape, the Close button and the window's close box all end here; when Check refuses, the dialog
// stays open.
void TFCharacters::reject()
{
    if (SymbolSetFile && !SymbolSetFile->Check())
        return;
    FormClose();
    QDialog::reject();
}

void TFCharacters::FormClose()
{
    ListViewAll->clear();
    ListViewChars->clear();
    UpdateWarnings();
}

// Any font or bold change counts as an edit and repaints both lists, whose symbols are drawn in
// that font.
void TFCharacters::ComboFontChange()
{
    SymbolSetFile->Change();
    ListViewAll->viewport()->update();
    ListViewChars->viewport()->update();
}

bool TFCharacters::Save()
{
    QString error;
    // A shipped set is never overwritten: saving it makes the user's copy.
    if (StitchDoc)
        SymbolSetFile->FileName = StitchDoc->CharactersFolders().writePathFor(SymbolSetFile->FileName);
    if (!WriteSymbolSetText(SymbolSetFile->FileName, EName->text(), EDescrioption->text(), ComboFont->currentText(),
                            BoldCheckBox->isChecked(), ListViewChars->codes(), &error)) {
        ShowMessage(error);
        return false;
    }
    // Set only after the whole write succeeded.
    SymbolSetFile->FileSaved = true;
    // Offered at once wherever symbol sets are chosen.
    try {
        // A catalogue that cannot be reloaded is reported, but the save itself still counts as
        // done.
        LoadCharacterSets();
    } catch (const ECharacterSetError &e) {
        ShowMessage(e.message());
    }
    return true;
}

void TFCharacters::NewSet()
{
    SymbolSetFile->NewFile();
    ListViewChars->clear();
    // findText gives -1 when the default font is not in the list, which leaves no font current.
    ComboFont->setCurrentIndex(ComboFont->findText(DefaultSymbolFontName));
    ComboFontChange();
    FillAvailableSymbols();
    UpdateWarnings();
}

void TFCharacters::ToolButton1Click()
{
    // Check runs first, so unsaved work can be saved or the new set abandoned.
    if (SymbolSetFile->Check())
        NewSet();
}

void TFCharacters::ToolButtonOpenCharFileClick()
{
    if (!SymbolSetFile->Check())
        return;
    const QString fileName = GetOpenFileName(CharactersFolder());
    if (!fileName.isEmpty())
        OpenSymbolFile(fileName);
}

bool TFCharacters::OpenSymbolFile(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before the file is read.
    QApplication::processEvents();
    TSymbolSetText set;
    QString error;
    // The whole file is read before anything changes: a bad file leaves the set being
    // edited, and the name it would be saved under, as they were.
    if (!ReadSymbolSetText(fileName, &set, &error)) {
        QApplication::restoreOverrideCursor();
        ShowMessage(error);
        return false;
    }
    LabelFileName->setText(QFileInfo(fileName).fileName());
    EName->setText(set.title);
    EDescrioption->setText(set.description);
    if (set.fontFields.size() > 1) {
        int i = ComboFont->findText(set.fontFields.at(0));
        if (i < 0 && !set.fontFields.at(0).isEmpty()) {
            // A font that is not installed stays the set's font, so saving keeps it.
            ComboFont->addItem(set.fontFields.at(0));
            i = ComboFont->count() - 1;
        }
        {
            const QSignalBlocker block(ComboFont);
            ComboFont->setCurrentIndex(i);
        }
        {
            const QSignalBlocker block(BoldCheckBox);
            // Compared with case here: only a capital "B" turns bold on.
            BoldCheckBox->setChecked(set.fontFields.at(1) == QStringLiteral("B"));
        }
        ComboFontChange();
    }
    // Each code of the set is removed from the refilled left list at its first match, so a code
    // the set holds twice is removed once, and a code not on offer only appears on the right.
    FillAvailableSymbols();
    ListViewChars->clear();
    for (int code : set.codes) {
        ListViewChars->insertCode(ListViewChars->count(), code);
        for (int j = 0; j < ListViewAll->count(); ++j)
            if (ListViewAll->code(j) == code) {
                delete ListViewAll->takeItem(j);
                break;
            }
    }
    UpdateWarnings();
    // Runs after the title and description fields were filled, whose textChanged signals have
    // already called Change().
    SymbolSetFile->OpenFile(fileName);
    QApplication::restoreOverrideCursor();
    return true;
}

void TFCharacters::ToolButton3Click() { SymbolSetFile->Save(); }

void TFCharacters::ToolButton4Click()
{
    // Without an assigned name, Save asks for a new one.
    SymbolSetFile->FileNameAssigned = false;
    SymbolSetFile->Save();
}

void TFCharacters::UpdateWarnings()
{
    LabelWarningNotEnoughEntries->setVisible(TooFewSymbols(ListViewChars->count()));
    LabelWarningDoubleSymbols->setVisible(HasDoubleSymbols(ListViewChars->codes()));
}

void TFCharacters::FillAvailableSymbols()
{
    ListViewAll->clear();
    for (int code : AvailableSymbolCodes())
        ListViewAll->insertCode(ListViewAll->count(), code);
}

// Codes go to the end of `to` in row order, or to their ascending place when appendSorted is set,
// which keeps the left list sorted; each new item is selected. Rows are then taken out from the
// last to the first, so the earlier row numbers stay valid: for rows {1, 4}, row 4 goes first.
void TFCharacters::moveItemsTo(TSymbolListView *from, const QList<int> &rows, TSymbolListView *to, bool appendSorted)
{
    QListWidgetItem *last = nullptr;
    for (int row : rows) {
        const int code = from->code(row);
        const int at = appendSorted ? SortedInsertPosition(to->codes(), code) : to->count();
        last = to->insertCode(at, code);
        last->setSelected(true);
    }
    if (last && !appendSorted)
        to->scrollToItem(last);
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        delete from->takeItem(*it);
}

void TFCharacters::listsChanged()
{
    SymbolSetFile->Change();
    UpdateWarnings();
    ListViewChars->viewport()->update();
}

void TFCharacters::BAddClick()
{
    // The right selection is cleared first, so only the newly added items end up selected there.
    const QList<int> rows = ListViewAll->selectedRows();
    ListViewChars->clearSelection();
    moveItemsTo(ListViewAll, rows, ListViewChars, false);
    // Selects the item now at the first removed row, or the last one when the removal reached the
    // end. Example: rows {5, 6} out of 10 leave 8 items and select row 5.
    if (!rows.isEmpty())
        ListViewAll->selectRow(std::min(rows.first(), ListViewAll->count() - 1));
    listsChanged();
}

void TFCharacters::BRemoveClick()
{
    const QList<int> rows = ListViewChars->selectedRows();
    ListViewAll->clearSelection();
    moveItemsTo(ListViewChars, rows, ListViewAll, true);
    // The same for the set list, from the last removed row.
    if (!rows.isEmpty())
        ListViewChars->selectRow(std::min(rows.last(), ListViewChars->count() - 1));
    listsChanged();
}

void TFCharacters::BAddAllClick()
{
    QList<int> rows;
    for (int i = 0; i < ListViewAll->count(); ++i)
        rows.append(i);
    // All codes move in their current ascending order to the end of the set.
    moveItemsTo(ListViewAll, rows, ListViewChars, false);
    listsChanged();
}

void TFCharacters::BRemoveAllClick()
{
    QList<int> rows;
    for (int i = 0; i < ListViewChars->count(); ++i)
        rows.append(i);
    // Each code goes back to its ascending place in the left list.
    moveItemsTo(ListViewChars, rows, ListViewAll, true);
    listsChanged();
}

void TFCharacters::MoveSelectedSymbols(TMoveMode mode, int amount)
{
    const QList<int> rows = ListViewChars->selectedRows();
    const std::optional<int> target = BlockMoveTarget(ListViewChars->count(), rows, mode, amount);
    if (!target)
        return;
    // The list is rebuilt from the reordered codes; the moved block then fills rows target to
    // target + s - 1 and is selected again. Example: count 10, selected {2, 3}, Relative +1:
    // target 3, rows 3 and 4 are selected and the view scrolls to row 4.
    const QList<int> codes = MoveBlock(ListViewChars->codes(), rows, *target);
    ListViewChars->clear();
    for (int code : codes)
        ListViewChars->insertCode(ListViewChars->count(), code);
    const int first = *target, last = *target + int(rows.size()) - 1;
    for (int i = first; i <= last; ++i)
        ListViewChars->item(i)->setSelected(true);
    ListViewChars->setFocus();
    // Moving down or dropping shows and makes current the block's last item; moving up, to the top
    // or to the bottom uses its first item.
    const bool toLast = (mode == TMoveMode::Relative && amount > 0) || mode == TMoveMode::ToIndex;
    ListViewChars->scrollToItem(ListViewChars->item(toLast ? last : first));
    ListViewChars->selectionModel()->setCurrentIndex(ListViewChars->model()->index(toLast ? last : first, 0),
                                                     QItemSelectionModel::NoUpdate);
    SymbolSetFile->Change();
    UpdateWarnings();
}

int TFCharacters::UpdateInsertMark(int X, int Y)
{
    const int count = ListViewChars->count();
    QListWidgetItem *hit = ListViewChars->itemAt(X, Y);
    int row = -1, top = 0, bottom = 0;
    if (hit) {
        row = ListViewChars->row(hit);
        const QRect r = ListViewChars->visualItemRect(hit);
        top = r.top();
        // QRect::bottom() is the last pixel row, so adding 1 gives the true bottom edge and
        // InsertMarkTarget's middle lies at half the item height.
        bottom = r.bottom() + 1;
    }
    // InsertMarkTarget writes the mark index and side straight into the fields that paintEvent
    // reads; the returned target is what dropEvent moves to.
    const int target = InsertMarkTarget(count, row, top, bottom, Y, &FInsertMarkIndex, &FInsertMarkAfter);
    ListViewChars->viewport()->update();
    return target;
}

void TFCharacters::ClearInsertMark()
{
    // Index -1 means no mark; paintEvent then draws no line.
    FInsertMarkIndex = -1;
    FInsertMarkAfter = false;
    ListViewChars->viewport()->update();
}
