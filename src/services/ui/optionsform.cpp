// The general settings dialog: its pages and controls.
#include "services/ui/optionsform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "document/base/utils.h"
#include "platform/help.h"
#include "services/ui/fieldnames.h"
#include "services/ui/translationmanagervcl.h"
#include "services/ui/visualstyle.h"

// Starts null; nothing in this file assigns it.
TFOptions *FOptions = nullptr;

namespace {

// A picture that reacts to a click like its "..." button.
class ClickableImage : public QLabel {
public:
    using QLabel::QLabel;
    // Runs on a left-button press. While it is empty, clicks do nothing.
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // Only the left button counts, and only when a callback is set; other presses are ignored.
        if (e->button() == Qt::LeftButton && onClick)
            onClick();
    }
};

// Makes a narrow line edit whose QIntValidator rejects keystrokes that cannot form a number in
// [lo, hi]. The validator is a child of the edit and is deleted with it. Partial input is still
// accepted as intermediate text: in the 30–300 symbol-size field, "3" is allowed while typing, so
// the field can hold a value below lo.
QLineEdit *intEdit(QWidget *parent, const char *name, int lo, int hi)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1StringView(name));
    e->setValidator(new QIntValidator(lo, hi, e));
    e->setMaximumWidth(70);
    return e;
}

// A caption; the field it stands beside is named by it for screen readers.
QLabel *label(const QString &text, QWidget *parent, QWidget *field = nullptr)
{
    auto *l = new QLabel(text, parent);
    // With a null field the label gets no buddy, so it names nothing for screen readers and its
    // accelerator moves no focus.
    l->setBuddy(field);
    return l;
}

// Builds a titled group box with one radio button per item. The buttons are joined in a
// QButtonGroup that is a child of the box and numbered by item order; for English, German and
// French the ids are 0, 1 and 2. No button is checked here. The box is the only handle returned.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &title, const QStringList &items)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1StringView(name));
    auto *lay = new QVBoxLayout(g);
    auto *group = new QButtonGroup(g);
    int id = 0;
    for (const QString &item : items) {
        auto *r = new QRadioButton(item, g);
        group->addButton(r, id++);
        lay->addWidget(r);
    }
    return g;
}

}  // namespace

TFOptions::TFOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FOptions"));
    setWindowTitle(QStringLiteral("General Settings"));
    // CustomizeWindowHint with only a title hint leaves out the close button, so the dialog is
    // closed through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Tabs are added in build order, which fixes the page indices that HelpContextOfPage relies
    // on: 0 General, 1 Palette, 2 Print, 3 Bitmap, 4 Banner, 5 Label and 6 AI.
    buildGeneralPage();
    buildPalettePage();
    buildPrintPage();
    buildBitmapPage();
    buildBannerPage();
    buildLabelPage();
    buildAiPage();

    BHelp = new QPushButton(QStringLiteral("Help"), this);
    BHelp->setObjectName(QStringLiteral("BHelp"));
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonDefault = new QPushButton(QStringLiteral("Reset to default"), this);
    ButtonDefault->setObjectName(QStringLiteral("ButtonDefault"));
    connect(BHelp, &QPushButton::clicked, this,
            [this] { help::ShowHelpContext(HelpContextOfPage(PageControl1->currentIndex())); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        // OK copies the controls into the settings before accept. Cancel only rejects and never
        // calls ApplySettings.
        ApplySettings();
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonDefault, &QPushButton::clicked, this, &TFOptions::ButtonDefaultClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BHelp);
    buttons->addStretch();
    buttons->addWidget(ButtonDefault);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PageControl1, 1);
    lay->addLayout(buttons);

    // The pickers are function members, so every dialog the page code opens goes through them. The
    // constructor installs versions backed by the standard Qt dialogs. The colour picker returns
    // nullopt when the user cancels, which QColorDialog signals with an invalid colour.
    ChooseColor = [this](const QColor &current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    // Returns an empty string when the user cancels.
    ChooseFolder = [this](const QString &start) { return QFileDialog::getExistingDirectory(this, QString(), start); };
    ChoosePictureFile = [this] {
        // Only the caption of the filter is translated; the list of extensions is appended
        // unchanged.
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral("Pictures")) +
                                                QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff)"));
    };
    // Errors appear as a warning box that carries the dialog's title.
    ShowError = [this](const QString &text) { QMessageBox::warning(this, windowTitle(), text); };
}

int TFOptions::HelpContextOfPage(int page) const
{
    static const int contexts[] = {3710, 3720, 3730, 3750, 3760, 3740, 3745};
    // The index is the tab index. For example, tab 3 (Bitmap) gives 3750, and tab 6 (AI) gives
    // 3745. Any index outside 0–6, such as −1 when no tab is current, gives 3700. The bound 7
    // matches both the array length and the number of tabs.
    return (page >= 0 && page < 7) ? contexts[page] : 3700;
}

void TFOptions::paintShape(QFrame *shape, TColor color)
{
    // The swatch shows the colour as its style-sheet background, with a black border.
    shape->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); border: 1px solid black;")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    // The raw colour value is stored as the dynamic property "vmColor", so it can be read back
    // from the swatch later.
    shape->setProperty("vmColor", color.value);
}

