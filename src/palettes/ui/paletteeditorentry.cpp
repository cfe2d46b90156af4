// The palette editor's entry controls: colour panels, RGB text, steppers,
// colour wheel, names, series, symbol and variant with their colours, the
// realistic-preview choices and the live warnings; and the list's drawing.
#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/color/colorspace.h"
#include "document/object/stitch.h"
#include "document/palettes/palettecolorrules.h"
#include "document/base/utils.h"
#include "document/symbols/characters.h"
#include "palettes/paletteentryedit.h"
#include "palettes/palettetoolsmodel.h"
#include "palettes/ui/changecharacterform.h"
#include "palettes/ui/colorwidgets.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteprompts.h"
#include "services/ui/fieldnames.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Fill for the symbol-side and multi panels while the palette is empty.
constexpr TColor kButtonFace(0xF0F0F0);

// Converts between the document colour type and QColor through the red, green and blue components
// only.
QColor qc(TColor c) { return QColor(c.red(), c.green(), c.blue()); }
TColor tc(const QColor &c) { return TColor::fromRgb(c.red(), c.green(), c.blue()); }

// Paints list items through a draw function given the painter, an inner rectangle and the row.
// This lets a combo's popup items and its closed face share one routine.
class ItemDelegate : public QStyledItemDelegate {
public:
    using Draw = std::function<void(QPainter &, const QRect &, int)>;
    ItemDelegate(Draw draw, QObject *parent) : QStyledItemDelegate(parent), m_draw(std::move(draw)) {}
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        // The painter state is saved so that fonts and pens set by the draw routine do not leak
        // into the next item.
        p->save();
        // A selected item is filled with the highlight first. The draw routine then works 1 pixel
        // inside, so a highlight frame stays visible.
        if (o.state & QStyle::State_Selected)
            p->fillRect(o.rect, o.palette.highlight());
        m_draw(*p, o.rect.adjusted(1, 1, -1, -1), i.row());
        p->restore();
    }
    // All items get the same fixed size, whatever their content.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {40, 26}; }

private:
    Draw m_draw;
};

// The current item of a combo drawn by the same routine as the list items.
class DrawnCombo : public QComboBox {
public:
    explicit DrawnCombo(QWidget *parent) : QComboBox(parent)
    {
        // Its items show as pictures: their texts need no room.
        setProperty("drawnItems", true);
    }
    // While this is empty, only the standard combo face is painted.
    ItemDelegate::Draw draw;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QComboBox::paintEvent(e);
        if (!draw)
            return;
        QPainter p(this);
        // Draws over the standard face and leaves 22 pixels free on the right for the drop-down
        // arrow. currentIndex may be -1, which both draw routines treat as nothing to draw.
        draw(p, rect().adjusted(4, 3, -22, -3), currentIndex());
    }
};

// 0 when no document is open.
int bwLevel() { return StitchDoc ? StitchDoc->BwDecisionLevel : 0; }

TColor variantDrawColor(TColor variantColor, TColor cellColor, const TSymbolVariantInfo &row)
{
    // An automatic variant colour is worked out for each cell: the contrast colour for that cell's
    // colour, the variant's row and the document's black/white level.
    if (ColorKey(variantColor) == AutoVariantColor)
        return WinColor(GetContrastSymbolColor(Color32(cellColor), row, bwLevel()));
    return variantColor;
}

}  // namespace

