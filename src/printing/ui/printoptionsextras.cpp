// The print dialog's pictures and small helpers: the page overview with its
// colour key, the symbol preview, the colour-series filter and the user
// paper size.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainform.h"
#include "services/ui/translationmanagervcl.h"
#include "printing/layoutpreview.h"
#include "printing/ui/printoptionsform.h"

namespace {

// Icons and their labels share this size, so the three layers drawn in UpdateSymbolPreview lie
// exactly over one another.
constexpr int IconSize = 32;

// The symbol-preview pictures, by index: 0 a plain white cell, 1 a square
// coloured cell, 2 a round coloured cell, 3 a round cell with light around,
// 4 unused, 5 a white symbol, 6 a coloured symbol, 7 a coloured variant
// mark, 8 a grey variant mark, 9 a symbol in the fabric's colour, 10 nothing,
// 11 a round cell in black and white.
QPixmap symbolPreviewIcon(int index)
{
    QPixmap p(IconSize, IconSize);
    // A transparent start lets the layers be composed; index 4, 10 and any unknown index return
    // this empty picture.
    p.fill(Qt::transparent);
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing, true);
    const QColor thread(196, 40, 60);
    // The cell is inset 2 pixels on each side of the icon.
    const QRect cell(2, 2, IconSize - 4, IconSize - 4);
    QFont font;
    font.setPixelSize(18);
    font.setBold(true);
    c.setFont(font);
    switch (index) {
    case 0:
        c.fillRect(cell, Qt::white);
        c.setPen(QColor(160, 160, 160));
        c.drawRect(cell.adjusted(0, 0, -1, -1));
        break;
    case 1:
        c.fillRect(cell, thread);
        break;
    case 2:
    case 11:
        c.fillRect(cell, Qt::white);
        c.setPen(Qt::NoPen);
        // Index 11 shares the round drawing with 2 but uses dark grey instead of the thread
        // colour.
        c.setBrush(index == 2 ? thread : QColor(90, 90, 90));
        c.drawEllipse(cell.adjusted(2, 2, -2, -2));
        break;
    case 3:
        c.fillRect(cell, thread.lighter(170));
        c.setPen(Qt::NoPen);
        c.setBrush(thread);
        c.drawEllipse(cell.adjusted(3, 3, -3, -3));
        break;
    case 5:
    case 6:
    case 9:
        // 5 draws white, 6 the thread colour and 9 a pale fabric tone.
        c.setPen(index == 5 ? Qt::white : index == 6 ? thread : QColor(230, 220, 200));
        c.drawText(cell, Qt::AlignCenter, QStringLiteral("X"));
        break;
    case 7:
    case 8:
        c.setPen(Qt::NoPen);
        c.setBrush(index == 7 ? QColor(255, 210, 0) : QColor(176, 176, 176));
        // The variant mark is an 8-pixel dot in the top-right corner.
        c.drawEllipse(QRect(IconSize - 11, 3, 8, 8));
        break;
    default:
        break;
    }
    return p;
}

QLabel *keyShape(QWidget *parent, const QColor &colour)
{
    auto *l = new QLabel(parent);
    QPixmap p(14, 14);
    p.fill(colour);
    // The temporary painter draws a one-pixel outline with its default pen and ends at the end of
    // the statement, before the pixmap is used.
    QPainter(&p).drawRect(0, 0, 13, 13);
    l->setPixmap(p);
    return l;
}

}  // namespace