void TFOptions::buildGeneralPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabGeneral"));
    // Captions go in column 0 and fields span columns 1 to 3. `row` advances through the
    // post-increment in the last call of each row.
    auto *form = new QGridLayout(page);
    int row = 0;

    EPath = new QLineEdit(page);
    EPath->setObjectName(QStringLiteral("EPath"));
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    NameControl(QStringLiteral("Choose folder"), SpeedButton1);
    LPath = new QLabel(page);
    LPath->setObjectName(QStringLiteral("LPath"));
    LPath->setMinimumWidth(100);
    // The Ignored horizontal policy stops a long text in this label from widening the dialog; the
    // minimum width of 100 still keeps it visible.
    LPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // EPathChange runs on every text change, typed or set from code, including the change made by
    // the folder chooser below.
    connect(EPath, &QLineEdit::textChanged, this, &TFOptions::EPathChange);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        // The folder dialog opens at the current path. Cancelling returns an empty string, and the
        // path is then left unchanged.
        const QString dir = ChooseFolder(EPath->text());
        if (!dir.isEmpty())
            EPath->setText(dir);
    });
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(EPath, 1);
    pathRow->addWidget(SpeedButton1);
    form->addWidget(label(QStringLiteral("Library path "), page, EPath), row, 0);
    form->addLayout(pathRow, row++, 1, 1, 3);
    form->addWidget(LPath, row++, 1, 1, 3);

    EditDefTitle = new QLineEdit(page);
    EditDefTitle->setObjectName(QStringLiteral("EditDefTitle"));
    form->addWidget(label(QStringLiteral("Default Title"), page, EditDefTitle), row, 0);
    form->addWidget(EditDefTitle, row++, 1, 1, 3);
    EditSubTitle = new QLineEdit(page);
    EditSubTitle->setObjectName(QStringLiteral("EditSubTitle"));
    form->addWidget(label(QStringLiteral("Sub Title"), page, EditSubTitle), row, 0);
    form->addWidget(EditSubTitle, row++, 1, 1, 3);
    MemoBookInfo = new QTextEdit(page);
    MemoBookInfo->setObjectName(QStringLiteral("MemoBookInfo"));
    // Rich text is accepted, so book info pasted with formatting keeps it.
    MemoBookInfo->setAcceptRichText(true);
    // Stored book info may name pictures; nothing outside is loaded for it.
    m_bookInfo = new TRichTextDocument(MemoBookInfo);
    MemoBookInfo->setDocument(m_bookInfo);
    MemoBookInfo->setMaximumHeight(70);
    form->addWidget(label(QStringLiteral("Book info "), page, MemoBookInfo), row, 0, Qt::AlignTop);
    form->addWidget(MemoBookInfo, row++, 1, 1, 3);
    EditTitleHead = new QLineEdit(page);
    EditTitleHead->setObjectName(QStringLiteral("EditTitleHead"));
    form->addWidget(label(QStringLiteral("Title Page Header"), page, EditTitleHead), row, 0);
    form->addWidget(EditTitleHead, row++, 1, 1, 3);
    EditCopyright = new QLineEdit(page);
    EditCopyright->setObjectName(QStringLiteral("EditCopyright"));
    form->addWidget(label(QStringLiteral("Bottom Text"), page, EditCopyright), row, 0);
    form->addWidget(EditCopyright, row++, 1, 1, 3);
    EditUrl = new QLineEdit(page);
    EditUrl->setObjectName(QStringLiteral("EditUrl"));
    form->addWidget(label(QStringLiteral("URL"), page, EditUrl), row, 0);
    form->addWidget(EditUrl, row++, 1, 1, 3);

    // Builds one colour row in grid row r: caption, colour swatch and "..." button. The caption
    // gets no buddy; the button's accessible name carries the caption instead.
    auto colorRow = [&](QGridLayout *g, int r, const QString &text, const char *shapeName, const char *buttonName,
                        QFrame **shape, QToolButton **button) {
        *shape = new QFrame(page);
        (*shape)->setObjectName(QLatin1StringView(shapeName));
        (*shape)->setFixedSize(40, 18);
        *button = new QToolButton(page);
        (*button)->setObjectName(QLatin1StringView(buttonName));
        (*button)->setText(QStringLiteral("..."));
        // The colour button carries the row's caption: "..." says nothing.
        (*button)->setToolTip(QStringLiteral("Choose color"));
        // NameControl keeps an existing tooltip, so the hover text stays "Choose color" while the
        // accessible name becomes the row caption, for example "Thin Grid".
        NameControl(text, *button);
        g->addWidget(label(text, page), r, 0);
        g->addWidget(*shape, r, 1);
        g->addWidget(*button, r, 2);
    };
    auto *display = new QGroupBox(QStringLiteral("Display Grid"), page);
    auto *dg = new QGridLayout(display);
    // The display group holds two rows, thin and every tenth line. The print group below holds
    // three: thin, medium and thick.
    colorRow(dg, 0, QStringLiteral("Thin Grid"), "ShapeGridlinesClr", "SpeedButtonGridLinesClr", &ShapeGridlinesClr,
             &SpeedButtonGridLinesClr);
    colorRow(dg, 1, QStringLiteral("Every 10th Grid"), "ShapeGrid10LineClr", "SpeedButtonGrid10LineClr",
             &ShapeGrid10LineClr, &SpeedButtonGrid10LineClr);
    auto *printed = new QGroupBox(QStringLiteral("Printed Grid"), page);
    auto *pg = new QGridLayout(printed);
    colorRow(pg, 0, QStringLiteral("Thin Grid"), "ShapeGridPrintThinLineClr", "sbShapeGridPrintThinLineClr",
             &ShapeGridPrintThinLineClr, &sbShapeGridPrintThinLineClr);
    colorRow(pg, 1, QStringLiteral("Medium Grid"), "ShapeGridPrintMediumLineClr", "sbShapeGridPrintMediumLineClr",
             &ShapeGridPrintMediumLineClr, &sbShapeGridPrintMediumLineClr);
    colorRow(pg, 2, QStringLiteral("Thick Grid"), "ShapeGridPrintThickLineClr", "sbShapeGridPrintThickLineClr",
             &ShapeGridPrintThickLineClr, &sbShapeGridPrintThickLineClr);
    // The document is looked up at each call, not when the page is built, so every click works on
    // the document that is current at that moment.
    auto doc = [] { return StitchDoc.get(); };
    // Each button gives pickColor its swatch plus a getter and a setter for one colour of the
    // document. The lambdas capture the doc helper by copy and use `this` only for pickColor.
    connect(SpeedButtonGridLinesClr, &QToolButton::clicked, this, [=, this] {
        pickColor(ShapeGridlinesClr, [=] { return doc()->GridLinesColor(); },
                  [=](TColor c) { doc()->setGridLinesColor(c); });
    });
    connect(SpeedButtonGrid10LineClr, &QToolButton::clicked, this, [=, this] {
        pickColor(ShapeGrid10LineClr, [=] { return doc()->Grid10LineColor(); },
                  [=](TColor c) { doc()->setGrid10LineColor(c); });
    });
    connect(sbShapeGridPrintThinLineClr, &QToolButton::clicked, this, [=, this] {
        pickColor(ShapeGridPrintThinLineClr, [=] { return doc()->GridPrintThinLineColor(); },
                  [=](TColor c) { doc()->setGridPrintThinLineColor(c); });
    });
    connect(sbShapeGridPrintMediumLineClr, &QToolButton::clicked, this, [=, this] {
        pickColor(ShapeGridPrintMediumLineClr, [=] { return doc()->GridPrintMediumLineColor(); },
                  [=](TColor c) { doc()->setGridPrintMediumLineColor(c); });
    });
    connect(sbShapeGridPrintThickLineClr, &QToolButton::clicked, this, [=, this] {
        pickColor(ShapeGridPrintThickLineClr, [=] { return doc()->GridPrintThickLineColor(); },
                  [=](TColor c) { doc()->setGridPrintThickLineColor(c); });
    });
    // The display and print groups share one row: display in columns 0–1, print in columns 2–3.
    form->addWidget(display, row, 0, 1, 2);
    form->addWidget(printed, row++, 2, 1, 2);

    EditGridSizeDefault = new QDoubleSpinBox(page);
    EditGridSizeDefault->setObjectName(QStringLiteral("EditGridSizeDefault"));
    // The C locale makes the decimal separator a dot in every system language.
    EditGridSizeDefault->setLocale(QLocale::c());
    EditGridSizeDefault->setDecimals(2);
    // From 1.00 to 100.00 in steps of 0.01.
    EditGridSizeDefault->setRange(1.0, 100.0);
    EditGridSizeDefault->setSingleStep(0.01);
    cbUnitMmCt = new QComboBox(page);
    cbUnitMmCt->setObjectName(QStringLiteral("cbUnitMmCt"));
    // The item data is 0 for mm. Each "ct" entry carries its count as data, so the shown number
    // and the data always agree.
    cbUnitMmCt->addItem(QStringLiteral("mm"), 0);
    // This `row` is local to the loop and shadows the layout's row counter, so the counter is not
    // changed. The loop runs from 1 to FabricCountRows.
    for (int row = 1; row <= FabricCountRows; ++row) {
        const int count = GetFabricCountOfGrid(GetGridOfFabricCount(row, true), false);
        cbUnitMmCt->addItem(QStringLiteral("%1 ct").arg(count), count);
    }
    cbUnitMmCt->setAccessibleName(QStringLiteral("Choose mm/ct"));
    // activated fires only when the user picks an entry, not on setCurrentIndex from code.
    connect(cbUnitMmCt, &QComboBox::activated, this, &TFOptions::cbUnitMmCtChange);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(EditGridSizeDefault);
    gridRow->addWidget(cbUnitMmCt);
    gridRow->addStretch();
    form->addWidget(label(QStringLiteral("Default Grid Size"), page, EditGridSizeDefault), row, 0);
    form->addLayout(gridRow, row++, 1, 1, 3);

    auto *shape = new QGroupBox(QStringLiteral("Default Shape"), page);
    auto *sl = new QHBoxLayout(shape);
    rbShapeSquare = new QRadioButton(QStringLiteral("Square"), shape);
    rbShapeSquare->setObjectName(QStringLiteral("rbShapeSquare"));
    rbShapeRound = new QRadioButton(QStringLiteral("Round"), shape);
    rbShapeRound->setObjectName(QStringLiteral("rbShapeRound"));
    sl->addWidget(rbShapeSquare);
    sl->addWidget(rbShapeRound);
    CheckCheckForUpdates = new QCheckBox(QStringLiteral("Check for updates regularily"), page);
    CheckCheckForUpdates->setObjectName(QStringLiteral("CheckCheckForUpdates"));
    form->addWidget(shape, row, 0, 1, 2);
    form->addWidget(CheckCheckForUpdates, row++, 2, 1, 2);

    ComboBoxStyles = new QComboBox(page);
    ComboBoxStyles->setObjectName(QStringLiteral("ComboBoxStyles"));
    ComboBoxStyles->addItems(visualstyle::StyleNames());
    // Index 0 is selected until something else sets it.
    ComboBoxStyles->setCurrentIndex(0);
    form->addWidget(label(QStringLiteral("Appearance"), page, ComboBoxStyles), row, 0);
    form->addWidget(ComboBoxStyles, row++, 1);
    // The stretch row below the last control keeps all rows packed at the top of the page.
    form->setRowStretch(row, 1);
    PageControl1->addTab(page, QStringLiteral("General Settings"));
}

