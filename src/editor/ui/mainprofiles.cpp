// The Profiles menu (which of the stored settings profiles is current) and the
// click handler of the Reopen items.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "document/object/stitch.h"
#include "editor/ui/mainactions.h"
#include "editor/ui/mainform.h"

namespace {
constexpr int TagEditNames = 100;
constexpr int TagFirstSeparator = 101;
constexpr int TagSecondSeparator = 102;

QString profileItemName(int n)
{
    return n == 0 ? QStringLiteral("MenuProfileStandard") : QStringLiteral("MenuProfileUser%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The tag of a Profiles item, or -1 when it carries none.
int tagOf(const QAction *a)
{
    bool ok = false;
    const int tag = a ? a->data().toInt(&ok) : -1;
    return ok ? tag : -1;
}
}  // namespace

void TFMain::SetUpProfileMenu()
{
    QMenu *menu = m_actions->menu(QStringLiteral("MenuProfiles"));
    if (!menu)
        return;
    // The items in menu order: the edit item, a separator, Standard, a separator, the user profiles.
    int separators = 0;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            a->setData(separators++ == 0 ? TagFirstSeparator : TagSecondSeparator);
    }
    if (QAction *edit = m_actions->action(QStringLiteral("MenuProfileEditNames")))
        edit->setData(TagEditNames);
    for (int n = 0; n < ProfileCount; ++n) {
        QAction *a = m_actions->action(profileItemName(n));
        if (!a)
            continue;
        a->setData(n);
        connect(a, &QAction::triggered, this, [this, a] {
            try {
                MenuProfileStandardClick(a);
            } catch (const std::exception &e) {
                showError(QString::fromUtf8(e.what()));
            }
        });
    }
}

void TFMain::MenuProfileStandardClick(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item || !StitchDoc)
        return;
    const int n = tagOf(item);
    if (n < 0 || n >= ProfileCount)
        return;
    if (n != StitchDoc->ProfileNumber()) {
        // The values of the profile being left are kept before the chosen one replaces them.
        StitchDoc->WriteProfileSettings(StitchDoc->ProfileNumber());
        StitchDoc->setProfileNumber(n);
        StitchDoc->ReadProfileSettings(n);
    }
    // Also after a click on the current profile: the menu unticked it on its own.
    SwitchProfileSettings();
}

void TFMain::SwitchProfileSettings()
{
    QMenu *menu = m_actions->menu(QStringLiteral("MenuProfiles"));
    if (!menu)
        return;
    const int current = StitchDoc ? StitchDoc->ProfileNumber() : 0;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const int tag = tagOf(a);
        if (tag == TagEditNames) {
            m_actions->setEnabled(a->objectName(), true);
            continue;
        }
        if (tag < 0 || tag >= ProfileCount)
            continue;
        a->setEnabled(true);
        a->setChecked(tag == current);
    }
}

void TFMain::UpdateProfileMenuCaptions()
{
    if (!StitchDoc)
        return;
    for (int n = 0; n < ProfileCount; ++n)
        if (QAction *a = m_actions->action(profileItemName(n)))
            a->setText(n == 0 ? QStringLiteral("Standard") : StitchDoc->GetProfileTitle(n));
}

void TFMain::MenuMRUClick(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item)
        return;
    const QString f = item->toolTip();
    // A file deleted since it was used: ignored without a message, the item stays.
    if (f.isEmpty() || !QFileInfo::exists(f))
        return;
    if (StitchDoc && !StitchDoc->Check())
        return;
    if (OpenFileReporting(f))
        MRUListInsert(f);
}
