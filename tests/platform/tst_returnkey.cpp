// Return and Enter typed in a dialog's controls reach its default button past
// the group boxes around them, whichever platform theme is set: the GTK theme
// lets a group box take them as a press on a button (the program's windows are
// run under that theme too, see the palette windows).
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/returnkey.h"

namespace {

// Counts the Return and Enter keys handed to a widget itself.
class KeySpy : public QObject {
public:
    int keys = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ++keys;
        }
        return false;
    }
};

// A list, a text field and a spin box in a group box, a text field in a box
// inside it, and a text field in a box with a check box; OK is the default.
struct Dialog {
    QDialog d;
    QGroupBox *outer, *inner, *checkable;
    QTreeWidget *list;
    QLineEdit *text, *nestedText, *checkedText;
    QSpinBox *spin;
    QPushButton *ok;
    KeySpy outerSpy, innerSpy, checkableSpy;

    Dialog()
    {
        auto *layout = new QVBoxLayout(&d);
        outer = new QGroupBox(QStringLiteral("Outer"), &d);
        auto *ol = new QVBoxLayout(outer);
        list = new QTreeWidget(outer);
        for (const char *name : {"Amber", "Moss", "Zinc"})
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(name)}));
        list->setCurrentItem(list->topLevelItem(1));
        text = new QLineEdit(outer);
        spin = new QSpinBox(outer);
        inner = new QGroupBox(QStringLiteral("Inner"), outer);
        auto *il = new QVBoxLayout(inner);
        nestedText = new QLineEdit(inner);
        il->addWidget(nestedText);
        for (QWidget *w : std::initializer_list<QWidget *>{list, text, spin, inner})
            ol->addWidget(w);
        checkable = new QGroupBox(QStringLiteral("Checkable"), &d);
        checkable->setCheckable(true);
        auto *cl = new QVBoxLayout(checkable);
        checkedText = new QLineEdit(checkable);
        cl->addWidget(checkedText);
        ok = new QPushButton(QStringLiteral("OK"), &d);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
        layout->addWidget(outer);
        layout->addWidget(checkable);
        layout->addWidget(ok);
        outer->installEventFilter(&outerSpy);
        inner->installEventFilter(&innerSpy);
        checkable->installEventFilter(&checkableSpy);
    }
    // Without a window manager (a display of the test's own) a window shown
    // is not made active by itself.
    bool open()
    {
        d.show();
        d.activateWindow();
        return QTest::qWaitForWindowActive(&d);
    }
    QWidget *control(const QString &name)
    {
        const std::pair<const char *, QWidget *> all[] = {{"list", list},
                                                          {"text", text},
                                                          {"spin", spin},
                                                          {"nested text", nestedText},
                                                          {"checked text", checkedText},
                                                          {"checkable box", checkable}};
        for (const auto &[n, w] : all)
            if (name == QLatin1String(n))
                return w;
        return nullptr;
    }
};

}  // namespace

class TestReturnKey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        InstallReturnKeyPassage();
        InstallReturnKeyPassage();  // once is enough: a second call adds nothing
    }

    void reachesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("list, Return") << QStringLiteral("list") << int(Qt::Key_Return);
        QTest::newRow("list, Enter") << QStringLiteral("list") << int(Qt::Key_Enter);
        QTest::newRow("text field") << QStringLiteral("text") << int(Qt::Key_Return);
        QTest::newRow("spin box") << QStringLiteral("spin") << int(Qt::Key_Return);
        QTest::newRow("text field in a box in a box") << QStringLiteral("nested text") << int(Qt::Key_Return);
        QTest::newRow("text field in a checkable box") << QStringLiteral("checked text") << int(Qt::Key_Return);
    }
    void reachesTheDefaultButton()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        Dialog t;
        QVERIFY(t.open());
        QWidget *w = t.control(control);
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        QTest::keyClick(w, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(t.d.result(), int(QDialog::Accepted));
        QVERIFY(!t.d.isVisible());
        // No box was handed the key, so none can take it for itself.
        QCOMPARE(t.outerSpy.keys, 0);
        QCOMPARE(t.innerSpy.keys, 0);
        QCOMPARE(t.checkableSpy.keys, 0);
        QVERIFY(t.checkable->isChecked());
        QCOMPARE(t.list->currentItem(), t.list->topLevelItem(1));
    }

    // A group box with the focus on its own check box is given the keys as
    // the theme means them for it.
    void focusedBoxKeepsTheKeys()
    {
        Dialog t;
        QVERIFY(t.open());
        t.checkable->setFocus();
        QTRY_VERIFY(t.checkable->hasFocus());
        QTest::keyClick(t.checkable, Qt::Key_Return);
        QCOMPARE(t.checkableSpy.keys, 1);
    }

    // The list keeps its own keys: the arrows and typing move in it.
    void listKeepsItsKeys()
    {
        Dialog t;
        QVERIFY(t.open());
        t.list->setFocus();
        QTRY_VERIFY(t.list->hasFocus());
        QTest::keyClick(t.list, Qt::Key_Down);
        QCOMPARE(t.list->currentItem()->text(0), QStringLiteral("Zinc"));
        QTest::keyClicks(t.list, QStringLiteral("am"));
        QCOMPARE(t.list->currentItem()->text(0), QStringLiteral("Amber"));
        QVERIFY(t.d.isVisible());
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestReturnKey)
#include "tst_returnkey.moc"
