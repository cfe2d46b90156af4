/*
 * Two modal dialogs over a motif library. TFLibrary lists the motifs and reads the chosen one into
 * m_motif for loading into the open design; TFLibraryAdd saves the current selection as a new
 * motif file. Both refill their list from motiflib::ListMotifs(library) on each showing and read a
 * picked entry with ReadMotif through library.readPath. TFLibrary ends with 1 for Load and 2 for
 * Close; TFLibraryAdd ends with 1 only after the save callback succeeds. The owner sets library,
 * designOpen, designPalette, selectionPreview and the callbacks before showing.
 */
#include "editor/ui/libraryform.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/help.h"
#include "services/ui/messagedlgform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Without a translation manager instance, the text is returned unchanged.
QString translated(const QString &s)
{
    TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
    return tm ? tm->TranslateText(s) : s;
}

void showPicture(QLabel *label, const QImage &img)
{
    if (img.isNull()) {
        label->clear();
        return;
    }
    // Nearest-neighbour scaling into the label, centred.
    const QSize box = label->size().boundedTo(QSize(400, 400)).expandedTo(QSize(64, 64));
    label->setPixmap(QPixmap::fromImage(img.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

QListWidget *makeList(QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QStringLiteral("List"));
    // With single selection, the first selected item is the only one.
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

QLabel *makePicture(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumSize(220, 220);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

}  // namespace

// --- TFLibrary ------------------------------------------------------------------------

TFLibrary::TFLibrary(QWidget *parent) : QDialog(parent)
{
    // exec returns 1 for Load and 2 for Close; Escape rejects with 0.
    setObjectName(QStringLiteral("FLibrary"));
    setWindowTitle(QStringLiteral("Library"));
    setModal(true);
    List = makeList(this);
    ImageLib = makePicture(this, "ImageLib");
    LWidth = new QLabel(this);
    LHeight = new QLabel(this);
    LName = new QLabel(this);
    LDescription = new QLabel(this);
    LDescription->setWordWrap(true);
    LPalette = new QLabel(this);
    LConvert = new QLabel(QStringLiteral("Template needs to be converted"), this);
    LConvert->setObjectName(QStringLiteral("LConvert"));
    LConvert->hide();
    auto *details = new QFormLayout;
    details->addRow(QStringLiteral("Name :"), LName);
    details->addRow(QStringLiteral("Width :"), LWidth);
    details->addRow(QStringLiteral("Height :"), LHeight);
    details->addRow(QStringLiteral("Palette :"), LPalette);
    details->addRow(LDescription);
    details->addRow(LConvert);
    BLoad = new QPushButton(QStringLiteral("Load"), this);
    BLoad->setObjectName(QStringLiteral("BLoad"));
    BClose = new QPushButton(QStringLiteral("Close"), this);
    connect(BLoad, &QPushButton::clicked, this, [this] { done(1); });
    connect(BClose, &QPushButton::clicked, this, [this] { done(2); });
    // Every selection change reads the motif file at once.
    connect(List, &QListWidget::itemSelectionChanged, this, &TFLibrary::ListSelectItem);

    auto *right = new QVBoxLayout;
    right->addWidget(ImageLib, 1);
    right->addLayout(details);
    auto *top = new QHBoxLayout;
    top->addWidget(List, 1);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BLoad);
    buttons->addWidget(BClose);
    auto *helpButton = new QPushButton(QStringLiteral("Help"), this);
    connect(helpButton, &QPushButton::clicked, this, [] { help::ShowHelpContext(3800); });
    buttons->addWidget(helpButton);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(buttons);
    resize(720, 480);
}

void TFLibrary::fillList()
{
    // The blocker keeps clear() from firing ListSelectItem. The stale motif is dropped and Load is
    // disabled until a new motif is read.
    const QSignalBlocker block(List);
    List->clear();
    m_motif.reset();
    List->addItems(motiflib::ListMotifs(library));
    BLoad->setEnabled(false);
    LConvert->hide();
    needsConversion = false;
}

void TFLibrary::ListSelectItem()
{
    const QList<QListWidgetItem *> sel = List->selectedItems();
    // State is reset before reading, so a failed read leaves no motif and Load disabled.
    m_motif.reset();
    needsConversion = false;
    BLoad->setEnabled(false);
    if (sel.isEmpty()) {
        ImageLib->clear();
        return;
    }
    const QString caption = sel.first()->text();
    auto motif = std::make_unique<motiflib::Motif>();
    QString error;
    // A read error is shown in the description, with the list caption as the name.
    if (!motiflib::ReadMotif(library.readPath(caption), *motif, &error)) {
        ImageLib->clear();
        LName->setText(caption);
        LDescription->setText(error);
        return;
    }
    showPicture(ImageLib, motif->preview);
    LWidth->setText(QString::number(motif->width));
    LHeight->setText(QString::number(motif->height));
    LName->setText(motif->title.isEmpty() ? caption : motif->title);
    LDescription->setText(motif->description.isEmpty() ? library.readPath(caption) : motif->description);
    LPalette->setText(motif->palette);
    // The palette names are compared exactly and case-sensitively; conversion is needed only when
    // a design is open.
    needsConversion = designOpen && motif->palette != designPalette;
    LConvert->setVisible(needsConversion);
    BLoad->setEnabled(designOpen);
    // The motif is kept only after a successful read, for the owner to load once the dialog
    // returns 1.
    m_motif = std::move(motif);
}

void TFLibrary::showEvent(QShowEvent *e)
{
    if (auto *tm = TTranslationManagerVcl::Instance())
        tm->TranslateUI(this);
    // The list is rebuilt each time, so motifs saved since the last showing appear.
    fillList();
    QDialog::showEvent(e);
}

// --- TFLibraryAdd ---------------------------------------------------------------------

TFLibraryAdd::TFLibraryAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FLibraryAdd"));
    setWindowTitle(QStringLiteral("Add to Library"));
    setModal(true);
    List = makeList(this);
    ImageSelection = makePicture(this, "ImageSelection");
    ImageLibAddPrvw = makePicture(this, "ImageLibAddPrvw");
    LName = new QLabel(this);
    LName->setObjectName(QStringLiteral("LName"));
    LWidth = new QLabel(this);
    LWidth->setObjectName(QStringLiteral("LWidth"));
    LHeight = new QLabel(this);
    LHeight->setObjectName(QStringLiteral("LHeight"));
    LDescription = new QLabel(this);
    LDescription->setObjectName(QStringLiteral("LDescription"));
    LDescription->setWordWrap(true);
    LPalette = new QLabel(this);
    LPalette->setObjectName(QStringLiteral("LPalette"));
    EFileName = new QLineEdit(this);
    EFileName->setObjectName(QStringLiteral("EFileName"));
    ETitle = new QLineEdit(this);
    ETitle->setObjectName(QStringLiteral("ETitle"));
    MemoDescription = new QPlainTextEdit(this);
    MemoDescription->setObjectName(QStringLiteral("MemoDescription"));
    BSave = new QPushButton(QStringLiteral("Save"), this);
    BSave->setObjectName(QStringLiteral("BSave"));
    BClose = new QPushButton(QStringLiteral("Close"), this);
    // Save closes the dialog only when BSaveClick succeeds; otherwise it stays open for another
    // try.
    connect(BSave, &QPushButton::clicked, this, [this] {
        if (BSaveClick())
            done(1);
    });
    connect(BClose, &QPushButton::clicked, this, [this] { done(2); });
    connect(EFileName, &QLineEdit::textChanged, this, &TFLibraryAdd::EFileNameChange);
    connect(List, &QListWidget::itemSelectionChanged, this, &TFLibraryAdd::ListSelectItem);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("File name :"), EFileName);
    form->addRow(QStringLiteral("Title :"), ETitle);
    form->addRow(QStringLiteral("Description :"), MemoDescription);
    auto *left = new QVBoxLayout;
    left->addWidget(ImageSelection, 1);
    left->addLayout(form);
    // The chosen motif's details under its preview.
    auto *details = new QFormLayout;
    details->addRow(QStringLiteral("Name :"), LName);
    details->addRow(QStringLiteral("Width :"), LWidth);
    details->addRow(QStringLiteral("Height :"), LHeight);
    details->addRow(QStringLiteral("Palette :"), LPalette);
    details->addRow(LDescription);
    auto *right = new QVBoxLayout;
    right->addWidget(List, 1);
    right->addWidget(ImageLibAddPrvw, 1);
    right->addLayout(details);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BSave);
    buttons->addWidget(BClose);
    auto *helpButton = new QPushButton(QStringLiteral("Help"), this);
    connect(helpButton, &QPushButton::clicked, this, [] { help::ShowHelpContext(3900); });
    buttons->addWidget(helpButton);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(buttons);
    resize(760, 560);
}

