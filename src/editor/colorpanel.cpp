/*
 * Builds and drives the colour panel: a preview of the drawing colour beside a background swatch,
 * a choice between all and used colours, a sort combo and a four-column table of the design's
 * colours. The table rows and m_rows are filled together, so a pressed row maps straight to its
 * colour key. Pressing a row goes through setDrawColor, which updates the previews and emits
 * drawColorChanged. Symbol text and the used-colours caption come from the optional callbacks
 * symbolOf and onUsedColorsText.
 */
#include "editor/colorpanel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "editor/designcolors.h"

namespace {
// Drops alpha: only the red, green and blue of the key's colour are kept.
QColor qcolor(TColor32 key)
{
    const TColor c = KeyColor(key);
    return QColor(c.red(), c.green(), c.blue());
}
}  // namespace

ColorPanel::ColorPanel(QWidget *parent, DesignColors *colors) : QObject(parent), m_colors(colors)
{
    m_panel = new QWidget(parent);
    m_panel->setObjectName(QStringLiteral("Panel2"));
    auto *lay = new QVBoxLayout(m_panel);
    lay->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    pnlSelectedColorPreview = new QLabel(m_panel);
    pnlSelectedColorPreview->setObjectName(QStringLiteral("pnlSelectedColorPreview"));
    pnlSelectedColorPreview->setMinimumHeight(36);
    pnlSelectedColorPreview->setAlignment(Qt::AlignCenter);
    pnlSelectedColorPreview->setAutoFillBackground(true);
    PBackGround = new QLabel(m_panel);
    PBackGround->setObjectName(QStringLiteral("PBackGround"));
    PBackGround->setFixedSize(36, 36);
    PBackGround->setAutoFillBackground(true);
    PBackGround->setFrameShape(QFrame::Box);
    top->addWidget(pnlSelectedColorPreview, 1);
    top->addWidget(PBackGround);
    lay->addLayout(top);

    auto *radios = new QHBoxLayout;
    RAllColors = new QRadioButton(QStringLiteral("All colors"), m_panel);
    RAllColors->setObjectName(QStringLiteral("RAllColors"));
    RUsedColors = new QRadioButton(QStringLiteral("Used colors"), m_panel);
    RUsedColors->setObjectName(QStringLiteral("RUsedColors"));
    // Used colours is the starting choice. The two buttons share a parent, so Qt's auto-exclusive
    // radio buttons keep one of them checked.
    RUsedColors->setChecked(true);
    radios->addWidget(RAllColors);
    radios->addWidget(RUsedColors);
    lay->addLayout(radios);

    ComboSort = new QComboBox(m_panel);
    ComboSort->setObjectName(QStringLiteral("ComboSort"));
    // Item order matches TColorSortMode, from palette order at 0 to usage at 3.
    ComboSort->addItems({QStringLiteral("Palette order"), QStringLiteral("Name"), QStringLiteral("Number"),
                         QStringLiteral("Usage")});
    lay->addWidget(ComboSort);

    GridColors = new QTableWidget(0, 4, m_panel);
    GridColors->setObjectName(QStringLiteral("GridColors"));
    // Columns hold the symbol swatch, the colour id, the series and the rounded-up stitch count.
    GridColors->setHorizontalHeaderLabels({QString(), QStringLiteral("Number"), QStringLiteral("Series"), QStringLiteral("Pixel")});
    GridColors->verticalHeader()->hide();
    GridColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridColors->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridColors->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[] = {30, 60, 55, 55};
    for (int i = 0; i < 4; ++i)
        GridColors->setColumnWidth(i, widths[i]);
    GridColors->verticalHeader()->setDefaultSectionSize(22);
    lay->addWidget(GridColors, 1);

    connect(GridColors, &QTableWidget::cellPressed, this, [this](int row, int) {
        // Ignores a press on a row that m_rows does not cover.
        if (row >= 0 && row < m_rows.size())
            setDrawColor(m_rows[row]);
    });
    // toggled fires on both check and uncheck, so switching to used colours also refreshes through
    // this button.
    connect(RAllColors, &QRadioButton::toggled, this, [this] { gridColorsRefresh(); });
}

void ColorPanel::setDrawColor(TColor32 key)
{
    m_drawColor = key;
    UpdateColorPanels();
    emit drawColorChanged(key);
}

void ColorPanel::gridColorsRefresh()
{
    // The key list and the table are both emptied first, so a missing DesignColors leaves an empty
    // grid.
    m_rows.clear();
    GridColors->setRowCount(0);
    if (!m_colors)
        return;
    const bool all = RAllColors->isChecked();
    // Rows follow the iteration order of colors(). Unused colours are kept only when all colours
    // are chosen.
    for (const auto &[key, info] : m_colors->colors())
        if (all || info.colorCount > 0)
            m_rows.append(key);
    GridColors->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        // The key was taken from this same dictionary, so the lookup finds its record.
        const TColorInfo *info = m_colors->colors().find(m_rows[r]);
        // The cell background shows the colour itself, and the text shows its symbol in the
        // record's symbol colour and font at 14 pixels. Without symbolOf the cell text is empty.
        auto *swatch = new QTableWidgetItem(symbolOf ? QString(symbolOf(*info)) : QString());
        swatch->setBackground(qcolor(m_rows[r]));
        swatch->setForeground(qcolor(info->symbolColor));
        swatch->setTextAlignment(Qt::AlignCenter);
        QFont f(info->symbolFont);
        f.setPixelSize(14);
        swatch->setFont(f);
        GridColors->setItem(r, 0, swatch);
        GridColors->setItem(r, 1, new QTableWidgetItem(info->colorID));
        GridColors->setItem(r, 2, new QTableWidgetItem(info->colorSeries));
        // Fractional counts round up, so 2.25 shows as 3.
        auto *count = new QTableWidgetItem(QString::number(qint64(std::ceil(info->colorCount))));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridColors->setItem(r, 3, count);
    }
    UpdateColorPanels();
}

void ColorPanel::UpdateColorPanels()
{
    if (!m_colors)
        return;
    // Style sheets, so that a visual style cannot paint over the colours.
    const TColorInfo *info = m_colors->colors().find(m_drawColor);
    // A drawing colour with no record shows black text.
    const QColor fg = info ? qcolor(info->symbolColor) : QColor(Qt::black);
    pnlSelectedColorPreview->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }")
                                               .arg(qcolor(m_drawColor).name(), fg.name()));
    // The colour id is shown only when the colour has a symbol index of 0 or more.
    pnlSelectedColorPreview->setText(info && info->symbolIndex >= 0 ? info->colorID : QString());
    PBackGround->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid black; }")
                                   .arg(qcolor(ColorKey(WinColor(m_colors->backgroundColor()))).name()));
    if (onUsedColorsText)
        onUsedColorsText(QStringLiteral("Used Colors: %1").arg(m_colors->usedColors()));
}
