#pragma once
// The Rhodes shape editor: browse the catalogue, draw new shapes and edit or
// delete the user's own; closing writes the catalogue file when it changed.
#include <QDialog>
#include <QImage>
#include <functional>

#include "document/base/types.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QToolButton;

// The drawing surface: shows the editor's picture and hands on pointer events.
class RhodeCanvas : public QWidget {
    Q_OBJECT
public:
    explicit RhodeCanvas(QWidget *parent) : QWidget(parent) {}
    QImage image;    // grid and shape
    QImage overlay;  // the pending stitch; transparent elsewhere
signals:
    void pressed(int x, int y);
    void moved(int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    // A quick second click is a click like any other.
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }
};

class TFRhodesEditor : public QDialog {
    Q_OBJECT
public:
    enum TRnodeMode { modNone, modAdd, modEdit };

    explicit TFRhodesEditor(QWidget *parent = nullptr);

    // The catalogue edited and the folder its file is written to.
    QList<TRhodePtr> *catalogue = nullptr;
    QString rhodesPath;
    // The delete question (true for Yes) and error messages; tests answer them.
    std::function<bool(const QString &)> confirmDelete;
    std::function<void(const QString &)> showError;

    int cellsX() const { return fcellsX; }
    int cellsY() const { return fCellsY; }
    int zoom() const { return fZoom; }
    TRnodeMode mode() const { return fMode; }
    void setCellsX(int v);
    void setCellsY(int v);
    void setZoom(int v);
    void setMode(TRnodeMode m);

    TRhodePtr EditedRhode;
    bool RhodeEraseTool = false;
    bool RhodeStitchPending = false;
    TBackStitch PendingStitch;

    void UpdateImageSize();
    void drawGrid();
    void DrawRhode();
    void DrawTempStitch();
    void ListRhodes();
    void ImageMouseDown(int x, int y);
    void ImageMouseMove(int x, int y);
    void selectShape(const TRhodePtr &shape);

    void actAddExecute();
    void actEditExecute();
    void actDeleteExecute();
    void actOKExecute();
    void actCancelExecute();
    // Whether the catalogue differs from what the dialog was shown with.
    bool catalogueChanged() const;
    // Whether changes of an earlier showing are still not in the file.
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Writes the catalogue file; a failure is shown and the changes stay
    // marked unsaved, so the next close tries again.
    bool writeCatalogue();
    void Button1Click();
    void updateActions();

    QListWidget *ListView1 = nullptr;
    QSpinBox *Edit1 = nullptr;  // columns
    QSpinBox *Edit2 = nullptr;  // rows
    QLineEdit *ERhodeName = nullptr;
    RhodeCanvas *Image = nullptr;
    QAction *ActDraw = nullptr;
    QAction *ActErase = nullptr;
    QPushButton *BNew = nullptr, *BEdit = nullptr, *BDelete = nullptr, *BOK = nullptr, *BCancel = nullptr,
                *Button1 = nullptr;
    QToolButton *ToolButton4 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr;
    QGroupBox *GroupList = nullptr, *GroupRhode = nullptr;

protected:
    // Esc presses Cancel while Cancel is enabled, and Close otherwise.
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    // Copies of the shapes as shown, beside the objects themselves.
    QList<std::pair<TRhodePtr, TRhodePtr>> m_shown;
    TRhodePtr selectedShape() const;
    void FormClose();
    int fcellsX = 2, fCellsY = 2, fZoom = 50;
    TRnodeMode fMode = modNone;
    bool m_unsaved = false;
    // The shape as it was when editing began, for Cancel.
    QList<TBackStitch> m_backupStitches;
};
