#pragma once
// Names for screen readers. Every control is named by its own caption: a
// field by the label beside it (its buddy), a control without a caption (an
// arrow, a "..." button) by a name of its own. Both are the program's texts,
// translated with their window and again when the language changes.
class QLabel;
class QString;
class QWidget;

// The caption beside a field, naming it; its accelerator moves the focus to the field.
QLabel *FieldLabel(const QString &text, QWidget *field, QWidget *parent = nullptr);
// Names a control that shows no words of its own; the name is its hover text too.
void NameControl(const QString &name, QWidget *control);
