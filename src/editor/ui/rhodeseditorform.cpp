/*
 * A modal dialog that lists the Rhode shapes of a shared catalogue. It lets the user add shapes
 * and edit or delete those not marked original, drawing each one's stitches on a zoomable cell
 * grid. fMode sets which half is active: modNone enables the list, while modAdd or modEdit enables
 * the shape group until OK or Cancel. In draw mode, two presses on the canvas make a stitch; in
 * erase mode, one press removes the stitch rhodesedit::stitchAt finds. On show it takes a snapshot
 * of the catalogue, and on close it writes the catalogue to rhodesPath when it differs from that
 * snapshot or the last write failed.
 */
#include "editor/ui/rhodeseditorform.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/files/rhodescatalogue.h"
#include "editor/rhodeseditmodel.h"
#include "services/ui/fieldnames.h"
#include "services/ui/messagedlgform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Falls back to the untranslated text when no translation manager instance exists.
QString tr_(const QString &s)
{
    TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();
    return tm ? tm->TranslateText(s) : s;
}

}  // namespace

// The overlay is painted over the grid image, so the pending stitch always shows on top.
void RhodeCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, image);
    p.drawImage(0, 0, overlay);
}

// Pixel positions are sent as whole numbers; the editor maps them to cell points with
// rhodesedit::pointAt.
void RhodeCanvas::mousePressEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    emit pressed(pos.x(), pos.y());
}

void RhodeCanvas::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    emit moved(pos.x(), pos.y());
}

