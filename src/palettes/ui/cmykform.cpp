#include "palettes/ui/cmykform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/symbols/characters.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "palettes/ui/paletteprompts.h"
#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// The grid's columns, and the header's sections one pixel wider each over
// them (the last three pixels wider, reaching to the scroll bar): the widths
// the window has where the font leaves room for the texts.
const int Widths[5] = {50, 60, 80, 80, 100};
const int SectionWidths[5] = {51, 61, 81, 81, 103};

int lightness(TColor c)
{
    const int hi = std::max({c.red(), c.green(), c.blue()});
    const int lo = std::min({c.red(), c.green(), c.blue()});
    return (hi + lo) / 2;
}

const QColor GridBackground(0xB2, 0xD5, 0xFD);
const QColor EditBackground(0xD6, 0xE9, 0xFE);

}  // namespace

// Paints the cells as the dialog shows them: the colour with its symbol, the
// texts at a small size on the grid's background, and the new value on its
// light field; every text starts 3 pixels in from the cell's top-left corner.
class CmykCellDelegate : public QStyledItemDelegate {
public:
    CmykCellDelegate(const TFCMYK *form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setClipRect(option.rect);
        m_form->GridColorsDrawCell(*painter, index.column(), index.row(), option.rect);
        painter->restore();
    }

private:
    const TFCMYK *m_form;
};

void TFCMYK::GridColorsDrawCell(QPainter &canvas, int column, int row, const QRect &rect) const
{
    if (row < 0 || row >= m_rows.size())
        return;
    const TCMYKColor &r = m_rows[row];
    const QPoint origin = rect.topLeft() + QPoint(3, 3);
    const QRect textRect(origin, rect.bottomRight());
    if (column == 0) {
        const TColor c = KeyColor(r.Color);
        canvas.fillRect(rect, QColor(c.red(), c.green(), c.blue()));
        if (!r.Symbol.isEmpty()) {
            canvas.setFont(m_symbolFont);
            canvas.setPen(lightness(c) <= 128 ? Qt::white : Qt::black);
            canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, r.Symbol);
        }
        return;
    }
    QString text;
    if (column == 4) {
        canvas.fillRect(rect, EditBackground);
        // The editor's text while it is open, else the row's value.
        const QTableWidgetItem *item = GridColors->item(row, 4);
        text = item ? item->text() : r.NewCMYKColor;
    } else {
        canvas.fillRect(rect, GridBackground);
        text = column == 1 ? r.ID : column == 2 ? r.RGBColor : r.CMYKColor;
    }
    canvas.setFont(m_textFont);
    canvas.setPen(Qt::black);
    canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
}

TFCMYK::TFCMYK(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FCMYK"));
    setWindowTitle(QStringLiteral("Adjust Print Color"));
    setFixedSize(395, 512);
    // The header and the grid span the whole width, as the five columns and
    // the scroll bar need all of it; only the buttons keep a margin.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    const char *titles[5] = {"Color", "Name", "RGB value", "CMYK value", "New CMYK value"};
    const char *names[5] = {"LColor", "LName", "LRGB", "LCMYK", "LNewCMYK"};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromLatin1(titles[i]), this);
        l->setObjectName(QString::fromLatin1(names[i]));
        // The last title takes what is left of the width; the others sit over
        // their columns (widths set with the columns').
        l->setMinimumWidth(SectionWidths[i]);
        l->setFrameShape(QFrame::Panel);
        header->addWidget(l, i < 4 ? 0 : 1);
        m_headings[size_t(i)] = l;
    }
    layout->addLayout(header);
    GridColors = new QTableWidget(this);
    GridColors->setObjectName(QStringLiteral("GridColors"));
    GridColors->setColumnCount(5);
    GridColors->horizontalHeader()->hide();
    GridColors->verticalHeader()->hide();
    GridColors->verticalHeader()->setDefaultSectionSize(24);
    GridColors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridColors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GridColors->setStyleSheet(QStringLiteral("QTableWidget { background: #B2D5FD; }"));
    GridColors->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    GridColors->setItemDelegate(new CmykCellDelegate(this, GridColors));
    layout->addWidget(GridColors);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 6);
    BOK = new QPushButton(QStringLiteral("Ok"), this);
    BOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BHelp = new QPushButton(QStringLiteral("Help"), this);
    buttons->addStretch();
    buttons->addWidget(BOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BHelp);
    layout->addLayout(buttons);
    connect(BOK, &QPushButton::clicked, this, &TFCMYK::BOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(3150); });
    connect(GridColors, &QTableWidget::itemChanged, this, &TFCMYK::cellChanged);
}

