/*
 * Builds the design settings dialog and, on each showing, fills it from the open document through
 * FormShow. While FormShow or the unit change writes controls, m_filling is set, so the change
 * handlers ignore those writes and FormShow decides the state alone. The unit combo, grid edit and
 * size edits all feed NewGridValue, and CalculateDesignSizeInMm keeps the size label current from
 * it. A palette change refills the series filter through FillColorSeries. The owner may supply
 * chooseColor, recallWizard and extractPicture; otherwise the colour button falls back to
 * QColorDialog and the other buttons do nothing.
 */
#include "editor/ui/designsettingsform.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "document/base/utils.h"
#include "document/object/stitch.h"
#include "document/symbols/characters.h"
#include "editor/designsizes.h"
#include "editor/ui/chartview.h"
#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

namespace {

QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

// Sets the Qt object name and returns the same pointer, so a widget can be created, named and
// stored in one expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Thread lengths in thousandths of their setting; fractions may be typed.
QDoubleSpinBox *lengthSpin(const char *name)
{
    auto *s = named(new QDoubleSpinBox, name);
    // Lengths above 0.1 m are valid settings: the edit must not cut them.
    s->setRange(0, 1000000);
    // The edit shows the setting times 1000, so three decimals reach a thousandth of a shown unit;
    // for example, a setting of 0.0125 shows as 12.500.
    s->setDecimals(3);
    return s;
}

// Integer edit with a fixed range; values typed outside it are clamped by QSpinBox.
QSpinBox *spin(const char *name, int lo, int hi)
{
    auto *s = named(new QSpinBox, name);
    s->setRange(lo, hi);
    return s;
}

}  // namespace

