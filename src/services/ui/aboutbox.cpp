/*
 * Builds the information dialog. It shows a painted icon of cross stitches on a grid, a painted
 * name badge, fixed title, publisher and notice labels, and an OK button that accepts. On each
 * show, the form is translated and the version label is set from the build's version macro. Focus
 * then goes to OK and the dialog is centered on its screen's available area.
 */
#include "services/ui/aboutbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "services/ui/translationmanagervcl.h"

// Starts as null.
TAboutBox *AboutBox = nullptr;

namespace {

// A small cross-stitch motif standing for the program.
QPixmap programPicture()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    // Grey lines every 8 pixels divide the picture into 8 by 8 cells.
    for (int i = 0; i <= 64; i += 8) {
        p.drawLine(i, 0, i, 64);
        p.drawLine(0, i, 64, i);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0x20, 0x40), 2));
    static const int cells[][2] = {{1, 2}, {2, 1}, {5, 1}, {6, 2}, {1, 3}, {6, 3}, {2, 4}, {5, 4},
                                   {3, 5}, {4, 5}, {3, 1}, {4, 2}, {3, 2}, {4, 1}};
    for (const auto &c : cells) {
        // Each pair is the column and row of a cell. The cross is inset by one pixel: {1, 2} gives
        // lines from (9, 17) to (15, 23) and from (15, 17) to (9, 23).
        const int x = c[0] * 8, y = c[1] * 8;
        p.drawLine(x + 1, y + 1, x + 7, y + 7);
        p.drawLine(x + 7, y + 1, x + 1, y + 7);
    }
    return pm;
}

QPixmap logoPicture()
{
    QPixmap pm(140, 40);
    // The transparent fill lets the dialog background show around the rounded corners.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x20, 0x40, 0x80));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 140, 40), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.drawText(QRect(0, 0, 140, 40), Qt::AlignCenter, QStringLiteral("BRANDEL"));
    return pm;
}

}  // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Each label is a child of the dialog and gets an object name, so it can be found by that
    // name.
    auto mk = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1StringView(name));
        return l;
    };
    ProgramIcon = mk("ProgramIcon", {});
    ProgramIcon->setPixmap(programPicture());
    ImageLogo = mk("ImageLogo", {});
    ImageLogo->setPixmap(logoPicture());
    ProductTitle1 = mk("ProductTitle1", QStringLiteral("BRANDEL Velmora"));
    QFont big = ProductTitle1->font();
    // The point size grows by half, for example 9 pt to 13.5 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    ProductTitle1->setFont(big);
    ProductTitle2 = mk("ProductTitle2", QStringLiteral("Tessaro"));
    ProductVersion = mk("ProductVersion", {});
    ProductAuthor = mk("ProductAuthor", QStringLiteral("BRANDEL Media-Verlag"));
    ProductCopyright = mk("ProductCopyright", QStringLiteral("Copyright \u00A9 2026 BRANDEL Media-Verlag"));
    ProductInfo = mk("ProductInfo", QStringLiteral("All rights reserved. This program may not be copied or passed on "
                                                   "without the permission of the publisher."));
    ProductInfo->setWordWrap(true);
    Label1 = mk("Label1", QStringLiteral("www.brandel-media.de"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *panel = new QGridLayout;
    panel->addWidget(ProgramIcon, 0, 0, 3, 1, Qt::AlignTop);
    panel->addWidget(ProductTitle1, 0, 1);
    panel->addWidget(ProductTitle2, 1, 1);
    panel->addWidget(ProductVersion, 2, 1);
    panel->addWidget(ImageLogo, 3, 0, 1, 2, Qt::AlignLeft);
    panel->addWidget(ProductAuthor, 4, 0, 1, 2);
    panel->addWidget(ProductCopyright, 5, 0, 1, 2);
    panel->addWidget(ProductInfo, 6, 0, 1, 2);
    panel->addWidget(Label1, 7, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(panel);
    lay->addLayout(buttons);
    setMinimumWidth(380);
}

QString TAboutBox::VersionText(const QString &fileVersion)
{
    const QString v = fileVersion.trimmed();
    // The input is trimmed: " 3.2 " gives "v3.2", and an empty or blank version gives "Version
    // n.a.".
    return v.isEmpty() ? QStringLiteral("Version n.a.") : QStringLiteral("v") + v;
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // The notices speak the session's language; the names of the program,
    // the publisher and its address have no translation and stay as they are.
    auto *tm = TTranslationManagerVcl::Instance();
    // Runs on every show, not only the first.
    tm->TranslateUI(this);
    // The composed text itself goes through TranslateText, so "Version n.a." can appear
    // translated.
    ProductVersion->setText(tm->TranslateText(VersionText(QStringLiteral(VELMORA_VERSION))));
    OKButton->setFocus();
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // The base handler runs after translating and positioning.
    QDialog::showEvent(event);
}