QWidget *TFPaletteEditor::buildEntry()
{
    auto *box = new QWidget(this);
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);

    // The group boxes are stacked in order: colour values, identification, symbol settings,
    // warnings and the colour-source tabs. The tabs take the remaining height.
    GroupColor = new QGroupBox(QStringLiteral("Color Value"), box);
    GroupColor->setObjectName(QStringLiteral("GroupColor"));
    auto *cl = new QGridLayout(GroupColor);
    PanelColor = new ColorBox(QStringLiteral("PanelColor"), GroupColor);
    PanelColor->setToolTip(QStringLiteral("Main Color"));
    PanelColorMulti1 = new ColorBox(QStringLiteral("PanelColorMulti1"), GroupColor);
    PanelColorMulti1->setToolTip(QStringLiteral("Mulit Color 1"));
    PanelColorMulti2 = new ColorBox(QStringLiteral("PanelColorMulti2"), GroupColor);
    PanelColorMulti2->setToolTip(QStringLiteral("Mulit Color 2"));
    cbMultiColor = new QCheckBox(QStringLiteral("Multi Color"), GroupColor);
    cbMultiColor->setObjectName(QStringLiteral("cbMultiColor"));
    ERGB = new QLineEdit(QStringLiteral("$000000"), GroupColor);
    ERGB->setObjectName(QStringLiteral("ERGB"));
    ERGB->setMaxLength(7);
    ERGB->setMaximumWidth(80);
    udBrightness = new Stepper(QStringLiteral("udBrightness"), GroupColor);
    udRed = new Stepper(QStringLiteral("udRed"), GroupColor);
    udGreen = new Stepper(QStringLiteral("udGreen"), GroupColor);
    udBlue = new Stepper(QStringLiteral("udBlue"), GroupColor);
    cbActive = new QCheckBox(QStringLiteral("Active"), GroupColor);
    cbActive->setObjectName(QStringLiteral("cbActive"));
    cbActive->setChecked(true);
    // The main panel and both multi panels span grid rows 0 and 1. The RGB label and text share
    // column 3.
    cl->addWidget(PanelColor, 0, 0, 2, 1);
    cl->addWidget(PanelColorMulti1, 0, 1, 2, 1);
    cl->addWidget(PanelColorMulti2, 0, 2, 2, 1);
    cl->addWidget(FieldLabel(QStringLiteral("RGB value"), ERGB, GroupColor), 0, 3);
    cl->addWidget(ERGB, 1, 3);
    const std::pair<const char *, Stepper *> steppers[] = {
        {"Brightness", udBrightness}, {"R", udRed}, {"G", udGreen}, {"B", udBlue}};
    // The steppers take columns 4 to 7, each with its caption above it. After the loop col is 8,
    // where the two check boxes go.
    int col = 4;
    for (const auto &[caption, s] : steppers) {
        auto *label = new QLabel(QString::fromLatin1(caption), GroupColor);
        // The buddy lets the caption's shortcut move focus to its stepper.
        label->setBuddy(s);
        cl->addWidget(label, 0, col);
        cl->addWidget(s, 1, col++);
    }
    cl->addWidget(cbMultiColor, 0, col);
    cl->addWidget(cbActive, 1, col);
    l->addWidget(GroupColor);

    GroupBoxColSettings = new QGroupBox(QStringLiteral("Color Identification"), box);
    GroupBoxColSettings->setObjectName(QStringLiteral("GroupBoxColSettings"));
    auto *il = new QGridLayout(GroupBoxColSettings);
    // Creates a line edit in the identification group under the given object name.
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(GroupBoxColSettings);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    EColorEN = edit("EColorEN");
    EColorDE = edit("EColorDE");
    EColorFR = edit("EColorFR");
    ENumber = edit("ENumber");
    ENumber->setAlignment(Qt::AlignRight);
    cbColorSeries = new QComboBox(GroupBoxColSettings);
    cbColorSeries->setObjectName(QStringLiteral("cbColorSeries"));
    il->addWidget(new QLabel(QStringLiteral("Name"), GroupBoxColSettings), 0, 0);
    il->addWidget(FieldLabel(QStringLiteral("EN"), EColorEN, GroupBoxColSettings), 0, 1);
    il->addWidget(EColorEN, 0, 2);
    il->addWidget(FieldLabel(QStringLiteral("DE"), EColorDE, GroupBoxColSettings), 1, 1);
    il->addWidget(EColorDE, 1, 2);
    il->addWidget(FieldLabel(QStringLiteral("FR"), EColorFR, GroupBoxColSettings), 2, 1);
    il->addWidget(EColorFR, 2, 2);
    il->addWidget(FieldLabel(QStringLiteral("Color number"), ENumber, GroupBoxColSettings), 0, 3);
    il->addWidget(ENumber, 0, 4);
    il->addWidget(FieldLabel(QStringLiteral("Series"), cbColorSeries, GroupBoxColSettings), 1, 3);
    il->addWidget(cbColorSeries, 1, 4);
    l->addWidget(GroupBoxColSettings);

    GroupSymbol = new QGroupBox(QStringLiteral("Symbol Settings"), box);
    GroupSymbol->setObjectName(QStringLiteral("GroupSymbol"));
    auto *sl = new QGridLayout(GroupSymbol);
    auto *symbolCombo = new DrawnCombo(GroupSymbol);
    // The closed combo and its popup items both draw through drawSymbolItem, so they look the
    // same.
    symbolCombo->draw = [this](QPainter &p, const QRect &r, int i) { drawSymbolItem(p, r, i); };
    ComboBoxSymbol = symbolCombo;
    ComboBoxSymbol->setObjectName(QStringLiteral("ComboBoxSymbol"));
    ComboBoxSymbol->setItemDelegate(new ItemDelegate(symbolCombo->draw, ComboBoxSymbol));
    ComboBoxSymbol->setMinimumWidth(70);
    auto *variantCombo = new DrawnCombo(GroupSymbol);
    variantCombo->draw = [this](QPainter &p, const QRect &r, int i) { drawVariantItem(p, r, i); };
    ComboBoxSymboVariant = variantCombo;
    ComboBoxSymboVariant->setObjectName(QStringLiteral("ComboBoxSymboVariant"));
    ComboBoxSymboVariant->setItemDelegate(new ItemDelegate(variantCombo->draw, ComboBoxSymboVariant));
    // Its first item is a text of ours, the others are numbers; the list is as
    // wide as that text in the language of the moment.
    ComboBoxSymboVariant->setProperty(TranslateItemsProperty, true);
    ComboBoxSymboVariant->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    btnChangeSymbol = new QToolButton(GroupSymbol);
    btnChangeSymbol->setObjectName(QStringLiteral("btnChangeSymbol"));
    btnChangeSymbol->setText(QStringLiteral("..."));
    NameControl(QStringLiteral("Change Symbol"), btnChangeSymbol);
    lbSymbolFont = new QLabel(GroupSymbol);
    lbSymbolFont->setObjectName(QStringLiteral("lbSymbolFont"));
    sl->addWidget(FieldLabel(QStringLiteral("Symbol"), ComboBoxSymbol, GroupSymbol), 0, 0);
    sl->addWidget(ComboBoxSymbol, 0, 1);
    sl->addWidget(btnChangeSymbol, 0, 2);
    sl->addWidget(new QLabel(QStringLiteral("Font:"), GroupSymbol), 0, 3);
    sl->addWidget(lbSymbolFont, 0, 4);
    sl->addWidget(FieldLabel(QStringLiteral("Symbol Variant"), ComboBoxSymboVariant, GroupSymbol), 1, 0);
    sl->addWidget(ComboBoxSymboVariant, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("The Symbol Variant should correlate to the Color Series!"), GroupSymbol),
                  1, 2, 1, 3);
    // Builds one colour row in the given grid row: caption, panel, auto button and choose button
    // in columns 0 to 3. The new widgets are handed back through the reference parameters.
    auto colourRow = [&](int row, const QString &caption, const char *panel, const char *autoName,
                         const char *changeName, ColorBox *&box, QToolButton *&autoBtn, QToolButton *&changeBtn) {
        box = new ColorBox(QString::fromLatin1(panel), GroupSymbol);
        autoBtn = new QToolButton(GroupSymbol);
        autoBtn->setObjectName(QString::fromLatin1(autoName));
        autoBtn->setText(QStringLiteral("A"));
        autoBtn->setToolTip(QStringLiteral("Quick Set to Ideal Contrast Color"));
        changeBtn = new QToolButton(GroupSymbol);
        changeBtn->setObjectName(QString::fromLatin1(changeName));
        changeBtn->setText(QStringLiteral("..."));
        changeBtn->setToolTip(QStringLiteral("Define any Individual Color"));
        // Both buttons carry the row's caption; their hover texts tell them apart.
        NameControl(caption, autoBtn);
        NameControl(caption, changeBtn);
        sl->addWidget(new QLabel(caption, GroupSymbol), row, 0);
        sl->addWidget(box, row, 1);
        sl->addWidget(autoBtn, row, 2);
        sl->addWidget(changeBtn, row, 3);
    };
    colourRow(2, QStringLiteral("Symbol Color"), "PanelSymbolColor", "btnAutoSetSymbolColor", "btnChangeSymbolColor",
              PanelSymbolColor, btnAutoSetSymbolColor, btnChangeSymbolColor);
    colourRow(3, QStringLiteral("Print Color"), "PanelSymbolBackgroundColor", "btnAutoSetSymbolBackgroundColor",
              "btnChangeSymbolBackgroundColor", PanelSymbolBackgroundColor, btnAutoSetSymbolBackgroundColor,
              btnChangeSymbolBackgroundColor);
    colourRow(4, QStringLiteral("Symbol Variant Color"), "PanelSymbolVariantColor", "btnAutoSetSymbolVariantColor",
              "btnChangeSymbolVariantColor", PanelSymbolVariantColor, btnAutoSetSymbolVariantColor,
              btnChangeSymbolVariantColor);
    // Row 5 holds the realistic preview: shape, effect and a 32 by 32 pixel sample.
    cbRealPrevShape = new QComboBox(GroupSymbol);
    cbRealPrevShape->setObjectName(QStringLiteral("cbRealPrevShape"));
    cbRealPrevShape->setProperty(TranslateItemsProperty, true);
    cbRealPrevShape->setToolTip(QStringLiteral("Real Picture"));
    cbRealPrevEffect = new QComboBox(GroupSymbol);
    cbRealPrevEffect->setObjectName(QStringLiteral("cbRealPrevEffect"));
    cbRealPrevEffect->setProperty(TranslateItemsProperty, true);
    cbRealPrevEffect->setToolTip(QStringLiteral("Effekt on Picture"));
    cbRealPrevEffect->setAccessibleName(QStringLiteral("Effect"));
    ImageRealPreviewDemo = new QLabel(GroupSymbol);
    ImageRealPreviewDemo->setObjectName(QStringLiteral("ImageRealPreviewDemo"));
    ImageRealPreviewDemo->setFixedSize(32, 32);
    ImageRealPreviewDemo->setFrameStyle(QFrame::Box);
    sl->addWidget(FieldLabel(QStringLiteral("Real Preview"), cbRealPrevShape, GroupSymbol), 5, 0);
    sl->addWidget(cbRealPrevShape, 5, 1);
    sl->addWidget(cbRealPrevEffect, 5, 2, 1, 2);
    sl->addWidget(ImageRealPreviewDemo, 5, 4);
    l->addWidget(GroupSymbol);

    auto *warnings = new QGroupBox(QStringLiteral("Info/Warnings"), box);
    auto *wl = new QVBoxLayout(warnings);
    // Every warning label starts hidden. Only the Check*Warning methods show them.
    auto warning = [warnings, wl](const QString &text, const char *name) {
        auto *lb = new QLabel(text, warnings);
        lb->setObjectName(QString::fromLatin1(name));
        lb->setStyleSheet(QStringLiteral("color: red;"));
        lb->hide();
        wl->addWidget(lb);
        return lb;
    };
    LabelWarningSymbol = warning(QStringLiteral("Symbol + Variant combination already in use!"), "LabelWarningSymbol");
    LabelWarningColorAndSeries =
        warning(QStringLiteral("Color Number + Series combination already in use!"), "LabelWarningColorAndSeries");
    LabelWarningRGB = warning(QStringLiteral("Same RGB value already in use! Change by minimum one Number."),
                              "LabelWarningRGB");
    LabelWarningColorNumberEmpty =
        warning(QStringLiteral("Color Number is empty. Enter a valid order number."), "LabelWarningColorNumberEmpty");
    wl->addStretch();
    warnings->setMinimumHeight(90);
    l->addWidget(warnings);

    PageControl = new QTabWidget(box);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The wheel page comes first, then the picture page.
    PageControl->addTab(buildWheelPage(), QStringLiteral("Color from Color Wheel"));
    PageControl->addTab(buildPicturePage(), QStringLiteral("Color from Picture"));
    l->addWidget(PageControl, 1);
    return box;
}

