/*
 * Builds and drives a four-page conversion wizard over one source picture. Page 1 crops, rotates
 * and sets the planned size and grid; page 2 adjusts brightness, contrast and saturation of the
 * crop; page 3 resamples to a stitch count; page 4 maps to a palette with optional dithering. Each
 * stage's picture feeds the next through m_source, m_preAdjustments, m_adjusted, m_resized and
 * m_final, and setStep rebuilds what the entered page shows from the stage before it. Two
 * single-shot timers delay costly work after edits. The colour reduction runs on a worker thread
 * under m_watcher, where m_busy, m_updatePending and m_discardRunning allow one run at a time and
 * replay a change made during a run.
 */
#include "conversion/ui/wizardform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>
#include <algorithm>
#include <QtConcurrent/QtConcurrentRun>

#include "conversion/gridunits.h"
#include "conversion/ui/cropview.h"
#include "conversion/ui/ditheringprogressform.h"
#include "conversion/wizardmath.h"
#include "document/base/numeric.h"
#include "document/object/stitch.h"
#include "document/symbols/characters.h"
#include "platform/help.h"
#include "services/ui/fieldnames.h"
#include "services/ui/translationmanagervcl.h"

using namespace wizardmath;

namespace {

QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

// The range is set before the value so the value is not clipped to QSlider's default 0..99, which
// would turn a starting 100 into 99.
QSlider *slider(Qt::Orientation o, int min, int max, int value)
{
    auto *s = new QSlider(o);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// The Ignored size policy lets the layout shrink the label below its pixmap; showScaled then fits
// the picture into whatever size the label got.
QLabel *view()
{
    auto *l = new QLabel;
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumSize(240, 180);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    l->setStyleSheet(QStringLiteral("background: #d0d0d0"));
    return l;
}

}  // namespace

TFWizzard::TFWizzard(const QImage &Source, bool PixelArt, QWidget *parent) : QDialog(parent), m_source(Source)
{
    setWindowTitle(QStringLiteral("Wizard"));
    m_pages = new QStackedWidget;
    // All pages are built first, because the lines below and the signals they fire use the widget
    // pointers that the buildPage functions set.
    m_pages->addWidget(buildPage1());
    m_pages->addWidget(buildPage2());
    m_pages->addWidget(buildPage3());
    m_pages->addWidget(buildPage4());

    BHelp = new QPushButton(QStringLiteral("Help"));
    Button3 = new QPushButton(QStringLiteral("Cancel"));
    BitBtnPrev = new QPushButton(QStringLiteral("Prev"));
    BitBtnNext = new QPushButton(QStringLiteral("Next"));
    // The Help button follows the current page: on page 3 it opens context 5300.
    connect(BHelp, &QPushButton::clicked, this, [this] { help::ShowHelpContext(HelpContextOfPage(FStep)); });
    // F1 opens the wizard's own page, whichever page shows.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { help::ShowHelpContext(HelpContextOfPage(1)); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BHelp);
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(BitBtnPrev);
    buttons->addWidget(BitBtnNext);
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_pages, 1);
    main->addLayout(buttons);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnPrev, &QPushButton::clicked, this, &TFWizzard::BitBtnPrevClick);
    connect(BitBtnNext, &QPushButton::clicked, this, &TFWizzard::BitBtnNextClick);

    // Edits on page 3 and page 4 restart these timers, so a burst of changes gives one update a
    // second after the last (two seconds for a typed wished count).
    TimerUpdatePreview.setSingleShot(true);
    TimerUpdatePreview.setInterval(1000);
    connect(&TimerUpdatePreview, &QTimer::timeout, this, &TFWizzard::BitBtnUpdtPixelPreviewClick);
    TimerColorsChange.setSingleShot(true);
    TimerColorsChange.setInterval(1000);
    connect(&TimerColorsChange, &QTimer::timeout, this, &TFWizzard::startColorUpdate);
    // The watcher reports on the GUI thread, so colorUpdateFinished may touch widgets.
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, &TFWizzard::colorUpdateFinished);

    // Placement: inside the work area with a 20-pixel margin.
    if (const QScreen *screen = parent ? parent->screen() : nullptr) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.adjusted(20, 20, -20, -20));
    } else {
        resize(1057, 659);
    }

    // This comes after every page exists, because checking Free Format fires updateFormat through
    // its toggled signal, and that touches widgets on several pages.
    ImageSelection->setPicture(m_source);
    LbWiz1OrigSize->setText(QStringLiteral("%1 x %2 px").arg(m_source.width()).arg(m_source.height()));
    // Pixel art allows only the free format, so the fixed choice is disabled rather than just
    // unchecked.
    if (PixelArt) {
        RbWizFormatFree->setChecked(true);
        RbWizFormatFixed->setEnabled(false);
    } else {
        RbWizFormatFixed->setChecked(true);
    }
    if (StitchDoc) {
        // Both stored sizes are read before either box reports a change:
        // each change writes both settings back.
        const QSignalBlocker bx(EditPlannedX), by(EditPlannedY);
        if (StitchDoc->DesignSizeWizardX > 0)
            EditPlannedX->setValue(StitchDoc->DesignSizeWizardX);
        if (StitchDoc->DesignSizeWizardY > 0)
            EditPlannedY->setValue(StitchDoc->DesignSizeWizardY);
        if (StitchDoc->GridSizeDefault > 0)
            EditWizGridSize->setValue(StitchDoc->GridSizeDefault);
        rbShapeRound->setChecked(StitchDoc->DiamondShapeRoundDefault);
    }
    // NewGridValue starts from the box; a stored default below replaces it with its exact value.
    NewGridValue = EditWizGridSize->value();
    if (StitchDoc && StitchDoc->GridSizeDefault > 0) {
        // A fabric-count default keeps its tagged size, which the two-decimal box cannot hold.
        const QSignalBlocker block(cbUnitMmCt);
        // The unit index is derived from the stored grid, so a fabric count stored earlier selects
        // its entry again. The blocked signal keeps cbUnitMmCtChange from rewriting the box and
        // NewGridValue.
        cbUnitMmCt->setCurrentIndex(gridunits::UnitIndexOfGrid(StitchDoc->GridSizeDefault));
        NewGridValue = StitchDoc->GridSizeDefault;
    }
    // At start only unit index 0 leaves the grid box and its tenth-step buttons enabled.
    setGridEditable(cbUnitMmCt->currentIndex() == 0);
    fillLists();
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // No button of the wizard is pressed by Return: a dialog's first push
    // button would otherwise be its default, and on the crop page that is
    // "Zoom in". A Return typed into a box, or one left over from the file
    // chooser and the save question before the wizard, then zoomed the
    // picture out of its fit by a step.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // updateFormat stores the planned sizes in the document and sets the first crop rectangle;
    // setStep(1) then fits the zoom.
    updateFormat();
    setStep(1);
}