TFTemplateSettings::TFTemplateSettings(QWidget *parent) : QDialog(parent)
{
    // Grid layout: Print spans both columns of row 0; palette, colour and thread groups fill
    // column 0 in rows 1 to 3; Dimensions spans rows 1 and 2 of column 1; Extra sits at row 3,
    // column 1; the buttons fill row 4.
    setObjectName(QStringLiteral("FTemplateSettings"));
    setWindowTitle(QStringLiteral("Template Settings"));
    auto *grid = new QGridLayout(this);

    auto *print = new QGroupBox(QStringLiteral("Print"));
    auto *pf = new QFormLayout(print);
    ETitle = named(new QLineEdit, "ETitle");
    ETitle->setPlaceholderText(QStringLiteral("Filename"));
    MemoComment = named(new QPlainTextEdit, "MemoComment");
    MemoComment->setMaximumHeight(80);
    pf->addRow(QStringLiteral("Title :"), ETitle);
    pf->addRow(QStringLiteral("Comment :"), MemoComment);
    grid->addWidget(print, 0, 0, 1, 2);

    auto *pal = new QGroupBox(QStringLiteral("Palette/Symbols/Colors"));
    auto *af = new QFormLayout(pal);
    ComboPalette = named(new QComboBox, "ComboPalette");
    // Palette names arrive after the first showing; the list keeps room for the longest.
    ComboPalette->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lbPaletteName = named(new QLabel, "lbPaletteName");
    cbColorSeries = named(new QComboBox, "cbColorSeries");
    cbColorSeries->setToolTip(QStringLiteral("Color Series Filter"));
    cbForcePaletteUpdate = named(new QCheckBox(QStringLiteral("Force Palette Update")), "cbForcePaletteUpdate");
    ComboSymbols = named(new QComboBox, "ComboSymbols");
    lbColorCount = named(new QLabel, "lbColorCount");
    // The range stays 0 to 0 until FormShow sets it from the document's used colour count.
    EColorsCount = spin("EColorsCount", 0, 0);
    af->addRow(QStringLiteral("Palette :"), ComboPalette);
    af->addRow(QString(), lbPaletteName);
    af->addRow(QStringLiteral("Color Series :"), cbColorSeries);
    af->addRow(QString(), cbForcePaletteUpdate);
    af->addRow(QStringLiteral("Symbols table :"), ComboSymbols);
    af->addRow(QStringLiteral("Colors Count :"), lbColorCount);
    af->addRow(QString(), EColorsCount);
    grid->addWidget(pal, 1, 0);

    auto *col = new QGroupBox(QStringLiteral("Color options"));
    auto *cf = new QFormLayout(col);
    PBackground = named(new QPushButton, "PBackground");
    PBackground->setFixedSize(60, 22);
    cf->addRow(QStringLiteral("Background color :"), PBackground);
    grid->addWidget(col, 2, 0);

    auto *thr = new QGroupBox(QStringLiteral("Thread options (mm)"));
    auto *tf = new QFormLayout(thr);
    ELen = lengthSpin("ELen");
    EBackLen = lengthSpin("EBackLen");
    EBaseLen = lengthSpin("EBaseLen");
    tf->addRow(QStringLiteral("Length per stitch :"), ELen);
    tf->addRow(QStringLiteral("Length per backstitch :"), EBackLen);
    tf->addRow(QStringLiteral("Scrap thread :"), EBaseLen);
    grid->addWidget(thr, 3, 0);

    auto *dim = new QGroupBox(QStringLiteral("Dimensions"));
    auto *df = new QFormLayout(dim);
    EWidth = spin("EWidth", 1, 3200);
    EWidth->setSuffix(QStringLiteral(" px"));
    EHeight = spin("EHeight", 1, 3200);
    EHeight->setSuffix(QStringLiteral(" px"));
    EditGridSize = named(new QDoubleSpinBox, "EditGridSize");
    EditGridSize->setRange(1.0, 10.0);
    EditGridSize->setDecimals(2);
    EditGridSize->setSingleStep(0.01);
    EditGridSize->setSuffix(QStringLiteral(" mm"));
    cbUnitMmCt = named(new QComboBox, "cbUnitMmCt");
    // Index 0 is mm and indices 1 to 12 are fabric counts; the index itself goes to
    // GetGridOfFabricCount and comes back from GetFabricCountOfGrid, so reordering this list
    // changes which grid is chosen.
    cbUnitMmCt->addItems({"mm", "9 ct", "10 ct", "11 ct", "12 ct", "13 ct", "14 ct", "15 ct", "16 ct", "18 ct",
                          "20 ct", "22 ct", "25 ct"});
    LabelDesignSizeMm = named(new QLabel, "LabelDesignSizeMm");
    rbShapeSquare = named(new QRadioButton(QStringLiteral("Square")), "rbShapeSquare");
    rbShapeRound = named(new QRadioButton(QStringLiteral("Round")), "rbShapeRound");
    // The shape radios are hidden and never added to the form, but FormShow still sets them, so
    // they hold the design's own shape.
    rbShapeSquare->hide();
    rbShapeRound->hide();
    df->addRow(QStringLiteral("Width :"), EWidth);
    df->addRow(QStringLiteral("Height :"), EHeight);
    df->addRow(QStringLiteral("Grid Size :"), EditGridSize);
    df->addRow(QStringLiteral("Choose mm/ct"), cbUnitMmCt);
    df->addRow(QStringLiteral("Design Size :"), LabelDesignSizeMm);
    grid->addWidget(dim, 1, 1, 2, 1);

    auto *extra = new QGroupBox(QStringLiteral("Extra"));
    auto *ef = new QVBoxLayout(extra);
    BitBtnCallWizzardPage4 = named(new QPushButton(QStringLiteral("Recall Wizard...")), "BitBtnCallWizzardPage4");
    ef->addWidget(BitBtnCallWizzardPage4);
    BitBtnExtractDownsizedOrigPic =
        named(new QPushButton(QStringLiteral("Extract Design Bitmap ...")), "BitBtnExtractDownsizedOrigPic");
    BitBtn1 = named(new QPushButton(QStringLiteral("Extract Ghost Image ...")), "BitBtn1");
    ef->addWidget(BitBtnExtractDownsizedOrigPic);
    ef->addWidget(BitBtn1);
    grid->addWidget(extra, 3, 1);

    auto *buttons = new QDialogButtonBox;
    auto *ok = named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "Button1");
    named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "Button2");
    auto *help = named(buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole), "BHelp");
    ok->setDefault(true);
    grid->addWidget(buttons, 4, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help opens context 3400; the dialog stays open.
    connect(help, &QPushButton::clicked, this, [] { help::ShowHelpContext(3400); });

    // Index -1 comes from clear() or a failed find; neither should refill the series list. A user
    // choice preselects the STD series when the palette has one.
    connect(ComboPalette, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling || ComboPalette->currentIndex() < 0)
            return;
        lbPaletteName->setText(ComboPalette->currentText());
        FillColorSeries(ComboPalette->currentText(), false);
    });
    // FormShow sets this index from the grid itself, so that write must not reset the grid.
    connect(cbUnitMmCt, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            cbUnitMmCtChange();
    });
    // The edit's value becomes the grid only on user edits; FormShow and cbUnitMmCtChange set
    // NewGridValue before they write the edit.
    connect(EditGridSize, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_filling)
            return;
        NewGridValue = v;
        CalculateDesignSizeInMm();
    });
    // These edits have no m_filling guard; FormShow sets NewGridValue before writing them and
    // recalculates once more at its end.
    connect(EWidth, &QSpinBox::valueChanged, this, [this] { CalculateDesignSizeInMm(); });
    connect(EHeight, &QSpinBox::valueChanged, this, [this] { CalculateDesignSizeInMm(); });
    connect(PBackground, &QPushButton::clicked, this, [this] { PBackgroundClick(); });
    // Each extract button acts only when a callback is set, a document is present and its picture
    // count is positive.
    connect(BitBtnExtractDownsizedOrigPic, &QPushButton::clicked, this, [this] {
        if (extractPicture && StitchDoc && StitchDoc->origPictureAvailable > 0)
            extractPicture(false);
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (extractPicture && StitchDoc && StitchDoc->ghostPictureAvailable > 0)
            extractPicture(true);
    });
    // The dialog closes as rejected after the wizard call, so the edits made here are not applied.
    connect(BitBtnCallWizzardPage4, &QPushButton::clicked, this, [this] {
        if (recallWizard)
            recallWizard();
        reject();
    });
}