void TFOptions::buildPalettePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabPalette"));
    auto *lay = new QGridLayout(page);
    ComboPalette = new QComboBox(page);
    ComboPalette->setObjectName(QStringLiteral("ComboPalette"));
    ComboSymbols = new QComboBox(page);
    ComboSymbols->setObjectName(QStringLiteral("ComboSymbols"));
    lay->addWidget(label(QStringLiteral("Thread series :"), page, ComboPalette), 0, 0);
    lay->addWidget(ComboPalette, 0, 1);
    lay->addWidget(label(QStringLiteral("Symbols table :"), page, ComboSymbols), 1, 0);
    lay->addWidget(ComboSymbols, 1, 1);
    // Id 0 is fixed symbols and id 1 is dynamic mapping.
    RadioGroupChrMapping = radioGroup(page, "RadioGroupChrMapping", QStringLiteral("Symbol Mapping"),
                                      {QStringLiteral("Fixed Symbols from Color Palette (default)"),
                                       QStringLiteral("Dynamic Mapping of Symbols")});
    lay->addWidget(RadioGroupChrMapping, 2, 0, 1, 2);
    auto *bw = new QGroupBox(QStringLiteral("Symbol black/white decision level"), page);
    auto *bl = new QGridLayout(bw);
    EditSymbolBwLevel = new QSpinBox(bw);
    EditSymbolBwLevel->setObjectName(QStringLiteral("EditSymbolBwLevel"));
    // From −25 to 25. The three captions beside the field explain the sign.
    EditSymbolBwLevel->setRange(-25, 25);
    EditSymbolBwLevel->setMaximumWidth(80);
    // The spin box spans three grid rows, so it stands beside all three explaining captions.
    bl->addWidget(EditSymbolBwLevel, 0, 0, 3, 1);
    bl->addWidget(label(QStringLiteral("+ = more white"), bw), 0, 1);
    bl->addWidget(label(QStringLiteral("0 = neutral"), bw), 1, 1);
    bl->addWidget(label(QStringLiteral("- = more black"), bw), 2, 1);
    lay->addWidget(bw, 3, 0, 1, 2);
    // Ids 0, 1 and 2 stand for English, German and French, in that order.
    rgColorNamesLanguage = radioGroup(page, "rgColorNamesLanguage", QStringLiteral("Color Names"),
                                      {QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("French")});
    lay->addWidget(rgColorNamesLanguage, 4, 0, 1, 2);
    // The stretch in row 5 keeps the groups at the top, and the stretch in column 1 widens the
    // combo boxes.
    lay->setRowStretch(5, 1);
    lay->setColumnStretch(1, 1);
    PageControl1->addTab(page, QStringLiteral("Palette Colors Symbols"));
}

