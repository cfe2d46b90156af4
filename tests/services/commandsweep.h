#pragma once
// Every window the main window's commands open, read in a session of a
// language and a style: no English source text that the language files
// translate and no English message piece inside a German message (except the
// texts kept as they are), and every text shown whole. The German and the
// English sessions are two test programs, each within its time.
#include <QtTest>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "germancheck.h"
#include "platform/help.h"
#include "services/ui/aboutbox.h"
#include "services/ui/appmodeform.h"
#include "services/ui/optionsform.h"
#include "palettes/ui/seriesdialogs.h"
#include "services/ui/visualstyle.h"
#include "editor/ui/colorpanel.h"
#include "palettes/ui/colorreplaceform.h"
#include "palettes/ui/palettepopupform.h"
#include "document/palettes/palettecatalogue.h"
#include "printing/ui/printoptionsform.h"
#include "editor/ui/designsettingsform.h"
#include "conversion/ui/wizardform.h"

namespace commandsweep {

inline void switchLanguage(QWidget *window, const QString &code)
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
    WindowSweeper(GermanCheck &check, QWidget *main, const QString &session)
        : m_check(check), m_main(main), m_session(session)
    {
    }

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
    QString m_session;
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
            w->grab().save(QDir(dir).filePath(QStringLiteral("%1-%2-%3.png").arg(m_session, command).arg(opened)));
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

// A test row's style and language on the fixture's main window.
inline void startSession(MainFixture &f, const QString &style, const QString &language)
{
    // The main window applies the stored style when it is first activated.
    StitchDoc->Style = style;
    QVERIFY(visualstyle::SetActiveStyle(style));
    TTranslationManagerVcl::Instance()->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
    switchLanguage(f.w.get(), language);
}

// With VELMORA_SCREENSHOT_DIR set, the windows' pictures are saved there for a look.
inline void savePicture(QWidget *w, const QString &style, const QString &language, const QString &name)
{
    if (const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(QStringLiteral("%1-%2-%3.png").arg(style, language, name)));
}

// The styles this run reads: every style, or the one whose index
// VELMORA_SWEEP_STYLE holds (CTest runs one program per style side by side).
inline QStringList sweptStyles()
{
    const QStringList all = visualstyle::StyleNames();
    bool ok = false;
    const int only = qEnvironmentVariableIntValue("VELMORA_SWEEP_STYLE", &ok);
    if (!ok)
        return all;
    // A style added to the program but not to the build's count would go unread.
    if (qEnvironmentVariableIntValue("VELMORA_SWEEP_STYLES") != all.size() || only < 0 || only >= all.size())
        qFatal("The build runs the sweep in %d styles, the program has %lld (VELMORA_SWEEP_STYLE %d)",
               qEnvironmentVariableIntValue("VELMORA_SWEEP_STYLES"), qlonglong(all.size()), only);
    return {all.at(only)};
}

// Sessions of the swept styles in the given languages.
inline void sessions(const QStringList &languages)
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("language");
    for (const QString &style : sweptStyles())
        for (const QString &language : languages)
            QTest::newRow(qPrintable(style + u' ' + language)) << style << language;
}

// English texts count only in a German session; cut texts in every session.
inline void verify(const GermanCheck &check, const QString &language)
{
    if (language == QLatin1String("de"))
        QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(u'\n')));
    QVERIFY2(check.cut.isEmpty(), qPrintable(check.cut.join(u'\n')));
    QVERIFY2(check.unnamed.isEmpty(), qPrintable(check.unnamed.join(u'\n')));
    QVERIFY2(check.looks.isEmpty(), qPrintable(check.looks.join(u'\n')));
}

inline QStringList commandsOf(const std::vector<const char *> &items)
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

// Accessible names read, help pages never opened.
inline void initCase()
{
    QAccessible::setActive(true);
    TTranslationManagerVcl::Instance()->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
    help::SetUrlOpener([](const QUrl &) { return true; });
    // The shipped pages, so that Help shows its window with links to read.
    help::SetHelpFolder(QStringLiteral(VELMORA_SOURCE_DIR "/data/help"));
    help::SetHelpLanguage(QStringLiteral("en"));
}


