/*
 * Builds the colour replace and reduction tool, a stay-on-top window that works on the open
 * document's colours through the main window's colour panel. setColorAndSuggestReplacements sets
 * the colour to replace and fills the original panel, up to eight suggestion slots and a proposed
 * new colour from SuggestReplacements over PaletteForReplace. Slot clicks and the user colour
 * change the new colour, and the two Replace buttons call the main window's ReplaceColor in either
 * direction. The Automatic tab puts the main colour panel into a fixed sort and used-colours view.
 * Auto Reduce then runs AutoReduceRound on a 20 ms timer with the controls locked, until a round
 * returns false.
 */
#include "palettes/ui/colorreplaceform.h"

#include <QApplication>
#include <algorithm>
#include <QButtonGroup>
#include <QComboBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/object/stitch.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "palettes/ui/palettepopupform.h"
#include "palettes/ui/paletteprompts.h"
#include "platform/help.h"
#include "services/ui/fieldnames.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// The colour paintPanel gives to panels that hold no colour.
const TColor32 EmptyPanel(0x00AAAAAAu);

// QColor::name gives the #rrggbb form used in the style sheets below.
QString css(TColor c) { return QColor(c.red(), c.green(), c.blue()).name(); }

QFrame *panelFrame(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// A coloured panel: a label that fills its frame and shows its text on the colour.
QLabel *colorPanel(QWidget *parent, const char *panelName, const char *labelName, QSize size, QFrame **frame = nullptr)
{
    auto *f = panelFrame(parent, panelName);
    // At least the given size, larger where its text needs it.
    f->setMinimumSize(size);
    // A fixed size policy keeps the grid from stretching the panels; only fitColorPanels grows
    // them, by raising their minimum size.
    f->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *l = new QLabel(f);
    l->setObjectName(QString::fromLatin1(labelName));
    l->setContentsMargins(3, 0, 3, 0);  // some air beside the text
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(f);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(l);
    // The frame is handed back only when asked; otherwise callers reach it through the label's
    // parentWidget().
    if (frame)
        *frame = f;
    return l;
}

// Locks the main window's own controls while the reduction runs; its child
// windows (this tool among them) stay usable, which disabling the whole
// window would not allow.
void lockMainWindow(QWidget *w, bool locked)
{
    // Only direct children are touched, since a disabled widget also disables what it contains;
    // children that are windows are skipped.
    for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!c->isWindow())
            c->setEnabled(!locked);
}

}  // namespace

