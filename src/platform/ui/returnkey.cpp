#include "platform/ui/returnkey.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>

namespace {

class ReturnKeyPassage : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto *box = qobject_cast<QGroupBox *>(watched);
        if (!box || box->hasFocus())
            return false;
        // Kept from the box and left unanswered: the application hands an
        // unanswered key on to the box's parent, as the box itself does under
        // the other themes.
        e->ignore();
        return true;
    }
};

}  // namespace

void InstallReturnKeyPassage()
{
    const QString name = QStringLiteral("ReturnKeyPassage");
    auto *app = qApp;
    if (!app || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *passage = new ReturnKeyPassage(app);
    passage->setObjectName(name);
    app->installEventFilter(passage);
}
