#include "editor/ui/maindocobserver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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
    void selectColorRow(TColor32 color) override
    {
        if (ColorPanel *p = m_w->colorPanel())
            p->selectColorRow(color);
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
        m_w->chart().invalidateSymbolCache();
        m_w->chart().drawSymbolsLayer();
    }
    RasterAccess finalBitmap() override
    {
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
        switch (MessageDlgYesNoCancel(text)) {
        case 6: return YesNoCancel::Yes;
        case 7: return YesNoCancel::No;
        default: return YesNoCancel::Cancel;
        }
    }
    std::optional<QString> saveDialog(const QString &fileName, const QString &initialFolder) override
    {
        const QString chosen = m_w->askSaveFileName
                                   ? m_w->askSaveFileName(fileName, initialFolder)
                                   : QFileDialog::getSaveFileName(m_w, QString(), QDir(initialFolder).filePath(QFileInfo(fileName).fileName()),
                                                                  QStringLiteral("Design file (*.vmd *.vmc)"));
        if (chosen.isEmpty())
            return std::nullopt;
        return TFMain::SaveTargetName(chosen);
    }
    void saveDesign(const QString &fileName) override { m_w->SaveVMC(fileName); }
    void updateMRUs() override { m_w->UpdateMRUs(); }
    void showMessage(const QString &text) override { QMessageBox::information(m_w, QStringLiteral("Velmora"), text); }

private:
    TFMain *m_w;
};

}  // namespace

std::unique_ptr<DocumentObserver> MakeMainDocumentObserver(TFMain *window)
{
    return std::make_unique<MainDocumentObserver>(window);
}