TFColorReplace::TFColorReplace(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FColorReplace"));
    setWindowTitle(QStringLiteral("Color Replace and Reduction Tool"));
    // At least the window's own width; wider and taller when the texts and
    // panels need it, so no text is cut and the colour panels never overlap.
    auto *lay = new QVBoxLayout(this);
    lay->addStrut(490);
    auto *heading = new QLabel(QStringLiteral("Select Color to replace"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    lay->addWidget(heading);
    lay->addWidget(new QLabel(QStringLiteral("Click onto palette in Main Window to select the color to be replaced"), this));

    auto *panel2 = panelFrame(this, "Panel2");
    auto *grid = new QGridLayout(panel2);
    grid->addWidget(new QLabel(QStringLiteral("Original"), panel2), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("New"), panel2), 0, 1);
    // Must match the base size in fitColorPanels, which resets every panel's minimum from 112 x
    // 54.
    const QSize tile(112, 54);
    lbOrigColor = colorPanel(panel2, "PanelOrigColor", "lbOrigColor", tile);
    lbNewColor = colorPanel(panel2, "PanelNewColor", "lbNewColor", tile);
    grid->addWidget(lbOrigColor->parentWidget(), 1, 0);
    grid->addWidget(lbNewColor->parentWidget(), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Color Suggestions"), panel2), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Click to select replacement color"), panel2), 2, 1);
    // Left column slots 1-4, right column 7, 8, 5, 6 from the top.
    const int rightOrder[4] = {6, 7, 4, 5};
    // Object names number the slots 01 to 08, so index i names slot i+1. rightOrder holds
    // zero-based indices, so 6, 7, 4, 5 are slots 7, 8, 5, 6.
    for (int i = 0; i < 8; ++i) {
        const QByteArray p = QStringLiteral("pnlColor%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1();
        const QByteArray l = QStringLiteral("lbColor%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1();
        lbColor[size_t(i)] = colorPanel(panel2, p.constData(), l.constData(), tile);
        // The filter turns a mouse press on a slot label into slotClick; see eventFilter.
        lbColor[size_t(i)]->installEventFilter(this);
        lbColor[size_t(i)]->setCursor(Qt::PointingHandCursor);
    }
    // Grid rows 3 to 6: the left column takes indices 0 to 3 and the right column takes
    // rightOrder[r].
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(lbColor[size_t(r)]->parentWidget(), 3 + r, 0);
        grid->addWidget(lbColor[size_t(rightOrder[r])]->parentWidget(), 3 + r, 1);
    }
    auto *user = panelFrame(panel2, "pnlColorUser");
    auto *userLay = new QHBoxLayout(user);
    lbColorUser = new QLabel(QStringLiteral("Choose from full Palette"), user);
    lbColorUser->setObjectName(QStringLiteral("lbColorUser"));
    lbColorUser->setAutoFillBackground(true);
    lbColorUser->installEventFilter(this);
    BitBtnShowPalette = new QPushButton(QStringLiteral("Palette"), user);
    BitBtnShowPalette->setObjectName(QStringLiteral("BitBtnShowPalette"));
    userLay->addWidget(lbColorUser, 1);
    userLay->addWidget(BitBtnShowPalette);
    // The user colour row spans both columns, below the slots.
    grid->addWidget(user, 7, 0, 1, 2);
    lay->addWidget(panel2);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *manual = new QWidget;
    manual->setObjectName(QStringLiteral("TabSheetManual"));
    auto *ml = new QHBoxLayout(manual);
    BitBtnReplaceToLeft = new QPushButton(QStringLiteral("Replace"), manual);
    BitBtnReplaceToLeft->setObjectName(QStringLiteral("BitBtnReplaceToLeft"));
    BitBtnReplaceToLeft->setToolTip(QStringLiteral("Original <- New"));
    BitBtnReplaceToRight = new QPushButton(QStringLiteral("Replace"), manual);
    BitBtnReplaceToRight->setObjectName(QStringLiteral("BitBtnReplaceToRight"));
    BitBtnReplaceToRight->setToolTip(QStringLiteral("Original -> New"));
    BitBtnReplaceToLeft->setEnabled(false);
    BitBtnReplaceToRight->setEnabled(false);
    ml->addWidget(BitBtnReplaceToLeft);
    ml->addWidget(BitBtnReplaceToRight);
    PageControl1->addTab(manual, QStringLiteral("Manual"));
    auto *autoPage = new QWidget;
    autoPage->setObjectName(QStringLiteral("TabSheetAuto"));
    auto *al = new QGridLayout(autoPage);
    BitBtnAutoReplace = new QPushButton(QStringLiteral("Auto Reduce"), autoPage);
    BitBtnAutoReplace->setObjectName(QStringLiteral("BitBtnAutoReplace"));
    BitBtnStop = new QPushButton(QStringLiteral("Stop"), autoPage);
    BitBtnStop->setObjectName(QStringLiteral("BitBtnStop"));
    BitBtnStop->setEnabled(false);
    SpinEditMaxColorDifference = new QSpinBox(autoPage);
    SpinEditMaxColorDifference->setObjectName(QStringLiteral("SpinEditMaxColorDifference"));
    SpinEditMaxColorDifference->setRange(0, 100);
    SpinEditMaxColorDifference->setValue(8);
    SpinEditAutoReduceLimit = new QSpinBox(autoPage);
    SpinEditAutoReduceLimit->setObjectName(QStringLiteral("SpinEditAutoReduceLimit"));
    // The lower bound of 2 keeps the amount limit at two or more.
    SpinEditAutoReduceLimit->setRange(2, 10000000);
    SpinEditAutoReduceLimit->setValue(10);
    al->addWidget(BitBtnAutoReplace, 0, 0);
    al->addWidget(BitBtnStop, 0, 1);
    al->addWidget(FieldLabel(QStringLiteral("Max. Color Difference"), SpinEditMaxColorDifference, autoPage), 1, 0);
    al->addWidget(SpinEditMaxColorDifference, 1, 1);
    al->addWidget(FieldLabel(QStringLiteral("Replace all colors with an amount up to"), SpinEditAutoReduceLimit,
                             autoPage), 2, 0);
    al->addWidget(SpinEditAutoReduceLimit, 2, 1);
    PageControl1->addTab(autoPage, QStringLiteral("Automatic"));
    lay->addWidget(PageControl1);

    auto *settings = new QGroupBox(QStringLiteral("Settings"), this);
    auto *sl = new QVBoxLayout(settings);
    auto *seriesRow = new QHBoxLayout;
    seriesRow->addWidget(new QLabel(QStringLiteral("Color Series"), settings));
    cbColorSeries = new QComboBox(settings);
    cbColorSeries->setObjectName(QStringLiteral("cbColorSeries"));
    cbColorSeries->setToolTip(QStringLiteral("Color Series Filter"));
    seriesRow->addWidget(cbColorSeries, 1);
    sl->addLayout(seriesRow);
    auto pair = [&](const char *panelName, QRadioButton *&a, const char *an, const char *at, QRadioButton *&b,
                    const char *bn, const char *bt) {
        auto *f = panelFrame(settings, panelName);
        auto *h = new QHBoxLayout(f);
        a = new QRadioButton(QString::fromLatin1(at), f);
        a->setObjectName(QString::fromLatin1(an));
        b = new QRadioButton(QString::fromLatin1(bt), f);
        b->setObjectName(QString::fromLatin1(bn));
        // The first button of each pair starts checked. Each pair has its own frame as parent, so
        // the buttons exclude each other only within their pair.
        a->setChecked(true);
        h->addWidget(a);
        h->addWidget(b);
        sl->addWidget(f);
        return f;
    };
    QFrame *panel3 = pair("Panel3", rbCompModeFast, "rbCompModeFast", "Standard Color Compare Mode", rbCompModeDE20,
                          "rbCompModeDE20", "dE00 Color Compare Mode");
    QFrame *panel4 = pair("Panel4", rbPaletteUsedOnly, "rbPaletteUsedOnly", "Only Used Colors", rbPaletteFull,
                          "rbPaletteFull", "All Palette Colors");
    pair("Panel6", rbSelectedAreaIncluded, "rbSelectedAreaIncluded", "Selected Area Only", rbSelectedAreaExcluded,
         "rbSelectedAreaExcluded", "Selected Area Excluded");
    lay->addWidget(settings);

    auto *panel1 = panelFrame(this, "Panel1");
    auto *bl = new QHBoxLayout(panel1);
    auto *help = new QPushButton(QStringLiteral("Help"), panel1);
    help->setObjectName(QStringLiteral("BitBtnHelp"));
    BitBtnClose = new QPushButton(QStringLiteral("&Schließen"), panel1);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    bl->addStretch();
    bl->addWidget(help);
    bl->addWidget(BitBtnClose);
    lay->addWidget(panel1);
    // These frames are disabled while Auto Reduce runs. The Automatic page with Stop stays
    // enabled, and Esc still closes the tool.
    m_lockPanels = {panel1, panel2, panel3, panel4};

    connect(BitBtnReplaceToLeft, &QPushButton::clicked, this, &TFColorReplace::BitBtnReplaceToLeftClick);
    connect(BitBtnReplaceToRight, &QPushButton::clicked, this, &TFColorReplace::BitBtnReplaceToRightClick);
    connect(BitBtnAutoReplace, &QPushButton::clicked, this, &TFColorReplace::BitBtnAutoReplaceClick);
    connect(BitBtnStop, &QPushButton::clicked, this, &TFColorReplace::BitBtnStopClick);
    // m_stop is set before closing so that a running reduction stops; closeEvent sets it as well.
    connect(BitBtnClose, &QPushButton::clicked, this, [this] {
        m_stop = true;
        close();
    });
    connect(help, &QPushButton::clicked, this, [] { help::ShowHelpContext(4300); });
    connect(BitBtnShowPalette, &QPushButton::clicked, this, [] {
        TFPalette *popup = FPalette();
        popup->ColorReplacePalette = true;
        // Fallback area used when no primary screen is known.
        QRect screen(0, 0, 1600, 1000);
        if (QScreen *s = QGuiApplication::primaryScreen())
            screen = s->availableGeometry();
        popup->setWishedPlacement(screen);
        popup->popUp();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
    // Changing the series or the used/full choice rebuilds PaletteForReplace before recomputing.
    // The compare mode alone only recomputes, since the candidate list stays the same.
    auto reload = [this] {
        loadPaletteColorsForReplace();
        recompute();
    };
    connect(cbColorSeries, &QComboBox::currentIndexChanged, this, reload);
    connect(rbPaletteUsedOnly, &QRadioButton::clicked, this, reload);
    connect(rbPaletteFull, &QRadioButton::clicked, this, reload);
    connect(rbCompModeFast, &QRadioButton::clicked, this, [this] { recompute(); });
    connect(rbCompModeDE20, &QRadioButton::clicked, this, [this] { recompute(); });
    // On the Manual page a new limit does not recompute at once; it is read again at the next
    // recompute.
    connect(SpinEditMaxColorDifference, &QSpinBox::valueChanged, this, [this] {
        if (automaticPage())
            recompute();
    });
    // The area choice goes straight into the global SelectedAreaExcluded, not into this tool's
    // state.
    connect(rbSelectedAreaIncluded, &QRadioButton::clicked, this, [] { SelectedAreaExcluded = false; });
    connect(rbSelectedAreaExcluded, &QRadioButton::clicked, this, [] { SelectedAreaExcluded = true; });
    // At least 650 pixels tall, more if the laid-out content needs it.
    setMinimumHeight(std::max(650, sizeHint().height()));
    m_autoTimer.setInterval(20);
    connect(&m_autoTimer, &QTimer::timeout, this, &TFColorReplace::autoReduceTick);
    // Starts with every panel empty; no colour to replace is given yet.
    resetPanelColors();
}

TFMain *TFColorReplace::main() const { return FMain.data(); }

// When messageHook is set, it takes the message instead of a message box.
void TFColorReplace::showMessage(const QString &text)
{
    if (messageHook)
        messageHook(text);
    else
        palettePrompts().message(this, text);
}

// Zero without a document, which setColorAndSuggestReplacements treats as no colour to replace.
int TFColorReplace::getColorCount(TColor32 key) const
{
    return StitchDoc ? ReplaceColorCount(StitchDoc->Colors, key) : 0;
}

QString TFColorReplace::getColorNumber(TColor32 key) const
{
    const TColorInfo *i = StitchDoc ? StitchDoc->Colors.find(key) : nullptr;
    return i ? i->colorID : QString();
}

TColor32 TFColorReplace::getFontColor(TColor32 key) const
{
    const TColorInfo *i = StitchDoc ? StitchDoc->Colors.find(key) : nullptr;
    return i ? i->symbolColor : TColor32();
}

// The panels speak the session's language; the legend files keep their English words.
QString TFColorReplace::idAmountText(TColor32 key) const
{
    const auto *tm = TTranslationManagerVcl::Instance();
    return tm->TranslateText(QStringLiteral("ID: %1")).arg(getColorNumber(key)) + QStringLiteral("\r\n") +
           tm->TranslateText(QStringLiteral("Amount: %1")).arg(getColorCount(key));
}

static QString differenceLine(double difference)
{
    const QString text = TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral("Difference: %1"));
    // One decimal place after a line break: a difference of 3.456 shows as "Difference: 3.5" on
    // its own line.
    return QStringLiteral("\r\n") + text.arg(difference, 0, 'f', 1);
}

void TFColorReplace::paintPanel(QLabel *label, bool filled, TColor32 key)
{
    // Empty panels ignore the key and get EmptyPanel. Filled panels take their text colour from
    // the colour's symbolColor, as the design shows its symbols.
    const TColor c = KeyColor(filled ? key : EmptyPanel);
    const TColor text = filled ? KeyColor(getFontColor(key)) : TColor(0);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }").arg(css(c), css(text)));
}

