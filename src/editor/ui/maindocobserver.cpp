/*
 * Connects the document object to the main window: each observer call is passed on to the window,
 * its chart view or its colour panel, and texts are translated through the shared translation
 * manager. Questions and dialogs go first to the window's optional hook functions and fall back to
 * message boxes and file dialogs only when a hook is empty. The save dialog turns the chosen name
 * into the design file to write and asks before replacing one that exists. Ending the program is
 * put off until the main loop alone runs. The only state is the window pointer.
 */
#include "editor/ui/maindocobserver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

#include "document/object/documentobserver.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"
#include "services/ui/messagedlgform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

class MainDocumentObserver : public DocumentObserver {
public:
    explicit MainDocumentObserver(TFMain *w) : m_w(w) {}

    QString TranslateText(const QString &text) const override
    {
        return TTranslationManagerVcl::Instance()->TranslateText(text);
    }
    void setFormCaption() override { m_w->setFormCaption(); }
    void setSaveControlsEnabled(bool enabled) override
    {
        m_w->commands().setEnabled({QStringLiteral("MenuSave"), QStringLiteral("ButtonSave")}, enabled);
    }
    void setStatusPanelText(int panel, const QString &text) override { m_w->setStatusPanel(panel, text); }
    void setChangeCharacterEnabled(bool enabled) override
    {
        m_w->commands().setEnabled(QStringLiteral("MenuChangecharacter"), enabled);
    }
    bool isHighlightMode() const override { return m_w->mode() == modHighlight; }
    void highlight() override { m_w->Highlight(); }
    // The last row showing the colour wins; without one the row stays where it is.
    void selectColorRow(TColor32 color) override
    {
        ColorPanel *p = m_w->colorPanel();
        if (!p)
            return;
        // Only rows present in both the symbol list and the grid are searched, so a grid shorter
        // or longer than the list never indexes past either.
        const qsizetype rows = std::min<qsizetype>(p->ColorSymbolList.size(), p->GridColors->rowCount());
        for (qsizetype i = rows - 1; i >= 0; --i)
            if (p->ColorSymbolList[i].Color == color) {
                // The grid's signals are blocked during the selection, so no handler connected to
                // them runs for it.
                const QSignalBlocker block(p->GridColors);
                p->GridColors->selectRow(int(i));
                return;
            }
    }
    void createColorSymbols() override
    {
        if (ColorPanel *p = m_w->colorPanel())
            p->CreateColorSymbols();
    }
    void redrawGrid() override
    {
        if (m_w->chart().GridLayer)
            m_w->chart().drawGrid();
    }
    void drawBitmapOnImage() override { m_w->chart().drawBitmapOnImage(); }
    void freeAndNilSymbolsLayer() override { m_w->chart().FreeAndNilSymbolsLayer(); }
    void drawSymbolsLayer() override
    {
        // The cached symbols are dropped before the redraw so that it draws them anew.
        m_w->chart().invalidateSymbolCache();
        m_w->chart().drawSymbolsLayer();
    }
    RasterAccess finalBitmap() override
    {
        // Hands out the model's pixel storage by pointer with its width and height, so writes
        // through it change the design bitmap itself.
        auto &r = m_w->design().FinalBitmap;
        return {r.pixels.data(), r.width, r.height};
    }
    RasterAccess qBitmap() override
    {
        auto &r = m_w->design().QBitmap;
        return {r.pixels.data(), r.width, r.height};
    }
    void closeMainWindow() override { m_w->close(); }
    YesNoCancel askYesNoCancel(const QString &text) override
    {
        if (m_w->answerQuestion)
            return m_w->answerQuestion(text);
        // Without the hook a message box asks; its codes 6 and 7 become Yes and No, and any other
        // result counts as Cancel.
        switch (MessageDlgYesNoCancel(text)) {
        case 6: return YesNoCancel::Yes;
        case 7: return YesNoCancel::No;
        default: return YesNoCancel::Cancel;
        }
    }
    std::optional<QString> saveDialog(const QString &fileName, const QString &initialFolder) override
    {
        const QString folder = m_w->proposedSaveFolder(initialFolder);
        // The dialog's own overwrite question would be about the name typed,
        // not the design file written: ask about the target instead.
        const QString chosen = m_w->askSaveFileName
                                   ? m_w->askSaveFileName(fileName, folder)
                                   : QFileDialog::getSaveFileName(m_w, QString(), QDir(folder).filePath(QFileInfo(fileName).fileName()),
                                                                  TFMain::SaveDialogFilter(), nullptr,
                                                                  QFileDialog::DontConfirmOverwrite);
        // An empty name means the dialog was cancelled, which the caller sees as no file.
        if (chosen.isEmpty())
            return std::nullopt;
        // The name typed becomes the file written, for example "chart" becomes "chart.vmd", and
        // only that target is checked for an existing file.
        const QString target = TFMain::SaveTargetName(chosen);
        if (QFileInfo::exists(target)) {
            // A set confirmReplace hook decides; otherwise only Yes in the message box replaces
            // the file.
            const bool yes = m_w->confirmReplace
                                 ? m_w->confirmReplace(target)
                                 : MessageDlgYesNoCancel(TranslateText(QStringLiteral("File already exists, do you want to replace it?"))) == 6;
            if (!yes)
                return std::nullopt;
        }
        return target;
    }
    void saveDesign(const QString &fileName) override { m_w->SaveVMC(fileName); }
    void updateMRUs() override { m_w->UpdateMRUs(); }
    void showMessage(const QString &text) override { m_w->showMessage(text); }
    bool askExitProgram(const QString &text, const QString &exitCaption, const QString &noCaption) override
    {
        if (m_w->answerExitProgram)
            return m_w->answerExitProgram(text);
        // Without the answerExitProgram hook a warning box offers the two captions; the exit
        // button is the default, and a box closed without clicking it returns false.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Velmora"), text, QMessageBox::NoButton, m_w);
        QPushButton *exit = box.addButton(exitCaption, QMessageBox::YesRole);
        box.addButton(noCaption, QMessageBox::NoRole);
        box.setDefaultButton(exit);
        box.exec();
        return box.clickedButton() == exit;
    }
    // The program ends once its message loop runs; the caller's work finishes first.
    void requestApplicationEnd() override
    {
        // A set endApplication hook ends the program its own way; otherwise the exit waits until
        // the main loop is idle.
        if (m_w->endApplication)
            m_w->endApplication();
        else
            endWhenIdle();
    }
    void secretKeptForSessionOnly() override
    {
        m_w->showMessage(TranslateText(QStringLiteral(
            "No keyring of the desktop answered. Your AI key is kept for this session only and must be entered again at the next start.")));
    }

private:
    // A message box or a wait for the keyring runs a loop of its own, and the
    // program's main loop forgets an exit asked for before it started: so wait
    // until the main window is up, no modal window is open and only the main
    // loop runs.
    void endWhenIdle()
    {
        QPointer<TFMain> w = m_w;
        // Checks again every 50 ms; once the window is gone, or it is visible with no modal window
        // and only the main loop running, the application leaves with code 1.
        QTimer::singleShot(50, QCoreApplication::instance(), [this, w] {
            if (!w || (w->isVisible() && !QApplication::activeModalWidget() && QThread::currentThread()->loopLevel() == 1))
                QCoreApplication::exit(1);
            else
                endWhenIdle();
        });
    }

    // The window this observer forwards to; it is not owned and must outlive the observer.
    TFMain *m_w;
};

}  // namespace

// The only way to make the observer, whose class is private to this file.
std::unique_ptr<DocumentObserver> MakeMainDocumentObserver(TFMain *window)
{
    return std::make_unique<MainDocumentObserver>(window);
}