void TFOptions::buildPrintPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabPrint"));
    auto *lay = new QGridLayout(page);
    int row = 0;
    auto *grid = new QGroupBox(QStringLiteral("Grid line width (1/100 mm)"), page);
    auto *gl = new QFormLayout(grid);
    // The group title gives the unit as 1/100 mm, so the range 0–100 allows widths up to 1 mm.
    EThickLines = intEdit(grid, "EThickLines", 0, 100);
    eMediumLines = intEdit(grid, "eMediumLines", 0, 100);
    EThinLines = intEdit(grid, "EThinLines", 0, 100);
    gl->addRow(QStringLiteral("Thick Grid"), EThickLines);
    gl->addRow(QStringLiteral("Medium Grid"), eMediumLines);
    gl->addRow(QStringLiteral("Thin Grid"), EThinLines);
    auto *border = new QGroupBox(QStringLiteral("Inline border in mm"), page);
    auto *bl = new QFormLayout(border);
    // Print borders start at 1 mm, so a border of 0 is refused while typing.
    BrdOtherTopEdit = intEdit(border, "BrdOtherTopEdit", 1, 100);
    BrdOtherLeftEdit = intEdit(border, "BrdOtherLeftEdit", 1, 100);
    BrdOtherRightEdit = intEdit(border, "BrdOtherRightEdit", 1, 100);
    BrdOtherBottomEdit = intEdit(border, "BrdOtherBottomEdit", 1, 100);
    bl->addRow(QStringLiteral("Top"), BrdOtherTopEdit);
    bl->addRow(QStringLiteral("Left"), BrdOtherLeftEdit);
    bl->addRow(QStringLiteral("Right"), BrdOtherRightEdit);
    bl->addRow(QStringLiteral("Bottom"), BrdOtherBottomEdit);
    lay->addWidget(grid, row, 0);
    lay->addWidget(border, row++, 1);

    auto *symbols = new QGroupBox(QStringLiteral("Symbols"), page);
    auto *sf = new QFormLayout(symbols);
    // From 30 to 300 percent of the normal symbol size.
    ESymboleSize = intEdit(symbols, "ESymboleSize", 30, 300);
    // The offsets allow −100 to 100 in either direction.
    EPrintTop = intEdit(symbols, "EPrintTop", -100, 100);
    EPrintLeft = intEdit(symbols, "EPrintLeft", -100, 100);
    EBackStitchLine = intEdit(symbols, "EBackStitchLine", 0, 100);
    sf->addRow(QStringLiteral("Symbol size (%)"), ESymboleSize);
    sf->addRow(QStringLiteral("Symbol position top"), EPrintTop);
    sf->addRow(QStringLiteral("Symbol position left"), EPrintLeft);
    sf->addRow(QStringLiteral("Backstitch width"), EBackStitchLine);
    auto *legend = new QGroupBox(QStringLiteral("Legend"), page);
    auto *lf = new QFormLayout(legend);
    EditDistance = intEdit(legend, "EditDistance", 1, 10000);
    // The legend symbol size is limited to 3–9 mm.
    LegendSymbolEdit = intEdit(legend, "LegendSymbolEdit", 3, 9);
    lf->addRow(QStringLiteral("Legend distance (mm)"), EditDistance);
    lf->addRow(QStringLiteral("Legend symbol size (mm)"), LegendSymbolEdit);
    lay->addWidget(symbols, row, 0);
    lay->addWidget(legend, row++, 1);

    // Ids 0, 1 and 2 stand for order number, colour name and symbol table order.
    rgLegendSortScheme = radioGroup(page, "rgLegendSortScheme", QStringLiteral("Legend Sort Order"),
                                    {QStringLiteral("Sort by Order Number"), QStringLiteral("Sort by Color Name"),
                                     QStringLiteral("Sort by Symbol Table Order")});
    auto *other = new QWidget(page);
    auto *of = new QFormLayout(other);
    EditGridSizeVmdPrintDefault = new QDoubleSpinBox(other);
    EditGridSizeVmdPrintDefault->setObjectName(QStringLiteral("EditGridSizeVmdPrintDefault"));
    EditGridSizeVmdPrintDefault->setLocale(QLocale::c());
    EditGridSizeVmdPrintDefault->setDecimals(1);
    // From 2.5 to 5.0 with one decimal, in steps of 0.1.
    EditGridSizeVmdPrintDefault->setRange(2.5, 5.0);
    EditGridSizeVmdPrintDefault->setSingleStep(0.1);
    EFrameMm = new QSpinBox(other);
    EFrameMm->setObjectName(QStringLiteral("EFrameMm"));
    // The frame width is 5 to 50.
    EFrameMm->setRange(5, 50);
    of->addRow(QStringLiteral("Grid Preset in Print Dialog"), EditGridSizeVmdPrintDefault);
    of->addRow(QStringLiteral("Width of color/effect frame"), EFrameMm);
    lay->addWidget(rgLegendSortScheme, row, 0);
    lay->addWidget(other, row++, 1);
    CheckAllowQuarterOverCross = new QCheckBox(QStringLiteral("Allow quarterstitch over crossstitch"), page);
    CheckAllowQuarterOverCross->setObjectName(QStringLiteral("CheckAllowQuarterOverCross"));
    lay->addWidget(CheckAllowQuarterOverCross, row++, 0, 1, 2);
    lay->setRowStretch(row, 1);

    // Present and loaded, never shown.
    EBagsSize = intEdit(page, "EBagsSize", 1, 10000);
    EBorderTop = intEdit(page, "EBorderTop", 0, 100);
    EBorderLeft = intEdit(page, "EBorderLeft", 0, 100);
    EBorderRight = intEdit(page, "EBorderRight", 0, 100);
    EBorderBottom = intEdit(page, "EBorderBottom", 0, 100);
    // These edits are children of the page but belong to no layout. Without hiding, they would be
    // drawn at the page's top-left corner.
    for (QWidget *w : {EBagsSize, EBorderTop, EBorderLeft, EBorderRight, EBorderBottom})
        w->setVisible(false);
    PageControl1->addTab(page, QStringLiteral("Print Settings"));
}