void TFColorReplace::resetPanelColors()
{
    // The original panel gets a fixed background of its own rather than EmptyPanel.
    lbOrigColor->setStyleSheet(QStringLiteral("QLabel { background-color: #808080; }"));
    lbOrigColor->clear();
    // With m_hasNew false, replacementSelected fails until a new colour is chosen again; the user
    // colour and m_hasUser are kept.
    m_hasNew = false;
    paintPanel(lbNewColor, false, TColor32());
    lbNewColor->clear();
    for (int i = 0; i < 8; ++i) {
        m_slotFilled[size_t(i)] = false;
        paintPanel(lbColor[size_t(i)], false, TColor32());
        lbColor[size_t(i)]->clear();
    }
    // Recomputed after the texts are cleared, so the panels can shrink back to the base size.
    fitColorPanels();
}

// The colour panels share one size: 112 x 54 pixels, larger where the font
// needs more for the text of one of them.
void TFColorReplace::fitColorPanels()
{
    QList<QLabel *> panels = {lbOrigColor, lbNewColor};
    for (QLabel *l : lbColor)
        panels << l;
    QSize size(112, 54);
    for (const QLabel *l : std::as_const(panels)) {
        // sizeHint leaves out the frame's border, so twice the frame width is added. Example: a
        // text needing 130 x 40 with a 1-pixel frame gives 132 x 42, and expanding 112 x 54 makes
        // every panel 132 x 54.
        const int frame = 2 * static_cast<const QFrame *>(l->parentWidget())->frameWidth();
        size = size.expandedTo(l->sizeHint() + QSize(frame, frame));
    }
    for (QLabel *l : std::as_const(panels))
        l->parentWidget()->setMinimumSize(size);
}

