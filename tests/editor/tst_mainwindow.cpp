// The main window shell: the command table (names, captions, shortcuts), the
// three tool-bar rows, the status bar, commands of windows not built yet, and
// the state after start-up.
#include <QtTest>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "editor/ui/chartview.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"

// Qt Test runs each private slot as a test, runs initTestCase once before the others, and feeds a
// slot named X from the rows that X_data adds.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any TFMain is built, so every window in the later slots starts from the
    // same empty settings.
    void initTestCase()
    {
        // In test mode QStandardPaths points its standard locations at test folders, so anything a
        // window writes there stays apart from the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        // m_dir is created with the test object, so its path already exists when the first window
        // reads its configuration from there.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        InitEditorResources();
    }

    // No key sequence runs two commands; Ctrl+X is Cut alone.
    void shortcutsUnique()
    {
        // Maps each key, in portable text, to the command that uses it, so a second use of the
        // same key can name both commands in the failure message.
        QHash<QString, QString> seen;
        for (const auto &c : MainCommandTable()) {
            // Commands whose shortcut text is empty have no key and are skipped.
            if (!*c.shortcut)
                continue;
            // Parsing and printing the text again gives one written form per key sequence, so two
            // spellings of the same keys collide; text Qt cannot parse comes out empty and fails
            // the next check.
            const QString key = QKeySequence(QString::fromLatin1(c.shortcut)).toString(QKeySequence::PortableText);
            QVERIFY2(!key.isEmpty(), c.name);
            QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("%1 bound to %2 and %3").arg(key, seen.value(key), c.name)));
            seen.insert(key, QString::fromLatin1(c.name));
        }
        QCOMPARE(seen.value("Ctrl+X"), QStringLiteral("MenuCut"));
        // The table holds exactly twenty shortcuts; adding or removing one means changing this
        // count.
        QCOMPARE(seen.size(), 20);

        // The same holds for the built window's actions.
        TFMain w;
        QHash<QKeySequence, QString> bound;
        // findChildren searches all descendants, so this also reaches the actions held by menus
        // and tool bars under the window.
        for (QAction *a : w.findChildren<QAction *>()) {
            if (a->shortcut().isEmpty())
                continue;
            QVERIFY2(!bound.contains(a->shortcut()), qPrintable(a->objectName()));
            bound.insert(a->shortcut(), a->objectName());
        }
        // The table's twenty, and Ctrl+R on the Reopen submenu.
        QCOMPARE(bound.size(), 21);
        QCOMPARE(bound.value(QKeySequence("Ctrl+R")), QStringLiteral("MenuReopenAction"));
    }

    // One row per sampled command: its object name, its caption, its key in portable text (empty
    // when it has none) and the title of the top-level menu that must hold it.
    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("menu");
        QTest::newRow("new") << "MenuNew" << "New empty Template ..." << "Ctrl+N" << "File";
        QTest::newRow("ai") << "MenuConvertAiToTemplate" << "Create AI Picture for Template ..." << "Ctrl+A" << "File";
        QTest::newRow("save as") << "MenuSaveAs" << "Save as ..." << "Ctrl+Shift+S" << "File";
        QTest::newRow("xml without key") << "ExportDesignasXML1" << "Export Design as XML..." << "" << "File";
        QTest::newRow("exit") << "MenuExit" << "Exit" << "Alt+X" << "File";
        QTest::newRow("redo") << "Redo1" << "Redo" << "Ctrl+Shift+Z" << "Edit";
        QTest::newRow("cut") << "MenuCut" << "Cut" << "Ctrl+X" << "Edit";
        QTest::newRow("merge") << "MenuMerge" << "Merge" << "Ctrl+M" << "Edit";
        QTest::newRow("real preview") << "MenuRealPreview" << "Real preview" << "" << "View";
        QTest::newRow("cmyk") << "MenuCMYKcolors" << "Print Color Correction ..." << "" << "Tools";
        QTest::newRow("profile 18") << "MenuProfileUser18" << "User Profile 18" << "" << "Profiles";
        QTest::newRow("index") << "MenuIndex" << "Index ..." << "F1" << "Help";
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, menu);
        TFMain w;
        // A name missing from the command table gives a null action and fails the next check.
        QAction *a = w.commands().action(name);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        // An action with no shortcut prints as an empty string, which matches the rows that give
        // "".
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
        bool found = false;
        // Each top-level menu with the wanted title overwrites found, so if two menus shared a
        // title, the last one would decide.
        for (QAction *top : w.menuBar()->actions())
            if (top->menu() && top->text() == menu)
                found = top->menu()->actions().contains(a);
        QVERIFY2(found, qPrintable(name));
    }

    void menuOrderAndHiddenItems()
    {
        TFMain w;
        QStringList titles;
        for (QAction *top : w.menuBar()->actions())
            titles << top->text();
        QCOMPARE(titles, QStringList({"File", "Edit", "View", "Tools", "Profiles", "Help", "Languages"}));
        // These two commands are still in the command table, since action() returns them, but they
        // are never visible.
        QVERIFY(!w.commands().action("Kandrel")->isVisible());
        QVERIFY(!w.commands().action("MenuWizzard")->isVisible());
        QMenu *view = w.commands().menu("MenuView");
        QStringList items;
        for (QAction *a : view->actions())
            items << a->text();
        QCOMPARE(items, QStringList({"None", "Grid", "Symbols", "Grid and symbols"}));
    }

    // Three rows; a button named after a menu item runs that item's action.
    void toolBarRows()
    {
        TFMain w;
        const QList<QToolBar *> bars = w.commands().toolBars();
        QCOMPARE(bars.size(), 3);
        // toolBarBreak is true for the second and third bars, so each of them starts its own row
        // under the one before.
        QCOMPARE(w.toolBarBreak(bars[1]), true);
        QCOMPARE(w.toolBarBreak(bars[2]), true);
        // "-" entries are separators, and PanelColorReplace is a widget rather than a button; that
        // widget is checked on its own below.
        for (const auto &row : MainToolBarRows())
            for (const char *item : row) {
                const QString name = QString::fromLatin1(item);
                if (name == "-" || name == "PanelColorReplace")
                    continue;
                QVERIFY2(w.commands().button(name), item);
            }
        // A button named after a menu item shares that item's QAction object, so the pointers
        // compare equal.
        QCOMPARE(w.commands().action("ButtonSave"), w.commands().action("MenuSave"));
        QCOMPARE(w.commands().action("BUndo"), w.commands().action("Undo1"));
        QVERIFY(w.findChild<QWidget *>("PanelColorReplace"));
        QCOMPARE(w.commands().button("ButtonLanguages")->toolTip(), QStringLiteral("Languages"));
    }

    void statusBarPanels()
    {
        TFMain w;
        QCOMPARE(TFMain::StatusPanelWidths, (std::array<int, 8>{90, 220, 240, 160, 150, 190, 300, 200}));
        // Panel 7 is the last of the eight widths; index 8 is out of range and reads as an empty
        // string.
        w.setStatusPanel(7, "x");
        QCOMPARE(w.statusPanel(7), QStringLiteral("x"));
        QCOMPARE(w.statusPanel(8), QString());
    }

    // Commands of windows not built yet stay disabled through every refresh.
    void unbuiltCommandsStayDisabled()
    {
        TFMain w;
        // UpdateGUI is a refresh that runs again after start-up; the loop checks that it does not
        // enable the unbuilt commands again.
        w.FormCreate(true);
        w.UpdateGUI();
        for (const QString &name : TFMain::UnbuiltCommands()) {
            QAction *a = w.commands().action(name);
            QVERIFY2(a, qPrintable(name));
            QVERIFY2(!a->isEnabled(), qPrintable(name));
        }
        // Ordinary commands stay enabled, so the loop above cannot pass just because everything is
        // disabled.
        QVERIFY(w.commands().action("MenuNew")->isEnabled());
        QVERIFY(w.commands().action("ButtonDraw")->isEnabled());
    }

    void startUpState()
    {
        TFMain w;
        w.FormCreate(true);
        QCOMPARE(w.mode(), modDraw);
        QVERIFY(w.commands().action("ButtonDraw")->isChecked());
        // Start-up zoom is 8, and the zoom button caption shows 200%.
        QCOMPARE(w.chart().zoom(), 8);
        QCOMPARE(w.commands().action("ButtonZoom")->text(), QStringLiteral("200%"));
        QCOMPARE(w.design().width(), 50);
        QCOMPARE(w.design().height(), 50);
        // With an empty history, both Undo and Redo start disabled.
        QVERIFY(!w.commands().action("Undo1")->isEnabled());
        QVERIFY(!w.commands().action("Redo1")->isEnabled());

        // Choosing another tool releases the draw button.
        w.commands().action("ButtonErase")->trigger();
        QCOMPARE(w.mode(), modErase);
        QVERIFY(!w.commands().action("ButtonDraw")->isChecked());
        QVERIFY(w.commands().action("ButtonErase")->isChecked());
    }

    void updateCheckTimerRunsOnce()
    {
        TFMain w;
        int downloads = 0;
        bool windowOpen = true;
        // Both hooks are replaced by lambdas over local variables, so the test controls whether
        // the window counts as open and counts the downloads without any real window or network.
        w.updateWindowVisible = [&] { return windowOpen; };
        w.startUpdateDownload = [&] { ++downloads; };
        // UpdateCheckDone is a global flag; it is cleared here so that earlier slots cannot decide
        // the result.
        UpdateCheckDone = false;
        w.TimerCheckForUpdatesTimer();  // window already open: counted as done, no download
        QCOMPARE(downloads, 0);
        QVERIFY(UpdateCheckDone);
        windowOpen = false;
        // The window is now closed, but the flag from the first call is still set, so nothing is
        // downloaded.
        w.TimerCheckForUpdatesTimer();
        QCOMPARE(downloads, 0);
        UpdateCheckDone = false;
        // Only after the flag is cleared with the window closed does the timer start exactly one
        // download.
        w.TimerCheckForUpdatesTimer();
        QCOMPARE(downloads, 1);
    }

private:
    // The temporary folder behind XDG_CONFIG_HOME; QTemporaryDir deletes it when the test object
    // is destroyed.
    QTemporaryDir m_dir;
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