TFRhodesEditor::TFRhodesEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRhodesEditor"));
    setWindowTitle(QStringLiteral("Rhodes Editor"));
    setModal(true);

    auto *bar = new QToolBar(this);
    ActDraw = bar->addAction(QStringLiteral("Draw"));
    ActDraw->setObjectName(QStringLiteral("ActDraw"));
    ActErase = bar->addAction(QStringLiteral("Erase"));
    ActErase->setObjectName(QStringLiteral("ActErase"));
    ActDraw->setCheckable(true);
    ActErase->setCheckable(true);
    ActDraw->setChecked(true);
    // Each action sets the tool flag, and updateActions then sets both check marks from it, so
    // only one of them stays checked.
    connect(ActDraw, &QAction::triggered, this, [this] {
        RhodeEraseTool = false;
        updateActions();
    });
    connect(ActErase, &QAction::triggered, this, [this] {
        RhodeEraseTool = true;
        updateActions();
    });
    bar->addSeparator();
    auto toolButton = [&](const char *name, const QString &text) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        bar->addWidget(b);
        return b;
    };
    ToolButton4 = toolButton("ToolButton4", QStringLiteral("-"));
    ToolButton5 = toolButton("ToolButton5", QStringLiteral("100%"));
    ToolButton6 = toolButton("ToolButton6", QStringLiteral("+"));
    NameControl(QStringLiteral("Zoom out"), ToolButton4);
    NameControl(QStringLiteral("Zoom in"), ToolButton6);
    // The zoom steps by one and setZoom clamps it.
    connect(ToolButton4, &QToolButton::clicked, this, [this] { setZoom(fZoom - 1); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { setZoom(fZoom + 1); });

    GroupList = new QGroupBox(QStringLiteral("Rhodes list"), this);
    ListView1 = new QListWidget(GroupList);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // Sorting can make the row order differ from the catalogue order. Each item therefore carries
    // its shape's pointer in UserRole and is matched by that, not by row.
    ListView1->setSortingEnabled(true);
    BNew = new QPushButton(QStringLiteral("New"), GroupList);
    BEdit = new QPushButton(QStringLiteral("Edit"), GroupList);
    BDelete = new QPushButton(QStringLiteral("Delete"), GroupList);
    auto *listButtons = new QHBoxLayout;
    for (QPushButton *b : {BNew, BEdit, BDelete})
        listButtons->addWidget(b);
    auto *listLay = new QVBoxLayout(GroupList);
    listLay->addWidget(ListView1, 1);
    listLay->addLayout(listButtons);

    GroupRhode = new QGroupBox(QStringLiteral("Rhode"), this);
    Edit1 = new QSpinBox(GroupRhode);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QSpinBox(GroupRhode);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QSpinBox *s : {Edit1, Edit2})
        s->setRange(rhodesedit::MinCells, rhodesedit::MaxCells);
    ERhodeName = new QLineEdit(GroupRhode);
    ERhodeName->setObjectName(QStringLiteral("ERhodeName"));
    // Names are uppercased while typing. The cursor position is put back because setText moves it
    // to the end.
    connect(ERhodeName, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = ERhodeName->cursorPosition();
        ERhodeName->setText(t.toUpper());
        ERhodeName->setCursorPosition(pos);
    });
    Image = new RhodeCanvas(GroupRhode);
    Image->setObjectName(QStringLiteral("Image"));
    // Tracking sends move events without a pressed button, so the pending stitch follows the
    // pointer.
    Image->setMouseTracking(true);
    auto *scroll = new QScrollArea(GroupRhode);
    scroll->setWidget(Image);
    scroll->setMinimumSize(320, 240);
    BOK = new QPushButton(QStringLiteral("OK"), GroupRhode);
    BCancel = new QPushButton(QStringLiteral("Cancel"), GroupRhode);
    auto *form = new QHBoxLayout;
    // Each field is named after its label (screen readers, the translation).
    auto labelled = [&](const QString &text, QWidget *field, int stretch) {
        auto *label = new QLabel(text, GroupRhode);
        label->setBuddy(field);
        form->addWidget(label);
        form->addWidget(field, stretch);
    };
    labelled(QStringLiteral("Columns"), Edit1, 0);
    labelled(QStringLiteral("Rows"), Edit2, 0);
    labelled(QStringLiteral("Rhode name"), ERhodeName, 1);
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(BOK);
    editButtons->addWidget(BCancel);
    auto *rhodeLay = new QVBoxLayout(GroupRhode);
    rhodeLay->addLayout(form);
    rhodeLay->addWidget(scroll, 1);
    rhodeLay->addLayout(editButtons);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    auto *groups = new QHBoxLayout;
    groups->addWidget(GroupList, 1);
    groups->addWidget(GroupRhode, 2);
    lay->addLayout(groups, 1);
    lay->addLayout(bottom);

    connect(BNew, &QPushButton::clicked, this, &TFRhodesEditor::actAddExecute);
    connect(BEdit, &QPushButton::clicked, this, &TFRhodesEditor::actEditExecute);
    connect(BDelete, &QPushButton::clicked, this, &TFRhodesEditor::actDeleteExecute);
    connect(BOK, &QPushButton::clicked, this, &TFRhodesEditor::actOKExecute);
    connect(BCancel, &QPushButton::clicked, this, &TFRhodesEditor::actCancelExecute);
    connect(Button1, &QPushButton::clicked, this, &TFRhodesEditor::Button1Click);
    // The spin boxes feed the setters. UpdateImageSize writes back with signals blocked, so there
    // is no loop.
    connect(Edit1, &QSpinBox::valueChanged, this, [this](int v) { setCellsX(v); });
    connect(Edit2, &QSpinBox::valueChanged, this, [this](int v) { setCellsY(v); });
    connect(Image, &RhodeCanvas::pressed, this, &TFRhodesEditor::ImageMouseDown);
    connect(Image, &RhodeCanvas::moved, this, &TFRhodesEditor::ImageMouseMove);
    // Changes of list selection are ignored while editing. Otherwise the shape's size is clamped
    // into the cell counts directly rather than through the setters, so the canvas is rebuilt only
    // once, below.
    connect(ListView1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (fMode != modNone)
            return;
        EditedRhode = item ? selectedShape() : nullptr;
        if (EditedRhode) {
            fcellsX = std::clamp(EditedRhode->width, rhodesedit::MinCells, rhodesedit::MaxCells);
            fCellsY = std::clamp(EditedRhode->height, rhodesedit::MinCells, rhodesedit::MaxCells);
            ERhodeName->setText(EditedRhode->name);
        } else {
            ERhodeName->clear();
        }
        UpdateImageSize();
        updateActions();
    });

    // Builds the empty grid and the initial enabled state before any shape is chosen.
    UpdateImageSize();
    setMode(modNone);
    resize(820, 520);
}