void TFOptions::buildBitmapPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabBitmap"));
    auto *lay = new QGridLayout(page);
    auto *pos = new QGroupBox(QStringLiteral("Symbol position (pixels)"), page);
    auto *pf = new QFormLayout(pos);
    // Bitmap symbol offsets are in pixels, not millimetres like the print offsets, and range from
    // −100 to 100.
    EditPrntJpegTop = intEdit(pos, "EditPrntJpegTop", -100, 100);
    EditPrntJpegLeft = intEdit(pos, "EditPrntJpegLeft", -100, 100);
    pf->addRow(QStringLiteral("Top"), EditPrntJpegTop);
    pf->addRow(QStringLiteral("Left"), EditPrntJpegLeft);
    auto *lines = new QGroupBox(QStringLiteral("Grid line width (pixels)"), page);
    auto *lf = new QFormLayout(lines);
    EThickLineBmp = intEdit(lines, "EThickLineBmp", 0, 100);
    // The medium line stops at 50 pixels, while thick and thin allow 100.
    eMediumLinesBmp = intEdit(lines, "eMediumLinesBmp", 0, 50);
    EThinLinesBmp = intEdit(lines, "EThinLinesBmp", 0, 100);
    lf->addRow(QStringLiteral("Thick Grid"), EThickLineBmp);
    lf->addRow(QStringLiteral("Medium Grid"), eMediumLinesBmp);
    lf->addRow(QStringLiteral("Thin Grid"), EThinLinesBmp);
    auto *dpi = new QGroupBox(QStringLiteral("Resolution for Bitmap Export"), page);
    auto *dl = new QHBoxLayout(dpi);
    EditDpi = new QSpinBox(dpi);
    EditDpi->setObjectName(QStringLiteral("EditDpi"));
    // From 10 to 2400 dpi.
    EditDpi->setRange(10, 2400);
    LabelDpiInMm = new QLabel(dpi);
    LabelDpiInMm->setObjectName(QStringLiteral("LabelDpiInMm"));
    // EditDpiChange runs on every value change: typed, stepped or set from code.
    connect(EditDpi, &QSpinBox::valueChanged, this, &TFOptions::EditDpiChange);
    dl->addWidget(EditDpi);
    dl->addWidget(label(QStringLiteral("dpi"), dpi));
    dl->addWidget(LabelDpiInMm, 1);
    auto *border = new QGroupBox(QStringLiteral("Inline border in mm"), page);
    auto *bf = new QFormLayout(border);
    // Bitmap borders allow 1 to 950 mm, much wider than the 1–100 of the print borders.
    BrdBitmapTopEdit = intEdit(border, "BrdBitmapTopEdit", 1, 950);
    BrdBitmapLeftEdit = intEdit(border, "BrdBitmapLeftEdit", 1, 950);
    BrdBitmapRightEdit = intEdit(border, "BrdBitmapRightEdit", 1, 950);
    BrdBitmapBottomEdit = intEdit(border, "BrdBitmapBottomEdit", 1, 950);
    bf->addRow(QStringLiteral("Top"), BrdBitmapTopEdit);
    bf->addRow(QStringLiteral("Left"), BrdBitmapLeftEdit);
    bf->addRow(QStringLiteral("Right"), BrdBitmapRightEdit);
    bf->addRow(QStringLiteral("Bottom"), BrdBitmapBottomEdit);
    lay->addWidget(pos, 0, 0);
    lay->addWidget(lines, 0, 1);
    // The resolution group spans both columns, and the border group sits alone in column 0 below
    // it.
    lay->addWidget(dpi, 1, 0, 1, 2);
    lay->addWidget(border, 2, 0);
    lay->setRowStretch(3, 1);
    PageControl1->addTab(page, QStringLiteral("Bitmap Settings"));
}

