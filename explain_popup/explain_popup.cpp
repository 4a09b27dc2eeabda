/*
 * The popup widget builds its header, list, message line and button in the constructor, binds its
 * keys as actions of the whole window and reads its source at once. readSource either explains the
 * source's text straight away or, where the desktop offers text only to the active window, shows a
 * reading message and waits: changeEvent starts readWhenActive on the first activation, and
 * readWhenActive retries through readRetry_ while the text is still empty. explain fills rows_,
 * selects the first row or sets the message, and fitToContents sizes the window to what is shown.
 * The copy, open and switch commands work from the selected row, text_ and source_, and losing the
 * activation after having had it closes the popup.
 */
#include "explain_popup/explain_popup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "explain_popup/explanation_rows.h"
#include "resources/face_pictures.h"

namespace grymka::gui {

namespace {

// A plain QWidget reaches screen readers as a filler; the popup is a window (a dialog).
QAccessibleInterface* popupAccessible(const QString& className, QObject* object) {
    // The factory is asked about every accessible object; it answers only for this class and
    // returns nullptr for all others, which leaves them to Qt's own interfaces.
    if (className == QLatin1String(ExplainPopup::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    }
    return nullptr;
}

QString sourceName(TextSource source) {
    return source == TextSource::Selection ? QStringLiteral("Zaznaczenie")
                                           : QStringLiteral("Schowek");
}

// The start of `text` on one line, for the message that nothing was found in it.
QString quotedStart(const QString& text) {
    const QString line = text.simplified();
    // A text of at most kQuotedStart units is quoted whole, without "…".
    if (line.size() <= ExplainPopup::kQuotedStart) {
        return line;
    }
    // Never cut between the two halves of a surrogate pair.
    qsizetype end = ExplainPopup::kQuotedStart;
    // With kQuotedStart 40, when unit 39 (the 40th) is a high surrogate the cut moves to 39, so
    // the pair is left out whole and the quote holds 39 units plus "…".
    if (line.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return line.left(end) + QStringLiteral("…");
}

// The text the main window is started with: the text itself, or, for a text longer than a
// program argument may be, the emoticons found, one after another.
QString textForMainWindow(const QString& text, const ExplanationRows& rows) {
    // 32 × 1024 is 32768 UTF-16 units; a text of at most that length goes to the main window
    // unchanged.
    constexpr qsizetype kLongestArgument = 32 * 1024;
    if (text.size() <= kLongestArgument) {
        return text;
    }
    QStringList found;
    // The rows are first appearances, so each emoticon found is passed once, in the order of the
    // text.
    for (int row = 0; row < rows.rowCount(); ++row) {
        found.append(rows.index(row).data(Qt::DisplayRole).toString());
    }
    return found.join(QLatin1Char(' '));
}

}  // namespace

// Without a separate selection the source becomes the clipboard whatever was asked, so the header,
// the hint and every read agree with the platform.
ExplainPopup::ExplainPopup(std::shared_ptr<const LoadedDictionary> dictionary,
                           PopupDesktop& desktop, TextSource source, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      desktop_(desktop),
      source_(desktop.hasSelection() ? source : TextSource::Clipboard),
      header_(new QLabel(this)),
      switchHint_(new QLabel(this)),
      rows_(new ExplanationRows(std::move(dictionary), this)),
      delegate_(new ExplanationRowDelegate(this)),
      list_(new QListView(this)),
      message_(new QLabel(this)),
      openButton_(new QPushButton(QStringLiteral("Otwórz w oknie Grymki"), this)),
      readRetry_(new QTimer(this)) {
    // The comma expression installs the factory on the first popup built; the static is set once
    // per process, so later popups install nothing.
    static const bool accessibleAsDialog = (QAccessible::installFactory(popupAccessible), true);
    Q_UNUSED(accessibleAsDialog);
    setObjectName(QStringLiteral("explainPopup"));
    setWindowTitle(QStringLiteral("Grymka ++: wyjaśnienie"));
    setWindowIcon(QIcon(resources::facePicture(resources::kIconFrame)));
    setAccessibleDescription(QStringLiteral(
        "Enter kopiuje grymkę, Ctrl+O otwiera okno Grymki, Tab zmienia źródło, Esc zamyka"));

    setAutoFillBackground(true);

    header_->setObjectName(QStringLiteral("header"));
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    switchHint_->setObjectName(QStringLiteral("switchHint"));
    // The hint is hidden when there is only the clipboard, where switchSource does nothing.
    switchHint_->setVisible(desktop_.hasSelection());
    switchHint_->setForegroundRole(QPalette::PlaceholderText);

    list_->setObjectName(QStringLiteral("rows"));
    list_->setModel(rows_);
    list_->setItemDelegate(delegate_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row takes the height of the first, which fitToContents relies on when it measures row
    // 0 only.
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);

    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setFocusPolicy(Qt::TabFocus);  // a screen reader reaches it from the keyboard

    openButton_->setObjectName(QStringLiteral("openButton"));
    openButton_->setAutoDefault(false);
    openButton_->setFocusPolicy(Qt::NoFocus);  // Tab switches the source; Ctrl+O presses it
    openButton_->setToolTip(QStringLiteral("Ctrl+O"));
    openButton_->setAccessibleDescription(
        QStringLiteral("Otwiera okno Grymki z tym samym wyjaśnieniem (Ctrl+O)"));

    auto* headerLine = new QHBoxLayout;
    headerLine->addWidget(header_);
    headerLine->addStretch();
    headerLine->addWidget(switchHint_);
    auto* buttonLine = new QHBoxLayout;
    buttonLine->addStretch();
    buttonLine->addWidget(openButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(headerLine);
    layout->addWidget(list_);
    layout->addWidget(message_);
    layout->addLayout(buttonLine);

    // Keys of the whole popup, whichever of its widgets has the focus.
    const auto key = [this](const QKeySequence& sequence, auto command) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
    };
    key(QKeySequence(Qt::Key_Return), &ExplainPopup::copySelectedAndClose);
    key(QKeySequence(Qt::Key_Enter), &ExplainPopup::copySelectedAndClose);
    // Enter on the keypad can arrive with the keypad modifier, so both forms are bound.
    key(QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), &ExplainPopup::copySelectedAndClose);
    key(QKeySequence::Copy, &ExplainPopup::copySelected);
    key(QKeySequence(Qt::CTRL | Qt::Key_O), &ExplainPopup::openMainWindow);
    key(QKeySequence(Qt::Key_Escape), &ExplainPopup::close);
    // Bound as shortcuts, Tab and Backtab switch the source rather than move the focus between the
    // popup's widgets.
    key(QKeySequence(Qt::Key_Tab), &ExplainPopup::switchSource);
    // Shift+Tab arrives as Backtab, with or without the Shift modifier, so both sequences are
    // bound.
    key(QKeySequence(Qt::SHIFT | Qt::Key_Backtab), &ExplainPopup::switchSource);
    key(QKeySequence(Qt::Key_Backtab), &ExplainPopup::switchSource);
    connect(list_, &QAbstractItemView::doubleClicked, this, &ExplainPopup::copySelectedAndClose);
    connect(openButton_, &QPushButton::clicked, this, &ExplainPopup::openMainWindow);

    readRetry_->setInterval(50);
    connect(readRetry_, &QTimer::timeout, this, &ExplainPopup::readWhenActive);

    // Where text is offered only to the active window this shows just the reading message; the
    // text comes once the popup is active.
    readSource();
}

ExplainPopup::~ExplainPopup() = default;

std::optional<TextSource> popupSourceFromArguments(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--wyjasnij-zaznaczenie")) {
            return TextSource::Selection;
        }
        if (argument == QLatin1String("--wyjasnij-schowek")) {
            return TextSource::Clipboard;
        }
    }
    return std::nullopt;
}

void ExplainPopup::showAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen->availableGeometry();
    // Shrinking to the available area first keeps the clamp bounds in order: right + 1 − width is
    // then never below left.
    resize(std::min(width(), area.width()), std::min(height(), area.height()));
    // Example: an area from x 0 to 1919 and a width of 460 put a pointer at x 1800 at x 1460, so
    // the right edge meets the screen's edge.
    const int x = std::clamp(point.x(), area.left(), area.right() + 1 - width());
    const int y = std::clamp(point.y(), area.top(), area.bottom() + 1 - height());
    move(x, y);
    show();
    raise();
    activateWindow();
}

