// The Profiles menu switch (old profile written before the new one is read,
// ticks) and the recent files: their order, the Reopen items and their clicks.
#include <QtTest>
#include <QAction>
#include <QMenu>

#include "editor/ui/mainactions.h"
#include "mainfixture.h"

namespace {
// Profile 0 is the Standard item; any other number names a user item padded to two digits, so 7
// gives MenuProfileUser07 and 12 gives MenuProfileUser12.
QAction *profileItem(TFMain &w, int n)
{
    return w.commands().action(n == 0 ? QStringLiteral("MenuProfileStandard")
                                      : QStringLiteral("MenuProfileUser%1").arg(n, 2, 10, QLatin1Char('0')));
}

// Which profile items are ticked, by profile number.
QList<int> tickedProfiles(TFMain &w)
{
    QList<int> ticked;
    // Checks every profile item from 0 to ProfileCount - 1, so an expected list of one number
    // proves that exactly one item is ticked.
    for (int n = 0; n < ProfileCount; ++n)
        if (profileItem(w, n)->isChecked())
            ticked << n;
    return ticked;
}

// A profile's grid colour as the settings hold it, read by a document of its own.
TColor storedGridColor(int profile)
{
    // A separate document reads the profile, so the check sees what was written to the settings
    // without disturbing StitchDoc.
    TStitch probe;
    probe.ReadProfileSettings(profile);
    return probe.GridLinesColor();
}

QMenu *reopenMenu(TFMain &w) { return w.commands().menu(QStringLiteral("MenuReopen")); }
}  // namespace

class TestMainProfiles : public QObject {
    Q_OBJECT
private slots:
    // Going from profile 3 to profile 7 must store 3's unsaved grid colour and then load 7's own,
    // and going back to 3 must bring that colour back.
    void switchWritesOldProfileFirst()
    {
        MainFixture f;
        QCOMPARE(StitchDoc->ProfileNumber(), 0);
        QCOMPARE(tickedProfiles(*f.w), QList<int>{0});

        profileItem(*f.w, 3)->trigger();
        QCOMPARE(StitchDoc->ProfileNumber(), 3);
        QCOMPARE(tickedProfiles(*f.w), QList<int>{3});
        // Read before the change and checked to differ from mine; otherwise the comparison after
        // the switch could not tell 7's value from the one just set.
        const TColor profile7Before = storedGridColor(7);
        const TColor mine(0x123456);
        QVERIFY(profile7Before != mine);
        StitchDoc->setGridLinesColor(mine);

        profileItem(*f.w, 7)->trigger();
        QCOMPARE(StitchDoc->ProfileNumber(), 7);
        QCOMPARE(tickedProfiles(*f.w), QList<int>{7});
        QCOMPARE(storedGridColor(3), mine);                  // written on leaving
        QCOMPARE(StitchDoc->GridLinesColor(), profile7Before);  // the chosen one's own value

        // This value can only come from what the switch to 7 wrote for profile 3.
        profileItem(*f.w, 3)->trigger();
        QCOMPARE(StitchDoc->GridLinesColor(), mine);
        QCOMPARE(tickedProfiles(*f.w), QList<int>{3});
        QVERIFY(f.errors.isEmpty());
    }

    // Choosing the profile already in use is a no-op: the unsaved colour survives, and the stored
    // one is unchanged.
    void currentProfileWritesAndReadsNothing()
    {
        MainFixture f;
        const TColor stored = storedGridColor(0);
        const TColor unsaved(0x654321);
        QVERIFY(stored != unsaved);
        StitchDoc->setGridLinesColor(unsaved);
        profileItem(*f.w, 0)->trigger();  // Qt unticks a checked item on its own
        QCOMPARE(StitchDoc->ProfileNumber(), 0);
        QCOMPARE(StitchDoc->GridLinesColor(), unsaved);  // not read again
        QCOMPARE(storedGridColor(0), stored);            // not written
        QCOMPARE(tickedProfiles(*f.w), QList<int>{0});

        // Anything but a Profiles item changes nothing either.
        f.w->MenuProfileStandardClick(nullptr);
        // The window and an action outside the menu are senders that are not profile items; the
        // profile and the colour must stay as they were.
        f.w->MenuProfileStandardClick(f.w.get());
        QAction stray;
        f.w->MenuProfileStandardClick(&stray);
        QCOMPARE(StitchDoc->ProfileNumber(), 0);
        QCOMPARE(StitchDoc->GridLinesColor(), unsaved);
    }

    void interfaceRefreshTicksCurrentProfile()
    {
        MainFixture f;
        StitchDoc->setProfileNumber(12);  // set elsewhere, e.g. by the profile editor
        // Every item is disabled first, so the later check proves that UpdateGUI enables them
        // again.
        for (int n = 0; n < ProfileCount; ++n)
            profileItem(*f.w, n)->setEnabled(false);
        f.w->UpdateGUI();
        QCOMPARE(tickedProfiles(*f.w), QList<int>{12});
        for (int n = 0; n < ProfileCount; ++n)
            QVERIFY(profileItem(*f.w, n)->isEnabled());
        // The name-editing command is not part of the tick set and must stay unticked.
        QVERIFY(!f.w->commands().action(QStringLiteral("MenuProfileEditNames"))->isChecked());
    }

    void recentFilesOrder_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QStringList>("after");
        // Tells whether MRUListInsert rebuilt the Reopen menu, which the test sees because it
        // empties the menu beforehand.
        QTest::addColumn<bool>("rebuilt");

