/*
 * Builds the colour panel's widgets and keeps the colour table, the preview of the draw colour and
 * the background well in step with the design. ColorSymbolList is the shared state:
 * CreateColorSymbols rebuilds it from the document's colours, palette and the two filters,
 * gridColorsRefresh sizes the table to it and sorts it, and the delegate paints each cell from it
 * through GridColorsDrawCell, so table row i reads list entry i. A press on a row goes through
 * GridColorsMouseDown into setDrawColor, which writes the document's draw colour, highlights the
 * row and repaints the preview with UpdateColorPanels. AddColorSymbol and RemoveColorSymbol patch
 * the list in place when a colour gains or loses its use.
 */
#include "editor/ui/colorpanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "document/symbols/celldraw.h"
#include "document/symbols/characters.h"
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "document/base/utils.h"
#include "editor/colorlist.h"
#include "editor/designcolors.h"
#include "services/ui/messagedlgform.h"
#include "services/ui/translationmanagervcl.h"
#include <QApplication>

namespace {

// Two overloads: a TColor is taken channel by channel at full opacity, while a colour key first
// goes through KeyColor.
QColor qcolor(TColor c) { return QColor(c.red(), c.green(), c.blue()); }
QColor qcolor(TColor32 key) { return qcolor(KeyColor(key)); }

// Falls back to the untranslated text when no translation manager instance exists.
QString translate(const QString &text)
{
    TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
    return tm ? tm->TranslateText(text) : text;
}

// Paints the grid's cells through the panel once the style has drawn the
// background and the row highlight.
class ColorGridDelegate : public QStyledItemDelegate {
public:
    // Holds the panel without owning it; the delegate itself belongs to the table given as its
    // parent.
    ColorGridDelegate(const ColorPanel *panel, QObject *parent) : QStyledItemDelegate(parent), m_panel(panel) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // Saving and restoring around the clip keeps this cell's clip rectangle from reaching the
        // painting of the next cells.
        painter->save();
        painter->setClipRect(option.rect);
        m_panel->GridColorsDrawCell(*painter, index.column(), index.row(), option.rect);
        painter->restore();
    }

private:
    const ColorPanel *m_panel;
};

}  // namespace