// The reading itself: each kind of shown text is seen, kept texts pass.
inline void checkerSeesEnglish()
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
    button->setToolTip(QStringLiteral("Undo"));
    auto *described = new QLabel(&d);
    described->setAccessibleDescription(QStringLiteral("Zoom out"));
    auto *hovered = new QAction(QStringLiteral("Wiederholen"), &d);
    hovered->setToolTip(QStringLiteral("Redo"));
    d.addAction(hovered);
    GermanCheck check;
    check.inspect(&d, QStringLiteral("test"));
    TTranslationManagerVcl::Instance()->SetLanguageCode(QStringLiteral("en"));
    const QString all = check.problems.join(u'\n');
    for (const char *passed : {"Abbrechen", "ID:", "Fett\""})
        QVERIFY2(!all.contains(QLatin1String(passed)), passed);
    for (const char *seen : {"title: \"Print\"", "\"Bold Italic\"", "header: \"Usage\"", "(accessible name): \"Save as\"",
                             "The file is incomplete", "(tool tip): \"Undo\"", "(accessible description): \"Undo\"",
                             "(accessible description): \"Zoom out\"", "tool tip : \"Redo\""})
        QVERIFY2(all.contains(QLatin1String(seen)), seen);
}

// The measuring itself, with the run's font and scale: each kind of text
// shown narrower or lower than it is is seen, the same texts shown whole pass.
inline void checkerSeesCutTexts()
{
    for (const bool cut : {true, false}) {
        QDialog d;
        auto *layout = new QVBoxLayout(&d);
        const QString caption = QStringLiteral("Farbe ersetzen und reduzieren");
        auto *label = new QLabel(caption, &d);
        auto *low = new QLabel(QStringLiteral("Zeile"), &d);
        auto *wrapped = new QLabel(QStringLiteral("Zuerst eine Sicherheitskopie der Palette anlegen, bitte"), &d);
        wrapped->setWordWrap(true);
        auto *narrow = new QLabel(QStringLiteral("Wichtig: Originalpalettendatei"), &d);
        narrow->setWordWrap(true);
        auto *button = new QPushButton(QStringLiteral("Schließen"), &d);
        auto *tree = new QTreeWidget(&d);
        tree->setHeaderLabels({QStringLiteral("Neuer CMYK-Wert"), QString()});
        auto *combo = new QComboBox(&d);
        combo->addItems({QStringLiteral("a"), QStringLiteral("Stickschrittliste und Farbschlüssel")});
        auto *tabs = new QTabWidget(&d);
        tabs->addTab(new QWidget, QStringLiteral("Druckeinstellungen"));
        for (QWidget *w : std::initializer_list<QWidget *>{label, low, wrapped, narrow, button, tree, combo, tabs})
            layout->addWidget(w);
        d.resize(600, 500);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QFontMetrics fm(d.font());
        if (cut) {
            label->setFixedWidth(fm.horizontalAdvance(caption) - 3);
            low->setFixedHeight(fm.height() / 2);
            wrapped->setFixedSize(fm.horizontalAdvance(QStringLiteral("Sicherheitskopie")) + 8, fm.height());
            narrow->setFixedSize(fm.horizontalAdvance(QStringLiteral("Originalpalettendatei")) - 4, 4 * fm.height());
            button->setFixedWidth(fm.horizontalAdvance(button->text()) - 2);
            tree->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("Neuer CMYK-Wert")));  // no room for margins
            combo->setFixedWidth(fm.horizontalAdvance(combo->itemText(1)) / 2);
            tabs->setFixedWidth(fm.horizontalAdvance(tabs->tabText(0)) / 2);
        } else {
            tree->setColumnWidth(0, tree->header()->sectionSizeHint(0));
        }
        QCoreApplication::processEvents();
        GermanCheck check;
        check.inspect(&d, QStringLiteral("test"));
        const QString all = check.cut.join(u'\n');
        if (!cut) {
            QVERIFY2(check.cut.isEmpty(), qPrintable(all));
            continue;
        }
        for (const QString &seen : {QStringLiteral(": \"") + caption, QStringLiteral("(height): \"Zeile\""),
                                    QStringLiteral("(height): \"Zuerst"), QStringLiteral(": \"Originalpalettendatei\""),
                                    QStringLiteral(": \"Schließen\""),
                                    QStringLiteral("header: \"Neuer CMYK-Wert\""),
                                    QStringLiteral(": \"Stickschrittliste"), QStringLiteral("tab: \"Druckeinstellungen\"")})
            QVERIFY2(all.contains(seen), qPrintable(seen + QStringLiteral(" in:\n") + all));
    }
}

