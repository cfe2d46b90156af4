/*
 * A dialog that asks a remote image service for a picture from a text prompt and keeps results as
 * numbered pictures with thumbnails in a store folder. btnGenClick sends a request through the
 * client. The client's picture, no-picture, failure and cancel signals each log and call
 * requestEnded, which leaves the busy state only once no request runs. A received picture is
 * stored and the thumbnail column rebuilt; clicking a thumbnail loads its picture unless
 * thumbnails are locked during a request. showEvent reads the key and address at every show, and
 * closing or finishing cancels all requests.
 */
#include "conversion/ui/aipictureform.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "conversion/aipicturestore.h"
#include "conversion/ui/fitpictureview.h"
#include "conversion/ui/picturesave.h"
#include "conversion/wizardmath.h"
#include "document/base/numeric.h"
#include "document/object/stitch.h"
#include "document/settings/settingsstore.h"
#include "platform/help.h"
#include "services/ui/translationmanagervcl.h"

// A default-constructed std::function; calling it before assignment throws std::bad_function_call.
std::function<bool(TFAiPicture &)> RunAiPictureDialog;

namespace {

// The column of the prompt and its buttons: 340 pixels wide, wider where its
// buttons side by side need more in the language and font shown.
class PromptColumn : public QWidget {
public:
    explicit PromptColumn(QWidget *parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred); }
    QSize sizeHint() const override
    {
        // The layout's minimum width wins when it exceeds 340; the height follows the widget's own
        // hint.
        return {std::max(340, layout() ? layout()->minimumSize().width() : 0), QWidget::sizeHint().height()};
    }
};

// Examples serve as placeholder text and are handed to PromptToSend with the prompt.
const QString ExampleNormal =
    QStringLiteral("a beautiful swan on a fairytale lake, with a sunset, realistic, digital painting");
const QString ExamplePixelArt = QStringLiteral("three pansy flowers in different colours");

QString tr_(const QString &t) { return TTranslationManagerVcl::Instance()->TranslateText(t); }