int TFColorReplace::seriesNumber() const
{
    const int i = cbColorSeries->currentIndex();
    // Index 0 counts as no filter and gives -1. The other entries carry their series number as
    // item data, copied from the main panel in FormShow.
    return i > 0 && i < cbColorSeries->count() ? cbColorSeries->itemData(i).toInt() : -1;
}

void TFColorReplace::loadPaletteColorsForReplace()
{
    // Cleared first, so a missing document or palette leaves no stale candidates.
    PaletteForReplace.clear();
    if (!StitchDoc)
        return;
    // The palette is the one named by the document's colours name; when none is found the list
    // stays empty.
    const TColorDictionary *palette = StitchDoc->ColorPalettes.find(StitchDoc->colorsname());
    if (palette)
        PaletteForReplace =
            LoadPaletteColorsForReplace(*palette, StitchDoc->Colors, seriesNumber(), rbPaletteFull->isChecked());
}

// Tab 1 is Automatic and tab 0 Manual, the pages that openOnPage and the commands use.
bool TFColorReplace::automaticPage() const { return PageControl1->currentIndex() == 1; }

void TFColorReplace::recompute()
{
    // Nothing happens until a colour to replace has been set.
    if (ColorToReplaceIsGiven)
        setColorAndSuggestReplacements(m_orig);
}