// The panel widget is a child of parent, like this object, and every widget below hangs under
// m_panel, so Qt's parent ownership frees them and nothing is deleted by hand.
ColorPanel::ColorPanel(QWidget *parent, DesignColors *colors) : QObject(parent), m_colors(colors)
{
    m_panel = new QWidget(parent);
    m_panel->setObjectName(QStringLiteral("Panel2"));
    auto *lay = new QVBoxLayout(m_panel);
    lay->setContentsMargins(4, 4, 4, 4);

    auto *form = new QFormLayout;
    ComboSort = new QComboBox(m_panel);
    ComboSort->setObjectName(QStringLiteral("ComboSort"));
    ComboSort->setProperty(TranslateItemsProperty, true);
    // The item order is the sort mode: ComboSortChange stores the current index, clamped to 0..3,
    // as ColorSortMode.
    ComboSort->addItems({QStringLiteral("by palette"), QStringLiteral("by name"), QStringLiteral("by number"),
                         QStringLiteral("by usage")});
    form->addRow(QStringLiteral("Sorting:"), ComboSort);
    cbColorSeries = new QComboBox(m_panel);
    cbColorSeries->setObjectName(QStringLiteral("cbColorSeries"));
    cbColorSeries->setToolTip(QStringLiteral("Color Series Filter"));
    cbColorSeries->setMaxVisibleItems(30);
    form->addRow(QStringLiteral("Color Series:"), cbColorSeries);
    lay->addLayout(form);

    auto *radios = new QHBoxLayout;
    RAllColors = new QRadioButton(QStringLiteral("All colors"), m_panel);
    RAllColors->setObjectName(QStringLiteral("RAllColors"));
    RAllColors->setChecked(true);
    RUsedColors = new QRadioButton(QStringLiteral("Only used colors"), m_panel);
    RUsedColors->setObjectName(QStringLiteral("RUsedColors"));
    radios->addWidget(RAllColors);
    radios->addWidget(RUsedColors);
    lay->addLayout(radios);

    // Four columns: 0 the colour with its symbol, 1 number, 2 series, 3 stitch count. No items are
    // set here; setRowCount only makes room and the delegate paints every cell from
    // ColorSymbolList.
    GridColors = new QTableWidget(0, 4, m_panel);
    GridColors->setObjectName(QStringLiteral("GridColors"));
    GridColors->setHorizontalHeaderLabels({QString(), QStringLiteral("Number"), QStringLiteral("Series"), QStringLiteral("Pixel")});
    GridColors->horizontalHeader()->setObjectName(QStringLiteral("Header"));
    GridColors->horizontalHeader()->setStretchLastSection(false);
    GridColors->horizontalHeader()->setHighlightSections(false);
    GridColors->verticalHeader()->hide();
    // Rows are selected whole and one at a time, and the selection follows the draw colour through
    // selectColorRow.
    GridColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridColors->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridColors->setSelectionMode(QAbstractItemView::SingleSelection);
    GridColors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridColors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GridColors->setShowGrid(true);
    GridColors->setItemDelegate(new ColorGridDelegate(this, GridColors));
    const int widths[] = {32, 60, 60, 60};
    for (int i = 0; i < 4; ++i)
        GridColors->setColumnWidth(i, widths[i]);
    GridColors->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridColors->verticalHeader()->setDefaultSectionSize(24);
    lay->addWidget(GridColors, 1);

    // The selected colour: its symbol, number and name.
    pnlSelectedColorPreview = new QWidget(m_panel);
    pnlSelectedColorPreview->setObjectName(QStringLiteral("pnlSelectedColorPreview"));
    pnlSelectedColorPreview->setAutoFillBackground(true);
    pnlSelectedColorPreview->setMinimumHeight(56);
    auto *prev = new QHBoxLayout(pnlSelectedColorPreview);
    imgCurrentPxSymbol = new QLabel(pnlSelectedColorPreview);
    imgCurrentPxSymbol->setObjectName(QStringLiteral("imgCurrentPxSymbol"));
    // The label's fixed 48 by 48 size is the picture size PaintSelectedColorPreview renders the
    // symbol into.
    imgCurrentPxSymbol->setFixedSize(48, 48);
    prev->addWidget(imgCurrentPxSymbol);
    auto *labels = new QVBoxLayout;
    CurrentPxIdLabel = new QLabel(pnlSelectedColorPreview);
    CurrentPxIdLabel->setObjectName(QStringLiteral("CurrentPxIdLabel"));
    CurrentPxNameLabel = new QLabel(pnlSelectedColorPreview);
    CurrentPxNameLabel->setObjectName(QStringLiteral("CurrentPxNameLabel"));
    CurrentPxNameLabel->setMinimumWidth(40);
    // The fixed height of 20 is the height the name's font is fitted to in
    // PaintSelectedColorPreview.
    CurrentPxNameLabel->setFixedHeight(20);
    labels->addWidget(CurrentPxIdLabel);
    labels->addWidget(CurrentPxNameLabel);
    prev->addLayout(labels, 1);
    lay->addWidget(pnlSelectedColorPreview);

    PBackGround = new QLabel(m_panel);
    PBackGround->setObjectName(QStringLiteral("PBackGround"));
    PBackGround->setFixedSize(36, 36);
    PBackGround->setAutoFillBackground(true);
    // Hidden from the start, yet UpdateColorPanels still sets its style sheet to the background
    // colour on every refresh.
    PBackGround->hide();
    lay->addWidget(PBackGround);

    // Only a mouse press on a cell sets the draw colour; selecting a row from code does not emit
    // cellPressed.
    connect(GridColors, &QTableWidget::cellPressed, this, [this](int row, int) { GridColorsMouseDown(row); });
    connect(ComboSort, &QComboBox::currentIndexChanged, this, [this] { ComboSortChange(); });
    // Both filters, the series combo and the two radio buttons, rebuild the whole list, while a
    // sort change only reorders it.
    connect(cbColorSeries, &QComboBox::currentIndexChanged, this, [this] { CreateColorSymbols(); });
    connect(RAllColors, &QRadioButton::clicked, this, [this] { CreateColorSymbols(); });
    connect(RUsedColors, &QRadioButton::clicked, this, [this] { CreateColorSymbols(); });
}

