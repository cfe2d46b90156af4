// The Help menu, the help buttons of the settings and update windows, the
// window's keys and first showing, and the design-size texts, all on the real
// main window.
#include <QtTest>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QComboBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTextBrowser>

#include "conversion/ui/newimageform.h"
#include "editor/ui/designsettingsform.h"
#include "document/base/utils.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/libraryform.h"
#include "editor/ui/mainactions.h"
#include "mainfixture.h"
#include "platform/help.h"
#include "services/ui/helpform.h"
#include "services/ui/optionsform.h"
#include "services/ui/translationmanagervcl.h"
#include "services/ui/updateform.h"

namespace {
QAction *act(TFMain &w, const char *name) { return w.commands().action(QString::fromLatin1(name)); }

// The fixture's machine settings with the shipped help pages (and language
// files when asked), read again by a set-up run.
void useShippedData(MainFixture &f, bool languages)
{
    QFile m(f.path(QStringLiteral("machine.ini")));
    QVERIFY(m.open(QIODevice::Append));
    m.write("General\\HelpPath=" VELMORA_SOURCE_DIR "/data/help/\n");
    m.close();
    if (languages)
        for (const char *name : {"en.json", "de.json"})
            QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages/") + QLatin1String(name),
                        f.path(QStringLiteral("data/languages/")) + QLatin1String(name));
    f.w->FormCreate(false);
}

QString shownPage()
{
    THelpForm *h = THelpForm::instance();
    return h && h->isVisible() ? h->currentPage() : QString();
}
}  // namespace