QUrl serviceAddress()
{
    const SettingsKey key(settingsstore::openUserStore(), settingspath::Base);
    // An unopened key or an empty or whitespace-only stored address falls back to
    // aiimage::DefaultAddress.
    const QString stored = key.isOpen() ? key.readString(aiimage::AddressSetting).trimmed() : QString();
    return QUrl(stored.isEmpty() ? aiimage::DefaultAddress : stored);
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

TFAiPicture::TFAiPicture(QWidget *parent) : QDialog(parent), m_client(new aiimage::Client(this))
{
    setObjectName(QStringLiteral("FAiPicture"));
    setWindowTitle(QStringLiteral("AI Picture Creator"));
    setMinimumSize(850, 650);
    buildLayout();
    resize(1238, 661);
    SetBusy(false);

    // The picture is stored over the document's background colour, or opaque white without a
    // document. A failed add is logged only when it reports an error text.
    connect(m_client, &aiimage::Client::pictureReceived, this, [this](QUuid, const QImage &picture) {
        ImageAiPicture->setPicture(picture);
        log(QStringLiteral("Image assigned to TImage."));
        AiPictureStore store(storeFolder());
        QString error;
        const TColor32 back = StitchDoc ? StitchDoc->BackGroundColor : TColor32(0xFFFFFFFFu);
        if (store.add(picture, StoreLimit, back, &error) < 0 && !error.isEmpty())
            log(error);
        LoadTempAiThumbs();
        // Taken from the store after the add, so delete targets its highest index.
        FCurrentAiIndex = store.maxIndex();
        requestEnded();
    });
    connect(m_client, &aiimage::Client::noPicture, this, [this](QUuid, const QString &message) {
        log(message);
        requestEnded();
    });
    connect(m_client, &aiimage::Client::failed, this, [this](QUuid, const QString &message) {
        log(QStringLiteral("Error: ") + message);
        requestEnded();
    });
    connect(m_client, &aiimage::Client::cancelled, this, [this](QUuid id) {
        // The id is shown in braces and upper case.
        log(QStringLiteral("Request Canceled, Request-Id:") + id.toString(QUuid::WithBraces).toUpper());
        requestEnded();
    });
}

TFAiPicture::~TFAiPicture() = default;

void TFAiPicture::buildLayout()
{
    EditPrompt = new QLineEdit(this);
    EditPrompt->setObjectName(QStringLiteral("EditPrompt"));
    EditPrompt->setPlaceholderText(ExampleNormal);
    EditPrompt->setMinimumHeight(48);
    EditPrompt->setAccessibleName(QStringLiteral("Description of the picture"));
    rbAiStandardPic = new QRadioButton(QStringLiteral("Normal Picture"), this);
    rbAiStandardPic->setObjectName(QStringLiteral("rbAiStandardPic"));
    rbAiPseudoPixelPic = new QRadioButton(QStringLiteral("Pseudo Pixel Art"), this);
    rbAiPseudoPixelPic->setObjectName(QStringLiteral("rbAiPseudoPixelPic"));
    // Set before the toggled connections exist, so kindChanged is not called for this initial
    // choice.
    rbAiStandardPic->setChecked(true);
    btnGen = button(QStringLiteral("Create Picture..."), "btnGen", this);
    btnCancel = button(QStringLiteral("Interrupt Process"), "btnCancel", this);
    lbYouNeedKey = new QLabel(QStringLiteral("For Picture Creation, you need to enter an API Key. See Online Help."), this);
    lbYouNeedKey->setObjectName(QStringLiteral("lbYouNeedKey"));
    lbYouNeedKey->setWordWrap(true);
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFixedWidth(160);
    // Parentless until setWidget hands it to the scroll area.
    FlowPanelThumbs = new QWidget;
    m_thumbLayout = new QVBoxLayout(FlowPanelThumbs);
    // The stretch stays last, because LoadTempAiThumbs inserts labels from position 0 upwards
    // above it.
    m_thumbLayout->addStretch(1);
    ScrollBox1->setWidget(FlowPanelThumbs);
    ImageAiPicture = new FitPictureView(this);
    ImageAiPicture->setObjectName(QStringLiteral("ImageAiPicture"));
    ActivityIndicator1 = new QProgressBar(this);
    // A 0..0 range makes the bar show a busy animation instead of progress.
    ActivityIndicator1->setRange(0, 0);
    ActivityIndicator1->setTextVisible(false);
    ActivityIndicator1->setFixedSize(160, 24);
    btnDeleteThumb = button(QStringLiteral("Delete Picture"), "btnDeleteThumb", this);
    BitBtnSavePic = button(QStringLiteral("Export..."), "BitBtnSavePic", this);
    BitBtnSavePic->setToolTip(QStringLiteral("Export Pixel Art Picture..."));
    BitBtnToWizard = button(QStringLiteral("Proceed to Next Step..."), "BitBtnToWizard", this);
    BitBtnCancel = button(QStringLiteral("Cancel"), "BitBtnCancel", this);
    BHelp = button(QStringLiteral("Help"), "BHelp", this);

    auto *left = new QVBoxLayout;
    left->addWidget(EditPrompt);
    auto *kind = new QHBoxLayout;
    kind->addWidget(rbAiStandardPic);
    kind->addWidget(rbAiPseudoPixelPic);
    kind->addStretch(1);
    left->addLayout(kind);
    auto *gen = new QHBoxLayout;
    gen->addWidget(btnGen);
    gen->addWidget(btnCancel);
    left->addLayout(gen);
    left->addWidget(lbYouNeedKey);
    left->addWidget(new QLabel(QStringLiteral("System Messages"), this));
    left->addWidget(MemoLog, 1);
    auto *leftBox = new PromptColumn(this);
    leftBox->setObjectName(QStringLiteral("PanelLeft"));
    leftBox->setLayout(left);

    auto *top = new QHBoxLayout;
    top->addWidget(leftBox);
    top->addWidget(ScrollBox1);
    top->addWidget(ImageAiPicture, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDeleteThumb);
    buttons->addStretch(1);
    buttons->addWidget(BitBtnSavePic);
    buttons->addWidget(BHelp);
    buttons->addWidget(BitBtnCancel);
    buttons->addWidget(BitBtnToWizard);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(buttons);

    connect(rbAiStandardPic, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kindChanged();
    });
    connect(rbAiPseudoPixelPic, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kindChanged();
    });
    connect(btnGen, &QPushButton::clicked, this, &TFAiPicture::btnGenClick);
    // Interrupt cancels every request and ends the dialog with IgnoreResult, unlike Cancel, which
    // rejects.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_client->cancelAll();
        SetBusy(false);
        done(IgnoreResult);
    });
    connect(btnDeleteThumb, &QPushButton::clicked, this, &TFAiPicture::btnDeleteThumbClick);
    connect(BitBtnSavePic, &QPushButton::clicked, this, &TFAiPicture::BitBtnSavePicClick);
    connect(BitBtnToWizard, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, [] { help::ShowHelpContext(6030); });
    // Every way the dialog finishes cancels outstanding requests and hides the indicator.
    connect(this, &QDialog::finished, this, [this] {
        m_client->cancelAll();
        SetBusy(false);
    });
}

