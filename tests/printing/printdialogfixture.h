#pragma once
// Shared by the printing window tests: the example design open in the real
// main window, and its Print command run with the dialog's prompts answered
// by the test.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"
#include "printing/ui/printoptionsform.h"

// Runs the main window's Print command; `inside` works on the open dialog,
// which is closed afterwards.
inline void RunPrintDialog(MainFixture &f, const std::function<void(TFPrintOptions &)> &inside)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFPrintOptions *>(QApplication::activeModalWidget());
        QVERIFY(d);
        seen = true;
        inside(*d);
        d->ButtonClose->click();
    });
    QAction *a = f.w->commands().action(QStringLiteral("MenuPrint"));
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QVERIFY(seen);
    QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
}

// Pages of a PDF file the print run wrote; -1 when it cannot be read.
inline int PdfPageCount(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

// A test class takes this as its second base and calls openExample() from its
// init() and closeExample() from its cleanup(). The dialog's messages are
// collected in `messages`; its questions are answered yes.
struct PrintWindowFixture {
    std::unique_ptr<MainFixture> f;
    QStringList messages;

    void openExample()
    {
        f = std::make_unique<MainFixture>();
        messages.clear();
        printPrompts().message = [this](QWidget *, const QString &text) { messages << text; };
        printPrompts().question = [](QWidget *, const QString &) { return true; };
        QVERIFY(f->w->OpenFileReporting(QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/Heart.vmd")));
    }
    void closeExample()
    {
        f.reset();
        resetPrintPrompts();
    }
    void withDialog(const std::function<void(TFPrintOptions &)> &inside) { RunPrintDialog(*f, inside); }
};
