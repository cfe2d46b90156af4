#pragma once
// The profile editor: names of the profiles 1 to 18, copying the current
// profile's settings into another one, and profile files (export and import).
// Copy, export and import act at once; the names are stored by OK.
#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the editor asks the user outside its own controls; tests replace them.
struct ProfilePrompts {
    std::function<void(QWidget *parent, const QString &text)> message;
    std::function<QString(QWidget *parent, const QString &proposed)> saveFile;  // empty: cancelled
    std::function<QString(QWidget *parent)> openFile;                           // empty: cancelled
};
ProfilePrompts &profilePrompts();
void resetProfilePrompts();

class TFProfileEditor : public QDialog {
    Q_OBJECT
public:
    explicit TFProfileEditor(QWidget *parent = nullptr);

    // The profile the copy, export and import act on; 0 when none is selected.
    int selectedProfile() const;

    void FormShow();
    void BitBtnOkClick();
    void BitBtnCopyProfileClick();
    void BitBtnExportProfileClick();
    void BitBtnImportProfileClick();
    void BitBtnHelpClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString tr0(const QString &text) const;
    void showTitleOf(int number);

    QList<QLineEdit *> m_edits;  // Edit01 .. Edit18
    QLabel *lbCurrentProfileName = nullptr;
    QComboBox *cbProfileTo = nullptr;
    QPushButton *BitBtnCopyProfile = nullptr;
    QPushButton *BitBtnExportProfile = nullptr;
    QPushButton *BitBtnImportProfile = nullptr;
    QPushButton *BitBtnOk = nullptr;
    QPushButton *BitBtnCancel = nullptr;
    QPushButton *BitBtnHelp = nullptr;
    bool m_shown = false;
};

// Registers the main window's "Edit Profiles..." command.
void InstallProfileCommands();