QWidget *TFPrintOptions::buildPreviewColumn()
{
    auto *column = new QWidget(this);
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    ImagePreview = new QLabel(column);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setFixedSize(300, 200);
    ImagePreview->setFrameShape(QFrame::Box);
    v->addWidget(ImagePreview);

    auto *key = new QGroupBox(QStringLiteral("Legend"), column);
    key->setObjectName(QStringLiteral("GroupPreviewKey"));
    auto *g = new QGridLayout(key);
    // The key's entries with their colours; Border uses the dialog palette's light colour.
    const struct {
        const char *name, *caption;
        QColor colour;
    } shapes[] = {{"ShapeTitle", "Title", layoutcolors::Title},
                  {"ShapeComment", "Comment", layoutcolors::Comment},
                  {"ShapePattern", "Design", layoutcolors::Design},
                  {"ShapeKey", "Key", layoutcolors::Legend},
                  {"ShapeBorder", "Border", palette().color(QPalette::Light)},
                  {"Shape1", "Backstitches", layoutcolors::BackStitchDesign},
                  {"Shape2", "Extra", layoutcolors::Grey},
                  {"ShapeStitchSteps", "Stitch steps", layoutcolors::StitchSteps},
                  {"Shape4", "Labels", layoutcolors::Labels},
                  {"ShapeRuler", "Ruler", layoutcolors::Ruler},
                  {"ShapeLogo", "Logo", layoutcolors::Logo},
                  {"ShapeBanner", "Banner", layoutcolors::Banner},
                  {"ShapePrintMargins", "Printer Margins", layoutcolors::Margins}};
    int i = 0;
    for (const auto &s : shapes) {
        QLabel *shape = keyShape(key, s.colour);
        shape->setObjectName(QLatin1String(s.name));
        // Each pair takes a swatch column and a caption column, two pairs per row. The 13 entries
        // fill 7 rows, the last with only its left pair.
        g->addWidget(shape, i / 2, (i % 2) * 2);
        g->addWidget(new QLabel(QLatin1String(s.caption), key), i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    v->addWidget(key);

    auto *symbols = new QHBoxLayout;
    // The labels are created in place through the reference, one fixed-size slot per preview
    // layer.
    for (QLabel *&l : SymbolPreviewImages) {
        l = new QLabel(column);
        l->setFixedSize(IconSize, IconSize);
        symbols->addWidget(l);
    }
    ImageSymbolPreview = new QLabel(column);
    ImageSymbolPreview->setObjectName(QStringLiteral("ImageSymbolPreview"));
    ImageSymbolPreview->setFixedSize(IconSize, IconSize);
    symbols->addWidget(ImageSymbolPreview);
    symbols->addStretch();
    v->addLayout(symbols);

    auto *seriesRow = new QHBoxLayout;
    auto *seriesLabel = new QLabel(QStringLiteral("Filter"), column);
    cbColorSeries = new QComboBox(column);
    cbColorSeries->setObjectName(QStringLiteral("cbColorSeries"));
    cbColorSeries->setToolTip(QStringLiteral("Color Series Filter"));
    cbColorSeries->setProperty(TranslateItemsProperty, false);
    seriesLabel->setBuddy(cbColorSeries);
    seriesRow->addWidget(seriesLabel);
    seriesRow->addWidget(cbColorSeries, 1);
    v->addLayout(seriesRow);
    cbPatternKeeperLegend = new QCheckBox(QStringLiteral("For Pattern Keeper"), column);
    cbPatternKeeperLegend->setObjectName(QStringLiteral("cbPatternKeeperLegend"));
    v->addWidget(cbPatternKeeperLegend);
    v->addStretch();
    return column;
}

QGroupBox *TFPrintOptions::buildUserPaperGroup(QWidget *parent)
{
    auto *group = new QGroupBox(QStringLiteral("User Defined"), parent);
    group->setObjectName(QStringLiteral("GroupUserPaper"));
    auto *h = new QHBoxLayout(group);
    // Each field accepts 200 to 3200 mm in steps of 100 and starts at 900.
    auto spin = [&](QSpinBox *&field, const char *name, const char *caption) {
        field = new QSpinBox(group);
        field->setObjectName(QLatin1String(name));
        field->setRange(200, 3200);
        field->setSingleStep(100);
        field->setValue(900);
        auto *label = new QLabel(QLatin1String(caption), group);
        label->setBuddy(field);
        h->addWidget(label);
        h->addWidget(field);
    };
    spin(speUserPaperSizeX, "speUserPaperSizeX", "X");
    spin(speUserPaperSizeY, "speUserPaperSizeY", "Y");
    h->addWidget(new QLabel(QStringLiteral("mm"), group));
    BitBtnSetPaperIndividual = new QPushButton(QStringLiteral("Set"), group);
    BitBtnSetPaperIndividual->setObjectName(QStringLiteral("BitBtnSetPaperIndividual"));
    BitBtnSetPaperReset = new QPushButton(QStringLiteral("Default"), group);
    BitBtnSetPaperReset->setObjectName(QStringLiteral("BitBtnSetPaperReset"));
    h->addWidget(BitBtnSetPaperIndividual);
    h->addWidget(BitBtnSetPaperReset);
    return group;
}

void TFPrintOptions::connectExtras()
{
    // After the paper changes, ComboPrinterChange brings the rest of the dialog up to date.
    connect(BitBtnSetPaperIndividual, &QPushButton::clicked, this, [this] {
        ApplyUserPaperSize();
        ComboPrinterChange();
    });
    connect(BitBtnSetPaperReset, &QPushButton::clicked, this, [this] {
        ResetPaperSize();
        ComboPrinterChange();
    });
    connect(ButtonPrinterProp, &QPushButton::clicked, this, [this] { PrinterProperties(); });
    connect(cbPatternKeeperLegend, &QCheckBox::clicked, this, [this](bool on) { patternKeeperClicked(on); });
    // Every listed button's toggle redraws the symbol preview.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             RadioColors, RadioNoColors, CheckBoxMysteryBackground, CheckBoxLight, CheckBoxColoredSymbolsOnWhite,
             CheckBoxPrintSymbols, CheckBoxPrintSymbolVariants, rbUseSymbolBackgroundColors})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateSymbolPreview(); });
}

void TFPrintOptions::ApplyUserPaperSize()
{
    // A paper wider than high is the printer's paper turned: landscape.
    const int w = speUserPaperSizeX->value(), h = speUserPaperSizeY->value();
    // The page size is always given short side first, and the orientation carries the turn.
    // Example: X 900, Y 600 gives 600 x 900 mm, landscape, with the landscape button checked.
    // Equal sides count as portrait.
    const bool landscape = h < w;
    const QSizeF mm(std::min(w, h), std::max(w, h));
    m_printer->setPageSize(QPageSize(mm, QPageSize::Millimeter, QStringLiteral("User Defined")));
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    (landscape ? RadioButtonLandscape : RadioButtonPortrait)->setChecked(true);
}