void TFColorReplace::setColorAndSuggestReplacements(TColor32 colorToReplace)
{
    // Cleared first so that the early return leaves no candidate.
    m_hasCandidate = false;
    // A colour not used in the design (a count below 1) cannot be replaced: the panels are emptied
    // and the buttons disabled.
    if (!StitchDoc || getColorCount(colorToReplace) < 1) {
        BitBtnReplaceToLeft->setEnabled(false);
        BitBtnReplaceToRight->setEnabled(false);
        resetPanelColors();
        ColorToReplaceIsGiven = false;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ColorToReplaceIsGiven = true;
    m_orig = colorToReplace;
    paintPanel(lbOrigColor, true, colorToReplace);
    lbOrigColor->setText(idAmountText(colorToReplace));
    const ReplaceSuggestions s =
        SuggestReplacements(colorToReplace, PaletteForReplace, StitchDoc->Colors, rbCompModeDE20->isChecked(),
                            automaticPage(), SpinEditMaxColorDifference->value());
    for (int i = 0; i < 8; ++i) {
        QLabel *l = lbColor[size_t(i)];
        // Slots beyond the suggestions found are painted empty and ignore clicks; with 5
        // suggestions, indices 5 to 7 are empty. m_slot keeps its older key there, but paintPanel
        // ignores it when the slot is not filled.
        const bool filled = i < s.nearestSlots.size();
        m_slotFilled[size_t(i)] = filled;
        if (filled)
            m_slot[size_t(i)] = ColorKey(s.nearestSlots[i].first);
        paintPanel(l, filled, m_slot[size_t(i)]);
        l->setText(filled ? idAmountText(m_slot[size_t(i)]) + differenceLine(s.nearestSlots[i].second) : QString());
    }
    m_hasCandidate = s.hasCandidate;
    // A suggested candidate becomes the new colour at once. Without one, the new panel stays empty
    // until a slot or the user colour is clicked.
    m_hasNew = s.hasCandidate;
    if (s.hasCandidate) {
        m_new = ColorKey(s.candidate.first);
        lbNewColor->setText(idAmountText(m_new) + differenceLine(s.candidate.second));
    } else {
        lbNewColor->clear();
    }
    paintPanel(lbNewColor, m_hasNew, m_new);
    fitColorPanels();
    // Replacing needs at least two used colours; with only one, both buttons stay disabled.
    const bool several = StitchDoc->usedColors() > 1;
    BitBtnReplaceToLeft->setEnabled(several);
    BitBtnReplaceToRight->setEnabled(several);
    QApplication::restoreOverrideCursor();
}

void TFColorReplace::slotClick(int slot)
{
    // Empty slots and indexes outside 0 to 7 ignore clicks.
    if (slot < 0 || slot >= 8 || !m_slotFilled[size_t(slot)])
        return;
    // A chosen slot shows its ID and amount, without the difference line.
    m_hasNew = true;
    m_new = m_slot[size_t(slot)];
    paintPanel(lbNewColor, true, m_new);
    lbNewColor->setText(idAmountText(m_new));
    fitColorPanels();
}

void TFColorReplace::userColorPicked(TColor32 key)
{
    // The pick is kept in m_user, so a later click on the user panel can choose it again.
    m_hasUser = true;
    m_user = key;
    paintPanel(lbColorUser, true, key);
    const QString id = TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral("ID: %1"));
    lbColorUser->setText(id.arg(getColorNumber(key)));
    m_hasNew = true;
    m_new = key;
    paintPanel(lbNewColor, true, key);
    // The new panel copies the ID-only text of the user panel, without the amount.
    lbNewColor->setText(lbColorUser->text());
    fitColorPanels();
}