int TFWizzard::HelpContextOfPage(int Page)
{
    // Pages outside 1..4 are clamped: page 3 gives 5300, page 0 gives 5100 and page 7 gives 5400.
    return 5000 + 100 * std::clamp(Page, 1, 4);
}

void TFWizzard::setGridEditable(bool Editable)
{
    EditWizGridSize->setEnabled(Editable);
    UpDownWizGrid10xUp->setEnabled(Editable);
    UpDownWizGrid10xDown->setEnabled(Editable);
}

TFWizzard::~TFWizzard()
{
    // The worker must not outlive the reduction object it works on.
    m_watcher.waitForFinished();
}

QWidget *TFWizzard::buildPage1()
{
    auto *page = new QWidget;
    ImageSelection = new CropView;
    RbWizFormatFree = new QRadioButton(QStringLiteral("Free Format"));
    RbWizFormatFixed = new QRadioButton(QStringLiteral("Fixed Format"));
    EditPlannedX = new QSpinBox;
    EditPlannedY = new QSpinBox;
    for (QSpinBox *s : {EditPlannedX, EditPlannedY}) {
        // Whole millimetres from 20 to 12000; the starting 250 x 50 stands until a stored size
        // replaces it.
        s->setRange(20, 12000);
        s->setSuffix(QStringLiteral(" mm"));
    }
    EditPlannedX->setValue(250);
    EditPlannedY->setValue(50);
    EditWizGridSize = new QDoubleSpinBox;
    // Grid in millimetres with two decimals from 1 to 10; showPlannedSizeFit turns it into
    // hundredths, so 1.8 becomes 180.
    EditWizGridSize->setRange(1, 10);
    EditWizGridSize->setDecimals(2);
    EditWizGridSize->setSingleStep(0.01);
    EditWizGridSize->setValue(1.8);
    EditWizGridSize->setSuffix(QStringLiteral(" mm"));
    cbUnitMmCt = new QComboBox;
    cbUnitMmCt->addItems(gridunits::UnitItems());
    rbShapeSquare = new QRadioButton(QStringLiteral("Square"));
    rbShapeRound = new QRadioButton(QStringLiteral("Round"));
    rbShapeSquare->setChecked(true);
    rbShapeSquare->hide();
    rbShapeRound->hide();
    LbWiz1OrigSize = new QLabel;
    LbWiz1MaxDesignSize = new QLabel;
    LbWiz1SelectSize = new QLabel;
    LabelZoom = new QLabel;
    // Positions -8..8 go through TrackZoom to a zoom factor, with 0 in the middle.
    TrackBarWizZoom = slider(Qt::Vertical, -8, 8, 0);
    TrackBarWizZoom->setInvertedAppearance(true);  // up zooms in
    TrackBarWizZoom->setAccessibleName(QStringLiteral("Zoom"));
    UpDownWizGrid10xUp = new QToolButton;
    UpDownWizGrid10xUp->setArrowType(Qt::UpArrow);
    NameControl(QStringLiteral("Grid size + 0.10 mm"), UpDownWizGrid10xUp);
    UpDownWizGrid10xDown = new QToolButton;
    UpDownWizGrid10xDown->setArrowType(Qt::DownArrow);
    NameControl(QStringLiteral("Grid size - 0.10 mm"), UpDownWizGrid10xDown);
    auto *zoomIn = new QPushButton(QStringLiteral("Zoom in"));
    auto *zoomOut = new QPushButton(QStringLiteral("Zoom out"));
    auto *zoomFit = new QPushButton(QStringLiteral("Fit"));
    auto *rotLeft = new QPushButton(QStringLiteral("Rotate left"));
    BitBtnRotate = new QPushButton(QStringLiteral("Rotate right"));
    BitBtnWizSelectAll = new QPushButton(QStringLiteral("Select whole picture"));

    auto *formatGroup = new QGroupBox(QStringLiteral("Format"));
    auto *form = new QFormLayout(formatGroup);
    form->addRow(RbWizFormatFree);
    form->addRow(RbWizFormatFixed);
    form->addRow(QStringLiteral("Width"), EditPlannedX);
    form->addRow(QStringLiteral("Height"), EditPlannedY);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(EditWizGridSize, 1);
    auto *tenSteps = new QVBoxLayout;
    tenSteps->setSpacing(0);
    tenSteps->addWidget(UpDownWizGrid10xUp);
    tenSteps->addWidget(UpDownWizGrid10xDown);
    gridRow->addLayout(tenSteps);
    form->addRow(FieldLabel(QStringLiteral("Grid size"), EditWizGridSize), gridRow);
    form->addRow(QStringLiteral("Choose mm/ct"), cbUnitMmCt);
    form->addRow(QStringLiteral("Original Size"), LbWiz1OrigSize);
    form->addRow(QStringLiteral("Selection Size"), LbWiz1SelectSize);
    form->addRow(QStringLiteral("Max possible Design Size"), LbWiz1MaxDesignSize);
    auto *viewGroup = new QGroupBox(QStringLiteral("View"));
    auto *grid = new QGridLayout(viewGroup);
    grid->addWidget(zoomIn, 0, 0);
    grid->addWidget(zoomOut, 0, 1);
    grid->addWidget(zoomFit, 1, 0);
    grid->addWidget(LabelZoom, 1, 1);
    grid->addWidget(rotLeft, 2, 0);
    grid->addWidget(BitBtnRotate, 2, 1);
    grid->addWidget(BitBtnWizSelectAll, 3, 0, 1, 2);
    grid->addWidget(TrackBarWizZoom, 0, 2, 4, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(formatGroup);
    side->addWidget(viewGroup);
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    CropScroll = new QScrollArea;
    CropScroll->setWidget(ImageSelection);
    CropScroll->setWidgetResizable(true);
    layout->addWidget(CropScroll, 1);
    layout->addLayout(side);

    // Toggling either format button flips Free, so one connection covers both. Each format or
    // planned-size change refits the crop.
    connect(RbWizFormatFree, &QRadioButton::toggled, this, &TFWizzard::updateFormat);
    connect(EditPlannedX, &QSpinBox::valueChanged, this, &TFWizzard::updateFormat);
    connect(EditPlannedY, &QSpinBox::valueChanged, this, &TFWizzard::updateFormat);
    // The grid changes the sizes shown, never the user's crop.
    connect(EditWizGridSize, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        NewGridValue = v;
        showPlannedSizeFit();
    });
    connect(cbUnitMmCt, &QComboBox::currentIndexChanged, this, &TFWizzard::cbUnitMmCtChange);
    connect(ImageSelection, &CropView::zoomChanged, this, [this](double z) { LabelZoom->setText(ZoomLabel(z)); });
    connect(ImageSelection, &CropView::selectionChanged, this, &TFWizzard::showSelectionSize);
    // zoomBy(1) changes nothing itself but refreshes the zoom label from what the view now
    // reports.
    connect(TrackBarWizZoom, &QSlider::valueChanged, this, [this](int p) {
        ImageSelection->setZoom(TrackZoom(p));
        zoomBy(1);
    });
    // Steps of 0.10 mm; the grid stays within 1.00 .. 10.00 mm.
    connect(UpDownWizGrid10xUp, &QToolButton::clicked, this, [this] { EditWizGridSize->setValue(EditWizGridSize->value() + 0.1); });
    connect(UpDownWizGrid10xDown, &QToolButton::clicked, this, [this] { EditWizGridSize->setValue(EditWizGridSize->value() - 0.1); });
    // The two steps are reciprocal: 1.25 then 0.8 gives back the same zoom.
    connect(zoomIn, &QPushButton::clicked, this, [this] { zoomBy(1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { zoomBy(0.8); });
    connect(zoomFit, &QPushButton::clicked, this, [this] {
        ImageSelection->setZoom(ImageSelection->fitZoom());
        zoomBy(1);
    });
    // Quarter turns; each one replaces the source picture and resets the page.
    connect(rotLeft, &QPushButton::clicked, this, [this] { rotate(-90); });
    connect(BitBtnRotate, &QPushButton::clicked, this, [this] { rotate(90); });
    connect(BitBtnWizSelectAll, &QPushButton::clicked, this, &TFWizzard::SetRubberFull);
    return page;
}

QWidget *TFWizzard::buildPage2()
{
    auto *page = new QWidget;
    ImageAdjustment = view();
    // Brightness is an offset from -255 to 255 around 0; contrast and saturation run from 0 to
    // 255, with 100 as the default used by reset and ResetAll.
    TrackBarWizBrightness = slider(Qt::Vertical, -255, 255, 0);
    TrackBarWizContrast = slider(Qt::Vertical, 0, 255, 100);
    TrackBarWizSaturation = slider(Qt::Vertical, 0, 255, 100);
    auto *reset = new QPushButton(QStringLiteral("Reset to default"));
    auto *bars = new QGridLayout;
    int column = 0;
    for (auto [bar, text] : {std::pair{TrackBarWizBrightness, "Brightness"}, std::pair{TrackBarWizContrast, "Contrast"},
                             std::pair{TrackBarWizSaturation, "Saturation"}}) {
        auto *caption = new QLabel(QString::fromLatin1(text));
        caption->setBuddy(bar);
        bars->addWidget(caption, 0, column, Qt::AlignHCenter);
        bars->addWidget(bar, 1, column, Qt::AlignHCenter);
        // Every move of a bar recomputes the adjusted picture at once, without a timer.
        connect(bar, &QSlider::valueChanged, this, &TFWizzard::applyAdjustments);
        ++column;
    }
    bars->addWidget(reset, 2, 0, 1, 3);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(ImageAdjustment, 1);
    layout->addLayout(bars);
    connect(reset, &QPushButton::clicked, this, [this] {
        TrackBarWizBrightness->setValue(0);
        TrackBarWizContrast->setValue(100);
        TrackBarWizSaturation->setValue(100);
    });
    return page;
}

QWidget *TFWizzard::buildPage3()
{
    auto *page = new QWidget;
    EWidth = new QSpinBox;
    // The stitch count of the larger side. setStep(3) replaces the top of this range with what the
    // adjusted picture allows and overwrites the value.
    EWidth->setRange(2, 600);
    EWidth->setValue(100);
    LSize = new QLabel;
    LGridSize = new QLabel;
    LNewSize = new QLabel;
    LNewSizemm = new QLabel;
    LNewSizemm->setAutoFillBackground(true);
    ImageResized = view();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Larger Side of the Picture"), EWidth);
    form->addRow(QStringLiteral("Picture size"), LSize);
    form->addRow(QStringLiteral("Grid size"), LGridSize);
    form->addRow(QStringLiteral("Design size"), LNewSize);
    form->addRow(QStringLiteral("Design size in mm"), LNewSizemm);
    auto *side = new QVBoxLayout;
    side->addLayout(form);
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(ImageResized, 1);
    layout->addLayout(side);
    // Each change restarts the one-second timer; Next takes a pending change at once.
    connect(EWidth, &QSpinBox::valueChanged, this, [this] { TimerUpdatePreview.start(); });
    return page;
}

QWidget *TFWizzard::buildPage4()
{
    auto *page = new QWidget;
    ComboPalettes = new QComboBox;
    // Palette names arrive after the first showing; the list keeps room for the longest.
    ComboPalettes->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbColorSeries = new QComboBox;
    ComboSymbols = new QComboBox;
    EditMaxColors = new QSpinBox;
    // Wished colours from 2 to 2000; showWishedCount clamps into the same range.
    EditMaxColors->setRange(2, 2000);
    rbStandardCompare = new QRadioButton(QStringLiteral("Standard Color Compare"));
    rbDE00Compare = new QRadioButton(QStringLiteral("dE00 Color Compare"));
    rbStandardCompare->setChecked(true);
    ComboDithering = new QComboBox;
    // The kernels keep their inventors' names in every language.
    ComboDithering->addItems({tr_(QStringLiteral("none")), QStringLiteral("Floyd-Steinberg"),
                              QStringLiteral("Jarvis,Judice and Ninke"), QStringLiteral("Stucki"),
                              QStringLiteral("Sierra Lite")});
    // Strength and threshold are positions 0..10, passed on unchanged by colorSettings.
    TrackBarStrength = slider(Qt::Horizontal, 0, 10, 7);
    TrackBarThreshold = slider(Qt::Horizontal, 0, 10, 10);
    CheckSoftDithering = new QCheckBox(QStringLiteral("Bright/Dark Soft Dithering"));
    CheckSoftDithering->setChecked(true);
    ImageFinal = view();
    LabelColorInfo = new QLabel;
    // The waiting window "Color Conversion" stands over the wizard while an update runs.
    WaitWindow = new TFDitheringProgress(this);
    LMaxColors = new QLabel;
    ColorsAfterDithLabel = new QLabel;
    LblDitherStrength = new QLabel(QString::number(TrackBarStrength->value()));
    LblDitherThreshold = new QLabel(QString::number(TrackBarThreshold->value()));
    ImgViewWizOriginal = view();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Palette"), ComboPalettes);
    form->addRow(QStringLiteral("Color Series"), cbColorSeries);
    form->addRow(QStringLiteral("Symbols"), ComboSymbols);
    form->addRow(QStringLiteral("Max possible Colors"), LMaxColors);
    form->addRow(QStringLiteral("Wished max Colors"), EditMaxColors);
    form->addRow(QStringLiteral("Final Color Count"), ColorsAfterDithLabel);
    auto *compare = new QGroupBox(QStringLiteral("Color Compare Mode"));
    auto *compareLayout = new QVBoxLayout(compare);
    compareLayout->addWidget(rbStandardCompare);
    compareLayout->addWidget(rbDE00Compare);
    form->addRow(compare);
    form->addRow(QStringLiteral("Dithering Method"), ComboDithering);
    const auto withPosition = [](QSlider *bar, QLabel *position) {
        auto *row = new QHBoxLayout;
        row->addWidget(bar, 1);
        row->addWidget(position);
        return row;
    };
    form->addRow(FieldLabel(QStringLiteral("Dithering Strength"), TrackBarStrength),
                 withPosition(TrackBarStrength, LblDitherStrength));
    form->addRow(FieldLabel(QStringLiteral("Dithering Threshold"), TrackBarThreshold),
                 withPosition(TrackBarThreshold, LblDitherThreshold));
    form->addRow(CheckSoftDithering);
    form->addRow(LabelColorInfo);
    auto *side = new QVBoxLayout;
    side->addLayout(form);
    side->addStretch();
    // The result and the resized picture side by side.
    auto *views = new QSplitter(Qt::Horizontal);
    for (auto [picture, caption] : {std::pair{ImageFinal, "Result"}, std::pair{ImgViewWizOriginal, "Original"}}) {
        auto *box = new QGroupBox(QString::fromLatin1(caption));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(picture);
        views->addWidget(box);
    }
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(views, 1);
    layout->addLayout(side);
    // setNum is overloaded, and qOverload picks the int version that matches the slider's int
    // signal.
    connect(TrackBarStrength, &QSlider::valueChanged, LblDitherStrength, qOverload<int>(&QLabel::setNum));
    connect(TrackBarThreshold, &QSlider::valueChanged, LblDitherThreshold, qOverload<int>(&QLabel::setNum));

    // A palette, series or symbol-set change applies at once, with every
    // possible colour wished.
    auto paletteChanged = [this] {
        ComboPalettesChange();
        showWishedCount(m_reduction.MaxPossibleColors);
        startColorUpdate();
    };
    connect(ComboPalettes, &QComboBox::currentIndexChanged, this, paletteChanged);
    connect(cbColorSeries, &QComboBox::currentIndexChanged, this, paletteChanged);
    connect(ComboSymbols, &QComboBox::currentIndexChanged, this, paletteChanged);
    // A typed count waits two seconds, longer than other changes; startColorUpdate sets the
    // interval back to one second.
    connect(EditMaxColors, &QSpinBox::valueChanged, this, [this] {
        TimerColorsChange.setInterval(2000);
        TimerColorsChange.start();
    });
    auto restart = [this] { TimerColorsChange.start(); };
    // Strength, threshold and the soft check matter only with a dithering method.
    auto restartWhenDithering = [this] {
        if (ComboDithering->currentIndex() > 0)
            TimerColorsChange.start();
    };
    connect(rbDE00Compare, &QRadioButton::toggled, this, restart);
    // A method change is stored in the document at once and runs without the timer delay.
    connect(ComboDithering, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (StitchDoc)
            StitchDoc->ditherMethod = index;
        startColorUpdate();
    });
    connect(TrackBarStrength, &QSlider::valueChanged, this, restartWhenDithering);
    connect(TrackBarThreshold, &QSlider::valueChanged, this, restartWhenDithering);
    connect(CheckSoftDithering, &QCheckBox::toggled, this, restartWhenDithering);
    return page;
}

void TFWizzard::fillLists()
{
    // Filling fires no change signals, so no palette switch or colour update runs while the lists
    // are built.
    const QSignalBlocker b1(ComboPalettes), b2(ComboSymbols);
    ComboPalettes->clear();
    ComboSymbols->clear();
    if (!StitchDoc)
        return;
    for (const auto &item : StitchDoc->ColorPalettes)
        ComboPalettes->addItem(item.first);
    for (const auto &item : StitchDoc->characters())
        ComboSymbols->addItem(item.first);
    int p = ComboPalettes->findText(StitchDoc->defaultPalette);
    // An unknown default palette or symbol set falls back to the first entry.
    ComboPalettes->setCurrentIndex(p >= 0 ? p : 0);
    ComboSymbols->setCurrentIndex(qMax(0, ComboSymbols->findText(StitchDoc->defaultCharacters)));
    // Symbols can be chosen only when the document's character mapping is cmDynamic.
    ComboSymbols->setEnabled(StitchDoc->CharMapping() == cmDynamic);
}

// The format buttons and the planned size: a fixed rectangle follows the
// new aspect at once.
void TFWizzard::updateFormat()
{
    const bool fixed = RbWizFormatFixed->isChecked();
    EditPlannedX->setEnabled(fixed);
    EditPlannedY->setEnabled(fixed);
    if (StitchDoc) {
        // The planned sizes are stored on every call, even while the boxes are disabled for the
        // free format.
        StitchDoc->DesignSizeWizardX = EditPlannedX->value();
        StitchDoc->DesignSizeWizardY = EditPlannedY->value();
    }
    ImageSelection->setPlanned(fixed ? QSizeF(EditPlannedX->value(), EditPlannedY->value()) : QSizeF());
    SetRubberFull();
}

void TFWizzard::SetRubberFull()
{
    // The crop is recomputed from the whole picture, so any crop the user drew is replaced on each
    // format or size change.
    ImageSelection->setSelection(InitialCrop(m_source.size(), RbWizFormatFixed->isChecked(), EditPlannedX->value(),
                                             EditPlannedY->value()));
    showPlannedSizeFit();
    showSelectionSize(ImageSelection->selection());
}

void TFWizzard::showPlannedSizeFit()
{
    // The grid goes in as hundredths of a millimetre, with 1.8 mm becoming 180, and the size is
    // taken over the whole source picture.
    const int grid = int(std::lround(EditWizGridSize->value() * 100));
    const QSize max = SizeInMm(grid, m_source.size());
    LbWiz1MaxDesignSize->setText(QStringLiteral("%1 x %2 mm").arg(max.width()).arg(max.height()));
    // Light orange behind a planned side the picture cannot fill at one stitch a pixel, else light green.
    // A box switched off ("Free Format") judges nothing and looks switched off.
    const auto warn = [](QSpinBox *box, bool tooSmall) {
        // The colour constants keep red in the low byte, then green, then blue, so they are
        // unpacked byte by byte into QColor.
        const quint32 c = tooSmall ? PlannedSizeTooLargeColor : PlannedSizeFitsColor;
        box->setStyleSheet(QStringLiteral("QSpinBox:enabled { background-color: %1; color: black; }")
                               .arg(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)).name()));
    };
    // A side warns when the picture gives fewer millimetres than planned: 120 mm possible against
    // 250 planned turns the width box orange.
    warn(EditPlannedX, max.width() < EditPlannedX->value());
    warn(EditPlannedY, max.height() < EditPlannedY->value());
}