void TFPrintOptions::ResetPaperSize()
{
    // The printer's own default paper; a PDF file takes the paper of the desktop's locale default printer page.
    const QPrinterInfo info = QPrinterInfo::printerInfo(chosenPrinterName());
    // A name with no printer behind it gives null info and A4; an invalid default page also falls
    // back to A4.
    const QPageSize page = info.isNull() ? QPageSize(QPageSize::A4) : info.defaultPageSize();
    m_printer->setPageSize(page.isValid() ? page : QPageSize(QPageSize::A4));
}

void TFPrintOptions::PrinterProperties()
{
    // A cancelled setup dialog leaves the combo and orientation as they were.
    if (!printPrompts().printerSetup(this, *m_printer))
        return;
    {
        // The blocker keeps the combo from firing its change handler; ComboPrinterChange runs
        // once, explicitly, at the end.
        QSignalBlocker block(ComboPrinter);
        // PDF output selects the PDF entry. A name not in the combo leaves the selection
        // unchanged.
        const int at = ComboPrinter->findData(m_printer->outputFormat() == QPrinter::PdfFormat ? pdfPrinterName()
                                                                                               : m_printer->printerName());
        if (at >= 0)
            ComboPrinter->setCurrentIndex(at);
    }
    (m_printer->pageLayout().orientation() == QPageLayout::Landscape ? RadioButtonLandscape : RadioButtonPortrait)
        ->setChecked(true);
    ComboPrinterChange();
}

int TFPrintOptions::GetColorSeriesFilter() const
{
    // No selection, or item data that is not an integer, gives -1.
    const int i = cbColorSeries->currentIndex();
    if (i < 0 || i >= cbColorSeries->count())
        return -1;
    bool ok = false;
    const int id = cbColorSeries->itemData(i).toInt(&ok);
    return ok ? id : -1;
}

void TFPrintOptions::LoadColorSeriesFilter()
{
    cbColorSeries->clear();
    const TFMain *main = nullptr;
    // Stops at the first TFMain ancestor; without one, or without its colour panel, nothing is
    // copied.
    for (QWidget *w = parentWidget(); w && !main; w = w->parentWidget())
        main = qobject_cast<const TFMain *>(w);
    const QComboBox *source = main && main->colorPanel() ? main->colorPanel()->cbColorSeries : nullptr;
    if (source)
        for (int i = 0; i < source->count(); ++i)
            cbColorSeries->addItem(source->itemText(i), source->itemData(i));
    // The fallback "*" item keeps the combo from ever being empty, and its data is -1.
    if (cbColorSeries->count() == 0)
        cbColorSeries->addItem(QStringLiteral("*"), -1);
    cbColorSeries->setCurrentIndex(0);
}

void TFPrintOptions::UpdateSymbolPreview()
{
    const bool square = !(StitchDoc && StitchDoc->DiamondShapeRound);
    const bool mystery = RadioNoColors->isChecked();
    const bool colouredOnWhite = CheckBoxColoredSymbolsOnWhite->isChecked();
    // Picks the background layer. Square cells use 1, round cells 3 with light or else 2. No
    // colours turns this to 0 or 11, and coloured symbols on white force 0 for square cells only.
    int background = square ? 1 : CheckBoxLight->isChecked() ? 3 : 2;
    if (mystery)
        background = square ? 0 : 11;
    if (colouredOnWhite && square)
        background = 0;
    // Example: square cells, colours, coloured symbols on white, symbols and variants on give
    // layers 0, 6, 7. Round cells without colours give 11, 5, 8.
    int symbol = colouredOnWhite && square && RadioColors->isChecked() ? 6 : 5;
    if (!CheckBoxPrintSymbols->isChecked())
        symbol = 10;
    const int variant = !CheckBoxPrintSymbolVariants->isChecked() ? 10 : RadioColors->isChecked() ? 7 : 8;
    m_symbolPreview = {background, symbol, variant};
    QPixmap composed(IconSize, IconSize);
    composed.fill(Qt::transparent);
    QPainter c(&composed);
    // Layers are drawn background first, so the symbol and mark lie on top. Each layer is also
    // shown alone in its own label.
    for (int k = 0; k < 3; ++k) {
        const QPixmap icon = symbolPreviewIcon(m_symbolPreview[k]);
        SymbolPreviewImages[k]->setPixmap(icon);
        c.drawPixmap(0, 0, icon);
    }
    // The painter must end before the pixmap is handed to the label.
    c.end();
    ImageSymbolPreview->setPixmap(composed);
}

void TFPrintOptions::showLayoutPreview()
{
    if (!ImagePreview)
        return;
    // Before any preview exists, the label shows a white picture of its own size.
    if (m_layoutPreview.isNull()) {
        QPixmap blank(ImagePreview->size());
        blank.fill(Qt::white);
        ImagePreview->setPixmap(blank);
    } else {
        ImagePreview->setPixmap(QPixmap::fromImage(m_layoutPreview));
    }
}
