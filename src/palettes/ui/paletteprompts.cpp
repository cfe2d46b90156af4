/*
 * Builds the default prompt callbacks and keeps one shared, replaceable set of them. Each default
 * forwards to a standard Qt message box, file dialog or colour dialog. The three-way question is
 * the exception: it goes through MessageDlgYesNoCancel and turns that integer result into
 * YesNoCancel. Every caller reaches the set through palettePrompts(), so a member swapped there
 * answers all later calls until resetPalettePrompts() overwrites the whole struct with fresh
 * defaults.
 */
#include "palettes/ui/paletteprompts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "editor/ui/mainform.h"
#include "services/ui/messagedlgform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

PalettePrompts defaults()
{
    PalettePrompts p;
    p.message = [](QWidget *parent, const QString &text) {
        QMessageBox::information(parent, QStringLiteral("Velmora"), text);
    };
    p.error = [](QWidget *parent, const QString &text) {
        QMessageBox::critical(parent, QStringLiteral("Velmora"), text);
    };
    p.askYesNo = [](QWidget *parent, const QString &text) {
        return QMessageBox::warning(parent, QStringLiteral("Velmora"), text, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    };
    p.askOkCancel = [](QWidget *parent, const QString &text) {
        return QMessageBox::warning(parent, QStringLiteral("Velmora"), text, QMessageBox::Ok | QMessageBox::Cancel,
                                    QMessageBox::Ok) == QMessageBox::Ok;
    };
    // The parent is not passed on. A result of 6 becomes Yes, 7 becomes No, and any other value
    // becomes Cancel.
    p.askYesNoCancel = [](QWidget *, const QString &text) {
        switch (MessageDlgYesNoCancel(text)) {
        case 6:
            return YesNoCancel::Yes;
        case 7:
            return YesNoCancel::No;
        default:
            return YesNoCancel::Cancel;
        }
    };
    p.openFile = [](QWidget *parent, const QString &folder, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
    };
    p.saveFile = [](QWidget *parent, const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, QString(), proposed, filter);
    };
    p.chooseColor = [](QWidget *parent, const QColor &current) -> std::optional<QColor> {
        // QColorDialog returns an invalid colour when cancelled, which becomes nullopt here.
        const QColor c = QColorDialog::getColor(current, parent);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    return p;
}

}  // namespace

PalettePrompts &palettePrompts()
{
    // Initialised from defaults() once, on the first call; later calls return the same object.
    static PalettePrompts p = defaults();
    return p;
}

void resetPalettePrompts() { palettePrompts() = defaults(); }

QString trPal(const QString &text) { return TTranslationManagerVcl::Instance()->TranslateText(text); }

QWidget *paletteWindowsParent() { return FMain.data(); }
