#pragma once
// The symbol-set editor "Symbol File Editor": opens, edits and saves ".chr" files.
// The offered codes are on the left, the set's symbols in their order on the right.
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QStyledItemDelegate>

#include "document/symbols/symbolsetedit.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFCharacters;

// The state of the file being edited.
class TMyFile {
public:
    explicit TMyFile(TFCharacters *form) : Form(form) {}

    void Change() { FileSaved = false; }
    void NewFile()
    {
        FileSaved = false;
        FileNameAssigned = false;  // the name is kept
    }
    void OpenFile(const QString &fileName)
    {
        FileName = fileName;
        FileSaved = true;
        FileNameAssigned = true;
    }
    void Save();
    // The save question before the set is left; true when the caller may go on.
    bool Check();
    // Asks before the standard set is overwritten; true to go on.
    bool ConfirmDefaultChrOverwrite(const QString &AFileName);

    // The chosen name with ".chr" appended unless it ends in exactly ".chr".
    static QString WithChrExtension(const QString &name);

    QString FileName;
    bool FileSaved = false;
    bool FileNameAssigned = false;

private:
    bool titleMissing();
    TFCharacters *Form;
};

// The editor's one file state, alive while the editor window exists.
extern TMyFile *SymbolSetFile;

// One of the two symbol lists; the right one is a drag source and its own drop target.
class TSymbolListView : public QListWidget {
    Q_OBJECT
public:
    static constexpr int CodeRole = Qt::UserRole;
    TSymbolListView(TFCharacters *form, bool symbolFileList, QWidget *parent = nullptr);

    int code(int row) const;
    QList<int> codes() const;
    QList<int> selectedRows() const;
    QListWidgetItem *insertCode(int row, int code);
    void selectRow(int row);  // makes it selected and current, leaving others as they are

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    TFCharacters *Form;
    bool SymbolFileList;
};

class TSymbolItemDelegate : public QStyledItemDelegate {
public:
    TSymbolItemDelegate(TFCharacters *form, bool symbolFileList, QObject *parent)
        : QStyledItemDelegate(parent), Form(form), SymbolFileList(symbolFileList) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &opt, const QModelIndex &index) const override;

private:
    TFCharacters *Form;
    bool SymbolFileList;
};

class TFCharacters : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 3100;
    explicit TFCharacters(QWidget *parent = nullptr);
    ~TFCharacters() override;

    // Writes the file under SymbolSetFile->FileName; false (and told) when that fails.
    bool Save();
    void NewSet();
    // Reads a set into the editor; a file it cannot read is reported and changes nothing.
    bool OpenSymbolFile(const QString &fileName);
    void UpdateWarnings();
    void FillAvailableSymbols();
    void MoveSelectedSymbols(TMoveMode mode, int amount);
    // The drop mark for a point of the right list's viewport; gives the target position.
    int UpdateInsertMark(int X, int Y);
    void ClearInsertMark();

    // The symbol font as chosen: the font combo's text, bold when ticked.
    QFont SymbolFont(int pixelSize) const;

    // Handlers, public so that the window's commands can be driven directly.
    void ToolButton1Click();
    void ToolButtonOpenCharFileClick();
    void ToolButton3Click();
    void ToolButton4Click();
    void BAddClick();
    void BRemoveClick();
    void BAddAllClick();
    void BRemoveAllClick();
    void ComboFontChange();

    // User questions and file choices; tests answer them without windows.
    virtual QMessageBox::StandardButton AskYesNoCancel(const QString &text);
    virtual bool AskYesNoWarning(const QString &caption, const QString &text);
    virtual void ShowMessage(const QString &text);
    virtual QString GetSaveFileName(const QString &folder);
    virtual QString GetOpenFileName(const QString &folder);

    QString Tr(const QString &text) const;
    // StitchDoc.CharactersPath, where the file dialogs open.
    QString CharactersFolder() const;

    QToolButton *ToolButton1, *ToolButtonOpenCharFile, *ToolButton3, *ToolButton4;
    QLabel *LabelFileName, *lbFontName;
    QLineEdit *EName, *EDescrioption;
    QComboBox *ComboFont;
    QCheckBox *BoldCheckBox;
    TSymbolListView *ListViewAll, *ListViewChars;
    QPushButton *BAddAll, *BAdd, *BRemove, *BRemoveAll;
    QCheckBox *CheckBoxShowCharIds, *CheckBoxShowSymbolIndex;
    QPushButton *BitBtnUpTop, *BitBtnBigStepUp, *BitBtnOneUp, *BitBtnOneDown, *BitBtnBigStepDown, *BitBtnDownBottom;
    QLabel *LabelWarningNotEnoughEntries, *LabelWarningDoubleSymbols;
    QPushButton *BClose, *BHelp;

    int FInsertMarkIndex = -1;
    bool FInsertMarkAfter = false;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormClose();
    void moveItemsTo(TSymbolListView *from, const QList<int> &rows, TSymbolListView *to, bool appendSorted);
    void listsChanged();
};
