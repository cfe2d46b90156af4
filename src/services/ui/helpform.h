#pragma once
// The program's own help window: shows the local help pages in a text
// browser with contents, back and forward. Links to web addresses go to the
// desktop's browser; local links stay in the window.
#include <QDialog>
#include <QPointer>

class QPushButton;
class QTextBrowser;

class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);

    QTextBrowser *Browser;
    QPushButton *BContents;
    QPushButton *BBack;
    QPushButton *BForward;
    QPushButton *BClose;

    // Shows a page (an existing local file) and raises the window.
    bool ShowPage(const QString &page);
    QString currentPage() const;

    // Makes this window the viewer of the help layer. The window is created
    // at the first page and reused; while a modal dialog is open it is shown
    // above that dialog, so it stays usable.
    static void Install(QWidget *mainWindow);
    static THelpForm *instance();
};
