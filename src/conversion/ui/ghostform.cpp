/*
 * Builds the ghost viewer: an unfitted PictureView with its own horizontal and vertical scroll
 * bars, and a side column with the zoom bar, "1:1", "Fit" and a zoom label. Every zoom change goes
 * through ScrollBar1Change, which turns the zoom position into a factor, rescales the view,
 * recomputes both scroll bars and places the picture; moving a scroll bar only shifts the picture.
 * Each show fits the picture, and from the first show on, a resized view reruns the zoom update.
 */
#include "conversion/ui/ghostform.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "conversion/ghostzoom.h"
#include "conversion/ui/pictureview.h"
#include "services/ui/translationmanagervcl.h"

TFGhost::TFGhost(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FGhost"));
    setWindowTitle(QStringLiteral("Ghost picture"));
    setModal(false);
    resize(819, 573);
    // These widgets get no parent here; they become children of the dialog once its layout is
    // installed.
    Image = new PictureView;
    Image->setObjectName(QStringLiteral("Image"));
    Image->setFitted(false);
    HScroll = new QScrollBar(Qt::Horizontal);
    VScroll = new QScrollBar(Qt::Vertical);
    ScrollBar1 = new QScrollBar(Qt::Vertical);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(ghostzoom::MinPosition, ghostzoom::MaxPosition);
    ScrollBar1->setValue(ghostzoom::MinPosition);
    Button1 = new QPushButton(QStringLiteral("1:1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    BFit = new QPushButton(QStringLiteral("Fit"));
    BFit->setObjectName(QStringLiteral("BFit"));
    LZoom = new QLabel;
    LZoom->setObjectName(QStringLiteral("LZoom"));
    LZoom->setAlignment(Qt::AlignCenter);

    auto *view = new QGridLayout;
    view->setSpacing(0);
    view->addWidget(Image, 0, 0);
    view->addWidget(VScroll, 0, 1);
    view->addWidget(HScroll, 1, 0);
    auto *side = new QVBoxLayout;
    side->addWidget(Button1);
    side->addWidget(BFit);
    side->addWidget(LZoom);
    side->addWidget(ScrollBar1, 1, Qt::AlignHCenter);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(view, 1);
    layout->addLayout(side);

    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TFGhost::ScrollBar1Change);
    connect(Button1, &QPushButton::clicked, this, &TFGhost::Button1Click);
    connect(BFit, &QPushButton::clicked, this, &TFGhost::BFitClick);
    connect(HScroll, &QScrollBar::valueChanged, this, &TFGhost::placeImage);
    connect(VScroll, &QScrollBar::valueChanged, this, &TFGhost::placeImage);
}

void TFGhost::setPicture(const QImage &picture)
{
    Image->setPicture(picture);
}

void TFGhost::ScrollBar1Change()
{
    m_factor = ghostzoom::FactorOfPosition(ScrollBar1->value());
    Image->setScale(m_factor);
    const QImage &p = Image->picture();
    const auto apply = [](QScrollBar *bar, const ghostzoom::ScrollState &s) {
        // Blocking keeps setRange and setValue from calling placeImage while the other bar still
        // holds old values; the picture is placed once, after both bars.
        const QSignalBlocker block(bar);
        bar->setEnabled(s.Enabled);
        // The bar's last position shows the picture's far edge at the view's edge.
        bar->setRange(0, s.Enabled ? std::max(0, s.Maximum - s.PageStep) : 0);
        bar->setPageStep(std::max(1, s.PageStep));
        bar->setValue(s.Position);
    };
    apply(HScroll, ghostzoom::Scroll(p.width(), m_factor, Image->width(), HScroll->value()));
    apply(VScroll, ghostzoom::Scroll(p.height(), m_factor, Image->height(), VScroll->value()));
    placeImage();
    LZoom->setText(ghostzoom::ZoomText(m_factor));
}

void TFGhost::placeImage()
{
    // A horizontal value of 120 puts the picture's origin at x = -120, so its column 120 sits at
    // the view's left edge.
    Image->setOffset(QPoint(-HScroll->value(), -VScroll->value()));
}

void TFGhost::Button1Click()
{
    // setValue emits only when the position changes, so the direct call still updates the view
    // when the bar already stands at 1:1.
    ScrollBar1->setValue(ghostzoom::OneToOnePosition);
    ScrollBar1Change();
}

void TFGhost::BFitClick()
{
    const QImage &p = Image->picture();
    // Fit is applied by moving the zoom bar to the position ghostzoom computes from the view's and
    // the picture's sizes.
    ScrollBar1->setValue(ghostzoom::FitPosition(Image->width(), Image->height(), p.width(), p.height()));
    ScrollBar1Change();
}

void TFGhost::showEvent(QShowEvent *event)
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    QDialog::showEvent(event);
    // The view has its final size only once the window is laid out.
    layout()->activate();
    BFitClick();
    // The resize connection is made only once, so repeated shows do not run the zoom update
    // several times per resize.
    if (!m_attached) {
        m_attached = true;
        connect(Image, &PictureView::resized, this, &TFGhost::ScrollBar1Change);
    }
}

void TFGhost::leaving()
{
    // Nothing is reported when no callback is set or another window is active.
    if (closedWhileActive && isActiveWindow())
        closedWhileActive();
}

void TFGhost::done(int r)
{
    // Closing the window, Escape and hiding by the main window all end here.
    if (isVisible())
        leaving();
    QDialog::done(r);
}
