/*
 * Builds the modal insert dialog: a rows-or-columns radio pair and a count from 1 to 32767, with
 * OK and Cancel. After exec, the caller reads the choice through rows() and amount(). The controls
 * are translated again on every showing.
 */
#include "editor/ui/insertform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "services/ui/translationmanagervcl.h"

TFInsert::TFInsert(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FInsert"));
    setWindowTitle(QStringLiteral("Insert row/column"));
    setModal(true);

    GroupBox = new QGroupBox(this);
    RadioRows = new QRadioButton(QStringLiteral("Row(s)"), GroupBox);
    RadioRows->setObjectName(QStringLiteral("RadioRows"));
    RadioColumns = new QRadioButton(QStringLiteral("Column(s)"), GroupBox);
    RadioColumns->setObjectName(QStringLiteral("RadioColumns"));
    // Rows is the default, so rows() has an answer before the user picks.
    RadioRows->setChecked(true);
    auto *group = new QVBoxLayout(GroupBox);
    group->addWidget(RadioRows);
    group->addWidget(RadioColumns);

    LabelAmount = new QLabel(QStringLiteral("Amount :"), this);
    EditAmount = new QSpinBox(this);
    EditAmount->setObjectName(QStringLiteral("EditAmount"));
    // The minimum of 1 means amount() never returns 0.
    EditAmount->setRange(1, 32767);
    EditAmount->setValue(1);
    // The label's mnemonic moves focus to the count edit.
    LabelAmount->setBuddy(EditAmount);
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(LabelAmount);
    amountRow->addWidget(EditAmount, 1);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape rejects as well
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(GroupBox);
    lay->addLayout(amountRow);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog
}

bool TFInsert::rows() const { return RadioRows->isChecked(); }
int TFInsert::amount() const { return EditAmount->value(); }

void TFInsert::FormShow()
{
    if (auto *tm = TTranslationManagerVcl::Instance())
        tm->TranslateUI(this);
}

// Translates before the base handler, so the dialog appears already translated each time it opens.
void TFInsert::showEvent(QShowEvent *e)
{
    FormShow();
    QDialog::showEvent(e);
}
