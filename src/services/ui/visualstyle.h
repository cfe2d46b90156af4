#pragma once
// The program's visual styles: "Windows" is the plain system look; the others
// are style sheets carried as resources.
#include <QString>
#include <QStringList>
#include <functional>

class QStyle;

namespace visualstyle {

QStringList StyleNames();  // "Windows", "Windows10 Blue", "Windows10 SlateGray", "Iceberg Classico"
QString ActiveStyleName();
// The desktop's own style under the sheets: sheets that give a widget a frame
// leave parts of it (a closed list's text) to this style's geometry.
QStyle *BaseStyle();
// Makes the style active; on failure shows its own message and keeps the active style.
bool SetActiveStyle(const QString &name);
// Tests record the style service's message instead of showing it.
void SetErrorReporter(std::function<void(const QString &)> reporter);

}  // namespace visualstyle