// Windows reached from other windows: the application mode asked for by
// "Open Template As" and the palette tools' two series-wide changes.
inline void innerWindows()
{
    QFETCH(QString, style);
    QFETCH(QString, language);
    MainFixture f;
    startSession(f, style, language);
    if (QTest::currentTestFailed())
        return;
    GermanCheck check;
    const QList<QDialog *> windows = {new TFAppMode(f.w.get()), new TFSymbolVariantChanger(f.w.get()),
                                      new TFRealPreSymbolsChange(f.w.get())};
    for (QDialog *d : windows) {
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        check.inspect(d, QStringLiteral("inner"));
        savePicture(d, style, language, d->objectName());
        d->reject();
    }
    // The lists of palettes show the shipped palette's long name whole, on
    // every page of the picture wizard too.
    QVERIFY(LoadPaletteJson(*StitchDoc, QStringLiteral(VELMORA_SOURCE_DIR "/data/palettes/DMC Stranded Cotton.json")));
    const QString longest = QStringLiteral("DMC Stranded Cotton v1.0");
    {
        TFTemplateSettings settings(f.w.get());
        settings.FormShow(50, 50, false);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        check.inspect(&settings, QStringLiteral("design settings"));
        QVERIFY(settings.ComboPalette->findText(longest) >= 0);
        QVERIFY(GermanCheck::comboTextRoom(settings.ComboPalette) >= settings.ComboPalette->fontMetrics().horizontalAdvance(longest));
        savePicture(&settings, style, language, QStringLiteral("designsettings"));
    }
    {
        TFWizzard wizard(QImage(8, 8, QImage::Format_RGB32), false, f.w.get());
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        check.inspect(&wizard, QStringLiteral("wizard"));
        wizard.RbWizFormatFree->setChecked(true);  // the planned size switched off
        check.inspect(&wizard, QStringLiteral("wizard, free format"));
        QVERIFY(wizard.ComboPalettes->findText(longest) >= 0);
        QVERIFY(GermanCheck::comboTextRoom(wizard.ComboPalettes) >= wizard.ComboPalettes->fontMetrics().horizontalAdvance(longest));
        wizard.reject();
    }
    if (language == QLatin1String("de"))
        QCOMPARE(windows.first()->windowTitle(), QStringLiteral("Anwendungsmodus"));
    // The whole title fits in the window's width beside the title bar's buttons.
    QFont bold = windows.first()->font();
    bold.setBold(true);
    QVERIFY(windows.first()->width() >= QFontMetrics(bold).horizontalAdvance(windows.first()->windowTitle()) + 120);
    switchLanguage(f.w.get(), QStringLiteral("en"));
    verify(check, language);
}