QWidget *TFPaletteEditor::buildWheelPage()
{
    // The wheel and the dialog button both change the selected panel's colour.
    GroupWheel = new QGroupBox(QStringLiteral("Choose Main Color from Color Wheel"));
    GroupWheel->setObjectName(QStringLiteral("GroupWheel"));
    auto *l = new QHBoxLayout(GroupWheel);
    ColorPickerGTK1 = new ColorWheel(GroupWheel);
    ColorPickerGTK1->setToolTip(QStringLiteral("Adjust Color by Color Wheel"));
    btnOpenColorDialog = new QPushButton(QStringLiteral("Choose..."), GroupWheel);
    btnOpenColorDialog->setObjectName(QStringLiteral("btnOpenColorDialog"));
    btnOpenColorDialog->setToolTip(QStringLiteral("Open Color Dialog..."));
    btnOpenColorDialog->setAutoDefault(false);
    l->addWidget(ColorPickerGTK1, 1);
    l->addWidget(btnOpenColorDialog, 0, Qt::AlignBottom);
    return GroupWheel;
}

void TFPaletteEditor::fillStaticCombos()
{
    // m_filling is raised while the combos are filled, so handlers that test it ignore the index
    // changes this causes.
    m_filling = true;
    // The filter's first item, "*" with data -1, matches every series.
    cbFilterListBySeries->addItem(QStringLiteral("*"), -1);
    for (const TSeriesItem &s : GetColorSeriesList()) {
        const QString text = QStringLiteral("%1: %2 %3").arg(s.Manufact, s.Code, s.Title);
        cbColorSeries->addItem(text, s.ID);
        cbFilterListBySeries->addItem(text, s.ID);
    }
    // Preselects the first series coded STD, ignoring case. Combo index i is read against entry i
    // of the list, which holds because the combo's items were added in list order above.
    for (int i = 0; i < cbColorSeries->count(); ++i)
        if (GetColorSeriesList()[size_t(i)].Code.compare(QLatin1String("STD"), Qt::CaseInsensitive) == 0) {
            cbColorSeries->setCurrentIndex(i);
            break;
        }
    cbFilterListBySeries->setCurrentIndex(0);
    // Item 0 is "no variant" and items 1 to 18 are the variant numbers, so a combo index equals
    // the variant value.
    ComboBoxSymboVariant->addItem(QStringLiteral("0 - (no variant)"));
    for (int v = 1; v <= 18; ++v)
        ComboBoxSymboVariant->addItem(QString::number(v));
    for (const TRealPreviewTemplateInfo &t : GetRealPreviewTemplates())
        cbRealPrevShape->addItem(t.Name, t.Index);
    const QStringList effects = RealPreviewEffectNames();
    for (int i = 0; i < effects.size(); ++i)
        cbRealPrevEffect->addItem(effects[i], i);
    m_filling = false;
}