void TFWizzard::showSelectionSize(const QRectF &rect)
{
    LbWiz1SelectSize->setText(QStringLiteral("%1 x %2 px").arg(num::Round(rect.width())).arg(num::Round(rect.height())));
}

void TFWizzard::zoomBy(double factor)
{
    // The new zoom multiplies the view's present zoom; the label shows what the view reports
    // afterwards.
    ImageSelection->setZoom(ImageSelection->zoom() * factor);
    LabelZoom->setText(ZoomLabel(ImageSelection->zoom()));
}

void TFWizzard::rotate(int degrees)
{
    // The rotated picture replaces the source for all later steps; an 800 x 600 picture becomes
    // 600 x 800, and ResetAll refits the crop to that shape.
    m_source = m_source.transformed(QTransform().rotate(degrees));
    ImageSelection->setPicture(m_source);
    LbWiz1OrigSize->setText(QStringLiteral("%1 x %2 px").arg(m_source.width()).arg(m_source.height()));
    ResetAll();
}

// After a rotation the page starts over: the picture adjustments at their
// defaults, the whole picture in view, the crop rectangle fitted anew.
void TFWizzard::ResetAll()
{
    TrackBarWizBrightness->setValue(0);
    TrackBarWizContrast->setValue(100);
    TrackBarWizSaturation->setValue(100);
    ImageSelection->setZoom(ImageSelection->fitZoom());
    zoomBy(1);
    SetRubberFull();
}

