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
    names.sort();
    return names;
}