// Paints the button through a style sheet; backgroundColor returns m_background, not the button's
// colour.
void TFTemplateSettings::setBackgroundColor(TColor c)
{
    m_background = c;
    PBackground->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue()));
}

// A test's chooseColor replaces the colour dialog; an invalid QColor means the dialog was
// cancelled, and the old colour stays. Only red, green and blue are carried over.
void TFTemplateSettings::PBackgroundClick()
{
    TColor c = m_background;
    bool ok = false;
    if (chooseColor) {
        ok = chooseColor(c);
    } else {
        const QColor q = QColorDialog::getColor(QColor(c.red(), c.green(), c.blue()), this);
        ok = q.isValid();
        if (ok)
            c = TColor::fromRgb(q.red(), q.green(), q.blue());
    }
    if (ok)
        setBackgroundColor(c);
}

// Linear search over the three pairs FormShow records; returns -1 for any other edit or before
// FormShow has filled them.
double TFTemplateSettings::shownLength(const QDoubleSpinBox *edit) const
{
    for (const auto &[e, v] : m_shownLengths)
        if (e == edit)
            return v;
    return -1;
}

void TFTemplateSettings::FormShow(int width, int height, bool hasElements)
{
    // Translation runs even without a document, so the labels are translated before the early
    // return.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    if (!StitchDoc)
        return;
    TStitch &doc = *StitchDoc;
    m_filling = true;
    NewGridValue = doc.designGrid;
    // The fabric index is clamped to the list, and the grid edit is editable only for index 0
    // (mm).
    const int fabric = GetFabricCountOfGrid(doc.designGrid, true);
    cbUnitMmCt->setCurrentIndex(std::clamp(fabric, 0, cbUnitMmCt->count() - 1));
    EditGridSize->setValue(doc.designGrid);
    EditGridSize->setEnabled(fabric == 0);
    // The shape choice is not offered; the design keeps its own.
    rbShapeRound->setChecked(doc.DiamondShapeRound);
    rbShapeSquare->setChecked(!doc.DiamondShapeRound);

    // Clearing and refilling emit index changes, which the palette handler ignores while m_filling
    // is set.
    ComboPalette->clear();
    QStringList palettes;
    for (const auto &item : doc.ColorPalettes)
        palettes << item.first;
    palettes.sort(Qt::CaseInsensitive);
    ComboPalette->addItems(palettes);
    ComboSymbols->clear();
    for (const auto &item : doc.characters())
        ComboSymbols->addItem(item.first);
    ETitle->setText(doc.Title);
    MemoComment->setPlainText(doc.comment.join(QLatin1Char('\n')));
    // MatchFixedString matches the whole name, ignoring case. If the document's palette is not in
    // the list, the index is -1 and the series filter is left empty.
    const int palIndex = ComboPalette->findText(doc.colorsname(), Qt::MatchFixedString);
    ComboPalette->setCurrentIndex(palIndex);
    if (palIndex < 0)
        cbColorSeries->clear();
    else
        FillColorSeries(doc.colorsname(), false);
    const QString setName = doc.chars ? doc.chars->CharsName() : QString();
    ComboSymbols->setCurrentIndex(ComboSymbols->findText(setName, Qt::MatchFixedString));
    lbPaletteName->setText(doc.colorsname());
    m_shownLengths.clear();
    // The recorded value is what the edit holds after its own rounding and clamping. For example,
    // 0.0123456 m is shown and recorded as 12.346, so an untouched edit compares equal on OK.
    for (auto [edit, setting] : {std::pair{ELen, doc.len}, std::pair{EBackLen, doc.backlen},
                                 std::pair{EBaseLen, doc.baseLen}}) {
        edit->setValue(setting * 1000);
        m_shownLengths.emplace_back(edit, edit->value());
    }
    setBackgroundColor(WinColor(doc.BackGroundColor));
    const int u = doc.usedColors();
    // Below two colours the count cannot be changed. For example, u = 1 gives range 0 to 1, value
    // 1 and label "0"; a negative u gives range 0 to 0 and the value clamps to 0. Otherwise u = 40
    // gives range 1 to 40, value 40 and label "40".
    if (u < 2) {
        EColorsCount->setRange(0, std::max(u, 0));
        EColorsCount->setValue(u);
        EColorsCount->setEnabled(false);
        lbColorCount->setText(QStringLiteral("0"));
    } else {
        EColorsCount->setRange(1, u);
        EColorsCount->setValue(u);
        EColorsCount->setEnabled(true);
        lbColorCount->setText(QString::number(u));
    }
    EWidth->setValue(width);
    EHeight->setValue(height);
    // The wizard can be recalled only when an original picture exists and the design has no back
    // stitches, knots or Rhodes stitches.
    BitBtnCallWizzardPage4->setEnabled(doc.origPictureAvailable != 0 && !hasElements);
    lbPaletteName->hide();
    m_filling = false;
    // Runs once after filling, because the width, height and grid writes above came before the
    // final values were all in place.
    CalculateDesignSizeInMm();
    // The palette and symbol set names are known now: the lists show them whole.
    TTranslationManagerVcl::FitWindowToTexts(this);
}