void TFCMYK::prepare()
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    m_table = StitchDoc->CMYK;
    m_rows = BuildCmykRows(StitchDoc->Colors, m_table, StitchDoc->chars.get(), StitchDoc->ColorNameLanguage);
    m_filling = true;
    GridColors->clearContents();
    GridColors->setRowCount(int(m_rows.size()));
    QFont small = font();
    small.setPointSize(8);
    fitColumns(small);
    QFont symbolFont;
    if (StitchDoc->chars)
        symbolFont = QFont(StitchDoc->chars->FontSettings().FontName);
    symbolFont.setPointSize(16);
    symbolFont.setBold(StitchDoc->chars && (StitchDoc->chars->FontSettings().FontStyle & fsBold));
    m_symbolFont = symbolFont;
    m_textFont = small;
    for (int r = 0; r < m_rows.size(); ++r) {
        const TCMYKColor &row = m_rows[r];
        const TColor c = KeyColor(row.Color);
        auto *colour = new QTableWidgetItem(row.Symbol);
        colour->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        colour->setBackground(QColor(c.red(), c.green(), c.blue()));
        colour->setForeground(lightness(c) <= 128 ? Qt::white : Qt::black);
        colour->setFont(symbolFont);
        colour->setToolTip(row.Name);
        GridColors->setItem(r, 0, colour);
        const QString texts[3] = {row.ID, row.RGBColor, row.CMYKColor};
        for (int i = 0; i < 3; ++i) {
            auto *it = new QTableWidgetItem(texts[i]);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            it->setFont(small);
            GridColors->setItem(r, i + 1, it);
        }
        auto *edit = new QTableWidgetItem(row.NewCMYKColor);
        edit->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        edit->setBackground(QColor(0xD6, 0xE9, 0xFE));
        edit->setFont(small);
        GridColors->setItem(r, 4, edit);
    }
    m_filling = false;
}

// Each column and its title as wide as they were designed, wider where the
// font needs more for the title or for a value of the column (set 3 pixels in,
// with a pixel to spare). The last title reaches over the scroll bar and takes
// what is left; the window, fixed in size, is as wide as they all need.
void TFCMYK::fitColumns(const QFont &cellFont)
{
    const QFontMetrics cells(cellFont);
    int columns = 0;
    for (int c = 0; c < 5; ++c) {
        QLabel *heading = m_headings[size_t(c)];
        heading->setMinimumWidth(0);
        heading->setMaximumWidth(QWIDGETSIZE_MAX);
        const int title = heading->sizeHint().width();
        const int extra = SectionWidths[c] - Widths[c];
        int width = c < 4 ? std::max(Widths[c], title - extra) : Widths[c];
        for (const TCMYKColor &r : std::as_const(m_rows)) {
            const QString text = c == 1 ? r.ID : c == 2 ? r.RGBColor : c == 3 ? r.CMYKColor : c == 4 ? r.NewCMYKColor : QString();
            width = std::max(width, cells.horizontalAdvance(text) + 4);
        }
        GridColors->setColumnWidth(c, width);
        columns += width;
        if (c < 4)
            heading->setFixedWidth(width + extra);
        else
            heading->setMinimumWidth(std::max(width + extra, title));
    }
    const int grid = columns + 2 * GridColors->frameWidth() + GridColors->verticalScrollBar()->sizeHint().width();
    setFixedWidth(std::max({395, layout()->totalMinimumSize().width(), grid}));
}

void TFCMYK::cellChanged(QTableWidgetItem *item)
{
    if (m_filling || item->column() != 4 || item->row() < 0 || item->row() >= m_rows.size())
        return;
    TCMYKColor &row = m_rows[item->row()];
    ApplyCmykText(row, item->text(), m_table);
    // A value that is not a correction leaves the cell empty, as the table holds none.
    if (item->text() != row.NewCMYKColor) {
        m_filling = true;
        item->setText(row.NewCMYKColor);
        m_filling = false;
    }
}

void TFCMYK::BOKClick()
{
    QString error;
    if (!WriteCmykFile(StitchDoc->cmykWriteFileName(), m_table, &error)) {
        palettePrompts().error(this, trPal(QStringLiteral("The print color corrections could not be saved.")) +
                                         QLatin1Char('\n') + error);
        return;
    }
    StitchDoc->CMYK = m_table;
    accept();
}

void InstallCmykCommand()
{
    RegisterMainCommand(QStringLiteral("MenuCMYKcolors"), [](TFMain &window) {
        TFCMYK dialog(&window);
        dialog.prepare();
        dialog.exec();
    });
}
