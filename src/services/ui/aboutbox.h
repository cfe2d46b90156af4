#pragma once
// The about box; its texts are the maker's and stay untranslated.
#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // "v" and the build's version, or "Version n.a." without one.
    static QString VersionText(const QString &fileVersion);

    QLabel *ProgramIcon;
    QLabel *ImageLogo;
    QLabel *ProductTitle1;
    QLabel *ProductTitle2;
    QLabel *ProductVersion;
    QLabel *ProductAuthor;
    QLabel *ProductCopyright;
    QLabel *ProductInfo;
    QLabel *Label1;
    QPushButton *OKButton;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TAboutBox *AboutBox;
