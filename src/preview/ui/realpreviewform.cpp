/*
 * Builds the realistic preview dialog around a RealPreviewRenderer, whose picture a PreviewPicture
 * widget paints directly. Rendering starts after the window appears, when it regains activation,
 * and on zoom changes; the zoom bar's value is the cell size in pixels, bounded by a rule on the
 * design's size. The renderer's progress callback pumps the event loop, so clicks arrive during a
 * rendering. The `working` flag turns zoom changes into the renderer's restart flag and Close into
 * closeform, instead of starting a second rendering. The finished picture can be saved as a PNG
 * file.
 */
#include "preview/ui/realpreviewform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/ui/chartview.h"
#include "editor/ui/mainform.h"
#include "editor/ui/mainextensions.h"
#include "platform/ui/wrappedcaption.h"
#include "preview/picturewriter.h"
#include "services/ui/translationmanagervcl.h"

// QPointer clears itself when the dialog is deleted, and the registration below then creates a new
// one.
QPointer<TFRealPreview> FRealPreview;

namespace {
QString tr_(const char *text) { return TTranslationManagerVcl::Instance()->TranslateText(QString::fromUtf8(text)); }
}  // namespace

// The widget takes the picture's size (0 x 0 without a picture) because the scroll area does not
// resize its widget; this is what gives the scroll bars their range.
void PreviewPicture::fitToImage()
{
    const QSize s = m_image && !m_image->isNull() ? m_image->size() : QSize(0, 0);
    if (size() != s)
        setFixedSize(s);
}

void PreviewPicture::paintEvent(QPaintEvent *e)
{
    if (!m_image || m_image->isNull())
        return;
    QPainter p(this);
    // Only the exposed part is copied and converted, which keeps repaints of very large pictures
    // small.
    const QRect r = e->rect() & m_image->rect();
    // The picture's alpha carries no meaning: show it opaque.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(r.topLeft(), m_image->copy(r).convertToFormat(QImage::Format_RGB32));
}

