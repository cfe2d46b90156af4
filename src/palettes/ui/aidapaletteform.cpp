/*
 * Shows the Aida symbol infos in a QTableWidget, and a delegate hands each cell's painting back to
 * the form. Items are reloaded from GetAidySymbolInfos on every show and mapped row-major, with
 * index = column + row × AidaGridColumns. FAidaPalette creates one instance lazily, and the
 * main-window command opens it modally.
 */
#include "palettes/ui/aidapaletteform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/ui/mainextensions.h"
#include "editor/ui/mainform.h"
#include "palettes/ui/paletteprompts.h"
#include "services/ui/translationmanagervcl.h"

namespace {

const QString AidaFont = QStringLiteral("BrandelArtSymbols200");

// The colour's alpha is not carried over; only red, green and blue are.
QColor qcolor(TColor c) { return QColor(c.red(), c.green(), c.blue()); }

class AidaDelegate : public QStyledItemDelegate {
public:
    AidaDelegate(const TFAidaPalette *form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}
    // Clipping to the cell and saving the painter keep the form's drawing inside the cell and
    // leave the painter's state unchanged for the next one.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        painter->setClipRect(option.rect);
        m_form->DrawGridAidaSymbolsDrawCell(*painter, index.column(), index.row(), option.rect,
                                            option.state & QStyle::State_Selected);
        painter->restore();
    }

private:
    const TFAidaPalette *m_form;
};

}  // namespace

// Builds only the widgets; the grid stays empty until the dialog is shown.
TFAidaPalette::TFAidaPalette(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FAidaPalette"));
    setWindowTitle(QStringLiteral("AIDA Palette"));
    resize(1118, 734);
    auto *lay = new QVBoxLayout(this);
    DrawGridAidaSymbols = new QTableWidget(this);
    DrawGridAidaSymbols->setObjectName(QStringLiteral("DrawGridAidaSymbols"));
    DrawGridAidaSymbols->horizontalHeader()->hide();
    DrawGridAidaSymbols->verticalHeader()->hide();
    DrawGridAidaSymbols->horizontalHeader()->setDefaultSectionSize(23);
    DrawGridAidaSymbols->verticalHeader()->setDefaultSectionSize(23);
    DrawGridAidaSymbols->horizontalHeader()->setMinimumSectionSize(5);
    DrawGridAidaSymbols->verticalHeader()->setMinimumSectionSize(5);
    DrawGridAidaSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGridAidaSymbols->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGridAidaSymbols->setSelectionBehavior(QAbstractItemView::SelectItems);
    DrawGridAidaSymbols->setShowGrid(true);
    // The delegate is parented to the table and so goes with it, but holds a plain pointer back to
    // the form.
    DrawGridAidaSymbols->setItemDelegate(new AidaDelegate(this, DrawGridAidaSymbols));
    lay->addWidget(DrawGridAidaSymbols, 1);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    // No help topic belongs to this window: the button does nothing.
    auto *help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("BitBtnHelp"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFAidaPalette::LoadItems()
{
    // The column count is fixed and the row count comes from AidaGridRows for the item count, so
    // the last row may be only partly filled.
    FItems = GetAidySymbolInfos();
    DrawGridAidaSymbols->setColumnCount(AidaGridColumns);
    DrawGridAidaSymbols->setRowCount(AidaGridRows(int(FItems.size())));
    QFont f(AidaFont);
    f.setStyleStrategy(QFont::PreferAntialias);
    DrawGridAidaSymbols->setFont(f);
    DrawGridAidaSymbols->viewport()->update();
}

void TFAidaPalette::FormShow()
{
    // Translating and reloading on each show keep the grid in step with the current symbol infos.
    TTranslationManagerVcl::Instance()->TranslateUI(this);
    LoadItems();
    DrawGridAidaSymbols->setFocus();
}

void TFAidaPalette::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFAidaPalette::DrawGridAidaSymbolsDrawCell(QPainter &canvas, int column, int row, const QRect &rect,
                                                bool selected) const
{
    const int index = column + row * AidaGridColumns;
    // Cells past the last item are filled with the button colour and get no glyph.
    if (index < 0 || index >= FItems.size()) {
        canvas.fillRect(rect, QApplication::palette().color(QPalette::Button));
        return;
    }
    const TAidySymbolInfo &item = FItems[index];
    canvas.save();
    canvas.fillRect(rect, qcolor(item.BackgroundColor));
    QFont f(AidaFont);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setPixelSize(-AidaGlyphFontHeight(rect.height()));
    canvas.setFont(f);
    canvas.setPen(qcolor(item.SymbolColor));
    const QString text(QChar(item.SymbolCode));
    const QFontMetrics fm(f);
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    // Centres the glyph's advance and height in the cell, then moves it by AidaGlyphShift for the
    // cell height.
    const int x = rect.left() + (rect.width() - tw) / 2;
    const int y = rect.top() + (rect.height() - th) / 2 + AidaGlyphShift(rect.height());
    // TextDontClip lets the glyph overflow its text box; the delegate's clip still keeps it inside
    // the cell.
    canvas.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    if (selected) {
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(QPen(QColor(0, 0, 255), 1));
        // The rectangle is shrunk by one pixel so the 1-pixel outline stays within the cell.
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    canvas.restore();
}

TFAidaPalette *FAidaPalette()
{
    // The QPointer turns null if the form is deleted, so the next call builds a new one.
    static QPointer<TFAidaPalette> form;
    if (!form)
        form = new TFAidaPalette(paletteWindowsParent());
    return form;
}

void InstallAidaPaletteCommand()
{
    // exec shows the dialog modally; showEvent loads the items.
    RegisterMainCommand(QStringLiteral("Button1"), [](TFMain &) { FAidaPalette()->exec(); });
}