void TFLibraryAdd::fillList()
{
    const QSignalBlocker block(List);
    List->clear();
    // The preview and details are cleared, but not the edits; showEvent clears those.
    List->addItems(motiflib::ListMotifs(library));
    ImageLibAddPrvw->clear();
    for (QLabel *l : {LName, LWidth, LHeight, LDescription, LPalette})
        l->clear();
}

// Save is enabled only when LibraryFileName gives a non-empty name for the typed text.
void TFLibraryAdd::EFileNameChange() { BSave->setEnabled(!motiflib::LibraryFileName(EFileName->text()).isEmpty()); }

void TFLibraryAdd::ListSelectItem()
{
    const QList<QListWidgetItem *> sel = List->selectedItems();
    // An empty selection leaves the last details and edits as they were.
    if (sel.isEmpty())
        return;
    const QString caption = sel.first()->text();
    motiflib::Motif motif;
    QString error;
    if (!motiflib::ReadMotif(library.readPath(caption), motif, &error)) {
        ImageLibAddPrvw->clear();
        LName->setText(caption);
        LDescription->setText(error);
        for (QLabel *l : {LWidth, LHeight, LPalette})
            l->clear();
        return;
    }
    showPicture(ImageLibAddPrvw, motif.preview);
    LWidth->setText(QString::number(motif.width));
    LHeight->setText(QString::number(motif.height));
    // The existing motif's name is proposed for the new file.
    LName->setText(motif.title.isEmpty() ? QFileInfo(caption).completeBaseName() : motif.title);
    LDescription->setText(motif.description.isEmpty() ? library.readPath(caption) : motif.description);
    LPalette->setText(motif.palette);
    // Setting the file name emits textChanged, which updates Save through EFileNameChange; title
    // and description start empty for the new motif.
    EFileName->setText(LName->text());
    ETitle->clear();
    MemoDescription->clear();
}

