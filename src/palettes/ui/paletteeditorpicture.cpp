// The "Color from Picture" page of the palette editor: a picture file or a
// screenshot, and a click that averages the pixels under the cursor.
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>

#include "document/base/boundedpicture.h"
#include "document/palettes/palettefile.h"
#include "palettes/colorpick.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteprompts.h"
#include "palettes/ui/pickview.h"
#include "services/ui/fieldnames.h"

// Builds the picture page: a scrollable PickView on the left, then the cursor shape buttons, the
// size spin box, the file caption and the two load buttons in the columns to its right, and
// connects PickView's callbacks to this editor.
QWidget *TFPaletteEditor::buildPicturePage()
{
    auto *group = new QGroupBox(QStringLiteral("Choose Color from an Image"));
    auto *l = new QGridLayout(group);
    Image = new PickView;
    ImageScroll = new QScrollArea(group);
    ImageScroll->setObjectName(QStringLiteral("ImageScroll"));
    ImageScroll->setBackgroundRole(QPalette::Dark);
    ImageScroll->setWidget(Image);
    ImageScroll->setMinimumHeight(140);
    ButtonCircle = new QToolButton(group);
    ButtonCircle->setObjectName(QStringLiteral("ButtonCircle"));
    ButtonCircle->setText(QStringLiteral("○"));
    NameControl(QStringLiteral("Circle"), ButtonCircle);
    ButtonCircle->setCheckable(true);
    ButtonRectangle = new QToolButton(group);
    ButtonRectangle->setObjectName(QStringLiteral("ButtonRectangle"));
    ButtonRectangle->setText(QStringLiteral("□"));
    NameControl(QStringLiteral("Rectangle"), ButtonRectangle);
    ButtonRectangle->setCheckable(true);
    // The button group makes the circle and rectangle buttons exclusive; neither starts checked,
    // and the view's cursorCircle changes only when one of them is clicked.
    auto *shapes = new QButtonGroup(group);
    shapes->addButton(ButtonCircle);
    shapes->addButton(ButtonRectangle);
    CursorSize = new QSpinBox(group);
    CursorSize->setObjectName(QStringLiteral("CursorSize"));
    // The cursor size runs from 0 to 100 and starts at 30; the wheel callback below changes it
    // through setValue, so the spin box's range clamps wheel steps too.
    CursorSize->setRange(0, 100);
    CursorSize->setValue(30);
    lbPictureFileName = new QLabel(group);
    lbPictureFileName->setObjectName(QStringLiteral("lbPictureFileName"));
    Button1 = new QPushButton(QStringLiteral("Load image ..."), group);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    btnTakeScreenShot = new QPushButton(QStringLiteral("Take Screenshot ..."), group);
    btnTakeScreenShot->setObjectName(QStringLiteral("btnTakeScreenShot"));
    btnTakeScreenShot->setAutoDefault(false);
    l->addWidget(ImageScroll, 0, 0, 5, 1);
    l->addWidget(new QLabel(QStringLiteral("Cursor"), group), 0, 1);
    l->addWidget(ButtonCircle, 0, 2);
    l->addWidget(ButtonRectangle, 0, 3);
    l->addWidget(FieldLabel(QStringLiteral("Cursor Size"), CursorSize, group), 1, 1);
    l->addWidget(CursorSize, 1, 2, 1, 2);
    l->addWidget(lbPictureFileName, 2, 1, 1, 3);
    l->addWidget(Button1, 3, 1, 1, 3);
    l->addWidget(btnTakeScreenShot, 4, 1, 1, 3);
    l->setColumnStretch(0, 1);

    Image->cursorSize = [this] { return CursorSize->value(); };
    Image->wheelSize = [this](int delta) { CursorSize->setValue(CursorSize->value() + delta); };
    // A click picks only while an entry is being edited; when AveragePickColor gives no value, the
    // entry keeps its colour.
    Image->picked = [this](int x, int y) {
        if (!model.editing())
            return;
        if (const std::optional<TColor> c = AveragePickColor(Image->picture(), x, y, CursorSize->value()))
            setRGBFromPick(*c);
    };
    connect(ButtonCircle, &QToolButton::clicked, this, [this] { Image->cursorCircle = true; });
    connect(ButtonRectangle, &QToolButton::clicked, this, [this] { Image->cursorCircle = false; });
    connect(Button1, &QPushButton::clicked, this, [this] {
        const QString file = palettePrompts().openFile(this, QString(),
                                                       trPal(QStringLiteral("Pictures")) + QStringLiteral(" (") +
                                                           boundedpicture::PictureFilePatterns().join(' ') + ')');
        if (!file.isEmpty())
            loadPicture(file);
    });
    connect(btnTakeScreenShot, &QPushButton::clicked, this, &TFPaletteEditor::btnTakeScreenShotClick);
    // The lambda looks up ScreenAreaCapture on each call instead of copying it now, so a picker
    // installed after this page is built is still used; with none installed it returns a null
    // image.
    captureScreen = [] { return ScreenAreaCapture() ? ScreenAreaCapture()() : QImage(); };
    return group;
}

// A function-local static gives one shared picker for the whole program, empty until someone
// assigns it.
std::function<QImage()> &ScreenAreaCapture()
{
    static std::function<QImage()> capture;
    return capture;
}

void TFPaletteEditor::showPicture(const QImage &picture, const QString &caption)
{
    lbPictureFileName->setText(caption);
    Image->setPicture(picture);
}

// A read error is shown with the file name and the translated error text, and the picture shown
// before stays; on success the caption is the bare file name without its folder.
void TFPaletteEditor::loadPicture(const QString &fileName)
{
    const boundedpicture::Result read = boundedpicture::ReadFile(fileName);
    if (!read.ok()) {
        palettePrompts().error(this, QStringLiteral("%1: %2").arg(fileName, trPal(read.error)));
        return;
    }
    showPicture(read.image, QFileInfo(fileName).fileName());
}

void TFPaletteEditor::btnTakeScreenShotClick()
{
    // raise and activateWindow run whether or not the capture gave a picture, bringing the editor
    // back to the front after the screen-area picker; a null image, from a cancelled selection or
    // no installed picker, only gives a message.
    const QImage shot = captureScreen ? captureScreen() : QImage();
    raise();
    activateWindow();
    if (shot.isNull()) {
        palettePrompts().message(this, trPal(QStringLiteral("Screenshot interrupted or nothing selected.")));
        return;
    }
    showPicture(shot, QStringLiteral("Screenshot"));
}
