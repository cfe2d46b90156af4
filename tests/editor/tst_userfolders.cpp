// With the shipped data folder write-protected, everything the user creates
// through the main window lands in the user's data folder, shows in its list at
// once, and leaves the data folder as it was; a write that fails says which file.
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "conversion/aipicturestore.h"
#include "conversion/ui/aipictureform.h"
#include "document/files/rhodescatalogue.h"
#include "document/palettes/palettecatalogue.h"
#include "document/settings/settingsstore.h"
#include "document/settings/cmykfile.h"
#include "document/symbols/characterscatalogue.h"
#include "document/ui/charactersform.h"
#include "conversion/ui/wizardform.h"
#include "editor/mainfixture.h"
#include "editor/ui/designsettingsform.h"
#include "editor/ui/libraryform.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/rhodeseditorform.h"
#include "palettes/palettelisting.h"
#include "palettes/ui/choosepaletteform.h"
#include "palettes/ui/cmykform.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteprompts.h"
#include "services/ui/optionsform.h"

namespace {

// Runs `fn` on the next modal dialog of type T; one that never comes fails the test.
template <typename T>
void onModal(std::function<void(T *)> fn)
{
    auto *timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, fn] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            fn(d);
        } else if (++*ticks > 3000) {
            timer->stop();
            timer->deleteLater();
            qWarning("expected dialog did not appear");
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        }
    });
    timer->start();
}

// Every file under a folder with a digest of its bytes: what "left as it was" compares.
QStringList snapshot(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out << QDir(folder).relativeFilePath(path) + QLatin1Char(' ') +
                   QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
    }
    out.sort();
    return out;
}

void setWritable(const QString &folder, bool writable)
{
    const QFile::Permissions ro = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    const QFile::Permissions rw = ro | QFile::WriteOwner;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList dirs{folder};
    while (it.hasNext())
        dirs << it.next();
    for (const QString &d : dirs)
        QFile::setPermissions(d, writable ? rw : ro);
}

// The symbol-set editor with the save dialog answered.
class ScriptedCharacters : public TFCharacters {
public:
    using TFCharacters::TFCharacters;
    QString saveName;
    QStringList messages;
    QString GetSaveFileName(const QString &) override { return saveName; }
    void ShowMessage(const QString &text) override { messages << text; }
};

}  // namespace

class TestUserFolders : public QObject {
    Q_OBJECT

    std::unique_ptr<MainFixture> f;
    QStringList messages;

    QString data() const { return f->path(QStringLiteral("data")); }
    QString user(const QString &name) const { return f->userData() + QLatin1Char('/') + name; }
    void run(const QString &command)
    {
        QAction *a = f->w->commands().action(command);
        QVERIFY(a);
        a->trigger();
    }
    void stitch()
    {
        f->w->design().updatePixel(1, 1, MainFixture::key(0), false);
        f->w->design().updatePixel(2, 1, MainFixture::key(1), false);
    }
    // Print Color Correction ...: one correction typed, then OK.
    void acceptColourCorrection()
    {
        onModal<TFCMYK>([](TFCMYK *d) {
            for (int r = 0; r < d->rows().size(); ++r)
                if (d->rows()[r].Color == MainFixture::key(0))
                    d->GridColors->item(r, 4)->setText(QStringLiteral("10,20,30,40"));
            d->BOK->click();
            if (d->isVisible())  // a failed save keeps it open
                d->reject();
        });
        run(QStringLiteral("MenuCMYKcolors"));
    }

private slots:
    void init()
    {
        f = std::make_unique<MainFixture>();
        messages.clear();
        PalettePrompts &p = palettePrompts();
        p.message = [this](QWidget *, const QString &t) { messages << t; };
        p.error = [this](QWidget *, const QString &t) { messages << QStringLiteral("ERROR ") + t; };
        p.askOkCancel = [](QWidget *, const QString &) { return true; };
        p.askYesNo = p.askOkCancel;
        stitch();
    }
    void cleanup()
    {
        if (f)
            setWritable(data(), true);
        f.reset();
        resetPalettePrompts();
    }

