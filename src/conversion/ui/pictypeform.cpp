/*
 * Builds the picture-type dialog: two generated sample pictures above two radio buttons, plus OK,
 * Cancel and Help buttons wired to accept, reject and the help system. The normal-picture button
 * is checked at construction, and the caller reads which button is checked once the dialog closes.
 * Texts are translated each time the dialog is shown, not when it is built.
 */
#include "conversion/ui/pictypeform.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Small pictures beside the choices: a soft gradient for a photograph, and
// the same picture in coarse blocks for enlarged pixel art.
QPixmap samplePicture(bool blocks)
{
    const int side = 64;
    QImage img(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // In block mode each 8 by 8 block takes the colour of its top-left pixel: x = 13 gives
            // sx = 8. At the far corner, sx = sy = 63 gives red 216, green 203, blue 94, so every
            // channel stays within 0 to 255.
            const int sx = blocks ? (x / 8) * 8 : x;
            const int sy = blocks ? (y / 8) * 8 : y;
            img.setPixel(x, y, qRgb(90 + sx * 2, 140 + sy, 220 - sx - sy));
        }
    return QPixmap::fromImage(img);
}

}  // namespace

TFDlgPicType::TFDlgPicType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FDlgPicType"));
    setWindowTitle(QStringLiteral("Select Picture Type"));
    resize(470, 213);
    auto *title = new QLabel(QStringLiteral("Please inform about the Picture Type"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    rbAiStandardPic = new QRadioButton(QStringLiteral("Normal Picture"));
    rbAiStandardPic->setObjectName(QStringLiteral("rbAiStandardPic"));
    rbAiPseudoPixelPic = new QRadioButton(QStringLiteral("Pseudo Pixel Art"));
    rbAiPseudoPixelPic->setObjectName(QStringLiteral("rbAiPseudoPixelPic"));
    // Both buttons end up as children of this dialog through the layout, so checking one unchecks
    // the other.
    rbAiStandardPic->setChecked(true);
    auto *normalPic = new QLabel;
    normalPic->setPixmap(samplePicture(false));
    auto *pixelPic = new QLabel;
    pixelPic->setPixmap(samplePicture(true));
    auto *choices = new QGridLayout;
    choices->addWidget(normalPic, 0, 0, Qt::AlignCenter);
    choices->addWidget(pixelPic, 0, 1, Qt::AlignCenter);
    choices->addWidget(rbAiStandardPic, 1, 0, Qt::AlignCenter);
    choices->addWidget(rbAiPseudoPixelPic, 1, 1, Qt::AlignCenter);
    auto *buttons = new QDialogButtonBox;
    // As the default button, OK is the one Enter presses.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    auto *help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(choices);
    layout->addStretch();
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { help::ShowHelpContext(6010); });
}

void TFDlgPicType::showEvent(QShowEvent *event)
{
    // Runs on every showing, before the base handler, so the translated texts are in place before
    // the window is painted.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    QDialog::showEvent(event);
}
