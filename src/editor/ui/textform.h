#pragma once
// The text dialog: a line of text in a chosen font, size, style and thread
// colour, rendered one pixel per stitch, with its size and a zoomed preview.
#include <QDialog>
#include <QImage>
#include <QList>

#include "document/base/types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFText : public QDialog {
    Q_OBJECT
public:
    explicit TFText(QWidget *parent = nullptr);

    // Set by the main window before showing.
    int zoom = 8;
    QColor backgroundcolor = Qt::white;
    // The design's colours in palette order with their display names, and the drawing colour.
    void setColors(const QList<std::pair<TColor32, QString>> &colors, TColor32 drawColor);

    // The rendered text, one pixel per stitch, transparent where no stitch is.
    const QImage &picture() const { return m_picture; }
    // The thread colour chosen for the text.
    TColor32 textColor() const { return m_color; }
    void drawtext();

    QLineEdit *EText = nullptr;
    QComboBox *ComboFont = nullptr;
    QComboBox *ComboSize = nullptr;
    QComboBox *ComboStyle = nullptr;
    QComboBox *ComboColor = nullptr;
    QLabel *LSize = nullptr;
    QLabel *ImagePreview = nullptr;
    QCheckBox *CBAutoEnlarge = nullptr;
    QPushButton *BOK = nullptr;
    QPushButton *BCancel = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QFont currentFont() const;
    QList<TColor32> TextColorList;
    TColor32 m_color;
    QImage m_picture;
    int m_size = 10;
};
