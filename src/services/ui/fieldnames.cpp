/*
 * Two helpers for accessible names: one makes a caption label that is the buddy of its field, and
 * the other names a control and uses that name as its tooltip when it has none.
 */
#include "services/ui/fieldnames.h"

#include <QLabel>

QLabel *FieldLabel(const QString &text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

void NameControl(const QString &name, QWidget *control)
{
    control->setAccessibleName(name);
    // An existing tooltip is kept, so a more specific hover text set earlier is not overwritten.
    if (control->toolTip().isEmpty())
        control->setToolTip(name);
}
