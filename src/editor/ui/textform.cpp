/*
 * Builds the insert-text dialog and keeps its preview current: every edit of the text, font, size,
 * style or colour calls drawtext, which renders the text through RenderTextPicture and shows it
 * enlarged by zoom over backgroundcolor. The chosen size and colour are held in m_size and
 * m_color, not read back from the combos, so an unusable size text or an out-of-range colour index
 * leaves the last good value. setColors must run before showing to fill the colour combo, and each
 * showing retranslates the dialog, clears the text and redraws.
 */
#include "editor/ui/textform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "editor/textrender.h"
#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

namespace {

QColor threadColor(TColor32 key)
{
    // The low byte of the key is red, the next green and the third blue; any higher byte is
    // ignored.
    const quint32 v = key.value;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString translated(const QString &s)
{
    TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
    // With no translation manager instance the text is returned untranslated.
    return tm ? tm->TranslateText(s) : s;
}

}  // namespace

TFText::TFText(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FText"));
    setWindowTitle(QStringLiteral("Insert text"));
    setModal(true);

    auto *settings = new QGroupBox(QStringLiteral("Text settings"), this);
    EText = new QLineEdit(settings);
    EText->setObjectName(QStringLiteral("EText"));
    ComboFont = new QComboBox(settings);
    ComboFont->setObjectName(QStringLiteral("ComboFont"));
    ComboFont->addItem(QStringLiteral("BrandelArtSymbols200"));
    // The first family is added ahead of the system list and skipped inside the loop, so it
    // appears exactly once and at the top.
    for (const QString &f : QFontDatabase::families())
        if (f != QLatin1String("BrandelArtSymbols200"))
            ComboFont->addItem(f);
    ComboSize = new QComboBox(settings);
    ComboSize->setObjectName(QStringLiteral("ComboSize"));
    ComboSize->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        ComboSize->addItem(QString::number(s));
    ComboSize->setCurrentText(QStringLiteral("10"));
    ComboStyle = new QComboBox(settings);
    ComboStyle->setObjectName(QStringLiteral("ComboStyle"));
    ComboStyle->addItems({QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                          QStringLiteral("Bold Italic")});
    ComboStyle->setProperty(TranslateItemsProperty, true);
    // Index 1 is Bold; currentFont reads the index as 0 regular, 1 bold, 2 italic, 3 bold italic.
    ComboStyle->setCurrentIndex(1);
    ComboColor = new QComboBox(settings);
    ComboColor->setObjectName(QStringLiteral("ComboColor"));
    LSize = new QLabel(settings);
    LSize->setObjectName(QStringLiteral("LSize"));
    auto *form = new QFormLayout(settings);
    form->addRow(QStringLiteral("Text :"), EText);
    form->addRow(QStringLiteral("Font :"), ComboFont);
    form->addRow(QStringLiteral("Size :"), ComboSize);
    form->addRow(QStringLiteral("Style :"), ComboStyle);
    form->addRow(QStringLiteral("Color :"), ComboColor);
    form->addRow(LSize);

    auto *previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    ImagePreview = new QLabel;
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    auto *scroll = new QScrollArea(previewBox);
    scroll->setWidget(ImagePreview);
    scroll->setMinimumSize(420, 160);
    auto *pl = new QVBoxLayout(previewBox);
    pl->addWidget(scroll);

    CBAutoEnlarge = new QCheckBox(QStringLiteral("Auto enlarge main picture"), this);
    CBAutoEnlarge->setObjectName(QStringLiteral("CBAutoEnlarge"));
    CBAutoEnlarge->setChecked(true);
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *helpButton = new QPushButton(QStringLiteral("Help"), this);
    connect(helpButton, &QPushButton::clicked, this, [] { help::ShowHelpContext(1400); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CBAutoEnlarge);
    buttons->addStretch(1);
    buttons->addWidget(BOK);
    buttons->addWidget(BCancel);
    buttons->addWidget(helpButton);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(settings);
    lay->addWidget(previewBox, 1);
    lay->addLayout(buttons);

    connect(EText, &QLineEdit::textChanged, this, [this] { drawtext(); });
    connect(ComboFont, &QComboBox::currentIndexChanged, this, [this] { drawtext(); });
    connect(ComboSize, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        // For example "12" sets 12, while "", "abc", "0" or "2000" keep the previous size but
        // still redraw.
        if (ok && v > 0 && v <= 1000)  // a text that is no size keeps the last one
            m_size = v;
        drawtext();
    });
    connect(ComboStyle, &QComboBox::currentIndexChanged, this, [this] { drawtext(); });
    connect(ComboColor, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1, which a cleared combo or an unmatched colour reports, leaves m_color
        // unchanged.
        if (i >= 0 && i < TextColorList.size())
            m_color = TextColorList[i];
        drawtext();
    });
}