QImage TFAiPicture::picture() const { return ImageAiPicture->picture(); }

// isVisible is false while the dialog itself is hidden, so !isHidden also counts an indicator not
// explicitly hidden.
bool TFAiPicture::busy() const { return ActivityIndicator1->isVisible() || !ActivityIndicator1->isHidden(); }

QString TFAiPicture::storeFolder() const
{
    // Without a document, the store lies under the system temp folder.
    const QString base = StitchDoc ? StitchDoc->AppDataPath : QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("TempAiPictures"));
}

void TFAiPicture::log(const QString &text) { MemoLog->appendPlainText(text); }

void TFAiPicture::SetBusy(bool on)
{
    ActivityIndicator1->setHidden(!on);
    // Two thirds across and centred vertically; a 1238-wide dialog with the 160-wide bar gives x
    // 718. raise keeps it above the layout's widgets.
    ActivityIndicator1->move((width() - ActivityIndicator1->width()) * 2 / 3,
                             (height() - ActivityIndicator1->height()) / 2);
    ActivityIndicator1->raise();
}

void TFAiPicture::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps the indicator's placement when the dialog is resized.
    ActivityIndicator1->move((width() - ActivityIndicator1->width()) * 2 / 3,
                             (height() - ActivityIndicator1->height()) / 2);
}

void TFAiPicture::SetThumbsLocked(bool on)
{
    FThumbsLocked = on;
    // The click and delete handlers check FThumbsLocked as well.
    ScrollBox1->setEnabled(!on);
}

void TFAiPicture::requestEnded()
{
    // Further requests may still be under way; the dialog is idle only
    // when none is.
    if (m_client->isRunning())
        return;
    // Clears the last id and unlocks the thumbnails.
    SetBusy(false);
    FLastRequestId = QUuid();
    SetThumbsLocked(false);
}

void TFAiPicture::kindChanged()
{
    // Switching kind clears the prompt and shows that kind's example.
    EditPrompt->clear();
    IsPseudoPixelPicture = rbAiPseudoPixelPic->isChecked();
    EditPrompt->setPlaceholderText(IsPseudoPixelPicture ? ExamplePixelArt : ExampleNormal);
}

void TFAiPicture::showEvent(QShowEvent *event)
{
    // Refreshed at every show, so a key set while the dialog was hidden takes effect. Without a
    // key, Create is disabled and the hint is shown.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    const QString key = StitchDoc ? StitchDoc->OpenAiKey : QString();
    m_client->setApiKey(key);
    m_client->setAddress(serviceAddress());
    btnGen->setEnabled(!key.isEmpty());
    lbYouNeedKey->setVisible(key.isEmpty());
    LoadTempAiThumbs();
    QDialog::showEvent(event);
}

void TFAiPicture::closeEvent(QCloseEvent *event)
{
    m_client->cancelAll();
    SetBusy(false);
    QDialog::closeEvent(event);
}

void TFAiPicture::btnGenClick()
{
    if (!m_client->hasKey())
        return;
    SetThumbsLocked(true);
    // The view is emptied while waiting, so the old picture is not taken for the new one.
    ImageAiPicture->setPicture(QImage());
    log(QStringLiteral("Requesting image..."));
    SetBusy(true);
    const QString example = IsPseudoPixelPicture ? ExamplePixelArt : ExampleNormal;
    const QUuid id = m_client->requestImage(aiimage::PromptToSend(EditPrompt->text(), example, IsPseudoPixelPicture));
    // A null id means no request was started; requestEnded stays busy only if other requests still
    // run.
    if (id.isNull()) {
        requestEnded();
        return;
    }
    FLastRequestId = id;
}

QList<QWidget *> TFAiPicture::thumbnails() const
{
    QList<QWidget *> list;
    // Only widget items count; the stretch has no widget and is skipped.
    for (int i = 0; i < m_thumbLayout->count(); ++i)
        if (QWidget *w = m_thumbLayout->itemAt(i)->widget())
            list << w;
    return list;
}

