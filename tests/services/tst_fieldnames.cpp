// What a screen reader calls the controls of the picture wizard, the palette
// editor and the general settings: each control by its own caption, not by
// the title of the group it sits in, in the session's language, following a
// change of language while the window is open.
#include <QAccessible>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSlider>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "conversion/ui/wizardform.h"
#include "editor/mainfixture.h"
#include "palettes/ui/paletteeditorform.h"
#include "services/ui/optionsform.h"
#include "services/ui/translationmanagervcl.h"

namespace {

// Returns what a screen reader would announce as the widget's name, trimmed; a widget with no
// accessible interface gives an empty string.
QString nameOf(QWidget *w)
{
    QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(w);
    return ai ? ai->text(QAccessible::Name).trimmed() : QString();
}

using Control = std::function<QWidget *(QWidget *window)>;

}  // namespace

// Lets a Control be kept in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Control)

class TestFieldNames : public QObject {
    Q_OBJECT
private slots:
    // Switches accessibility on once for the whole run, before any window is made.
    void initTestCase() { QAccessible::setActive(true); }
    // Puts English back after each row, also when a comparison failed while German was still set.
    void cleanup() { TTranslationManagerVcl::Instance()->SetLanguageCode(QStringLiteral("en")); }

    void controlsNamedByTheirCaptions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Control>("control");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // Each helper turns a pointer to a member of one form into a Control that casts the shown
        // window to that form and reads the member, so one row can pick any control of the three
        // windows.
        auto wizard = [](auto member) {
            return Control([member](QWidget *w) -> QWidget * { return static_cast<TFWizzard *>(w)->*member; });
        };
        auto editor = [](auto member) {
            return Control([member](QWidget *w) -> QWidget * { return static_cast<TFPaletteEditor *>(w)->*member; });
        };
        auto options = [](auto member) {
            return Control([member](QWidget *w) -> QWidget * { return static_cast<TFOptions *>(w)->*member; });
        };
        // The up and down rows expect the grid-size caption plus the step, not the title of the
        // group the buttons sit in.
        QTest::newRow("wizard grid size") << "wizard" << wizard(&TFWizzard::EditWizGridSize) << "Grid size"
                                          << "Rastergröße";
        QTest::newRow("wizard grid up") << "wizard" << wizard(&TFWizzard::UpDownWizGrid10xUp) << "Grid size + 0.10 mm"
                                        << "Rastergröße + 0.10 mm";
        QTest::newRow("wizard grid down") << "wizard" << wizard(&TFWizzard::UpDownWizGrid10xDown)
                                          << "Grid size - 0.10 mm" << "Rastergröße - 0.10 mm";
        QTest::newRow("wizard brightness") << "wizard" << wizard(&TFWizzard::TrackBarWizBrightness) << "Brightness"
                                           << "Helligkeit";
        QTest::newRow("wizard dithering") << "wizard" << wizard(&TFWizzard::TrackBarStrength) << "Dithering Strength"
                                          << "Dithering-Stärke";
        QTest::newRow("editor palette name") << "editor" << editor(&TFPaletteEditor::EPaletteFullName)
                                             << "Palette Name:" << "Palettenname:";
        QTest::newRow("editor minor version") << "editor" << editor(&TFPaletteEditor::EPaletteVersionMinor)
                                              << "Minor version" << "Unterversion";
        QTest::newRow("editor up") << "editor" << editor(&TFPaletteEditor::BUp) << "Up" << "Nach oben";
        QTest::newRow("editor rgb") << "editor" << editor(&TFPaletteEditor::ERGB) << "RGB value" << "RGB-Wert";
        QTest::newRow("settings library path") << "options" << options(&TFOptions::EPath) << "Library path"
                                               << "Bibliothekspfad";
        QTest::newRow("settings choose folder") << "options" << options(&TFOptions::SpeedButton1) << "Choose folder"
                                                << "Ordner wählen";
    }
    void controlsNamedByTheirCaptions()
    {
        QFETCH(QString, window);
        QFETCH(Control, control);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // The fixture's main window is the parent of the window under test.
        MainFixture f;
        auto *tm = TTranslationManagerVcl::Instance();
        tm->SetLanguagesDir(VELMORA_SOURCE_DIR "/data/languages");
        std::unique_ptr<QWidget> w;
        if (window == QLatin1String("wizard"))
            w = std::make_unique<TFWizzard>(QImage(8, 8, QImage::Format_RGB32), false, f.w.get());
        else if (window == QLatin1String("editor"))
            w = std::make_unique<TFPaletteEditor>(f.w.get());
        else
            w = std::make_unique<TFOptions>(f.w.get());
        w->show();
        // The names are read only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Before any switch the name is the English one.
        QCOMPARE(nameOf(control(w.get())), english);
        // German then English, each applied to the window already open, so the same widget must
        // take the new name both ways and not only when it is made.
        for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
            tm->SetLanguageCode(language);
            // The code is set first and then applied to the open window, so the name read next is
            // the one a translated window shows.
            tm->TranslateUI(w.get());
            QCOMPARE(nameOf(control(w.get())), language == QLatin1String("de") ? german : english);
        }
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestFieldNames)
#include "tst_fieldnames.moc"