void TFPaletteEditor::fillSymbolCombo()
{
    m_filling = true;
    // One item per character of the current set, so an item index equals a symbol index. With no
    // character set the combo stays empty.
    ComboBoxSymbol->clear();
    if (const TCharacters *c = chars())
        for (QChar ch : c->fcharacterslist)
            ComboBoxSymbol->addItem(QString(ch));
    m_filling = false;
}

void TFPaletteEditor::bindEntryControls()
{
    // Clicking a panel marks it as the one the wheel, RGB text and steppers work on.
    connect(PanelColor, &ColorBox::clicked, this, [this] { SelectColorPanel(PanelColor); });
    connect(PanelColorMulti1, &ColorBox::clicked, this, [this] { SelectColorPanel(PanelColorMulti1); });
    connect(PanelColorMulti2, &ColorBox::clicked, this, [this] { SelectColorPanel(PanelColorMulti2); });
    connect(cbMultiColor, &QCheckBox::toggled, this, [this] { UpdateMultiColorPanels(); });
    // Text that code sets with m_filling raised is not parsed back into a colour.
    connect(ERGB, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            ERGBChange();
    });
    connect(ERGB, &QLineEdit::editingFinished, this, [this] {
        // While an entry is being edited, a text that is not an integer keeps focus in the field.
        if (!IsIntegerText(ERGB->text()) && model.editing())
            ERGB->setFocus();
    });
    for (Stepper *s : {udBrightness, udRed, udGreen, udBlue})
        connect(s, &Stepper::stepped, this, [this, s](bool up) { stepColor(s, up); });
    for (ColorBox *b : {PanelColor, PanelColorMulti1, PanelColorMulti2})
        connect(b, &ColorBox::colorChanged, this, [this, b] {
            if (b == SelectedColorPanel())
                showStepperValues();
        });
    connect(ColorPickerGTK1, &ColorWheel::changed, this, [this](TColor c) { SetSelectedPanelColor(c); });
    connect(btnOpenColorDialog, &QPushButton::clicked, this, [this] {
        ColorBox *panel = SelectedColorPanel();
        // A cancelled dialog gives no value and leaves the panel unchanged.
        const std::optional<QColor> c = palettePrompts().chooseColor(this, qc(panel->color()));
        if (!c)
            return;
        // Sets the panel directly, then shows the colour in wheel, text and steppers and redraws
        // the list.
        panel->setColor(tc(*c));
        ShowSelectedPanelColor();
        refreshList();
    });
    connect(ENumber, &QLineEdit::textChanged, this, [this] { CheckNumberWarning(model.selectedRow); });
    connect(cbColorSeries, &QComboBox::currentIndexChanged, this, [this] { CheckNumberWarning(model.selectedRow); });
    // Variant items show the chosen symbol, so they are redrawn on every change, even during
    // filling. The duplicate check waits until filling ends.
    connect(ComboBoxSymbol, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            CheckSymbolWarning(model.selectedRow);
        ComboBoxSymboVariant->update();
    });
    connect(ComboBoxSymboVariant, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        // A new variant resets the variant colour to its automatic value before the duplicate
        // check runs.
        autoVariantColor();
        CheckSymbolWarning(model.selectedRow);
    });
    connect(btnChangeSymbol, &QToolButton::clicked, this, [this] {
        // Works on the entry being edited, else on the selected one. With neither, nothing
        // happens.
        const TColorInfo *e = model.editing() ? model.editedEntry() : model.selectedEntry();
        if (!e)
            return;
        TFChangeCharacter *chooser = FChangeCharacter();
        // The used symbols come from this palette, and choosing one of them is allowed.
        chooser->PrepareUsedListFromPalette(&model.Palette);
        chooser->setAllowUsedSymbols(true);
        chooser->setInitialSymbolIndex(e->symbolIndex);
        if (chooser->exec() != QDialog::Accepted)
            return;
        // An index the combo does not have clears the selection to -1.
        ComboBoxSymbol->setCurrentIndex(chooser->SelectedSymbolIndex() < ComboBoxSymbol->count()
                                            ? chooser->SelectedSymbolIndex()
                                            : -1);
        CheckSymbolWarning(model.selectedRow);
        refreshList();
    });
    // The list and both drawn combos show these colours, so all three are repainted after any
    // symbol-side colour change.
    auto after = [this] {
        refreshList();
        ComboBoxSymbol->update();
        ComboBoxSymboVariant->update();
    };
    connect(btnAutoSetSymbolColor, &QToolButton::clicked, this, [this, after] {
        if (model.Palette.isEmpty() || model.selectedRow < 0)
            return;
        // Black or white for the main colour, chosen with the document's black/white level.
        PanelSymbolColor->setColor(GetBlackOrWhiteForColor(PanelColor->color(), bwLevel()));
        after();
    });
    connect(btnAutoSetSymbolBackgroundColor, &QToolButton::clicked, this, [this, after] {
        // The print colour becomes a copy of the main colour.
        PanelSymbolBackgroundColor->setColor(PanelColor->color());
        after();
    });
    connect(btnAutoSetSymbolVariantColor, &QToolButton::clicked, this, [this, after] {
        autoVariantColor();
        after();
    });
    for (ColorBox *panel : {PanelSymbolColor, PanelSymbolBackgroundColor, PanelSymbolVariantColor}) {
        // Pairs each panel with its own choose button.
        QToolButton *b = panel == PanelSymbolColor             ? btnChangeSymbolColor
                         : panel == PanelSymbolBackgroundColor ? btnChangeSymbolBackgroundColor
                                                               : btnChangeSymbolVariantColor;
        connect(b, &QToolButton::clicked, this, [this, panel, after] {
            if (model.Palette.isEmpty() || model.selectedRow < 0)
                return;
            if (const std::optional<QColor> c = palettePrompts().chooseColor(this, qc(panel->color()))) {
                panel->setColor(tc(*c));
                after();
            }
        });
    }
    // The sample's hover text names the shape's stitch kind and both indices. For example, shape
    // data 2 and effect data 1 give "Template: <kind> (2), Effect: 1".
    auto previewHint = [this] {
        ImageRealPreviewDemo->setToolTip(QStringLiteral("Template: %1 (%2), Effect: %3")
                                             .arg(GetStitchKindName(cbRealPrevShape->currentData().toInt()))
                                             .arg(cbRealPrevShape->currentData().toInt())
                                             .arg(cbRealPrevEffect->currentData().toInt()));
    };
    connect(cbRealPrevShape, &QComboBox::currentIndexChanged, this, previewHint);
    connect(cbRealPrevEffect, &QComboBox::currentIndexChanged, this, previewHint);
}

