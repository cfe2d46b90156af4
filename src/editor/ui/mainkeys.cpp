// Keys the main window sees for every control in it, and its first showing.
#include <QAction>
#include <QKeyEvent>
#include <QShowEvent>

#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"

// The controls of the window let Esc and Enter pass, so they reach the window
// whichever control has the focus; the key goes on unchanged afterwards.
void TFMain::keyPressEvent(QKeyEvent *e)
{
    // The selection tool's own use of Esc and Enter comes first.
    if (selectionKey(e->key()))
        return;
    FormKeyDown(e->key());
    QMainWindow::keyPressEvent(e);
}

void TFMain::FormKeyDown(int key)
{
    const bool esc = key == Qt::Key_Escape;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter) {
        QAction *merge = m_actions->action(QStringLiteral("MenuMerge"));
        if (merge && merge->isEnabled())
            merge->trigger();
    }
    if (esc && (fMode == modBackStitch || fMode == modLine)) {
        // The chain or line being drawn disappears; the next click starts a new one.
        (fMode == modBackStitch ? NewBackStitch : NewShape) = true;
        if (m_chart->TempLayer) {
            m_chart->TempLayer->clear(WinColorValue());
            m_chart->ImageMain->changed();
        }
    }
}

void TFMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!e->spontaneous() && !FormShowSuspended)
        FormShow();
}

// The first row of the colour list becomes the drawing colour, as if clicked.
void TFMain::FormShow()
{
    try {
        m_colorPanel->GridColorsMouseDown(0);
    } catch (const std::exception &) {
    }
}
