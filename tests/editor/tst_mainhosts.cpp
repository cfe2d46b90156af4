// What the real main window answers for the layers below it and what its
// set-up runs leave behind: the information box, the document observer's
// questions and notices, the palette catalogue's settings, the interface
// state of every run, the command-line file, and where Save As starts.
#include <QtTest>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTableWidget>

#include "document/symbols/characters.h"
#include "editor/colorlist.h"
#include "editor/ui/chartview.h"
#include "editor/ui/colorpanel.h"
#include "editor/ui/mainactions.h"
#include "mainfixture.h"
#include "services/ui/asyncinfoboxform.h"

namespace {

class RefusingSecretStore : public SecretStore {
public:
    QString readSecret(const QString &) override { return {}; }
    bool writeSecret(const QString &, const QString &) override { return false; }
    bool sessionOnly() const override { return true; }
};

QList<TFAsyncInfoBox *> visibleInfoBoxes(QWidget *w)
{
    QList<TFAsyncInfoBox *> boxes;
    for (TFAsyncInfoBox *b : w->findChildren<TFAsyncInfoBox *>())
        if (b->isVisible())
            boxes << b;
    return boxes;
}

void writeUserSetting(MainFixture &f, const QString &name, const QVariant &value)
{
    QSettings s(f.path("user.ini"), QSettings::IniFormat);
    s.setValue("8/General/" + name, value);
}

}  // namespace

class TestMainHosts : public QObject {
    Q_OBJECT
private slots:
    // A symbol index past the set's end shows one box, however often it is asked.
    void outOfRangeSymbolShownOnce()
    {
        MainFixture f;
        f.w->show();
        QVERIFY(StitchDoc->chars);
        const int past = int(StitchDoc->chars->fcharacterslist.size()) + 5;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(StitchDoc->chars->SafeGetChar(past), QChar(0));
        const QList<TFAsyncInfoBox *> boxes = visibleInfoBoxes(f.w.get());
        QCOMPARE(boxes.size(), 1);
        const QString text = boxes.first()->lbInfoText->text();
        QCOMPARE(text.count("Do not use Dynamic Mapping of Symbols"), 1);
        QVERIFY(text.contains("Tools->General Settings..."));
    }

    // Palettes and symbol sets that cannot be read are named in one box after
    // the set-up; the others load.
    void skippedFilesShown()
    {
        MainFixture f;
        f.w->show();
        QFile broken(f.path("data/palettes/Broken.json"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("[1, 2, 3]");
        broken.close();
        QFile binary(f.path("data/characters/Binary.chr"));
        QVERIFY(binary.open(QIODevice::WriteOnly));
        binary.write(QByteArray("Title\r\n\0\0\0", 10));
        binary.close();
        f.w->commands().action("MenuNew")->trigger();
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        QVERIFY(StitchDoc->ColorPalettes.contains("Test Cotton v1.0"));
        QVERIFY(StitchDoc->characters().contains("Standard Art Symbols"));
        const QList<TFAsyncInfoBox *> boxes = visibleInfoBoxes(f.w.get());
        QCOMPARE(boxes.size(), 1);
        const QString text = boxes.first()->lbInfoText->text();
        QVERIFY2(text.startsWith("These symbol sets were not loaded:"), qPrintable(text));
        QVERIFY(text.contains("Binary.chr"));
        QVERIFY(text.contains("These palettes were not loaded:"));
        QVERIFY(text.contains("Broken.json"));
    }

    // The symbol mapping changed in the settings: "Exit Program" closes the
    // window as the user would (the save question comes), "No" keeps it.
    void symbolMappingChangeAsksToExit_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::newRow("exit") << true;
        QTest::newRow("no") << false;
    }
    void symbolMappingChangeAsksToExit()
    {
        QFETCH(bool, exit);
        MainFixture f;
        f.w->show();
        StitchDoc->Change();
        QStringList asked, saveQuestions;
        f.w->answerExitProgram = [&](const QString &t) {
            asked << t;
            return exit;
        };
        f.w->answerQuestion = [&](const QString &q) {
            saveQuestions << q;
            return YesNoCancel::Cancel;
        };
        StitchDoc->setCharMapping(cmDynamic);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().startsWith("Symbols/Color Method changed."));
        QCOMPARE(saveQuestions.size(), exit ? 1 : 0);
        QVERIFY(f.w->isVisible());  // the save question was cancelled
        StitchDoc->setCharMapping(cmDynamic);
        QCOMPARE(asked.size(), 1);
    }

