// Profile files and the profile editor: the export writes every value of a
// profile in its own JSON type and the import reads it back; files that are
// not profile exports, or that carry unknown names, wrong types or hostile
// sizes, are refused with a message and change nothing; the editor renames,
// copies, exports and imports through the real main window.
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "document/object/stitch.h"
#include "document/settings/settingsstore.h"
#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "printing/profilefiles.h"
#include "printing/ui/profileeditorform.h"

namespace {

// Opens the settings key of profile n in the user store; each call reads the store as it is at
// that moment.
SettingsKey profileKey(int n) { return SettingsKey(settingsstore::openUserStore(), settingspath::profile(n)); }

QByteArray readAll(const QString &file)
{
    // A file that cannot be opened reads as empty, so a missing store file compares like an empty
    // one.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &file, const QByteArray &data)
{
    QFile f(file);
    // A QVERIFY failure here only returns from this helper; the test goes on and fails later on
    // the missing content.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray profileFile(const QByteArray &members, const QByteArray &type = "Profile")
{
    // Builds a minimal export: the General block plus optional members. Empty members add no
    // comma, so profileFile("", "Palette") gives only the General block with type Palette.
    return "{\"General\": {\"schemaVersion\": 1, \"JsonType\": \"" + type + "\", \"JsonApp\": \"VMD\"}" +
           (members.isEmpty() ? QByteArray() : ", " + members) + "}";
}

}  // namespace

// f is rebuilt for every test; messages collects each text the profile code shows through its
// message prompt.
class TestProfiles : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    QStringList messages;

    // Runs "Edit Profiles..."; `inside` works on the open editor and closes it.
    void withEditor(const std::function<void(TFProfileEditor &)> &inside)
    {
        bool seen = false;
        // The zero timer fires once the editor's modal loop is running, so activeModalWidget is
        // the editor. It is rejected afterwards if inside left it open, so that trigger() can
        // return.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TFProfileEditor *>(QApplication::activeModalWidget());
            QVERIFY(d);
            seen = true;
            inside(*d);
            if (d->isVisible())
                d->reject();
        });
        QAction *a = f->w->commands().action(QStringLiteral("MenuProfileEditNames"));
        QVERIFY(a && a->isEnabled());
        a->trigger();
        // A QVERIFY that fails inside the timer only leaves the lambda; seen shows whether the
        // editor was reached at all.
        QVERIFY(seen);
        QVERIFY2(f->errors.isEmpty(), qPrintable(f->errors.join(QLatin1Char('\n'))));
    }

