/*
 * Provides a symbol chooser. SymbolGrid paints a fixed 35 × 22 grid of a character set's symbols
 * and reports selection from a click, a double-click or an arrow key. TFChangeCharacter wraps the
 * grid with OK, Cancel and Help and records the chosen index and whether it was in use. Callers
 * may fill the use counts through PrepareUsedListFromDesign or PrepareUsedListFromPalette before
 * showing it. showEvent refreshes the symbol count, points the grid at the characters and the
 * shared SymbolChoice, and sets the start cell. After accept the result is read from
 * FSelectedSymbolIndex and FSelectedSymbolUsed.
 */
#include "palettes/ui/changecharacterform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "document/symbols/characters.h"
#include "palettes/ui/paletteprompts.h"
#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

// ---- the grid ---------------------------------------------------------------------

SymbolGrid::SymbolGrid(QWidget *parent) : QWidget(parent)
{
    // A fixed size keeps the cells from stretching, and strong focus lets the arrow keys reach
    // keyPressEvent.
    setObjectName(QStringLiteral("Grid"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

QSize SymbolGrid::sizeHint() const
{
    // The extra pixel makes room for the closing grid line on the right and bottom.
    return {SymbolChoice::Columns * CellSize + 1, SymbolChoice::Rows * CellSize + 1};
}

// Both pointers are only borrowed; they must stay valid for as long as the grid paints.
void SymbolGrid::setSource(const TCharacters *chars, const SymbolChoice *choice)
{
    m_chars = chars;
    m_choice = choice;
    update();
}

QRect SymbolGrid::cellRect(int index) const
{
    // Row-major: index 36 is column 1, row 1.
    return {(index % SymbolChoice::Columns) * CellSize, (index / SymbolChoice::Columns) * CellSize, CellSize, CellSize};
}

int SymbolGrid::indexAt(const QPoint &p) const
{
    const int c = p.x() / CellSize, r = p.y() / CellSize;
    // Negative coordinates are tested apart because integer division rounds toward zero: x = -5
    // gives c = 0.
    if (p.x() < 0 || p.y() < 0 || c >= SymbolChoice::Columns || r >= SymbolChoice::Rows)
        return -1;
    return r * SymbolChoice::Columns + c;
}

void SymbolGrid::setCurrentIndex(int index)
{
    // Clamped to the grid; an unchanged index emits nothing.
    index = std::clamp(index, 0, SymbolChoice::Columns * SymbolChoice::Rows - 1);
    if (index == m_current)
        return;
    m_current = index;
    update();
    emit cellSelected(index);
}

void SymbolGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the first n cells get a symbol; the rest keep just their outline.
    const int n = m_chars ? int(m_chars->fcharacterslist.size()) : 0;
    QFont font(m_chars ? m_chars->FontSettings().FontName : QString());
    font.setBold(m_chars && (m_chars->FontSettings().FontStyle & fsBold));
    font.setPixelSize(19);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    for (int i = 0; i < SymbolChoice::Columns * SymbolChoice::Rows; ++i) {
        const QRect r = cellRect(i);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(r);
        if (i >= n)
            continue;
        p.fillRect(r.adjusted(1, 1, 0, 0), palette().color(QPalette::Base));
        // A used symbol is drawn grey, except the initial symbol, which stays black even when
        // counted as used.
        const bool grey = m_choice && i != m_choice->initialSymbolIndex && m_choice->isSymbolUsed(i);
        p.setPen(grey ? QColor(0xB0, 0xB0, 0xB0) : QColor(Qt::black));
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString(m_chars->fcharacterslist[i]));
    }
    p.setPen(QPen(Qt::blue, 1));
    p.setBrush(Qt::NoBrush);
    // The current cell is outlined even when it lies past the last symbol.
    p.drawRect(cellRect(m_current).adjusted(0, 0, -1, -1));
}

void SymbolGrid::mousePressEvent(QMouseEvent *e)
{
    const int i = indexAt(e->position().toPoint());
    if (i >= 0)
        setCurrentIndex(i);
}

void SymbolGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const int i = indexAt(e->position().toPoint());
    if (i >= 0)
        emit cellActivated(i);
}

void SymbolGrid::keyPressEvent(QKeyEvent *e)
{
    const int cols = SymbolChoice::Columns, total = cols * SymbolChoice::Rows;
    int i = m_current;
    switch (e->key()) {
    // Each arrow moves one cell and stops at the grid's edge without wrapping; other keys go to
    // the base class.
    case Qt::Key_Left: i = i % cols > 0 ? i - 1 : i; break;
    case Qt::Key_Right: i = i % cols < cols - 1 ? i + 1 : i; break;
    case Qt::Key_Up: i = i >= cols ? i - cols : i; break;
    case Qt::Key_Down: i = i + cols < total ? i + cols : i; break;
    default: QWidget::keyPressEvent(e); return;
    }
    setCurrentIndex(i);
}