void TFTemplateSettings::FillColorSeries(const QString &palette, bool selectStar)
{
    // The series list is loaded once and reused for every palette.
    if (FSeries.empty())
        FSeries = GetColorSeriesList(false);
    // The blocker keeps clear and add from emitting index changes while the list is rebuilt.
    const QSignalBlocker block(cbColorSeries);
    cbColorSeries->clear();
    // "*" carries -1, which GetSelectedColorSeriesID returns to mean no series filter.
    cbColorSeries->addItem(QStringLiteral("*"), -1);
    const auto *pal = StitchDoc ? StitchDoc->ColorPalettes.find(palette) : nullptr;
    if (!pal) {
        cbColorSeries->setCurrentIndex(0);
        return;
    }
    std::vector<int> ids;
    // Collects each non-negative series marker once, then sorts them. For example, markers 5, 2, 5
    // and -1 give items for 2 and 5.
    for (const auto &[key, info] : *pal)
        if (info.colorSeriesMarker >= 0 && std::find(ids.begin(), ids.end(), info.colorSeriesMarker) == ids.end())
            ids.push_back(info.colorSeriesMarker);
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        TSeriesItem s;
        // Unknown ids stay selectable, showing only their number.
        if (FindColorSeriesById(FSeries, id, s))
            cbColorSeries->addItem(QStringLiteral("%1: %2 %3").arg(s.Manufact, s.Code, s.Title), id);
        else
            cbColorSeries->addItem(QStringLiteral("?: #%1 (unknown)").arg(id), id);
    }
    int index = 0;
    // Unless "*" is asked for, the first series whose label contains ": STD " is chosen; if none
    // does, "*" stays.
    if (!selectStar)
        for (int i = 1; i < cbColorSeries->count(); ++i)
            if (cbColorSeries->itemText(i).contains(QStringLiteral(": STD "))) {
                index = i;
                break;
            }
    cbColorSeries->setCurrentIndex(index);
}

int TFTemplateSettings::GetSelectedColorSeriesID() const
{
    // An empty list gives -1, the same as "*".
    if (cbColorSeries->currentIndex() < 0)
        return -1;
    return cbColorSeries->currentData().toInt();
}

void TFTemplateSettings::cbUnitMmCtChange()
{
    // m_filling keeps the grid edit's handler from taking the edit's two-decimal value, so
    // NewGridValue keeps the grid exactly as GetGridOfFabricCount returned it. Choosing mm resets
    // the grid to 3.0 mm and unlocks the edit.
    const int i = cbUnitMmCt->currentIndex();
    m_filling = true;
    if (i >= 1) {
        NewGridValue = GetGridOfFabricCount(i, true);
        EditGridSize->setEnabled(false);
    } else {
        NewGridValue = 3.0;
        EditGridSize->setEnabled(true);
    }
    EditGridSize->setValue(NewGridValue);
    m_filling = false;
    CalculateDesignSizeInMm();
}

// Width is cells times the grid, and height is also scaled by CellFactorY. Each product goes
// through CeilMm; for example, 100 cells at 2.5 mm give 250 for the width.
void TFTemplateSettings::CalculateDesignSizeInMm()
{
    // The rows of a knitting chart are flat: its height is what they print.
    const qint64 w = designsizes::CeilMm(EWidth->value() * NewGridValue);
    const qint64 h = designsizes::CeilMm(EHeight->value() * NewGridValue * CellFactorY());
    LabelDesignSizeMm->setText(QStringLiteral("%1mm x %2mm").arg(w).arg(h));
}
