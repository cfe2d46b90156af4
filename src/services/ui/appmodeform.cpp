/*
 * Asks whether the application works with stitches or with knitting. Two radio buttons sit beside
 * drawn sample cells, with stitches preselected; ChosenCellShape reads 0 for stitches and 1 for
 * knitting. OK ends the dialog with result 1, while Cancel, Escape and closing the window end it
 * with 2. Each show translates the form and centers it on its screen.
 */
#include "services/ui/appmodeform.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "services/ui/translationmanagervcl.h"

// Starts as null.
TFAppMode *FAppMode = nullptr;

namespace {

QPixmap cellPicture(bool knitting)
{
    // 48 times 0.7 is 33.6, rounded to 34 pixels.
    const int w = 48, h = knitting ? 34 : 48;  // knitting cells are 0.7 times as high
    QPixmap pm(w, h);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x60, 0xA0), 4, Qt::SolidLine, Qt::RoundCap));
    // Knitting shows a V meeting at the bottom center; stitches show an X inset 8 pixels from the
    // corners.
    if (knitting) {
        p.drawLine(8, 6, 24, h - 6);
        p.drawLine(40, 6, 24, h - 6);
    } else {
        p.drawLine(8, 8, w - 8, h - 8);
        p.drawLine(w - 8, 8, 8, h - 8);
    }
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.setBrush(Qt::NoBrush);
    // The frame uses w - 1 and h - 1 so it stays inside the pixmap.
    p.drawRect(0, 0, w - 1, h - 1);
    return pm;
}

}  // namespace

TFAppMode::TFAppMode(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FAppMode"));
    setWindowTitle(QStringLiteral("Application mode"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *group = new QGroupBox(QStringLiteral(" Select mode "), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    RStitches = new QRadioButton(QStringLiteral("Stitches"), group);
    RStitches->setObjectName(QStringLiteral("RStitches"));
    RStitches->setChecked(true);
    RKnitting = new QRadioButton(QStringLiteral("Knitting"), group);
    RKnitting->setObjectName(QStringLiteral("RKnitting"));
    ImageCross = new QLabel(group);
    ImageCross->setObjectName(QStringLiteral("ImageCross"));
    ImageCross->setPixmap(cellPicture(false));
    Image4 = new QLabel(group);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setPixmap(cellPicture(true));
    auto *g = new QGridLayout(group);
    g->addWidget(ImageCross, 0, 0);
    g->addWidget(RStitches, 0, 1);
    g->addWidget(Image4, 1, 0);
    g->addWidget(RKnitting, 1, 1);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // done(1) equals QDialog::Accepted, but Cancel's done(2) differs from Rejected (0), so callers
    // must test for 2.
    connect(ButtonOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addLayout(buttons);
}

// The radio buttons share a group and exclude each other, so anything but knitting counts as
// stitches.
int TFAppMode::ChosenCellShape() const { return RKnitting->isChecked() ? 1 : 0; }

// Escape and the close button both call reject, so they give the same result as Cancel.
void TFAppMode::reject() { done(2); }

void TFAppMode::showEvent(QShowEvent *event)
{
    // Runs on every show; the dialog is centered before the base handler runs.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
