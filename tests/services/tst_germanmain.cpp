// The real main window in a German session: readers' messages reach the user
// whole in German, the tool-bar buttons' accessible names and the new design's
// name follow a language switch at once, Qt's own dialogs take the language's
// locale, and a click on the chart takes the keyboard from the menu bar.
#include <QtTest>
#include <QAccessible>
#include <QDoubleSpinBox>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>

#include "document/files/designfile.h"
#include "document/settings/settingsstore.h"
#include "editor/mainfixture.h"
#include "editor/ui/chartview.h"
#include "conversion/ui/screenshotpicker.h"
#include "editor/ui/mainactions.h"
#include "germancheck.h"
#include "palettes/ui/palettepopupform.h"
#include "services/ui/asyncinfoboxform.h"

namespace {

const QString Sources = QStringLiteral(VELMORA_SOURCE_DIR "/data/languages");

void switchLanguage(QWidget *window, const QString &code)
{
    auto *tm = TTranslationManagerVcl::Instance();
    tm->TranslateUI(window, true);
    tm->SetLanguageCode(code);
    tm->TranslateUI(window);
}

void writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture's data folder gets the language files, and the user's saved
// language is German: the window starts again as a German session does.
void startGerman(MainFixture &f)
{
    for (const QString &n : QDir(Sources).entryList({"*.json", "*.png"}, QDir::Files))
        QFile::copy(QDir(Sources).filePath(n), f.path("data/languages/" + n));
    {
        auto store = settingsstore::openUserStore();
        store->setValue(settingspath::Base + "/DefaultLanguage", "de");
        store->sync();
    }
    f.w->FormCreate(true);
}

// A small design written by the program, for damaged copies of it.
QByteArray designBytes(MainFixture &f)
{
    f.w->askSaveFileName = [&](const QString &, const QString &) { return f.path("whole.vmd"); };
    f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
    if (!f.w->SaveAsDialog())
        return {};
    f.w->askSaveFileName = nullptr;
    return fileBytes(f.path("whole.vmd"));
}

}  // namespace

class TestGermanMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QAccessible::setActive(true); }

    // The readers' details are German inside the German message.
    void readerMessagesWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cut short") << "cut.vmd" << "cut" << "Die Datei ist unvollständig: ";
        QTest::newRow("not a design") << "text.vmd" << "text" << "Die Vorlagendatei ist beschädigt. Dies ist keine Vorlagendatei. (bei Byte 0)";
        QTest::newRow("not a design (.kdr)") << "text.kdr" << "text" << "Die Vorlagendatei ist beschädigt. Dies ist keine Vorlagendatei. (bei Byte 0)";
        QTest::newRow("header cut") << "head.vmd" << "head" << "Die Datei endet innerhalb von dem Dateikopf. (bei Byte 4)";
    }
    void readerMessagesWhole()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        MainFixture f;
        const QByteArray whole = designBytes(f);
        QVERIFY(whole.size() > 100);
        startGerman(f);
        QCOMPARE(TTranslationManagerVcl::Instance()->GetLanguageCode(), QStringLiteral("de"));
        const QByteArray bytes = damage == "cut" ? whole.left(whole.size() / 2)
                                 : damage == "head" ? whole.left(10)
                                                    : QByteArray("Just some words, no design.\n");
        writeBytes(f.path(file), bytes);
        f.errors.clear();
        QVERIFY(!f.w->OpenFileReporting(f.path(file)));
        QCOMPARE(f.errors.size(), 1);
        const QString shown = f.errors.first();
        QVERIFY2(shown.contains(expected), qPrintable(shown));
        GermanCheck check;
        check.check(shown, "error message");
        QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join('\n')));
        switchLanguage(f.w.get(), "en");
    }

    // A Rhodes catalogue that cannot be read: a short German note in the status
    // bar, which stays one row high, and the reader's whole German message in
    // the notice box and the note's tool tip.
    void rhodesCatalogueMessage()
    {
        MainFixture f;
        writeBytes(f.path("data/rhodes/rhodes.xml"), "<rhodes><rhode name=\"a\" width=\"x\"/></rhodes>");
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        startGerman(f);
        QCOMPARE(f.w->statusPanel(7), QStringLiteral("Rhodes-Katalog nicht gelesen"));
        const QString whole = f.w->findChild<QLabel *>("StatusPanel7")->toolTip();
        QVERIFY2(whole.startsWith("Der Rhodes-Katalog "), qPrintable(whole));
        QVERIFY2(whole.contains("konnte nicht gelesen werden: das Attribut \"width\" fehlt oder ist keine ganze Zahl (Zeile 1)"),
                 qPrintable(whole));
        QVERIFY(FAsyncInfoBox && FAsyncInfoBox->isVisible());
        QCOMPARE(FAsyncInfoBox->lbInfoText->text(), whole);
        // The note sits in the first row of panels, shortened there when the
        // row has room for half of it only.
        auto *first = f.w->findChild<QLabel *>("StatusPanel1");
        auto *note = f.w->findChild<QLabel *>("StatusPanel7");
        int others = 0;
        for (int i = 0; i < 7; ++i)
            others += f.w->findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i))->minimumSizeHint().width() + 3;
        const int noteText = note->fontMetrics().horizontalAdvance(note->text());
        const int margins = f.w->width() - first->parentWidget()->width();
        f.w->resize(others + noteText / 2 + margins, 800);
        QTRY_COMPARE(first->parentWidget()->width(), others + noteText / 2);
        QTRY_COMPARE(note->y(), first->y());
        QVERIFY(note->width() < noteText);
        QVERIFY(note->isVisible() && note->width() > 0);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(f.w->findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i))->y(), first->y());
        // A catalogue read well again takes the note away.
        writeBytes(f.path("data/rhodes/rhodes.xml"), "<rhodes/>");
        FAsyncInfoBox->close();
        startGerman(f);
        QCOMPARE(f.w->statusPanel(7), QString());
        QCOMPARE(f.w->findChild<QLabel *>("StatusPanel7")->toolTip(), QString());
        switchLanguage(f.w.get(), "en");
    }

    // Screen readers read the tool-bar buttons, and the mouse shows their hover
    // texts, in the language of the moment: a hover text equal to the menu
    // caption as much as one of its own.
    void toolBarAccessibleNames_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("new") << "ButtonNew" << "New" << "Neu";
        QTest::newRow("open") << "ButtonOpen" << "Open" << "Öffnen";
        QTest::newRow("save") << "ButtonSave" << "Save" << "Speichern";
        QTest::newRow("save as") << "ButtonSaveAs" << "Save as" << "Speichern unter";
        QTest::newRow("print") << "ButtonPrint" << "Print" << "Drucken";
        QTest::newRow("undo") << "BUndo" << "Undo" << "Rückgängig";
        QTest::newRow("selection tool") << "ButtonSelection" << "Selection tool" << "Auswahlwerkzeug";
        QTest::newRow("zoom in") << "ButtonZoomInc" << "Zoom in" << "Vergrößern";
    }
    void toolBarAccessibleNames()
    {
        QFETCH(QString, button);
        QFETCH(QString, english);
        QFETCH(QString, german);
        MainFixture f;
        TTranslationManagerVcl::Instance()->SetLanguagesDir(Sources);
        QToolButton *b = f.w->commands().button(button);
        QVERIFY(b);
        QAction *action = b->defaultAction();
        QVERIFY(action);
        auto reads = [b, action] {
            QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(b);
            return QStringList{ai->text(QAccessible::Name), b->toolTip(), action->toolTip(),
                               ai->text(QAccessible::Description)};
        };
        QCOMPARE(reads(), QStringList(4, english));
        switchLanguage(f.w.get(), "de");
        QCOMPARE(reads(), QStringList(4, german));
        QCOMPARE(b->text(), german);
        switchLanguage(f.w.get(), "en");
        QCOMPARE(reads(), QStringList(4, english));
    }

    // Windows without a title bar still tell a screen reader what they are,
    // in the language of the moment, and so does every control in them that
    // takes the keyboard or shows the colours.
    void untitledWindowsNamed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("controls");  // object name=accessible name (a list's: its label's)
        QTest::newRow("palette pop-up, German") << "palette" << "de" << "Palettenfarben"
            << QStringList{"ComboPaletteView=Text zeigen:", "GridPalette=Palettenfarben"};
        QTest::newRow("palette pop-up, English") << "palette" << "en" << "Palette colors"
            << QStringList{"ComboPaletteView=Show text:", "GridPalette=Palette colors"};
        QTest::newRow("screen-area picker, German") << "picker" << "de" << "Bildschirmbereich auswählen" << QStringList{};
        QTest::newRow("screen-area picker, English") << "picker" << "en" << "Select screen area" << QStringList{};
    }
    void untitledWindowsNamed()
    {
        QFETCH(QString, window);
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(QStringList, controls);
        MainFixture f;
        TTranslationManagerVcl::Instance()->SetLanguagesDir(Sources);
        switchLanguage(f.w.get(), language);
        const auto back = qScopeGuard([&] { switchLanguage(f.w.get(), "en"); });
        QString info;
        auto readNames = [&](QWidget *w) {
            QStringList found;
            QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(w);
            found << ai->text(QAccessible::Name);
            info = ai->text(QAccessible::Description);
            for (const QString &c : std::as_const(controls)) {
                const QString object = c.section('=', 0, 0);
                QWidget *child = w->findChild<QWidget *>(object);
                if (!child) {
                    found << c + " missing";
                    continue;
                }
                // A list is named by the label that its relations point at.
                QAccessibleInterface *ci = QAccessible::queryAccessibleInterface(child);
                QString named = ci->text(QAccessible::Name);
                if (qobject_cast<QComboBox *>(child)) {
                    const auto labels = ci->relations(QAccessible::Label);
                    named = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
                }
                found << object + '=' + named;
            }
            return found;
        };
        QStringList found;
        if (window == "palette") {
            f.w->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
            FPalette()->popUp();
            found = readNames(FPalette());
            FPalette()->hide();
        } else {
            ScreenGrabber().bounds = [] { return QRect(0, 0, 40, 30); };
            ScreenGrabber().grab = [] { return QImage(40, 30, QImage::Format_RGB32); };
            RunScreenPicker = [&](TfrmScreenShotPicker &p) {
                found = readNames(&p);
                return false;
            };
            const QString drag = TTranslationManagerVcl::Instance()->TranslateText(
                QStringLiteral("Drag the mouse to select an area \u2013 press ESC to cancel"));
            CaptureScreenRect(20, drag, false);
            RunScreenPicker = nullptr;
            ScreenGrabber() = DefaultScreenGrabber();
            // The instructions are read after the name.
            QCOMPARE(info, drag);
        }
        QCOMPARE(found, QStringList{name} + controls);
    }

    // The new design's name follows a language switch, both ways.
    void newDesignNameFollowsLanguage()
    {
        MainFixture f;
        TTranslationManagerVcl::Instance()->SetLanguagesDir(Sources);
        QCOMPARE(StitchDoc->filename(), QStringLiteral("New file.vmd"));
        switchLanguage(f.w.get(), "de");
        QCOMPARE(StitchDoc->filename(), QStringLiteral("Neue Datei.vmd"));
        QVERIFY2(f.w->windowTitle().contains("Neue Datei.vmd"), qPrintable(f.w->windowTitle()));
        QVERIFY(!StitchDoc->FileNameAssigned);
        switchLanguage(f.w.get(), "en");
        QCOMPARE(StitchDoc->filename(), QStringLiteral("New file.vmd"));
        QVERIFY2(f.w->windowTitle().contains("New file.vmd"), qPrintable(f.w->windowTitle()));
        // A saved design keeps its name.
        QVERIFY(!designBytes(f).isEmpty());
        switchLanguage(f.w.get(), "de");
        QCOMPARE(QFileInfo(StitchDoc->filename()).fileName(), QStringLiteral("whole.vmd"));
        switchLanguage(f.w.get(), "en");
    }

    // Qt's own dialogs name file types and dates in the program's language,
    // while the program's numbers keep their "." in every language.
    void defaultLocaleFollowsLanguage()
    {
        MainFixture f;
        TTranslationManagerVcl::Instance()->SetLanguagesDir(Sources);
        switchLanguage(f.w.get(), "de");
        QCOMPARE(QLocale().language(), QLocale::German);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 13), "d. MMMM yyyy"), QStringLiteral("13. Dezember 2026"));
        auto *spin = new QDoubleSpinBox(f.w.get());
        spin->setDecimals(1);
        spin->setValue(1.5);
        TTranslationManagerVcl::Instance()->TranslateUI(f.w.get());
        QCOMPARE(spin->text(), QStringLiteral("1.5"));
        switchLanguage(f.w.get(), "en");
        QCOMPARE(QLocale(), QLocale::c());
    }

    // Esc leaves the menu bar holding the keyboard; a click on the chart takes
    // it, and Enter then merges the floating selection.
    void chartClickTakesKeyboard()
    {
        MainFixture f;
        f.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
        f.w->activateWindow();
        QTRY_VERIFY(f.w->isActiveWindow());
        f.w->design().updatePixel(1, 1, MainFixture::key(2), false);
        f.w->commands().action("ButtonSelection")->trigger();
        f.w->commands().action("MenuCopy")->trigger();
        f.w->commands().action("MenuPaste")->trigger();
        QVERIFY(f.w->floatingSelectionShown());
        const int before = f.w->UndoActions()->Count();
        // The menu bar in keyboard mode, as Esc after a menu leaves it.
        QMenuBar *bar = f.w->menuBar();
        bar->setFocus(Qt::MenuBarFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(bar));
        QWidget *chart = f.w->chart().ImageMain;
        QTest::mouseClick(chart, Qt::RightButton, Qt::NoModifier, QPoint(chart->width() - 5, chart->height() - 5));
        QTRY_COMPARE(QApplication::focusWidget(), chart);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.w->UndoActions()->Count(), before + 1);
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestGermanMain)
#include "tst_germanmain.moc"