void TFRhodesEditor::setCellsX(int v)
{
    fcellsX = std::clamp(v, rhodesedit::MinCells, rhodesedit::MaxCells);
    UpdateImageSize();
}

void TFRhodesEditor::setCellsY(int v)
{
    fCellsY = std::clamp(v, rhodesedit::MinCells, rhodesedit::MaxCells);
    UpdateImageSize();
}

// Below 1 the pointer mapping would divide by zero.
void TFRhodesEditor::setZoom(int v)
{
    fZoom = std::clamp(v, rhodesedit::MinZoom, rhodesedit::MaxZoom);
    UpdateImageSize();
}

// Entering edit or add always starts with the draw tool. The default button moves so that Enter
// presses New while browsing and OK while editing.
void TFRhodesEditor::setMode(TRnodeMode m)
{
    fMode = m;
    const bool editing = m != modNone;
    GroupList->setEnabled(!editing);
    GroupRhode->setEnabled(editing);
    BNew->setDefault(!editing);
    BOK->setDefault(editing);
    if (editing)
        RhodeEraseTool = false;
    updateActions();
}

// Shapes marked original can never be edited or deleted, and the draw and erase tools only work
// while editing.
void TFRhodesEditor::updateActions()
{
    const bool editing = fMode != modNone;
    const TRhodePtr sel = selectedShape();
    BNew->setEnabled(!editing);
    BEdit->setEnabled(!editing && sel && !sel->original);
    BDelete->setEnabled(!editing && sel && !sel->original);
    BOK->setEnabled(editing);
    BCancel->setEnabled(editing);
    ActDraw->setEnabled(editing);
    ActErase->setEnabled(editing);
    ActDraw->setChecked(editing && !RhodeEraseTool);
    ActErase->setChecked(editing && RhodeEraseTool);
}

// The extra pixel holds the closing right and bottom grid lines: zoom 10 with 5×4 cells gives a
// 51×41 image. Both images are recreated, so the overlay is empty until the next DrawTempStitch.
void TFRhodesEditor::UpdateImageSize()
{
    const QSize size(fZoom * fcellsX + 1, fZoom * fCellsY + 1);
    Image->image = QImage(size, QImage::Format_ARGB32);
    Image->overlay = QImage(size, QImage::Format_ARGB32);
    Image->overlay.fill(Qt::transparent);
    Image->setFixedSize(size);
    {
        // Without the blocker, setValue would call setCellsX or setCellsY, which call this
        // function again.
        const QSignalBlocker b1(Edit1), b2(Edit2);
        Edit1->setValue(fcellsX);
        Edit2->setValue(fCellsY);
    }
    drawGrid();
    DrawRhode();
}

// Lines sit at k*fZoom for k from 0 to the cell count. The last one lands at fZoom*cells, the
// image's last pixel.
void TFRhodesEditor::drawGrid()
{
    QImage &img = Image->image;
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    for (int k = 0; k <= fCellsY; ++k)
        p.drawLine(0, k * fZoom, img.width() - 1, k * fZoom);
    for (int k = 0; k <= fcellsX; ++k)
        p.drawLine(k * fZoom, 0, k * fZoom, img.height() - 1);
    p.end();
    Image->update();
}

// Stitches are painted over whatever the image holds, so callers redraw the grid first to remove
// deleted stitches.
void TFRhodesEditor::DrawRhode()
{
    if (!EditedRhode)
        return;
    QPainter p(&Image->image);
    p.setPen(QPen(QColor(4, 217, 251), 5, Qt::SolidLine, Qt::RoundCap));
    for (const TBackStitch &b : EditedRhode->stitches)
        p.drawLine(rhodesedit::screenOf(b.FromPoint, fZoom), rhodesedit::screenOf(b.ToPoint, fZoom));
    p.end();
    Image->update();
}

