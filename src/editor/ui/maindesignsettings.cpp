// The design settings command: shows the dialog and applies what changed, in a
// fixed order, through the document's change operations so that background,
// palette, colour count and size each become one undo step.
#include <QApplication>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

#include "document/base/textcodec.h"
#include "document/object/stitch.h"
#include "document/symbols/characters.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/designsettingsform.h"
#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "services/ui/translationmanagervcl.h"

void TFMain::MenuPatternSettingsClick()
{
    // Without a document, or with an empty bitmap, there is no design to set up, so the command
    // does nothing.
    if (!StitchDoc || m_model.FinalBitmap.pixels.empty())
        return;
    // The dialog is made once and kept for later calls. Its wizard callback only raises a flag, so
    // the wizard opens below after this dialog has finished rather than from inside it. The
    // extract callback shows nothing when no picture viewer is registered.
    if (!FTemplateSettings) {
        FTemplateSettings = new TFTemplateSettings(this);
        FTemplateSettings->recallWizard = [this] { WizzardShoePage4Requested = true; };
        FTemplateSettings->extractPicture = [this](bool ghost) {
            if (const PictureViewer viewer = RegisteredPictureViewer())
                viewer(*this, ghost ? m_chart->GhostBitmap : OriginalDownsizedBitmap);
        };
    }
    TFTemplateSettings &f = *FTemplateSettings;
    // The last argument is true when the design holds any back stitches, French knots or Rhodes
    // stitches.
    f.FormShow(m_model.width(), m_model.height(),
               !m_model.DesignBackStitches.isEmpty() || !m_model.DesignFrenchKnots.isEmpty() ||
                   !m_model.DesignRhodes.isEmpty());
    // A set askDesignSettings hook answers in place of the modal dialog.
    const bool ok = askDesignSettings ? askDesignSettings(f) : f.exec() == QDialog::Accepted;
    if (ok) {
        TStitch &doc = *StitchDoc;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        QApplication::processEvents();
        auto unsaved = [&] { doc.setFileSaved(false); };
        if (f.ETitle->text() != doc.Title) {
            doc.Title = f.ETitle->text();
            unsaved();
            // The design file stores the title in the Windows code page: say so
            // before a character it lacks is lost.
            const QString &t = doc.Title;
            // cp1252Byte returns a negative value for a character the code page cannot hold.
            if (std::any_of(t.begin(), t.end(), [](QChar c) { return textcodec::cp1252Byte(c) < 0; }))
                showMessage(TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral(
                    "The title contains characters that a design file cannot store. They will be saved as \"?\".")));
        }
        const QStringList comment = f.MemoComment->toPlainText().split(QLatin1Char('\n'));
        // The texts are compared joined, and an emptied memo is stored as an empty list rather
        // than as the single empty line that split returns.
        if (comment.join(QLatin1Char('\n')) != doc.comment.join(QLatin1Char('\n'))) {
            doc.comment = f.MemoComment->toPlainText().isEmpty() ? QStringList() : comment;
            unsaved();
        }
        for (auto [edit, setting] : {std::pair{f.ELen, &doc.len}, std::pair{f.EBackLen, &doc.backlen},
                                     std::pair{f.EBaseLen, &doc.baseLen}}) {
            if (edit->value() == f.shownLength(edit))
                continue;  // untouched: the stored length stays exact
            // An edited value is stored divided by 1000, so 2500 becomes 2.5; the file is marked
            // unsaved only when that differs from the stored length.
            const double value = edit->value() / 1000;
            if (value != *setting)
                unsaved();
            *setting = value;
        }
        setFormCaption();
        if (f.NewGridValue != doc.designGrid) {
            unsaved();
            doc.designGrid = f.NewGridValue;
        }
        if (f.rbShapeRound->isChecked() != doc.DiamondShapeRound) {
            unsaved();
            doc.DiamondShapeRound = f.rbShapeRound->isChecked();
        }
        // The remaining changes run in this order, background, symbols, palette, colour count,
        // size, each through its own document operation.
        const TColor32 background = Color32(f.backgroundColor());
        if (background != doc.BackGroundColor) {
            unsaved();
            doc.changeBackgroundColor(background);
            backgroundChanged();
        }
        const QString setName = f.ComboSymbols->currentText();
        if (doc.chars && !setName.isEmpty() && setName != doc.chars->CharsName()) {
            unsaved();
            doc.changeCharacters(doc.characters().at(setName));
            drawSymbolsLayer();
        }
        // Checking the force box repeats the palette change even when the chosen palette is
        // already the document's.
        if ((f.ComboPalette->currentIndex() >= 0 && f.ComboPalette->currentText() != doc.colorsname()) ||
            f.cbForcePaletteUpdate->isChecked()) {
            unsaved();
            doc.changePalette(f.ComboPalette->currentText(), f.GetSelectedColorSeriesID());
            m_colorPanel->LoadAvailableSeriesIntoCombo(false);
        }
        // Colours are only reduced, never added: with 40 colours in use, asking for 30 reduces the
        // design to 30, while asking for 50 leaves it alone.
        if (f.EColorsCount->value() < doc.usedColors()) {
            unsaved();
            doc.reduceColors(f.EColorsCount->value());
        }
        if (f.EWidth->value() != m_model.width() || f.EHeight->value() != m_model.height()) {
            unsaved();
            m_undo->actionChangeDimensions(f.EWidth->value(), f.EHeight->value());
        }
        // Colour usage is recounted only while the file counts as unsaved, which every change
        // above makes it.
        if (!doc.fileSaved())
            m_model.CalcColorUsage();
        ShowSizeOnStatusBar();
        if (m_chart->GridLayer)
            m_chart->drawGrid();
        m_chart->drawBitmapOnImage();
        m_colorPanel->CreateColorSymbols();
        if (m_chart->backStitchesVisible())
            m_chart->drawBackStitchLayer(false);
        QApplication::processEvents();
    }
    // The flag is handled whether or not the dialog was accepted. The wizard is recalled only for
    // a design that still has its original picture, and only when a recall is registered.
    if (WizzardShoePage4Requested) {
        WizzardShoePage4Requested = false;
        if (StitchDoc && StitchDoc->origPictureAvailable == 1)
            if (const MainCommandHandler recall = RegisteredWizardRecall())
                recall(*this);
    }
}
