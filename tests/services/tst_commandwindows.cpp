// Every window the main window's commands open, read in a German session:
// no English source text that the language files translate, and no English
// message piece inside a German message, except the texts kept as they are.
#include <QtTest>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "germancheck.h"
#include "platform/help.h"
#include "services/ui/aboutbox.h"
#include "services/ui/appmodeform.h"
#include "services/ui/optionsform.h"
#include "palettes/ui/seriesdialogs.h"
#include "services/ui/visualstyle.h"

namespace {

void switchLanguage(QWidget *window, const QString &code)
{
    auto *tm = TTranslationManagerVcl::Instance();
    tm->TranslateUI(window, true);
    tm->SetLanguageCode(code);
    tm->TranslateUI(window);
}

// Reads and closes the windows a command opens: modal ones while the command
// waits for them, the others when it has returned.
class WindowSweeper {
public:
    WindowSweeper(GermanCheck &check, QWidget *main) : m_check(check), m_main(main) {}

    void run(QAction *command)
    {
        m_baseline.clear();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_baseline.insert(w);
        QTimer poll;
        poll.setInterval(30);
        QObject::connect(&poll, &QTimer::timeout, [&] { step(command->objectName()); });
        poll.start();
        command->trigger();
        for (int i = 0; i < 40 && (step(command->objectName()) || i < 3); ++i)
            QTest::qWait(30);
        poll.stop();
    }
    int opened = 0;

private:
    GermanCheck &m_check;
    QWidget *m_main;
    QSet<QWidget *> m_baseline;
    QHash<QWidget *, int> m_seen;

    QWidget *newest() const
    {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && !m_baseline.contains(modal))
            return modal;
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != m_main && !m_baseline.contains(w))
                return w;
        return nullptr;
    }

    // One window at a time: read on its second look (its first fill has run), then closed.
    bool step(const QString &command)
    {
        QWidget *w = newest();
        if (!w)
            return false;
        if (++m_seen[w] < 2)
            return true;
        m_seen.remove(w);
        ++opened;
        m_check.inspect(w, command);
        if (const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !dir.isEmpty())
            w->grab().save(QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(command).arg(opened)));
        const QPointer<QWidget> guard(w);
        if (auto *d = qobject_cast<QDialog *>(w)) {
            // The palette chosen, the palette editor opens next.
            if (w->objectName() == QLatin1String("FChoosePalette"))
                d->accept();
            else
                d->reject();
        }
        else if (auto *m = qobject_cast<QMenu *>(w))
            m->hide();
        else
            w->close();
        if (guard && guard->isVisible())
            guard->hide();
        return true;
    }
};

QStringList commandsOf(const std::vector<const char *> &items)
{
    // Commands that leave the program, reach the internet or stand for the
    // hidden edition switch are not run here.
    static const QSet<QString> skipped = {"MenuExit", "MenuHomepage", "MenuCheckForUpdates", "Kandrel", "Button1", "ButtonLanguages"};
    QStringList names;
    for (const char *item : items) {
        const QString n = QString::fromLatin1(item);
        if (n != QLatin1String("-") && !n.startsWith(u'>') && !skipped.contains(n))
            names << n;
    }
    return names;
}

}  // namespace

class TestCommandWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QAccessible::setActive(true);
        TTranslationManagerVcl::Instance()->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        help::SetUrlOpener([](const QUrl &) { return true; });
        // A look at every window in one of the carried styles.
        if (const QString style = qEnvironmentVariable("VELMORA_STYLE"); !style.isEmpty())
            QVERIFY(visualstyle::SetActiveStyle(style));
    }

    // The reading itself: each kind of shown text is seen, kept texts pass.
    void checkerSeesEnglish()
    {
        TTranslationManagerVcl::Instance()->SetLanguageCode(QStringLiteral("de"));
        QDialog d;
        d.setWindowTitle(QStringLiteral("Print"));
        new QLabel(QStringLiteral("Abbrechen"), &d);
        new QLabel(QStringLiteral("ID:"), &d);
        new QLabel(QStringLiteral("Die Vorlagendatei ist beschädigt. The file is incomplete: 3 bytes are missing. (bei Byte 20)"), &d);
        auto *combo = new QComboBox(&d);
        combo->addItems({QStringLiteral("Fett"), QStringLiteral("Bold Italic")});
        auto *tree = new QTreeWidget(&d);
        tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Usage")});
        auto *button = new QToolButton(&d);
        button->setAccessibleName(QStringLiteral("Save as"));
        GermanCheck check;
        check.inspect(&d, QStringLiteral("test"));
        TTranslationManagerVcl::Instance()->SetLanguageCode(QStringLiteral("en"));
        const QString all = check.problems.join(u'\n');
        for (const char *passed : {"Abbrechen", "ID:", "Fett\""})
            QVERIFY2(!all.contains(QLatin1String(passed)), passed);
        for (const char *seen : {"title: \"Print\"", "\"Bold Italic\"", "header: \"Usage\"", "(accessible name): \"Save as\"",
                                 "The file is incomplete"})
            QVERIFY2(all.contains(QLatin1String(seen)), seen);
    }

    // Windows reached from other windows: the application mode asked for by
    // "Open Template As" and the palette tools' two series-wide changes.
    void innerWindowsInGerman()
    {
        MainFixture f;
        TTranslationManagerVcl::Instance()->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        switchLanguage(f.w.get(), QStringLiteral("de"));
        GermanCheck check;
        const QList<QDialog *> windows = {new TFAppMode(f.w.get()), new TFSymbolVariantChanger(f.w.get()),
                                          new TFRealPreSymbolsChange(f.w.get())};
        for (QDialog *d : windows) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            check.inspect(d, QStringLiteral("inner"));
            if (const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !dir.isEmpty())
                d->grab().save(QDir(dir).filePath(d->objectName() + QStringLiteral(".png")));
            d->reject();
        }
        QCOMPARE(windows.first()->windowTitle(), QStringLiteral("Anwendungsmodus"));
        // The whole title fits in the window's width beside the title bar's buttons.
        QFont bold = windows.first()->font();
        bold.setBold(true);
        QVERIFY(windows.first()->width() >= QFontMetrics(bold).horizontalAdvance(QStringLiteral("Anwendungsmodus")) + 120);
        for (const QString &c : std::as_const(check.cut))
            qWarning().noquote() << "cut:" << c;
        switchLanguage(f.w.get(), QStringLiteral("en"));
        QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(u'\n')));
        QVERIFY2(check.cut.isEmpty(), qPrintable(check.cut.join(u'\n')));
    }

    void commandWindowsInGerman_data()
    {
        QTest::addColumn<QStringList>("commands");
        for (const MainMenuDef &m : MainMenuTable())
            if (!m.items.empty())
                QTest::newRow(m.name) << commandsOf(m.items);
        int row = 1;
        for (const auto &items : MainToolBarRows())
            QTest::newRow(qPrintable(QStringLiteral("tool bar %1").arg(row++))) << commandsOf(items);
    }
    void commandWindowsInGerman()
    {
        QFETCH(QStringList, commands);
        MainFixture f;
        TTranslationManagerVcl::Instance()->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        switchLanguage(f.w.get(), QStringLiteral("de"));
        QVERIFY(TTranslationManagerVcl::Instance()->HasEntry(QStringLiteral("Pictures")));
        RunNewImageDialog = nullptr;  // the real dialog, to be read
        // The windows the program's start makes beside the main window.
        FOptions = new TFOptions(f.w.get());
        AboutBox = new TAboutBox(f.w.get());
        FAppMode = new TFAppMode(f.w.get());
        const auto forget = qScopeGuard([] {
            FOptions = nullptr;
            AboutBox = nullptr;
            FAppMode = nullptr;
        });
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        GermanCheck check;
        check.inspect(f.w.get(), QStringLiteral("main window"));
        WindowSweeper sweeper(check, f.w.get());
        // Colours in the design, so the colour tools have something to show.
        sweeper.run(f.w->commands().action(QStringLiteral("AddAllPaletteColors")));
        for (const QString &name : commands) {
            QAction *a = f.w->commands().action(name);
            if (!a || !a->isEnabled())
                continue;  // a panel of the tool bar, or a command that needs a selection
            const int before = sweeper.opened;
            sweeper.run(a);
            qDebug().noquote() << name << "opened" << sweeper.opened - before;
        }
        for (const QString &e : f.errors)
            check.check(e, QStringLiteral("error message"));
        switchLanguage(f.w.get(), QStringLiteral("en"));
        for (const QString &c : std::as_const(check.cut))
            qWarning().noquote() << "cut:" << c;
        QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(u'\n')));

    }
};

QTEST_MAIN(TestCommandWindows)
#include "tst_commandwindows.moc"