void TFWizzard::setStep(int Value)
{
    // Leaving a page drops any pending timer update, so a timer cannot fire a page's slot after
    // that page is left. Next takes page 3's pending change itself first.
    TimerUpdatePreview.stop();
    TimerColorsChange.stop();
    FStep = Value;
    // After ReopenOnPage4, Prev stays off on every page.
    BitBtnPrev->setEnabled(Value > 1 && !m_reopened);
    BitBtnNext->setText(Value == 4 ? tr_(QStringLiteral("Finish")) : tr_(QStringLiteral("Next")));
    if (Value >= 1 && Value <= 4)
        m_pages->setCurrentIndex(Value - 1);
    if (Value == 1) {
        ImageSelection->setZoom(ImageSelection->fitZoom());
        zoomBy(1);
    } else if (Value == 2) {
        // The crop is cut out again on each entry to page 2, so a crop change on page 1 always
        // reaches the later pages.
        ResamplePreAdjustments();
        applyAdjustments();
    } else if (Value == 3) {
        // The count is recomputed from format, grid and planned size on each entry to page 3, so a
        // count typed on an earlier visit is replaced. The blocked box starts no timer; the
        // preview is built directly below.
        const int n = InitialStitches(RbWizFormatFixed->isChecked(), EditWizGridSize->value(), EditPlannedX->value(),
                                      EditPlannedY->value());
        const QSignalBlocker block(EWidth);
        // The top of the range comes from the adjusted picture's size.
        EWidth->setRange(2, MaxStitches(m_adjusted.size()));
        EWidth->setValue(n);
        LSize->setText(QStringLiteral("%1 x %2 px").arg(m_adjusted.width()).arg(m_adjusted.height()));
        LGridSize->setText(QString::number(EditWizGridSize->value(), 'f', 2) + QStringLiteral(" mm"));
        BitBtnUpdtPixelPreviewClick();
    } else if (Value == 4) {
        // The conversion palette is rebuilt from the current combos before the full mapping runs.
        ComboPalettesChange();
        enterColorPage();
    }
}