// ---- showing an entry ---------------------------------------------------------------

void TFPaletteEditor::fillColorValues(int row)
{
    // m_filling stays raised while the controls are set so their change handlers do nothing. Every
    // return path lowers it again.
    m_filling = true;
    // An empty palette resets every control to neutral values and hides all warnings.
    if (model.Palette.isEmpty()) {
        PanelColor->setColor(TColor(0x808080));
        ColorPickerGTK1->setColor(TColor(0x808080));
        PanelSymbolColor->setColor(TColor(0));
        for (ColorBox *b : {PanelSymbolBackgroundColor, PanelSymbolVariantColor, PanelColorMulti1, PanelColorMulti2})
            b->setColor(kButtonFace);
        cbMultiColor->setChecked(false);
        for (QLineEdit *e : {ENumber, ERGB, EColorEN, EColorDE, EColorFR})
            e->clear();
        ComboBoxSymbol->setCurrentIndex(-1);
        ComboBoxSymboVariant->setCurrentIndex(-1);
        lbSymbolFont->clear();
        m_filling = false;
        // Called after m_filling is lowered, so hiding the multi panels can move the selection
        // back to the main panel.
        UpdateMultiColorPanels();
        for (QLabel *l : {LabelWarningSymbol, LabelWarningColorAndSeries, LabelWarningRGB, LabelWarningColorNumberEmpty})
            l->hide();
        return;
    }
    // A row without a palette entry leaves the controls as they were.
    const int index = model.RowToPaletteIndex(row);
    if (index < 0) {
        m_filling = false;
        return;
    }
    const TColorInfo e = model.Palette[index];
    ENumber->setText(e.colorID);
    EColorEN->setText(e.colorNameEN);
    EColorDE->setText(e.colorNameDE);
    EColorFR->setText(e.colorNameFR);
    ERGB->setText(RGBText(KeyColor(e.matchColor)));
    lbSymbolFont->setText(e.symbolFont);
    PanelColor->setColor(KeyColor(e.matchColor));
    ColorPickerGTK1->setColor(KeyColor(e.matchColor));
    PanelSymbolColor->setColor(KeyColor(e.symbolColor));
    PanelSymbolBackgroundColor->setColor(KeyColor(e.symbolBackgroundColor));
    PanelSymbolVariantColor->setColor(KeyColor(e.symbolVariantColor));
    PanelColorMulti1->setColor(KeyColor(e.colorMulti1));
    PanelColorMulti2->setColor(KeyColor(e.colorMulti2));
    cbMultiColor->setChecked(e.colorIsMulti == 1);
    // A symbol out of range shows as no selection. A variant out of range shows as item 0, no
    // variant.
    ComboBoxSymbol->setCurrentIndex(e.symbolIndex >= 0 && e.symbolIndex < ComboBoxSymbol->count() ? e.symbolIndex : -1);
    cbActive->setChecked(e.active == 1);
    ComboBoxSymboVariant->setCurrentIndex(
        e.symbolVariant >= 0 && e.symbolVariant < ComboBoxSymboVariant->count() ? e.symbolVariant : 0);
    SelectSeriesOfEntry(e);
    const int shape = cbRealPrevShape->findData(GetStitchKind(e.colorRealPreviewPicIndex));
    // findData gives -1 for an unknown shape or effect, which max turns into the first item.
    cbRealPrevShape->setCurrentIndex(std::max(0, shape));
    const int effect = cbRealPrevEffect->findData(e.colorEffectGlitter);
    cbRealPrevEffect->setCurrentIndex(std::max(0, effect));
    m_filling = false;
    UpdateMultiColorPanels();
    // Each entry starts with the main panel selected. Then symbol, number and colour duplicates
    // are checked for it.
    SelectColorPanel(PanelColor);
    CheckSymbolWarning(row);
    CheckNumberWarning(row);
    CheckColorWarning(index);
}

void TFPaletteEditor::SelectSeriesOfEntry(const TColorInfo &e)
{
    // Tries the stored series id, then the stored series code, then STD. If none is found, id
    // stays -1, findData returns -1 and the combo is cleared.
    const std::vector<TSeriesItem> series = GetColorSeriesList();
    TSeriesItem item;
    int id = -1;
    if (e.colorSeriesMarker >= 0 && FindColorSeriesById(series, e.colorSeriesMarker, item))
        id = item.ID;
    else if (!e.colorSeries.isEmpty() && FindColorSeriesByCode(series, e.colorSeries, item))
        id = item.ID;
    else if (FindColorSeriesByCode(series, QStringLiteral("STD"), item))
        id = item.ID;
    cbColorSeries->setCurrentIndex(cbColorSeries->findData(id));
}

