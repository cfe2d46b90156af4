#pragma once
// The motif library dialogs: browse and load motifs (TFLibrary), and store a
// part of the design as a new motif (TFLibraryAdd).
#include <QDialog>
#include <functional>
#include <memory>

#include "document/settings/datafolders.h"
#include "editor/motiflibrary.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TFLibrary : public QDialog {
    Q_OBJECT
public:
    explicit TFLibrary(QWidget *parent = nullptr);

    // The user's motifs and the shipped ones.
    DataFolder library;
    // Set by the main window: whether a design is open, and its palette name.
    bool designOpen = true;
    QString designPalette;

    // The selected motif, read by the main window after "Load"; null when none.
    const motiflib::Motif *selected() const { return m_motif.get(); }
    bool needsConversion = false;

    void ListSelectItem();
    void fillList();

    QListWidget *List = nullptr;
    QLabel *ImageLib = nullptr, *LWidth = nullptr, *LHeight = nullptr, *LName = nullptr, *LDescription = nullptr,
           *LPalette = nullptr, *LConvert = nullptr;
    QPushButton *BLoad = nullptr, *BClose = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<motiflib::Motif> m_motif;
};

class TFLibraryAdd : public QDialog {
    Q_OBJECT
public:
    explicit TFLibraryAdd(QWidget *parent = nullptr);

    // New motifs go to the user's folder of it.
    DataFolder library;
    // The design part to store (cells, right and bottom exclusive) and its look.
    QRect rectangle;
    QImage selectionPreview;
    // Writes the motif; false with a message. Set by the main window.
    std::function<bool(const QString &path, const QString &title, const QStringList &comment, QString *error)> save;
    // Asked before an existing motif is replaced (true: replace); tests answer it.
    std::function<bool(const QString &name)> confirmReplace;
    std::function<void(const QString &)> showError;

    void ListSelectItem();
    void EFileNameChange();
    bool BSaveClick();
    void fillList();

    QListWidget *List = nullptr;
    QLabel *ImageSelection = nullptr, *ImageLibAddPrvw = nullptr, *LName = nullptr, *LWidth = nullptr,
           *LHeight = nullptr, *LDescription = nullptr, *LPalette = nullptr;
    QLineEdit *EFileName = nullptr, *ETitle = nullptr;
    QPlainTextEdit *MemoDescription = nullptr;
    QPushButton *BSave = nullptr, *BClose = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};