bool TFLibraryAdd::BSaveClick()
{
    // Checks run in order: a usable name and a save callback, a library folder, replace
    // confirmation, then the save itself. Any refusal keeps the dialog open.
    const QString name = motiflib::LibraryFileName(EFileName->text());
    if (name.isEmpty() || !save)
        return false;
    if (library.user.isEmpty()) {
        // Never a file beside the program's working folder.
        const QString m = translated(QStringLiteral("No library folder is set in the settings."));
        showError ? showError(m) : void(QMessageBox::warning(this, windowTitle(), m));
        return false;
    }
    const QString path = library.writePath(name);
    if (library.exists(name)) {
        const QString question = translated(QStringLiteral("File already exists, do you want to replace it?"));
        // A test's confirmReplace replaces the message dialog.
        const bool yes = confirmReplace ? confirmReplace(name) : MessageDlgYesNoCancel(question) == 6;
        if (!yes)
            return false;
    }
    // An empty title takes the file name, which also shows in the edit.
    if (ETitle->text().isEmpty())
        ETitle->setText(name);
    QString error;
    // Creates the user library folder and any missing parents before the save writes into it.
    QDir().mkpath(library.user);
    // The description is split on newlines and passed as a list of lines; a failed save shows its
    // error text.
    if (!save(path, ETitle->text(), MemoDescription->toPlainText().split(QLatin1Char('\n')), &error)) {
        if (showError)
            showError(error);
        else
            QMessageBox::warning(this, windowTitle(), error);
        return false;
    }
    return true;
}

void TFLibraryAdd::showEvent(QShowEvent *e)
{
    if (auto *tm = TTranslationManagerVcl::Instance())
        tm->TranslateUI(this);
    // The preview of the current selection is drawn before the list is filled, and the edits are
    // cleared afterwards, so Save's state matches the empty file name.
    showPicture(ImageSelection, selectionPreview);
    fillList();
    EFileName->clear();
    ETitle->clear();
    MemoDescription->clear();
    EFileNameChange();
    QDialog::showEvent(e);
}