TColorInfo TFPaletteEditor::CollectEntryFromControls() const
{
    // Starts from the entry being edited, so fields without a control keep their stored values.
    // Without one it starts from a default entry.
    const TColorInfo *base = model.editedEntry();
    TColorInfo e = base ? *base : TColorInfo();
    e.colorID = ENumber->text().trimmed();
    e.matchColor = ColorKey(PanelColor->color());
    e.symbolIndex = ComboBoxSymbol->currentIndex();
    e.active = cbActive->isChecked() ? 1 : 0;
    e.colorNameEN = EColorEN->text().trimmed();
    e.colorNameDE = EColorDE->text().trimmed();
    e.colorNameFR = EColorFR->text().trimmed();
    // The display name prefers DE, then EN, then FR, then the colour number. For example, only EN
    // "Red" with number "321" gives "Red", and no names at all give "321".
    e.colorName = !e.colorNameDE.isEmpty() ? e.colorNameDE
                  : !e.colorNameEN.isEmpty() ? e.colorNameEN
                  : !e.colorNameFR.isEmpty() ? e.colorNameFR
                                             : e.colorID;
    // No selection (-1) is stored as variant 0.
    e.symbolVariant = std::max(0, ComboBoxSymboVariant->currentIndex());
    e.symbolColor = ColorKey(PanelSymbolColor->color());
    e.symbolBackgroundColor = ColorKey(PanelSymbolBackgroundColor->color());
    e.symbolVariantColor = ColorKey(PanelSymbolVariantColor->color());
    e.colorIsMulti = cbMultiColor->isChecked() ? 1 : 0;
    // A single colour stores the main colour in both multi slots, so those fields always hold a
    // colour.
    e.colorMulti1 = e.colorIsMulti ? ColorKey(PanelColorMulti1->color()) : e.matchColor;
    e.colorMulti2 = e.colorIsMulti ? ColorKey(PanelColorMulti2->color()) : e.matchColor;
    e.colorRealPreviewPicIndex = GetStitchKind(cbRealPrevShape->currentData().toInt());
    e.colorEffectGlitter = cbRealPrevEffect->currentIndex() < 0 ? 0 : cbRealPrevEffect->currentData().toInt();
    // Without a series selection the marker becomes 0 and the code STD. With one, the marker is
    // the item's id and the code falls back to STD only when that id is not found.
    if (cbColorSeries->currentIndex() < 0) {
        e.colorSeriesMarker = 0;
        e.colorSeries = QStringLiteral("STD");
    } else {
        e.colorSeriesMarker = cbColorSeries->currentData().toInt();
        TSeriesItem item;
        e.colorSeries = FindColorSeriesById(GetColorSeriesList(), e.colorSeriesMarker, item) ? item.Code
                                                                                              : QStringLiteral("STD");
    }
    return e;
}

// ---- colour panels ------------------------------------------------------------------

void TFPaletteEditor::SelectColorPanel(ColorBox *panel)
{
    // Exactly one of the three panels is marked afterwards.
    for (ColorBox *b : {PanelColor, PanelColorMulti1, PanelColorMulti2})
        b->setMarked(b == panel);
    ShowSelectedPanelColor();
}

ColorBox *TFPaletteEditor::SelectedColorPanel() const
{
    // The main panel counts as selected when neither multi panel is marked.
    for (ColorBox *b : {PanelColorMulti1, PanelColorMulti2})
        if (b->marked())
            return b;
    return PanelColor;
}

void TFPaletteEditor::ShowSelectedPanelColor()
{
    const TColor c = SelectedColorPanel()->color();
    ColorPickerGTK1->setColor(c);
    // The previous m_filling is kept, so a call made during filling does not end the filling
    // early. The text set here is not parsed back.
    const bool filling = m_filling;
    m_filling = true;
    ERGB->setText(RGBText(c));
    m_filling = filling;
    showStepperValues();
}

// Brightness is shown as the strongest component, the one its steps scale.
void TFPaletteEditor::showStepperValues()
{
    const TColor c = SelectedColorPanel()->color();
    udRed->setValue(c.red());
    udGreen->setValue(c.green());
    udBlue->setValue(c.blue());
    udBrightness->setValue(std::max({c.red(), c.green(), c.blue()}));
}

void TFPaletteEditor::UpdateMultiColorPanels()
{
    const bool multi = cbMultiColor->isChecked();
    PanelColorMulti1->setVisible(multi);
    PanelColorMulti2->setVisible(multi);
    // Hiding the multi panels moves the selection back to the main panel, so no edit goes to a
    // hidden panel.
    if (!multi && SelectedColorPanel() != PanelColor)
        SelectColorPanel(PanelColor);
}

void TFPaletteEditor::SetMainColor(TColor c)
{
    // A print colour that still equals the old main colour follows the new one. A print colour set
    // to anything else is kept.
    if (PanelSymbolBackgroundColor->color() == PanelColor->color())
        PanelSymbolBackgroundColor->setColor(c);
    PanelColor->setColor(c);
}

void TFPaletteEditor::SetSelectedPanelColor(TColor c)
{
    // Only the main panel goes through SetMainColor with its print-colour rule; a multi panel is
    // set as it is.
    if (SelectedColorPanel() == PanelColor)
        SetMainColor(c);
    else
        SelectedColorPanel()->setColor(c);
    const bool filling = m_filling;
    m_filling = true;
    ERGB->setText(RGBText(c));
    m_filling = filling;
    // Only the main colour is checked for duplicates. -1 lets CheckColorWarning choose which entry
    // to leave out.
    if (SelectedColorPanel() == PanelColor)
        CheckColorWarning(-1);
    refreshList();
}

void TFPaletteEditor::SetSelectedPanelRGB(int r, int g, int b)
{
    SetSelectedPanelColor(TColor::fromRgb(r, g, b));
    // The wheel is set here because SetSelectedPanelColor does not move it.
    ColorPickerGTK1->setColor(TColor::fromRgb(r, g, b));
}