TFRealPreview::TFRealPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRealPreview"));
    setWindowTitle(QStringLiteral("Real Preview"));
    setMinimumSize(400, 400);
    resize(815, 552);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(178, 213, 253));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("MenuFile"));
    MenuSaveasJPEG = file->addAction(QStringLiteral("Save as PNG"));
    MenuSaveasJPEG->setObjectName(QStringLiteral("MenuSaveasJPEG"));

    Zoom = new QScrollBar(Qt::Vertical, this);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    // 5..50 is only the starting range; SetPixelSize later sets the maximum from the design's
    // size.
    Zoom->setRange(5, 50);
    Zoom->setValue(14);
    Zoom->setPageStep(5);
    Zoom->setMinimumHeight(200);
    // The captions of the column beside the picture, 90 pixels wide.
    constexpr int ColumnWidth = 90;
    auto *label1 = new WrappedCaption(QStringLiteral("Zoom"), ColumnWidth, this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *gridPx = new WrappedCaption(QStringLiteral("Grid (px)"), ColumnWidth, this);
    gridPx->setObjectName(QStringLiteral("LabelGridPx"));
    LabelPrvZoom = new WrappedCaption(QStringLiteral("PixelSz"), ColumnWidth, this);
    LabelPrvZoom->setObjectName(QStringLiteral("LabelPrvZoom"));
    QFont bold = LabelPrvZoom->font();
    bold.setBold(true);
    LabelPrvZoom->setFont(bold);
    lbBitmapSize = new WrappedCaption(QStringLiteral("Bitmap Size"), ColumnWidth, this);
    lbBitmapSize->setObjectName(QStringLiteral("lbBitmapSize"));
    for (QLabel *l : std::initializer_list<QLabel *>{label1, gridPx, LabelPrvZoom, lbBitmapSize})
        l->setAlignment(Qt::AlignCenter);
    BitBtnSave = new QPushButton(this);
    BitBtnSave->setObjectName(QStringLiteral("BitBtnSave"));
    BitBtnSave->setIcon(QIcon(QStringLiteral(":/icons/save.svg")));
    BitBtnSave->setIconSize(QSize(36, 36));
    BitBtnSave->setFixedSize(56, 53);
    BitBtnSave->setToolTip(QStringLiteral("Save as PNG"));
    BitBtnClose = new QPushButton(QStringLiteral("Close"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    BitBtnClose->setMinimumSize(89, 29);  // larger where its caption needs it
    BitBtnClose->setAutoDefault(false);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setBackgroundRole(QPalette::Mid);
    // The widget holds a pointer to the renderer's picture and reads it at every paint, so a new
    // rendering shows without the picture being handed over again.
    ImageRealPreview = new PreviewPicture(ScrollBox, &m_renderer.picture());
    ImageRealPreview->setObjectName(QStringLiteral("ImageRealPreview"));
    ScrollBox->setWidget(ImageRealPreview);
    ScrollBox->setWidgetResizable(false);

    auto *left = new QVBoxLayout;
    left->addWidget(Zoom, 1, Qt::AlignHCenter);
    left->addWidget(label1, 0, Qt::AlignHCenter);
    left->addWidget(gridPx, 0, Qt::AlignHCenter);
    left->addWidget(LabelPrvZoom, 0, Qt::AlignHCenter);
    left->addSpacing(8);
    left->addWidget(lbBitmapSize, 0, Qt::AlignHCenter);
    left->addSpacing(8);
    left->addWidget(BitBtnSave, 0, Qt::AlignHCenter);
    left->addWidget(BitBtnClose, 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout(this);
    row->setMenuBar(menuBar);
    row->addLayout(left);
    row->addWidget(ScrollBox, 1);

    // Without a main window or a document, the renderer is given an empty source.
    sourceProvider = [] {
        if (!FMain || !StitchDoc)
            return RealPreviewSource();
        return PreviewSourceOf(*StitchDoc, FMain->design(), CellShape);
    };
    // processEvents lets the partial picture repaint and lets Close and zoom clicks reach their
    // handlers mid-rendering; while `working` is set, those handlers only set flags.
    m_renderer.progress = [this](double) {
        QApplication::processEvents();
        ImageRealPreview->fitToImage();
        ImageRealPreview->update();
    };

    // Dragging the thumb shows the size as it goes and renders once, on release;
    // arrows and track render once per click.
    connect(Zoom, &QScrollBar::valueChanged, this, [this](int v) {
        // The size is stored even while the thumb is dragged, so the rendering on release uses the
        // last value.
        m_renderer.RealPreviewPixelSize = v;
        LabelPrvZoom->setText(QString::number(v));
        if (!Zoom->isSliderDown())
            ZoomChange();
    });
    connect(Zoom, &QScrollBar::sliderReleased, this, [this] { ZoomChange(); });
    connect(BitBtnSave, &QPushButton::clicked, this, [this] { MenuSaveasJPEGClick(); });
    connect(MenuSaveasJPEG, &QAction::triggered, this, [this] { MenuSaveasJPEGClick(); });
    // Pressing Close already stops a rendering, so that the click gets through.
    connect(BitBtnClose, &QPushButton::pressed, this, [this] {
        if (m_renderer.working)
            m_renderer.closeform = true;
    });
    // reject goes through done, which also stores the zoom value.
    connect(BitBtnClose, &QPushButton::clicked, this, [this] { reject(); });
}

void TFRealPreview::showError(const QString &message)
{
    if (errorHook)
        errorHook(message);
    else
        QMessageBox::warning(this, windowTitle(), message);
}

// Signals are blocked so that setting the bar never triggers a rendering. The label reads the
// value back because setValue clamps to the range: 40 on a bar ending at 30 shows 30.
void TFRealPreview::setZoomPosition(int value)
{
    const QSignalBlocker block(Zoom);
    Zoom->setValue(value);
    LabelPrvZoom->setText(QString::number(Zoom->value()));
}

void TFRealPreview::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_shown = true;
    // A fresh show counts as active, so the activation that follows it does not render a second
    // time.
    m_deactivated = false;
    // Render once the window is on screen, so that the partial picture shows.
    QTimer::singleShot(0, this, [this] {
        // The dialog may have been closed before the timer fires.
        if (isVisible())
            FormShow();
    });
}

void TFRealPreview::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (!isActiveWindow()) {
        m_deactivated = true;
    } else if (m_deactivated && !m_renderer.working) {
        // Back from another window: the design may have changed meanwhile.
        m_deactivated = false;
        FormShow();
    }
}

void TFRealPreview::FormShow()
{
    if (m_renderer.working)
        return;
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // Without this reset, a Close pressed during an earlier rendering would stop this one at once.
    m_renderer.closeform = false;
    SetPixelSize();
    DrawBitmap();
}

void TFRealPreview::SetPixelSize()
{
    const RealPreviewSource s = sourceProvider ? sourceProvider() : RealPreviewSource();
    const int C = s.finalBitmap ? s.finalBitmap->width : 0, R = s.finalBitmap ? s.finalBitmap->height : 0;
    // C and R are the columns and rows of the design's final bitmap, or 0 without one; the rule
    // returns the size to use and the bar's maximum.
    const PreviewPixelSize p = PixelSizeRule(C, R, m_renderer.RealPreviewPixelSize);
    // Past 16 million cells the rule's maximum falls below the bar's minimum: keep the minimum.
    {
        // Lowering the maximum can clamp the value, and the blocker keeps that from starting a
        // rendering.
        const QSignalBlocker block(Zoom);
        Zoom->setMaximum(std::max(Zoom->minimum(), p.maximum));
    }
    m_renderer.RealPreviewPixelSize = p.size;
    setZoomPosition(p.size);
    // Lets the new bar position and label paint before FormShow's rendering begins.
    QApplication::processEvents();
}

void TFRealPreview::DrawBitmap()
{
    if (m_renderer.working) {
        m_renderer.restart = true;
        return;
    }
    const RealPreviewSource source = sourceProvider ? sourceProvider() : RealPreviewSource();
    // The renderer is given the bar's bounds, and the bar's position is brought inside them before
    // rendering.
    m_renderer.zoomMinimum = Zoom->minimum();
    m_renderer.zoomMaximum = Zoom->maximum();
    setZoomPosition(std::clamp(m_renderer.RealPreviewPixelSize, Zoom->minimum(), Zoom->maximum()));
    setCursor(Qt::WaitCursor);
    ImageRealPreview->setCursor(Qt::WaitCursor);
    // Saving is off while the picture is only partly drawn.
    BitBtnSave->setEnabled(false);
    MenuSaveasJPEG->setEnabled(false);
    RealPreviewRenderer::Outcome outcome = RealPreviewRenderer::Stopped;
    try {
        outcome = m_renderer.DrawBitmap(source);
    } catch (const PreviewMemoryError &e) {
        // A picture too large for memory is dropped, so Save finds a null picture and does
        // nothing.
        m_renderer.picture() = QImage();
        showError(tr_("There is not enough memory for a picture of %1 x %2 pixels. Choose a smaller zoom.")
                      .arg(e.width)
                      .arg(e.height));
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    }
    // The renderer may settle on another pixel size; the bar then shows the one it used, or keeps
    // its own value when none was set.
    setZoomPosition(m_renderer.pixelSize > 0 ? m_renderer.pixelSize : Zoom->value());
    // A stopped or failed rendering leaves the previous size text in place.
    if (outcome == RealPreviewRenderer::Completed)
        lbBitmapSize->setText(QStringLiteral("%1x%2px").arg(picture().width()).arg(picture().height()));
    unsetCursor();
    ImageRealPreview->unsetCursor();
    // Saving is enabled again whatever the outcome; the save handler itself refuses a null
    // picture.
    BitBtnSave->setEnabled(true);
    MenuSaveasJPEG->setEnabled(true);
    ImageRealPreview->fitToImage();
    ImageRealPreview->update();
}

void TFRealPreview::ZoomChange()
{
    // While a rendering runs, a zoom change only asks it to start over; a hidden dialog does not
    // render.
    if (m_renderer.working)
        m_renderer.restart = true;
    else if (isVisible())
        DrawBitmap();
}

void TFRealPreview::done(int r)
{
    // A rendering in progress stops at its next check point.
    if (m_renderer.working)
        m_renderer.closeform = true;
    // The bar's value is kept, so the next opening starts from it.
    m_renderer.RealPreviewPixelSize = Zoom->value();
    // ClearBackDic is skipped while a rendering is still running.
    if (!m_renderer.working)
        ClearBackDic();
    QDialog::done(r);
}

void TFRealPreview::MenuSaveasJPEGClick()
{
    if (picture().isNull())
        return;
    const QString base = StitchDoc ? QFileInfo(StitchDoc->filename()).completeBaseName() : QString();
    const QString folder = StitchDoc ? StitchDoc->SavePath : QString();
    // A document named heart proposes heart_RealPreview.png in its SavePath folder.
    const QString proposed = QDir(folder).filePath(base + QStringLiteral("_RealPreview.png"));
    const QString chosen = askSaveFileName
                               ? askSaveFileName(proposed)
                               : QFileDialog::getSaveFileName(this, tr_("Save as PNG"), proposed, QStringLiteral("PNG (*.png)"));
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    QDir().mkdir(info.absolutePath());  // one level; a failure shows when writing
    // Whatever extension was typed is replaced: a chosen pic.jpg is written as pic.png.
    const QString target = QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".png"));
    // Without a document, a DPI of 0 is passed to the writer.
    const int dpi = StitchDoc ? StitchDoc->PrintSettings.BitmapDpi : 0;
    QString error;
    if (!SaveGraphicFile(target, picture(), double(dpi), 100, &error))
        showError(tr_("Error at saving Graphic File ") + target + QStringLiteral(": ") + error);
}

void RegisterRealPreview()
{
    RegisterMainCommand(QStringLiteral("MenuRealPreview"), [](TFMain &main) {
        // The dialog is created on first use with the main window as its parent; exec shows it
        // modally and returns when it closes.
        if (!FRealPreview)
            FRealPreview = new TFRealPreview(&main);
        FRealPreview->exec();
    });
}