void ExplainPopup::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) {
        return;
    }
    if (isActiveWindow()) {
        wasActive_ = true;
        // A read that readSource put off until activation runs now, with its tries counted afresh.
        if (waitingForActivation_) {
            waitingForActivation_ = false;
            readTries_ = 0;
            readWhenActive();
        }
    } else if (wasActive_) {
        close();  // the user went on elsewhere
    }
}

void ExplainPopup::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Frameless, the popup draws its own edge.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // The rectangle is one pixel smaller since a one-pixel pen draws it a pixel wider and taller
    // than its size; otherwise the right and bottom edges fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ExplainPopup::readSource() {
    header_->setText(sourceName(source_));
    switchHint_->setText(source_ == TextSource::Selection ? QStringLiteral("Tab: schowek")
                                                          : QStringLiteral("Tab: zaznaczenie"));
    list_->setAccessibleName(source_ == TextSource::Selection
                                 ? QStringLiteral("Grymki w zaznaczeniu")
                                 : QStringLiteral("Grymki w schowku"));
    // Stopping the timer keeps a retry for the previous source from landing after a switch.
    readRetry_->stop();
    if (desktop_.readsOnlyWhenActive()) {
        // Wayland offers the selection and the clipboard only to the window with the keyboard
        // focus.
        waitingForActivation_ = !isActiveWindow();
        // The old text and rows go and the button is disabled, so Ctrl+O cannot open the main
        // window with the previous source's text while the new one is read.
        text_.clear();
        rows_->explain({});
        list_->hide();
        message_->setText(source_ == TextSource::Selection ? QStringLiteral("Czytam zaznaczenie…")
                                                           : QStringLiteral("Czytam schowek…"));
        message_->show();
        openButton_->setEnabled(false);
        fitToContents();
        // Already active (as after Tab), the read starts now; otherwise changeEvent starts it on
        // activation.
        if (!waitingForActivation_) {
            readTries_ = 0;
            readWhenActive();
        }
        return;
    }
    // Everywhere else the text can be read at once.
    explain(desktop_.text(source_));
}