void TFPaletteEditor::ERGBChange()
{
    // Clears the red background first. A text that does not parse leaves the colour unchanged.
    ERGB->setStyleSheet(QString());
    int r = 0, g = 0, b = 0;
    if (!ParseRGBText(ERGB->text(), r, g, b))
        return;
    const TColor c = TColor::fromRgb(r, g, b);
    SelectedColorPanel()->setColor(c);
    ColorPickerGTK1->setColor(c);
    if (SelectedColorPanel() == PanelColor)
        CheckColorWarning(-1);
    // The list redraw is requested through the timer instead of being done at once.
    TimerRequestRefresh.start();
}

// Sets the text, the main panel and the wheel. The text change also runs ERGBChange unless
// m_filling is raised.
void TFPaletteEditor::setRGBFromPick(TColor c)
{
    ERGB->setText(RGBText(c));
    PanelColor->setColor(c);
    ColorPickerGTK1->setColor(c);
}

void TFPaletteEditor::stepColor(Stepper *which, bool up)
{
    // Steps work only while an entry is being edited and the RGB text parses. The current values
    // come from that text, not from the panel.
    if (!model.editing())
        return;
    int r = 0, g = 0, b = 0;
    if (!ParseRGBText(ERGB->text(), r, g, b))
        return;
    // Any stepper that is not R, G or B is the brightness stepper, which changes all three
    // components together.
    if (which == udRed)
        r = StepComponent(r, up);
    else if (which == udGreen)
        g = StepComponent(g, up);
    else if (which == udBlue)
        b = StepComponent(b, up);
    else
        StepBrightness(r, g, b, up);
    SetSelectedPanelRGB(r, g, b);
}

void TFPaletteEditor::autoVariantColor()
{
    // Combines the main colour, the variant index (0 for none, -1 when nothing is chosen) and the
    // document's level.
    PanelSymbolVariantColor->setColor(
        PaletteAutoVariantColor(PanelColor->color(), ComboBoxSymboVariant->currentIndex(), bwLevel()));
}

// ---- live warnings ------------------------------------------------------------------

void TFPaletteEditor::CheckColorWarning(int except)
{
    // Both signs of the warning are reset first, so each check starts clean.
    ERGB->setStyleSheet(QString());
    LabelWarningRGB->hide();
    if (model.Palette.isEmpty())
        return;
    if (except < 0)
        except = model.editing() ? model.editIndex : model.selectedIndex();
    if (model.colorInUse(ColorKey(PanelColor->color()), except)) {
        ERGB->setStyleSheet(QStringLiteral("background: red;"));
        LabelWarningRGB->show();
    }
}

void TFPaletteEditor::CheckSymbolWarning(int row)
{
    LabelWarningSymbol->hide();
    if (model.Palette.isEmpty())
        return;
    // While editing, symbol and variant come from the controls. Otherwise they come from the row's
    // stored entry. In both cases the entry's own index is left out of the search.
    const int index = model.editing() ? model.editIndex : model.RowToPaletteIndex(row);
    int symbol = 0, variant = 0;
    if (model.editing()) {
        // With no symbol chosen there is nothing to compare.
        if (ComboBoxSymbol->currentIndex() < 0)
            return;
        symbol = ComboBoxSymbol->currentIndex();
        variant = std::max(0, ComboBoxSymboVariant->currentIndex());
    } else {
        if (index < 0)
            return;
        symbol = model.Palette[index].symbolIndex;
        variant = model.Palette[index].symbolVariant;
    }
    LabelWarningSymbol->setVisible(model.symbolInUse(symbol, variant, index));
}

void TFPaletteEditor::CheckNumberWarning(int row)
{
    LabelWarningColorAndSeries->hide();
    // Skipped during filling; fillColorValues runs it once filling is done.
    if (model.Palette.isEmpty() || m_filling)
        return;
    const int index = model.editing() ? model.editIndex : model.RowToPaletteIndex(row);
    QString number;
    int series = 0;
    if (model.editing()) {
        number = ENumber->text().trimmed();
        const TColorInfo *e = model.editedEntry();
        // Without a series selection, the edited entry's stored marker is used, or 0 if there is
        // none.
        series = cbColorSeries->currentIndex() >= 0 ? cbColorSeries->currentData().toInt()
                                                    : (e ? e->colorSeriesMarker : 0);
    } else {
        if (index < 0)
            return;
        number = model.Palette[index].colorID;
        series = model.Palette[index].colorSeriesMarker;
    }
    // An empty number shows its own warning instead of running the duplicate check.
    LabelWarningColorNumberEmpty->setVisible(number.trimmed().isEmpty());
    if (!number.trimmed().isEmpty())
        LabelWarningColorAndSeries->setVisible(model.numberInUse(number, series, index));
}

// ---- drawing ------------------------------------------------------------------------