void TFOptions::buildBannerPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabBanner"));
    auto *lay = new QGridLayout(page);
    int row = 0;
    // Builds one picture row: caption, clickable preview, "..." to choose, "X" to remove, and a
    // Print box. The row is recorded as a PictureSlot holding the preview, the image kind, whether
    // it belongs to the design page, and a pointer to the TPrintSettings member that holds the
    // file name.
    auto pictureRow = [&](const QString &text, const char *imageName, const char *checkName, QLabel **image,
                          QCheckBox **check, TImageType kind, bool designPage, QString TPrintSettings::*file) {
        auto *img = new ClickableImage(page);
        img->setObjectName(QLatin1StringView(imageName));
        img->setFixedSize(240, 40);
        img->setFrameShape(QFrame::Box);
        img->setAlignment(Qt::AlignCenter);
        *image = img;
        *check = new QCheckBox(QStringLiteral("Print"), page);
        (*check)->setObjectName(QLatin1StringView(checkName));
        auto *choose = new QToolButton(page);
        choose->setText(QStringLiteral("..."));
        choose->setToolTip(QStringLiteral("Choose picture"));
        NameControl(text, choose);
        auto *clear = new QToolButton(page);
        clear->setText(QStringLiteral("X"));
        NameControl(QStringLiteral("Remove picture"), clear);
        // The slot is captured by value in each lambda, so later push_back calls that reallocate
        // m_pictures cannot invalidate what the handlers use.
        const PictureSlot slot{img, kind, designPage, file};
        m_pictures.push_back(slot);
        // Clicking the preview does the same as its "..." button.
        img->onClick = [this, slot] { ChoosePictureSetting(slot); };
        connect(choose, &QToolButton::clicked, this, [this, slot] { ChoosePictureSetting(slot); });
        connect(clear, &QToolButton::clicked, this, [this, slot] { ClearPictureSetting(slot); });
        // The caption has no buddy. The choose button carries the caption as its accessible name,
        // and the remove button a fixed name of its own.
        lay->addWidget(label(text, page), row, 0);
        lay->addWidget(img, row, 1);
        lay->addWidget(choose, row, 2);
        lay->addWidget(clear, row, 3);
        // The Print box takes column 4, and the post-increment moves on to the next row.
        lay->addWidget(*check, row++, 4);
    };
    // The first two rows belong to the design page and the next two to the other pages. Each pair
    // is a header and a footer.
    pictureRow(QStringLiteral("Design Page Header"), "BannerDesHeadImage", "BannerDesHeadEnblCheckBox",
               &BannerDesHeadImage, &BannerDesHeadEnblCheckBox, itHeader, true,
               &TPrintSettings::BannerHeaderDesignFileName);
    pictureRow(QStringLiteral("Design Page Footer"), "BannerDesFootImage", "BannerDesFootEnblCheckBox",
               &BannerDesFootImage, &BannerDesFootEnblCheckBox, itFooter, true,
               &TPrintSettings::BannerFooterDesignFileName);
    pictureRow(QStringLiteral("Other Pages Header"), "BannerHeadImage", "BannerHeadEnblCheckBox", &BannerHeadImage,
               &BannerHeadEnblCheckBox, itHeader, false, &TPrintSettings::BannerHeaderFileName);
    pictureRow(QStringLiteral("Other Pages Footer"), "BannerFootImage", "BannerFootEnblCheckBox", &BannerFootImage,
               &BannerFootEnblCheckBox, itFooter, false, &TPrintSettings::BannerFooterFileName);

    // The banner width is 0 to 32000 mm.
    BannerWidthEdit = intEdit(page, "BannerWidthEdit", 0, 32000);
    rbBannerLeft = new QRadioButton(QStringLiteral("Left"), page);
    rbBannerLeft->setObjectName(QStringLiteral("rbBannerLeft"));
    rbBannerCenter = new QRadioButton(QStringLiteral("Center"), page);
    rbBannerCenter->setObjectName(QStringLiteral("rbBannerCenter"));
    auto *bannerRow = new QHBoxLayout;
    bannerRow->addWidget(label(QStringLiteral("Banner width (mm)"), page, BannerWidthEdit));
    bannerRow->addWidget(BannerWidthEdit);
    bannerRow->addSpacing(20);
    bannerRow->addWidget(rbBannerLeft);
    bannerRow->addWidget(rbBannerCenter);
    bannerRow->addStretch();
    // The width and alignment row spans all five columns between the banner rows and the logo row.
    lay->addLayout(bannerRow, row++, 0, 1, 5);

    pictureRow(QStringLiteral("Logo"), "ImageLogo", "LogoEnblCheckBox", &ImageLogo, &LogoEnblCheckBox, itLogo, false,
               &TPrintSettings::LogoFileName);
    // The logo preview is resized after pictureRow's 240×40 to 120×60. Its slot refers to the same
    // widget, so clicks still work.
    ImageLogo->setFixedSize(120, 60);
    ELogoHeight = intEdit(page, "ELogoHeight", 0, 100);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(label(QStringLiteral("Logo height (mm)"), page, ELogoHeight));
    logoRow->addWidget(ELogoHeight);
    logoRow->addStretch();
    // The logo height row starts in column 1, under the preview.
    lay->addLayout(logoRow, row++, 1, 1, 4);
    lay->setRowStretch(row, 1);
    PageControl1->addTab(page, QStringLiteral("Logo and Banner"));
}