bool ColorPanel::allColors() const { return RAllColors->isChecked(); }

// Symbol indexes are zero-based here while SafeGetChar is called with index + 1; without a
// character set the result is a null QChar, which the painting code tests for.
QChar ColorPanel::symbolChar(int symbolIndex) const
{
    TCharacters *chars = m_colors ? m_colors->chars() : nullptr;
    return chars ? chars->SafeGetChar(symbolIndex + 1) : QChar();
}

// Without a document the last value given to setDrawColor is returned.
TColor32 ColorPanel::drawColor() const { return StitchDoc ? StitchDoc->drawcolor() : m_drawColor; }

namespace {
// Setting a style sheet repolishes the widget even when the sheet is the same;
// the panels are refreshed on every step of a stroke.
void setSheet(QWidget *w, const QString &sheet)
{
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}
}  // namespace

// The local copy is stored first so drawColor still answers without a document; the document is
// written only on a real change, and the row, the panels and then the signal follow, so listeners
// see panels already updated.
void ColorPanel::setDrawColor(TColor32 key)
{
    m_drawColor = key;
    if (StitchDoc && StitchDoc->drawcolor() != key)
        StitchDoc->setDrawcolor(key);
    selectColorRow(key);
    UpdateColorPanels();
    emit drawColorChanged(key);
}

// Linear search of the list; the row bound covers a list longer than the table before the next
// setRowCount. The blocker keeps selectRow's selection signals from listeners. No match, such as a
// colour filtered out of the list, clears the selection.
void ColorPanel::selectColorRow(TColor32 key)
{
    for (qsizetype i = 0; i < ColorSymbolList.size(); ++i)
        if (ColorSymbolList[i].Color == key && i < GridColors->rowCount()) {
            const QSignalBlocker block(GridColors);
            GridColors->selectRow(int(i));
            return;
        }
    GridColors->clearSelection();
}

// Rejects rows beyond either the list or the table, whose sizes can differ between a rebuild and
// the next setRowCount.
void ColorPanel::GridColorsMouseDown(int row)
{
    if (row < 0 || row >= ColorSymbolList.size() || row >= GridColors->rowCount())
        return;
    GridColors->selectRow(row);
    setDrawColor(ColorSymbolList[row].Color);
}

// -1 means no series filter: it is the data of the "*" entry and also the answer for an empty
// combo.
int ColorPanel::GetSelectedSeriesMarker() const
{
    const int i = cbColorSeries->currentIndex();
    if (i < 0 || i >= cbColorSeries->count())
        return -1;
    return cbColorSeries->itemData(i).toInt();
}

void ColorPanel::LoadAvailableSeriesIntoCombo(bool SelectStar)
{
    // Refilling is no change of the filter: the caller rebuilds the list.
    const QSignalBlocker block(cbColorSeries);
    cbColorSeries->clear();
    if (!StitchDoc || StitchDoc->colorsname().isEmpty())
        return;
    const TColorDictionary *palette = StitchDoc->ColorPalettes.find(StitchDoc->colorsname());
    if (!palette)
        return;
    // table maps each known series ID to "code - title"; present keeps one entry per marker found
    // in the palette, ordered by marker, with the plain number for unknown markers. Example:
    // palette markers 0, 5, 5 with only series 5 listed as code A, title B give "*", "0" and "A -
    // B".
    std::map<int, QString> table;
    for (const TSeriesItem &s : GetColorSeriesList())
        table.emplace(s.ID, QStringLiteral("%1 - %2").arg(s.Code, s.Title));
    std::map<int, QString> present;
    for (const auto &[key, info] : *palette) {
        const auto it = table.find(info.colorSeriesMarker);
        present.emplace(info.colorSeriesMarker,
                        it != table.end() ? it->second : QString::number(info.colorSeriesMarker));
    }
    if (present.empty())
        return;
    // The "*" entry is index 0, so it stays selected unless SelectStar is false and an entry with
    // marker 0 exists.
    cbColorSeries->addItem(QStringLiteral("*"), -1);
    for (const auto &[id, text] : present)
        cbColorSeries->addItem(text, id);
    int select = 0;
    if (!SelectStar) {
        const int standard = cbColorSeries->findData(0);
        if (standard >= 0)
            select = standard;
    }
    cbColorSeries->setCurrentIndex(select);
}