void TFPaletteEditor::drawCell(QPainter &p, int row, int column, const QRect &rect) const
{
    // Every cell uses 11-pixel Tahoma.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    p.setFont(font);
    if (model.Palette.isEmpty()) {
        p.fillRect(rect, palette().color(QPalette::Base));
        if (column == 0) {
            p.setPen(Qt::gray);
            // The empty-palette text is drawn across the whole grid viewport, from column 0's
            // cell. Other cells only get the base colour.
            p.drawText(Grid->viewport()->rect(), Qt::AlignCenter, messagePaletteEmpty.isEmpty()
                                                                      ? QStringLiteral("Palette is empty")
                                                                      : messagePaletteEmpty);
        }
        return;
    }
    const int index = model.RowToPaletteIndex(row);
    if (index < 0) {
        p.fillRect(rect, palette().color(QPalette::Base));
        return;
    }
    const TColorInfo &e = model.Palette[index];
    const bool selected = row == model.selectedRow;
    // The selected row shows the controls' colours while it is being edited, so changes appear in
    // the list before they are stored.
    const bool live = selected && model.editing();
    const TColor cell = live ? PanelColor->color() : KeyColor(e.matchColor);
    // Column 0 of the selected row gets a fixed selection fill instead of the cell colour.
    p.fillRect(rect, selected && column == 0 ? QColor(65, 105, 225) : qc(cell));
    const TColor text = live ? PanelSymbolColor->color() : KeyColor(e.symbolColor);
    const TColor variant = live ? PanelSymbolVariantColor->color() : KeyColor(e.symbolVariantColor);
    p.setPen(qc(text));
    // The text baseline sits 4 pixels below the top plus the font ascent.
    const QPoint at = rect.topLeft() + QPoint(2, 4 + p.fontMetrics().ascent());
    switch (column) {
    // Without a document the name language is 0.
    case 0: p.drawText(at, GetColorDisplayName(e, StitchDoc ? StitchDoc->ColorNameLanguage : 0)); break;
    case 1: p.drawText(at, e.colorID); break;
    case 2: p.drawText(at, RGBText(cell)); break;
    case 4: p.drawText(at, QString::number(e.symbolVariant)); break;
    case 5: {
        QString series = e.colorSeries;
        TSeriesItem item;
        if (series.isEmpty())
            series = FindColorSeriesById(GetAllColorSeries(), e.colorSeriesMarker, item) ? item.Code
                                                                                          : QStringLiteral("STD");
        p.drawText(at, series);
        break;
    }
    case 6:
        if (e.active == 1)
            p.drawText(at, QStringLiteral("X"));
        break;
    case 3: {
        const TCharacters *c = chars();
        // A symbol index out of range, or no character set, shows as "?".
        const QString symbol = e.symbolIndex >= 0 && c && e.symbolIndex < c->fcharacterslist.size()
                                   ? QString(c->fcharacterslist[e.symbolIndex])
                                   : QStringLiteral("?");
        QFont sf(c ? c->FontSettings().FontName : QString());
        sf.setBold(c && (c->FontSettings().FontStyle & fsBold));
        // The symbol font fills the cell height minus 6, at least 8; a 20-pixel cell gives 14.
        sf.setPixelSize(std::max(8, rect.height() - 6));
        sf.setStyleStrategy(QFont::NoAntialias);
        TSymbolVariantInfo info;
        const bool hasVariant = e.symbolVariant >= 1 && FindSymbolVariant(e.symbolVariant, info);
        auto drawSymbol = [&] {
            p.setFont(sf);
            p.setPen(qc(text));
            p.drawText(rect, Qt::AlignCenter, symbol);
        };
        auto drawMark = [&] {
            // The mark is drawn as one character, the variant's SymbolCode, in the mark font at
            // the symbol's size.
            QFont mf(QStringLiteral("BrandelArtSymbols200"));
            mf.setPixelSize(sf.pixelSize());
            p.setFont(mf);
            p.setPen(qc(variantDrawColor(variant, cell, info)));
            p.drawText(rect, Qt::AlignCenter, QString(QChar(info.SymbolCode)));
        };
        // The mark goes under the symbol, or over it when the variant has DrawAbove set.
        if (hasVariant && !info.DrawAbove)
            drawMark();
        drawSymbol();
        if (hasVariant && info.DrawAbove)
            drawMark();
        break;
    }
    default: break;
    }
}

void TFPaletteEditor::drawSymbolItem(QPainter &p, const QRect &rect, int index) const
{
    const TCharacters *c = chars();
    if (!c || index < 0 || index >= c->fcharacterslist.size())
        return;
    const TColorInfo *own = model.editing() ? model.editedEntry() : model.selectedEntry();
    // A symbol is taken when another entry uses it; the entry's own symbol never counts. Taken
    // symbols are drawn grey on white, free ones in the symbol colour on the main colour.
    const bool taken = (!own || own->symbolIndex != index) && model.CheckSymbolIsUsed(index);
    p.fillRect(rect, taken ? QColor(Qt::white) : qc(PanelColor->color()));
    QFont f(c->FontSettings().FontName);
    f.setBold(c->FontSettings().FontStyle & fsBold);
    // The font is 2 pixels less than the item height, at least 6.
    f.setPixelSize(std::max(6, rect.height() - 2));
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(taken ? QColor(176, 176, 176) : qc(PanelSymbolColor->color()));
    p.drawText(rect, Qt::AlignCenter, QString(c->fcharacterslist[index]));
}

void TFPaletteEditor::drawVariantItem(QPainter &p, const QRect &rect, int v) const
{
    // -1, no selection, draws nothing.
    if (v < 0)
        return;
    const TCharacters *c = chars();
    // Every variant item shows the symbol currently chosen in the symbol combo, so the list
    // previews each variant on that symbol.
    const int s = ComboBoxSymbol->currentIndex();
    const QString symbol = c && s >= 0 && s < c->fcharacterslist.size() ? QString(c->fcharacterslist[s])
                                                                         : QStringLiteral("?");
    p.fillRect(rect, qc(PanelColor->color()));
    QFont f(c ? c->FontSettings().FontName : QString());
    f.setPixelSize(std::max(6, rect.height() - 2));
    f.setStyleStrategy(QFont::NoAntialias);
    TSymbolVariantInfo info;
    // Item 0 and unknown variants draw the symbol without a mark.
    const bool hasVariant = v > 0 && FindSymbolVariant(v, info);
    auto drawSymbol = [&] {
        p.setFont(f);
        p.setPen(qc(PanelSymbolColor->color()));
        p.drawText(rect, Qt::AlignCenter, symbol);
    };
    auto drawMark = [&] {
        QFont mf(QStringLiteral("BrandelArtSymbols200"));
        mf.setPixelSize(rect.height());
        p.setFont(mf);
        p.setPen(qc(variantDrawColor(PanelSymbolVariantColor->color(), PanelColor->color(), info)));
        p.drawText(rect, Qt::AlignCenter, QString(QChar(info.SymbolCode)));
    };
    if (hasVariant && !info.DrawAbove)
        drawMark();
    drawSymbol();
    if (hasVariant && info.DrawAbove)
        drawMark();
    // The variant number is drawn last, at the left, over the preview.
    p.setPen(Qt::black);
    p.setFont(QFont());
    p.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::number(v));
}
