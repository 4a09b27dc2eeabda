#include "main_window/frmMain.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>

#include "about_dialog/frmAbout.h"
#include "core/dictionary/search/emoticon_finder.h"
#include "core/dictionary/search/searchable_dictionary.h"
#include "gui_common/clickable_image.h"
#include "gui_common/toolkit.h"
#include "gui_common/utf8_text.h"
#include "main_window/emoticon_list_view.h"
#include "main_window/own_file_watcher.h"
#include "resources/face_pictures.h"
#include "shortcut_dialog/shortcut_dialog.h"

namespace grymka::gui {

namespace {

// The slot in `next` that shows the entry `slot` showed in `previous`, or 0 when it is gone.
// Only the own entries differ between the two: the program's follow them unchanged.
std::int32_t sameEntry(const LoadedDictionary& previous, std::int32_t slot,
                       const LoadedDictionary& next) {
    if (previous.origin(slot) == EntryOrigin::Own) {
        return next.findOwn(previous.emoticonUtf8(slot), previous.meaningUtf8(slot));
    }
    return slot - previous.ownEntryCount() + next.ownEntryCount();
}

// A plain QWidget reaches screen readers as a filler; the main window is a window (a frame).
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(frmMain::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

frmMain::frmMain(Toolkit& toolkit, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      toolkit_(toolkit),
      ownEntries_(toolkit, *this, [this](const OwnFileRead& read) { showOwnFileRead(read); }),
      Label1(new QLabel(QStringLiteral("Lista grymek"), this)),
      List1(new EmoticonListView(this)),
      Command4(new QPushButton(QStringLiteral("Filtr"), this)),
      Command1(new QPushButton(QStringLiteral("WWW"), this)),
      Command2(new QPushButton(QStringLiteral("O programie"), this)),
      Command3(new QPushButton(QStringLiteral("Koniec"), this)),
      Gryma(new ClickableImage(this)),
      Label2(new QLabel(QStringLiteral("Objaśnienie"), this)),
      Text1(new QLineEdit(this)),
      Timer1(new QTimer(this)) {
    static const bool accessibleAsWindow =
        (QAccessible::installFactory(mainWindowAccessible), true);
    Q_UNUSED(accessibleAsWindow);
    for (std::size_t frame = 0; frame < grm.size(); ++frame) {
        grm[frame] = QPixmap(resources::facePicture(static_cast<int>(frame)));
    }
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Grymka ++"));
    setWindowIcon(QIcon(resources::facePicture(resources::kIconFrame)));
    resize(242, 234);

    // Fixed places, in pixels at 96 dots per inch; resizing the window leaves them as they are.
    Label1->setGeometry(8, 0, 73, 17);
    List1->setGeometry(8, 16, 121, 160);
    Command4->setGeometry(144, 16, 81, 25);
    Command1->setGeometry(144, 48, 81, 25);
    Command2->setGeometry(144, 80, 81, 25);
    Command3->setGeometry(144, 112, 81, 25);
    Gryma->setGeometry(168, 152, 32, 32);
    Label2->setGeometry(8, 192, 129, 17);
    Text1->setGeometry(8, 208, 225, 19);
    // A desktop font wider than the one the layout was drawn for must not clip the captions.
    for (QLabel* label : {Label1, Label2}) {
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    }

    const std::pair<QWidget*, const char*> names[] = {
        {Label1, "Label1"},     {List1, "List1"},       {Command4, "Command4"},
        {Command1, "Command1"}, {Command2, "Command2"}, {Command3, "Command3"},
        {Gryma, "Gryma"},       {Label2, "Label2"},     {Text1, "Text1"}};
    for (const auto& [widget, name] : names) {
        widget->setObjectName(QLatin1String(name));
    }
    List1->setAccessibleName(QStringLiteral("Lista grymek"));
    Text1->setAccessibleName(QStringLiteral("Objaśnienie"));
    Gryma->setAccessibleName(QStringLiteral("Grymka"));

    List1->setModel(&model_);
    Text1->setReadOnly(true);
    // The loader keeps meanings of any length; a line edit would cut them at 32,767.
    Text1->setMaxLength(std::numeric_limits<int>::max());
    QPalette meaningColours = Text1->palette();
    meaningColours.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    Text1->setPalette(meaningColours);

    // No default button: Enter and Esc have no window-wide meaning.
    for (QPushButton* button : {Command1, Command2, Command3, Command4}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    setTabOrder(List1, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    List1->setFocus();

    Timer1->setInterval(500);
    createListMenu();

    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { List1_Click(); });
    connect(List1, &QAbstractItemView::clicked, this, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(Gryma, &ClickableImage::clicked, this, &frmMain::Gryma_Click);
}

void frmMain::setDictionaryLoad(std::unique_ptr<DictionaryPreload> load) {
    load_ = std::move(load);
}

void frmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Window managers may offer to maximize even a window that asks for no maximize button.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        QTimer::singleShot(0, this,
                           [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
    }
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, as Space does; no button is the window's default, so
    // Enter anywhere else (the list, the meaning box) still does nothing. A button passes the
    // keys it does not use on to its window, which is how they arrive here.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool enter = (event->key() == Qt::Key_Return && modifiers == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Enter &&
                        (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier));
    if (enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button != nullptr && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void frmMain::Form_Load() {
    showDictionary(std::exchange(load_, nullptr)->takeLoaded());
    if (const std::string& problem = shown().ownFileProblem(); !problem.empty()) {
        // Said once, over the window: the program goes on with its own dictionary.
        QTimer::singleShot(0, this, [this, message = fromUtf8(problem)] {
            toolkit_.messageBox(this, message, Toolkit::MessageIcon::Error);
        });
    }
    // Another program's change to the own file is shown as it is made.
    auto* watcher = new OwnFileWatcher(shown().ownFile(), this);
    connect(watcher, &OwnFileWatcher::changed, this, &frmMain::readOwnFileAgain);
    Timer1_Timer();
    Timer1->start();
}

void frmMain::List1_Click() {
    // The row knows its own slot, so entries that share an emoticon each show their meaning.
    if (const std::int32_t slot = selectedSlot(); slot != 0) {
        Text1->setText(fromUtf8(shown().meaningUtf8(slot)));
        Text1->setCursorPosition(0);  // a long meaning shows its beginning
    }
}

void frmMain::Command1_Click() {
    // A browser that cannot be started is no error worth a message.
    toolkit_.openUrl(QUrl(QStringLiteral(GRYMKA_HOME_PAGE)));
    List1->setFocus();
}

void frmMain::Command2_Click() {
    frmAbout about(toolkit_, this);
    about.exec();
    List1->setFocus();
}

void frmMain::Command3_Click() {
    Timer1->stop();
    toolkit_.endProgram();
}

void frmMain::Command4_Click() {
    LastFilter =
        toolkit_.inputBox(this, QStringLiteral("Podaj filtr, według którego mam pokazywać grymki"),
                          QStringLiteral("Filtr"), LastFilter);
    showListing(Listing::Filter, LastFilter);
}

void frmMain::selectRow(int row) {
    if (row >= model_.rowCount()) {
        return;  // nothing to select; the meaning box keeps its text
    }
    const QModelIndex index = model_.index(row, 0);
    List1->setCurrentIndex(index);
    List1->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    List1->scrollTo(index);
    List1_Click();
}

void frmMain::createListMenu() {
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("listMenu"));
    copyEmoticonAction_ =
        listMenu_->addAction(QStringLiteral("Kopiuj grymkę"), this, &frmMain::copyEmoticon);
    copyEmoticonAction_->setShortcut(QKeySequence::Copy);  // shown in the menu
    copyMeaningAction_ =
        listMenu_->addAction(QStringLiteral("Kopiuj objaśnienie"), this, &frmMain::copyMeaning);
    listMenu_->addSeparator();
    listMenu_->addAction(QStringLiteral("Wyjaśnij tekst ze schowka"), this,
                         &frmMain::explainClipboardText);
    listMenu_->addAction(QStringLiteral("Szukaj w objaśnieniach..."), this,
                         &frmMain::searchMeanings);
    listMenu_->addAction(QStringLiteral("Skrót klawiszowy..."), this,
                         [this] { showShortcutDialog(this); });
    listMenu_->addSeparator();

    // Their keys work in the list, with or without the menu; each is enabled only where it
    // applies, so a key does what the menu would.
    const auto ownEntryAction = [this](const QString& text, const QKeySequence& key,
                                       void (frmMain::*command)()) {
        auto* action = new QAction(text, this);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WidgetShortcut);
            List1->addAction(action);
        }
        connect(action, &QAction::triggered, this, command);
        listMenu_->addAction(action);
        return action;
    };
    addOwnAction_ = ownEntryAction(QStringLiteral("Dodaj grymkę..."), QKeySequence(Qt::Key_Insert),
                                   &frmMain::addOwnEntry);
    changeOwnAction_ = ownEntryAction(QStringLiteral("Zmień grymkę..."), QKeySequence(Qt::Key_F2),
                                      &frmMain::changeOwnEntry);
    removeOwnAction_ = ownEntryAction(QStringLiteral("Usuń grymkę"), QKeySequence(Qt::Key_Delete),
                                      &frmMain::removeOwnEntry);
    importAction_ =
        ownEntryAction(QStringLiteral("Importuj grymy.dat..."), {}, &frmMain::importEntries);
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmMain::updateOwnEntryActions);
    connect(&model_, &QAbstractItemModel::modelReset, this, &frmMain::updateOwnEntryActions);
    updateOwnEntryActions();

    // Ctrl+C copies the emoticon only while the list has the focus: in the meaning box it still
    // copies the selected text. This action stays enabled; the menu's greys out with no row.
    auto* copyShortcut = new QAction(List1);
    copyShortcut->setShortcut(QKeySequence::Copy);
    copyShortcut->setShortcutContext(Qt::WidgetShortcut);
    connect(copyShortcut, &QAction::triggered, this, &frmMain::copyEmoticon);
    List1->addAction(copyShortcut);

    List1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List1, &QWidget::customContextMenuRequested, this, &frmMain::showListMenu);
}

void frmMain::showListMenu(const QPoint& position) {
    const bool selected = selectedSlot() != 0;
    copyEmoticonAction_->setEnabled(selected);
    copyMeaningAction_->setEnabled(selected);
    updateOwnEntryActions();
    listMenu_->popup(List1->viewport()->mapToGlobal(position));
}

int frmMain::selectedRow() const {
    // The selected row, not the current one: a screen reader selects a row without moving the
    // list's cursor.
    const QModelIndexList selection = List1->selectionModel()->selectedIndexes();
    return selection.isEmpty() ? -1 : selection.constFirst().row();
}

std::int32_t frmMain::selectedSlot() const {
    const int row = selectedRow();
    return row < 0 ? 0 : model_.slotAt(row);
}

void frmMain::copyEmoticon() {
    if (const std::int32_t slot = selectedSlot(); slot != 0) {
        QGuiApplication::clipboard()->setText(fromUtf8(shown().emoticonUtf8(slot)));
    }
}

void frmMain::copyMeaning() {
    if (const std::int32_t slot = selectedSlot(); slot != 0) {
        QGuiApplication::clipboard()->setText(fromUtf8(shown().meaningUtf8(slot)));
    }
}

void frmMain::explainClipboardText() {
    showListing(Listing::Explanation, QGuiApplication::clipboard()->text());
}

void frmMain::searchMeanings() {
    lastSearch_ =
        toolkit_.inputBox(this, QStringLiteral("Podaj słowa, których mam szukać w objaśnieniach"),
                          QStringLiteral("Szukaj w objaśnieniach"), lastSearch_);
    showListing(Listing::Search, lastSearch_);
}

void frmMain::showListingAtStart(Listing listing, const QString& text) {
    if (listing == Listing::Filter) {
        LastFilter = text;
    } else if (listing == Listing::Search) {
        lastSearch_ = text;
    }
    showListing(listing, text);
}

// The filter, an explanation and a search show their rows alike: the first one selected with its
// meaning, the focus in the list.
void frmMain::showListing(Listing listing, const QString& text) {
    listing_ = listing;
    listingText_ = text;
    listRows();
    selectRow(0);
    List1->setFocus();
}

void frmMain::listRows() {
    switch (listing_) {
        case Listing::Filter:
            model_.showSlotsStartingWith(utf16View(listingText_));
            break;
        case Listing::Explanation:
            model_.setSlots(firstAppearances(searchable_->explain(utf16View(listingText_))));
            break;
        case Listing::Search:
            model_.setSlots(searchable_->searchMeanings(listingText_.toStdString()));
            break;
    }
}

void frmMain::showDictionary(std::shared_ptr<const LoadedDictionary> next) {
    const std::int32_t selected = selectedSlot();
    const std::int32_t keep =
        model_.dictionary() && selected != 0 ? sameEntry(shown(), selected, *next) : 0;
    // The old rows go with the old dictionary, and the old indexes with them.
    searchable_ = std::make_shared<const SearchableDictionary>(next);
    model_.setDictionary(std::move(next));
    listRows();
    if (keep != 0) {
        if (const int row = model_.rowOf(keep); row >= 0) {
            selectRow(row);
        }
    }
}

void frmMain::selectSlot(std::int32_t slot) {
    if (model_.rowOf(slot) < 0) {
        // The list's filter hides the entry: every entry is listed instead.
        listing_ = Listing::Filter;
        listingText_.clear();
        listRows();
    }
    if (const int row = model_.rowOf(slot); row >= 0) {
        selectRow(row);
    }
}

void frmMain::readOwnFileAgain() {
    // Most changes near the file leave its entries as they were: nothing to show then.
    if (auto next = reloadOwnEntries(model_.dictionary()); next != model_.dictionary()) {
        showDictionary(std::move(next));
    }
}

void frmMain::showOwnFileRead(const OwnFileRead& read) {
    if (read.dictionary != model_.dictionary()) {
        showDictionary(read.dictionary);
    }
    if (read.savedSlot != 0) {
        selectSlot(read.savedSlot);
    }
}

void frmMain::updateOwnEntryActions() {
    // An own file that could not be read is never written.
    const bool writable = model_.dictionary() && shown().ownFileWritable();
    const std::int32_t slot = selectedSlot();
    addOwnAction_->setEnabled(writable);
    importAction_->setEnabled(writable);
    changeOwnAction_->setEnabled(writable && slot != 0);
    removeOwnAction_->setEnabled(writable && slot != 0 && shown().origin(slot) == EntryOrigin::Own);
}

void frmMain::addOwnEntry() {
    if (addOwnAction_->isEnabled()) {
        ownEntries_.add(model_.dictionary());
    }
    List1->setFocus();
}

void frmMain::changeOwnEntry() {
    if (const std::int32_t slot = selectedSlot(); slot != 0 && changeOwnAction_->isEnabled()) {
        ownEntries_.change(model_.dictionary(), slot);
    }
    List1->setFocus();
}

void frmMain::removeOwnEntry() {
    const int row = selectedRow();
    if (const std::int32_t slot = selectedSlot(); slot != 0 && removeOwnAction_->isEnabled()) {
        ownEntries_.remove(model_.dictionary(), slot);
        // The row below takes the removed one's place, or the last row when it was the last.
        if (!List1->selectionModel()->hasSelection() && model_.rowCount() > 0) {
            selectRow(std::min(row, model_.rowCount() - 1));
        }
    }
    List1->setFocus();
}

void frmMain::importEntries() {
    if (importAction_->isEnabled()) {
        ownEntries_.import(model_.dictionary());
    }
    List1->setFocus();
}

void frmMain::Timer1_Timer() {
    Gryma->setPixmap(grm[static_cast<std::size_t>(face_.step())]);
}

void frmMain::Gryma_Click() {
    Gryma->hide();
    Timer1->stop();
}

}  // namespace grymka::gui