    // Missing machine-wide settings: the message, then the program ends.
    void missingMachineSettingsEndTheProgram()
    {
        MainFixture f;
        QStringList messages;
        int ends = 0;
        f.w->messageHook = [&](const QString &m) { messages << m; };
        f.w->endApplication = [&] { ++ends; };
        QVERIFY(QFile::remove(f.path("machine.ini")));
        f.w->FormCreate(false);
        QVERIFY(ends >= 1);
        QVERIFY(!messages.isEmpty());
        QVERIFY2(messages.first().contains("not installed properly"), qPrintable(messages.first()));
    }

    // No keyring: the user is told that the key lasts for this session only.
    void aiKeyForThisSessionOnly()
    {
        MainFixture f;
        setSecretStore(std::make_shared<RefusingSecretStore>());
        QStringList messages;
        f.w->messageHook = [&](const QString &m) { messages << m; };
        StitchDoc->OpenAiKey = QStringLiteral("secret-key");
        StitchDoc->WriteGeneralSettings();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains("for this session only"));
        QVERIFY(!messages.first().contains("secret-key"));
        QFile stored(f.path("user.ini"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(!stored.readAll().contains("secret-key"));
    }

    // The palette catalogue reads with the user's symbol mapping.
    void paletteCatalogueFollowsUserSettings()
    {
        MainFixture f;
        QCOMPARE(StitchDoc->ColorPalettes.at("Test Cotton v1.0").at(MainFixture::key(2)).symbolIndex, 2);
        writeUserSetting(f, "CharMapping", 1);
        f.w->FormCreate(false);
        QCOMPARE(StitchDoc->CharMapping(), cmDynamic);
        QCOMPARE(StitchDoc->ColorPalettes.at("Test Cotton v1.0").at(MainFixture::key(2)).symbolIndex, -1);
    }

    // Every run of the set-up: the colour list back in palette order with its
    // header, sharp border corners.
    void setUpResetsInterfaceState()
    {
        MainFixture f;
        ColorPanel *p = f.w->colorPanel();
        p->ComboSort->setCurrentIndex(2);
        QCOMPARE(ColorSortMode, quint8(csNumber));
        p->GridColors->horizontalHeaderItem(1)->setText("x");
        BorderCornersSharp = false;
        f.w->commands().action("MenuNew")->trigger();
        QCOMPARE(ColorSortMode, quint8(csPalette));
        QCOMPARE(p->ComboSort->currentIndex(), 0);
        QCOMPARE(p->GridColors->horizontalHeaderItem(1)->text(), QStringLiteral("Number"));
        QCOMPARE(p->GridColors->columnWidth(2), 55);
        QVERIFY(BorderCornersSharp);
    }

    // Paste follows the selection buffer, the wizard the picture origin.
    void enableStatesFollowTheState()
    {
        MainFixture f;
        MainActions &c = f.w->commands();
        c.setAvailable({"MenuPaste", "MenuWizzard"});
        c.action("MenuWizzard")->setVisible(true);  // a hidden action never reports itself enabled
        f.w->UpdateGUI();
        QVERIFY(!c.action("MenuPaste")->isEnabled());
        QVERIFY(!c.action("ButtonPaste")->isEnabled());
        QVERIFY(!c.action("MenuWizzard")->isEnabled());
        f.w->selection().present = true;
        f.w->selection().bitmap.resize(2, 2, 0u);
        f.w->openedPicture = true;
        f.w->UpdateGUI();
        QVERIFY(c.action("MenuPaste")->isEnabled());
        QVERIFY(c.action("MenuWizzard")->isEnabled());
        f.w->ResetGUI();
        f.w->openedPicture = false;
        f.w->UpdateGUI();
        QVERIFY(!c.action("MenuPaste")->isEnabled());
        QVERIFY(!c.action("MenuWizzard")->isEnabled());
        // The two commands that got their windows are enabled by the refresh.
        QVERIFY(c.action("ExportDesignasXML1")->isEnabled());
        QVERIFY(c.action("Characterseditor1")->isEnabled());
    }

    // The draw colour's setter selects the last row of the colour and leaves
    // the row alone for a colour without one.
    void drawColorSelectsLastRow()
    {
        MainFixture f;
        ColorPanel *p = f.w->colorPanel();
        QVERIFY(p->ColorSymbolList.size() >= 6);
        p->ColorSymbolList.append(p->ColorSymbolList.at(1));
        p->ColorSymbolList.removeIf([](const TColorSymbols &s) { return s.Color == MainFixture::key(5); });
        p->GridColors->setRowCount(int(p->ColorSymbolList.size()));
        const int last = int(p->ColorSymbolList.size()) - 1;
        StitchDoc->setDrawcolor(MainFixture::key(1));
        QCOMPARE(p->GridColors->currentRow(), last);
        p->GridColors->selectRow(2);
        StitchDoc->setDrawcolor(MainFixture::key(5));
        QCOMPARE(p->GridColors->currentRow(), 2);
    }

    // Reopen has Ctrl+R; the open dialogs carry every chart kind.
    void reopenKeyAndOpenFilters()
    {
        MainFixture f;
        QMenu *reopen = f.w->commands().menu("MenuReopen");
        QCOMPARE(reopen->menuAction()->shortcut(), QKeySequence("Ctrl+R"));
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        f.w->MRUListInsert(f.path("Rose.vmd"));
        reopen->menuAction()->trigger();
        QTRY_VERIFY(reopen->isVisible());
        reopen->hide();
        QStringList folders, filters;
        f.w->askOpenFileName = [&](const QString &folder, const QString &filter) {
            folders << folder;
            filters << filter;
            return QString();
        };
        f.w->commands().action("MenuTemplateExamples")->trigger();
        f.w->commands().action("MenuTemplate")->trigger();
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters.first(),
                 QStringLiteral("All design files (*.vmd *.vmc *.kdr *.kpx *.vmcp);;Velmora (*.vmd *.vmc);;"
                                "Kandrel (*.kdr *.vmcp);;Tessaro 1/2 (*.kpx);;All files (*)"));
        QCOMPARE(filters.last(), filters.first());
        QCOMPARE(QDir(folders.first()).absolutePath(), QDir(f.path("data/Examples/DMC")).absolutePath());
    }