    void everyUserFileGoesToTheUsersFolder()
    {
        const QStringList before = snapshot(data());
        setWritable(data(), false);

        // Colour corrections.
        acceptColourCorrection();
        TCMYKTable corrections;
        QVERIFY(ReadCmykFile(user("palettes/cmyk.ini"), corrections).isEmpty());
        QCOMPARE(corrections.size(), 1);
        QCOMPARE(corrections.find(MainFixture::key(0))->K, quint8(40));
        QVERIFY(StitchDoc->CMYK.contains(MainFixture::key(0)));

        // A new palette from the palette editor, offered at once in every list.
        onModal<TFPaletteEditor>([](TFPaletteEditor *e) {
            e->BInsertNew->click();
            e->ENumber->setText(QStringLiteral("1"));
            e->ERGB->setText(QStringLiteral("$FF0000"));
            e->BOK->click();
            onModal<TFChoosePalette>([](TFChoosePalette *c) {
                c->EPaletteFullName->setText(QStringLiteral("Mine"));
                c->EPaletteFilename->setText(QStringLiteral("Mine"));
                c->BOK->click();
            });
            e->BSave->click();
            e->BExit->click();
        });
        run(QStringLiteral("MenuNewPalette"));
        QVERIFY(QFile::exists(user("palettes/Mine.json")));
        QVERIFY(StitchDoc->ColorPalettes.contains(QStringLiteral("Mine v1.0")));  // wizard, design settings
        const QStringList offered = GetListOfAvailablePalettes(StitchDoc->PalettesFolders());  // general settings
        QCOMPARE(offered, QStringList({QStringLiteral("Mine v1.0"), QStringLiteral("Test Cotton v1.0")}));
        TFTemplateSettings designSettings(f->w.get());
        designSettings.FormShow(50, 50, false);
        QVERIFY(designSettings.ComboPalette->findText(QStringLiteral("Mine v1.0")) >= 0);
        TFWizzard wizard(QImage(8, 8, QImage::Format_RGB32), false, f->w.get());
        QVERIFY(wizard.ComboPalettes->findText(QStringLiteral("Mine v1.0")) >= 0);
        const PaletteListing chooser = ReadPaletteListing(StitchDoc->PalettesFolders());
        QCOMPARE(chooser.rows.size(), 2);
        QCOMPARE(chooser.rows.first().fileName, QStringLiteral("Mine.json"));

        // A motif added to the library.
        f->w->runLibraryAddDialog = [](TFLibraryAdd &d) {
            d.show();
            d.EFileName->setText(QStringLiteral("rose"));
            QVERIFY(d.BSaveClick());
        };
        run(QStringLiteral("MenuAddToLibrary"));
        QVERIFY(QFile::exists(user("library/rose.vmc")));
        QCOMPARE(motiflib::ListMotifs(StitchDoc->LibraryFolders()), QStringList{QStringLiteral("rose.vmc")});

        // The Rhodes catalogue after an edit: a shape of the user's own removed.
        auto mine = std::make_shared<TRhode>();
        mine->name = QStringLiteral("MINE");
        mine->width = mine->height = 2;
        mine->stitches = {{QPoint(0, 0), QPoint(4, 4), TColor(), 0}};
        RhodesCatalogue.append(mine);
        f->w->runRhodesEditor = [mine](TFRhodesEditor &e) {
            e.show();
            e.selectShape(mine);
            e.confirmDelete = [](const QString &) { return true; };
            e.actDeleteExecute();
            e.Button1Click();
        };
        run(QStringLiteral("Rhodeseditor1"));
        QVERIFY(QFile::exists(user("rhodes/rhodes.xml")));

        // A symbol set saved from the characters editor, where the save dialog
        // pointed into the shipped folder: the user's copy, listed at once.
        auto *chars = new ScriptedCharacters(f->w.get());
        chars->saveName = data() + QStringLiteral("/characters/Mine.chr");
        onModal<TFCharacters>([](TFCharacters *c) {
            c->EName->setText(QStringLiteral("My Symbols"));
            c->BAddAllClick();
            c->ToolButton4Click();
            c->reject();
        });
        run(QStringLiteral("Characterseditor1"));
        QVERIFY2(chars->messages.isEmpty(), qPrintable(chars->messages.join('\n')));
        QVERIFY(QFile::exists(user("characters/Mine.chr")));
        QVERIFY(StitchDoc->characters().contains(QStringLiteral("My Symbols")));

        // AI pictures are kept in the user's folder.
        TFAiPicture ai(f->w.get());
        QCOMPARE(QDir::cleanPath(ai.storeFolder()), QDir::cleanPath(user("TempAiPictures")));
        AiPictureStore store(ai.storeFolder());
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QString error;
        QCOMPARE(store.add(picture, 40, TColor32(0xFFFFFFFFu), &error), 0);
        QVERIFY(QFile::exists(user("TempAiPictures/AiPicture0000.png")));

        // Nothing went into the shipped data.
        QCOMPARE(snapshot(data()), before);
        QVERIFY2(f->errors.isEmpty(), qPrintable(f->errors.join('\n')));
        QVERIFY2(!messages.join('\n').contains("ERROR"), qPrintable(messages.join('\n')));

        // The next start reads the user's files in front of the shipped ones.
        f->w->FormCreate(false);
        QVERIFY(StitchDoc->CMYK.contains(MainFixture::key(0)));
        QVERIFY(StitchDoc->ColorPalettes.contains(QStringLiteral("Mine v1.0")));
        QVERIFY(StitchDoc->characters().contains(QStringLiteral("My Symbols")));
    }