void TFOptions::buildLabelPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabLabels"));
    auto *lay = new QGridLayout(page);
    auto *count = new QGroupBox(QStringLiteral("Labels per row and column"), page);
    auto *cf = new QFormLayout(count);
    // At least one label per row and per column, and at most 1000.
    EditLabelGridHor = intEdit(count, "EditLabelGridHor", 1, 1000);
    EditLabelGridVert = intEdit(count, "EditLabelGridVert", 1, 1000);
    cf->addRow(QStringLiteral("Horizontal"), EditLabelGridHor);
    cf->addRow(QStringLiteral("Vertical"), EditLabelGridVert);
    auto *borders = new QGroupBox(QStringLiteral("Labels center distances to paper border (1/10 mm)"), page);
    auto *bf = new QFormLayout(borders);
    // In 1/10 mm, so 0–1000 means up to 100 mm from each paper edge.
    EditLabelBorderLeft = intEdit(borders, "EditLabelBorderLeft", 0, 1000);
    EditLabelBorderTop = intEdit(borders, "EditLabelBorderTop", 0, 1000);
    EditLabelBorderRight = intEdit(borders, "EditLabelBorderRight", 0, 1000);
    EditLabelBorderBottom = intEdit(borders, "EditLabelBorderBottom", 0, 1000);
    bf->addRow(QStringLiteral("Left"), EditLabelBorderLeft);
    bf->addRow(QStringLiteral("Top"), EditLabelBorderTop);
    bf->addRow(QStringLiteral("Right"), EditLabelBorderRight);
    bf->addRow(QStringLiteral("Bottom"), EditLabelBorderBottom);
    auto *size = new QGroupBox(QStringLiteral("Label size(1/10 mm)"), page);
    auto *sf = new QFormLayout(size);
    // In 1/10 mm, so 0–3000 means up to 300 mm.
    EditLabelWidth = intEdit(size, "EditLabelWidth", 0, 3000);
    EditLabelHeight = intEdit(size, "EditLabelHeight", 0, 3000);
    sf->addRow(QStringLiteral("Width"), EditLabelWidth);
    sf->addRow(QStringLiteral("Height"), EditLabelHeight);
    auto *adjust = new QGroupBox(QStringLiteral("Fine adjust label position (1/10 mm)"), page);
    auto *af = new QFormLayout(adjust);
    // ±50 in 1/10 mm means a shift of up to 5 mm either way.
    EditLabelVertAdjust = intEdit(adjust, "EditLabelVertAdjust", -50, 50);
    af->addRow(QStringLiteral("Vertical"), EditLabelVertAdjust);
    BitBtnHelpLabels = new QPushButton(QStringLiteral("Help"), page);
    BitBtnHelpLabels->setObjectName(QStringLiteral("BitBtnHelpLabels"));
    // The page's own help button uses a fixed topic rather than HelpContextOfPage.
    connect(BitBtnHelpLabels, &QPushButton::clicked, this, [] { help::ShowHelpContext(3745); });
    lay->addWidget(count, 0, 0);
    lay->addWidget(borders, 0, 1);
    lay->addWidget(size, 1, 0);
    lay->addWidget(adjust, 1, 1);
    lay->addWidget(BitBtnHelpLabels, 2, 1, Qt::AlignRight);
    lay->setRowStretch(3, 1);
    PageControl1->addTab(page, QStringLiteral("Label Print"));
}

