// The palette windows through the real main window: the palette commands of
// the main window, the editor's own commands and the palette tools.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "document/palettes/palettefile.h"
#include "textroom.h"
#include "editor/designcolors.h"
#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "palettes/ui/changecharacterform.h"
#include "palettes/ui/choosepaletteform.h"
#include "palettes/ui/colorwidgets.h"
#include "palettes/paletteentryedit.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteimportform.h"
#include "palettes/ui/paletteprompts.h"
#include "palettes/ui/palettetoolsform.h"
#include "palettes/ui/pickview.h"
#include "palettes/ui/seriesdialogs.h"

namespace {

// The modal windows a test waits for through onModal, and those already
// handed to it. Any other modal window (a message box nobody answers) fails
// the test at once and is closed, so the test goes on instead of waiting for
// ctest's time limit.
struct ModalGuard {
    QList<std::pair<int, std::function<bool(QWidget *)>>> awaited;
    QList<QPointer<QWidget>> handed;
    int nextId = 0;
    QTimer timer;
    QObject pending;  // the waits of onModal

    ModalGuard()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { check(); });
    }
    int await(std::function<bool(QWidget *)> matches)
    {
        awaited.append({nextId, std::move(matches)});
        return nextId++;
    }
    void done(int id, QWidget *w)
    {
        awaited.removeIf([id](const auto &a) { return a.first == id; });
        if (w)
            handed.append(w);
    }
    bool expected(QWidget *w) const
    {
        if (handed.contains(w))
            return true;
        return std::any_of(awaited.begin(), awaited.end(), [w](const auto &a) { return a.second(w); });
    }
    void check()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || expected(w))
            return;
        QString what = QString::fromLatin1(w->metaObject()->className());
        if (!w->windowTitle().isEmpty())
            what += QStringLiteral(" \"%1\"").arg(w->windowTitle());
        if (auto *box = qobject_cast<QMessageBox *>(w))
            what += QStringLiteral(": ") + box->text();
        QTest::qFail(qPrintable(QStringLiteral("unexpected modal window ") + what), __FILE__, __LINE__);
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }
    void reset()
    {
        timer.stop();
        awaited.clear();
        handed.clear();
        for (QTimer *t : pending.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
            if (t->isActive()) {
                t->stop();
                t->deleteLater();
            }
    }
};

// The test object owns it, so that it goes before the application object.
ModalGuard *g_modalGuard = nullptr;
ModalGuard &modalGuard() { return *g_modalGuard; }

// Runs `fn` on the next modal dialog of type T once it is shown; a dialog that
// never comes fails the test instead of hanging it.
template <typename T>
void onModal(std::function<void(T *)> fn)
{
    // The guard owns the timer: a test that ends before its dialog came
    // takes the wait with it, so it cannot answer a later test's dialog.
    auto *timer = new QTimer(&modalGuard().pending);
    auto ticks = std::make_shared<int>(0);
    const int id = modalGuard().await([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; });
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, fn, id] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            modalGuard().done(id, d);
            fn(d);
        } else if (++*ticks > 6000) {  // a minute: loaded machines are slow to open windows
            timer->stop();
            timer->deleteLater();
            modalGuard().done(id, nullptr);
            qWarning("expected dialog did not appear");
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        }
    });
    timer->start();
}

struct Answers {
    QStringList messages;
    QStringList questions;
    bool yes = true;
    YesNoCancel close = YesNoCancel::No;
    QString openFile;
    QString saveFile;

    void install()
    {
        PalettePrompts &p = palettePrompts();
        p.message = [this](QWidget *, const QString &t) { messages << t; };
        p.error = [this](QWidget *, const QString &t) { messages << QStringLiteral("ERROR ") + t; };
        p.askYesNo = [this](QWidget *, const QString &t) {
            questions << t;
            return yes;
        };
        p.askOkCancel = p.askYesNo;
        p.askYesNoCancel = [this](QWidget *, const QString &t) {
            questions << t;
            return close;
        };
        p.openFile = [this](QWidget *, const QString &, const QString &) { return openFile; };
        p.saveFile = [this](QWidget *, const QString &, const QString &) { return saveFile; };
        p.chooseColor = [](QWidget *, const QColor &) { return std::optional<QColor>(QColor(1, 2, 3)); };
    }
};

TPaletteDocument readPalette(const QString &path)
{
    return ReadPaletteForEditor(path, PaletteReadOptions{});
}