    // General Settings shows the folder motifs are really written to: the
    // user's data folder while no folder of the user's own is set (the shipped
    // library is only read), else that folder. OK on the field as shown keeps
    // the setting, and the next motif lands in the folder shown.
    void libraryFieldShowsWhereMotifsGo_data()
    {
        QTest::addColumn<QString>("setting");  // "LibraryPath"; <data> the shipped data, <tmp> the test's folder
        QTest::addColumn<QString>("shown");    // <user> the user's data folder
        QTest::newRow("the shipped library") << "<data>/library/" << "<user>/library/";
        QTest::newRow("none") << "" << "<user>/library/";
        QTest::newRow("own folder") << "<tmp>/MyLib/" << "<tmp>/MyLib/";
    }
    void libraryFieldShowsWhereMotifsGo()
    {
        QFETCH(QString, setting);
        QFETCH(QString, shown);
        const auto place = [this](QString path) {
            return path.replace("<data>", data()).replace("<user>", f->userData()).replace("<tmp>", f->path(QString()));
        };
        StitchDoc->ShippedLibraryPath = data() + QStringLiteral("/library/");
        StitchDoc->libraryPath = place(setting);
        FOptions = new TFOptions(f->w.get());
        QString field;
        onModal<TFOptions>([&](TFOptions *o) {
            field = o->EPath->text();
            o->ButtonOk->click();
        });
        run(QStringLiteral("Options1"));
        delete FOptions;
        FOptions = nullptr;
        QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(field)), QDir::cleanPath(place(shown)));
        QCOMPARE(StitchDoc->libraryPath, place(setting));

        f->w->runLibraryAddDialog = [](TFLibraryAdd &d) {
            d.show();
            d.EFileName->setText(QStringLiteral("daisy"));
            QVERIFY(d.BSaveClick());
        };
        run(QStringLiteral("MenuAddToLibrary"));
        QVERIFY(QFile::exists(QDir(field).filePath(QStringLiteral("daisy.vmc"))));
    }

    // General Settings, Library path: motifs are written to that folder and
    // read from it, the shipped library listed behind it; a leading "~" is
    // the home folder.
    void ownLibraryPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder") << "<tmp>/MyLib/" << "MyLib";
        QTest::newRow("home") << "~/MyLib/" << "home/MyLib";
    }
    void ownLibraryPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        const QByteArray home = qgetenv("HOME");
        QDir().mkpath(f->path("home"));
        qputenv("HOME", f->path("home").toUtf8());
        struct RestoreHome {
            QByteArray value;
            ~RestoreHome() { qputenv("HOME", value); }
        } restoreHome{home};
        typed.replace("<tmp>", f->path(QString()));
        const QString own = f->path(folder);
        StitchDoc->ShippedLibraryPath = data() + QStringLiteral("/library/");
        QVERIFY(QDir().mkpath(StitchDoc->ShippedLibraryPath));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/Heart.vmd"),
                            StitchDoc->ShippedLibraryPath + QStringLiteral("heart.vmc")));
        const QStringList before = snapshot(data());

        FOptions = new TFOptions(f->w.get());
        onModal<TFOptions>([&](TFOptions *o) {
            o->EPath->setText(typed);
            o->ButtonOk->click();
        });
        run(QStringLiteral("Options1"));
        delete FOptions;
        FOptions = nullptr;
        QCOMPARE(StitchDoc->libraryPath, typed);

        f->w->runLibraryAddDialog = [](TFLibraryAdd &d) {
            d.show();
            d.EFileName->setText(QStringLiteral("daisy"));
            QVERIFY(d.BSaveClick());
        };
        run(QStringLiteral("MenuAddToLibrary"));
        QVERIFY(QFile::exists(own + QStringLiteral("/daisy.vmc")));
        QVERIFY(!QFile::exists(user("library/daisy.vmc")));
        QStringList listed;
        f->w->runLibraryDialog = [&](TFLibrary &l) {
            l.show();
            for (int i = 0; i < l.List->count(); ++i)
                listed << l.List->item(i)->text();
            return false;
        };
        run(QStringLiteral("Library1"));
        QCOMPARE(listed, QStringList({QStringLiteral("daisy.vmc"), QStringLiteral("heart.vmc")}));
        QCOMPARE(snapshot(data()), before);

        // The next start keeps the user's library.
        f->w->FormCreate(false);
        QCOMPARE(QDir::cleanPath(StitchDoc->LibraryFolders().user), QDir::cleanPath(own));
        QVERIFY2(f->errors.isEmpty(), qPrintable(f->errors.join('\n')));
    }

    // General Settings, OK, with a settings file that cannot be written: said,
    // naming the file, never taken silently.
    void settingsThatCannotBeWritten()
    {
        QFile blocker(f->path(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString file = f->path(QStringLiteral("blocker/user.ini"));
        settingsstore::setUserStoreFile(file);
        FOptions = new TFOptions(f->w.get());
        onModal<TFOptions>([](TFOptions *o) { o->ButtonOk->click(); });
        run(QStringLiteral("Options1"));
        delete FOptions;
        FOptions = nullptr;
        settingsstore::setUserStoreFile(f->path(QStringLiteral("user.ini")));
        QCOMPARE(f->errors, QStringList{QStringLiteral("The settings could not be saved. The file \"%1\" could not be "
                                                       "written: the folder \"%2\" could not be created")
                                            .arg(QDir::toNativeSeparators(file),
                                                 QDir::toNativeSeparators(blocker.fileName()))});
    }

    // A Rhodes shape whose file could not be written stays unsaved: every
    // later close of the editor tries again and says so while it fails, and
    // closing the program makes a last try.
    void unsavedRhodesShapeIsKept()
    {
        const QString folder = user("rhodes");
        const QString file = RhodesCataloguePath(StitchDoc->RhodesFolders().user);
        QFile blocker(folder);  // a file where the user's Rhodes folder should be
        QVERIFY(QDir().mkpath(f->userData()));
        auto block = [&](bool on) {
            if (on) {
                QVERIFY(QDir(folder).removeRecursively());
                QVERIFY(blocker.open(QIODevice::WriteOnly));
                blocker.close();
            } else {
                QVERIFY(blocker.remove());
            }
        };
        auto shapes = [&] {
            QList<TRhodePtr> back;
            QString error;
            QStringList names;
            if (LoadRhodesCatalogue(StitchDoc->RhodesFolders().user, back, &error))
                for (const TRhodePtr &r : back)
                    names << r->name;
            return names;
        };
        QString adding;
        f->w->runRhodesEditor = [&](TFRhodesEditor &e) {
            e.show();
            if (!adding.isEmpty()) {
                e.actAddExecute();
                e.ImageMouseDown(0, 0);
                e.ImageMouseDown(50, 50);
                e.ERhodeName->setText(adding);
                e.actOKExecute();
            }
            e.Button1Click();
        };
        block(true);
        adding = QStringLiteral("MINE");
        run(QStringLiteral("Rhodeseditor1"));
        QCOMPARE(f->errors.size(), 1);
        QVERIFY2(f->errors.first().contains(QDir::toNativeSeparators(file)), qPrintable(f->errors.first()));
        adding.clear();
        run(QStringLiteral("Rhodeseditor1"));  // nothing changed this time, and still unsaved
        QCOMPARE(f->errors.size(), 2);
        block(false);
        run(QStringLiteral("Rhodeseditor1"));
        QCOMPARE(f->errors.size(), 2);
        QCOMPARE(shapes(), QStringList{QStringLiteral("MINE")});
        run(QStringLiteral("Rhodeseditor1"));  // saved: no further write
        QCOMPARE(f->errors.size(), 2);

        // Closing the program writes what the editor could not.
        block(true);
        adding = QStringLiteral("SECOND");
        run(QStringLiteral("Rhodeseditor1"));
        QCOMPARE(f->errors.size(), 3);
        block(false);
        StitchDoc->setFileSaved(true);
        QVERIFY(f->w->close());
        QCOMPARE(shapes(), QStringList({QStringLiteral("MINE"), QStringLiteral("SECOND")}));
        QCOMPARE(f->errors.size(), 3);
        RhodesCatalogue.clear();
        CurrentRhode.reset();
    }

    // A save that cannot be written says which file and keeps what was there.
    void failedSaveIsReported()
    {
        // A file where the user's palettes folder should be: no folder can be made there.
        QFile blocker(f->userData() + QStringLiteral("/palettes"));
        QVERIFY(QDir().mkpath(f->userData()));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        StitchDoc->CMYK.clear();
        acceptColourCorrection();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(QStringLiteral("ERROR The print color corrections could not be saved.")),
                 qPrintable(messages.first()));
        QVERIFY2(messages.first().contains(QDir::toNativeSeparators(user("palettes/cmyk.ini"))), qPrintable(messages.first()));
        QVERIFY(StitchDoc->CMYK.isEmpty());  // nothing taken as saved
        QVERIFY(!QFile::exists(data() + QStringLiteral("/palettes/cmyk.ini")));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