// The list is cleared first, so without a document, a character set or a size-9 symbol dictionary
// the table ends empty; the entries take their symbols from the size-9 bitmaps.
void ColorPanel::CreateColorSymbols()
{
    ColorSymbolList.clear();
    TCharacters *chars = m_colors ? m_colors->chars() : nullptr;
    if (StitchDoc && chars) {
        const TSymbolBitmapDict *size9 = chars->dic.contains(9) ? &chars->dic[9] : nullptr;
        if (size9)
            ColorSymbolList = BuildColorSymbols(StitchDoc->Colors, StitchDoc->ColorPalettes.find(StitchDoc->colorsname()),
                                                GetSelectedSeriesMarker(), allColors(), *size9,
                                                [this](int index) { return symbolChar(index); });
    }
    gridColorsRefresh();
}

void ColorPanel::ComboSortChange()
{
    // An empty combo's index of -1 is clamped to sort mode 0.
    ColorSortMode = quint8(qBound(0, ComboSort->currentIndex(), 3));
    arrColorsSort();
}

void ColorPanel::arrColorsSort()
{
    // Sorting reorders entries, so the highlighted row is found again by the draw colour
    // afterwards; colour names sort in the document's name language, 0 without a document.
    if (m_colors)
        SortColorSymbols(ColorSymbolList, ColorSortMode, m_colors->colors(),
                         StitchDoc ? StitchDoc->ColorNameLanguage : 0);
    selectColorRow(drawColor());
    GridColors->viewport()->update();
}

void ColorPanel::gridColorsRefresh()
{
    // Row count first, so selectColorRow and the delegate see as many rows as entries when sorting
    // and repainting.
    GridColors->setRowCount(int(ColorSymbolList.size()));
    arrColorsSort();
    GridColors->viewport()->update();
    UpdateColorPanels();
}

void ColorPanel::GridColorsDrawCell(QPainter &canvas, int column, int row, const QRect &rect) const
{
    // Called by the delegate for each cell; a row outside the list or a missing character set
    // paints nothing over the style's background.
    if (ColorSymbolList.isEmpty() || !m_colors || !m_colors->chars() || row < 0 || row >= ColorSymbolList.size())
        return;
    const TColorSymbols &E = ColorSymbolList[row];
    const TColorInfo *I = m_colors->colors().find(E.Color);
    if (column == 0) {
        canvas.fillRect(rect, qcolor(E.Color));
        // Column 0 always shows the fill; unused colours (count 0) and colours missing from the
        // design's table get no symbol.
        if (!I || !(I->colorCount > 0))
            return;
        // A negative symbolIndex means the entry's own symbol is used; otherwise the character
        // set's symbol for that index.
        const QString text = I->symbolIndex < 0 ? (E.Symbol.isNull() ? QString() : QString(E.Symbol))
                                                : QString(symbolChar(I->symbolIndex));
        if (text.isEmpty() || text == QChar(0))
            return;
        // Font, weight and symbol colour come from the colour info unless empty or zero, in which
        // case the entry's values are used.
        const QString font = I->symbolFont.isEmpty() ? E.SymbolFont : I->symbolFont;
        const int weight = I->symbolWeight != 0 ? I->symbolWeight : E.SymbolWeight;
        const TColor32 symbolColor = I->symbolColor.value != 0 ? I->symbolColor : E.SymbolColor;
        // The symbol is drawn into an off-screen picture filled with the colour, then copied onto
        // the cell at its top-left corner.
        QImage cell(rect.size(), QImage::Format_ARGB32);
        cell.fill(qcolor(E.Color));
        {
            QPainter p(&cell);
            DrawCellText(0, 0, rect.width(), rect.height(), KeyColor(E.Color), font, weight, text,
                         KeyColor(symbolColor), KeyColor(I->symbolVariantColor), p, I->symbolVariant, 10, 0);
        }
        canvas.drawImage(rect.topLeft(), cell);
        return;
    }
    // Columns 1 to 3 print text only for colours in the design's colour table.
    if (!I)
        return;
    QString text;
    if (column == 1)
        text = I->colorID;
    else if (column == 2)
        text = I->colorSeries;
    else if (column == 3)
        text = QString::number(ShownColorCount(I->colorCount));
    canvas.setFont(GridColors->font());
    canvas.setPen(GridColors->palette().color(QPalette::Text));
    const QFontMetrics fm(canvas.font());
    // The baseline sits ascent + 4 pixels below the row's top, 3 pixels in from its left.
    canvas.drawText(rect.left() + 3, rect.top() + 4 + fm.ascent(), text);
}

