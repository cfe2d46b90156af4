/*
 * Builds the New Image form and keeps its grid controls in step. The read-only edit shows the grid
 * size, the narrow spin box beside it serves only as arrows counting hundredths of a millimetre,
 * and NewGridValue holds the grid in millimetres. FormShow refills the controls from the open
 * design on each call; after that, the unit box and the arrows drive NewGridValue through
 * cbUnitMmCtChange and UpDownNewGridChanging. The m_filling flag stops those two handlers while
 * the code itself sets controls, so filled-in values are not overwritten.
 */
#include "conversion/ui/newimageform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "conversion/gridunits.h"
#include "document/object/stitch.h"
#include "editor/ui/chartview.h"
#include "platform/help.h"
#include "services/ui/fieldnames.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Width and height share this setup: 2 to 3200 pixels, starting at 50.
QSpinBox *sizeSpin(const char *name)
{
    auto *s = named(new QSpinBox, name);
    s->setRange(2, 3200);
    s->setValue(50);
    s->setSuffix(QStringLiteral(" px"));
    return s;
}

}  // namespace

TFNewImage::TFNewImage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FNewImage"));
    setWindowTitle(QStringLiteral("New Image"));
    resize(393, 374);
    UpDown1 = sizeSpin("UpDown1");
    UpDown2 = sizeSpin("UpDown2");
    EditNewGridSize = named(new QLineEdit(QStringLiteral("3.00")), "EditNewGridSize");
    EditNewGridSize->setReadOnly(true);
    EditNewGridSize->setMaximumWidth(70);
    // Only the arrows of this box are used; the edit beside it shows the size.
    UpDownNewGrid = named(new QSpinBox, "UpDownNewGrid");
    UpDownNewGrid->setRange(gridunits::MinPosition, gridunits::MaxPosition);
    // 300 hundredths agrees with the edit's "3.00" and NewGridValue's 3.0 before the first
    // FormShow.
    UpDownNewGrid->setValue(300);
    UpDownNewGrid->setFixedWidth(22);
    // Transparent text together with the 22-pixel width hides the number and leaves only the
    // arrows usable.
    UpDownNewGrid->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
    NameControl(QStringLiteral("Planned Grid Size"), UpDownNewGrid);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(EditNewGridSize);
    gridRow->addWidget(UpDownNewGrid);
    gridRow->addWidget(new QLabel(QStringLiteral("mm")));
    gridRow->addStretch();
    cbUnitMmCt = named(new QComboBox, "cbUnitMmCt");
    cbUnitMmCt->addItems(gridunits::UnitItems());
    ComboPalette = named(new QComboBox, "ComboPalette");
    ComboPalette->setMaxVisibleItems(20);
    ComboCharacters = named(new QComboBox, "ComboCharacters");
    ComboCharacters->setMaxVisibleItems(14);
    RStitches = named(new QRadioButton(QStringLiteral("Cross Stitch")), "RStitches");
    RKnitting = named(new QRadioButton(QStringLiteral("Knitting")), "RKnitting");
    RStitches->setChecked(true);
    rbShapeSquare = named(new QRadioButton(QStringLiteral("Square")), "rbShapeSquare");
    rbShapeRound = named(new QRadioButton(QStringLiteral("Round")), "rbShapeRound");
    LabelShapeSelect = named(new QLabel(QStringLiteral("Shape :")), "LabelShapeSelect");
    // Two groups keep chart kind and shape as separate exclusive choices; without them, all four
    // radio buttons under one parent would exclude each other.
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(RStitches);
    kinds->addButton(RKnitting);
    auto *shapes = new QButtonGroup(this);
    shapes->addButton(rbShapeSquare);
    shapes->addButton(rbShapeRound);
    rbShapeSquare->setChecked(true);
    auto *shapeRow = new QHBoxLayout;
    shapeRow->addWidget(rbShapeSquare);
    shapeRow->addWidget(rbShapeRound);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(RStitches);
    kindRow->addWidget(RKnitting);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Width :"), UpDown1);
    form->addRow(QStringLiteral("Height :"), UpDown2);
    form->addRow(FieldLabel(QStringLiteral("Planned Grid Size :"), EditNewGridSize), gridRow);
    form->addRow(QStringLiteral("Choose mm/ct"), cbUnitMmCt);
    form->addRow(QStringLiteral("Palette :"), ComboPalette);
    form->addRow(QStringLiteral("Characters :"), ComboCharacters);
    form->addRow(kindRow);
    form->addRow(LabelShapeSelect, shapeRow);

    auto *buttons = new QDialogButtonBox;
    auto *ok = named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "Button1");
    named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "Button2");
    auto *help = named(buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole), "BHelp");
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { help::ShowHelpContext(3300); });
    // Both handlers are skipped while m_filling is set, that is while FormShow or cbUnitMmCtChange
    // is setting controls itself.
    connect(cbUnitMmCt, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            cbUnitMmCtChange();
    });
    connect(UpDownNewGrid, &QSpinBox::valueChanged, this, [this](int position) {
        if (!m_filling)
            UpDownNewGridChanging(position);
    });
}

