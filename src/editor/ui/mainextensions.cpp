/*
 * Keeps process-wide registries, each a function-local static: command handlers keyed by name,
 * plus a single new-design dialog, picture viewer and wizard recall. Registering a name already
 * present replaces its handler, and looking up an absent name yields an empty function. The
 * getters return copies of whatever was last set, which stay empty until something is set.
 */
#include "editor/ui/mainextensions.h"

#include <QHash>

namespace {

QHash<QString, MainCommandHandler> &handlers()
{
    static QHash<QString, MainCommandHandler> h;
    return h;
}

}  // namespace

void RegisterMainCommand(const QString &name, MainCommandHandler handler)
{
    handlers().insert(name, std::move(handler));
}

MainCommandHandler MainCommandHandlerOf(const QString &name)
{
    return handlers().value(name);
}

QStringList RegisteredMainCommands()
{
    QStringList names = handlers().keys();
    // Sorted so that the list does not depend on the hash's iteration order.
    names.sort();
    return names;
}

namespace {

NewDesignDialog &newDesignDialog()
{
    static NewDesignDialog d;
    return d;
}

PictureViewer &pictureViewer()
{
    static PictureViewer v;
    return v;
}

MainCommandHandler &wizardRecall()
{
    static MainCommandHandler h;
    return h;
}

}  // namespace

void RegisterNewDesignDialog(NewDesignDialog dialog) { newDesignDialog() = std::move(dialog); }
NewDesignDialog RegisteredNewDesignDialog() { return newDesignDialog(); }
void RegisterPictureViewer(PictureViewer viewer) { pictureViewer() = std::move(viewer); }
PictureViewer RegisteredPictureViewer() { return pictureViewer(); }
void RegisterWizardRecall(MainCommandHandler handler) { wizardRecall() = std::move(handler); }
MainCommandHandler RegisteredWizardRecall() { return wizardRecall(); }