void TFText::setColors(const QList<std::pair<TColor32, QString>> &colors, TColor32 drawColor)
{
    // Blocks the combo's signals so rebuilding it fires no index change that would reset m_color
    // or redraw halfway through.
    const QSignalBlocker block(ComboColor);
    ComboColor->clear();
    TextColorList.clear();
    for (const auto &[key, name] : colors) {
        TextColorList.append(key);
        // The combo shows swatches; the name is the tooltip.
        QPixmap swatch(48, 14);
        swatch.fill(threadColor(key));
        ComboColor->addItem(QIcon(swatch), QString());
        ComboColor->setItemData(ComboColor->count() - 1, name, Qt::ToolTipRole);
    }
    ComboColor->setIconSize(QSize(48, 14));
    // Selects the drawing colour; when it is not in the list the combo shows no selection.
    const int index = int(TextColorList.indexOf(drawColor));
    ComboColor->setCurrentIndex(index);
    // If drawColor is found, or the list is empty, it becomes the text colour; otherwise the
    // earlier colour is kept for now.
    m_color = index >= 0 ? drawColor : (TextColorList.isEmpty() ? drawColor : m_color);
    // An earlier colour that is not in the new list falls back to drawColor, so with [A, B] and
    // drawColor C the colour stays B if it was B and becomes C otherwise.
    if (index < 0 && !TextColorList.isEmpty() && !TextColorList.contains(m_color))
        m_color = drawColor;
}

QFont TFText::currentFont() const
{
    QFont f(ComboFont->currentText());
    f.setPointSize(m_size);
    const int style = ComboStyle->currentIndex();
    f.setBold(style == 1 || style == 3);
    f.setItalic(style == 2 || style == 3);
    return f;
}

void TFText::drawtext()
{
    m_picture = RenderTextPicture(EText->text(), currentFont(), threadColor(m_color));
    LSize->setText(translated(QStringLiteral("Size")) + QStringLiteral(": %1x%2").arg(m_picture.width()).arg(m_picture.height()));
    // A zoom of 0 or below is treated as 1; a 10x12 picture at zoom 8 gives an 80x96 preview.
    const int z = std::max(1, zoom);
    // At least 1x1, so empty text still gives a valid image filled with the background.
    QImage preview(std::max(1, m_picture.width() * z), std::max(1, m_picture.height() * z), QImage::Format_ARGB32);
    preview.fill(backgroundcolor);
    if (!m_picture.isNull()) {
        QPainter p(&preview);
        p.drawImage(preview.rect(), m_picture);
    }
    ImagePreview->setPixmap(QPixmap::fromImage(preview));
    // The label sits in a scroll area, so it is resized by hand to make the scroll range match the
    // preview.
    ImagePreview->resize(preview.size());
}

void TFText::showEvent(QShowEvent *e)
{
    if (auto *tm = TTranslationManagerVcl::Instance())
        tm->TranslateUI(this);
    EText->clear();
    BOK->setDefault(true);
    // Clearing text that is already empty emits no textChanged, so this redraw keeps the preview
    // and size label from showing an earlier showing's text.
    drawtext();
    EText->setFocus();
    QDialog::showEvent(e);
}
