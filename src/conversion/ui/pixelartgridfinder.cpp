/*
 * Shows the source picture fitted into the left view with the found grid lines drawn over it, and
 * on the right the pixel art built from those lines. The per-axis grids m_x and m_y are filled on
 * two paths. GenerateGrid runs a search for X and then for Y, pumping events while it waits, and
 * writes the winning settings back to the sliders. Moving a slider changes one setting, and
 * RecalcGrid runs FindGrid again for both axes. Both paths end in DrawGridOverlay, which merges
 * the line sets into FXFull and FYFull and rebuilds the result and the size labels. While
 * m_searching is set, closing, keys and a second start are refused.
 */
#include "conversion/ui/pixelartgridfinder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>

#include "conversion/gridsearch.h"
#include "conversion/ui/picturesave.h"
#include "document/base/numeric.h"
#include "document/base/utils.h"
#include "document/object/stitch.h"
#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

using namespace pixelart;

std::function<bool(TFPixelArtGridFinder &)> RunGridFinder;

namespace {

// Translates at call time, so size labels built later follow the current language.
QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

// Rounds to two decimals before printing, so 0.3f, stored as 0.30000001..., shows as "0.3".
QString ratioText(float ratio) { return QString::number(num::RoundToDecimals(double(ratio), 2), 'g', 15); }

// Every slider runs from 0 to 100. Vertical ones are inverted so their minimum sits at the top.
QSlider *makeSlider(Qt::Orientation o, int position, const char *name, QWidget *parent)
{
    auto *s = new QSlider(o, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, 100);
    s->setValue(position);
    // A plain Qt vertical slider has its minimum at the bottom.
    if (o == Qt::Vertical)
        s->setInvertedAppearance(true);
    return s;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TFPixelArtGridFinder::TFPixelArtGridFinder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FPixelArtGridFinder"));
    setWindowTitle(QStringLiteral("Pseudo Pixel Art Grid Finder"));
    setMinimumSize(699, 550);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(178, 213, 253));
    setPalette(pal);
    buildLayout();
    resize(1097, 645);
    // The window takes 80% of the width and 90% of the height of the available screen area, never
    // less than the minimum size, and is centred there. For a 1920 by 1040 area that is about 1536
    // by 936, placed 192 pixels from the left edge.
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect work = s->availableGeometry();
        resize(std::max(minimumWidth(), num::MulDiv(work.width(), 80, 100)),
               std::max(minimumHeight(), num::MulDiv(work.height(), 90, 100)));
        move(work.left() + (work.width() - width()) / 2, work.top() + (work.height() - height()) / 2);
    }
}

