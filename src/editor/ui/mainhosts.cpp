// What the lower layers ask of the main window beyond the document observer:
// the information box of the symbol sets and catalogues, help pages, the
// translation of their windows, plain messages; and the small pieces of
// interface state the set-up resets.
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QComboBox>
#include <QTableWidget>
#include <QLabel>

#include "document/object/stitch.h"
#include "document/symbols/symbolsethost.h"
#include "document/ui/windowtranslator.h"
#include "editor/colorlist.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainform.h"
#include "platform/help.h"
#include "services/ui/asyncinfoboxform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

class MainSymbolSetHost : public SymbolSetHost {
public:
    explicit MainSymbolSetHost(TFMain *w) : m_w(w) {}
    void ShowInfoMessage(const QString &text) override { m_w->ShowInfoMessage(text); }
    void ShowHelpContext(int context) override
    {
        if (!help::ShowHelpContext(context))
            m_w->showMessage(TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral("No help page could be shown.")));
    }

private:
    TFMain *m_w;
};

}  // namespace

void TFMain::installHosts()
{
    m_symbolHost = std::make_unique<MainSymbolSetHost>(this);
    setSymbolSetHost(m_symbolHost.get());
    setWindowTranslator([](QWidget *window) { TTranslationManagerVcl::Instance()->TranslateUI(window); });
}

void TFMain::removeHosts()
{
    if (symbolSetHost() == m_symbolHost.get())
        setSymbolSetHost(nullptr);
    setWindowTranslator({});
    // The box belongs to this window and goes with it.
    if (FAsyncInfoBox && FAsyncInfoBox->parentWidget() == this)
        FAsyncInfoBox = nullptr;
}

void TFMain::showMessage(const QString &message)
{
    if (messageHook)
        messageHook(message);
    else
        QMessageBox::information(this, QStringLiteral("Velmora"), message);
}

// One modeless box for every notice: a text already showing is not added
// again (a symbol lookup that runs out of symbols asks at every cell), a new
// one is added below while the box is open, so that none hides another.
void TFMain::ShowInfoMessage(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!FAsyncInfoBox)
        FAsyncInfoBox = new TFAsyncInfoBox(this);
    TFAsyncInfoBox *box = FAsyncInfoBox;
    const QString shown = box->lbInfoText->text();
    if (!box->isVisible() || shown.isEmpty())
        box->ShowMessageText(text);
    else if (!shown.contains(text))
        box->ShowMessageText(shown + QStringLiteral("\r\n\r\n") + text);
    if (!box->isVisible())
        box->show();
    box->raise();
}

// The colour list as a design starts: palette order and the first header's caption.
void TFMain::resetColorList()
{
    ColorSortMode = csPalette;
    ColorPanel *p = m_colorPanel;
    if (!p)
        return;
    {
        const QSignalBlocker block(p->ComboSort);
        p->ComboSort->setCurrentIndex(0);
    }
    if (QTableWidgetItem *h = p->GridColors->horizontalHeaderItem(1))
        h->setText(TTranslationManagerVcl::Instance()->TranslateText(QStringLiteral("Number")));
    const int widths[] = {30, 60, 55, 55};
    for (int i = 0; i < 4; ++i)
        p->GridColors->setColumnWidth(i, widths[i]);
}

bool TFMain::openStartFile(const QStringList &arguments)
{
    if (arguments.size() < 2 || arguments[1].isEmpty() || !QFileInfo(arguments[1]).isFile())
        return false;
    const QString file = QFileInfo(arguments[1]).absoluteFilePath();
    try {
        OpenFile(file);
        MRUListInsert(file);
        return true;
    } catch (const std::exception &) {
        return false;  // a new empty design follows, without a message
    }
}
