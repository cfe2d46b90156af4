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
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTransform>
#include <QVBoxLayout>
#include <algorithm>
#include <QtConcurrent/QtConcurrentRun>

#include "conversion/gridunits.h"
#include "conversion/ui/cropview.h"
#include "conversion/wizardmath.h"
#include "document/object/stitch.h"
#include "document/symbols/characters.h"
#include "services/ui/translationmanagervcl.h"

using namespace wizardmath;

namespace {

QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

QSlider *slider(Qt::Orientation o, int min, int max, int value)
{
    auto *s = new QSlider(o);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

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
    m_pages->addWidget(buildPage1());
    m_pages->addWidget(buildPage2());
    m_pages->addWidget(buildPage3());
    m_pages->addWidget(buildPage4());

    BHelp = new QPushButton(QStringLiteral("Help"));
    Button3 = new QPushButton(QStringLiteral("Cancel"));
    BitBtnPrev = new QPushButton(QStringLiteral("Prev"));
    BitBtnNext = new QPushButton(QStringLiteral("Next"));
    BHelp->setEnabled(false);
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

    TimerUpdatePreview.setSingleShot(true);
    TimerUpdatePreview.setInterval(1000);
    connect(&TimerUpdatePreview, &QTimer::timeout, this, &TFWizzard::BitBtnUpdtPixelPreviewClick);
    TimerColorsChange.setSingleShot(true);
    TimerColorsChange.setInterval(1000);
    connect(&TimerColorsChange, &QTimer::timeout, this, &TFWizzard::startColorUpdate);
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, &TFWizzard::colorUpdateFinished);