// Closes a dialog left open by a failed check, so that the test ends
// instead of waiting in the dialog.
struct CloseOnExit {
    QDialog *dialog;
    std::function<void()> prepare;
    ~CloseOnExit()
    {
        if (dialog->isVisible()) {
            if (prepare)
                prepare();
            dialog->reject();
        }
    }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestPaletteWindows : public QObject {
    Q_OBJECT
public:
    TestPaletteWindows() { g_modalGuard = &m_guard; }
    ~TestPaletteWindows() override { g_modalGuard = nullptr; }

private:
    ModalGuard m_guard;
    std::unique_ptr<MainFixture> f;
    Answers answers;
    QString palettes() const { return f->path(QStringLiteral("data/palettes")); }
    QString testPalette() const { return palettes() + QStringLiteral("/Test Cotton.json"); }
    // Where saved palettes and exports go: the user's palettes folder.
    QString userPalettes() const { return f->userData() + QStringLiteral("/palettes"); }
    // Saving the shipped palette writes the user's copy.
    QString userTestPalette() const { return userPalettes() + QStringLiteral("/Test Cotton.json"); }

private slots:
    void init()
    {
        f = std::make_unique<MainFixture>();
        answers = Answers();
        answers.install();
        modalGuard().reset();
        modalGuard().timer.start();
    }
    void cleanup()
    {
        modalGuard().reset();
        f.reset();
        resetPalettePrompts();
    }

    // Edit palette ...: the chooser, then the editor on the chosen file; an
    // entry edited, OK, Save and Exit.
    void editPaletteFromMainWindow()
    {
        QAction *edit = f->w->commands().action(QStringLiteral("MenuEditPalette"));
        QVERIFY(edit->isEnabled());
        bool chooserSeen = false, editorSeen = false;
        onModal<TFChoosePalette>([&](TFChoosePalette *c) {
            chooserSeen = true;
            QVERIFY(c->PanelFilename->isHidden());
            QCOMPARE(c->selectedFileName(), QStringLiteral("Test Cotton.json"));  // the design's palette
            onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
                editorSeen = true;
                QCOMPARE(e->Grid->rowCount(), 6);
                QVERIFY(!e->BSave->isEnabled());
                e->Grid->setCurrentCell(2, 0);
                e->BEdit->click();
                QVERIFY(e->model.editing());
                QVERIFY(!e->Grid->isEnabled());
                e->ENumber->setText(QStringLiteral("9999"));
                e->ERGB->setText(QStringLiteral("$123456"));
                e->EColorDE->setText(QStringLiteral("Tiefblau"));
                e->BOK->click();
                QVERIFY(e->model.viewing());
                QVERIFY(e->BSave->isEnabled());
                e->BSave->click();
                e->BExit->click();
            });
            c->BOK->click();
        });
        edit->trigger();
        QVERIFY(chooserSeen);
        QVERIFY(editorSeen);
        QCOMPARE(answers.messages, QStringList{QStringLiteral("Palette saved successfully")});
        QVERIFY(answers.questions.isEmpty());  // nothing unsaved when leaving
        // The shipped palette stays as it was; the user's copy holds the edit.
        const TPaletteDocument doc = readPalette(userPalettes() + QStringLiteral("/Test Cotton.json"));
        QCOMPARE(readPalette(testPalette()).entries[2].colorID, QStringLiteral("302"));
        QCOMPARE(doc.entries[2].colorID, QStringLiteral("9999"));
        QCOMPARE(doc.entries[2].matchColor, TColor32(0x563412));
        QCOMPARE(doc.entries[2].colorNameDE, QStringLiteral("Tiefblau"));
        QCOMPARE(doc.entries[1], readPalette(testPalette()).entries[1]);
    }

    // Return (or the keypad's Enter) in the chooser's list confirms it as OK
    // does, with the row the list's own keys chose: the editor opens on that
    // palette. The list sits in a group box, which some platform themes let
    // take Return as a press on a button (the program's runs under the GTK
    // theme check this).
    void returnConfirmsChooser_data()
    {
        QTest::addColumn<QString>("typed");  // keys for the list first: "down" is the arrow key, else letters
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");
        QTest::newRow("Return, the design's palette") << QString() << int(Qt::Key_Return)
                                                      << QStringLiteral("Test Cotton.json");
        QTest::newRow("Return after the arrow key") << QStringLiteral("down") << int(Qt::Key_Return)
                                                    << QStringLiteral("Zinc Linen.json");
        QTest::newRow("Enter after the arrow key") << QStringLiteral("down") << int(Qt::Key_Enter)
                                                   << QStringLiteral("Zinc Linen.json");
        QTest::newRow("Return after typing a name") << QStringLiteral("mo") << int(Qt::Key_Return)
                                                    << QStringLiteral("Moss Wool.json");
    }
    void returnConfirmsChooser()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, opened);
        const TPaletteDocument doc = readPalette(testPalette());
        for (const QString &name : {QStringLiteral("Amber Silk"), QStringLiteral("Moss Wool"), QStringLiteral("Zinc Linen")}) {
            TPaletteGeneral g = doc.general;
            g.fullName = name;
            SavePaletteFile(palettes(), name, g, doc.entries);
        }
        QString openedFile;
        bool chooserSeen = false;
        onModal<TFChoosePalette>([&](TFChoosePalette *c) {
            chooserSeen = true;
            CloseOnExit guard{c, {}};
            c->activateWindow();
            QTRY_VERIFY(c->isActiveWindow());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c->ListView1));
            QCOMPARE(c->ListView1->topLevelItemCount(), 4);
            QCOMPARE(c->selectedFileName(), QStringLiteral("Test Cotton.json"));
            if (typed == QLatin1String("down"))
                QTest::keyClick(c->ListView1, Qt::Key_Down);
            else
                QTest::keyClicks(c->ListView1, typed);
            QCOMPARE(c->selectedFileName(), opened);
            onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
                openedFile = e->EPaletteFileName->text();
                e->BExit->click();
            });
            QTest::keyClick(c->ListView1, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        });
        f->w->commands().action(QStringLiteral("MenuEditPalette"))->trigger();
        QVERIFY(chooserSeen);
        QCOMPARE(openedFile, opened);
    }

    // New palette ...: an entry added, Save goes through the chooser and tells
    // that the palette is offered at once.
    void newPaletteFromMainWindow()
    {
        bool done = false;
        onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
            QCOMPARE(e->EPaletteFileName->text(), QStringLiteral("New Palette.json"));
            QVERIFY(e->model.Palette.isEmpty());
            e->BInsertNew->click();
            e->ENumber->setText(QStringLiteral("1"));
            e->ERGB->setText(QStringLiteral("$FF0000"));
            e->BOK->click();
            QCOMPARE(e->model.Palette.size(), 1);
            onModal<TFChoosePalette>([&](TFChoosePalette *c) {
                QVERIFY(!c->PanelFilename->isHidden());
                QCOMPARE(c->EPaletteFullName->text(), QStringLiteral("New Palette"));
                // Another file's name and version: OK stays disabled.
                c->EPaletteFullName->setText(QStringLiteral(" Test Cotton "));
                QVERIFY(!c->BOK->isEnabled());
                QVERIFY(c->lbNeedToChangeNameOrVersion->isVisibleTo(c));
                c->EPaletteFullName->setText(QStringLiteral("Mine"));
                c->EPaletteFilename->setText(QStringLiteral("Mine"));
                QVERIFY(c->BOK->isEnabled());
                c->BOK->click();
            });
            e->BSave->click();
            QCOMPARE(e->EPaletteFileName->text(), QStringLiteral("Mine.json"));
            e->BExit->click();
            done = true;
        });
        f->w->commands().action(QStringLiteral("MenuNewPalette"))->trigger();
        QVERIFY(done);
        QCOMPARE(answers.messages, QStringList{QStringLiteral("Palette saved successfully")});
        const TPaletteDocument doc = readPalette(userPalettes() + QStringLiteral("/Mine.json"));
        QVERIFY(!QFile::exists(palettes() + QStringLiteral("/Mine.json")));
        QVERIFY(StitchDoc->ColorPalettes.contains(QStringLiteral("Mine v1.0")));  // offered at once
        QCOMPARE(doc.general.fullName, QStringLiteral("Mine"));
        QCOMPARE(doc.entries.size(), 1);
        QCOMPARE(doc.entries[0].matchColor, TColor32(0x0000FF));
    }

    // Save, and Exit answered with Yes, while an inserted duplicate is still
    // open: the entry goes through OK's checks first. Refused, nothing is
    // written and the entry stays open as typed; accepted, the file holds it.
    void saveFinishesTheOpenEntry_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("Save") << false;
        QTest::newRow("Exit, Yes") << true;
    }
    void saveFinishesTheOpenEntry()
    {
        QFETCH(bool, byExit);
        const QByteArray before = fileBytes(testPalette());
        bool done = false;
        onModal<TFChoosePalette>([&](TFChoosePalette *c) {
            onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
                CloseOnExit closer{e, [&] { answers.close = YesNoCancel::No; }};
                e->Grid->setCurrentCell(2, 0);
                e->BDuplicate->click();
                QVERIFY(e->model.editing());
                QCOMPARE(e->ENumber->text(), QStringLiteral("302"));
                e->EColorEN->setText(QStringLiteral("Copy"));
                answers.close = YesNoCancel::Yes;
                (byExit ? e->BExit : e->BSave)->click();
                QVERIFY(e->isVisible());
                QVERIFY(e->model.editing());
                QCOMPARE(e->EColorEN->text(), QStringLiteral("Copy"));
                QCOMPARE(answers.messages.last(),
                         QStringLiteral("A color with the same Color Order Number and Series already exists."));
                QCOMPARE(fileBytes(testPalette()), before);
                QVERIFY(!QFile::exists(userTestPalette()));

                e->ENumber->setText(QStringLiteral("302a"));
                (byExit ? e->BExit : e->BSave)->click();
                QCOMPARE(e->isVisible(), !byExit);
                if (!byExit) {
                    QVERIFY(e->model.viewing());
                    QCOMPARE(answers.messages.last(), QStringLiteral("Palette saved successfully"));
                    e->BExit->click();
                }
                done = true;
            });
            c->BOK->click();
        });
        f->w->commands().action(QStringLiteral("MenuEditPalette"))->trigger();
        QVERIFY(done);
        // The duplicate kept its symbol: the question was asked and answered Yes.
        QVERIFY(answers.questions.contains(
            QStringLiteral("The Symbol+Variant combination is already in use, continue anyway?")));
        const TPaletteDocument doc = readPalette(userTestPalette());
        QCOMPARE(doc.entries.size(), 7);
        QCOMPARE(doc.entries[2].colorID, QStringLiteral("302"));
        QCOMPARE(doc.entries[3].colorID, QStringLiteral("302a"));
        QCOMPARE(doc.entries[3].colorNameEN, QStringLiteral("Copy"));
        QCOMPARE(doc.entries[3].matchColor, TColor32(MainFixture::Keys[2] + 1));
    }

    // Exit answered with Yes writes the palette; an entry typed into but not
    // yet taken by OK counts as a change, so Exit asks.
    void exitYesWritesTheFile()
    {
        bool done = false;
        onModal<TFChoosePalette>([&](TFChoosePalette *c) {
            onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
                CloseOnExit closer{e, [&] { answers.close = YesNoCancel::No; }};
                e->Grid->setCurrentCell(1, 0);
                e->BEdit->click();
                QVERIFY(!e->model.isPaletteChanged);
                e->EColorDE->setText(QStringLiteral("Grasgrün"));
                answers.close = YesNoCancel::Yes;
                e->BExit->click();
                done = !e->isVisible();
            });
            c->BOK->click();
        });
        f->w->commands().action(QStringLiteral("MenuEditPalette"))->trigger();
        QVERIFY(done);
        QCOMPARE(answers.questions.first(), QStringLiteral("Palette was changed. Save it now?"));
        QVERIFY(answers.messages.isEmpty());  // the Yes path saves quietly
        const TPaletteDocument doc = readPalette(userTestPalette());
        QCOMPARE(doc.entries.size(), 6);
        QCOMPARE(doc.entries[1].colorNameDE, QStringLiteral("Grasgrün"));
    }

    // While an entry is open the tools, which show the list anew, cannot run:
    // what was typed stays until OK or Cancel.
    void toolsWaitForTheEntryEdit()
    {
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        e->Grid->setCurrentCell(1, 0);
        QVERIFY(e->BitBtnTools->isEnabled());
        e->BEdit->click();
        e->ENumber->setText(QStringLiteral("777"));
        e->ERGB->setText(QStringLiteral("$123456"));
        QVERIFY(!e->BitBtnTools->isEnabled());
        bool toolsRan = false;
        QTimer::singleShot(0, this, [&] {
            if (auto *t = qobject_cast<TFPaletteTools *>(QApplication::activeModalWidget())) {
                toolsRan = true;
                t->reject();
            }
        });
        e->BitBtnToolsClick();
        QCoreApplication::processEvents();
        QVERIFY(!toolsRan);
        QCOMPARE(e->ENumber->text(), QStringLiteral("777"));
        QCOMPARE(e->ERGB->text(), QStringLiteral("$123456"));
        QVERIFY(e->model.editing());
        e->BCancel->click();
        QVERIFY(e->BitBtnTools->isEnabled());
        answers.close = YesNoCancel::No;
        e->close();
    }

    // The steppers show the selected colour panel's values: red, green, blue
    // and the brightness (the strongest component), for the entry of every row.
    void steppersShowTheColour_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("values");  // brightness, red, green, blue
        QTest::newRow("red") << 0 << QList<int>{255, 255, 0, 0};
        QTest::newRow("green") << 1 << QList<int>{160, 0, 160, 0};
        QTest::newRow("orange") << 3 << QList<int>{255, 255, 192, 0};
        QTest::newRow("purple") << 4 << QList<int>{128, 128, 0, 128};
    }
    void steppersShowTheColour()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, values);
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        e->Grid->setCurrentCell(row, 0);
        const QList<Stepper *> steppers = {e->udBrightness, e->udRed, e->udGreen, e->udBlue};
        auto shown = [&] {
            QList<int> v;
            for (Stepper *s : steppers)
                v << s->value();
            return v;
        };
        QCOMPARE(shown(), values);
        // The arrows step the open entry's colour, and the values follow.
        e->BEdit->click();
        e->udGreen->upButton()->click();
        QCOMPARE(shown()[2], std::min(255, values[2] + 3));
        e->udBrightness->downButton()->click();
        int r = values[1], g = std::min(255, values[2] + 3), b = values[3];
        StepBrightness(r, g, b, false);
        QCOMPARE(shown(), (QList<int>{std::max({r, g, b}), r, g, b}));
        QCOMPARE(e->ERGB->text(), RGBText(TColor::fromRgb(r, g, b)));
        e->BCancel->click();
        e->hide();
    }

    // The backup notes beside the series-wide changes wrap into a column
    // 160 pixels wide, wider where one word needs more: no word is cut.
    void backupNotesShowTheirWords_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("desktop font") << 0;
        QTest::newRow("large font") << 24;
    }
    void backupNotesShowTheirWords()
    {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        if (pointSize > 0) {
            QFont large = before;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        TFSymbolVariantChanger changer(f->w.get());
        TFRealPreSymbolsChange symbols(f->w.get());
        TFPaletteImportDlg import(f->w.get());
        for (QDialog *d : std::initializer_list<QDialog *>{&changer, &symbols, &import}) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QLabel *note = nullptr;
            for (QLabel *l : d->findChildren<QLabel *>())
                if (l->text().startsWith(QLatin1String("Important:")))
                    note = l;
            QVERIFY2(note, d->metaObject()->className());
            int widest = 0;
            for (const QString &word : note->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                widest = std::max(widest, note->fontMetrics().horizontalAdvance(word));
            QVERIFY2(note->contentsRect().width() >= widest, qPrintable(QStringLiteral("%1 < %2").arg(note->width()).arg(widest)));
            QVERIFY(note->height() >= note->heightForWidth(note->width()));
            if (widest <= 160)
                QCOMPARE(note->width(), 160);
            else
                QVERIFY(pointSize > 0);
            d->reject();
        }
    }

    // The list's headings are never cut off; columns keep their designed
    // width where that is wider.
    void listHeadingsFit()
    {
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        QHeaderView *h = e->Grid->horizontalHeader();
        const QFontMetrics fm(h->font());
        for (int c = 0; c < 7; ++c) {
            const QString text = e->Grid->horizontalHeaderItem(c)->text();
            const int room = textroom::headerTitle(h, c), need = fm.horizontalAdvance(text);
            QVERIFY2(room >= need, qPrintable(QStringLiteral("%1: %2 of %3 px").arg(text).arg(room).arg(need)));
        }
        QCOMPARE(e->Grid->columnWidth(0), 110);
        e->hide();
    }

    // Change character ...: enabled once the drawing colour has stitches; the
    // chosen symbol becomes the colour's.
    void changeCharacterFromMainWindow()
    {
        QAction *change = f->w->commands().action(QStringLiteral("MenuChangecharacter"));
        StitchDoc->setDrawcolor(MainFixture::key(0));
        QVERIFY(!change->isEnabled());
        f->w->design().updatePixel(1, 1, MainFixture::key(0), false);
        StitchDoc->setDrawcolor(MainFixture::key(0));
        QVERIFY(change->isEnabled());
        bool seen = false;
        onModal<TFChangeCharacter>([&](TFChangeCharacter *c) {
            seen = true;
            QVERIFY(!c->AllowUsedSymbols());
            QCOMPARE(c->Grid->currentIndex(), 0);  // the colour's own symbol
            QVERIFY(!c->BOK->isEnabled());
            c->Grid->setCurrentIndex(40);
            QVERIFY(c->BOK->isEnabled());
            c->Grid->setCurrentIndex(600);  // beyond the set
            QVERIFY(!c->BOK->isEnabled());
            c->Grid->setCurrentIndex(40);
            c->BOK->click();
        });
        change->trigger();
        QVERIFY(seen);
        QCOMPARE(f->w->colors().colors().find(MainFixture::key(0))->symbolIndex, 40);
        QVERIFY(f->errors.isEmpty());
    }

    // The editor's entry controls and list commands on the window itself.
    void editorEntryControls()
    {
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        e->Grid->setCurrentCell(1, 0);
        e->BEdit->click();
        e->ERGB->setText(QStringLiteral("$640001"));
        QCOMPARE(e->PanelColor->color(), TColor::fromRgb(0x64, 0, 1));
        e->udBrightness->stepBy(1);
        QCOMPARE(e->ERGB->text(), QStringLiteral("$660002"));
        e->udRed->stepBy(-1);
        QCOMPARE(e->ERGB->text(), QStringLiteral("$630002"));
        e->ERGB->setText(QStringLiteral("$FF80"));  // incomplete: nothing changes
        QCOMPARE(e->PanelColor->color(), TColor::fromRgb(0x63, 0, 2));
        // A colour another entry has shows the warning at once.
        e->ERGB->setText(QStringLiteral("$FF0000"));
        QVERIFY(e->LabelWarningRGB->isVisibleTo(e));
        e->ERGB->setText(QStringLiteral("$630002"));
        QVERIFY(!e->LabelWarningRGB->isVisibleTo(e));

        // The symbol chooser allows taken symbols here and reports them.
        onModal<TFChangeCharacter>([](TFChangeCharacter *c) {
            QVERIFY(c->AllowUsedSymbols());
            c->Grid->setCurrentIndex(3);
            QVERIFY(c->BOK->isEnabled());
            QVERIFY(c->SelectedSymbolUsed());
            c->Grid->setCurrentIndex(50);
            c->BOK->click();
        });
        e->btnChangeSymbol->click();
        QCOMPARE(e->ComboBoxSymbol->currentIndex(), 50);
        e->ComboBoxSymboVariant->setCurrentIndex(3);
        QVERIFY(ColorKey(e->PanelSymbolVariantColor->color()) != AutoVariantColor);
        e->ComboBoxSymboVariant->setCurrentIndex(0);
        QCOMPARE(ColorKey(e->PanelSymbolVariantColor->color()), AutoVariantColor);
        e->btnAutoSetSymbolColor->click();
        QCOMPARE(e->PanelSymbolColor->color(), TColor(0xFFFFFF));
        e->btnChangeSymbolBackgroundColor->click();
        QCOMPARE(e->PanelSymbolBackgroundColor->color(), TColor::fromRgb(1, 2, 3));

        // A colour from a picture: only while editing, averaged under the cursor.
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        e->showPicture(picture, QStringLiteral("test"));
        e->CursorSize->setValue(4);
        e->Image->picked(0, 0);
        QCOMPARE(e->PanelColor->color(), TColor::fromRgb(10, 200, 30));
        e->captureScreen = [] { return QImage(); };
        e->btnTakeScreenShot->click();
        QCOMPARE(answers.messages.last(), QStringLiteral("Screenshot interrupted or nothing selected."));

        e->BOK->click();
        QVERIFY(e->model.viewing());
        QCOMPARE(e->model.Palette[1].matchColor, TColor32(0x1EC80A));
        QCOMPARE(e->model.Palette[1].symbolIndex, 50);

        // New then Cancel leaves the list as it was; Up, Down and Move to bottom.
        e->BInsertNew->click();
        QCOMPARE(e->model.Palette.size(), 7);
        e->BCancel->click();
        QCOMPARE(e->model.Palette.size(), 6);
        e->Grid->setCurrentCell(0, 0);
        QVERIFY(!e->BUp->isEnabled());
        e->BDown->click();
        QCOMPARE(e->model.Palette[1].colorID, QStringLiteral("300"));
        e->BUp->click();
        e->ButtonMoveToBottom->click();
        QCOMPARE(e->model.Palette.last().colorID, QStringLiteral("300"));
        e->BDuplicate->click();
        e->BCancel->click();
        e->Grid->setCurrentCell(5, 0);
        e->BDelete->click();
        QCOMPARE(e->model.Palette.size(), 5);
        e->cbFilterActiveOnly->setChecked(true);
        e->cbFilterActiveOnly->setChecked(false);
        e->ComboSort->setCurrentIndex(2);
        e->ComboSortChange();

        // Closing with changes asks; Cancel keeps the editor open, No closes without writing.
        const QByteArray before = [&] {
            QFile file(testPalette());
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        answers.close = YesNoCancel::Cancel;
        e->close();
        QVERIFY(e->isVisible());
        answers.close = YesNoCancel::No;
        e->close();
        QVERIFY(!e->isVisible());
        QFile file(testPalette());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // The RGB field gives its colour to the selected colour panel and to
    // nothing else: the symbol background stays even where it had the main
    // colour, which the stepper and the colour wheel take along. OK stores the
    // typed colour and keeps every other colour of the entry.
    void rgbFieldSetsTheSelectedPanelOnly_data()
    {
        QTest::addColumn<int>("panel");     // 0 main, 1 and 2 the multi-colour panels
        QTest::addColumn<QString>("how");   // "type" the text, "red up", "wheel"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("rgb");  // the selected panel's colour after; empty: as before
        QTest::addColumn<bool>("backgroundFollows");
        QTest::newRow("main") << 0 << "type" << "$FF8000" << QList<int>{255, 128, 0} << false;
        QTest::newRow("lower case") << 0 << "type" << "$ff8001" << QList<int>{255, 128, 1} << false;
        QTest::newRow("first character not looked at") << 0 << "type" << "X00FF00" << QList<int>{0, 255, 0} << false;
        QTest::newRow("5 characters") << 0 << "type" << "$FF80" << QList<int>{} << false;
        QTest::newRow("not hexadecimal") << 0 << "type" << "$GG0000" << QList<int>{} << false;
        QTest::newRow("multi 1") << 1 << "type" << "$102030" << QList<int>{16, 32, 48} << false;
        QTest::newRow("multi 2") << 2 << "type" << "$A0B0C0" << QList<int>{160, 176, 192} << false;
        QTest::newRow("R stepper") << 0 << "red up" << "" << QList<int>{3, 160, 0} << true;
        // The wheel's colour is whatever its geometry gives; it is read back.
        QTest::newRow("colour wheel") << 0 << "wheel" << "" << QList<int>{} << true;
    }
    void rgbFieldSetsTheSelectedPanelOnly()
    {
        QFETCH(int, panel);
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QList<int>, rgb);
        QFETCH(bool, backgroundFollows);
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        CloseOnExit closer{e, [&] { answers.close = YesNoCancel::No; }};
        e->Grid->setCurrentCell(1, 0);  // green (0, 160, 0)
        e->BEdit->click();
        e->cbMultiColor->setChecked(true);
        ColorBox *const panels[] = {e->PanelColor, e->PanelColorMulti1, e->PanelColorMulti2,
                                    e->PanelSymbolColor, e->PanelSymbolBackgroundColor, e->PanelSymbolVariantColor};
        QTest::mouseClick(panels[panel], Qt::LeftButton);
        QCOMPARE(e->SelectedColorPanel(), panels[panel]);
        e->btnAutoSetSymbolBackgroundColor->click();
        QCOMPARE(e->PanelSymbolBackgroundColor->color(), TColor::fromRgb(0, 160, 0));
        QList<TColor> before;
        for (ColorBox *b : panels)
            before << b->color();
        // What OK would store had nothing been changed.
        const TColorInfo entryBefore = e->CollectEntryFromControls();

        if (how == QLatin1String("type")) {
            e->ERGB->setFocus();
            e->ERGB->selectAll();
            QTest::keyClicks(e->ERGB, typed);
            QCOMPARE(e->ERGB->text(), typed);
        } else if (how == QLatin1String("red up")) {
            e->udRed->upButton()->click();
        } else {
            const QRect r = e->ColorPickerGTK1->rect();
            const int radius = std::min(r.width(), r.height()) / 2 - 4;
            QTest::mouseClick(e->ColorPickerGTK1, Qt::LeftButton, {}, r.center() + QPoint(radius / 2, 0));
        }

        QList<TColor> after = before;
        TColor wanted = rgb.isEmpty() ? before[panel] : TColor::fromRgb(rgb[0], rgb[1], rgb[2]);
        if (how == QLatin1String("wheel")) {
            wanted = e->ColorPickerGTK1->color();
            QVERIFY(wanted != before[panel]);
        }
        after[panel] = wanted;
        if (backgroundFollows)
            after[4] = wanted;
        for (int i = 0; i < 6; ++i)
            QCOMPARE(panels[i]->color(), after[i]);
        QCOMPARE(e->ColorPickerGTK1->color(), wanted);

        // OK stores the entry: the colours of the panels, nothing else changed.
        e->BOK->click();
        QVERIFY(e->model.viewing());
        TColorInfo expected = entryBefore;
        expected.matchColor = ColorKey(after[0]);
        expected.colorMulti1 = ColorKey(after[1]);
        expected.colorMulti2 = ColorKey(after[2]);
        expected.symbolBackgroundColor = ColorKey(after[4]);
        QCOMPARE(e->model.Palette[1], expected);
        QCOMPARE(e->model.Palette[1].symbolColor, TColor32(0xFFFFFF));
        answers.close = YesNoCancel::No;
        e->close();
    }

    // The live warnings below the entry: each shows exactly while its clash
    // with another entry exists, the entry itself passed over. Numbers are
    // compared without surrounding blanks and letter case, and only within
    // their series; a symbol only together with its variant.
    void liveWarnings_data()
    {
        QTest::addColumn<QString>("start");  // "view", "edit", "duplicate" or "new" on the row
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("number");  // typed; null: as it is
        QTest::addColumn<int>("series");      // chosen series ID; -1: as it is
        QTest::addColumn<int>("symbol");      // chosen symbol; -1: as it is
        QTest::addColumn<int>("variant");     // chosen variant; -1: as it is
        QTest::addColumn<QStringList>("shown");
        const QString symbol = QStringLiteral("Symbol + Variant combination already in use!");
        const QString number = QStringLiteral("Color Number + Series combination already in use!");
        const QString empty = QStringLiteral("Color Number is empty. Enter a valid order number.");
        const QString keep;
        // The entries: number, series, symbol, variant (see the test).
        //   0: "302" 0 0 0   1: "301" 0 1 0   2: "302" 0 1 0
        //   3: "B5200" 0 3 0   4: " b5200 " 1 4 0   5: "305" 0 5 2
        QTest::newRow("view: symbol and number taken") << "view" << 2 << keep << -1 << -1 << -1
                                                       << QStringList{symbol, number};
        QTest::newRow("view: symbol taken") << "view" << 1 << keep << -1 << -1 << -1 << QStringList{symbol};
        QTest::newRow("view: number taken") << "view" << 0 << keep << -1 << -1 << -1 << QStringList{number};
        QTest::newRow("view: same number in another series") << "view" << 4 << keep << -1 << -1 << -1
                                                             << QStringList{};
        QTest::newRow("view: free") << "view" << 3 << keep << -1 << -1 << -1 << QStringList{};
        QTest::newRow("edit: own values") << "edit" << 3 << keep << -1 << -1 << -1 << QStringList{};
        QTest::newRow("edit: own number in lower case") << "edit" << 3 << "b5200" << -1 << -1 << -1
                                                        << QStringList{};
        QTest::newRow("edit: number of another entry") << "edit" << 3 << "301" << -1 << -1 << -1
                                                       << QStringList{number};
        QTest::newRow("edit: number in other letter case") << "edit" << 5 << "b5200" << -1 << -1 << -1
                                                           << QStringList{number};
        QTest::newRow("edit: number with blanks") << "edit" << 5 << "  B5200 " << -1 << -1 << -1
                                                  << QStringList{number};
        QTest::newRow("edit: longer number") << "edit" << 5 << "B52000" << -1 << -1 << -1 << QStringList{};
        QTest::newRow("edit: other's number padded, its series") << "edit" << 5 << "B5200" << 1 << -1 << -1
                                                                 << QStringList{number};
        QTest::newRow("edit: number in a third series") << "edit" << 5 << "B5200" << 2 << -1 << -1
                                                        << QStringList{};
        QTest::newRow("edit: series changed onto a taken number") << "edit" << 4 << keep << 0 << -1 << -1
                                                                  << QStringList{number};
        QTest::newRow("edit: empty number") << "edit" << 3 << "" << -1 << -1 << -1 << QStringList{empty};
        QTest::newRow("edit: blank number") << "edit" << 3 << "   " << -1 << -1 << -1 << QStringList{empty};
        QTest::newRow("edit: symbol of another entry") << "edit" << 3 << keep << -1 << 0 << -1
                                                       << QStringList{symbol};
        QTest::newRow("edit: symbol of another entry, other variant") << "edit" << 3 << keep << -1 << 5 << 0
                                                                      << QStringList{};
        QTest::newRow("edit: symbol and variant of another entry") << "edit" << 3 << keep << -1 << 5 << 2
                                                                   << QStringList{symbol};
        QTest::newRow("edit: shared symbol, variant changed") << "edit" << 1 << keep << -1 << -1 << 1
                                                              << QStringList{};
        QTest::newRow("edit: shared symbol kept") << "edit" << 1 << keep << -1 << -1 << -1
                                                  << QStringList{symbol};
        QTest::newRow("duplicate") << "duplicate" << 3 << keep << -1 << -1 << -1 << QStringList{symbol, number};
        QTest::newRow("duplicate, number changed") << "duplicate" << 3 << "B5201" << -1 << -1 << -1
                                                   << QStringList{symbol};
        QTest::newRow("new") << "new" << 5 << keep << -1 << -1 << -1 << QStringList{empty};
        QTest::newRow("new, number typed") << "new" << 5 << "301" << -1 << -1 << -1 << QStringList{number};
    }
    void liveWarnings()
    {
        QFETCH(QString, start);
        QFETCH(int, row);
        QFETCH(QString, number);
        QFETCH(int, series);
        QFETCH(int, symbol);
        QFETCH(int, variant);
        QFETCH(QStringList, shown);
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        CloseOnExit closer{e, [&] { answers.close = YesNoCancel::No; }};
        struct Values {
            const char *number;
            int series, symbol, variant;
        };
        const Values values[6] = {{"302", 0, 0, 0}, {"301", 0, 1, 0},      {"302", 0, 1, 0},
                                  {"B5200", 0, 3, 0}, {" b5200 ", 1, 4, 0}, {"305", 0, 5, 2}};
        for (int i = 0; i < 6; ++i) {
            TColorInfo &c = e->model.Palette[i];
            c.colorID = QString::fromLatin1(values[i].number);
            c.colorSeriesMarker = values[i].series;
            c.colorSeries = values[i].series == 0 ? QStringLiteral("STD") : QStringLiteral("VAR");
            c.symbolIndex = values[i].symbol;
            c.symbolVariant = values[i].variant;
        }
        e->model.selectedRow = -1;
        e->paletteChangedOutside();
        e->Grid->setCurrentCell(row, 0);
        QCOMPARE(e->model.selectedRow, row);
        if (start == QLatin1String("edit"))
            e->BEdit->click();
        else if (start == QLatin1String("duplicate"))
            e->BDuplicate->click();
        else if (start == QLatin1String("new"))
            e->BInsertNew->click();
        QCOMPARE(e->model.editing(), start != QLatin1String("view"));
        if (!number.isNull()) {
            e->ENumber->setFocus();
            e->ENumber->selectAll();
            QTest::keyClick(e->ENumber, Qt::Key_Backspace);
            QTest::keyClicks(e->ENumber, number);
            QCOMPARE(e->ENumber->text(), number);
        }
        if (series >= 0)
            e->cbColorSeries->setCurrentIndex(e->cbColorSeries->findData(series));
        if (symbol >= 0)
            e->ComboBoxSymbol->setCurrentIndex(symbol);
        if (variant >= 0)
            e->ComboBoxSymboVariant->setCurrentIndex(variant);
        QStringList visible;
        for (QLabel *l : {e->LabelWarningSymbol, e->LabelWarningColorAndSeries, e->LabelWarningRGB,
                          e->LabelWarningColorNumberEmpty})
            if (l->isVisibleTo(e))
                visible << l->text();
        QCOMPARE(visible, shown);
        if (e->model.editing())
            e->BCancel->click();
        answers.close = YesNoCancel::No;
        e->close();
    }

    // Every command of the palette tools, on the editor's palette.
    void paletteTools()
    {
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        e->model.Palette[0].colorNameEN = QStringLiteral("Unsaved name");

        // An import file: one match (300, series 0) with a new English name.
        const QString importFile = f->path(QStringLiteral("import.json"));
        {
            QFile imp(importFile);
            QVERIFY(imp.open(QIODevice::WriteOnly));
            imp.write(R"({"Colors":[{"colorID":"300","colorNameEN":"Imported"},{"colorID":"300","colorSeriesMarker":4}]})");
        }
        bool toolsSeen = false;
        onModal<TFPaletteTools>([&](TFPaletteTools *t) {
            toolsSeen = true;
            t->btnExportAsCsv->click();
            QVERIFY(QFile::exists(userPalettes() + QStringLiteral("/Test Cotton.csv")));
            QFile csv(userPalettes() + QStringLiteral("/Test Cotton.csv"));
            csv.open(QIODevice::ReadOnly);
            QVERIFY(csv.readAll().contains("Unsaved name"));  // the editor's state, not the file

            answers.openFile = userPalettes() + QStringLiteral("/Test Cotton.csv");
            answers.saveFile = palettes() + QStringLiteral("/Converted");
            t->btnCsvLegendToJson->click();
            QCOMPARE(readPalette(palettes() + QStringLiteral("/Converted.json")).entries.size(), 6);

            t->btnOptimizeSymbolColors->click();
            QVERIFY(e->model.isPaletteChanged);
            QCOMPARE(e->model.Palette[3].symbolColor, TColor32(0));

            onModal<TFPaletteImportDlg>([&](TFPaletteImportDlg *d) {
                d->cbImportNameEN->setChecked(true);
                answers.openFile = importFile;
                d->btnImportFromOtherPalette->click();
            });
            t->btnImportFromOtherPalette->click();
            QVERIFY(answers.messages.last().startsWith(
                QStringLiteral("Data imported and merged into your opened palette. (1/6)")));
            QCOMPARE(e->model.Palette[0].colorNameEN, QStringLiteral("Imported"));

            onModal<TFSymbolVariantChanger>([&](TFSymbolVariantChanger *d) {
                QCOMPARE(d->cbColorSeries->currentText().contains(QStringLiteral("STD")), true);
                d->ListViewAvailableSymbolVariants->topLevelItem(2)->setSelected(true);
                d->BitBtnExecute->click();
            });
            t->btnChangeSymbolVariants->click();  // closes the tools as well
        });
        e->BitBtnTools->click();
        QVERIFY(toolsSeen);
        for (const TColorInfo &c : e->model.Palette)
            QCOMPARE(c.symbolVariant, 2);

        onModal<TFPaletteTools>([&](TFPaletteTools *t) {
            onModal<TFRealPreSymbolsChange>([&](TFRealPreSymbolsChange *d) {
                d->cbRealPrevEffect->setCurrentIndex(d->cbRealPrevEffect->findText(QStringLiteral("Glow")));
                d->btnApplyChanges->click();
            });
            t->btnChangeRealPrvShape->click();
        });
        e->BitBtnTools->click();
        for (const TColorInfo &c : e->model.Palette)
            QCOMPARE(c.colorEffectGlitter, 4);
        QVERIFY(!answers.messages.join('\n').contains(QStringLiteral("ERROR")));
        answers.close = YesNoCancel::No;
        e->close();
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestPaletteWindows)
#include "tst_palettewindows.moc"
