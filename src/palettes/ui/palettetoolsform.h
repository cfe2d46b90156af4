#pragma once
// "Palette Tools": import from another palette, CSV export and conversion,
// the recommended symbol colours, and the two series-wide changes, all on the
// palette open in the palette editor.
#include <QDialog>
#include <QPointer>

class QPushButton;
class TFPaletteEditor;

class TFPaletteTools : public QDialog {
    Q_OBJECT
public:
    explicit TFPaletteTools(QWidget *parent = nullptr);

    QPointer<TFPaletteEditor> editor;

    void btnImportFromOtherPaletteClick();
    void btnExportAsCsvClick();
    void btnCsvLegendToJsonClick();
    void btnOptimizeSymbolColorsClick();
    void btnChangeSymbolVariantsClick();
    void btnChangeRealPrvShapeClick();

    QPushButton *btnImportFromOtherPalette, *btnExportAsCsv, *btnCsvLegendToJson, *btnOptimizeSymbolColors,
        *btnChangeSymbolVariants, *btnChangeRealPrvShape, *BitBtnClose, *BitBtnHelp;

protected:
    void showEvent(QShowEvent *e) override;
};

TFPaletteTools *FPaletteTools();