void ExplainPopup::readWhenActive() {
    const QString text = desktop_.text(source_);
    // With the 50 ms interval the product reaches kReadWaitMs 500 on the tenth empty read, so at
    // most nine retries (about 450 ms) come before an empty text is explained as empty.
    if (text.isEmpty() && ++readTries_ * readRetry_->interval() < kReadWaitMs) {
        readRetry_->start();  // the compositor may offer it a moment after the focus
        return;
    }
    readRetry_->stop();
    explain(text);
}

void ExplainPopup::explain(const QString& text) {
    text_ = text;
    rows_->explain(text);
    const bool found = rows_->rowCount() > 0;
    list_->setVisible(found);
    message_->setVisible(!found);
    // The first row is current and selected and the list has the focus, so Enter copies it at
    // once.
    if (found) {
        const QModelIndex first = rows_->index(0);
        list_->setCurrentIndex(first);
        list_->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
        list_->setFocus();
    } else if (text.trimmed().isEmpty()) {
        message_->setText(source_ == TextSource::Selection ? QStringLiteral("Nic nie zaznaczono.")
                                                           : QStringLiteral("Schowek jest pusty."));
    } else {
        message_->setText(QStringLiteral("Nie znaleziono grymek w: „%1”").arg(quotedStart(text)));
    }
    // The button follows whether there is any text to pass on, emoticons found or not;
    // openMainWindow checks it, so Ctrl+O obeys it too.
    openButton_->setEnabled(!text.trimmed().isEmpty());
    fitToContents();
}

void ExplainPopup::fitToContents() {
    // The emoticon column is as wide as the widest emoticon shown, within a third of the popup.
    const QFontMetrics metrics(list_->font());
    // "xxxx" sets the narrowest column, so short emoticons keep some room.
    int widest = metrics.horizontalAdvance(QStringLiteral("xxxx"));
    const int shownRows = rows_->rowCount();
    // At most 200 rows are measured, which bounds the work for long texts; a wider emoticon
    // further down is elided by the delegate.
    for (int row = 0; row < std::min(shownRows, 200); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(rows_->index(row).data().toString()));
    }
    // kMaxWidth / 3 is 153 pixels.
    delegate_->setEmoticonWidth(std::min(widest, kMaxWidth / 3));

    const int measured = shownRows > 0 ? list_->sizeHintForRow(0) : 0;
    // Without rows, or with a zero hint, the row height falls back to the font's height plus 2.
    const int rowHeight = measured > 0 ? measured : metrics.height() + 2;
    // Example: 3 rows give the list 3 row heights, 20 rows give 8 and scroll, no rows give 1.
    const int visible = std::clamp(shownRows, 1, kVisibleRows);
    list_->setFixedHeight(visible * rowHeight + 2 * list_->frameWidth());
    message_->setMinimumWidth(
        std::min(kMaxWidth - 12, metrics.horizontalAdvance(message_->text()) + 4));
    // Fixing the width before adjustSize lets the word-wrapped message take its height for this
    // width.
    setFixedWidth(kMaxWidth);
    adjustSize();
    if (QScreen* shownOn = screen(); shownOn != nullptr) {
        const QRect area = shownOn->availableGeometry();
        // On a screen narrower than kMaxWidth the popup takes the available width, and its height
        // is cut to the area's as well.
        setFixedWidth(std::min(kMaxWidth, area.width()));
        resize(width(), std::min(height(), area.height()));
    }
}

QString ExplainPopup::selectedEmoticon() const {
    const QModelIndexList selection = list_->selectionModel()->selectedIndexes();
    // With single selection the first selected index is the only one; the result is empty when
    // nothing is selected.
    return selection.isEmpty() ? QString() : selection.constFirst().data().toString();
}

void ExplainPopup::copySelected() {
    if (const QString emoticon = selectedEmoticon(); !emoticon.isEmpty()) {
        desktop_.copy(emoticon);
    }
}

void ExplainPopup::copySelectedAndClose() {
    // With nothing selected, Enter neither copies nor closes.
    if (const QString emoticon = selectedEmoticon(); !emoticon.isEmpty()) {
        desktop_.copy(emoticon);
        close();
    }
}

void ExplainPopup::openMainWindow() {
    if (!openButton_->isEnabled()) {
        return;
    }
    if (desktop_.openMainWindow(textForMainWindow(text_, *rows_))) {
        close();
    } else {
        message_->setText(QStringLiteral("Nie można otworzyć okna Grymki."));
        message_->show();
    }
}

void ExplainPopup::switchSource() {
    if (!desktop_.hasSelection()) {
        return;  // one source only: the clipboard
    }
    source_ = source_ == TextSource::Selection ? TextSource::Clipboard : TextSource::Selection;
    readTries_ = 0;
    readSource();
}

}  // namespace grymka::gui
