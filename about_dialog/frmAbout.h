#pragma once

// The About dialog: the program's title, version, description and freeware note, with OK and
// "&Info o systemie". Each opening builds a new dialog (Form_Load writes the version) and
// closing destroys it. "&Info o systemie" runs the launcher's StartSysInfo: the registry, the
// file search and the program start come from the platform (or from a test), while the message
// goes through Toolkit like every other box of the program.

#include <QDialog>
#include <memory>

#include "sysinfo/sysinfo.h"

class QLabel;
class QPushButton;

namespace grymka::gui {

class Toolkit;

class frmAbout final : public QDialog {
    Q_OBJECT
public:
    // With the platform's registry, file search and program start.
    explicit frmAbout(Toolkit& toolkit, QWidget* parent = nullptr);
    // With services of the caller's, which must outlive the dialog.
    frmAbout(Toolkit& toolkit, sysinfo::Registry& registry, sysinfo::FileFinder& files,
             sysinfo::ProgramStarter& starter, QWidget* parent = nullptr);
    ~frmAbout() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Null services mean the platform's.
    frmAbout(Toolkit& toolkit, sysinfo::Registry* registry, sysinfo::FileFinder* files,
             sysinfo::ProgramStarter* starter, QWidget* parent);

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    Toolkit& toolkit_;
    std::unique_ptr<sysinfo::Registry> ownRegistry_;  // the platform's, when none was given
    std::unique_ptr<sysinfo::FileFinder> ownFiles_;
    std::unique_ptr<sysinfo::ProgramStarter> ownStarter_;
    sysinfo::Registry* registry_;
    sysinfo::FileFinder* files_;
    sysinfo::ProgramStarter* starter_;

    QPushButton* cmdOK;       // closes the dialog; also Enter and Esc
    QLabel* picIcon;          // the smiling face
    QPushButton* cmdSysInfo;  // "&Info o systemie": starts the System Information tool
    QLabel* lblDescription;   // what the program is for
    QLabel* lblDisclaimer;    // the freeware note
    QLabel* lblTitle;         // "Grymka ++"
    QLabel* lblVersion;       // "Wersja 1.0.0", written by Form_Load
};

}  // namespace grymka::gui