void TFPixelArtGridFinder::buildLayout()
{
    // Slider positions are set before buildLayout connects valueChanged, so these starting values
    // trigger no recalculation.
    TrackBarMinMatchRatioX = makeSlider(Qt::Horizontal, 25, "TrackBarMinMatchRatioX", this);
    TrackBarHorizontal = makeSlider(Qt::Horizontal, 10, "TrackBarHorizontal", this);
    TrackBarMinMatchRatioY = makeSlider(Qt::Vertical, 25, "TrackBarMinMatchRatioY", this);
    TrackBarVertical = makeSlider(Qt::Vertical, 4, "TrackBarVertical", this);
    LabelMinMatchRatioX = new QLabel(QStringLiteral("MX"), this);
    lbThrX = new QLabel(QStringLiteral("TX"), this);
    LabelMinMatchRatioY = new QLabel(QStringLiteral("MY"), this);
    lbThrY = new QLabel(QStringLiteral("TY"), this);
    // The minimum width keeps the layout from shifting as the value texts change length.
    for (QLabel *l : {LabelMinMatchRatioX, lbThrX, LabelMinMatchRatioY, lbThrY})
        l->setMinimumWidth(32);
    ImageOriginalPic = new FitPictureView(this);
    ImageOriginalPic->setObjectName(QStringLiteral("ImageOriginalPic"));
    ImagePixelArtPic = new FitPictureView(this);
    ImagePixelArtPic->setObjectName(QStringLiteral("ImagePixelArtPic"));
    lbSizeOrigPic = new QLabel(this);
    lbSizeFinalPixelArt = new QLabel(this);
    lbSizeFinalPixelArt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Columns 0 and 1 hold the Y sliders, column 2 the original picture under the X slider row,
    // and column 3 the result. The two picture columns share the width 3 to 2.
    auto *views = new QGridLayout;
    views->addWidget(boldLabel(QStringLiteral("Original: Pseudo Pixel Art Picture"), this), 0, 2);
    auto *resultTitle = boldLabel(QStringLiteral("Result: Real Pixel Art Picture"), this);
    resultTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    views->addWidget(resultTitle, 0, 3);
    auto *xRow = new QHBoxLayout;
    xRow->addWidget(TrackBarMinMatchRatioX);
    xRow->addWidget(LabelMinMatchRatioX);
    xRow->addWidget(TrackBarHorizontal);
    xRow->addWidget(lbThrX);
    views->addLayout(xRow, 1, 2);
    auto *yCol = new QVBoxLayout;
    yCol->addWidget(TrackBarMinMatchRatioY, 1);
    yCol->addWidget(LabelMinMatchRatioY);
    auto *yCol2 = new QVBoxLayout;
    yCol2->addWidget(TrackBarVertical, 1);
    yCol2->addWidget(lbThrY);
    views->addLayout(yCol, 2, 0);
    views->addLayout(yCol2, 2, 1);
    views->addWidget(ImageOriginalPic, 2, 2);
    // The result spans rows 1 and 2, so it stands beside both the X slider row and the original
    // picture.
    views->addWidget(ImagePixelArtPic, 1, 3, 2, 1);
    views->addWidget(lbSizeOrigPic, 3, 2);
    views->addWidget(lbSizeFinalPixelArt, 3, 3);
    views->setColumnStretch(2, 3);
    views->setColumnStretch(3, 2);
    views->setRowStretch(2, 1);

    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BHelp = new QPushButton(QStringLiteral("Help"), this);
    auto *group = new QGroupBox(QStringLiteral("Create Real Pixel Art Picture"), this);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    BitBtnAutoFind = new QPushButton(QStringLiteral("Generate Pixel Art"), group);
    BitBtnAutoFind->setObjectName(QStringLiteral("BitBtnAutoFind"));
    ProgressBarSearchBest = new QProgressBar(group);
    // One full search per axis: X fills the first half of the bar and Y the second.
    ProgressBarSearchBest->setRange(0, 2 * SearchCombinations);
    ProgressBarSearchBest->setValue(0);
    BitBtnSavePic = new QPushButton(QStringLiteral("Export..."), group);
    BitBtnSavePic->setObjectName(QStringLiteral("BitBtnSavePic"));
    BitBtnSavePic->setToolTip(QStringLiteral("Export Pixel Art Picture..."));
    auto *groupLay = new QHBoxLayout(group);
    groupLay->addWidget(BitBtnAutoFind);
    groupLay->addWidget(ProgressBarSearchBest, 1);
    groupLay->addWidget(BitBtnSavePic);
    BitBtnToWizard = new QPushButton(QStringLiteral("Proceed to Next Step..."), this);
    BitBtnToWizard->setObjectName(QStringLiteral("BitBtnToWizard"));
    BitBtnToWizard->setLayoutDirection(Qt::RightToLeft);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnCancel);
    buttons->addWidget(BHelp);
    buttons->addWidget(group, 1);
    buttons->addWidget(BitBtnToWizard);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(views, 1);
    lay->addLayout(buttons);

    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(6030); });
    connect(BitBtnAutoFind, &QPushButton::clicked, this, &TFPixelArtGridFinder::GenerateGrid);
    connect(BitBtnSavePic, &QPushButton::clicked, this, &TFPixelArtGridFinder::BitBtnSavePicClick);
    connect(BitBtnToWizard, &QPushButton::clicked, this, &QDialog::accept);
    // Each slider passes itself, so a single handler can tell which setting to change.
    for (QSlider *s : {TrackBarHorizontal, TrackBarVertical, TrackBarMinMatchRatioX, TrackBarMinMatchRatioY})
        connect(s, &QSlider::valueChanged, this, [this, s] { sliderChanged(s); });
}

void TFPixelArtGridFinder::setControlsEnabled(bool sliders, bool results)
{
    for (QSlider *s : {TrackBarHorizontal, TrackBarVertical, TrackBarMinMatchRatioX, TrackBarMinMatchRatioY})
        s->setEnabled(sliders);
    BitBtnSavePic->setEnabled(results);
    BitBtnToWizard->setEnabled(results);
}