void TFColorReplace::lbColorUserClick()
{
    // The remembered user colour is reused only while the document's Colors still holds it.
    if (!m_hasUser || !StitchDoc || !StitchDoc->Colors.contains(m_user))
        return;
    m_hasNew = true;
    m_new = m_user;
    paintPanel(lbNewColor, true, m_new);
    lbNewColor->setText(idAmountText(m_new));
    fitColorPanels();
}

bool TFColorReplace::eventFilter(QObject *o, QEvent *e)
{
    // Presses on the eight slots and on the user panel are consumed here and turned into clicks;
    // all other events pass on.
    if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 8; ++i)
            if (o == lbColor[size_t(i)]) {
                slotClick(i);
                return true;
            }
        if (o == lbColorUser) {
            lbColorUserClick();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

bool TFColorReplace::replacementSelected() const
{
    // Needs text in the new panel, a new colour that is set, and a new colour that differs from
    // the original, so a colour is never replaced by itself.
    return !lbNewColor->text().trimmed().isEmpty() && m_hasNew && m_new != m_orig;
}

int TFColorReplace::rowCount() const
{
    // Rows and the current row come from the main window's colour panel grid.
    return main() ? main()->colorPanel()->GridColors->rowCount() : 0;
}

int TFColorReplace::currentRow() const
{
    return main() ? main()->colorPanel()->GridColors->currentRow() : -1;
}

TColor32 TFColorReplace::drawColor() const { return StitchDoc ? StitchDoc->drawcolor() : TColor32(); }

void TFColorReplace::selectRow(int row)
{
    TFMain *w = main();
    if (!w || rowCount() == 0)
        return;
    // Clamped into the grid: with 10 rows, a request for 12 selects row 9 and -1 selects row 0.
    row = qBound(0, row, rowCount() - 1);
    w->colorPanel()->GridColors->setCurrentCell(row, 0);
    // After the current cell is set, the panel's mouse-down handler runs for that row.
    w->colorPanel()->GridColorsMouseDown(row);
}

void TFColorReplace::replace(bool newByOriginal)
{
    TFMain *w = main();
    if (!w)
        return;
    if (!replacementSelected()) {
        showMessage(QStringLiteral("No replacement color selected."));
        return;
    }
    // Replacing the new colour by the original needs the new colour to be used in the design; a
    // palette-only colour has a count of 0.
    if (newByOriginal && getColorCount(m_new) <= 0) {
        showMessage(QStringLiteral("No design color selected on the right side."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int rows = rowCount();
    // The place is kept as a distance from the bottom because the grid loses the replaced row.
    // Example: 20 rows with row 15 current gives 4; no current row (-1) counts as row 0 and gives
    // 19.
    const int fromBottom = rows > 0 ? rows - std::max(0, currentRow()) - 1 : 0;
    // The right-hand button (newByOriginal) swaps the roles, so the new colour is replaced by the
    // original.
    const TColor32 oldColor = newByOriginal ? m_new : m_orig;
    const TColor32 newColor = newByOriginal ? m_orig : m_new;
    // On failure the cursor is restored and the error reported, and the panels keep their state.
    try {
        w->ReplaceColor(oldColor, newColor);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        w->showError(QString::fromUtf8(e.what()));
        return;
    }
    // The design's colours have changed, so the panels and buttons are cleared and the candidate
    // list is rebuilt.
    resetPanelColors();
    BitBtnReplaceToLeft->setEnabled(false);
    BitBtnReplaceToRight->setEnabled(false);
    loadPaletteColorsForReplace();
    const QList<TColorSymbols> &list = w->colorPanel()->ColorSymbolList;
    QList<TColor32> colors;
    for (const TColorSymbols &e : list)
        colors << e.Color;
    // RowAfterReplacement picks the row from the new row count, the kept distance from the bottom,
    // the panel's current colours and the old colour; -1 leaves the selection as it is.
    const int next = RowAfterReplacement(rowCount(), fromBottom, colors, oldColor);
    if (next >= 0)
        selectRow(next);
    QApplication::restoreOverrideCursor();
}

void TFColorReplace::BitBtnReplaceToLeftClick() { replace(false); }
void TFColorReplace::BitBtnReplaceToRightClick() { replace(true); }

void TFColorReplace::enterAutomaticMode()
{
    TFMain *w = main();
    if (!w)
        return;
    ColorPanel *cp = w->colorPanel();
    // Sort entry 3 is forced on the main panel, and ComboSortChange and CreateColorSymbols are
    // called explicitly so the grid is rebuilt from these settings.
    cp->ComboSort->setCurrentIndex(3);
    cp->ComboSortChange();
    // When no series is chosen (index 0), the first real series is picked if one exists.
    if (cp->cbColorSeries->currentIndex() == 0 && cp->cbColorSeries->count() > 1)
        cp->cbColorSeries->setCurrentIndex(1);
    cp->RUsedColors->setChecked(true);
    cp->CreateColorSymbols();
    // Starts at the last row of the rebuilt grid.
    selectRow(rowCount() - 1);
    // The panel's sort, series and used/all controls stay locked until leaveAutomaticMode.
    for (QWidget *c : {static_cast<QWidget *>(cp->ComboSort), static_cast<QWidget *>(cp->cbColorSeries),
                       static_cast<QWidget *>(cp->RUsedColors), static_cast<QWidget *>(cp->RAllColors)})
        c->setEnabled(false);
    // The series is copied only when both combos list the same number of entries. Signals are
    // blocked so the reload lambda does not run before the palette choice below is set.
    if (cbColorSeries->count() == cp->cbColorSeries->count() && cp->cbColorSeries->currentIndex() >= 0) {
        const QSignalBlocker block(cbColorSeries);
        cbColorSeries->setCurrentIndex(cp->cbColorSeries->currentIndex());
    }
    rbPaletteUsedOnly->setChecked(true);
    // The tool's own series and palette choice are locked as well; candidates are then loaded from
    // used colours only.
    cbColorSeries->setEnabled(false);
    rbPaletteUsedOnly->setEnabled(false);
    rbPaletteFull->setEnabled(false);
    loadPaletteColorsForReplace();
    recompute();
}

void TFColorReplace::leaveAutomaticMode()
{
    // Undoes the locks of enterAutomaticMode; it also runs when automatic mode was never entered.
    if (TFMain *w = main()) {
        ColorPanel *cp = w->colorPanel();
        for (QWidget *c : {static_cast<QWidget *>(cp->ComboSort), static_cast<QWidget *>(cp->cbColorSeries),
                           static_cast<QWidget *>(cp->RUsedColors), static_cast<QWidget *>(cp->RAllColors)})
            c->setEnabled(true);
    }
    cbColorSeries->setEnabled(true);
    rbPaletteUsedOnly->setEnabled(true);
    rbPaletteFull->setEnabled(true);
}

void TFColorReplace::pageChanged()
{
    // Tab changes are ignored while the tool is hidden; showing it runs showPage through FormShow.
    if (isVisible())
        showPage();
}

void TFColorReplace::showPage()
{
    if (automaticPage()) {
        enterAutomaticMode();
    } else {
        leaveAutomaticMode();
        loadPaletteColorsForReplace();
        recompute();
    }
}

void TFColorReplace::FormShow()
{
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    // Makes sure one area button is checked, then copies the choice into SelectedAreaExcluded.
    if (!rbSelectedAreaIncluded->isChecked() && !rbSelectedAreaExcluded->isChecked())
        rbSelectedAreaIncluded->setChecked(true);
    SelectedAreaExcluded = !rbSelectedAreaIncluded->isChecked();
    if (TFMain *w = main()) {
        const QComboBox *mainSeries = w->colorPanel()->cbColorSeries;
        // The series list is copied from the main panel on each showing, with signals blocked so
        // filling it causes no reload; showPage reloads once afterwards.
        const QSignalBlocker block(cbColorSeries);
        cbColorSeries->clear();
        for (int i = 0; i < mainSeries->count(); ++i)
            cbColorSeries->addItem(mainSeries->itemText(i), mainSeries->itemData(i));
        cbColorSeries->setCurrentIndex(mainSeries->currentIndex());
        // Merging cannot follow back stitches, knots and Rhodes stitches.
        BitBtnAutoReplace->setEnabled(w->design().DesignBackStitches.isEmpty() &&
                                      w->design().DesignFrenchKnots.isEmpty() && w->design().DesignRhodes.isEmpty());
    }
    showPage();
}

// The first showing puts the tool in the middle of the main window's screen;
// later showings keep the place the user gave it. A screen lower than the
// tool shows its top edge.
void TFColorReplace::placeOnScreen()
{
    // Falls back to the primary screen without a main window; with no screen at all the window is
    // not moved.
    QScreen *screen = main() ? main()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame where the window system has told its size, else the window alone.
    QRect r(QPoint(0, 0), frameGeometry().size().expandedTo(size()));
    r.moveCenter(area.center());
    // A 700-pixel tool centred on a 600-pixel area would start 50 pixels above it and is moved
    // down to the area's top.
    r.moveTop(std::max(area.top(), r.top()));
    move(r.topLeft());
}

void TFColorReplace::showEvent(QShowEvent *e)
{
    // FormShow runs on every showing, including spontaneous ones from the window system.
    QWidget::showEvent(e);
    FormShow();
    // Placed once its texts and lists are filled, so that the size it is
    // centred with is the size it shows.
    if (!m_placed && !e->spontaneous()) {
        m_placed = true;
        // Activating the layout now gives the window its final size before it is centred.
        if (layout())
            layout()->activate();
        placeOnScreen();
    }
}

void TFColorReplace::openOnPage(int page)
{
    // The tool does not open without a document or without used colours.
    if (!StitchDoc || StitchDoc->usedColors() <= 0)
        return;
    {
        // Signals are blocked so that switching the tab here does not call pageChanged.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(page);
    }
    if (!isVisible())
        show();
    // The document's draw colour becomes the colour to replace.
    setColorAndSuggestReplacements(StitchDoc->drawcolor());
    raise();
    activateWindow();
}

void TFColorReplace::BitBtnAutoReplaceClick()
{
    TFMain *w = main();
    // A click while the timer runs is ignored.
    if (!w || m_autoTimer.isActive())
        return;
    m_stop = false;
    BitBtnStop->setEnabled(true);
    ColorPanel *cp = w->colorPanel();
    cp->RUsedColors->setChecked(true);
    cp->CreateColorSymbols();
    cp->ComboSort->setCurrentIndex(3);
    cp->ComboSortChange();
    // With no current row the last row is taken, and the draw colour then follows the current row.
    if (currentRow() < 0 && rowCount() > 0)
        cp->GridColors->setCurrentCell(rowCount() - 1, 0);
    if (currentRow() >= 0 && currentRow() < cp->ColorSymbolList.size())
        StitchDoc->setDrawcolor(cp->ColorSymbolList[currentRow()].Color);
    w->UpdateColorPanels();
    lockMainWindow(w, true);
    for (QFrame *f : m_lockPanels)
        f->setEnabled(false);
    // The loop runs on the timer so that Stop, Esc and the tabs are heard between rounds.
    m_autoTimer.start();
}

void TFColorReplace::autoReduceTick()
{
    // One round runs per tick with the amount limit and m_stop; a false result ends the run.
    if (!AutoReduceRound(*this, SpinEditAutoReduceLimit->value(), m_stop)) {
        endAutoReduce();
        return;
    }
    // After a merge or a step up the draw colour is the current row's.
    TFMain *w = main();
    const int row = currentRow();
    if (w && row >= 0 && row < w->colorPanel()->ColorSymbolList.size() &&
        StitchDoc->drawcolor() != w->colorPanel()->ColorSymbolList[row].Color) {
        StitchDoc->setDrawcolor(w->colorPanel()->ColorSymbolList[row].Color);
        w->UpdateColorPanels();
    }
}

void TFColorReplace::endAutoReduce()
{
    // Also called from closeEvent when no run is active, where it only re-enables the controls.
    m_autoTimer.stop();
    BitBtnStop->setEnabled(false);
    for (QFrame *f : m_lockPanels)
        f->setEnabled(true);
    if (TFMain *w = main())
        lockMainWindow(w, false);
}

void TFColorReplace::BitBtnStopClick() { m_stop = true; }

void TFColorReplace::closeEvent(QCloseEvent *e)
{
    // Closing stops a running reduction and gives the main panel its controls back before the
    // window closes.
    m_stop = true;
    endAutoReduce();
    leaveAutomaticMode();
    QWidget::closeEvent(e);
}

void TFColorReplace::keyPressEvent(QKeyEvent *e)
{
    // Esc goes through close(), so closeEvent's stop and unlock steps run.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

TFColorReplace *FColorReplace()
{
    // Built once under paletteWindowsParent, with the main window's colorPanelsRefreshed hook set
    // to recompute suggestions from the draw colour while the tool is visible.
    static QPointer<TFColorReplace> form;
    if (!form) {
        form = new TFColorReplace(paletteWindowsParent());
        if (TFMain *w = FMain.data())
            w->colorPanelsRefreshed = [] {
                TFColorReplace *tool = FColorReplace();
                if (tool->isVisible() && StitchDoc)
                    tool->setColorAndSuggestReplacements(StitchDoc->drawcolor());
            };
    }
    return form;
}

void InstallColorReplaceCommands()
{
    // Page 0 opens the Manual tab and page 1 the Automatic tab.
    RegisterMainCommand(QStringLiteral("speedBtnColorReplace"), [](TFMain &) { FColorReplace()->openOnPage(0); });
    RegisterMainCommand(QStringLiteral("SpeedButton1"), [](TFMain &) { FColorReplace()->openOnPage(1); });
}