void TFNewImage::FormShow()
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    m_filling = true;
    // The shape choice is hidden on every show but still set: square, unless the design's default
    // is round.
    LabelShapeSelect->hide();
    rbShapeSquare->hide();
    rbShapeRound->hide();
    rbShapeSquare->setChecked(true);
    (CellShape != 0 ? RKnitting : RStitches)->setChecked(true);
    UpDown1->setMaximum(3200);
    UpDown2->setMaximum(3200);
    ComboPalette->clear();
    ComboCharacters->clear();
    // Without an open design, the grid, unit and shape controls keep their previous values and
    // both lists stay empty.
    if (StitchDoc) {
        const TStitch &doc = *StitchDoc;
        EditNewGridSize->setText(gridunits::GridText(doc.designGrid));
        (doc.DiamondShapeRoundDefault ? rbShapeRound : rbShapeSquare)->setChecked(true);
        // Under m_filling, moving the arrows here does not rewrite the edit or NewGridValue; both
        // are taken from the design's grid directly.
        UpDownNewGrid->setValue(gridunits::PositionOfGrid(doc.designGrid));
        const int unit = gridunits::UnitIndexOfGrid(doc.designGrid);
        cbUnitMmCt->setCurrentIndex(unit);
        NewGridValue = doc.designGrid;
        // Only the first unit entry allows setting the grid by hand.
        EditNewGridSize->setEnabled(unit == 0);
        UpDownNewGrid->setEnabled(unit == 0);

        QStringList palettes;
        for (const auto &item : doc.ColorPalettes)
            palettes << item.first;
        // Palette names are sorted case-insensitively, while symbol sets below keep the design's
        // order.
        palettes.sort(Qt::CaseInsensitive);
        ComboPalette->addItems(palettes);
        // findText gives -1 for a name not in the list, which leaves the box with no selection.
        ComboPalette->setCurrentIndex(ComboPalette->findText(doc.defaultPalette));
        for (const auto &item : doc.characters())
            ComboCharacters->addItem(item.first);
        ComboCharacters->setCurrentIndex(ComboCharacters->findText(doc.defaultCharacters));
    }
    m_filling = false;
    // The palette and symbol set names are known now: the lists show them whole.
    TTranslationManagerVcl::FitWindowToTexts(this);
}

void TFNewImage::cbUnitMmCtChange()
{
    // ChooseUnit supplies, for the chosen entry, whether the grid is editable, the arrow position
    // and the grid in millimetres.
    const gridunits::UnitChoice c = gridunits::ChooseUnit(cbUnitMmCt->currentIndex());
    // The flag keeps setValue from calling UpDownNewGridChanging, which would replace c.Grid with
    // the arrow position divided by 100.
    m_filling = true;
    EditNewGridSize->setEnabled(c.Editable);
    UpDownNewGrid->setEnabled(c.Editable);
    UpDownNewGrid->setValue(c.Position);
    NewGridValue = c.Grid;
    m_filling = false;
}

void TFNewImage::UpDownNewGridChanging(int Position)
{
    // Position 250 gives 2.5: the edit shows that value and NewGridValue becomes 2.5 mm.
    EditNewGridSize->setText(gridunits::GridText(Position / 100.0));
    NewGridValue = Position / 100.0;
}
