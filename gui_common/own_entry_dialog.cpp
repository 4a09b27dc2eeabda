#include "gui_common/own_entry_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>
#include <utility>

namespace grymka::gui {

OwnEntryDialog::OwnEntryDialog(const QString& title, const QString& emoticon,
                               const QString& meaning, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      emoticonField_(new QLineEdit(this)),
      meaningField_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("ownEntryDialog"));
    setWindowTitle(title);
    emoticonField_->setObjectName(QStringLiteral("emoticonField"));
    meaningField_->setObjectName(QStringLiteral("meaningField"));
    // A line edit's own limit would cut a meaning at 32,767 characters; the dictionary keeps
    // any length. Lifted before the texts go in.
    const std::pair<QLineEdit*, const QString*> texts[] = {{emoticonField_, &emoticon},
                                                           {meaningField_, &meaning}};
    for (const auto& [field, text] : texts) {
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setText(*text);
        field->setCursorPosition(0);
    }
    meaningField_->setMinimumWidth(280);

    auto* fields = new QFormLayout;
    auto* emoticonLabel = new QLabel(QStringLiteral("&Grymka"), this);
    emoticonLabel->setBuddy(emoticonField_);
    auto* meaningLabel = new QLabel(QStringLiteral("&Objaśnienie"), this);
    meaningLabel->setBuddy(meaningField_);
    fields->addRow(emoticonLabel, emoticonField_);
    fields->addRow(meaningLabel, meaningField_);

    // Polish captions of our own: the program may run where Qt's translations are missing.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A new entry starts with the emoticon; a change of a known one with its meaning.
    (emoticon.isEmpty() ? emoticonField_ : meaningField_)->setFocus();
}

QString OwnEntryDialog::emoticon() const {
    return emoticonField_->text();
}

QString OwnEntryDialog::meaning() const {
    return meaningField_->text();
}

}  // namespace grymka::gui