void TFOptions::buildAiPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabAi"));
    auto *lay = new QGridLayout(page);
    EditOpenAiKey = new QLineEdit(page);
    EditOpenAiKey->setObjectName(QStringLiteral("EditOpenAiKey"));
    // A secret: never shown in the clear, never copied out of the field.
    EditOpenAiKey->setEchoMode(QLineEdit::Password);
    EditOpenAiKey->setToolTip(QStringLiteral("Enter your OpenAI Key here"));
    // The placeholder appears only while the field is empty; the tooltip stays when text is
    // present.
    EditOpenAiKey->setPlaceholderText(QStringLiteral("Enter your OpenAI Key here"));
    BitBtn1 = new QPushButton(QStringLiteral("Help"), page);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Uses the same fixed help topic as the Label page's help button.
    connect(BitBtn1, &QPushButton::clicked, this, [] { help::ShowHelpContext(3745); });
    lay->addWidget(label(QStringLiteral("OpenAI Key"), page, EditOpenAiKey), 0, 0);
    lay->addWidget(EditOpenAiKey, 0, 1);
    lay->addWidget(BitBtn1, 1, 1, Qt::AlignRight);
    lay->setRowStretch(2, 1);
    lay->setColumnStretch(1, 1);
    PageControl1->addTab(page, QStringLiteral("AI Settings"));
}

void TFOptions::showEvent(QShowEvent *event)
{
    // Translation comes before LoadSettings and before sizing, so the sizes below are measured on
    // the translated texts.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // The settings are loaded again on every show.
    LoadSettings();
    // Translated texts are longer; the window grows to show every page's tab.
    const QSize hint = sizeHint();
    // The 40 pixels leave room for the tab bar's margins. For example, a hint width of 600 with a
    // tab bar of 700 gives 740. On a screen 700 pixels wide the next line lowers it to 660.
    int width = qMax(hint.width(), PageControl1->tabBar()->sizeHint().width() + 40);
    if (QScreen *s = screen())
        width = qMin(width, s->availableGeometry().width() - 40);
    // The height stays at the size hint; only the width is widened or capped.
    resize(width, hint.height());
    QDialog::showEvent(event);
    // The dialog is centred after the base showEvent, using the final size, within the screen's
    // usable area.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}