        QStringList eleven, twelve;
        for (int i = 1; i <= 12; ++i)
            (i <= 11 ? eleven : twelve) << QStringLiteral("/d/f%1.vmd").arg(i);
        // eleven holds f1 to f11, and twelve ends up holding f1 to f12.
        twelve = eleven + twelve;

        QTest::newRow("empty list") << QStringList() << "/d/a.vmd" << QStringList{"/d/a.vmd"} << true;
        QTest::newRow("new name goes on top") << QStringList{"/d/a.vmd", "/d/b.vmd"} << "/d/c.vmd"
                                              << QStringList{"/d/c.vmd", "/d/a.vmd", "/d/b.vmd"} << true;
        // Names are matched without regard to case; a name already on top neither reorders the
        // list nor rebuilds the menu.
        QTest::newRow("already on top, other case") << QStringList{"/d/a.vmd", "/d/b.vmd"} << "/D/A.VMD"
                                                    << QStringList{"/d/a.vmd", "/d/b.vmd"} << false;
        QTest::newRow("further down moves up, stored spelling kept")
            << QStringList{"/d/a.vmd", "/d/b.vmd", "/d/c.vmd"} << "/D/c.vmd"
            << QStringList{"/d/c.vmd", "/d/a.vmd", "/d/b.vmd"} << true;
        // With eleven names, the new one goes on top and f11 falls off, which leaves eleven names.
        QTest::newRow("full list drops its last") << eleven << "/d/new.vmd"
                                                  << (QStringList{"/d/new.vmd"} + eleven.mid(0, 10)) << true;
        // f11 is cut off before the search, so it counts as new and gives the same result as an
        // unknown name.
        QTest::newRow("eleventh name is trimmed before the look-up")
            << eleven << "/d/f11.vmd" << (QStringList{"/d/f11.vmd"} + eleven.mid(0, 10)) << true;
        // Twelve names are cut to ten even though f1 is already on top, and the menu is not
        // rebuilt.
        QTest::newRow("trimmed even when on top") << twelve << "/d/f1.vmd" << twelve.mid(0, 10) << false;
    }

    void recentFilesOrder()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, inserted);
        QFETCH(QStringList, after);
        QFETCH(bool, rebuilt);
        MainFixture f;
        RecentFiles = before;
        reopenMenu(*f.w)->clear();  // an empty menu shows whether it was rebuilt
        f.w->MRUListInsert(inserted);
        QCOMPARE(RecentFiles, after);
        // The list never grows past eleven names.
        QVERIFY(RecentFiles.size() <= 11);
        const QList<QAction *> items = reopenMenu(*f.w)->actions();
        QCOMPARE(!items.isEmpty(), rebuilt);
        if (rebuilt) {
            QCOMPARE(items.size(), after.size());
            for (qsizetype i = 0; i < items.size(); ++i) {
                // Items are numbered from 1, so the first item reads "1 - /d/c.vmd"; the tooltip
                // holds the bare path.
                QCOMPARE(items[i]->text(), QStringLiteral("%1 - %2").arg(i + 1).arg(after[i]));
                QCOMPARE(items[i]->toolTip(), after[i]);
            }
        }
    }

    void reopenItems()
    {
        MainFixture f;
        // The expected order shows that Save As appends .vmd and puts each saved file on top, so
        // second.vmd sits above first.vmd.
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("first"); };
        QVERIFY(f.w->SaveAsDialog());
        f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("second"); };
        QVERIFY(f.w->SaveAsDialog());
        const QString gone = f.path("gone.vmd");
        f.w->MRUListInsert(gone);
        const QStringList order = {gone, f.path("second.vmd"), f.path("first.vmd")};
        QCOMPARE(RecentFiles, order);

        // A file deleted since: nothing, no message, the item stays.
        reopenMenu(*f.w)->actions().at(0)->trigger();
        QCOMPARE(RecentFiles, order);
        QCOMPARE(reopenMenu(*f.w)->actions().size(), 3);
        // The current design is still the one saved last.
        QCOMPARE(StitchDoc->filename(), f.path("second.vmd"));
        QVERIFY(f.errors.isEmpty());

        // A changed design and Cancel to the save question: the design stays, so does the order.
        StitchDoc->setFileSaved(false);
        QStringList questions;
        f.w->answerQuestion = [&](const QString &q) {
            questions << q;
            return YesNoCancel::Cancel;
        };
        // Item 2 is first.vmd; Cancel to the save question must stop the open before the recent
        // list changes.
        reopenMenu(*f.w)->actions().at(2)->trigger();
        QCOMPARE(questions.size(), 1);
        QCOMPARE(RecentFiles, order);
        QCOMPARE(StitchDoc->filename(), f.path("second.vmd"));
        QVERIFY(!StitchDoc->fileSaved());

        // Discarding the changes opens the file and puts it on top.
        f.w->answerQuestion = [](const QString &) { return YesNoCancel::No; };
        reopenMenu(*f.w)->actions().at(2)->trigger();
        QCOMPARE(StitchDoc->filename(), f.path("first.vmd"));
        QCOMPARE(RecentFiles.first(), f.path("first.vmd"));
        // The rebuilt menu numbers the reopened file as 1.
        QCOMPARE(reopenMenu(*f.w)->actions().at(0)->text(), QStringLiteral("1 - ") + f.path("first.vmd"));
        QVERIFY(f.errors.isEmpty());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestMainProfiles)
#include "tst_mainprofiles.moc"