// ---- the dialog -------------------------------------------------------------------

TFChangeCharacter::TFChangeCharacter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FChangeCharacter"));
    setWindowTitle(QStringLiteral("Change Symbol"));
    setStyleSheet(QStringLiteral("TFChangeCharacter { background: #B2D5FD; }"));
    auto *layout = new QVBoxLayout(this);
    LabelChangeCharInfo = new QLabel(QStringLiteral("Replace existing Symbol by another available symbol."), this);
    LabelChangeCharInfo->setObjectName(QStringLiteral("LabelChangeCharInfo"));
    LabelChangeCharInfo->setWordWrap(true);
    LabelChangeCharInfo->setMinimumHeight(40);
    layout->addWidget(LabelChangeCharInfo);
    Grid = new SymbolGrid(this);
    layout->addWidget(Grid, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    BHelp = new QPushButton(QStringLiteral("Help"), this);
    BHelp->setObjectName(QStringLiteral("BHelp"));
    buttons->addStretch();
    buttons->addWidget(BOK);
    buttons->addWidget(BCancel);
    buttons->addWidget(BHelp);
    layout->addLayout(buttons);

    connect(Grid, &SymbolGrid::cellSelected, this, &TFChangeCharacter::GridSelectCell);
    // A double-click confirms only when OK is enabled for that cell.
    connect(Grid, &SymbolGrid::cellActivated, this, [this](int) {
        if (BOK->isEnabled())
            BOKClick();
    });
    connect(BOK, &QPushButton::clicked, this, &TFChangeCharacter::BOKClick);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(3600); });
}

const TCharacters *TFChangeCharacter::characters() const
{
    // Characters set on the dialog come first, then the document's; with neither, the result is
    // null and the count becomes 0.
    if (m_chars)
        return m_chars;
    return StitchDoc ? StitchDoc->chars.get() : nullptr;
}

void TFChangeCharacter::refreshSymbolCount()
{
    const TCharacters *chars = characters();
    m_choice.symbolCount = chars ? int(chars->fcharacterslist.size()) : 0;
    m_choice.charsUsed = chars ? chars->CharsUsed : QList<qint32>();
}

void TFChangeCharacter::PrepareUsedListFromDesign()
{
    refreshSymbolCount();
    // The set's own used flags, just copied in by refreshSymbolCount, become the counts.
    m_choice.prepareFromDesign(m_choice.charsUsed);
}

void TFChangeCharacter::PrepareUsedListFromPalette(const QList<TColorInfo> *palette)
{
    refreshSymbolCount();
    m_choice.prepareFromPalette(palette);
}

void TFChangeCharacter::showEvent(QShowEvent *e)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    refreshSymbolCount();
    Grid->setSource(characters(), &m_choice);
    Grid->setFocus();
    const int start = m_choice.startIndex();
    // Signals are blocked so that GridSelectCell does not run here; the selection state is set
    // directly below.
    Grid->blockSignals(true);
    Grid->setCurrentIndex(start);
    Grid->blockSignals(false);
    FSelectedSymbolIndex = start;
    FSelectedSymbolUsed = m_choice.isSymbolUsed(start);
    // An empty set disables OK, whatever the start index.
    BOK->setEnabled(m_choice.symbolCount > 0 && m_choice.okEnabled(start));
    QDialog::showEvent(e);
}

void TFChangeCharacter::GridSelectCell(int index)
{
    FSelectedSymbolIndex = index;
    FSelectedSymbolUsed = m_choice.isSymbolUsed(index);
    BOK->setEnabled(m_choice.okEnabled(index));
}

void TFChangeCharacter::BOKClick()
{
    // The grid's current cell is read again, so the result matches what is highlighted.
    FSelectedSymbolIndex = Grid->currentIndex();
    FSelectedSymbolUsed = m_choice.isSymbolUsed(FSelectedSymbolIndex);
    accept();
}

TFChangeCharacter *FChangeCharacter()
{
    // One dialog is built lazily and rebuilt if it has been deleted.
    static QPointer<TFChangeCharacter> dialog;
    if (!dialog)
        dialog = new TFChangeCharacter(paletteWindowsParent());
    return dialog;
}