private slots:
    void init()
    {
        f = std::make_unique<MainFixture>();
        messages.clear();
        // Messages are recorded instead of shown, so no message box blocks a test.
        profilePrompts().message = [this](QWidget *, const QString &text) { messages << text; };
    }
    void cleanup()
    {
        f.reset();
        // The prompts capture this and local variables, so they are reset before the next test can
        // call them.
        resetProfilePrompts();
    }

    void fileNames_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        // Forbidden characters become underscores, runs of blanks and tabs become one blank, the
        // ends are trimmed, and the number is written with two digits.
        QTest::newRow("forbidden characters") << 5 << "My: Profile*1" << "05 - My_ Profile_1.json";
        QTest::newRow("tab and blank runs") << 12 << "  Aida\tfine    print " << "12 - Aida fine print.json";
        // All nine forbidden characters give nine underscores.
        QTest::newRow("every forbidden one") << 1 << "<>\":/\\|?*" << "01 - _________.json";
    }
    void fileNames()
    {
        QFETCH(int, number);
        QFETCH(QString, title);
        QFETCH(QString, file);
        QCOMPARE(ProfileFileName(number, title), file);
        // The number read back from the list item text must match the number the text was made
        // from.
        QCOMPARE(ProfileNumberOfItem(ProfileItemText(number, title)), number);
    }

    void copyTarget_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("titles");  // profiles 0 .. 18
        QTest::addColumn<int>("target");
        // Every profile title is Standard unless a row changes it; Standard titles are not chosen
        // as copy targets.
        QStringList standard(19, QStringLiteral("Standard"));
        QStringList mine = standard;
        mine[5] = QStringLiteral("Mine");
        QStringList aboveAndBelow = mine;
        aboveAndBelow[9] = QStringLiteral("Linen");
        aboveAndBelow[2] = QStringLiteral("Aida");
        QStringList below = mine;
        below[2] = QStringLiteral("Aida");
        QStringList currentStandard = aboveAndBelow;
        // The current title differs from Standard only in case and blanks, and it still counts as
        // Standard, so the target is 1.
        currentStandard[5] = QStringLiteral(" standard ");
        QTest::newRow("profile 0") << 0 << aboveAndBelow << 1;
        QTest::newRow("current titled Standard") << 5 << currentStandard << 1;
        // With Aida at 2 and Linen at 9, the first non-Standard profile above the current one wins
        // over the one below.
        QTest::newRow("first above") << 5 << aboveAndBelow << 9;
        QTest::newRow("first below") << 5 << below << 2;
        QTest::newRow("none other") << 5 << mine << 1;
        QStringList defaults;
        for (int n = 0; n < 19; ++n)
            defaults << TStitch::DefaultProfileTitle(n);
        // From profile 18 there is nothing above, so the nearest profile below, 17, is the target.
        QTest::newRow("default titles") << 18 << defaults << 17;
    }
    void copyTarget()
    {
        QFETCH(int, current);
        QFETCH(QStringList, titles);
        QFETCH(int, target);
        QCOMPARE(FindCopyTargetProfile(current, [&](int n) { return titles.at(n); }), target);
    }

    // Every value type goes out in its JSON type and comes back unchanged.
    void exportImportRoundTrip()
    {
        StitchDoc->GridSizeDefault = 2.5;
        StitchDoc->DiamondShapeRoundDefault = true;
        StitchDoc->DesignSizeWizardX = 321;
        StitchDoc->setProfileTitle(QStringLiteral("Linen \"28\" ü"));
        // The values go into profile 7; reading profile 0 afterwards makes the document's current
        // profile Standard again, so the export has to read 7 from the store.
        StitchDoc->WriteProfileSettings(7);
        StitchDoc->ReadProfileSettings(0);
        const QString file = f->path(QStringLiteral("p7.json"));
        // An empty string means the export succeeded.
        QCOMPARE(ExportProfile(*StitchDoc, 7, file), QString());
        QCOMPARE(StitchDoc->GetProfileTitle(StitchDoc->ProfileNumber()), QStringLiteral("Standard"));

        const QByteArray text = readAll(file);
        // The file starts with a UTF-8 byte order mark, followed by indented JSON whose first
        // member is the General block.
        QVERIFY(text.startsWith("\xEF\xBB\xBF{\n  \"General\": {\n    \"schemaVersion\": 1,"));
        // mid(3) skips the three bytes of the byte order mark before the JSON is parsed.
        const QJsonObject o = QJsonDocument::fromJson(text.mid(3)).object();
        QCOMPARE(o.value(QLatin1String("GridSizeDefaultDouble")).toDouble(), 2.5);
        // A boolean is written as the number 1, not as JSON true.
        QCOMPARE(o.value(QLatin1String("DiamondShapeRoundDefault")).toVariant(), QVariant(1.0));
        QCOMPARE(o.value(QLatin1String("DesignSizeWizardX")).toInt(), 321);
        QCOMPARE(o.value(QLatin1String("ProfileTitle")).toString(), QStringLiteral("Linen \"28\" ü"));
        const QList<ProfileValueInfo> table = ProfileValueTable();
        // One member for General plus one for every table entry, so no value of the table is left
        // out.
        QCOMPARE(o.size(), table.size() + 1);  // a profile never written lists every value

        // Profile 11 has never been written, so the import fills an empty profile.
        QVERIFY(!profileKey(11).valueExists(QStringLiteral("ProfileTitle")));
        QCOMPARE(ImportProfile(*StitchDoc, 11, file), QString());
        const SettingsKey from = profileKey(7), to = profileKey(11);
        // Every value in the table must read the same as text in profiles 7 and 11.
        for (const ProfileValueInfo &v : table)
            QVERIFY2(from.readString(v.name) == to.readString(v.name), qPrintable(v.name));
        QCOMPARE(StitchDoc->GetProfileTitle(11), QStringLiteral("Linen \"28\" ü"));
    }

    void importAccepts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower-case type, any name case")
            << profileFile("\"gridsizedefaultdouble\": 3", "profile") << "GridSizeDefaultDouble" << "3";
        QTest::newRow("boolean as true") << profileFile("\"DiamondShapeRoundDefault\": true")
                                         << "DiamondShapeRoundDefault" << "1";
        // A fraction given for an integer is cut, not rounded: 99.9 is stored as 99.
        QTest::newRow("integer truncated") << profileFile("\"DesignSizeWizardY\": 99.9") << "DesignSizeWizardY"
                                           << "99";
        QTest::newRow("title cut to 45")
            << profileFile("\"ProfileTitle\": \"" + QByteArray(60, 'x') + "\"") << "ProfileTitle"
            << QString(45, QLatin1Char('x'));
    }
    void importAccepts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        const QString path = f->path(QStringLiteral("in.json"));
        // The byte order mark is added just as the export writes it.
        writeAll(path, "\xEF\xBB\xBF" + file);
        QCOMPARE(ImportProfile(*StitchDoc, 4, path), QString());
        QCOMPARE(profileKey(4).readString(name), stored);
        // Loading the imported profile completed it.
        QVERIFY(profileKey(4).valueExists(QStringLiteral("GridLinesColor")));
    }

    void importRefuses_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        const QString notJson = QStringLiteral("Ungültige JSON-Datei.");
        const QString wrongType = QStringLiteral("Falscher Typ für Profilwert: ");
        // The valid file that the truncated row is cut from.
        const QByteArray good = profileFile("\"DesignSizeWizardX\": 12, \"ProfileTitle\": \"Hostile\"");
        QTest::newRow("not JSON") << QByteArray("ProfileTitle=x") << notJson;
        // Cutting the last 20 bytes leaves JSON that is not closed.
        QTest::newRow("truncated") << good.left(good.size() - 20) << notJson;
        QTest::newRow("array at top") << QByteArray("[1, 2]") << notJson;
        QTest::newRow("empty file") << QByteArray() << notJson;
        QTest::newRow("no General") << QByteArray("{\"ProfileTitle\": \"x\"}")
                                    << QStringLiteral("JSON hat keinen \"General\"-Block.");
        QTest::newRow("General not an object") << QByteArray("{\"General\": \"Profile\"}")
                                               << QStringLiteral("JSON hat keinen \"General\"-Block.");
        QTest::newRow("other type") << profileFile("", "Palette") << QStringLiteral("JSON ist kein Profile-Export.");
        QTest::newRow("type missing") << QByteArray("{\"General\": {\"schemaVersion\": 1}}")
                                      << QStringLiteral("JSON ist kein Profile-Export.");
        QTest::newRow("unknown name") << profileFile("\"DesignSizeWizardX\": 12, \"PathData\": \"/etc\"")
                                      << QStringLiteral("Unbekannter Profilwert: PathData");
        QTest::newRow("text for an integer") << profileFile("\"GridLinesColor\": \"red\"") << wrongType + "GridLinesColor";
        QTest::newRow("number for a text") << profileFile("\"ProfileTitle\": 5") << wrongType + "ProfileTitle";
        QTest::newRow("bool for a float") << profileFile("\"GridSizeDefaultDouble\": true")
                                          << wrongType + "GridSizeDefaultDouble";
        QTest::newRow("2 for a boolean") << profileFile("\"DiamondShapeRoundDefault\": 2")
                                         << wrongType + "DiamondShapeRoundDefault";
        QTest::newRow("integer out of range") << profileFile("\"DesignSizeWizardX\": 1e12")
                                              << wrongType + "DesignSizeWizardX";
        QTest::newRow("object for a text") << profileFile("\"ProfileTitle\": {\"a\": 1}") << wrongType + "ProfileTitle";
        // The title alone is MaxProfileFileSize bytes, so the whole file goes over the limit.
        QTest::newRow("hostile size") << profileFile("\"ProfileTitle\": \"" + QByteArray(MaxProfileFileSize, 'x') + "\"")
                                      << QStringLiteral("Profil-Datei ist zu groß.");
        // 100000 opening brackets must be refused as invalid JSON rather than parsed deeply.
        QTest::newRow("deep nesting") << QByteArray(100000, '[') << notJson;
    }
    void importRefuses()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        SettingsKey target = profileKey(4);
        // The title is flushed so that the store file on disk holds it before the snapshot is
        // taken.
        target.writeString(QStringLiteral("ProfileTitle"), QStringLiteral("Kept"));
        QVERIFY(target.flush());
        const QByteArray before = readAll(settingsstore::userStoreFile());
        const QString path = f->path(QStringLiteral("bad.json"));
        writeAll(path, file);
        QCOMPARE(ImportProfile(*StitchDoc, 4, path), message);
        // A refused import must leave the store file byte for byte as it was and the title
        // unchanged.
        QCOMPARE(readAll(settingsstore::userStoreFile()), before);
        QCOMPARE(StitchDoc->GetProfileTitle(4), QStringLiteral("Kept"));
    }

    void importOfAMissingFileSaysWhy()
    {
        // Only a non-empty message is required here; its text is not checked.
        QVERIFY(!ImportProfile(*StitchDoc, 4, f->path(QStringLiteral("none.json"))).isEmpty());
    }

    // The editor through the main window: names wait for OK, copy, export and import act at once.
    void editorRenamesCopiesExportsAndImports()
    {
        QVERIFY(!TFMain::UnbuiltCommands().contains(QStringLiteral("MenuProfileEditNames")));
        const QString file = f->path(QStringLiteral("exported.json"));
        QString proposed;
        // Records the name proposed for saving and returns the test's path instead of asking.
        profilePrompts().saveFile = [&](QWidget *, const QString &p) {
            proposed = p;
            return file;
        };
        profilePrompts().openFile = [&](QWidget *) { return file; };
        // Set only in the document, not written to profile 0; the 777 that later appears in
        // profiles 1 and 3 can only come from here.
        StitchDoc->DesignSizeWizardX = 777;
        withEditor([&](TFProfileEditor &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Profile Editor"));
            QCOMPARE(d.findChild<QLabel *>(QStringLiteral("lbCurrentProfileName"))->text(),
                     QStringLiteral("Current Profile: Standard"));
            auto *edit2 = d.findChild<QLineEdit *>(QStringLiteral("Edit02"));
            QCOMPARE(edit2->text(), QStringLiteral("Profile 02"));
            QCOMPARE(edit2->maxLength(), 45);
            auto *to = d.findChild<QComboBox *>(QStringLiteral("cbProfileTo"));
            // The target list holds 18 of the 19 profiles, starting with profile 1.
            QCOMPARE(to->count(), 18);
            QCOMPARE(to->currentText(), QStringLiteral("01 - Profile 01"));
            QCOMPARE(d.selectedProfile(), 1);

            d.findChild<QPushButton *>(QStringLiteral("BitBtnCopyProfile"))->click();
            QCOMPARE(messages.value(0),
                     QStringLiteral("The following profile was copied:\r\n00 - Standard -> 01 - Profile 01"));
            // After the copy the target item shows the copied title right away.
            QCOMPARE(to->currentText(), QStringLiteral("01 - Standard"));
            QCOMPARE(profileKey(1).readString(QStringLiteral("DesignSizeWizardX")), QStringLiteral("777"));

            d.findChild<QPushButton *>(QStringLiteral("BitBtnExportProfile"))->click();
            QCOMPARE(proposed, QStringLiteral("01 - Standard.json"));
            QCOMPARE(messages.value(1), QStringLiteral("Export finished."));
            QVERIFY(QFile::exists(file));

            // Index 2 is profile 3, since the list starts at profile 1.
            to->setCurrentIndex(2);
            d.findChild<QPushButton *>(QStringLiteral("BitBtnImportProfile"))->click();
            QCOMPARE(messages.value(2), QStringLiteral("Import finished."));
            QCOMPARE(profileKey(3).readString(QStringLiteral("DesignSizeWizardX")), QStringLiteral("777"));
            // The imported title appears in that profile's field at once, before OK.
            QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("Edit03"))->text(), QStringLiteral("Standard"));

            // On OK the blanks are trimmed, and an emptied field brings back the default title, as
            // the checks below show.
            edit2->setText(QStringLiteral("  Linen 28  "));
            d.findChild<QLineEdit *>(QStringLiteral("Edit03"))->setText(QString());
            d.findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->click();
        });
        QCOMPARE(StitchDoc->GetProfileTitle(2), QStringLiteral("Linen 28"));
        QCOMPARE(StitchDoc->GetProfileTitle(3), QStringLiteral("Profile 03"));
        QCOMPARE(f->w->commands().action(QStringLiteral("MenuProfileUser02"))->text(), QStringLiteral("Linen 28"));

        // A refused import shows its message, and the names wait for OK: Cancel drops them.
        writeAll(file, "{}");
        withEditor([&](TFProfileEditor &d) {
            d.findChild<QLineEdit *>(QStringLiteral("Edit02"))->setText(QStringLiteral("Dropped"));
            d.findChild<QPushButton *>(QStringLiteral("BitBtnImportProfile"))->click();
            // The refusal arrives through the same message prompt as the import function's own
            // text.
            QCOMPARE(messages.last(), QStringLiteral("JSON hat keinen \"General\"-Block."));
            d.findChild<QPushButton *>(QStringLiteral("BitBtnCancel"))->click();
        });
        // Cancel dropped the Dropped name, so the name saved before stays.
        QCOMPARE(StitchDoc->GetProfileTitle(2), QStringLiteral("Linen 28"));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