// The overlay is cleared on every call and repainted only while a stitch is pending.
void TFRhodesEditor::DrawTempStitch()
{
    Image->overlay.fill(Qt::transparent);
    if (RhodeStitchPending) {
        QPainter p(&Image->overlay);
        p.setPen(QPen(QColor(0, 128, 0), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(rhodesedit::screenOf(PendingStitch.FromPoint, fZoom),
                   rhodesedit::screenOf(PendingStitch.ToPoint, fZoom));
    }
    Image->update();
}

// ToPoint is updated even with nothing pending; it only becomes visible once a first press sets
// RhodeStitchPending.
void TFRhodesEditor::ImageMouseMove(int x, int y)
{
    PendingStitch.ToPoint = rhodesedit::pointAt(x, y, fZoom);
    DrawTempStitch();
}

// In draw mode the first press anchors both ends and the second appends a stitch from the anchor
// to this point. In erase mode any pending stitch is dropped first and the hit stitch, if any, is
// removed. Both paths repaint the grid and shape after a change.
void TFRhodesEditor::ImageMouseDown(int x, int y)
{
    if (fMode == modNone || !EditedRhode)
        return;
    const QPoint p = rhodesedit::pointAt(x, y, fZoom);
    if (!RhodeEraseTool) {
        if (!RhodeStitchPending) {
            PendingStitch.FromPoint = p;
            PendingStitch.ToPoint = p;
            RhodeStitchPending = true;
        } else {
            EditedRhode->stitches.append({PendingStitch.FromPoint, p, TColor(), 0});
            RhodeStitchPending = false;
            drawGrid();
            DrawRhode();
        }
        DrawTempStitch();
        return;
    }
    RhodeStitchPending = false;
    const int hit = rhodesedit::stitchAt(*EditedRhode, x, y, fZoom);
    if (hit >= 0) {
        EditedRhode->stitches.removeAt(hit);
        drawGrid();
        DrawRhode();
    }
    DrawTempStitch();
}

// The pointer stored in the item is matched against the catalogue, so a shape no longer in the
// catalogue gives nullptr.
TRhodePtr TFRhodesEditor::selectedShape() const
{
    QListWidgetItem *item = ListView1->currentItem();
    if (!item || !catalogue)
        return nullptr;
    const auto raw = item->data(Qt::UserRole).value<quintptr>();
    for (const TRhodePtr &r : *catalogue)
        if (quintptr(r.get()) == raw)
            return r;
    return nullptr;
}

// Signals are blocked so that clearing and refilling does not fire currentItemChanged for each
// row.
void TFRhodesEditor::ListRhodes()
{
    const QSignalBlocker block(ListView1);
    ListView1->clear();
    if (!catalogue)
        return;
    for (const TRhodePtr &r : *catalogue) {
        auto *item = new QListWidgetItem(r->name);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(r.get())));
        ListView1->addItem(item);
    }
}

// If the shape is not listed, the first row is selected when there is one.
void TFRhodesEditor::selectShape(const TRhodePtr &shape)
{
    for (int i = 0; i < ListView1->count(); ++i)
        if (ListView1->item(i)->data(Qt::UserRole).value<quintptr>() == quintptr(shape.get())) {
            ListView1->setCurrentRow(i);
            return;
        }
    if (ListView1->count() > 0)
        ListView1->setCurrentRow(0);
}

// The new shape keeps the current cell counts and joins the catalogue only on OK. drawGrid clears
// the old shape's stitches from the canvas.
void TFRhodesEditor::actAddExecute()
{
    if (fMode != modNone)
        return;
    EditedRhode = std::make_shared<TRhode>();
    ERhodeName->clear();
    drawGrid();
    setMode(modAdd);
    ERhodeName->setFocus();
}

// Editing works on the catalogue's own object. Only its stitches are backed up, because name and
// size are written only by OK.
void TFRhodesEditor::actEditExecute()
{
    const TRhodePtr sel = selectedShape();
    if (fMode != modNone || !sel || sel->original)
        return;
    EditedRhode = sel;
    m_backupStitches = sel->stitches;
    setMode(modEdit);
    ERhodeName->setFocus();
}