void TFPixelArtGridFinder::showEvent(QShowEvent *event)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // Sliders, export and next step stay disabled until a search has produced a grid.
    setControlsEnabled(false, false);
    // The line sets of the last use belong to its picture.
    m_gridShown = false;
    ImagePixelArtPic->setPicture(QImage());
    if (PseudoPixelArtBitmap.isNull() || PseudoPixelArtBitmap.width() < 1 || PseudoPixelArtBitmap.height() < 1)
        ImageOriginalPic->setPicture(QImage());
    else
        ShowOriginalPicture();
    UpdateSizeLabels();
    QDialog::showEvent(event);
}

void TFPixelArtGridFinder::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first. The rebuild below depends on the view widget already having its
    // new size.
    QDialog::resizeEvent(event);
    // The view is drawn at the size of its widget, so it follows the window.
    if (!isVisible() || PseudoPixelArtBitmap.isNull())
        return;
    // Redraws whichever state was showing, grid overlay or plain picture, at the new size.
    if (m_gridShown)
        DrawGridOverlay();
    else
        ShowOriginalPicture();
}

void TFPixelArtGridFinder::closeEvent(QCloseEvent *event)
{
    // The search runs inside this window's own wait loop; it ends first.
    if (m_searching) {
        // Ignoring the event keeps the dialog open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFPixelArtGridFinder::keyPressEvent(QKeyEvent *event)
{
    // This also swallows Escape, which QDialog would otherwise turn into reject while the search
    // loop is still running.
    if (m_searching) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFPixelArtGridFinder::mouseReleaseEvent(QMouseEvent *event)
{
    QDialog::mouseReleaseEvent(event);
    // Only a click on the window's own surface, not one passed up by a
    // picture or a label.
    if (!m_searching && event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        BitBtnSavePicClick();
}

// Fits the picture into the view widget's size, keeping its aspect ratio, and centres it. The
// scale and the placed rectangle are returned through the reference arguments so grid lines can be
// mapped onto it. For a 600 by 400 view and a 300 by 100 picture, scale = min(2, 4) = 2, dw = 600,
// dh = 200, ox = 0, oy = 100.
QImage TFPixelArtGridFinder::scaledView(double &scale, int &ox, int &oy, int &dw, int &dh) const
{
    // Sizes are clamped to at least 1, so an empty or not yet laid-out view never divides by zero.
    const int cw = std::max(1, ImageOriginalPic->width()), ch = std::max(1, ImageOriginalPic->height());
    const int w = std::max(1, PseudoPixelArtBitmap.width()), h = std::max(1, PseudoPixelArtBitmap.height());
    QImage source = PseudoPixelArtBitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    scale = std::min(double(cw) / w, double(ch) / h);
    dw = std::max(1, num::RoundInt(w * scale));
    dh = std::max(1, num::RoundInt(h * scale));
    ox = (cw - dw) / 2;
    oy = (ch - dh) / 2;
    QImage view(cw, ch, QImage::Format_ARGB32);
    // The stitch document's background colour, or opaque white when there is no document, goes to
    // ResampleInto.
    const TColor32 back = StitchDoc ? StitchDoc->BackGroundColor : TColor32(0xFFFFFFFFu);
    ResampleInto(source, view, source.rect(), QRect(ox, oy, dw, dh), false, true, back);
    return view;
}

void TFPixelArtGridFinder::ShowOriginalPicture()
{
    if (PseudoPixelArtBitmap.isNull() || PseudoPixelArtBitmap.width() < 1 || PseudoPixelArtBitmap.height() < 1)
        return;
    double scale = 1;
    int ox = 0, oy = 0, dw = 0, dh = 0;
    ImageOriginalPic->setPicture(scaledView(scale, ox, oy, dw, dh));
}

// Line positions are in source pixels and map to view pixels as ox + round(v * scale). For v = 10,
// scale 2 and ox 0, the line lands at x = 20. Found lines are drawn first, X in blue and Y in
// green. Missing lines follow in grey, so they cover any found line at the same place. Lines
// outside the view are skipped, and each line covers only the picture's rectangle, not the
// margins.
void TFPixelArtGridFinder::DrawGridOverlay()
{
    if (PseudoPixelArtBitmap.isNull() || PseudoPixelArtBitmap.width() < 1 || PseudoPixelArtBitmap.height() < 1)
        return;
    double scale = 1;
    int ox = 0, oy = 0, dw = 0, dh = 0;
    QImage view = scaledView(scale, ox, oy, dw, dh);
    // Set here so a later resize redraws the lines rather than the plain picture.
    m_gridShown = true;
    FXFull = MergePositions(m_x.Found, m_x.Missing);
    FYFull = MergePositions(m_y.Found, m_y.Missing);
    const auto vertical = [&](const LineSet &lines, QRgb colour) {
        for (int v : lines) {
            const int x = ox + num::RoundInt(v * scale);
            if (x < 0 || x >= view.width())
                continue;
            for (int y = std::max(0, oy); y < std::min(view.height(), oy + dh); ++y)
                view.setPixel(x, y, colour);
        }
    };
    const auto horizontal = [&](const LineSet &lines, QRgb colour) {
        for (int v : lines) {
            const int y = oy + num::RoundInt(v * scale);
            if (y < 0 || y >= view.height())
                continue;
            auto *line = reinterpret_cast<QRgb *>(view.scanLine(y));
            for (int x = std::max(0, ox); x < std::min(view.width(), ox + dw); ++x)
                line[x] = colour;
        }
    };
    vertical(m_x.Found, qRgb(0, 0, 255));
    horizontal(m_y.Found, qRgb(0, 255, 0));
    vertical(m_x.Missing, qRgb(128, 128, 128));
    horizontal(m_y.Missing, qRgb(128, 128, 128));
    ImageOriginalPic->setPicture(view);
    BuildResultPicture();
    UpdateSizeLabels();
}

void TFPixelArtGridFinder::BuildResultPicture()
{
    QImage result;
    // Fewer than two lines on an axis leaves no cell to sample, so the result stays null and the
    // label reads empty.
    if (FXFull.size() >= 2 && FYFull.size() >= 2)
        BuildPixelArt(PseudoPixelArtBitmap, FXFull, FYFull, result);
    ImagePixelArtPic->setPicture(result);
}

void TFPixelArtGridFinder::UpdateSizeLabels()
{
    const QImage &src = PseudoPixelArtBitmap;
    lbSizeOrigPic->setText(src.isNull() || src.width() < 1 || src.height() < 1
                               ? tr_(QStringLiteral("Original: (empty)"))
                               : tr_(QStringLiteral("Original: %1 x %2 px")).arg(src.width()).arg(src.height()));
    const QImage &res = ImagePixelArtPic->picture();
    lbSizeFinalPixelArt->setText(
        res.isNull() ? tr_(QStringLiteral("PixelArt: (empty)"))
                     : tr_(QStringLiteral("PixelArt: %1 x %2 px")).arg(res.width()).arg(res.height()));
}

void TFPixelArtGridFinder::writeSliderLabels()
{
    LabelMinMatchRatioX->setText(ratioText(FMinMatchRatioX));
    LabelMinMatchRatioY->setText(ratioText(FMinMatchRatioY));
    lbThrX->setText(QString::number(FThresholdX));
    lbThrY->setText(QString::number(FThresholdY));
}

void TFPixelArtGridFinder::sliderChanged(QSlider *slider)
{
    // m_updatingTrackbars stops re-entry from inside the handler. m_suppressTrackbarAction is set
    // while GenerateGrid writes its results back to the sliders.
    if (m_updatingTrackbars || m_suppressTrackbarAction)
        return;
    m_updatingTrackbars = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{m_updatingTrackbars};
    const int v = slider->value();
    if (slider == TrackBarHorizontal)
        FThresholdX = v;
    else if (slider == TrackBarVertical)
        FThresholdY = v;
    else if (slider == TrackBarMinMatchRatioX)
        FMinMatchRatioX = float(v) / 100.0f;
    else
        FMinMatchRatioY = float(v) / 100.0f;
    writeSliderLabels();
    RecalcGrid();
}

void TFPixelArtGridFinder::RecalcGrid()
{
    if (PseudoPixelArtBitmap.isNull() || PseudoPixelArtBitmap.width() < 1 || PseudoPixelArtBitmap.height() < 1)
        return;
    const QImage copy = PseudoPixelArtBitmap.convertToFormat(QImage::Format_ARGB32);
    // Thresholds are read from the slider positions and ratios from the fields. Both axes are
    // recalculated even when only one slider moved.
    FindGrid(Axis::X, copy, TrackBarHorizontal->value(), FMinMatchRatioX, FClusterGapX, m_x);
    FindGrid(Axis::Y, copy, TrackBarVertical->value(), FMinMatchRatioY, FClusterGapY, m_y);
    DrawGridOverlay();
}

void TFPixelArtGridFinder::AutoFindBestGrid(Axis axis)
{
    if (PseudoPixelArtBitmap.isNull() || PseudoPixelArtBitmap.width() < 1 || PseudoPixelArtBitmap.height() < 1)
        return;
    // The bar's value never drops below this axis's starting point: X covers 0 to
    // SearchCombinations, Y the second half.
    const QImage work = PseudoPixelArtBitmap.convertToFormat(QImage::Format_ARGB32);
    if (ProgressBarSearchBest->value() < m_progressBase)
        ProgressBarSearchBest->setValue(m_progressBase);
    // These references bind to the axis's fields, so search.result below overwrites that axis's
    // threshold and ratio with the winners.
    int &threshold = axis == Axis::X ? FThresholdX : FThresholdY;
    float &ratio = axis == Axis::X ? FMinMatchRatioX : FMinMatchRatioY;
    const int gap = axis == Axis::X ? FClusterGapX : FClusterGapY;
    // Without a set count, one task per processor, clamped to between 1 and SearchMaxTasks.
    const int tasks = searchTasks > 0 ? searchTasks : std::clamp(QThread::idealThreadCount(), 1, SearchMaxTasks);
    {
        GridSearch search(axis, work, gap, threshold, ratio, QThreadPool::globalInstance(), tasks);
        // The loop polls every 15 ms and processes events in between, so the window keeps painting
        // and the progress bar moves. m_searching blocks the inputs that could disturb the loop.
        while (!search.finished()) {
            ProgressBarSearchBest->setValue(std::min(m_progressBase + search.progress(), ProgressBarSearchBest->maximum()));
            QApplication::processEvents();
            QThread::msleep(15);
        }
        ProgressBarSearchBest->setValue(std::min(m_progressBase + SearchCombinations, ProgressBarSearchBest->maximum()));
        // The block ends the search object before FindGrid rebuilds the grid with the chosen
        // settings.
        search.result(threshold, ratio);
    }
    FindGrid(axis, work, threshold, ratio, gap, axis == Axis::X ? m_x : m_y);
    // The next axis's progress starts where this one ended.
    m_progressBase += SearchCombinations;
}

void TFPixelArtGridFinder::GenerateGrid()
{
    if (m_searching)
        return;
    m_searching = true;
    setControlsEnabled(false, false);
    BitBtnAutoFind->setEnabled(false);
    BitBtnCancel->setEnabled(false);
    BHelp->setEnabled(false);
    ProgressBarSearchBest->setRange(0, 2 * SearchCombinations);
    ProgressBarSearchBest->setValue(0);
    m_progressBase = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor and the three buttons on every way out. The sliders and result buttons
    // are enabled only on the normal path at the end.
    struct Restore {
        TFPixelArtGridFinder *w;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            w->m_searching = false;
            w->BitBtnAutoFind->setEnabled(true);
            w->BitBtnCancel->setEnabled(true);
            w->BHelp->setEnabled(true);
        }
    } restore{this};
    AutoFindBestGrid(Axis::X);
    AutoFindBestGrid(Axis::Y);
    DrawGridOverlay();
    // Writing the found values to the sliders must not start RecalcGrid through sliderChanged. The
    // labels are written directly for the same reason.
    m_suppressTrackbarAction = true;
    // A ratio of 0.374 goes to slider position 37.
    TrackBarMinMatchRatioX->setValue(num::RoundInt(double(FMinMatchRatioX) * 100.0));
    TrackBarHorizontal->setValue(FThresholdX);
    TrackBarMinMatchRatioY->setValue(num::RoundInt(double(FMinMatchRatioY) * 100.0));
    TrackBarVertical->setValue(FThresholdY);
    writeSliderLabels();
    setControlsEnabled(true, true);
    m_suppressTrackbarAction = false;
}

void TFPixelArtGridFinder::BitBtnSavePicClick()
{
    QString file;
    // Returns on every outcome except Failed. Only a failure gets a message, naming the file.
    if (SavePictureAsPng(this, ImagePixelArtPic->picture(), tr_(QStringLiteral("Export Pixel Art Picture...")),
                         askSaveFileName, messageHook, &file)
        != PictureSaveResult::Failed)
        return;
    const QString text = tr_(QStringLiteral("The picture cannot be saved:")) + QLatin1Char(' ') + file;
    if (messageHook)
        messageHook(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

TFPixelArtGridFinder &PixelArtGridFinder(QWidget *mainWindow)
{
    // QPointer becomes null once the finder is deleted, for example with its parent. A new finder
    // is then made, as it is for a different main window. Each finder is owned by the window it
    // was created with.
    static QPointer<TFPixelArtGridFinder> finder;
    if (!finder || finder->parentWidget() != mainWindow)
        finder = new TFPixelArtGridFinder(mainWindow);
    return *finder;
}