void TFAiPicture::LoadTempAiThumbs()
{
    for (QWidget *w : thumbnails()) {
        // Old labels are removed and deleted before the store is read again.
        m_thumbLayout->removeWidget(w);
        delete w;
    }
    const AiPictureStore store(storeFolder());
    // Without the folder, the column stays empty.
    if (!QDir(store.folder()).exists())
        return;
    int position = 0;
    for (int index : store.thumbIndices()) {
        const QImage thumb = boundedpicture::ReadFile(store.thumbPath(index)).image;
        if (thumb.isNull())
            continue;
        auto *label = new QLabel(FlowPanelThumbs);
        // Scaled to 120 pixels wide, keeping the aspect: 400 x 300 gives 90 high, and the height
        // is at least 1.
        const int h = thumb.width() > 0 && thumb.height() > 0
                          ? num::MulDiv(120, thumb.height(), thumb.width())
                          : 120;
        label->setFixedSize(120, std::max(1, h));
        label->setPixmap(QPixmap::fromImage(thumb.scaled(120, std::max(1, h))));
        label->setCursor(Qt::PointingHandCursor);
        // Zero-padded to four digits: index 7 shows as AiPicture 0007.
        label->setToolTip(QStringLiteral("AiPicture %1").arg(index, 4, 10, QLatin1Char('0')));
        // The property marks the label for eventFilter and carries its store index.
        label->setProperty("aiIndex", index);
        label->setContentsMargins(0, 0, 0, 0);
        label->installEventFilter(this);
        m_thumbLayout->insertWidget(position++, label);
    }
}

bool TFAiPicture::eventFilter(QObject *watched, QEvent *event)
{
    // Any button release on a marked thumbnail selects it and consumes the event.
    if (event->type() == QEvent::MouseButtonRelease && watched->property("aiIndex").isValid()) {
        ThumbImageClick(watched->property("aiIndex").toInt());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFAiPicture::ThumbImageClick(int index)
{
    if (FThumbsLocked)
        return;
    FCurrentAiIndex = index;
    LoadTempAiPicture(index);
}

void TFAiPicture::LoadTempAiPicture(int index)
{
    const AiPictureStore store(storeFolder());
    const QString path = store.picturePath(index);
    // With a negative index or a missing file, nothing loads and the view keeps its picture.
    if (index < 0 || !QFileInfo::exists(path))
        return;
    const boundedpicture::Result read = boundedpicture::ReadFile(path);
    if (!read.ok()) {
        log(QStringLiteral("LoadTempAiPicture error: ") + read.error);
        return;
    }
    ImageAiPicture->setPicture(read.image);
    log(QStringLiteral("Loaded %1").arg(QFileInfo(path).fileName()));
}

void TFAiPicture::btnDeleteThumbClick()
{
    if (FThumbsLocked)
        return;
    AiPictureStore store(storeFolder());
    if (!QDir(store.folder()).exists())
        return;
    // Afterwards the index is -1 until a thumbnail is chosen or a picture arrives.
    store.remove(FCurrentAiIndex);
    ImageAiPicture->setPicture(QImage());
    FCurrentAiIndex = -1;
    LoadTempAiThumbs();
}

void TFAiPicture::BitBtnSavePicClick()
{
    QString file;
    // Only a failed save is logged, with the file name reported through file.
    if (SavePictureAsPng(this, picture(), tr_(QStringLiteral("Export Picture...")), askSaveFileName, messageHook,
                         &file)
        == PictureSaveResult::Failed)
        log(QStringLiteral("Error: the picture cannot be saved to ") + file);
}

QImage BitmapFromAIImage(const QImage &picture, QString *error)
{
    // A picture without pixels is a null picture in Qt, so the view's empty
    // state is the one case.
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        if (error)
            *error = QStringLiteral("No picture exists.");
        return QImage();
    }
    // Drawn over white into RGB32, so transparent parts turn white and no alpha remains.
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

TFAiPicture &AiPictureDialog(QWidget *mainWindow)
{
    // QPointer turns null once the dialog is destroyed, so a new dialog is built then. One is also
    // built when a different main window asks, and the old one stays with its parent.
    static QPointer<TFAiPicture> dialog;
    if (!dialog || dialog->parentWidget() != mainWindow)
        dialog = new TFAiPicture(mainWindow);
    return *dialog;
}
