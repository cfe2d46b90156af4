#pragma once
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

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
