#pragma once

#include <QDialog>

class QLineEdit;

namespace grymka::gui {

// The small dialog that asks for one own entry: the emoticon ("Grymka") and its meaning
// ("Objaśnienie"), with OK and Anuluj; QtToolkit::askOwnEntry shows it. It only collects the two
// texts; whether they make an entry is the dictionary's call, made by the caller after OK.
class OwnEntryDialog final : public QDialog {
    Q_OBJECT
public:
    OwnEntryDialog(const QString& title, const QString& emoticon, const QString& meaning,
                   QWidget* parent = nullptr);

    QString emoticon() const;
    QString meaning() const;

private:
    QLineEdit* emoticonField_;
    QLineEdit* meaningField_;
};

}  // namespace grymka::gui