void ColorPanel::UpdateColorPanels()
{
    // Without colours nothing is refreshed, and neither callback runs.
    if (!m_colors)
        return;
    const TColor32 background = m_colors->backgroundColor();
    auto fillPanel = [](QWidget *w, const QColor &c) {
        // A style sheet, so that a visual style cannot paint over the colour.
        setSheet(w, QStringLiteral("#%1 { background-color: %2; }").arg(w->objectName(), c.name()));
    };
    const TColor32 draw = drawColor();
    // The background as draw colour shows an empty preview in the background colour: no symbol,
    // number, name or series, weight 1.
    if (draw == background) {
        fillPanel(pnlSelectedColorPreview, qcolor(background));
        PaintSelectedColorPreview(QString(), QString(), QString(), TColor(0), TColor(0), QString(), 1, 0, 0,
                                  KeyColor(background));
    } else {
        fillPanel(pnlSelectedColorPreview, qcolor(draw));
        const TColorInfo *info = m_colors->colors().find(draw);
        // A colour outside the table or with symbolIndex -1 shows no symbol or text; white is used
        // as its symbol colours only when there is no info.
        if (!info || info->symbolIndex == -1) {
            const TColor white(0xFFFFFFu);
            PaintSelectedColorPreview(QString(), QString(), QString(), info ? KeyColor(info->symbolColor) : white,
                                      info ? KeyColor(info->symbolVariantColor) : white, QString(), 1, 0, 0,
                                      KeyColor(draw));
        } else {
            PaintSelectedColorPreview(QString(symbolChar(info->symbolIndex)), info->colorID,
                                      GetColorDisplayName(*info, StitchDoc ? StitchDoc->ColorNameLanguage : 0),
                                      KeyColor(info->symbolColor), KeyColor(info->symbolVariantColor),
                                      info->symbolFont, info->symbolWeight, info->symbolVariant,
                                      info->colorSeriesMarker, KeyColor(draw));
        }
    }
    fillPanel(PBackGround, qcolor(background));
    // Both callbacks are optional; the used-colours text is built only when one is set.
    if (onUsedColorsText)
        onUsedColorsText(translate(QStringLiteral("Used Colors")) + QStringLiteral(": ") +
                         QString::number(m_colors->usedColors()));
    if (onPanelsUpdated)
        onPanelsUpdated();
}

