#include "about_dialog/frmAbout.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstdint>

#include "gui_common/pixel_art_image.h"
#include "gui_common/toolkit.h"
#include "gui_common/window_placement.h"
#include "resources/face_pictures.h"

namespace grymka::gui {

namespace {

// The program's version, from the CMake project.
constexpr std::int16_t kVersionMajor = GRYMKA_VERSION_MAJOR;
constexpr std::int16_t kVersionMinor = GRYMKA_VERSION_MINOR;
constexpr std::int16_t kVersionRevision = GRYMKA_VERSION_PATCH;

// One of the two lines of the separator, in pixels of the client area.
struct SeparatorLine {
    int left;
    int top;
    int right;  // exclusive
    int width;
    QColor colour;
};

// Line1(1), grey, and below it Line1(0), white, a pixel further right and twice as thick: the
// pair reads as a groove cut into the dialog.
const SeparatorLine Line1[2] = {
    {7, 164, 377, 2, QColor(0xFF, 0xFF, 0xFF)},
    {6, 163, 377, 1, QColor(0x80, 0x80, 0x80)},
};

const QString kDescription = QStringLiteral(
    "Program ten to mini baza danych zawierająca objaśnienia, co oznacza dana grymka. Internauci "
    "lubią korzystać z różnych grymek np. :-) grymka wyrażająca uśmiech, niestyety, czasami może "
    "się pojawic jakaś grymka, której nie znamy znaczenia a ten program nam ma w tym pomóc.");

const QString kDisclaimer = QStringLiteral(
    "Grymka ++ jest programem darmowym (freeware): wolno go używać i rozpowszechniać bez opłat. "
    "Autor nie udziela na niego żadnej gwarancji.");

template <typename Label = QLabel>
Label* makeLabel(const QString& text, const char* name, const QRect& place, QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void paintTextBlack(QLabel* label) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
}

// A desktop font wider than the one the layout was drawn for must not clip a paragraph: its
// size steps down until the wrapped text fits the label's fixed box.
void shrinkToFit(QLabel* label) {
    QFont font = label->font();
    while (label->heightForWidth(label->width()) > label->height() && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
    }
}

// The launcher's message is a box of the toolkit's.
class ToolkitMessages final : public sysinfo::MessageSink {
public:
    ToolkitMessages(Toolkit& toolkit, QWidget* parent) : toolkit_(toolkit), parent_(parent) {}
    void showMessage(const std::string& text) override {
        toolkit_.messageBox(parent_, QString::fromLocal8Bit(text), Toolkit::MessageIcon::None);
    }

private:
    Toolkit& toolkit_;
    QWidget* parent_;
};

}  // namespace

frmAbout::frmAbout(Toolkit& toolkit, QWidget* parent)
    : frmAbout(toolkit, nullptr, nullptr, nullptr, parent) {}

frmAbout::frmAbout(Toolkit& toolkit, sysinfo::Registry& registry, sysinfo::FileFinder& files,
                   sysinfo::ProgramStarter& starter, QWidget* parent)
    : frmAbout(toolkit, &registry, &files, &starter, parent) {}

frmAbout::frmAbout(Toolkit& toolkit, sysinfo::Registry* registry, sysinfo::FileFinder* files,
                   sysinfo::ProgramStarter* starter, QWidget* parent)
    // A parent keeps the dialog off the task bar; the title bar offers only the close box.
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      toolkit_(toolkit),
      ownRegistry_(registry ? nullptr : sysinfo::platformRegistry()),
      ownFiles_(files ? nullptr : sysinfo::platformFileFinder()),
      ownStarter_(starter ? nullptr : sysinfo::platformStarter()),
      registry_(registry ? registry : ownRegistry_.get()),
      files_(files ? files : ownFiles_.get()),
      starter_(starter ? starter : ownStarter_.get()),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      picIcon(makeLabel<PixelArtImage>(QString(), "picIcon", QRect(16, 16, 32, 32), this)),
      cmdSysInfo(new QPushButton(QStringLiteral("&Info o systemie"), this)),
      lblDescription(makeLabel(kDescription, "lblDescription", QRect(70, 75, 259, 78), this)),
      lblDisclaimer(makeLabel(kDisclaimer, "lblDisclaimer", QRect(16, 175, 259, 54), this)),
      lblTitle(makeLabel(QStringLiteral("Grymka ++"), "lblTitle", QRect(70, 16, 259, 32), this)),
      lblVersion(makeLabel(QStringLiteral("Version"), "lblVersion", QRect(70, 52, 259, 15), this)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O programie ..."));
    const QIcon icon(resources::facePicture(resources::kIconFrame));
    setWindowIcon(icon);
    setFixedSize(382, 237);
    setSizeGripEnabled(false);

    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(283, 175, 84, 23);
    cmdOK->setDefault(true);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(284, 205, 83, 23);
    // A desktop font wider than the one the layout was drawn for must not clip a caption: the
    // buttons grow to the left together, keeping their right edges, and the freeware note
    // beside them gives way.
    const int captionWidth = std::max(cmdOK->sizeHint().width(), cmdSysInfo->sizeHint().width());
    for (QPushButton* button : {cmdOK, cmdSysInfo}) {
        if (captionWidth > button->width()) {
            const int right = button->x() + button->width();
            button->setGeometry(right - captionWidth, button->y(), captionWidth, button->height());
        }
    }
    lblDisclaimer->resize(std::min({lblDisclaimer->width(), cmdOK->x() - 8 - lblDisclaimer->x(),
                                    cmdSysInfo->x() - 8 - lblDisclaimer->x()}),
                          lblDisclaimer->height());

    const QPixmap face = icon.pixmap(QSize(32, 32));
    picIcon->setPixmap(face);
    picIcon->setAccessibleName(QStringLiteral("Grymka"));  // read out, not a bare "image"
    if (!face.isNull()) {
        picIcon->resize(face.deviceIndependentSize().toSize());
    }

    // "MS Sans Serif" where the desktop has it, else the program's own sans-serif faces, which
    // carry the Polish letters.
    QFont titleFont;
    titleFont.setFamilies(QStringList{QStringLiteral("MS Sans Serif")} +
                          QApplication::font().families());
    titleFont.setStyleHint(QFont::SansSerif);
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    paintTextBlack(lblTitle);

    paintTextBlack(lblDescription);
    for (QLabel* paragraph : {lblDescription, lblDisclaimer}) {
        paragraph->setWordWrap(true);
        shrinkToFit(paragraph);
    }

    setTabOrder(cmdOK, cmdSysInfo);
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    Form_Load();

    centreOnScreen(*this);  // at every opening, wherever the main window stands
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() {
    lblVersion->setText(QStringLiteral("Wersja %1.%2.%3")
                            .arg(kVersionMajor)
                            .arg(kVersionMinor)
                            .arg(kVersionRevision));
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::cmdSysInfo_Click() {
    ToolkitMessages messages(toolkit_, this);
    sysinfo::StartSysInfo({*registry_, *files_, *starter_, messages});
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Esc presses OK, whichever control has the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    for (const SeparatorLine& line : Line1) {
        painter.fillRect(QRect(line.left, line.top, line.right - line.left, line.width),
                         line.colour);
    }
}

}  // namespace grymka::gui