    // The first Save As opens in a folder of the user's, never among the
    // bundled examples and never in a folder that is gone.
    void saveAsStartsInTheUsersFolder_data()
    {
        QTest::addColumn<QString>("recent");
        QTest::addColumn<QString>("savePath");
        QTest::newRow("example was opened") << "data/Examples/DMC/Rose.vmd" << "mine";
        QTest::newRow("save folder gone") << "" << "gone";
        QTest::newRow("own folder") << "" << "mine";
    }
    void saveAsStartsInTheUsersFolder()
    {
        QFETCH(QString, recent);
        QFETCH(QString, savePath);
        MainFixture f;
        QDir().mkpath(f.path("mine"));
        StitchDoc->SavePath = f.path(savePath);
        if (!recent.isEmpty())
            f.w->MRUListInsert(f.path(recent));
        QString offered;
        f.w->askSaveFileName = [&](const QString &, const QString &folder) {
            offered = folder;
            return QString();
        };
        f.w->commands().action("MenuSaveAs")->trigger();
        QVERIFY(!offered.isEmpty());
        QVERIFY(QFileInfo(offered).isDir());
        QVERIFY2(!offered.contains("Examples"), qPrintable(offered));
        if (savePath == "mine")
            QCOMPARE(offered, f.path("mine"));
        else
            QVERIFY(offered == QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) ||
                    offered == QDir::homePath());
    }

    // A command-line design opens at the draw tool and zoom 8 and goes on top
    // of the recent files; later runs of the set-up neither move the window
    // nor open that file again.
    void commandLineFileAndLaterRuns()
    {
        MainFixture f;
        // A design of 300 rows would open at zoom 3 on its own.
        f.w->CreateNewTemplate(20, 300);
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("Tall.vmd"); };
        QVERIFY(f.w->SaveAsDialog());
        RecentFiles.clear();

        int opens = 0;
        f.w->openCommandLineFile = [&] {
            ++opens;
            return f.w->openStartFile({"velmora", f.path("Tall.vmd")});
        };
        f.w->FormCreate(true);
        QVERIFY2(f.errors.isEmpty(), qPrintable(f.errors.join('\n')));
        QCOMPARE(opens, 1);
        QCOMPARE(f.w->design().height(), 300);
        QCOMPARE(f.w->mode(), modDraw);
        QCOMPARE(f.w->chart().zoom(), 8);
        QVERIFY(StitchDoc->fileSaved());
        QCOMPARE(RecentFiles.value(0), f.path("Tall.vmd"));

        f.w->show();
        const QRect placed(70, 60, 1100, 700);
        f.w->setGeometry(placed);
        const QRect before = f.w->geometry();
        f.w->commands().action("MenuNew")->trigger();
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        f.w->askOpenFileName = [&](const QString &, const QString &) { return f.path("Tall.vmd"); };
        f.w->commands().action("MenuTemplate")->trigger();
        QCOMPARE(opens, 1);
        QCOMPARE(f.w->geometry(), before);
        QCOMPARE(f.w->design().height(), 300);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainHosts)
#include "tst_mainhosts.moc"