QPixmap ColorPanel::PaintSymbolImage(TColor32 key, QSize size) const
{
    // The picture is filled with the colour; a symbol is drawn in a square 4 pixels smaller than
    // the shorter side, at least 2, centred. Example: 40 by 30 gives a 26-pixel square placed at
    // (7, 2).
    QImage pic(size, QImage::Format_ARGB32);
    pic.fill(qcolor(key));
    const TColorInfo *info = m_colors ? m_colors->colors().find(key) : nullptr;
    const QString symbol = info && info->symbolIndex >= 0 ? QString(symbolChar(info->symbolIndex)) : QString();
    // Blank and NUL symbols count as none; a non-empty symbol implies info is set, which the
    // drawing below relies on.
    if (!symbol.isEmpty() && symbol != QStringLiteral(" ") && symbol != QString(QChar(0))) {
        const int side = std::max(2, std::min(size.width(), size.height()) - 4);
        QImage square(side, side, QImage::Format_ARGB32);
        square.fill(qcolor(key));
        {
            QPainter p(&square);
            DrawCellText(0, 0, side, side, KeyColor(key), info->symbolFont, info->symbolWeight, symbol,
                         KeyColor(info->symbolColor), KeyColor(info->symbolVariantColor), p, info->symbolVariant, 0, 0);
        }
        QPainter p(&pic);
        p.drawImage((size.width() - side) / 2, (size.height() - side) / 2, square);
    }
    return QPixmap::fromImage(pic);
}

void ColorPanel::PaintSelectedColorPreview(const QString &Symbol, const QString &ColorID, const QString &Name,
                                           TColor SymbolColor, TColor SymbolVariantColor,
                                           const QString &SymbolFont, int SymbolWeight, int SymbolVariant,
                                           int SeriesMarker, TColor Color)
{
    // Both label texts take the symbol colour so they read against the preview's fill.
    const QString textColor = qcolor(SymbolColor).name();
    setSheet(CurrentPxIdLabel, QStringLiteral("QLabel { color: %1; background: transparent; }").arg(textColor));
    setSheet(CurrentPxNameLabel, QStringLiteral("QLabel { color: %1; background: transparent; }").arg(textColor));
    QFont idFont = CurrentPxIdLabel->font();
    idFont.setPointSize(12);
    CurrentPxIdLabel->setFont(idFont);
    // A name equal to the number would only repeat it, so the name label is hidden.
    if (ColorID == Name) {
        CurrentPxNameLabel->hide();
    } else {
        CurrentPxNameLabel->show();
        // The 1 by 1 picture only provides the painter FitFontHeight is given; the painter's font
        // afterwards becomes the label's font.
        QImage probe(1, 1, QImage::Format_ARGB32);
        QPainter p(&probe);
        // The character height starts where a whole line of the font, with
        // what the font sets above and below its characters, fits the
        // label's height: a larger one would cut the name at its top and foot.
        QFont start = CurrentPxNameLabel->font();
        int height = qMax(1, CurrentPxNameLabel->height());
        // Example: with a label height of 20 the pixel size starts at 20 and drops by one until a
        // line of the name fits into 20, stopping at 1.
        for (start.setPixelSize(height);
             height > 1 && QFontMetrics(start).size(0, Name).height() > CurrentPxNameLabel->height();)
            start.setPixelSize(--height);
        FitFontHeight(p, Name, qMax(1, CurrentPxNameLabel->width()), height, &start);
        CurrentPxNameLabel->setFont(p.font());
        CurrentPxNameLabel->setText(Name);
    }
    QString T = ColorID;
    // With a marker other than 0 that matches a listed series, the text becomes "ID-code title",
    // or "code title" without an ID; an unknown marker leaves the ID as it is. Example: ID 310,
    // code S, title T gives "310-S T".
    if (SeriesMarker != 0) {
        for (const TSeriesItem &s : GetColorSeriesList()) {
            if (s.ID != SeriesMarker)
                continue;
            T = ColorID.isEmpty() ? s.Code + QLatin1Char(' ') + s.Title
                                  : ColorID + QLatin1Char('-') + s.Code + QLatin1Char(' ') + s.Title;
            break;
        }
    }
    CurrentPxIdLabel->setText(T);

    // The symbol picture takes the label's size; a space symbol draws nothing, leaving only the
    // colour.
    QImage pic(imgCurrentPxSymbol->size(), QImage::Format_ARGB32);
    pic.fill(qcolor(Color));
    if (!Symbol.isEmpty() && Symbol != QStringLiteral(" ")) {
        QPainter p(&pic);
        DrawCellText(0, 0, pic.width(), pic.height(), Color, SymbolFont, SymbolWeight, Symbol, SymbolColor,
                     SymbolVariantColor, p, SymbolVariant, 0, 0);
    }
    imgCurrentPxSymbol->setPixmap(QPixmap::fromImage(pic));
}