// The colour replace tool on both its pages and the palette pop-up it opens,
// for a design with stitches in it.
inline void colourTools()
{
    QFETCH(QString, style);
    QFETCH(QString, language);
    MainFixture f;
    startSession(f, style, language);
    if (QTest::currentTestFailed())
        return;
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    for (int c = 0; c < 3; ++c)
        for (int x = 0; x <= c; ++x)
            f.w->design().updatePixel(x, c, MainFixture::key(c), true);
    f.w->colorPanel()->setDrawColor(MainFixture::key(0));
    GermanCheck check;
    for (int page = 0; page < 2; ++page) {
        f.w->commands().action(page == 0 ? QStringLiteral("speedBtnColorReplace") : QStringLiteral("SpeedButton1"))->trigger();
        TFColorReplace *tool = FColorReplace();
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        QCOMPARE(tool->PageControl1->currentIndex(), page);
        check.inspect(tool, QStringLiteral("colour replace"));
        savePicture(tool, style, language, QStringLiteral("colorreplace-%1").arg(page));
        // The whole width on the screen the main window is on, its top
        // (title bar) on it too when the screen is lower than the window.
        const QRect avail = tool->screen()->availableGeometry(), frame = tool->frameGeometry();
        QVERIFY2(frame.left() >= avail.left() && frame.right() <= avail.right() && frame.top() >= avail.top(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    }
    FColorReplace()->BitBtnShowPalette->click();
    TFPalette *popup = FPalette();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    for (int view = 0; view < popup->ComboPaletteView->count(); ++view) {
        popup->ComboPaletteView->setCurrentIndex(view);
        check.inspect(popup, QStringLiteral("palette pop-up"));
    }
    savePicture(popup, style, language, QStringLiteral("palettepopup"));
    popup->hide();
    FColorReplace()->close();
    for (const QString &e : f.errors)
        check.check(e, QStringLiteral("error message"));
    switchLanguage(f.w.get(), QStringLiteral("en"));
    verify(check, language);
}

// Qt's printer dialog, opened by the print window's printer properties
// button: Qt's texts whole in the program's styles.
inline void printerDialog()
{
    QFETCH(QString, style);
    QFETCH(QString, language);
    MainFixture f;
    startSession(f, style, language);
    if (QTest::currentTestFailed())
        return;
    resetPrintPrompts();
    GermanCheck check;
    QString title;
    QTimer::singleShot(0, [&] {
        auto *options = qobject_cast<TFPrintOptions *>(QApplication::activeModalWidget());
        QVERIFY(options);
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QCoreApplication::processEvents();
            title = d->windowTitle();
            check.inspect(d, QStringLiteral("printer properties"));
            savePicture(d, style, language, QStringLiteral("printdialog"));
            d->reject();
        });
        options->ButtonPrinterProp->click();
        options->ButtonClose->click();
    });
    f.w->commands().action(QStringLiteral("MenuPrint"))->trigger();
    QCOMPARE(title, language == QLatin1String("de") ? QStringLiteral("Drucken") : QStringLiteral("Print"));
    switchLanguage(f.w.get(), QStringLiteral("en"));
    verify(check, language);
}

inline void commandWindows()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, style);
    QFETCH(QString, language);
    MainFixture f;
    // The shipped palette beside the test's: its name is the longest in the lists.
    QVERIFY(LoadPaletteJson(*StitchDoc, QStringLiteral(VELMORA_SOURCE_DIR "/data/palettes/DMC Stranded Cotton.json")));
    startSession(f, style, language);
    if (QTest::currentTestFailed())
        return;
    if (language == QLatin1String("de"))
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
    // Stitches in the design, so the colour tools open.
    for (int c = 0; c < 3; ++c)
        f.w->design().updatePixel(c, 0, MainFixture::key(c), true);
    f.w->colorPanel()->setDrawColor(MainFixture::key(0));
    GermanCheck check;
    check.inspect(f.w.get(), QStringLiteral("main window"));
    WindowSweeper sweeper(check, f.w.get(), style + u'-' + language);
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
    verify(check, language);
}

inline void commandWindows_data(const QStringList &languages)
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("language");
    for (const QString &style : sweptStyles())
        for (const QString &language : languages) {
            const QString session = style + u' ' + language + u' ';
            for (const MainMenuDef &m : MainMenuTable())
                if (!m.items.empty())
                    QTest::newRow(qPrintable(session + QLatin1String(m.name))) << commandsOf(m.items) << style << language;
            int row = 1;
            for (const auto &items : MainToolBarRows())
                QTest::newRow(qPrintable(session + QStringLiteral("tool bar %1").arg(row++)))
                    << commandsOf(items) << style << language;
        }
}
}  // namespace commandsweep
