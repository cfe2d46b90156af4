/*
 * Adapts the document layer's DocumentObserver callbacks to the main window. Each override
 * forwards to the window itself, to its chart view, to its command set or to the design's rasters.
 * MakeMainDocumentObserver returns the adapter with a plain window pointer that it does not own,
 * so the window must outlive it.
 */
#include "editor/maindocobserver.h"

#include <QMessageBox>

#include "document/documentobserver.h"
#include "editor/chartview.h"
#include "editor/mainactions.h"
#include "editor/mainform.h"
#include "services/translationmanagervcl.h"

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
    bool isHighlightMode() const override { return m_w->mode() == modHighlight; }
    void redrawGrid() override
    {
        // The grid is only redrawn once a grid layer exists.
        if (m_w->chart().GridLayer)
            m_w->chart().drawGrid();
    }
    void drawBitmapOnImage() override { m_w->chart().drawBitmapOnImage(); }
    void freeAndNilSymbolsLayer() override { m_w->chart().FreeAndNilSymbolsLayer(); }
    void drawSymbolsLayer() override
    {
        // The cache is invalidated first, so the redraw cannot reuse symbols drawn for the old
        // state.
        m_w->chart().invalidateSymbolCache();
        m_w->chart().drawSymbolsLayer();
    }
    RasterAccess finalBitmap() override
    {
        auto &r = m_w->design().FinalBitmap;
        // The pointer goes straight into the raster's pixel vector and is only valid until that
        // raster is resized or reassigned.
        return {r.pixels.data(), r.width, r.height};
    }
    RasterAccess qBitmap() override
    {
        auto &r = m_w->design().QBitmap;
        return {r.pixels.data(), r.width, r.height};
    }
    void closeMainWindow() override { m_w->close(); }
    void showMessage(const QString &text) override { QMessageBox::information(m_w, QStringLiteral("Velmora"), text); }

private:
    TFMain *m_w;
};

}  // namespace

std::unique_ptr<DocumentObserver> MakeMainDocumentObserver(TFMain *window)
{
    return std::make_unique<MainDocumentObserver>(window);
}