class TestMainHelp : public QObject {
    Q_OBJECT
private slots:
    void helpIndexByLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::newRow("English") << "en" << "en/index.html";
        QTest::newRow("German") << "de" << "de/index.html";
        QTest::newRow("no pages: English") << "fr" << "en/index.html";
    }
    // "Index ..." (F1) is enabled and shows the contents page of the
    // language in the program's own window, English where the language has none.
    void helpIndexByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        MainFixture f;
        useShippedData(f, false);
        TFMain &w = *f.w;
        QVERIFY(act(w, "MenuIndex")->isEnabled());
        QCOMPARE(act(w, "MenuIndex")->shortcut(), QKeySequence(Qt::Key_F1));
        StitchDoc->DefaultLanguage = QStringLiteral("xx");
        w.TM_LanguageChanged(language);
        act(w, "MenuIndex")->trigger();
        QVERIFY2(shownPage().endsWith(page), qPrintable(shownPage()));
        QVERIFY(f.errors.isEmpty());
        QVERIFY(w.HelpFile.endsWith(page));
        THelpForm::instance()->close();
    }

    // Without help pages the command says so instead of doing nothing.
    void helpIndexWithoutPages()
    {
        MainFixture f;
        help::SetHelpFolder(f.path(QStringLiteral("nothing")));
        act(*f.w, "MenuIndex")->trigger();
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(f.errors.first().contains(QStringLiteral("help pages")));
    }

    // The help buttons of the settings and update windows show their pages in
    // the help window, above a settings dialog that is open modally.
    void dialogHelpButtons()
    {
        MainFixture f;
        useShippedData(f, false);
        TFOptions options(f.w.get());
        QWidget *owner = nullptr;
        QString page;
        QTimer::singleShot(0, &options, [&] {
            options.BHelp->click();
            page = shownPage();
            owner = THelpForm::instance() ? THelpForm::instance()->parentWidget() : nullptr;
            options.reject();
        });
        options.exec();
        QVERIFY2(page.endsWith(QStringLiteral("en/3710.html"))  /* the first page of the dialog */, qPrintable(page));
        QCOMPARE(owner, static_cast<QWidget *>(&options));

        TFUpdate update(f.w.get());
        update.BHelp->click();
        QVERIFY2(shownPage().endsWith(QStringLiteral("en/295.html")), qPrintable(shownPage()));
        THelpForm::instance()->close();
    }

    // Every help context a window's Help button or F1 opens has a page about
    // that window in English and in German, not the contents page.
    void shippedPagePerContext_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("context");
        const int contexts[] = {295,  1400, 3100, 3150, 3200, 3210, 3300, 3400, 3600, 3700, 3710, 3720, 3730, 3740, 3745,
                                3750, 3760, 3800, 3900, 4200, 4250, 4300, 5100, 5200, 5300, 5400, 6010, 6030, 6350};
        for (const char *language : {"en", "de"})
            for (int context : contexts)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(language)).arg(context)))
                    << QString::fromLatin1(language) << context;
    }
    void shippedPagePerContext()
    {
        QFETCH(QString, language);
        QFETCH(int, context);
        help::SetHelpFolder(QStringLiteral(VELMORA_SOURCE_DIR "/data/help"));
        help::SetHelpLanguage(language);
        const QString page = help::PageForContext(context);
        QVERIFY2(page.endsWith(QStringLiteral("/%1/%2.html").arg(language).arg(context)), qPrintable(page));
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
        const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
        QVERIFY(title.match(text).hasMatch());
        QVERIFY(text.contains(QStringLiteral("<h1>%1</h1>").arg(title.match(text).captured(1))));
        QVERIFY(text.count(QStringLiteral("<p>")) >= 1);
    }

    // The contents page of each language links the editing overview and
    // every page, and every link leads to a page of that language.
    void contentsLinkEveryPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }
    void contentsLinkEveryPage()
    {
        QFETCH(QString, language);
        const QDir folder(QStringLiteral(VELMORA_SOURCE_DIR "/data/help/") + language);
        QFile index(folder.filePath(QStringLiteral("index.html")));
        QVERIFY(index.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(index.readAll());
        QSet<QString> linked;
        const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        for (auto it = link.globalMatch(text); it.hasNext();)
            linked.insert(it.next().captured(1));
        QVERIFY(linked.contains(QStringLiteral("editing.html")));
        QSet<QString> pages;
        for (const QString &name : folder.entryList({QStringLiteral("*.html")}, QDir::Files))
            if (name != QLatin1String("index.html"))
                pages.insert(name);
        QCOMPARE(linked, pages);
        // The overview speaks of every kind of editing a new user asks about.
        QFile editing(folder.filePath(QStringLiteral("editing.html")));
        QVERIFY(editing.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(editing.readAll()).count(QStringLiteral("<h2>")), 11);
    }

    // The library windows' Help buttons open their own pages, in the session's language.
    void libraryHelpButtons_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }
    void libraryHelpButtons()
    {
        QFETCH(QString, language);
        MainFixture f;
        useShippedData(f, true);
        f.w->TM_LanguageChanged(language);
        TFLibrary library(f.w.get());
        TFLibraryAdd add(f.w.get());
        const QList<std::pair<QDialog *, int>> windows = {{&library, 3800}, {&add, 3900}};
        for (const auto &[window, context] : windows) {
            QPushButton *help = nullptr;
            for (QPushButton *b : window->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Help") || b->text() == QLatin1String("Hilfe"))
                    help = b;
            QVERIFY(help);
            help->click();
            QVERIFY2(shownPage().endsWith(QStringLiteral("%1/%2.html").arg(language).arg(context)), qPrintable(shownPage()));
            THelpForm::instance()->close();
        }
    }

    // "Home page" hands the maker's address to the browser and says so when
    // no browser opens.
    void homePage_data()
    {
        QTest::addColumn<bool>("browserOpens");
        QTest::newRow("browser opens") << true;
        QTest::newRow("no browser") << false;
    }
    void homePage()
    {
        QFETCH(bool, browserOpens);
        MainFixture f;
        QUrl opened;
        help::SetUrlOpener([&](const QUrl &u) {
            opened = u;
            return browserOpens;
        });
        QVERIFY(act(*f.w, "MenuHomepage")->isEnabled());
        act(*f.w, "MenuHomepage")->trigger();
        help::SetUrlOpener({});
        QCOMPARE(opened, help::HomePageUrl());
        QCOMPARE(f.errors.size(), browserOpens ? 0 : 1);
        if (!browserOpens)
            QVERIFY(f.errors.first().contains(help::HomePageUrl().toString()));
    }

    // Esc in the line and back-stitch tools drops the line being drawn: the
    // temporary layer is cleared and the next click starts anew. Other tools
    // and other keys leave it.
    void escapeStartsNewLine_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("line, Esc") << int(modLine) << int(Qt::Key_Escape) << true;
        QTest::newRow("back stitch, Esc") << int(modBackStitch) << int(Qt::Key_Escape) << true;
        QTest::newRow("line, other key") << int(modLine) << int(Qt::Key_A) << false;
        QTest::newRow("rectangle, Esc") << int(modRectangle) << int(Qt::Key_Escape) << false;
    }
    void escapeStartsNewLine()
    {
        QFETCH(int, tool);
        QFETCH(int, key);
        QFETCH(bool, cleared);
        MainFixture f;
        TFMain &w = *f.w;
        w.setToolMode(TMode(tool));
        QVERIFY(w.chart().TempLayer);
        w.chart().TempLayer->clear(0xFF123456u);
        NewShape = false;
        NewBackStitch = false;
        // The key goes to a control of the window, as the user's key would.
        QTest::keyClick(w.colorPanel()->GridColors, Qt::Key(key));
        QCOMPARE(w.chart().TempLayer->bitmap().pixel(1, 1) != 0xFF123456u, cleared);
        QCOMPARE(tool == modLine ? NewShape : tool == modBackStitch ? NewBackStitch : false,
                 cleared);
    }

    // Showing the window makes the first row of the colour list the drawing colour.
    void showSelectsFirstColour()
    {
        MainFixture f;
        TFMain &w = *f.w;
        ColorPanel &p = *w.colorPanel();
        QVERIFY(p.ColorSymbolList.size() > 2);
        p.GridColorsMouseDown(2);
        QCOMPARE(StitchDoc->drawcolor(), p.ColorSymbolList[2].Color);
        w.show();
        QCOMPARE(StitchDoc->drawcolor(), p.ColorSymbolList[0].Color);
        QCOMPARE(p.GridColors->currentRow(), 0);
    }

    void statusSize_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<bool>("languageFiles");
        QTest::addColumn<QString>("text");
        // 50 x 50 cells, the fixture's new design.
        QTest::newRow("millimetres") << 1.5 << false << "Size: 50x50px/75x75mm, Gitter: 1.5mm";
        QTest::newRow("English words") << 1.5 << true << "Size: 50x50px/75x75mm, Grid: 1.5mm";
        QTest::newRow("fabric count") << GetGridOfFabricCount(14, false) << true
                                      << "Size: 50x50px/91x91mm, Grid: 1.81mm (14ct)";
    }
    // The size panel of the status bar, in the user's language, with the
    // fabric count of a counted grid.
    void statusSize()
    {
        QFETCH(double, grid);
        QFETCH(bool, languageFiles);
        QFETCH(QString, text);
        MainFixture f;
        if (languageFiles)
            useShippedData(f, true);
        StitchDoc->designGrid = grid;
        f.w->ShowSizeOnStatusBar();
        QCOMPARE(f.w->statusPanel(6), text);
    }

    // The size lines printing asks the window for.
    void sizeLines()
    {
        MainFixture f;
        TFMain &w = *f.w;
        w.CreateNewTemplate(10, 10);
        StitchDoc->designGrid = 2.54;
        QString line, l1, l2, l3;
        w.BuildDesignSizeLine_FromGrid(2.54, line);
        QCOMPARE(line, QStringLiteral("2.54mm (2.54x2.54cm/1x1inch) 10x10px"));
        w.BuildDesignSizeLine_FromGrid_NoPx(2.54, line);
        QCOMPARE(line, QStringLiteral("2.54mm (2.54x2.54cm/1x1inch)"));
        w.BuildDesignSizeLine_FromCt_NoPx(10, line);
        QVERIFY2(line.startsWith(QStringLiteral("10ct (2.54x2.54cm/1x1inch)")), qPrintable(line));
        w.GetDesignSizesInfo(line, l1, l2, l3);
        QCOMPARE(line, QStringLiteral("2.54mm (2.54x2.54cm/1x1inch) 10x10px"));
        QVERIFY(l1.startsWith(QStringLiteral("12ct")) && l2.startsWith(QStringLiteral("14ct")) &&
                l3.startsWith(QStringLiteral("16ct")));
    }

    // A knitting chart made with New states the height its flat cells
    // print: 4 rows of 2.5 x 1.75 mm are 7 mm, on the status bar, in the
    // size lines printing asks for and in the design settings.
    void sizesOfAKnittingChart_data()
    {
        QTest::addColumn<bool>("knitting");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("settings");
        QTest::newRow("cross stitch") << false << "Size: 40x4px/100x10mm, Gitter: 2.5mm"
                                      << "2.5mm (10x1cm/3.94x0.39inch) 40x4px" << "100mm x 10mm";
        // 4 x 2.5 x 0.7 comes out a hair above 7.
        QTest::newRow("knitting") << true << "Size: 40x4px/100x7mm, Gitter: 2.5mm"
                                  << "2.5mm (10x0.7cm/3.94x0.28inch) 40x4px" << "100mm x 7mm";
    }
    void sizesOfAKnittingChart()
    {
        QFETCH(bool, knitting);
        QFETCH(QString, status);
        QFETCH(QString, line);
        QFETCH(QString, settings);
        MainFixture f;
        const auto square = qScopeGuard([] { CellShape = 0; });
        RunNewImageDialog = [&](TFNewImage &d) {
            d.UpDown1->setValue(40);
            d.UpDown2->setValue(4);
            d.cbUnitMmCt->setCurrentIndex(0);
            d.UpDownNewGrid->setValue(250);
            (knitting ? d.RKnitting : d.RStitches)->setChecked(true);
            return true;
        };
        f.w->commands().action(QStringLiteral("MenuNew"))->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join(QLatin1Char('\n'))));
        QCOMPARE(StitchDoc->designGrid, 2.5);
        QCOMPARE(f.w->statusPanel(6), status);
        QString l0, l1, l2, l3;
        f.w->GetDesignSizesInfo(l0, l1, l2, l3);
        QCOMPARE(l0, line);
        QString shown;
        f.w->askDesignSettings = [&](TFTemplateSettings &d) {
            shown = d.LabelDesignSizeMm->text();
            return false;
        };
        f.w->commands().action(QStringLiteral("MenuPatternSettings"))->trigger();
        QCOMPARE(shown, settings);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainHelp)
#include "tst_mainhelp.moc"
