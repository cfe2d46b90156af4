#pragma once
// "Palette list": every palette file of the palettes folder with its palette
// name and version. Picks the palette the editor opens, or confirms the file
// name, palette name and version a palette is saved under.
#include <QDialog>

#include "palettes/palettelisting.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

enum TViewMode { vmView, vmAllowChange };

class TFChoosePalette : public QDialog {
    Q_OBJECT
public:
    explicit TFChoosePalette(QWidget *parent = nullptr);

    QString paletteFullName;
    QString paletteFilename;
    QString paletteVersionMajor;
    QString paletteVersionMinor;
    TViewMode mode = vmView;
    QString MessageFileAlreadyExists;
    QString MessagePaletteWithSameName;

    // Accepted or Rejected.
    int execute(TViewMode mode);
    void readPalettes();
    // The file name of the selected row; empty without one.
    QString selectedFileName() const;
    bool needToChangeNameOrVersion() const;
    void updateNameVersionWarning();
    void BOKClick();

    QTreeWidget *ListView1;
    QWidget *PanelFilename;
    QLineEdit *EPaletteFilename;
    QLineEdit *EPaletteFullName;
    QLineEdit *EPaletteVersionMajor;
    QLineEdit *EPaletteVersionMinor;
    QLabel *lbNeedToChangeNameOrVersion;
    QLabel *lbDoubleNamesExist;
    QPushButton *BOK;
    QPushButton *BCancel;

protected:
    void showEvent(QShowEvent *e) override;

private:
    PaletteListing m_listing;
};

TFChoosePalette *FChoosePalette();