    // Placement: inside the work area with a 20-pixel margin.
    if (const QScreen *screen = parent ? parent->screen() : nullptr) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.adjusted(20, 20, -20, -20));
    } else {
        resize(1057, 659);
    }

    ImageSelection->setPicture(m_source);
    LbWiz1OrigSize->setText(QStringLiteral("%1 x %2 px").arg(m_source.width()).arg(m_source.height()));
    if (PixelArt) {
        RbWizFormatFree->setChecked(true);
        RbWizFormatFixed->setEnabled(false);
    } else {
        RbWizFormatFixed->setChecked(true);
    }
    if (StitchDoc) {
        if (StitchDoc->DesignSizeWizardX > 0)
            EditPlannedX->setValue(StitchDoc->DesignSizeWizardX);
        if (StitchDoc->DesignSizeWizardY > 0)
            EditPlannedY->setValue(StitchDoc->DesignSizeWizardY);
        if (StitchDoc->GridSizeDefault > 0)
            EditWizGridSize->setValue(StitchDoc->GridSizeDefault);
        rbShapeRound->setChecked(StitchDoc->DiamondShapeRoundDefault);
    }
    NewGridValue = EditWizGridSize->value();
    if (StitchDoc && StitchDoc->GridSizeDefault > 0) {
        // A fabric-count default keeps its tagged size, which the two-decimal box cannot hold.
        const QSignalBlocker block(cbUnitMmCt);
        cbUnitMmCt->setCurrentIndex(gridunits::UnitIndexOfGrid(StitchDoc->GridSizeDefault));
        NewGridValue = StitchDoc->GridSizeDefault;
        EditWizGridSize->setEnabled(cbUnitMmCt->currentIndex() == 0);
    }
    fillLists();
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    updateFormat();
    setStep(1);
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
        s->setRange(10, 5000);
        s->setSuffix(QStringLiteral(" mm"));
    }
    EditPlannedX->setValue(250);
    EditPlannedY->setValue(200);
    EditWizGridSize = new QDoubleSpinBox;
    EditWizGridSize->setRange(0.5, 20);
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
    LabelZoom = new QLabel;
    auto *zoomIn = new QPushButton(QStringLiteral("Zoom in"));
    auto *zoomOut = new QPushButton(QStringLiteral("Zoom out"));
    auto *zoomFit = new QPushButton(QStringLiteral("Fit"));
    auto *rotLeft = new QPushButton(QStringLiteral("Rotate left"));
    auto *rotRight = new QPushButton(QStringLiteral("Rotate right"));
    auto *full = new QPushButton(QStringLiteral("Select all"));

    auto *formatGroup = new QGroupBox(QStringLiteral("Format"));
    auto *form = new QFormLayout(formatGroup);
    form->addRow(RbWizFormatFree);
    form->addRow(RbWizFormatFixed);
    form->addRow(QStringLiteral("Width"), EditPlannedX);
    form->addRow(QStringLiteral("Height"), EditPlannedY);
    form->addRow(QStringLiteral("Grid size"), EditWizGridSize);
    form->addRow(QStringLiteral("Choose mm/ct"), cbUnitMmCt);
    form->addRow(QStringLiteral("Picture size"), LbWiz1OrigSize);
    form->addRow(QStringLiteral("Max possible Design Size"), LbWiz1MaxDesignSize);
    auto *viewGroup = new QGroupBox(QStringLiteral("View"));
    auto *grid = new QGridLayout(viewGroup);
    grid->addWidget(zoomIn, 0, 0);
    grid->addWidget(zoomOut, 0, 1);
    grid->addWidget(zoomFit, 1, 0);
    grid->addWidget(LabelZoom, 1, 1);
    grid->addWidget(rotLeft, 2, 0);
    grid->addWidget(rotRight, 2, 1);
    grid->addWidget(full, 3, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(formatGroup);
    side->addWidget(viewGroup);
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(ImageSelection, 1);
    layout->addLayout(side);

    connect(RbWizFormatFree, &QRadioButton::toggled, this, &TFWizzard::updateFormat);
    connect(EditPlannedX, &QSpinBox::valueChanged, this, &TFWizzard::updateFormat);
    connect(EditPlannedY, &QSpinBox::valueChanged, this, &TFWizzard::updateFormat);
    connect(EditWizGridSize, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        NewGridValue = v;
        updateFormat();
    });
    connect(cbUnitMmCt, &QComboBox::currentIndexChanged, this, &TFWizzard::cbUnitMmCtChange);
    connect(ImageSelection, &CropView::zoomChanged, this, [this](double z) { LabelZoom->setText(ZoomLabel(z)); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { zoomBy(1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { zoomBy(0.8); });
    connect(zoomFit, &QPushButton::clicked, this, [this] {
        ImageSelection->setZoom(ImageSelection->fitZoom());
        zoomBy(1);
    });
    connect(rotLeft, &QPushButton::clicked, this, [this] { rotate(-90); });
    connect(rotRight, &QPushButton::clicked, this, [this] { rotate(90); });
    connect(full, &QPushButton::clicked, this, &TFWizzard::updateFormat);
    return page;
}

QWidget *TFWizzard::buildPage2()
{
    auto *page = new QWidget;
    ImageAdjustment = view();
    TrackBarWizBrightness = slider(Qt::Vertical, -255, 255, 0);
    TrackBarWizContrast = slider(Qt::Vertical, 0, 255, 100);
    TrackBarWizSaturation = slider(Qt::Vertical, 0, 255, 100);
    auto *reset = new QPushButton(QStringLiteral("Reset to default"));
    auto *bars = new QGridLayout;
    int column = 0;
    for (auto [bar, text] : {std::pair{TrackBarWizBrightness, "Brightness"}, std::pair{TrackBarWizContrast, "Contrast"},
                             std::pair{TrackBarWizSaturation, "Saturation"}}) {
        bars->addWidget(new QLabel(QString::fromLatin1(text)), 0, column, Qt::AlignHCenter);
        bars->addWidget(bar, 1, column, Qt::AlignHCenter);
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
    EditMaxColors->setRange(2, 2000);
    rbStandardCompare = new QRadioButton(QStringLiteral("Standard Color Compare"));
    rbDE00Compare = new QRadioButton(QStringLiteral("dE00 Color Compare"));
    rbStandardCompare->setChecked(true);
    ComboDithering = new QComboBox;
    // The kernels keep their inventors' names in every language.
    ComboDithering->addItems({tr_(QStringLiteral("No Dithering")), QStringLiteral("Floyd-Steinberg"),
                              QStringLiteral("Jarvis-Judice-Ninke"), QStringLiteral("Stucki"),
                              QStringLiteral("Sierra Lite")});
    TrackBarStrength = slider(Qt::Horizontal, 0, 10, 7);
    TrackBarThreshold = slider(Qt::Horizontal, 0, 10, 10);
    CheckSoftDithering = new QCheckBox(QStringLiteral("Bright/Dark Soft Dithering"));
    CheckSoftDithering->setChecked(true);
    ImageFinal = view();
    LabelColorInfo = new QLabel;
    ColorProgress = new QProgressBar;
    ColorProgress->setVisible(false);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Palette"), ComboPalettes);
    form->addRow(QStringLiteral("Color series"), cbColorSeries);
    form->addRow(QStringLiteral("Symbols"), ComboSymbols);
    form->addRow(QStringLiteral("Number of colors"), EditMaxColors);
    form->addRow(rbStandardCompare);
    form->addRow(rbDE00Compare);
    form->addRow(QStringLiteral("Dithering"), ComboDithering);
    form->addRow(QStringLiteral("Strength"), TrackBarStrength);
    form->addRow(QStringLiteral("Threshold"), TrackBarThreshold);
    form->addRow(CheckSoftDithering);
    form->addRow(LabelColorInfo);
    form->addRow(ColorProgress);
    auto *side = new QVBoxLayout;
    side->addLayout(form);
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(ImageFinal, 1);
    layout->addLayout(side);

    connect(ComboPalettes, &QComboBox::currentIndexChanged, this, [this] {
        ComboPalettesChange();
        enterColorPage();
    });
    connect(cbColorSeries, &QComboBox::currentIndexChanged, this, [this] {
        ComboPalettesChange();
        enterColorPage();
    });
    auto restart = [this] { TimerColorsChange.start(); };
    connect(EditMaxColors, &QSpinBox::valueChanged, this, [this] {
        TimerColorsChange.setInterval(2000);
        TimerColorsChange.start();
    });
    connect(ComboSymbols, &QComboBox::currentIndexChanged, this, [this] {
        ComboPalettesChange();
        enterColorPage();
    });
    connect(rbDE00Compare, &QRadioButton::toggled, this, restart);
    connect(ComboDithering, &QComboBox::currentIndexChanged, this, restart);
    connect(TrackBarStrength, &QSlider::valueChanged, this, restart);
    connect(TrackBarThreshold, &QSlider::valueChanged, this, restart);
    connect(CheckSoftDithering, &QCheckBox::toggled, this, restart);
    return page;
}

void TFWizzard::fillLists()
{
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
    ComboPalettes->setCurrentIndex(p >= 0 ? p : 0);
    ComboSymbols->setCurrentIndex(qMax(0, ComboSymbols->findText(StitchDoc->defaultCharacters)));
    ComboSymbols->setEnabled(StitchDoc->CharMapping() == cmDynamic);
}

void TFWizzard::updateFormat()
{
    const bool fixed = RbWizFormatFixed->isChecked();
    EditPlannedX->setEnabled(fixed);
    EditPlannedY->setEnabled(fixed);
    if (StitchDoc) {
        StitchDoc->DesignSizeWizardX = EditPlannedX->value();
        StitchDoc->DesignSizeWizardY = EditPlannedY->value();
    }
    const double aspect = fixed ? double(EditPlannedX->value()) / EditPlannedY->value() : 0;
    ImageSelection->setAspect(aspect);
    ImageSelection->setSelection(InitialCrop(m_source.size(), fixed, EditPlannedX->value(), EditPlannedY->value()));
    const int grid = int(std::lround(EditWizGridSize->value() * 100));
    const QSize max = SizeInMm(grid, m_source.size());
    LbWiz1MaxDesignSize->setText(QStringLiteral("%1 x %2 mm").arg(max.width()).arg(max.height()));
}

void TFWizzard::zoomBy(double factor)
{
    ImageSelection->setZoom(ImageSelection->zoom() * factor);
    LabelZoom->setText(ZoomLabel(ImageSelection->zoom()));
}

void TFWizzard::rotate(int degrees)
{
    m_source = m_source.transformed(QTransform().rotate(degrees));
    ImageSelection->setPicture(m_source);
    LbWiz1OrigSize->setText(QStringLiteral("%1 x %2 px").arg(m_source.width()).arg(m_source.height()));
    ImageSelection->setZoom(ImageSelection->fitZoom());
    zoomBy(1);
    updateFormat();
}

void TFWizzard::setStep(int Value)
{
    TimerUpdatePreview.stop();
    TimerColorsChange.stop();
    FStep = Value;
    BitBtnPrev->setEnabled(Value > 1 && !m_reopened);
    BitBtnNext->setText(Value == 4 ? tr_(QStringLiteral("Finish")) : tr_(QStringLiteral("Next")));
    if (Value >= 1 && Value <= 4)
        m_pages->setCurrentIndex(Value - 1);
    if (Value == 1) {
        ImageSelection->setZoom(ImageSelection->fitZoom());
        zoomBy(1);
    } else if (Value == 2) {
        ResamplePreAdjustments();
        applyAdjustments();
    } else if (Value == 3) {
        const int n = InitialStitches(RbWizFormatFixed->isChecked(), EditWizGridSize->value(), EditPlannedX->value(),
                                      EditPlannedY->value());
        const QSignalBlocker block(EWidth);
        EWidth->setRange(2, MaxStitches(m_adjusted.size()));
        EWidth->setValue(n);
        LSize->setText(QStringLiteral("%1 x %2 px").arg(m_adjusted.width()).arg(m_adjusted.height()));
        LGridSize->setText(QString::number(EditWizGridSize->value(), 'f', 2) + QStringLiteral(" mm"));
        BitBtnUpdtPixelPreviewClick();
    } else if (Value == 4) {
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
    const QRect source = QRect(QPoint(int(std::floor(s.left())), int(std::floor(s.top()))),
                               QSize(std::max(1, int(std::lround(s.width()))), std::max(1, int(std::lround(s.height())))))
                             .intersected(m_source.rect());
    m_preAdjustments = m_source.copy(source).convertToFormat(QImage::Format_RGB32);
}

void TFWizzard::applyAdjustments()
{
    m_adjusted = AdjustPicture(m_preAdjustments, TrackBarWizBrightness->value(), TrackBarWizContrast->value(),
                               TrackBarWizSaturation->value());
    showScaled(ImageAdjustment, m_adjusted);
}

void TFWizzard::BitBtnUpdtPixelPreviewClick()
{
    TimerUpdatePreview.stop();
    const QSize size = StitchSize(m_adjusted.size(), EWidth->value());
    m_resized = Resample(m_adjusted, size);
    showScaled(ImageResized, m_resized);
    LNewSize->setText(QStringLiteral("%1 x %2 px").arg(size.width()).arg(size.height()));
    const int grid = int(std::lround(EditWizGridSize->value() * 100));
    const QSize mm = SizeInMm(grid, size);
    LNewSizemm->setText(QStringLiteral("%1 x %2 mm").arg(mm.width()).arg(mm.height()));
    const quint32 c = SizeLabelColor(RbWizFormatFixed->isChecked(), QSizeF(EditPlannedX->value(), EditPlannedY->value()),
                                     EditWizGridSize->value(), mm);
    QPalette pal = LNewSizemm->palette();
    pal.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    LNewSizemm->setPalette(pal);
}

void TFWizzard::ComboPalettesChange()
{
    if (!StitchDoc)
        return;
    const QString name = ComboPalettes->currentText();
    StitchDoc->defaultPalette = name;
    if (sender() != cbColorSeries) {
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
    int symbols = 2000;
    if (const TCharacterInfo *set = StitchDoc->characters().find(ComboSymbols->currentText()))
        symbols = int(set->characters.size());
    m_reduction.SetMaxPossibleColors(symbols);
}

int TFWizzard::selectedSeriesMarker() const
{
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

// Entering the page: every colour the full palette needs, as the wished
// count, so that the first result shows the picture at its best.
void TFWizzard::enterColorPage()
{
    if (m_resized.isNull() || m_reduction.ConversionPalette.isEmpty()) {
        LabelColorInfo->setText(tr_(QStringLiteral("No palette colours to map to.")));
        return;
    }
    m_watcher.waitForFinished();
    const int limit = m_reduction.MaxPossibleColors;
    m_final = m_reduction.ApplyFullMapping(m_resized, colorSettings());
    const QSignalBlocker block(EditMaxColors);
    EditMaxColors->setValue(std::clamp(std::min(m_reduction.WishedColors, limit), 2, 2000));
    showScaled(ImageFinal, m_final);
    TimerColorsChange.setInterval(1000);
    startColorUpdate();
}

bool TFWizzard::colorUpdateRunning() const
{
    return m_busy;
}

void TFWizzard::startColorUpdate()
{
    TimerColorsChange.stop();
    TimerColorsChange.setInterval(1000);
    if (m_resized.isNull() || m_reduction.ConversionPalette.isEmpty())
        return;
    if (m_busy) {
        m_updatePending = true;
        return;
    }
    m_updatePending = false;
    m_busy = true;
    m_reduction.WishedColors = EditMaxColors->value();
    const QImage picture = m_resized;
    const TColorUpdateSettings settings = colorSettings();
    ColorProgress->setRange(0, picture.height());
    ColorProgress->setValue(0);
    ColorProgress->setVisible(true);
    LabelColorInfo->setText(tr_(QStringLiteral("Calculating colors ...")));
    BitBtnNext->setEnabled(false);
    QPointer<QProgressBar> bar = ColorProgress;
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
    m_busy = false;
    ColorProgress->setVisible(false);
    BitBtnNext->setEnabled(true);
    m_final = m_watcher.result();
    showScaled(ImageFinal, m_final);
    LabelColorInfo->setText(tr_(QStringLiteral("Colors used: %1")).arg(m_reduction.ResultColorCounts.size()));
    if (m_updatePending)
        startColorUpdate();
}

void TFWizzard::UpdateColorsNow()
{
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
    m_reopened = true;
    m_resized = StoredOriginal.convertToFormat(QImage::Format_RGB32);
    m_adjusted = m_source.convertToFormat(QImage::Format_RGB32);
    showScaled(ImageResized, m_resized);
    if (StitchDoc) {
        const TStitch &doc = *StitchDoc;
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
        ComboDithering->setCurrentIndex(std::clamp(doc.ditherMethod, 0, ComboDithering->count() - 1));
        TrackBarStrength->setValue(doc.ditherStrength);
        TrackBarThreshold->setValue(doc.ditherThreshold);
        if (doc.ditherMethod > 0)
            CheckSoftDithering->setChecked(doc.ditherBrightDarkSoft == 1);
        (doc.colorCompareMethod != 0 ? rbDE00Compare : rbStandardCompare)->setChecked(true);
    }
    setStep(4);
    // The first reduction aims at the colour count the design has now.
    m_watcher.waitForFinished();
    if (StitchDoc) {
        const QSignalBlocker block(EditMaxColors);
        EditMaxColors->setValue(std::clamp(StitchDoc->usedColors(), 2, 2000));
    }
    TimerColorsChange.stop();
    startColorUpdate();
}

void TFWizzard::cbUnitMmCtChange()
{
    const gridunits::UnitChoice c = gridunits::ChooseUnit(cbUnitMmCt->currentIndex());
    {
        const QSignalBlocker block(EditWizGridSize);
        EditWizGridSize->setValue(c.Position / 100.0);
    }
    EditWizGridSize->setEnabled(c.Editable);
    NewGridValue = c.Grid;
    updateFormat();
}