void ColorPanel::AddColorSymbol(TColor32 key)
{
    // Fills in each size's missing or empty symbol bitmap for the colour before adding the list
    // entry; bitmaps already present and non-empty are kept.
    TCharacters *chars = m_colors ? m_colors->chars() : nullptr;
    if (!chars)
        return;
    for (auto it = chars->dic.begin(); it != chars->dic.end(); ++it) {
        const TSymbolBitmap *have = it->find(key);
        if (have && *have)
            continue;
        try {
            it->set(key, chars->CharToBitmap(key, it.key()));
        } catch (const std::out_of_range &) {
            return;  // not a design colour: nothing to list
        }
    }
    const TColorInfo *info = m_colors->colors().find(key);
    if (!info)
        return;
    // The entry gets the size-9 bitmap, or an empty one when that size is absent.
    const TSymbolBitmap *bitmap9 = chars->dic.contains(9) ? chars->dic[9].find(key) : nullptr;
    AddColorSymbolEntry(ColorSymbolList, key, *info, allColors(), bitmap9 ? *bitmap9 : TSymbolBitmap(),
                        symbolChar(info->symbolIndex));
}

void ColorPanel::RemoveColorSymbol(TColor32 key, bool Sort)
{
    // Each size's bitmap for the colour is reset to empty rather than removed; the table's row
    // count then follows the shortened list, and Sort false leaves order and highlight untouched.
    if (TCharacters *chars = m_colors ? m_colors->chars() : nullptr) {
        for (auto &sizeDict : chars->dic)
            sizeDict.set(key, TSymbolBitmap());
    }
    RemoveColorSymbolEntry(ColorSymbolList, key, allColors());
    if (Sort)
        arrColorsSort();
    GridColors->setRowCount(int(ColorSymbolList.size()));
}

void ColorPanel::AddAllPaletteColorsClick(DesignModel &model)
{
    const QString question =
        translate(QStringLiteral("Draw all palette colors into design? Can not be undone. Save Design before."));
    // As the header's askYesNoCancel, 6 is Yes; without that hook the message dialog asks.
    const int answer = askYesNoCancel ? askYesNoCancel(question) : MessageDlgYesNoCancel(question);
    if (answer != 6)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Walks the cells in row order from the top-left, giving the n-th cell list row n, so each
    // GridColorsMouseDown sets the draw colour updatePixel paints with. Stops after the last row
    // or when the design runs out. Example: 3 rows in a 2-wide design fill (0,0), (1,0), (0,1).
    int row = 0;
    // An empty list or table draws nothing, yet the document is still marked changed and the table
    // refreshed.
    bool done = ColorSymbolList.isEmpty() || GridColors->rowCount() == 0;
    for (int y = 0; y < model.height() && !done; ++y) {
        for (int x = 0; x < model.width() && !done; ++x) {
            GridColorsMouseDown(row);
            try {
                model.updatePixel(x, y, drawColor(), true);
            } catch (const std::exception &) {
                done = true;  // no symbol left for the colour: stop where we are
                break;
            }
            if (row >= GridColors->rowCount() - 1)
                done = true;
            else
                ++row;
        }
    }
    QApplication::restoreOverrideCursor();
    // Not undoable, but a change all the same: Save and the close question must know.
    if (StitchDoc)
        StitchDoc->Change();
    // Re-sorts and repaints the table and panels once, after all drawing.
    gridColorsRefresh();
}