void TFRhodesEditor::actDeleteExecute()
{
    const TRhodePtr sel = selectedShape();
    // Deleting is refused while editing, with no selection, for originals and without a catalogue.
    // The confirmDelete hook replaces the message box when it is set.
    if (fMode != modNone || !sel || sel->original || !catalogue)
        return;
    setMode(modNone);
    const QString question = tr_(QStringLiteral("Do you really want to delete this Rhode?"));
    const bool yes = confirmDelete ? confirmDelete(question) : MessageDlgYesNoCancel(question) == 6;
    if (!yes)
        return;
    // removeAll drops every entry holding this pointer.
    catalogue->removeAll(sel);
    EditedRhode.reset();
    ListRhodes();
    if (ListView1->count() > 0)
        ListView1->setCurrentRow(0);
    updateActions();
}

// Name and cell counts are written only here. A new shape is appended to the catalogue, and the
// list is rebuilt and reselects the saved shape by pointer.
void TFRhodesEditor::actOKExecute()
{
    if (fMode == modNone || !EditedRhode)
        return;
    EditedRhode->name = ERhodeName->text();
    EditedRhode->width = fcellsX;
    EditedRhode->height = fCellsY;
    if (fMode == modAdd && catalogue)
        catalogue->append(EditedRhode);
    const TRhodePtr shape = EditedRhode;
    setMode(modNone);
    ListRhodes();
    selectShape(shape);
    ListView1->setFocus();
}

// Cancel closes the dialog; a shape being edited gets its stitches back.
void TFRhodesEditor::actCancelExecute()
{
    if (fMode == modEdit && EditedRhode)
        EditedRhode->stitches = m_backupStitches;
    // An unfinished stitch is dropped. A shape being added is thrown away, since it was never
    // appended.
    RhodeStitchPending = false;
    setMode(modNone);
    reject();
}

// Closing goes through accept, and so through done and FormClose.
void TFRhodesEditor::Button1Click()
{
    setMode(modNone);
    accept();
}

// Each catalogue entry is kept with a clone of itself, for catalogueChanged to compare against
// when the dialog closes.
void TFRhodesEditor::showEvent(QShowEvent *e)
{
    if (auto *tm = TTranslationManagerVcl::Instance())
        tm->TranslateUI(this);
    ListRhodes();
    updateActions();
    m_shown.clear();
    if (catalogue)
        for (const TRhodePtr &r : *catalogue)
            m_shown.append({r, r->Clone()});
    QDialog::showEvent(e);
}

// Escape cancels the edit while one is in progress; otherwise it presses Close, so the dialog ends
// accepted.
void TFRhodesEditor::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (BCancel->isEnabled())
            BCancel->click();
        else
            Button1->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// A clone is never an original: the flag is compared apart.
bool TFRhodesEditor::catalogueChanged() const
{
    // The comparison depends on order: a different size, a changed pointer at any position or a
    // changed shape counts as a change.
    if (!catalogue || catalogue->size() != m_shown.size())
        return true;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const TRhodePtr &now = catalogue->at(i);
        const auto &[object, copy] = m_shown.at(i);
        if (now != object || !now->sameShape(*copy))
            return true;
    }
    return false;
}

// Every way of closing passes here, so unsaved changes are written whether the dialog is accepted,
// rejected or closed.
void TFRhodesEditor::done(int r)
{
    // Escape while editing is Cancel.
    if (fMode == modEdit && EditedRhode)
        EditedRhode->stitches = m_backupStitches;
    setMode(modNone);
    FormClose();
    QDialog::done(r);
}

void TFRhodesEditor::FormClose()
{
    // Nothing is written without a catalogue or a path.
    if (catalogue && !rhodesPath.isEmpty() && (m_unsaved || catalogueChanged()))
        writeCatalogue();
}

// A failed save leaves m_unsaved set, so the next close tries again even if the catalogue is
// unchanged. The error goes to the showError hook when it is set, or else to a warning box.
bool TFRhodesEditor::writeCatalogue()
{
    if (!catalogue || rhodesPath.isEmpty())
        return false;
    QString error;
    m_unsaved = !SaveRhodesCatalogue(rhodesPath, *catalogue, &error);
    if (m_unsaved) {
        if (showError)
            showError(error);
        else
            QMessageBox::warning(this, windowTitle(), error);
    }
    return !m_unsaved;
}