void TFWizzard::BitBtnNextClick()
{
    if (FStep == 4) {
        // Finish with the result of the present settings.
        if (TimerColorsChange.isActive() || colorUpdateRunning() || m_updatePending)
            UpdateColorsNow();
        if (!m_final.isNull())
            accept();
        return;
    }
    // A count typed a moment ago is not yet in the preview: take it now.
    if (FStep == 3 && TimerUpdatePreview.isActive())
        BitBtnUpdtPixelPreviewClick();
    setStep(FStep + 1);
}

void TFWizzard::BitBtnPrevClick()
{
    if (FStep > 1)
        setStep(FStep - 1);
}

void TFWizzard::showScaled(QLabel *view, const QImage &picture)
{
    if (picture.isNull()) {
        view->clear();
        return;
    }
    // Nearest-neighbour: the stitches stay visible as blocks.
    const QSize room = view->size().isEmpty() ? QSize(400, 300) : view->size();
    view->setPixmap(QPixmap::fromImage(picture.scaled(room, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

void TFWizzard::ResamplePreAdjustments()
{
    const QRectF s = ImageSelection->selection();
    // The corner is floored and the size rounded to at least 1, then clipped to the picture: a
    // selection at (10.6, 4.2) of 99.5 x 0.3 gives (10, 4) with 100 x 1.
    const QRect source = QRect(QPoint(int(std::floor(s.left())), int(std::floor(s.top()))),
                               QSize(std::max(1, int(std::lround(s.width()))), std::max(1, int(std::lround(s.height())))))
                             .intersected(m_source.rect());
    // RGB32 drops alpha, so the later stages work on opaque pixels.
    m_preAdjustments = m_source.copy(source).convertToFormat(QImage::Format_RGB32);
}

void TFWizzard::applyAdjustments()
{
    // The adjustment always starts from the unadjusted crop, so moving a bar back returns the same
    // picture instead of stacking changes.
    m_adjusted = AdjustPicture(m_preAdjustments, TrackBarWizBrightness->value(), TrackBarWizContrast->value(),
                               TrackBarWizSaturation->value());
    showScaled(ImageAdjustment, m_adjusted);
}

void TFWizzard::BitBtnUpdtPixelPreviewClick()
{
    TimerUpdatePreview.stop();
    const QSize size = StitchSize(m_adjusted.size(), EWidth->value());
    // m_resized is page 4's input and is rebuilt only here and in ReopenOnPage4.
    m_resized = Resample(m_adjusted, size);
    showScaled(ImageResized, m_resized);
    LNewSize->setText(QStringLiteral("%1 x %2 px").arg(size.width()).arg(size.height()));
    // The same hundredths conversion as on page 1, here applied to the stitch size.
    const int grid = int(std::lround(EditWizGridSize->value() * 100));
    const QSize mm = SizeInMm(grid, size);
    LNewSizemm->setText(QStringLiteral("%1 x %2 mm").arg(mm.width()).arg(mm.height()));
    const quint32 c = SizeLabelColor(RbWizFormatFixed->isChecked(), QSizeF(EditPlannedX->value(), EditPlannedY->value()),
                                     EditWizGridSize->value(), mm);
    // The visual styles are style sheets, which win over a widget's palette:
    // the warning colour goes into the label's own style sheet. "Free Format"
    // judges nothing: the label keeps the style's own look (a white box would
    // stand out of a dark style).
    const QColor warn(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    LNewSizemm->setStyleSheet(RbWizFormatFixed->isChecked()
                                  ? QStringLiteral("QLabel { background-color: %1; color: black; }").arg(warn.name())
                                  : QString());
}

void TFWizzard::ComboPalettesChange()
{
    if (!StitchDoc)
        return;
    const QString name = ComboPalettes->currentText();
    // The open document's palette name follows the choice; the user's
    // default palette is a setting of its own, not the wizard's to change.
    StitchDoc->setColorsname(name);
    // When the series box itself changed, its list stays as it is. Otherwise the list is refilled
    // with the palette's series choices and the palette's own preselected entry.
    if (sender() != cbColorSeries) {
        // Blocked while refilling so the series box does not call the palette handler again.
        const QSignalBlocker block(cbColorSeries);
        cbColorSeries->clear();
        if (const TPaletteColors *palette = StitchDoc->ColorPalettes.find(name)) {
            int selected = -1;
            const auto choices = ColorReduction::ColorSeriesChoices(*palette, &selected);
            for (const TColorSeriesChoice &c : choices)
                cbColorSeries->addItem(c.Text, c.Marker);
            cbColorSeries->setCurrentIndex(selected);
        }
    }
    m_reduction.BuildConversionPalette(StitchDoc->ColorPalettes, name, selectedSeriesMarker());
    // Without a matching symbol set the limit is 2000, the top of the wished-count box; otherwise
    // the set's character count caps the colours.
    int symbols = 2000;
    if (const TCharacterInfo *set = StitchDoc->characters().find(ComboSymbols->currentText()))
        symbols = int(set->characters.size());
    m_reduction.SetMaxPossibleColors(symbols);
}

int TFWizzard::selectedSeriesMarker() const
{
    // -1 means no series is chosen, as with a palette that offers no series choices.
    return cbColorSeries->currentIndex() >= 0 ? cbColorSeries->currentData().toInt() : -1;
}

TColorUpdateSettings TFWizzard::colorSettings() const
{
    TColorUpdateSettings s;
    s.UseDE2000 = rbDE00Compare->isChecked();
    s.Method = ComboDithering->currentIndex();
    s.StrengthPosition = TrackBarStrength->value();
    s.ThresholdPosition = TrackBarThreshold->value();
    s.SoftenBrightDark = CheckSoftDithering->isChecked();
    return s;
}

// Entering the page: the full mapping alone, with every colour it uses as
// the wished count. The first change on the page runs the first reduction;
// Finish without a change makes the full mapping the design.
void TFWizzard::enterColorPage()
{
    TimerColorsChange.stop();
    m_updatePending = false;
    // Without a resized picture or palette colours, the page shows a message and leaves m_final as
    // it was.
    if (m_resized.isNull() || m_reduction.ConversionPalette.isEmpty()) {
        LabelColorInfo->setText(tr_(QStringLiteral("No palette colours to map to.")));
        return;
    }
    // An update still running from an earlier visit of the page is stale.
    m_watcher.waitForFinished();
    // After the wait the run has ended, but its finished signal is still queued with m_busy set;
    // marking it discarded keeps its result from replacing the full mapping below.
    m_discardRunning = m_busy;
    // The full mapping runs synchronously on the GUI thread.
    m_final = m_reduction.ApplyFullMapping(m_resized, colorSettings());
    showWishedCount(m_reduction.MaxPossibleColors);
    showScaled(ImageFinal, m_final);
    showScaled(ImgViewWizOriginal, m_resized);
    LMaxColors->setNum(m_reduction.MaxPossibleColors);
    ColorsAfterDithLabel->setNum(int(m_reduction.MappedColorCounts.size()));
    LabelColorInfo->setText(tr_(QStringLiteral("Colors used: %1")).arg(m_reduction.MappedColorCounts.size()));
}

// The wished count box shows a value without asking for an update.
void TFWizzard::showWishedCount(int count)
{
    const QSignalBlocker block(EditMaxColors);
    // Counts outside 2..2000 are held to the range: 1 shows as 2, 5000 as 2000.
    EditMaxColors->setValue(std::clamp(count, 2, 2000));
}

bool TFWizzard::colorUpdateRunning() const
{
    return m_busy;
}

void TFWizzard::startColorUpdate()
{
    TimerColorsChange.stop();
    TimerColorsChange.setInterval(1000);
    // Outside page 4, or without a picture or palette colours, nothing runs and nothing is queued.
    if (FStep != 4 || m_resized.isNull() || m_reduction.ConversionPalette.isEmpty())
        return;
    if (m_busy) {
        // A request during a run is remembered once, so several requests lead to a single rerun
        // that reads the settings current at that time.
        m_updatePending = true;
        return;
    }
    m_updatePending = false;
    m_busy = true;
    // The wished count is held to what the palette can give, and shown so.
    m_reduction.WishedColors =
        ColorReduction::ClampWishedColors(EditMaxColors->cleanText(), m_reduction.MaxPossibleColors);
    showWishedCount(m_reduction.WishedColors);
    // The picture and settings are captured by value, so edits on the GUI thread during the run do
    // not reach the task. m_reduction itself is shared, which is why the destructor and
    // enterColorPage wait.
    const QImage picture = m_resized;
    const TColorUpdateSettings settings = colorSettings();
    LabelColorInfo->setText(tr_(QStringLiteral("Calculating colors ...")));
    BitBtnNext->setEnabled(false);
    WaitWindow->ShowWaiting(picture.height());
    // Progress arrives from the worker thread, so each step is queued to the bar's thread; the
    // QPointer turns a call that arrives after the bar is gone into nothing.
    QPointer<QProgressBar> bar = WaitWindow->ProgressBar1;
    m_watcher.setFuture(QtConcurrent::run([this, picture, settings, bar] {
        return m_reduction.ApplyColorReduction(picture, settings, [bar](int done, int) {
            QMetaObject::invokeMethod(bar, [bar, done] {
                if (bar)
                    bar->setValue(done);
            }, Qt::QueuedConnection);
        });
    }));
}

void TFWizzard::colorUpdateFinished()
{
    // The flags and buttons are reset first, so a queued rerun below can start.
    m_busy = false;
    WaitWindow->hide();
    BitBtnNext->setEnabled(true);
    // A discarded result leaves m_final from the full mapping; a change requested meanwhile still
    // starts.
    if (m_discardRunning) {
        m_discardRunning = false;
        if (m_updatePending)
            startColorUpdate();
        return;
    }
    m_final = m_watcher.result();
    showScaled(ImageFinal, m_final);
    // After an update the possible count is what the full mapping used.
    showWishedCount(std::min(EditMaxColors->value(), m_reduction.MaxPossibleColors));
    LMaxColors->setNum(m_reduction.MaxPossibleColors);
    ColorsAfterDithLabel->setNum(int(m_reduction.ResultColorCounts.size()));
    LabelColorInfo->setText(tr_(QStringLiteral("Colors used: %1")).arg(m_reduction.ResultColorCounts.size()));
    if (m_updatePending)
        startColorUpdate();
}

void TFWizzard::UpdateColorsNow()
{
    // A change still waiting for its timer comes after the update running now.
    if (m_busy && TimerColorsChange.isActive())
        m_updatePending = true;
    TimerColorsChange.stop();
    if (!m_busy)
        startColorUpdate();
    // Wait with the window alive: progress keeps painting meanwhile.
    while (m_busy || m_updatePending) {
        if (!m_busy) {
            startColorUpdate();
            if (!m_busy)
                break;
        }
        QEventLoop loop;
        connect(&m_watcher, &QFutureWatcher<QImage>::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        loop.exec();
    }
}

void TFWizzard::ReopenOnPage4(const QImage &StoredOriginal)
{
    // Reopening starts at page 4, with the stored picture as the resized input and the source as
    // the adjusted picture.
    m_reopened = true;
    m_resized = StoredOriginal.convertToFormat(QImage::Format_RGB32);
    m_adjusted = m_source.convertToFormat(QImage::Format_RGB32);
    showScaled(ImageResized, m_resized);
    if (StitchDoc) {
        const TStitch &doc = *StitchDoc;
        // Every control is restored with its signals blocked, so the document's choices start no
        // palette change or update; setStep(4) then builds the palette and full mapping once.
        const QSignalBlocker b1(ComboPalettes), b2(ComboSymbols), b3(ComboDithering), b4(TrackBarStrength),
            b5(TrackBarThreshold), b6(CheckSoftDithering), b7(rbDE00Compare), b8(EditMaxColors);
        int p = ComboPalettes->findText(doc.colorsname());
        if (p < 0)
            p = ComboPalettes->findText(doc.defaultPalette);
        ComboPalettes->setCurrentIndex(p);
        int c = doc.chars ? ComboSymbols->findText(doc.chars->CharsName()) : -1;
        if (c < 0)
            c = ComboSymbols->findText(doc.defaultCharacters);
        ComboSymbols->setCurrentIndex(c);
        rbShapeRound->setChecked(doc.DiamondShapeRound);
        // A stored method outside the list is held to it: 7 with five entries becomes 4.
        ComboDithering->setCurrentIndex(std::clamp(doc.ditherMethod, 0, ComboDithering->count() - 1));
        TrackBarStrength->setValue(doc.ditherStrength);
        TrackBarThreshold->setValue(doc.ditherThreshold);
        // The soft check is restored only when a method is stored; otherwise it keeps its default,
        // checked.
        if (doc.ditherMethod > 0)
            CheckSoftDithering->setChecked(doc.ditherBrightDarkSoft == 1);
        (doc.colorCompareMethod != 0 ? rbDE00Compare : rbStandardCompare)->setChecked(true);
    }
    setStep(4);
    // The first reduction aims at the colour count the design has now.
    m_watcher.waitForFinished();
    if (StitchDoc) {
        const QSignalBlocker block(EditMaxColors);
        // The count is set without a signal, and the update then starts at once instead of after
        // the timer.
        EditMaxColors->setValue(std::clamp(StitchDoc->usedColors(), 2, 2000));
    }
    TimerColorsChange.stop();
    startColorUpdate();
}

void TFWizzard::cbUnitMmCtChange()
{
    // The chosen unit sets both the box and the grid. The box shows Position in hundredths, so 180
    // shows as 1.80 mm, while NewGridValue takes the unit's own grid value.
    const gridunits::UnitChoice c = gridunits::ChooseUnit(cbUnitMmCt->currentIndex());
    {
        // Blocked so the box's handler does not replace NewGridValue with the box's two-decimal
        // value.
        const QSignalBlocker block(EditWizGridSize);
        EditWizGridSize->setValue(c.Position / 100.0);
    }
    setGridEditable(c.Editable);
    NewGridValue = c.Grid;
    showPlannedSizeFit();
}
